// Keeping what a library writes to standard error off it, for libraries that offer no hook of
// their own. While any SilencedStandardError lives, descriptor 2 goes to /dev/null; the last one
// to go puts the old descriptor back. Threads may hold one each at once; what other threads write
// to standard error meanwhile is lost too.
#pragma once

class SilencedStandardError {
public:
    SilencedStandardError();
    ~SilencedStandardError();
    SilencedStandardError(const SilencedStandardError&) = delete;
    SilencedStandardError& operator=(const SilencedStandardError&) = delete;
};
