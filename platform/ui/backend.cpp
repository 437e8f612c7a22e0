/*
 * Keeps the one installed backend and the display-lost handler in process-wide slots, and passes
 * the layer's notifications on to that backend. The backend is created on the first locked use
 * through ChooseBackend, or replaced by UseBackend, and each install also points the clipboard
 * hook at it. Every notification takes the table's lock before it reaches the backend, while the
 * display-lost handler has its own mutex so that it can be reached with the table unlocked.
 */
#include "platform/ui/backend.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/ui/backends/headless/headless_backend.h"
#include "platform/ui/backends/x11/x11_backend.h"
#include "platform/ui/window_tree.h"

namespace kestrova::ui {
namespace {

// Guarded by the table's lock.
std::unique_ptr<Backend>& Installed() {
    // The slot is made with new and never deleted, so it is never destroyed and stays usable
    // during static destruction at exit.
    static auto* installed = new std::unique_ptr<Backend>;
    return *installed;
}

std::mutex& DisplayLostMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

// Guarded by DisplayLostMutex.
DisplayLostHandler& TheDisplayLostHandler() {
    static auto* handler = new DisplayLostHandler;
    return *handler;
}

}  // namespace

DisplayLostHandler SetDisplayLostHandler(DisplayLostHandler handler) {
    std::lock_guard<std::mutex> g(DisplayLostMutex());
    std::swap(TheDisplayLostHandler(), handler);
    return handler;
}

void NotifyDisplayLost() {
    DisplayLostHandler handler;
    {
        std::lock_guard<std::mutex> g(DisplayLostMutex());
        // The handler is copied under the lock and run after the lock is released, so a handler
        // that calls SetDisplayLostHandler does not deadlock on this mutex.
        handler = TheDisplayLostHandler();
    }
    if (handler) handler();
}

std::unique_ptr<Backend> ChooseBackend() {
    const char* asked = std::getenv("KESTROVA_UI");
    // An unset variable, or any value but "headless" (for example "x11"), tries X11 first and
    // falls back to headless when no display opens.
    if (!asked || std::string_view(asked) != "headless") {
        if (auto x11 = X11Backend::Open(nullptr)) return x11;
    }
    return std::make_unique<HeadlessBackend>();
}

Backend& BackendLocked() {
    std::unique_ptr<Backend>& installed = Installed();
    if (!installed) {
        installed = ChooseBackend();
        SetClipboardHook(installed->Clipboard());
    }
    return *installed;
}

std::unique_ptr<Backend> UseBackend(std::unique_ptr<Backend> backend) {
    if (!backend) backend = std::make_unique<HeadlessBackend>();
    TableLock lock = LockTable();
    std::swap(Installed(), backend);
    // The hook follows the newly installed backend, and the one swapped out is returned for the
    // caller to destroy with the table unlocked.
    SetClipboardHook(Installed()->Clipboard());
    // Everything already on the desktop is new to the backend that takes over.
    Installed()->DesktopChanged();
    return backend;
}

void NotifyDesktopChanged() {
    TableLock lock = LockTable();
    BackendLocked().DesktopChanged();
}

void NotifySurfaceChanged(HWND hwnd, const RECT& area) {
    TableLock lock = LockTable();
    // Only a top-level root reaches the backend, and the area is passed on unchanged.
    Window* root = RootLocked(FindWindowLocked(hwnd));
    if (root && root->IsTopLevel()) BackendLocked().SurfaceChanged(root->handle, area);
}

void NotifyPointerWarped(POINT screen) {
    TableLock lock = LockTable();
    BackendLocked().PointerWarped(screen);
}

}  // namespace kestrova::ui
