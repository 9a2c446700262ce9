// Opening a file for reading only when it is a regular file.
//
// A name in a picture folder or a settings path may name a FIFO, a socket or a device: a plain
// open of a FIFO waits for a writer, and reading a device may never end. These functions open
// without waiting, look at what was opened, and hand back a descriptor or stream only for a
// regular file (a link counts as what it points to), in blocking mode again for the reads.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// A descriptor open for reading, or -1 with errno set: the open's error (ENOENT for a missing
// file), EISDIR when the name is a folder, or EINVAL when it is anything else but a regular file.
// The caller closes it.
int OpenRegularFileForReading(const char* path);

// The same as a binary stdio stream, or null. The caller closes it with fclose.
std::FILE* OpenRegularFileStream(const char* path);

// The whole content of a regular file into bytes. False with errno set when it cannot be opened
// (as OpenRegularFileForReading), cannot be read, or holds more than maxBytes (EFBIG). A file that
// shrinks while it is read gives what was there.
bool ReadRegularFile(const char* path, std::size_t maxBytes, std::string& bytes);
