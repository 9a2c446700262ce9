#include "platform/base/processor_features.h"

// Asked at the first use rather than at start-up, when the compiler's record of the processor's
// features may not be filled in yet.
bool ProcessorHasAvx2() {
#if defined(__x86_64__)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}
