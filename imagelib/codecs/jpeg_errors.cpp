#include "imagelib/codecs/jpeg_errors.h"

namespace {

[[noreturn]] void ReturnToRecoveryPoint(j_common_ptr common) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(common->err);
    std::longjmp(errors->recovery, 1);
}

// The library's one way out to standard error, for warnings and traces alike.
void DropMessage(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* UseQuietJpegErrors(JpegErrorManager& errors) {
    jpeg_error_mgr* standard = jpeg_std_error(&errors.standard);
    standard->error_exit = ReturnToRecoveryPoint;
    standard->output_message = DropMessage;
    return standard;
}
