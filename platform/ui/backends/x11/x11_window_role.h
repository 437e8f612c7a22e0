#pragma once
// What a window manager and a panel learn about each X window of the backend, as the Windows shell knows its
// top-level windows: a main window (no owner) is a managed window with a taskbar entry; an owned window is a
// dialog, transient for its owner and kept off the taskbar; menus, tooltips and drop-downs (tool windows)
// are override-redirect, placed and stacked by the backend alone. None of them gets the manager's
// decorations: every window draws its own frame and caption. Used by the backend's own thread only.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/backends/x11/x11_atoms.h"
#include "platform/ui/types.h"

namespace kestrova::ui {

class Surface;

enum class X11Role { kMain, kDialog, kPopup };

// The 32-bit items of a window's property of `type` (windows, numbers, atoms); empty when it has none.
std::vector<unsigned long> ReadWordsProperty(Display* display, ::Window xid, Atom property, Atom type);
// The first of them (a window, a number, a state), or none.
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
    // While the manager has the window (`managed`) it is asked, as it owns the property then; otherwise,
    // before the window is mapped, the property says it (and with no manager the property is written, for
    // what reads it). Staying above others and covering the screen are asked only of a manager that offers
    // them.
    void SetStates(::Window xid, const X11States& was, const X11States& now, bool managed);
    // Answers a ping from the manager: the program still takes its messages.
    void AnswerPing(const XClientMessageEvent& ping);
    // Asks the manager to move the window with the pointer from the screen point `grab`, where the left
    // button went down, until the button is let go. Give up the pointer's grab first: the manager takes it.
    void AskToMove(::Window xid, POINT grab);

    // A window manager that follows the freedesktop hints runs on the display. Looks again each time, and
    // reads what a manager offers when it is a new one.
    bool ManagerRuns();
    // The manager found by the last ManagerRuns lists `hint` among those it supports.
    bool Supports(Atom hint) const { return supported_.count(hint) != 0; }

private:
    void ChangeState(::Window xid, Atom state, bool on);
    X11States Offered(X11States states) const;

    Display* display_;
    const X11Atoms& atoms_;
    ::Window checkWindow_ = 0;  // the running manager's, or 0
    std::set<Atom> supported_;  // what it listed in _NET_SUPPORTED
};

}  // namespace kestrova::ui
