#pragma once

// When a part of a window stops changing on screen, as a person (or a screen recorder) sees it: a
// thread with an X connection of its own reads the part's pixels from the X server every few
// milliseconds and notes the moment they last changed. The program under test does no work for it.

#include "Timing.h"

#include <QEventLoop>
#include <QRect>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include <xcb/xcb.h>

namespace kaplo::bench {

class PixelSettling {
public:
    // How often the pixels are read: about as often as a 300 Hz camera would see them.
    static constexpr std::chrono::microseconds interval { 3400 };

    // Reads `area` (in the window's coordinates) of the X window `window` on the display the program
    // shows on.
    PixelSettling(quint32 window, const QRect& area)
        : window_(window)
        , area_(area)
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            qFatal("The pixel probe found no X server: run on one (xvfb-run -a).");
        probe_ = std::thread([this] { readUntilStopped(); });
    }
    ~PixelSettling()
    {
        stop_ = true;
        probe_.join();
        xcb_disconnect(connection_);
    }
    PixelSettling(const PixelSettling&) = delete;
    PixelSettling& operator=(const PixelSettling&) = delete;

    // Counts changes from now on.
    void restart()
    {
        const std::lock_guard lock(mutex_);
        changes_ = 0;
        lastChange_ = Clock::now();
    }

    // Runs the event loop until the pixels changed since restart(), `ready` holds, and then nothing
    // changed for `quiet`, counted from the later of the last change and the moment `ready` first held
    // (what `ready` waits for may still be drawn); gives the moment of the last change, or none once
    // `limit` has passed.
    std::optional<Clock::time_point> waitUntilSettled(
        const std::function<bool()>& ready, std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
    {
        QEventLoop loop;
        std::optional<Clock::time_point> settled;
        std::optional<Clock::time_point> readySince;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (!ready())
                return;
            const Clock::time_point now = Clock::now();
            if (!readySince)
                readySince = now;
            const std::lock_guard lock(mutex_);
            if (changes_ > 0 && now - std::max(lastChange_, *readySince) >= quiet) {
                settled = lastChange_;
                loop.quit();
            }
        });
        check.start(5);
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
        return settled;
    }

private:
    void readUntilStopped()
    {
        std::size_t shown = 0;
        auto next = Clock::now();
        while (!stop_) {
            const Clock::time_point asked = Clock::now();
            const xcb_get_image_cookie_t cookie
                = xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, qint16(area_.x()),
                    qint16(area_.y()), quint16(area_.width()), quint16(area_.height()), ~0U);
            xcb_get_image_reply_t* reply = xcb_get_image_reply(connection_, cookie, nullptr);
            if (reply) {
                const std::size_t pixels = std::hash<std::string_view> {}(
                    std::string_view(reinterpret_cast<const char*>(xcb_get_image_data(reply)),
                        std::size_t(xcb_get_image_data_length(reply))));
                std::free(reply);
                if (pixels != shown) {
                    shown = pixels;
                    const std::lock_guard lock(mutex_);
                    ++changes_;
                    lastChange_ = asked;
                }
            }
            next += interval;
            std::this_thread::sleep_until(next);
            next = std::max(next, Clock::now());
        }
    }

    quint32 window_;
    QRect area_;
    xcb_connection_t* connection_ = nullptr;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    int changes_ = 0;
    Clock::time_point lastChange_;
    std::thread probe_;
};

}  // namespace kaplo::bench
