#include "platform/window/display.h"

#include "platform/window/wnd_internal.h"

namespace {

struct DisplayState {
    DisplayFactory factory = nullptr;
    DisplayFactory dialogFactory = nullptr;
    std::unique_ptr<PlatformDisplay> display;
    bool factoryTried = false;  // a factory that made nothing is not asked again
};

// Never destroyed: the display is closed explicitly (AfxCloseDisplay) while the program runs.
DisplayState& State() {
    static auto* state = new DisplayState;
    return *state;
}

// Text output of device contexts goes to the display, made on first need like every other use.
bool DrawWithDisplay(Surface& surface, const TextRequest& request) {
    PlatformDisplay* display = AfxGetDisplay();
    return display && display->DrawText(surface, request);
}

}  // namespace

void AfxSetDisplayFactory(DisplayFactory factory, DisplayFactory dialogFactory) {
    State().factory = factory;
    State().dialogFactory = dialogFactory;
    State().factoryTried = false;
    SetTextDrawer(DrawWithDisplay);
}

namespace {

PlatformDisplay* GetDisplayFrom(DisplayFactory factory) {
    DisplayState& state = State();
    if (!state.display && factory && !state.factoryTried) {
        state.factoryTried = true;
        state.display = factory();
        SetDisplayToWake(state.display.get());
    }
    return state.display.get();
}

}  // namespace

PlatformDisplay* AfxGetDisplay() {
    return GetDisplayFrom(State().factory);
}

PlatformDisplay* AfxGetDialogDisplay() {
    return GetDisplayFrom(State().dialogFactory ? State().dialogFactory : State().factory);
}

PlatformDisplay* AfxPeekDisplay() {
    return State().display.get();
}

void AfxSetDisplay(std::unique_ptr<PlatformDisplay> display) {
    CloseAllNativeWindows();
    DropAllTimers();
    // No other thread may wake the old display while it goes.
    SetDisplayToWake(nullptr);
    State().display = std::move(display);
    SetDisplayToWake(State().display.get());
    SetTextDrawer(DrawWithDisplay);
}

bool PlatformDisplay::MeasureDialogFont(const LOGFONT&, int*, int*) {
    return false;
}

std::unique_ptr<NativeDialog> PlatformDisplay::CreateNativeDialog(const NativeDialogParams&) {
    return nullptr;
}

bool PlatformDisplay::ChooseColor(COLORREF, COLORREF[16], COLORREF*) {
    return false;
}

bool PlatformDisplay::ChooseFolder(const char*, const char*, std::string*) {
    return false;
}
