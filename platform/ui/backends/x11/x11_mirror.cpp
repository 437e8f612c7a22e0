#include "platform/ui/backends/x11/x11_mirror.h"

#include <algorithm>
#include <bit>
#include <set>

#include "platform/ui/gdi_objects.h"
#include "platform/ui/resources.h"
#include "platform/ui/surface.h"
#include "platform/ui/window_tree.h"
#include "platform/ui/windows.h"

namespace kestrova::ui {

struct X11Mirror::Wanted {
    HWND hwnd = nullptr;
    X11Role role = X11Role::kMain;
    RECT rect{};
    bool shown = false;
    bool iconic = false;
    bool topmost = false;
    std::wstring title;
    HWND owner = nullptr;
    X11States states;
    const Surface* icon = nullptr;
    std::optional<Region> shape;
};

namespace {

constexpr long kEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                         KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask;

// How many of the window's moves and resizes not yet reported back are told apart from the manager's. A
// busy manager answers a drag's moves dozens behind; a manager that changes every move asked never reports
// them, and the list stays this short.
constexpr size_t kConfiguresRemembered = 256;

// X has no windows of no size: such a window is kept at 1 x 1 and not shown.
unsigned Extent(long length) {
    return unsigned(std::max(length, 1L));
}

bool SameShape(const std::optional<Region>& a, const std::optional<Region>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || a->Equals(*b);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

X11Role RoleOf(const Window* w) {
    if (w->exStyle & WS_EX_TOOLWINDOW) return X11Role::kPopup;
    return w->owner ? X11Role::kDialog : X11Role::kMain;
}

// What the shell would show of the window: on top of others, covering the screen, modal over its owner
// (whose input the window's loop took away), off the taskbar.
X11States StatesOf(const Window* w, X11Role role, const Desktop& d) {
    X11States states;
    states.above = (w->exStyle & WS_EX_TOPMOST) != 0;
    states.fullscreen = states.above && w->rect.left <= 0 && w->rect.top <= 0 &&
                        w->rect.right >= d.screenWidth && w->rect.bottom >= d.screenHeight;
    const Window* owner = FindWindowLocked(w->owner);
    states.modal =
        role == X11Role::kDialog && owner && (owner->style & WS_DISABLED) && !(w->style & WS_DISABLED);
    states.skipTaskbar = role == X11Role::kDialog;
    return states;
}

RECT Clip(const RECT& r, int width, int height) {
    return RECT{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                std::min(r.bottom, height)};
}

}  // namespace

X11Mirror::X11Mirror(Display* display, const X11Atoms& atoms)
    : display_(display),
      atoms_(atoms),
      role_(display, atoms),
      root_(DefaultRootWindow(display)),
      gc_(XCreateGC(display, root_, 0, nullptr)) {
    // A cursor of one clear pixel stands for a hidden cursor: X has no "no cursor".
    char bits[1] = {0};
    Pixmap empty = XCreateBitmapFromData(display_, root_, bits, 1, 1);
    XColor black{};
    blank_ = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display_, empty);
}

X11Mirror::~X11Mirror() {
    for (auto& [hwnd, m] : windows_) XDestroyWindow(display_, m.xid);
    for (auto& [id, cursor] : shapes_) XFreeCursor(display_, cursor);
    XFreeCursor(display_, blank_);
    XFreeGC(display_, gc_);
    XSync(display_, False);
}

void X11Mirror::Reconcile() {
    std::vector<Wanted> wanted;
    HWND active;
    HCURSOR cursor;
    bool cursorHidden;
    {
        TableLock lock = LockTable();
        Desktop& d = DesktopLocked();
        for (HWND h : d.topLevels) {
            Window* w = FindWindowLocked(h);
            if (!w) continue;
            Wanted x;
            x.hwnd = h;
            x.role = RoleOf(w);
            x.rect = w->rect;
            x.shown = (w->style & WS_VISIBLE) && w->Width() > 0 && w->Height() > 0;
            x.iconic = w->iconic;
            x.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
            x.title = w->text;
            x.owner = w->owner;
            x.states = StatesOf(w, x.role, d);
            x.icon = IconPixels(w->windowClass->icon);
            if (w->shape) x.shape = *w->shape;
            wanted.push_back(std::move(x));
        }
        active = d.active;
        cursor = d.cursor;
        cursorHidden = d.cursorCount < 0;
    }
    managerRuns_ = role_.ManagerRuns();
    managerMoves_ = managerRuns_ && role_.Supports(atoms_.netWmMoveresize);

    std::set<HWND> present;
    for (const Wanted& x : wanted) present.insert(x.hwnd);
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        XDestroyWindow(display_, it->second.xid);
        if (focused_ == it->first) focused_ = nullptr;
        it = windows_.erase(it);
    }

    SetCursor(CursorFor(cursor, cursorHidden));
    // Every window first, so that an owned window (above its owner, so listed before it) finds its owner's.
    for (const Wanted& x : wanted) {
        auto [it, added] = windows_.try_emplace(x.hwnd);
        if (!added) continue;
        it->second.xid = Create(x);
        it->second.role = x.role;
        it->second.rect = x.rect;
        it->second.title = x.title;
        it->second.states = x.states;
    }
    std::vector<::Window> order;
    std::vector<bool> topmost;
    for (const Wanted& x : wanted) {
        Mirrored& m = windows_[x.hwnd];
        Apply(m, x);
        // Under a manager it stacks the managed windows; only the popups are ours to keep on top.
        if (m.mapped && (!managerRuns_ || m.role == X11Role::kPopup)) {
            order.push_back(m.xid);
            topmost.push_back(x.topmost || managerRuns_);
        }
    }
    Restack(order, topmost);
    Focus(active);
}

void X11Mirror::Focus(HWND active) {
    auto it = windows_.find(active);
    if (active == focused_ || it == windows_.end() || !it->second.mapped) return;
    // A manager maps the window in a frame of its own some time after we asked; until then the focus cannot
    // go to it, and a later pass (the frame's mapping wakes one) gives it.
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, it->second.xid, &a) || a.map_state != IsViewable) return;
    // The manager keeps managed windows in its own order: the one the layer activates is asked to the top.
    if (managerRuns_ && it->second.role != X11Role::kPopup) XRaiseWindow(display_, it->second.xid);
    XSetInputFocus(display_, it->second.xid, RevertToPointerRoot, CurrentTime);
    focused_ = active;
}

::Window X11Mirror::Create(const Wanted& x) {
    XSetWindowAttributes a{};
    a.override_redirect = x.role == X11Role::kPopup ? True : False;
    a.background_pixmap = None;  // the surface paints every pixel; no flash of a background first
    a.event_mask = kEvents;
    a.cursor = cursor_;
    ::Window xid =
        XCreateWindow(display_, root_, x.rect.left, x.rect.top, Extent(x.rect.right - x.rect.left),
                      Extent(x.rect.bottom - x.rect.top), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixmap | CWEventMask | CWCursor, &a);
    role_.Describe(xid, x.role, x.icon);
    if (x.role != X11Role::kPopup) {
        role_.SetPlacement(xid, x.rect);
        role_.SetTitle(xid, x.title);
    }
    return xid;
}

void X11Mirror::Apply(Mirrored& m, const Wanted& x) {
    if (!SameRect(m.rect, x.rect)) {
        // A resize is reported back with the window's place too. A manager carries out our requests even for
        // a window it has not taken over yet, on its own time, so the report of a resize can come after a
        // later move was asked (a window laid out as it is created); unlisted, it would pass for the
        // manager moving the window back, and the layer would place clicks by a stale origin.
        m.configuresAsked.push_back(POINT{x.rect.left, x.rect.top});
        // A manager that changed a request reports its own position instead; the oldest are let go.
        if (m.configuresAsked.size() > kConfiguresRemembered) m.configuresAsked.pop_front();
        XMoveResizeWindow(display_, m.xid, x.rect.left, x.rect.top, Extent(x.rect.right - x.rect.left),
                          Extent(x.rect.bottom - x.rect.top));
        if (m.role != X11Role::kPopup) role_.SetPlacement(m.xid, x.rect);
        m.rect = x.rect;
    }
    if (!SameShape(m.shape, x.shape)) {
        if (x.shape) {
            std::vector<XRectangle> rects;
            for (const RECT& r : x.shape->Rects())
                rects.push_back(XRectangle{short(r.left), short(r.top), (unsigned short)(r.right - r.left),
                                           (unsigned short)(r.bottom - r.top)});
            XShapeCombineRectangles(display_, m.xid, ShapeBounding, 0, 0, rects.data(), int(rects.size()),
                                    ShapeSet, Unsorted);
        } else {
            XShapeCombineMask(display_, m.xid, ShapeBounding, 0, 0, None, ShapeSet);
        }
        m.shape = x.shape;
    }
    if (m.role != X11Role::kPopup) {
        if (m.title != x.title) {
            role_.SetTitle(m.xid, x.title);
            m.title = x.title;
        }
        auto owner = windows_.find(x.owner);
        ::Window transientFor = owner == windows_.end() ? 0 : owner->second.xid;
        if (transientFor != m.transientFor) {
            role_.SetTransientFor(m.xid, transientFor);
            m.transientFor = transientFor;
        }
        if (!(m.states == x.states)) {
            // A window the manager has (shown or iconified) is its to change; a withdrawn one's property
            // is ours again, and is written when it is mapped.
            if (!managerRuns_ || m.mapped || m.iconified)
                role_.SetStates(m.xid, m.states, x.states, managerRuns_);
            m.states = x.states;
        }
    }
    ApplyMapping(m, x);
}

// A managed window that the layer minimised goes to the manager to iconify, so that its taskbar entry
// brings it back; with no manager to ask, or for a popup, it is unmapped as a hidden one.
void X11Mirror::ApplyMapping(Mirrored& m, const Wanted& x) {
    const bool iconify = x.shown && x.iconic && managerRuns_ && m.role != X11Role::kPopup;
    if (x.shown && !x.iconic) {
        if (!m.mapped) {
            Map(m, NormalState);
            Paint(x.hwnd, RECT{0, 0, x.rect.right - x.rect.left, x.rect.bottom - x.rect.top});
        }
    } else if (iconify) {
        if (m.iconified) return;
        if (m.mapped)
            XIconifyWindow(display_, m.xid, DefaultScreen(display_));
        else
            Map(m, IconicState);
        m.mapped = false;
        m.iconified = true;
    } else if (m.mapped || m.iconified) {
        if (m.role == X11Role::kPopup)
            XUnmapWindow(display_, m.xid);
        else
            XWithdrawWindow(display_, m.xid, DefaultScreen(display_));
        m.mapped = false;
        m.iconified = false;
    }
}

void X11Mirror::Map(Mirrored& m, int initialState) {
    if (m.role != X11Role::kPopup) {
        // The manager reads the states and the state the window is to start in when it takes the window
        // over; it removed the states when it last gave the window up.
        role_.SetStates(m.xid, X11States{}, m.states, false);
        XWMHints hints{};
        hints.flags = InputHint | StateHint;
        hints.input = True;
        hints.initial_state = initialState;
        XSetWMHints(display_, m.xid, &hints);
    }
    XMapWindow(display_, m.xid);
    m.mapped = initialState == NormalState;
    m.iconified = initialState == IconicState;
}

// `order` is ours, topmost first. It is applied when the display has our windows in another order, or when a
// window of another program lies above one of our topmost windows.
void X11Mirror::Restack(const std::vector<::Window>& order, const std::vector<bool>& topmost) {
    if (order.empty()) return;
    ::Window rootReturn, parentReturn, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root_, &rootReturn, &parentReturn, &children, &count)) return;
    size_t topmostCount = size_t(std::count(topmost.begin(), topmost.end(), true));
    std::vector<::Window> actual;
    bool foreignAbove = false;
    for (unsigned i = count; i-- > 0 && !foreignAbove;) {
        ::Window c = children[i];
        if (std::find(order.begin(), order.end(), c) != order.end()) {
            actual.push_back(c);
        } else if (actual.size() < topmostCount && !IsOurs(c)) {
            XWindowAttributes a;
            foreignAbove = XGetWindowAttributes(display_, c, &a) && a.map_state == IsViewable;
        }
    }
    if (children) XFree(children);
    if (actual == order && !foreignAbove) return;
    XRaiseWindow(display_, order.front());
    std::vector<::Window> stack = order;
    XRestackWindows(display_, stack.data(), int(stack.size()));
}

void X11Mirror::SetCursor(Cursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    for (auto& [hwnd, m] : windows_) XDefineCursor(display_, m.xid, cursor);
}

Cursor X11Mirror::CursorFor(HCURSOR cursor, bool hidden) {
    if (hidden) return blank_;
    uintptr_t id = reinterpret_cast<uintptr_t>(cursor);
    auto found = shapes_.find(id);
    if (found != shapes_.end()) return found->second;
    unsigned shape = XC_left_ptr;
    if (cursor == LoadCursorW(nullptr, IDC_IBEAM)) shape = XC_xterm;
    if (cursor == LoadCursorW(nullptr, IDC_WAIT)) shape = XC_watch;
    if (cursor == LoadCursorW(nullptr, IDC_CROSS)) shape = XC_crosshair;
    if (cursor == LoadCursorW(nullptr, IDC_SIZEALL)) shape = XC_fleur;
    if (cursor == LoadCursorW(nullptr, IDC_HAND)) shape = XC_hand2;
    return shapes_[id] = XCreateFontCursor(display_, shape);
}

void X11Mirror::Paint(HWND root, const RECT& area) {
    auto it = windows_.find(root);
    if (it == windows_.end() || !it->second.mapped) return;
    std::vector<uint32_t> pixels;
    RECT r;
    {
        TableLock table = LockTable();
        Window* w = FindWindowLocked(root);
        if (!w || !w->surface) return;
        GdiLock gdi = LockGdi();
        const Surface& s = *w->surface;
        r = Clip(area, s.Width(), s.Height());
        if (RectEmpty(r)) return;
        size_t width = size_t(r.right - r.left);
        pixels.resize(width * size_t(r.bottom - r.top));
        for (int y = r.top; y < r.bottom; ++y)
            std::copy_n(s.Pixels() + size_t(y) * size_t(s.Width()) + size_t(r.left), width,
                        pixels.data() + size_t(y - r.top) * width);
    }
    int width = r.right - r.left, height = r.bottom - r.top;
    Screen* screen = DefaultScreenOfDisplay(display_);
    XImage* image = XCreateImage(
        display_, DefaultVisualOfScreen(screen), unsigned(DefaultDepthOfScreen(screen)), ZPixmap, 0,
        reinterpret_cast<char*>(pixels.data()), unsigned(width), unsigned(height), 32, width * 4);
    if (!image) return;
    // The surface's words are in this machine's byte order; Xlib swaps them if the server wants another.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(display_, it->second.xid, gc_, image, 0, 0, r.left, r.top, unsigned(width), unsigned(height));
    image->data = nullptr;  // the pixels belong to the vector
    XDestroyImage(image);
}

void X11Mirror::PaintExposed(::Window xid, const RECT& area) {
    for (auto& [hwnd, m] : windows_)
        if (m.xid == xid) return Paint(hwnd, area);
}

std::set<HWND> X11Mirror::WindowsTheManagerMoves() const {
    std::set<HWND> moved;
    if (!managerMoves_) return moved;
    for (const auto& [hwnd, m] : windows_)
        if (m.mapped && m.role != X11Role::kPopup) moved.insert(hwnd);
    return moved;
}

std::map<HWND, ::Window> X11Mirror::XWindows() const {
    std::map<HWND, ::Window> xids;
    for (const auto& [hwnd, m] : windows_) xids[hwnd] = m.xid;
    return xids;
}

bool X11Mirror::IsOurs(::Window xid) const {
    return std::any_of(windows_.begin(), windows_.end(), [&](const auto& e) { return e.second.xid == xid; });
}

}  // namespace kestrova::ui
