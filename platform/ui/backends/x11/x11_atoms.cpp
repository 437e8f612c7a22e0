/*
 * Interns every atom the backend uses for one connection in a single round trip, filling each
 * named field of the struct.
 */
#include "platform/ui/backends/x11/x11_atoms.h"

#include <iterator>

namespace kestrova::ui {

X11Atoms::X11Atoms(Display* display) {
    // One round trip for all of them; the order of the names is the order of the pointers.
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "WM_STATE",
                           "UTF8_STRING",
                           "_MOTIF_WM_HINTS",
                           "_NET_SUPPORTED",
                           "_NET_SUPPORTING_WM_CHECK",
                           "_NET_WM_NAME",
                           "_NET_WM_PID",
                           "_NET_WM_ICON",
                           "_NET_WM_PING",
                           "_NET_WM_MOVERESIZE",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_WINDOW_TYPE_DIALOG",
                           "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_MODAL",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_STATE_FULLSCREEN",
                           "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_WM_STATE_SKIP_PAGER"};
    // Each pointer must sit at the same index as its name. The static_assert catches a difference
    // in count but not in order, so a swapped pair would silently give two fields each other's
    // atom.
    Atom* atoms[] = {
        &wmProtocols,      &wmDeleteWindow,       &wmState,         &utf8String, &motifWmHints,
        &netSupported,     &netSupportingWmCheck, &netWmName,       &netWmPid,   &netWmIcon,
        &netWmPing,        &netWmMoveresize,      &netWmWindowType, &typeNormal, &typeDialog,
        &typePopupMenu,    &netWmState,           &stateModal,      &stateAbove, &stateFullscreen,
        &stateSkipTaskbar, &stateSkipPager};
    static_assert(std::size(names) == std::size(atoms));
    Atom interned[std::size(names)];
    // only_if_exists is False, so the server creates any name it does not yet know. The const_cast
    // is needed because Xlib's prototype takes char**.
    XInternAtoms(display, const_cast<char**>(names), int(std::size(names)), False, interned);
    for (size_t i = 0; i < std::size(names); ++i) *atoms[i] = interned[i];
}

}  // namespace kestrova::ui
