#pragma once
// What later starts of the program ask of the running instance through the single-instance channel
// (platform/shell/instance_channel.h). Requests arrive on the channel's thread; the user-interface thread
// acts on them:
//
// - show: the main window gets the notification-area click (message 102, WM_LBUTTONDOWN), which shows and
//   raises it;
// - close: the main window closes through its own shutdown, which saves the program's state. The close
//   happens in the outermost message loop: a modal window runs a loop of its own inside a command of the main
//   window, which goes on using the device list after the loop ends, so the window must not be destroyed
//   under it. The request posts the quit message, which ends every modal loop on its way out (each closes its
//   window as cancelled and posts the quit again), so that a restart or the end of the session is not held
//   up by a window nobody answers.
// - keep running: the restart that asked for the close stopped waiting for it (the user-interface thread was
//   busy). Unless the shutdown has begun, the close is taken back, and the main window shows and says that
//   the program keeps running; once it has begun the request is refused, and the restart waits for its end.
//   Either the program closes for the restart or it keeps running, never neither.

#include <cstdint>
#include <mutex>

#include "platform/shell/instance_channel.h"
#include "platform/ui/types.h"

namespace kestrova {

// What the main window says when a restart gave up before the program could close.
inline constexpr wchar_t kKeptRunningMessage[] =
    L"Kestrova could not close in time for a restart.\n \nIt keeps running.";

// The code of the quit a close request posts: it ends the modal loops on its way to the outermost loop,
// which goes on, unlike the quit of the main window's shutdown (code 0), which ends the program.
inline constexpr int kCloseRequestQuit = 0x4B51;

class InstanceRequests {
public:
    // The channel's handler; any thread. False only for a keep-running request that came once the shutdown
    // had begun.
    bool Take(InstanceRequest request);
    // User-interface thread: from now on requests go to `mainWindow`; those that came before are acted on.
    void Attach(HWND mainWindow);
    // User-interface thread, from the outermost message loop only, after each message it dispatched and when
    // the quit ended it: closes the main window when a close was asked for. True when it did.
    bool CloseIfAsked();
    // User-interface thread, from the outermost message loop: shows the main window and says that the
    // program keeps running, when a restart gave up before the close began and the quit that the close
    // posted has arrived (the box would end with it otherwise).
    void TellIfKeptRunning();
    // User-interface thread: the outermost message loop got the quit of a close request.
    void CloseQuitArrived();

private:
    void PostShowLocked();
    void PostCloseLocked();

    std::mutex mutex_;
    HWND mainWindow_ = nullptr;
    uint64_t mainThread_ = 0;
    bool showAsked_ = false;
    bool closeAsked_ = false;
    bool closing_ = false;      // the main window's shutdown has begun: a close can no longer be taken back
    bool keptRunning_ = false;  // a restart gave up, and the user has not been told yet
    bool closeQuitOnItsWay_ = false;  // posted, and not yet at the outermost loop
};

// The user-interface thread's outermost message loop: dispatches every message of the thread until the
// quit of the main window's shutdown, acting on requests between messages and on the quit that a close
// request posted. Returns the code of the quit that ended it.
int RunMessageLoop(InstanceRequests& requests);

}  // namespace kestrova
