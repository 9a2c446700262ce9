#include "platform/display.h"

#include "platform/wnd_internal.h"

namespace {

struct DisplayState {
    DisplayFactory factory = nullptr;
    std::unique_ptr<PlatformDisplay> display;
    bool factoryTried = false;  // a factory that made nothing is not asked again
};

// Never destroyed: the display is closed explicitly (AfxCloseDisplay) while the program runs.
DisplayState& State() {
    static auto* state = new DisplayState;
    return *state;
}

}  // namespace

void AfxSetDisplayFactory(DisplayFactory factory) {
    State().factory = factory;
    State().factoryTried = false;
}

PlatformDisplay* AfxGetDisplay() {
    DisplayState& state = State();
    if (!state.display && state.factory && !state.factoryTried) {
        state.factoryTried = true;
        state.display = state.factory();
    }
    return state.display.get();
}

PlatformDisplay* AfxPeekDisplay() {
    return State().display.get();
}

void AfxSetDisplay(std::unique_ptr<PlatformDisplay> display) {
    CloseAllNativeWindows();
    DropAllTimers();
    State().display = std::move(display);
}
