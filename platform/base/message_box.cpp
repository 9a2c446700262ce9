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
    if (!text)
        text = "";
    if (const MessageBoxHandler& handler = InstalledHandler())
        return handler(text, type);
    std::fprintf(stderr, "%s\n", text);
    return IDOK;
}
