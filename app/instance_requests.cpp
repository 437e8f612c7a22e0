#include "app/instance_requests.h"

#include "platform/ui/messages.h"
#include "toolkit/message_box.h"
#include "toolkit/tray_icon.h"

namespace kestrova {

bool InstanceRequests::Take(InstanceRequest request) {
    std::lock_guard<std::mutex> lock(mutex_);
    switch (request) {
        case InstanceRequest::kShow:
            showAsked_ = true;
            PostShowLocked();
            return true;
        case InstanceRequest::kClose:
            closeAsked_ = true;
            PostCloseLocked();
            return true;
        case InstanceRequest::kKeepRunning:
            if (closing_) return false;
            if (!closeAsked_) return true;  // nothing to take back
            closeAsked_ = false;
            keptRunning_ = true;  // told once the quit the close posted has reached the outermost loop
            return true;
    }
    return false;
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
    if (mainWindow_ == nullptr) return;
    PostThreadMessageW(mainThread_, WM_QUIT, WPARAM(kCloseRequestQuit), 0);
    closeQuitOnItsWay_ = true;
}

bool InstanceRequests::CloseIfAsked() {
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!closeAsked_ || mainWindow_ == nullptr) return false;
        closeAsked_ = false;
        closing_ = true;
        window = mainWindow_;
    }
    if (IsWindow(window)) SendMessageW(window, WM_CLOSE, 0, 0);
    if (IsWindow(window)) {
        // The main window stayed (its shutdown was refused): a restart that gives up finds it running.
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = false;
        return false;
    }
    return true;
}

void InstanceRequests::TellIfKeptRunning() {
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!keptRunning_ || closeQuitOnItsWay_ || mainWindow_ == nullptr) return;
        keptRunning_ = false;
        window = mainWindow_;
    }
    if (!IsWindow(window)) return;
    PostMessageW(window, kTrayIconMessage, 0, WM_LBUTTONDOWN);  // shown and raised, as a show request has it
    ShowMessageEx(window, kKeptRunningMessage, kMessageOkStyle, kMessageInformation, 1);
}

void InstanceRequests::CloseQuitArrived() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeQuitOnItsWay_ = false;
}

int RunMessageLoop(InstanceRequests& requests) {
    MSG msg;
    for (;;) {
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            requests.CloseIfAsked();
            requests.TellIfKeptRunning();
        }
        // The quit of a close request only woke this loop: the main window's own shutdown, or nothing when
        // the close was taken back, follows.
        if (msg.wParam != WPARAM(kCloseRequestQuit)) return int(msg.wParam);
        requests.CloseQuitArrived();
        requests.CloseIfAsked();
        requests.TellIfKeptRunning();
    }
}

}  // namespace kestrova
