/*
 * Loads libheif at run time with dlopen and fills a HeifLibrary table with each function found
 * under its "heif_" name. A missing function closes the module and gives null; on success the
 * caller gets the table as a raw pointer. OpenHeifLibrary loads once through a function-local
 * static, so every call returns the same table, or the same null.
 */
#include "imagelib/codecs/heif_library.h"

#include <dlfcn.h>

#include <memory>

namespace {

// dlsym's result is stored even when null, so the && chain below stops at the first missing name.
template <typename Function>
bool Find(void* module, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(module, name));
    return *function != nullptr;
}

}  // namespace

const HeifLibrary* LoadHeifLibrary(const char* soname) {
    // dlopen takes the empty name for the program itself, which is not the library.
    if (!soname || soname[0] == '\0')
        return nullptr;
    // RTLD_NOW resolves every symbol here, so an unresolvable dependency fails now rather than on
    // a later call.
    void* module = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    auto library = std::make_unique<HeifLibrary>();
// The field name is pasted onto the prefix: context_alloc looks up heif_context_alloc.
#define SLIDORA_FIND(name) Find(module, "heif_" #name, &library->name)
    const bool found =
        SLIDORA_FIND(context_alloc) && SLIDORA_FIND(context_free) &&
        SLIDORA_FIND(context_set_maximum_image_size_limit) &&
        SLIDORA_FIND(context_read_from_memory_without_copy) &&
        SLIDORA_FIND(context_get_primary_image_handle) && SLIDORA_FIND(image_handle_release) &&
        SLIDORA_FIND(image_handle_get_width) && SLIDORA_FIND(image_handle_get_height) &&
        SLIDORA_FIND(image_handle_get_ispe_width) && SLIDORA_FIND(image_handle_get_ispe_height) &&
        SLIDORA_FIND(image_handle_has_alpha_channel) &&
        SLIDORA_FIND(image_handle_is_premultiplied_alpha) && SLIDORA_FIND(decoding_options_alloc) &&
        SLIDORA_FIND(decoding_options_free) && SLIDORA_FIND(decode_image) &&
        SLIDORA_FIND(image_release) && SLIDORA_FIND(image_get_plane_readonly) &&
        SLIDORA_FIND(image_get_width) && SLIDORA_FIND(image_get_height) &&
        SLIDORA_FIND(image_get_bits_per_pixel);
#undef SLIDORA_FIND
    if (!found) {
        dlclose(module);
        return nullptr;
    }
    // On the failure path above, the unique_ptr frees the table; here it is handed out and never
    // freed.
    return library.release();
}

const HeifLibrary* OpenHeifLibrary() {
    // The static is initialised once, thread-safely, and a failed load is kept as null with no
    // retry.
    static const HeifLibrary* const library = LoadHeifLibrary(SLIDORA_HEIF_SONAME);
    return library;
}
