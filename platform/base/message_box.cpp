/*
 * Holds one process-wide handler in a function-local static and sends every message box through
 * it, or writes a line to standard error when none is installed.
 */
#include "platform/base/message_box.h"

#include <cstdio>
#include <utility>

namespace {

MessageBoxHandler& InstalledHandler() {
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

int AfxMessageBox(const char* text, UINT type) {
    return ShowMessageBox(text, nullptr, type);
}

int ShowMessageBox(const char* text, const char* caption, UINT type) {
    if (!text)
        text = "";
    // An empty std::function tests false, so installing an empty handler sends text back to
    // standard error.
    if (const MessageBoxHandler& handler = InstalledHandler())
        return handler(text, caption, type);
    return WriteMessageToStandardError(text);
}

int WriteMessageToStandardError(const char* text) {
    std::fprintf(stderr, "%s\n", text ? text : "");
    return IDOK;
}
