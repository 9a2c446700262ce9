#include "platform/window/display.h"

#include "platform/base/made_on_first_need.h"
#include "platform/window/wnd_internal.h"

namespace {

// Never destroyed: the display is closed explicitly (AfxCloseDisplay) while the program runs.
MadeOnFirstNeed<PlatformDisplay>& State() {
    static auto* state = new MadeOnFirstNeed<PlatformDisplay>;
    return *state;
}

// Text output of device contexts goes to the display, made on first need like every other use.
bool DrawWithDisplay(Surface& surface, const TextRequest& request) {
    PlatformDisplay* display = AfxGetDisplay();
    return display && display->DrawText(surface, request);
}

bool MeasureWithDisplay(const TextRequest& request, SIZE* size) {
    PlatformDisplay* display = AfxGetDisplay();
    return display && display->MeasureText(request, size);
}

}  // namespace

void AfxSetDisplayFactory(DisplayFactory factory) {
    State().SetFactory(factory);
    SetTextDrawer(DrawWithDisplay, MeasureWithDisplay);
}

PlatformDisplay* AfxGetDisplay() {
    return State().Get(SetDisplayToWake);
}

PlatformDisplay* AfxPeekDisplay() {
    return State().Peek();
}

void AfxSetDisplay(std::unique_ptr<PlatformDisplay> display) {
    CloseAllNativeWindows();
    DropAllTimers();
    // No other thread may wake the old display while it goes.
    SetDisplayToWake(nullptr);
    State().Set(std::move(display));
    SetDisplayToWake(State().Peek());
    SetTextDrawer(DrawWithDisplay, MeasureWithDisplay);
}
