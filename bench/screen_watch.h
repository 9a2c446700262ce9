// A client of the X server that watches the screen from outside, for benchmarks of what reaches
// it: windows mapped and unmapped, and changes of its pixels.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A client of the X server that sees what reaches the screen: windows mapped and unmapped below
// the root (SubstructureNotify) and every change of the screen's pixels (Damage on the root).
class ScreenWatch {
public:
    using Clock = std::chrono::steady_clock;

    bool Open(const std::string& display) {
        dpy_ = XOpenDisplay(display.c_str());
        if (!dpy_)
            return false;
        int error = 0;
        if (!XDamageQueryExtension(dpy_, &damageEvent_, &error))
            return false;
        root_ = DefaultRootWindow(dpy_);
        width_ = DisplayWidth(dpy_, DefaultScreen(dpy_));
        height_ = DisplayHeight(dpy_, DefaultScreen(dpy_));
        XSelectInput(dpy_, root_, SubstructureNotifyMask);
        damage_ = XDamageCreate(dpy_, root_, XDamageReportNonEmpty);
        XSync(dpy_, False);
        Drain();
        return true;
    }
    ~ScreenWatch() {
        if (dpy_)
            XCloseDisplay(dpy_);
    }

    enum class Seen { kNothing, kMapped, kUnmapped, kDamaged };

    // The next thing seen before the deadline.
    Seen Next(Clock::time_point deadline) {
        for (;;) {
            while (XPending(dpy_) > 0) {
                XEvent event;
                XNextEvent(dpy_, &event);
                if (event.type == damageEvent_ + XDamageNotify) {
                    XDamageSubtract(dpy_, damage_, None, None);
                    return Seen::kDamaged;
                }
                if (event.type == MapNotify)
                    return Seen::kMapped;
                if (event.type == UnmapNotify || event.type == DestroyNotify)
                    return Seen::kUnmapped;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return Seen::kNothing;
            pollfd ready{ConnectionNumber(dpy_), POLLIN, 0};
            poll(&ready, 1, static_cast<int>(left.count()));
        }
    }

    // How many times the screen's pixels changed before the deadline (changes that come while
    // the last is being taken count once: about the frames that reached the screen).
    int CountDamage(Clock::time_point deadline) {
        int count = 0;
        for (Seen seen = Next(deadline); seen != Seen::kNothing; seen = Next(deadline))
            count += seen == Seen::kDamaged;
        return count;
    }

    // Waits until `what` is seen; its time, or nothing at the deadline.
    std::optional<Clock::time_point> WaitFor(Seen what, Clock::time_point deadline) {
        for (;;) {
            const Seen seen = Next(deadline);
            if (seen == Seen::kNothing)
                return std::nullopt;
            if (seen == what)
                return Clock::now();
        }
    }

    // Waits until the middle of the screen shows a picture, not the black of an empty screen or
    // background.
    std::optional<Clock::time_point> WaitForPicture(Clock::time_point deadline) {
        return WaitForPictures({Point{width_ / 2, height_ / 2}}, deadline);
    }

    struct Point {
        int x;
        int y;
    };

    // Waits until every one of `points` (the middles of monitors, say) shows a picture.
    std::optional<Clock::time_point> WaitForPictures(const std::vector<Point>& points,
                                                     Clock::time_point deadline) {
        for (;;) {
            if (std::all_of(points.begin(), points.end(),
                            [this](const Point& p) { return ShowsPictureAround(p); }))
                return Clock::now();
            if (Next(deadline) == Seen::kNothing)
                return std::nullopt;
        }
    }

    void PressKey() {
        const KeyCode key = XKeysymToKeycode(dpy_, XK_a);
        XTestFakeKeyEvent(dpy_, key, True, CurrentTime);
        XTestFakeKeyEvent(dpy_, key, False, CurrentTime);
        XFlush(dpy_);
    }

    void Drain() {
        XSync(dpy_, False);
        while (XPending(dpy_) > 0) {
            XEvent event;
            XNextEvent(dpy_, &event);
        }
        XDamageSubtract(dpy_, damage_, None, None);
        XSync(dpy_, False);
    }

private:
    bool ShowsPictureAround(const Point& centre) {
        constexpr int kBlock = 32;
        const int left = std::clamp(centre.x - kBlock / 2, 0, std::max(0, width_ - kBlock));
        const int top = std::clamp(centre.y - kBlock / 2, 0, std::max(0, height_ - kBlock));
        XImage* image = XGetImage(dpy_, root_, left, top, kBlock, kBlock, AllPlanes, ZPixmap);
        if (!image)
            return false;
        long sum = 0;
        for (int y = 0; y < kBlock; ++y) {
            for (int x = 0; x < kBlock; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                sum += static_cast<long>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
            }
        }
        XDestroyImage(image);
        return sum / (kBlock * kBlock * 3) > 24;
    }

    Display* dpy_ = nullptr;
    Window root_ = 0;
    int width_ = 0;
    int height_ = 0;
    int damageEvent_ = 0;
    Damage damage_ = 0;
};
