// What code writes to standard error, caught at file descriptor 2: also what C libraries print
// there with fprintf(stderr, ...) or write(2, ...).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

class CapturedStderr {
public:
    // Everything written to descriptor 2 from here on goes to a temporary file.
    CapturedStderr() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (file_ != nullptr && saved_ >= 0) {
            dup2(fileno(file_), STDERR_FILENO);
        }
    }
    ~CapturedStderr() {
        Restore();
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Ends the capture and returns what was written, or a note when nothing could be caught.
    std::string Take() {
        Restore();
        if (file_ == nullptr || saved_ < 0) {
            return "(standard error could not be captured)";
        }
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) {
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

private:
    void Restore() {
        if (saved_ >= 0 && !restored_) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            restored_ = true;
        }
    }

    std::FILE* file_;
    int saved_ = -1;
    bool restored_ = false;
};
