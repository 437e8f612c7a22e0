#include "app/instance_requests.h"

#include "platform/ui/messages.h"
#include "toolkit/tray_icon.h"

namespace kestrova {

void InstanceRequests::Take(InstanceRequest request) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (request == InstanceRequest::kShow) {
        showAsked_ = true;
        PostShowLocked();
        return;
    }
    closeAsked_ = true;
    PostCloseLocked();
}

void InstanceRequests::Attach(HWND mainWindow) {
    std::lock_guard<std::mutex> lock(mutex_);
    mainWindow_ = mainWindow;
    mainThread_ = GetCurrentThreadId();
    PostShowLocked();
    if (closeAsked_) PostCloseLocked();
}

void InstanceRequests::PostShowLocked() {
    if (!showAsked_ || mainWindow_ == nullptr) return;
    showAsked_ = false;
    PostMessageW(mainWindow_, kTrayIconMessage, 0, WM_LBUTTONDOWN);
}

void InstanceRequests::PostCloseLocked() {
    // The quit wakes the outermost loop and ends any modal loop inside it on the way there.
    if (mainWindow_ != nullptr) PostThreadMessageW(mainThread_, WM_QUIT, 0, 0);
}

bool InstanceRequests::CloseIfAsked() {
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!closeAsked_ || mainWindow_ == nullptr) return false;
        closeAsked_ = false;
        window = mainWindow_;
    }
    if (!IsWindow(window)) return false;
    SendMessageW(window, WM_CLOSE, 0, 0);
    return true;
}

int RunMessageLoop(InstanceRequests& requests) {
    MSG msg;
    for (;;) {
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            requests.CloseIfAsked();
        }
        // The quit of a close request: the main window's own shutdown posts the quit that ends the loop.
        if (!requests.CloseIfAsked()) return int(msg.wParam);
    }
}

}  // namespace kestrova
