#pragma once
// The atoms the backend speaks to a window manager and a panel with (ICCCM and the freedesktop window-manager
// hints), interned once for a connection.

#include "platform/ui/backends/x11/xlib.h"

namespace kestrova::ui {

struct X11Atoms {
    explicit X11Atoms(Display* display);

    Atom wmProtocols, wmDeleteWindow, wmState;
    Atom utf8String, motifWmHints;
    Atom netSupported, netSupportingWmCheck, netWmName, netWmPid, netWmIcon, netWmPing, netWmMoveresize;
    Atom netWmWindowType, typeNormal, typeDialog, typePopupMenu;
    Atom netWmState, stateModal, stateAbove, stateFullscreen, stateSkipTaskbar, stateSkipPager;
};

}  // namespace kestrova::ui
