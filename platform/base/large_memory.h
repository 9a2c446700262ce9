// Memory for large blocks (pictures, window surfaces). A block of a huge page or more lies on
// whole huge pages where the system offers them, so that touching it the first time costs a few
// page faults rather than one for every 4 KB: on a virtual machine those faults can cost more
// than filling the memory.
#pragma once

#include <cstddef>

// Null when the memory cannot be had. Free with FreeLargeMemory (or std::free, which it is).
void* AllocateLargeMemory(std::size_t bytes);
void FreeLargeMemory(void* memory);
