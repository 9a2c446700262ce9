// What the processor offers beyond the baseline the program is built for, for loops that choose
// their instructions when they run.
#pragma once

// Whether the processor runs AVX2's 256-bit integer instructions (false off x86-64).
bool ProcessorHasAvx2();
