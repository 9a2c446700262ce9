// A full-screen show over several monitors (Monitors each or same): the primary monitor's show is
// the window's own, every other monitor has a show of its own (slideshow/monitor_show.h) that the
// window hands its pictures. All read through the one reader, each in its own slot.
#include <utility>

#include "slideshow/placement.h"
#include "slideshow/saver_wnd.h"
#include "slideshow/show_areas.h"

// Shows made for the same areas before (the constructor's guess at the window) are kept, with
// the reads they began.
void CSaverWnd::MakeMonitorShows(const RECT& window) {
    if (settings.monitors != MONITORS_EACH && settings.monitors != MONITORS_SAME) {
        monitorShows.clear();
        return;
    }
    const std::vector<RECT> areas = ShowAreas(window, GetMonitorRects(), true);
    showArea = areas.front();
    if (MonitorShowAreas() == areas)
        return;
    monitorShows.clear();
    for (std::size_t i = 1; i < areas.size(); ++i) {
        monitorShows.push_back(std::make_unique<MonitorShow>(
            settings, reader, static_cast<int>(i), areas[i],
            [this] { return clock ? clock() : std::int64_t{0}; }));
    }
}

std::vector<RECT> CSaverWnd::MonitorShowAreas() const {
    std::vector<RECT> areas{showArea};
    for (const auto& show : monitorShows)
        areas.push_back(show->Area());
    return areas;
}

MonitorShow* CSaverWnd::MonitorShowOfSlot(int slot) {
    for (const auto& show : monitorShows) {
        if (show->Slot() == slot)
            return show.get();
    }
    return nullptr;
}

// Each monitor's picture is the next in the order after the primary's, taken when the primary's
// is: while there are as many pictures as monitors, none shows on two at once. Its time comes on
// its own beat, spread over the interval, so that not all change at once; the first pictures
// come at once.
// The pictures AssignMonitorShows will hand them first, as the order gives them now.
void CSaverWnd::ReadMonitorsAhead() {
    if (monitorShows.empty() || fileList.IsEmpty() || RemembersDeck())
        return;
    int step = cursor;
    const CString primary = NameAt(StepPosition(step));
    for (const auto& show : monitorShows)
        show->Assign(settings.monitors == MONITORS_SAME ? primary : NameAt(StepPosition(step)));
}

CString CSaverWnd::NextMonitorPicture() {
    return settings.monitors == MONITORS_SAME ? currentName : NameAt(StepPosition(cursor));
}

void CSaverWnd::AssignMonitorShows(bool first) {
    const UINT interval = TimerInterval(settings.waitSec);
    const int shows = static_cast<int>(monitorShows.size()) + 1;
    for (std::size_t i = 0; i < monitorShows.size(); ++i) {
        MonitorShow& show = *monitorShows[i];
        show.Assign(NextMonitorPicture());
        if (first || settings.monitors == MONITORS_SAME) {
            if (show.ShowAssigned())
                RepaintMonitorShow(show);
        } else {
            SetTimer(MONITOR_TIMER_BASE + i, ShowBeatOffset(static_cast<int>(i) + 1, shows, interval),
                     nullptr);
        }
    }
}

// Painted with the next paint: one under way in the primary's step paints it too.
void CSaverWnd::RepaintMonitorShow(MonitorShow& show) {
    if (show.Moves()) {
        RequestFrame();
        return;
    }
    InvalidateRect(&show.Area(), FALSE);
}

// The shows follow the monitors: a show for each monitor's area as it is now, the primary's
// moved to its new place. The pictures handed to shows that go and not shown yet go to the new
// ones first, so that none is lost from the order.
LRESULT CSaverWnd::OnDisplayChange(WPARAM, LPARAM) {
    if (isPreview || (settings.monitors != MONITORS_EACH && settings.monitors != MONITORS_SAME))
        return 0;
    if (ShowAreas(wndRect, GetMonitorRects(), true) == MonitorShowAreas())
        return 0;
    std::vector<CString> waiting;
    for (std::size_t i = 0; i < monitorShows.size(); ++i) {
        KillTimer(MONITOR_TIMER_BASE + i);
        if (!monitorShows[i]->Unshown().IsEmpty())
            waiting.push_back(monitorShows[i]->Unshown());
    }
    MakeMonitorShows(wndRect);
    UseShowArea(showArea.right - showArea.left, showArea.bottom - showArea.top);
    if (monitorsBegun && !fileList.IsEmpty()) {
        for (std::size_t i = 0; i < monitorShows.size(); ++i) {
            MonitorShow& show = *monitorShows[i];
            show.Assign(i < waiting.size() ? waiting[i] : NextMonitorPicture());
            show.ShowAssigned();
        }
    }
    Invalidate(TRUE);
    return 0;
}
