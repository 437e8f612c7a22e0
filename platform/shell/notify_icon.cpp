/*
 * Carries out Shell_NotifyIconW. Each add, modify or delete goes to the test handler set by
 * SetNotifyIconHandler when there is one, else to the desktop path, which keeps one SystemTrayIcon
 * per window and id in a map guarded by a single mutex. An icon's thread reports mouse events
 * through PostMouse, which finds the icon's callback message by key and posts it to the owning
 * window. Trays are created and destroyed outside the mutex, so their threads can still take it
 * while that happens.
 */
#include "platform/shell/notify_icon.h"

#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/base/debug.h"
#include "platform/shell/system_tray_icon.h"
#include "platform/ui/messages.h"

namespace kestrova {
namespace {

using IconKey = std::pair<HWND, UINT>;

// The map's entry for one window and id; once other threads can see it, `tray` is set.
struct ShownIcon {
    UINT callbackMessage = 0;  // 0: the window asked for no callback
    std::unique_ptr<SystemTrayIcon> tray;
};

std::mutex g_mutex;  // guards the shown icons and the handler
std::map<IconKey, ShownIcon> g_icons;
NotifyIconHandler g_handler;

// With 64 characters in szTip the capacity is 63, so a tip filling all 64 slots is cut to 63.
std::wstring TipOf(const NOTIFYICONDATAW& data) {
    // The record need not hold a terminator: the tip ends at the field's end at the latest.
    const size_t capacity = sizeof data.szTip / sizeof data.szTip[0] - 1;
    return std::wstring(data.szTip, wcsnlen(data.szTip, capacity));
}

// Runs on the icon's thread: the window hears of the event through its queue.
void PostMouse(IconKey key, UINT mouseMessage) {
    // Copied under the lock and posted after it is released; an icon deleted meanwhile is simply
    // not found and the event is dropped.
    UINT callback = 0;
    {
        std::lock_guard<std::mutex> g(g_mutex);
        auto it = g_icons.find(key);
        if (it == g_icons.end()) return;
        callback = it->second.callbackMessage;
    }
    if (callback) PostMessageW(key.first, callback, WPARAM(key.second), LPARAM(mouseMessage));
}

// Docking opens a display and starts a thread, so it runs without the lock. The early check only
// spares that work; the insert below checks again for an add of the same key that raced this one.
BOOL Add(const NOTIFYICONDATAW& data) {
    const IconKey key{data.hWnd, data.uID};
    {
        std::lock_guard<std::mutex> g(g_mutex);
        if (g_icons.count(key)) return FALSE;
    }
    const TrayPicture picture = data.uFlags & NIF_ICON ? TrayPicture::FromIcon(data.hIcon) : TrayPicture{};
    const std::wstring tip = data.uFlags & NIF_TIP ? TipOf(data) : std::wstring();
    std::unique_ptr<SystemTrayIcon> tray;
    switch (SystemTrayIcon::Dock(
        picture, tip, [key](UINT mouse) { PostMouse(key, mouse); }, tray)) {
        case DockResult::kNoDisplay:
            DebugOutput("Notification area: no X display, the icon is not shown");
            return FALSE;
        // Not a failure: the icon is kept and the add still returns TRUE.
        case DockResult::kAwaitingTray:
            DebugOutput(
                "Notification area: no system tray on the display yet, the icon shows once one starts");
            break;
        case DockResult::kFailed:
            DebugOutput("Notification area: out of descriptors, the icon is not shown");
            return FALSE;
        case DockResult::kDocked:
            break;
    }
    std::unique_ptr<SystemTrayIcon> loser;  // a racing add of the same icon; it goes outside the lock
    std::lock_guard<std::mutex> g(g_mutex);
    // The entry is created and filled while the lock is still held, so Modify and
    // NotifyIconReachable never see it without a tray.
    auto [it, added] = g_icons.try_emplace(key);
    if (!added) {
        loser = std::move(tray);
        return FALSE;
    }
    // Without NIF_MESSAGE the message is 0, and PostMouse then posts nothing.
    it->second.callbackMessage = data.uFlags & NIF_MESSAGE ? data.uCallbackMessage : 0;
    it->second.tray = std::move(tray);
    return TRUE;
}

BOOL Modify(const NOTIFYICONDATAW& data) {
    std::lock_guard<std::mutex> g(g_mutex);
    auto it = g_icons.find({data.hWnd, data.uID});
    if (it == g_icons.end()) return FALSE;
    if (data.uFlags & NIF_MESSAGE) it->second.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON) it->second.tray->SetPicture(TrayPicture::FromIcon(data.hIcon));
    if (data.uFlags & NIF_TIP) it->second.tray->SetTip(TipOf(data));
    return TRUE;
}

BOOL Delete(const NOTIFYICONDATAW& data) {
    std::unique_ptr<SystemTrayIcon> tray;
    {
        std::lock_guard<std::mutex> g(g_mutex);
        auto it = g_icons.find({data.hWnd, data.uID});
        if (it == g_icons.end()) return FALSE;
        tray = std::move(it->second.tray);
        g_icons.erase(it);
    }
    // Outside the lock: the icon's thread may be waiting for it to post a last mouse event.
    tray.reset();
    return TRUE;
}

BOOL DesktopNotifyIcon(DWORD message, const NOTIFYICONDATAW& data) {
    switch (message) {
        case NIM_ADD:
            return Add(data);
        case NIM_MODIFY:
            return Modify(data);
        case NIM_DELETE:
            return Delete(data);
        default:
            return FALSE;
    }
}

}  // namespace

// With a test handler in place this answers true without looking up the icon.
bool NotifyIconReachable(HWND hwnd, UINT id) {
    std::lock_guard<std::mutex> g(g_mutex);
    if (g_handler) return true;
    auto it = g_icons.find({hwnd, id});
    return it != g_icons.end() && it->second.tray->Docked();
}

NotifyIconHandler SetNotifyIconHandler(NotifyIconHandler handler) {
    std::lock_guard<std::mutex> g(g_mutex);
    // Swapping leaves the previous handler in `handler`, which is what is returned.
    std::swap(g_handler, handler);
    return handler;
}

}  // namespace kestrova

// The handler is copied under the lock and called outside it, so it may itself call
// Shell_NotifyIconW or SetNotifyIconHandler without deadlock. A null record is refused before any
// lookup.
BOOL Shell_NotifyIconW(DWORD message, const NOTIFYICONDATAW* data) {
    if (!data) return FALSE;
    kestrova::NotifyIconHandler handler;
    {
        std::lock_guard<std::mutex> g(kestrova::g_mutex);
        handler = kestrova::g_handler;
    }
    return handler ? handler(message, *data) : kestrova::DesktopNotifyIcon(message, *data);
}
