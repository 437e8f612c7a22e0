/*
 * Writes the properties and sends the client messages through which a window manager and a panel
 * learn each backend window's class, process, type, title, placement and states, and answers the
 * manager's pings and requests to move a window. ReadWordsProperty and ReadWordProperty read
 * 32-bit properties back for the rest of the backend. ManagerRuns refreshes checkWindow_ and
 * supported_, and Offered consults them. As a result, SetStates asks a running manager only for
 * states it lists, and with no manager writes them into the property as asked.
 */
#include "platform/ui/backends/x11/x11_window_role.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/base/text.h"
#include "platform/ui/surface.h"

namespace kestrova::ui {
namespace {

// The Motif hints' layout: flags, functions, decorations, input mode, status; flag 2 says the decorations
// field counts, and 0 there means none.
constexpr long kMotifDecorationsFlag = 2;
constexpr long kNoDecorations = 0;

// _NET_WM_STATE requests.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
// Said by a normal program, not a pager.
constexpr long kSourceApplication = 1;
// A _NET_WM_MOVERESIZE that moves the window, and the pointer button that drives it.
constexpr long kMoveResizeMove = 8;
constexpr long kLeftButton = 1;
// More than any manager lists of the hints it supports.
constexpr long kMostWords = 1024;

// WM_CLASS holds two null-terminated strings, instance then class; sizeof counts both and the
// final null, so the whole array is written.
constexpr char kClass[] = "kestrova\0Kestrova";

// Replaces `property` with `values` as format-32 items; Xlib takes format-32 data as an array of
// long, one long per item whatever the size of long.
void SetCardinals(Display* d, ::Window xid, Atom property, Atom type, const std::vector<long>& values) {
    XChangeProperty(d, xid, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
}

}  // namespace

// Reads at most kMostWords items from the start and returns nothing past them. A missing property,
// a failed request or a format other than 32 gives an empty vector.
std::vector<unsigned long> ReadWordsProperty(Display* display, ::Window xid, Atom property, Atom type) {
    Atom actualType;
    int format;
    unsigned long count, left;
    unsigned char* data = nullptr;
    std::vector<unsigned long> words;
    if (XGetWindowProperty(display, xid, property, 0, kMostWords, False, type, &actualType, &format, &count,
                           &left, &data) == Success &&
        data && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);  // Xlib hands 32-bit items as longs
        words.assign(items, items + count);
    }
    // Freed whenever Xlib handed a buffer, including a reply of another format that was not used.
    if (data) XFree(data);
    return words;
}

std::optional<unsigned long> ReadWordProperty(Display* display, ::Window xid, Atom property, Atom type) {
    const std::vector<unsigned long> words = ReadWordsProperty(display, xid, property, type);
    // An absent or unreadable property gives nullopt, unlike one whose first item is zero; callers
    // such as ManagerRuns fold both into 0 with value_or.
    if (words.empty()) return std::nullopt;
    return words.front();
}

void X11WindowRole::Describe(::Window xid, X11Role role, const Surface* icon) {
    XChangeProperty(display_, xid, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kClass), int(sizeof kClass));
    // X11Mirror::OfThisProcess compares this with getpid to recognise windows of this process seen
    // through another connection.
    SetCardinals(display_, xid, atoms_.netWmPid, XA_CARDINAL, {long(getpid())});
    char host[256] = {};
    // The buffer is zeroed and gethostname is given one byte less, so the name stays
    // null-terminated even when it is cut short.
    if (gethostname(host, sizeof host - 1) == 0) {
        // The manager pairs the process id with the machine before it would end an unanswering program.
        XChangeProperty(display_, xid, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host),
                        int(std::char_traits<char>::length(host)));
    }
    Atom protocols[] = {atoms_.wmDeleteWindow, atoms_.netWmPing};
    // With WM_DELETE_WINDOW the manager's close arrives as a ClientMessage, and _NET_WM_PING lets
    // it ask whether the program still answers; X11Mirror::HandleManagerEvent takes both.
    XSetWMProtocols(display_, xid, protocols, 2);
    // Five longs in the layout's order; only the decorations field is flagged as meaningful, and
    // it says none.
    SetCardinals(display_, xid, atoms_.motifWmHints, atoms_.motifWmHints,
                 {kMotifDecorationsFlag, 0, kNoDecorations, 0, 0});
    // Any role other than main or dialog, that is kPopup, is typed as a popup menu.
    Atom type = role == X11Role::kMain     ? atoms_.typeNormal
                : role == X11Role::kDialog ? atoms_.typeDialog
                                           : atoms_.typePopupMenu;
    SetCardinals(display_, xid, atoms_.netWmWindowType, XA_ATOM, {long(type)});
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display_, xid, &hints);
    // An icon with no pixels writes no _NET_WM_ICON at all.
    if (icon && icon->Width() > 0 && icon->Height() > 0) {
        // Width, height, then the pixels as opaque ARGB, one in each long as Xlib passes 32-bit data.
        std::vector<long> data{long(icon->Width()), long(icon->Height())};
        // A 16 by 16 icon gives 2 + 256 longs.
        const size_t count = size_t(icon->Width()) * size_t(icon->Height());
        for (size_t i = 0; i < count; ++i) data.push_back(long(icon->Pixels()[i] | 0xFF000000u));
        SetCardinals(display_, xid, atoms_.netWmIcon, XA_CARDINAL, data);
    }
}

void X11WindowRole::SetTitle(::Window xid, const std::wstring& title) {
    const std::string utf8 = ToUtf8(title);
    XChangeProperty(display_, xid, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
    std::string latin1;
    // A character below 0x100 is the same code point in Latin-1 and passes as it is; any other
    // becomes '?', so é stays and € does not.
    for (wchar_t c : title) latin1.push_back(c < 0x100 ? char(c) : '?');
    XChangeProperty(display_, xid, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
}

void X11WindowRole::SetTransientFor(::Window xid, ::Window owner) {
    // A null owner removes WM_TRANSIENT_FOR, so a window that lost its owner is no longer kept
    // with it.
    if (owner)
        XSetTransientForHint(display_, xid, owner);
    else
        XDeleteProperty(display_, xid, XA_WM_TRANSIENT_FOR);
}

void X11WindowRole::SetPlacement(::Window xid, const RECT& rect) {
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize;
    hints.x = rect.left;
    hints.y = rect.top;
    // Minimum, maximum and size are equal, so the manager offers no resize; an empty rectangle
    // still gives 1, since an X window cannot be zero wide: left = right = 100 gives width 1.
    hints.width = hints.min_width = hints.max_width = std::max(int(rect.right - rect.left), 1);
    hints.height = hints.min_height = hints.max_height = std::max(int(rect.bottom - rect.top), 1);
    XSetWMNormalHints(display_, xid, &hints);
}

X11States X11WindowRole::Offered(X11States states) const {
    // With checkWindow_ at 0 every state passes through unchanged.
    if (checkWindow_ == 0) return states;  // no manager: the property is only there to be read
    states.above = states.above && Supports(atoms_.stateAbove);
    states.fullscreen = states.fullscreen && Supports(atoms_.stateFullscreen);
    return states;
}

void X11WindowRole::SetStates(::Window xid, const X11States& wasWanted, const X11States& nowWanted,
                              bool managed) {
    // Both sides are filtered alike, so a state the manager does not offer never differs between
    // them and is never sent.
    const X11States was = Offered(wasWanted), now = Offered(nowWanted);
    // Before mapping, the whole _NET_WM_STATE list is replaced; no states at all still writes an
    // empty property.
    if (!managed) {
        std::vector<long> states;
        if (now.modal) states.push_back(long(atoms_.stateModal));
        if (now.above) states.push_back(long(atoms_.stateAbove));
        if (now.fullscreen) states.push_back(long(atoms_.stateFullscreen));
        // Keeping off the taskbar also keeps the window off pagers, here and in the branch that
        // asks the manager.
        if (now.skipTaskbar) {
            states.push_back(long(atoms_.stateSkipTaskbar));
            states.push_back(long(atoms_.stateSkipPager));
        }
        SetCardinals(display_, xid, atoms_.netWmState, XA_ATOM, states);
        return;
    }
    if (was.modal != now.modal) ChangeState(xid, atoms_.stateModal, now.modal);
    if (was.above != now.above) ChangeState(xid, atoms_.stateAbove, now.above);
    if (was.fullscreen != now.fullscreen) ChangeState(xid, atoms_.stateFullscreen, now.fullscreen);
    if (was.skipTaskbar != now.skipTaskbar) {
        ChangeState(xid, atoms_.stateSkipTaskbar, now.skipTaskbar);
        ChangeState(xid, atoms_.stateSkipPager, now.skipTaskbar);
    }
}

void X11WindowRole::ChangeState(::Window xid, Atom state, bool on) {
    // The event is zeroed, so data.l[2], a request's second state, stays 0 and each message
    // changes one state.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xid;
    e.xclient.message_type = atoms_.netWmState;
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? kStateAdd : kStateRemove;
    e.xclient.data.l[1] = long(state);
    e.xclient.data.l[3] = kSourceApplication;
    // Requests go to the root with both substructure masks, where the manager listens; the window
    // concerned is named in the event itself.
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void X11WindowRole::AnswerPing(const XClientMessageEvent& ping) {
    XEvent e{};
    // The ping's data, with the manager's timestamp and window, goes back unchanged; only the
    // event's window becomes the root, as the ping protocol requires.
    e.xclient = ping;
    e.xclient.window = DefaultRootWindow(display_);
    XSendEvent(display_, e.xclient.window, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void X11WindowRole::AskToMove(::Window xid, POINT grab) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xid;
    e.xclient.message_type = atoms_.netWmMoveresize;
    e.xclient.format = 32;
    // Root coordinates of the press; the manager moves from there until the left button is
    // released.
    e.xclient.data.l[0] = grab.x;
    e.xclient.data.l[1] = grab.y;
    e.xclient.data.l[2] = kMoveResizeMove;
    e.xclient.data.l[3] = kLeftButton;
    e.xclient.data.l[4] = kSourceApplication;
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

bool X11WindowRole::ManagerRuns() {
    // The manager's check window names itself in the same property; a stale one left by a manager that
    // ended does not.
    auto checkWindowOf = [&](::Window w) {
        return ReadWordProperty(display_, w, atoms_.netSupportingWmCheck, XA_WINDOW).value_or(0);
    };
    const ::Window root = DefaultRootWindow(display_);
    const ::Window check = checkWindowOf(root);
    // No check window, or one whose own property does not name itself, means no manager: the
    // cached window and supported list are dropped, so Offered and Supports see none.
    if (check == 0 || checkWindowOf(check) != check) {
        checkWindow_ = 0;
        supported_.clear();
        return false;
    }
    // _NET_SUPPORTED is read only when the check window changed, as when a new manager replaced
    // the last; otherwise the list from an earlier call is kept.
    if (check != checkWindow_) {
        checkWindow_ = check;
        const std::vector<unsigned long> hints =
            ReadWordsProperty(display_, root, atoms_.netSupported, XA_ATOM);
        supported_ = std::set<Atom>(hints.begin(), hints.end());
    }
    return true;
}

}  // namespace kestrova::ui
