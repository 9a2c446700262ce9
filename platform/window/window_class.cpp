/*
 * Registers window classes under a name built from their style, cursor, background and icon, so
 * registering the same four values again returns the existing name instead of adding a class.
 * FindWindowClass searches by exact name, answers a null or empty name with a default class, and
 * returns null for an unknown one.
 */
#include "platform/window/window_class.h"

#include <cstdio>
#include <deque>
#include <string_view>

namespace {

// A deque keeps every class (and its name text) at one address for the life of the program.
std::deque<WindowClass>& Classes() {
    static auto* classes = new std::deque<WindowClass>;
    return *classes;
}

}  // namespace

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    char name[96];
    std::snprintf(name, sizeof name, "slidora:%x:%p:%p:%p", classStyle,
                  static_cast<const void*>(cursor), background, icon);
    if (const WindowClass* known = FindWindowClass(name))
        return known->name.c_str();
    Classes().push_back(WindowClass{name, classStyle, cursor, background, icon});
    return Classes().back().name.c_str();
}

const WindowClass* FindWindowClass(const char* name) {
    static const WindowClass defaultClass;
    if (!name || !*name)
        return &defaultClass;
    for (const WindowClass& windowClass : Classes()) {
        if (windowClass.name == std::string_view(name))
            return &windowClass;
    }
    return nullptr;
}
