#pragma once
// What a window manager and a panel learn about each X window of the backend, as the Windows shell knows its
// top-level windows: a main window (no owner) is a managed window with a taskbar entry; an owned window is a
// dialog, transient for its owner and kept off the taskbar; menus, tooltips and drop-downs (tool windows)
// are override-redirect, placed and stacked by the backend alone. None of them gets the manager's
// decorations: every window draws its own frame and caption. Used by the backend's own thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/backends/x11/x11_atoms.h"
#include "platform/ui/types.h"

namespace kestrova::ui {

class Surface;

enum class X11Role { kMain, kDialog, kPopup };

// The first 32-bit item of a window's property of `type` (a window, a number, a state), or none.
std::optional<unsigned long> ReadWordProperty(Display* display, ::Window xid, Atom property, Atom type);

// The _NET_WM_STATE flags the backend sets; the manager keeps others of its own.
struct X11States {
    bool modal = false;
    bool above = false;
    bool fullscreen = false;
    bool skipTaskbar = false;

    bool operator==(const X11States&) const = default;
};

class X11WindowRole {
public:
    X11WindowRole(Display* display, const X11Atoms& atoms) : display_(display), atoms_(atoms) {}

    // The properties a new window has for the whole of its life: class, process, protocols, no
    // decorations, its type; `icon` (may be null) is the picture the taskbar and the switcher show.
    void Describe(::Window xid, X11Role role, const Surface* icon);
    // The window text as WM_NAME (Latin-1, what it can hold) and _NET_WM_NAME (UTF-8).
    void SetTitle(::Window xid, const std::wstring& title);
    void SetTransientFor(::Window xid, ::Window owner);
    // Where the layer put the window and that the user cannot resize it.
    void SetPlacement(::Window xid, const RECT& rect);
    // Before the window is first mapped the property says it; after that the manager is asked, as it owns
    // the property from then on (with no manager the property is written, for what reads it).
    void SetStates(::Window xid, const X11States& was, const X11States& now, bool managed);
    // Answers a ping from the manager: the program still takes its messages.
    void AnswerPing(const XClientMessageEvent& ping);

    // A window manager that follows the freedesktop hints runs on the display.
    bool ManagerRuns();

private:
    void ChangeState(::Window xid, Atom state, bool on);

    Display* display_;
    const X11Atoms& atoms_;
};

}  // namespace kestrova::ui
