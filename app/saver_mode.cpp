/*
 * Chooses the start mode from argument 1 alone, trying c, then p, then s; IsSwitch compares one
 * character without case after an optional '-' or '/', so "-sx" counts as s.
 */
#include "app/saver_mode.h"

#include "platform/base/text_compare.h"

BOOL IsSwitch(const char* argument, const char* switchLetter) {
    if (!argument || !switchLetter)
        return FALSE;
    if (*argument == '-' || *argument == '/')
        ++argument;
    return _strnicmp(argument, switchLetter, 1) == 0 ? TRUE : FALSE;
}

SaverMode DecideSaverMode(int argc, const char* const* argv) {
    if (argc < 2)
        return SAVER_MODE_CONFIGURE;
    const char* argument = argv[1];
    if (IsSwitch(argument, "c"))
        return SAVER_MODE_CONFIGURE;
    if (IsSwitch(argument, "p"))
        return SAVER_MODE_PREVIEW;
    if (IsSwitch(argument, "s"))
        return SAVER_MODE_RUN;
    return SAVER_MODE_UNKNOWN;
}
