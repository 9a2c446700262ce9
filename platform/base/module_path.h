// The path of the running program.
#pragma once

#include <string>

#include "platform/base/win_types.h"

using HMODULE = void*;

// Writes the full path of the running program's file into buffer. Only the program itself can be
// asked for (module null). Returns the path's length without the terminating zero when it fits in
// size bytes; when it does not, writes an empty text (if size > 0) and returns the size needed,
// terminating zero included, so that a result >= size means "retry with a buffer that large" and
// a path is never cut. Returns 0 when the path cannot be found.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);

// The full path of the running program's file, however long; empty when it cannot be found.
std::string RunningProgramPath();
