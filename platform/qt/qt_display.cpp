#include "platform/qt/qt_display.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_timers.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_x11.h"
#include "platform/qt/qt_x11_target.h"
#include "platform/window/message_queue.h"

namespace {

bool UsesXcb() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb");
}

std::unique_ptr<QGuiApplication> MakeGuiApplication(int& argc, char** argv) {
    return std::make_unique<QGuiApplication>(argc, argv);
}

class QtDisplay : public PlatformDisplay {
public:
    // Runs on the application that makeApplication makes, when none runs yet.
    explicit QtDisplay(QtApplicationMaker makeApplication);
    ~QtDisplay() override;

    std::unique_ptr<NativeWindow> CreateNativeWindow(const NativeWindowParams& params) override;
    bool GetForeignWindowSize(std::uint32_t x11Id, int* width, int* height) override {
        return X11WindowSize(x11Id, width, height);
    }
    int ScreenWidth() override { return PrimaryScreenSize().width(); }
    int ScreenHeight() override { return PrimaryScreenSize().height(); }
    RECT VirtualScreenRect() override;
    std::vector<RECT> MonitorRects() override;
    int LogicalDpiY() override;
    std::uint32_t RootWindowId() override { return X11RootWindow(); }
    bool DrawText(Surface& surface, const TextRequest& request) override {
        return QtDrawText(surface, request);
    }
    bool MeasureText(const TextRequest& request, SIZE* size) override {
        return QtMeasureText(request, size);
    }
    bool PumpEvents(bool wait) override;
    // A posted call that does nothing: the event loop wakes to run it, and PumpEvents returns.
    void Wake() override {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    }
    bool StartTimer(std::uint64_t key, UINT milliseconds) override {
        return timers_.Start(key, milliseconds);
    }
    void StopTimer(std::uint64_t key) override { timers_.Stop(key); }

private:
    static QSize PrimaryScreenSize();
    // Where the core's screen coordinates (the primary screen's top-left corner at (0, 0)) have
    // their origin on the X screen.
    static QPoint PrimaryScreenOrigin();
    // A rectangle of the X screen in the core's screen coordinates.
    static RECT ScreenRect(const QRect& rect);
    void OnApplicationStateChanged(Qt::ApplicationState state);
    void WatchMonitors();
    void WatchScreen(QScreen* screen);
    void MonitorsMayHaveChanged();
    void ReportMonitorsIfChanged();

    std::unique_ptr<QGuiApplication> ownApplication_;
    // The context of the connections to the screens' signals: they go with it.
    std::unique_ptr<QObject> monitorWatch_;
    std::vector<RECT> reportedMonitors_;
    bool monitorCheckPending_ = false;
    QtTimers timers_;
    X11DestroyWatch watch_;
    bool x11_ = false;
    bool applicationActive_ = false;
};

QtDisplay::QtDisplay(QtApplicationMaker makeApplication) {
    if (!QCoreApplication::instance()) {
        // The program works in device pixels: window sizes, surfaces and font heights.
        const bool setScaling = qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING");
        if (setScaling)
            qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        static int argc = 1;
        static char name[] = "slidora";
        static char* argv[] = {name, nullptr};
        ownApplication_ = makeApplication(argc, argv);
        // Read once by Qt's start; programs started from here (the browser of the support page)
        // get the user's own setting.
        if (setScaling)
            qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        // Message boxes carry the program's name, as the executable is called.
        QCoreApplication::setApplicationName(
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    }
    x11_ = QtX11Connection() != nullptr;
    if (x11_)
        QCoreApplication::instance()->installNativeEventFilter(&watch_);
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp,
                     [this](Qt::ApplicationState state) { OnApplicationStateChanged(state); });
    WatchMonitors();
}

QtDisplay::~QtDisplay() {
    monitorWatch_.reset();
    timers_ = QtTimers();
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(&watch_);
        QObject::disconnect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp, nullptr);
    }
    ownApplication_.reset();
}

std::unique_ptr<NativeWindow> QtDisplay::CreateNativeWindow(const NativeWindowParams& params) {
    if (params.leaveInputToParent) {
        // The window's geometry request also says whether it exists.
        if (!x11_)
            return nullptr;
        return X11TargetWindow::Create(QtX11Connection(), ForeignWindowId(params.parent), params,
                                       &watch_);
    }
    std::unique_ptr<QWindow> foreignParent;
    QWindow* parent = nullptr;
    if (params.ownParent) {
        parent = static_cast<QtNativeWindow*>(params.ownParent)->Window();
    } else if (const std::uint32_t id = ForeignWindowId(params.parent)) {
        // Qt takes any number for a foreign window; the X server says whether it exists.
        if (!x11_ || !X11WindowExists(id))
            return nullptr;
        foreignParent.reset(QWindow::fromWinId(id));
        parent = foreignParent.get();
    }
    if (params.parent && !parent)
        return nullptr;
    NativeWindowParams placed = params;
    if (!parent) {
        const QPoint origin = PrimaryScreenOrigin();
        placed.rect = RECT{params.rect.left + origin.x(), params.rect.top + origin.y(),
                           params.rect.right + origin.x(), params.rect.bottom + origin.y()};
    }
    auto window = std::make_unique<SurfaceWindow>(placed, parent);
    SurfaceWindow* raw = window.get();
    auto native = std::make_unique<QtNativeWindow>(std::move(foreignParent), std::move(window),
                                                   x11_ ? &watch_ : nullptr);
    if (params.visible) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!parent && screen && raw->geometry() == screen->geometry()) {
            raw->showFullScreen();
        } else {
            raw->show();
        }
        if (!parent)
            raw->requestActivate();
    }
    return native;
}

QSize QtDisplay::PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

QPoint QtDisplay::PrimaryScreenOrigin() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().topLeft() : QPoint(0, 0);
}

RECT QtDisplay::ScreenRect(const QRect& rect) {
    const QPoint origin = PrimaryScreenOrigin();
    return RECT{rect.left() - origin.x(), rect.top() - origin.y(), rect.right() + 1 - origin.x(),
                rect.bottom() + 1 - origin.y()};
}

// The primary screen's virtual geometry is the bounding rectangle of every screen of its X
// screen: each RandR monitor is a QScreen, and together they make up the root window.
RECT QtDisplay::VirtualScreenRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? ScreenRect(screen->virtualGeometry()) : RECT{0, 0, 0, 0};
}

// Qt's xcb platform makes a QScreen of each RandR 1.5 monitor, those that xrandr --setmonitor
// defines too, and follows them as they change; without monitors of RandR 1.5 it has one per
// output that shows a picture.
std::vector<RECT> QtDisplay::MonitorRects() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    std::vector<RECT> monitors{ScreenRect(primary->geometry())};
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            monitors.push_back(ScreenRect(screen->geometry()));
    }
    return monitors;
}

void QtDisplay::WatchMonitors() {
    monitorWatch_ = std::make_unique<QObject>();
    reportedMonitors_ = MonitorRects();
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, monitorWatch_.get(),
                     [this](QScreen* screen) {
                         WatchScreen(screen);
                         MonitorsMayHaveChanged();
                     });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, monitorWatch_.get(),
                     [this] { MonitorsMayHaveChanged(); });
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, monitorWatch_.get(),
                     [this] { MonitorsMayHaveChanged(); });
    for (QScreen* screen : QGuiApplication::screens())
        WatchScreen(screen);
}

void QtDisplay::WatchScreen(QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, monitorWatch_.get(),
                     [this] { MonitorsMayHaveChanged(); });
}

// One change of the X server's monitors comes as several of Qt's signals (a monitor replaced is
// one removed and one added), so the list is looked at once they have all come.
void QtDisplay::MonitorsMayHaveChanged() {
    if (monitorCheckPending_)
        return;
    monitorCheckPending_ = true;
    QMetaObject::invokeMethod(
        monitorWatch_.get(),
        [this] {
            monitorCheckPending_ = false;
            ReportMonitorsIfChanged();
        },
        Qt::QueuedConnection);
}

void QtDisplay::ReportMonitorsIfChanged() {
    std::vector<RECT> monitors = MonitorRects();
    if (monitors == reportedMonitors_)
        return;
    reportedMonitors_ = std::move(monitors);
    DisplayMonitorsChanged();
}

int QtDisplay::LogicalDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

bool QtDisplay::PumpEvents(bool wait) {
    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
    if (wait)
        flags |= QEventLoop::WaitForMoreEvents;
    QCoreApplication::processEvents(flags);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// Windows tells every top-level window of the program when the program as a whole stops (or
// starts) being the active one.
void QtDisplay::OnApplicationStateChanged(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    if (active == applicationActive_)
        return;
    applicationActive_ = active;
    for (SurfaceWindow* window : SurfaceWindow::All()) {
        if (window->IsTopLevel())
            PostMessage(window->Handle(), WM_ACTIVATEAPP, active, 0);
    }
}

}  // namespace

// Qt ends the program when its one platform cannot start. By default it is offered a second one
// that always starts, so that an X server that does not answer shows as a display that is not
// on xcb, with no connection of our own made beforehand to find out; a platform chosen outside
// is asked about first.
std::unique_ptr<PlatformDisplay> CreateQtDisplay(QtApplicationMaker makeApplication) {
    bool fallBack = false;
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
            fallBack = true;
        } else if (UsesXcb() && !X11ServerAnswers()) {
            return nullptr;
        }
    }
    auto display = std::make_unique<QtDisplay>(makeApplication);
    if (fallBack) {
        qunsetenv("QT_QPA_PLATFORM");  // as with the scaling: not for the programs started here
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
    }
    return display;
}

std::unique_ptr<PlatformDisplay> CreateQtDisplay() {
    return CreateQtDisplay(&MakeGuiApplication);
}

void InstallQtDisplayFactory() {
    AfxSetDisplayFactory(&CreateQtDisplay);
}
