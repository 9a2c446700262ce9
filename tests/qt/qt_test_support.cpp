/*
 * Sets up the Qt display and dialog services once for the whole test program, through a global
 * gtest environment, and gives tests helpers that drive both queues. PumpUntil dispatches the
 * core's queued messages and pumps the display's events between them. RunWithSteps runs a modal
 * dialog while a 10 ms QTimer plays scripted steps inside its loop.
 */
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QTimer>

#include "platform/qt/qt_dialog_services.h"
#include "platform/qt/qt_display.h"
#include "platform/window/display.h"
#include "platform/window/message_queue.h"

namespace {

class QtDisplayEnvironment : public ::testing::Environment {
public:
    // One display with Qt Widgets serves every test, whichever comes first.
    void SetUp() override {
        InstallQtDisplayFactory();
        InstallQtDialogServicesFactory();
        // Calling it here makes the services exist before the first test starts.
        AfxGetDialogServices();
    }
    void TearDown() override {
        // Closed in the reverse order of their creation: dialog services before the display.
        AfxCloseDialogServices();
        AfxCloseDisplay();
    }
};

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QtDisplayEnvironment);

}  // namespace

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        MSG msg;
        // Queued messages are drained without sleeping; the display is pumped and the 2 ms pause
        // taken only when the queue is empty.
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
            continue;
        }
        if (PlatformDisplay* display = AfxPeekDisplay())
            display->PumpEvents(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

void PumpAWhile(std::chrono::milliseconds span) {
    PumpUntil([] { return false; }, span);
}

QDialog* ShownDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        // Only a visible dialog with a direct child named "control…" counts, so other top-level
        // QDialogs are passed over.
        if (dialog && dialog->isVisible() &&
            !dialog
                 ->findChildren<QWidget*>(QRegularExpression("^control"),
                                          Qt::FindDirectChildrenOnly)
                 .isEmpty()) {
            return dialog;
        }
    }
    return nullptr;
}

INT_PTR RunWithSteps(CDialog& dialog, std::vector<std::function<bool()>> steps) {
    if (!AfxGetDisplay())  // the application, which the timer needs, comes with the display
        return -2;
    QTimer timer;
    std::size_t next = 0;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // 500 ticks of 10 ms give a script about 5 s; then whatever is open is rejected so that
        // DoModal returns.
        if (++ticks > 500) {
            ADD_FAILURE() << "step " << next << " never completed";
            if (QWidget* modal = QApplication::activeModalWidget())
                qobject_cast<QDialog*>(modal)->reject();
            if (QDialog* shown = ShownDialog())
                shown->reject();
            return;
        }
        // A step returning false is called again on the next tick; only true advances to the next
        // step.
        if (next < steps.size() && steps[next]())
            ++next;
    });
    timer.start(10);
    return dialog.DoModal();
}
