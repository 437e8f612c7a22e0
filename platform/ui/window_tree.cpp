// The window tree: relations, z-order, geometry, showing and the enabled state.

#include "platform/ui/window_tree.h"

#include <algorithm>
#include <cwctype>

#include "platform/ui/backend.h"
#include "platform/ui/focus.h"
#include "platform/ui/surface.h"
#include "platform/ui/windows.h"

namespace kestrova::ui {

// Adds up the rectangles' top-left corners of the window and each ancestor. Each rect is in its
// parent's client coordinates and a top-level one is in screen coordinates, so the sum is the
// screen position. For example, a child at (10, 20) in a top-level window at (100, 50) gives (110,
// 70). The walk stops at the first parent handle that finds no live window.
POINT ClientOriginLocked(const Window* w) {
    POINT p{0, 0};
    for (; w; w = FindWindowLocked(w->parent)) {
        p.x += w->rect.left;
        p.y += w->rect.top;
    }
    return p;
}

// Keeps the window's size and moves the rectangle to the origin from ClientOriginLocked; client
// and window areas coincide here.
RECT ScreenRectLocked(const Window* w) {
    POINT o = ClientOriginLocked(w);
    return RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
}

// A message-only window is rejected up front, even if its own style carries WS_VISIBLE.
bool IsShownLocked(const Window* w) {
    if (w->messageOnly) return false;
    for (; w; w = FindWindowLocked(w->parent))
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

bool IsEnabledChainLocked(const Window* w) {
    for (; w; w = FindWindowLocked(w->parent))
        if (w->style & WS_DISABLED) return false;
    return true;
}

// Follows parents only, never owners. A parent handle that finds no live window makes the result
// null.
Window* RootLocked(Window* w) {
    while (w && w->parent) w = FindWindowLocked(w->parent);
    return w;
}

// True when `hwnd` itself is `ancestor`. Callers that want strict descendants, such as IsChild,
// exclude that case themselves.
bool IsSelfOrDescendantLocked(HWND ancestor, HWND hwnd) {
    for (Window* w = FindWindowLocked(hwnd); w; w = FindWindowLocked(w->parent))
        if (w->handle == ancestor) return true;
    return false;
}

namespace {

// The rectangle test is half-open. With rect {10, 10, 50, 30}, x = 50 is outside and x = 10 is
// inside. The window region is then asked in window coordinates.
bool HoldsPoint(const Window* w, int xInParent, int yInParent) {
    if (xInParent < w->rect.left || xInParent >= w->rect.right || yInParent < w->rect.top ||
        yInParent >= w->rect.bottom)
        return false;
    return !w->shape || w->shape->Contains(xInParent - w->rect.left, yInParent - w->rect.top);
}

bool IsTopmost(const Window* w) {
    return (w->exStyle & WS_EX_TOPMOST) != 0;
}

// Where a window of the given band goes when raised: the top of the topmost band, or just below it.
size_t TopOfBandLocked(bool topmost) {
    // Topmost windows always go to index 0. Any other window goes after the leading run of topmost
    // ones: with order [T1, T2, N1], a non-topmost window goes in at 2.
    if (topmost) return 0;
    auto& order = DesktopLocked().topLevels;
    size_t i = 0;
    while (i < order.size() && IsTopmost(FindWindowLocked(order[i]))) ++i;
    return i;
}

}  // namespace

// Top-level windows are scanned topmost first, and the first shown, non-iconic one holding the
// point wins, even when none of its children does. Its own disabled style is not checked here.
Window* HitTestLocked(POINT screen) {
    for (HWND h : DesktopLocked().topLevels) {
        Window* w = FindWindowLocked(h);
        if (!w || !(w->style & WS_VISIBLE) || w->iconic || !HoldsPoint(w, screen.x, screen.y)) continue;
        // Converts the point into the hit window's coordinates. For example, the screen point
        // (130, 140) in a window at (100, 100) becomes (30, 40), and a child at (20, 30) then sees
        // (10, 10).
        int x = screen.x - w->rect.left, y = screen.y - w->rect.top;
        // Each pass takes the first qualifying child in z-order and restarts with that child's
        // children. A disabled child stops the descent at its parent.
        for (bool descended = true; descended;) {
            descended = false;
            for (HWND c : w->children) {
                Window* child = FindWindowLocked(c);
                if (!child || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED) ||
                    !HoldsPoint(child, x, y))
                    continue;
                x -= child->rect.left;
                y -= child->rect.top;
                w = child;
                descended = true;
                break;
            }
        }
        return w;
    }
    return nullptr;
}

void RaiseLocked(Window* w) {
    if (w->parent) {
        Window* parent = FindWindowLocked(w->parent);
        std::erase(parent->children, w->handle);
        parent->children.insert(parent->children.begin(), w->handle);
        return;
    }
    // Only a message-only window reaches this return, since it has no parent either.
    if (!w->IsTopLevel()) return;
    auto& order = DesktopLocked().topLevels;
    std::erase(order, w->handle);
    order.insert(order.begin() + ptrdiff_t(TopOfBandLocked(IsTopmost(w))), w->handle);
    // Owned windows stay above their owner, in the order they had.
    std::vector<Window*> owned;
    for (HWND h : order)
        if (Window* o = FindWindowLocked(h); o && o->owner == w->handle) owned.push_back(o);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) RaiseLocked(*it);
    BackendLocked().DesktopChanged();
}

void AddTopLevelLocked(Window* w) {
    auto& order = DesktopLocked().topLevels;
    order.insert(order.begin() + ptrdiff_t(TopOfBandLocked(IsTopmost(w))), w->handle);
    BackendLocked().DesktopChanged();
}

// Clipping to the client rectangle first means an area outside the window leaves no trace. An
// empty result returns before the thread is woken.
void InvalidateLocked(Window* w, const Region* area, bool erase) {
    if (w->messageOnly) return;
    Region part(RECT{0, 0, w->Width(), w->Height()});
    if (area) part.Intersect(*area);
    if (part.Empty()) return;
    w->update.Union(part);
    // The erase request is sticky: a later call with `erase` false does not clear it.
    w->eraseNeeded = w->eraseNeeded || erase;
    {
        // The queue has its own mutex, taken while the table lock is held, so this is the order:
        // table first, then queue.
        std::lock_guard<std::mutex> g(w->queue->mutex);
        w->queue->paintRequested = true;
        w->queue->NoteChangeLocked();
    }
    if (w->style & WS_CLIPCHILDREN) return;
    for (HWND c : w->children) {
        Window* child = FindWindowLocked(c);
        if (!child || !(child->style & WS_VISIBLE)) continue;
        // Moves the area into the child's coordinates; the recursive call clips it to the child's
        // size. For example, part {0, 0, 100, 100} and a child at (20, 30) of size 50x40 give
        // {-20, -30, 80, 70}, then {0, 0, 50, 40}.
        Region inChild(part);
        inChild.Offset(-child->rect.left, -child->rect.top);
        InvalidateLocked(child, &inChild, erase);
    }
}

void InvalidateParentAreaLocked(Window* w, const RECT& rectInParent) {
    // A top-level window has no parent, so nothing is invalidated for it; the backend learns of
    // such changes through DesktopChanged.
    if (Window* parent = FindWindowLocked(w->parent)) {
        Region area(rectInParent);
        InvalidateLocked(parent, &area, true);
    }
}

}  // namespace kestrova::ui

using namespace kestrova::ui;

namespace {

Window* Find(HWND hwnd) {
    return FindWindowLocked(hwnd);
}

// The windows a search walks: the top-level windows, the message-only ones, or a window's children.
std::vector<HWND> SiblingsLocked(HWND parent) {
    // Returns a copy, so callers may release the lock or change the order while using the list.
    if (!parent) return DesktopLocked().topLevels;
    std::vector<HWND> found;
    // Message-only windows come back in slot order, as AllWindowsLocked gives them, not in any
    // z-order.
    if (parent == HWND_MESSAGE) {
        for (Window* w : AllWindowsLocked())
            if (w->messageOnly) found.push_back(w->handle);
        return found;
    }
    if (Window* p = Find(parent)) found = p->children;
    return found;
}

// Compares lengths first, then each character through towlower, so "Button" matches "BUTTON".
// `name` must not be null; callers check it.
bool SameClassName(const Window* w, const wchar_t* name) {
    const std::wstring& own = w->windowClass->name;
    std::wstring other = name;
    return own.size() == other.size() &&
           std::equal(own.begin(), own.end(), other.begin(), [](wchar_t a, wchar_t b) {
               return std::towlower(wint_t(a)) == std::towlower(wint_t(b));
           });
}

void SendShowWindow(HWND hwnd, bool show) {
    SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
}

// Makes a hidden window visible, with its whole area to paint.
void Reveal(HWND hwnd) {
    // WM_SHOWWINDOW goes out before the lock is taken and before WS_VISIBLE is set, so the
    // procedure sees the window still hidden. The window is looked up again afterwards because the
    // procedure may have destroyed it.
    SendShowWindow(hwnd, true);
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    if (!w || (w->style & WS_VISIBLE)) return;
    w->style |= WS_VISIBLE;
    InvalidateLocked(w, nullptr, true);
    BackendLocked().DesktopChanged();
}

void Conceal(HWND hwnd) {
    SendShowWindow(hwnd, false);
    {
        TableLock lock = LockTable();
        Window* w = Find(hwnd);
        // Returns early, skipping activation and focus changes, when the window was already hidden
        // or is gone.
        if (!w || !(w->style & WS_VISIBLE)) return;
        w->style &= ~WS_VISIBLE;
        // A hidden window keeps nothing to paint. Its parent repaints what the child covered.
        w->update.Clear();
        if (w->parent) InvalidateParentAreaLocked(w, w->rect);
        BackendLocked().DesktopChanged();
    }
    // Activation and focus are moved away only after the lock is released, because these calls can
    // run window procedures.
    ActivateAnotherThan(hwnd);
    DropFocusAndCaptureIn(hwnd);
}

}  // namespace

HWND GetParent(HWND hwnd) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent;
    // A child gives its parent, a popup gives its owner, and any other top-level window gives
    // null.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (relation == GW_OWNER) return w->parent ? nullptr : w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    // A child's siblings are its parent's children. A top-level window's siblings are the
    // desktop's z-order, and a message-only window's are the message-only windows in slot order.
    std::vector<HWND> siblings =
        w->parent ? Find(w->parent)->children : SiblingsLocked(w->messageOnly ? HWND_MESSAGE : nullptr);
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end()) return nullptr;
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return it + 1 == siblings.end() ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return it == siblings.begin() ? nullptr : *(it - 1);
    }
    // Any relation not handled above gives null.
    return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT kind) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    // GA_PARENT gives null for a top-level window even when it has an owner, unlike GetParent for
    // a popup.
    if (kind == GA_PARENT) return w->parent;
    Window* root = RootLocked(w);
    if (kind == GA_ROOTOWNER)
        while (Window* owner = Find(root->owner)) root = owner;
    return root->handle;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    TableLock lock = LockTable();
    return parent != hwnd && IsSelfOrDescendantLocked(parent, hwnd);
}

HWND GetDlgItem(HWND parent, int id) {
    TableLock lock = LockTable();
    Window* p = Find(parent);
    if (!p) return nullptr;
    // Only direct children are searched, in z-order, and the first with a matching id wins. The id
    // is converted to uintptr_t before comparing.
    for (HWND c : p->children)
        if (Window* child = Find(c); child && child->id == uintptr_t(id)) return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    return w ? int(w->id) : 0;
}

LRESULT SendDlgItemMessageW(HWND parent, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    // GetDlgItem takes and releases its own lock, so the message is sent with the table unlocked.
    HWND item = GetDlgItem(parent, id);
    return item ? SendMessageW(item, msg, wParam, lParam) : 0;
}

HWND FindWindowExW(HWND parent, HWND after, const wchar_t* className, const wchar_t* windowName) {
    TableLock lock = LockTable();
    std::vector<HWND> candidates = SiblingsLocked(parent);
    auto it = candidates.begin();
    // `after` must be one of the candidates, or nothing is found. The search starts just past it.
    if (after) {
        it = std::find(candidates.begin(), candidates.end(), after);
        if (it == candidates.end()) return nullptr;
        ++it;
    }
    for (; it != candidates.end(); ++it) {
        Window* w = Find(*it);
        // Windows being destroyed are never found. The class name is compared without regard to
        // case, the window text exactly.
        if (!w || w->destroying) continue;
        if (className && !SameClassName(w, className)) continue;
        if (windowName && w->text != windowName) continue;
        return *it;
    }
    return nullptr;
}

HWND FindWindowW(const wchar_t* className, const wchar_t* windowName) {
    return FindWindowExW(nullptr, nullptr, className, windowName);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    // The handles are copied under the lock and the callback runs unlocked. Each handle is checked
    // again with IsWindow, so windows destroyed during the walk are skipped and windows created
    // during it are not visited.
    std::vector<HWND> windows;
    {
        TableLock lock = LockTable();
        windows = DesktopLocked().topLevels;
    }
    for (HWND h : windows)
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    std::vector<HWND> windows;
    {
        TableLock lock = LockTable();
        // Collects descendants at any depth, not just direct children. An unknown parent gives an
        // empty list, and the function returns TRUE without calling `proc`.
        windows = SelfAndDescendantsLocked(parent);
        if (!windows.empty()) windows.erase(windows.begin());
    }
    for (HWND h : windows)
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

BOOL SetWindowTextW(HWND hwnd, const wchar_t* text) {
    // A null text is sent as an empty string. Any nonzero result from the procedure counts as
    // success.
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, wchar_t* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    // The buffer is terminated first, so a procedure that copies nothing still leaves an empty
    // string.
    buffer[0] = L'\0';
    return int(SendMessageW(hwnd, WM_GETTEXT, WPARAM(capacity), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    return int(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ScreenRectLocked(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->Width(), w->Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    if (!w || !point) return FALSE;
    POINT o = ClientOriginLocked(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    if (!w || !point) return FALSE;
    POINT o = ClientOriginLocked(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    TableLock lock = LockTable();
    // A null `from` or `to` stands for the screen, whose origin is (0, 0). An unknown window
    // returns 0 and leaves the points unchanged.
    POINT a{0, 0}, b{0, 0};
    if (from) {
        Window* w = Find(from);
        if (!w) return 0;
        a = ClientOriginLocked(w);
    }
    if (to) {
        Window* w = Find(to);
        if (!w) return 0;
        b = ClientOriginLocked(w);
    }
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The low word holds dx and the high word dy. With a `from` origin of (110, 70) and a `to`
    // origin of (100, 50), each point gains (10, 20). Negative deltas travel as 16-bit two's
    // complement.
    return int(MAKELPARAM(uint16_t(dx), uint16_t(dy)));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    bool moved = false, sized = false, child = false;
    RECT now;
    {
        TableLock lock = LockTable();
        Window* w = Find(hwnd);
        if (!w) return FALSE;
        child = w->parent != nullptr;
        RECT old = w->rect;
        RECT next = old;
        if (!(flags & SWP_NOMOVE)) {
            next.left = x;
            next.top = y;
        }
        // SWP_NOSIZE keeps the size even when the window moves. For example, old {10, 10, 110, 60}
        // moved to (20, 5) becomes {20, 5, 120, 55}: it is moved, not sized. Negative sizes clamp
        // to 0.
        next.right = next.left + ((flags & SWP_NOSIZE) ? w->Width() : std::max(width, 0));
        next.bottom = next.top + ((flags & SWP_NOSIZE) ? w->Height() : std::max(height, 0));
        moved = next.left != old.left || next.top != old.top;
        sized =
            next.right - next.left != old.right - old.left || next.bottom - next.top != old.bottom - old.top;
        w->rect = next;
        if (sized && w->surface) w->surface->Resize(w->Width(), w->Height());
        if (!(flags & SWP_NOZORDER)) {
            if (insertAfter == HWND_TOPMOST) {
                w->exStyle |= WS_EX_TOPMOST;
                RaiseLocked(w);
            } else if (insertAfter == HWND_NOTOPMOST) {
                // HWND_NOTOPMOST changes nothing for a window that was not topmost. Otherwise the
                // raise puts it at the top of the non-topmost band.
                if (w->exStyle & WS_EX_TOPMOST) {
                    w->exStyle &= ~WS_EX_TOPMOST;
                    RaiseLocked(w);
                }
            } else if (insertAfter == HWND_TOP) {
                RaiseLocked(w);
            } else {
                std::vector<HWND>& order = child ? Find(w->parent)->children : DesktopLocked().topLevels;
                if (std::find(order.begin(), order.end(), hwnd) != order.end()) {
                    std::erase(order, hwnd);
                    // If `insertAfter` is not among the siblings, the search returns end and the
                    // window goes to the bottom.
                    auto at = insertAfter == HWND_BOTTOM ? order.end()
                                                         : std::find(order.begin(), order.end(), insertAfter);
                    if (at != order.end()) ++at;
                    if (insertAfter == HWND_BOTTOM) w->exStyle &= ~WS_EX_TOPMOST;
                    order.insert(at, hwnd);
                }
            }
        }
        // A moved or resized visible child repaints its parent under both the old and the new
        // rectangle, so the vacated area is cleared too.
        if ((moved || sized) && child && (w->style & WS_VISIBLE) && !(flags & SWP_NOREDRAW)) {
            InvalidateParentAreaLocked(w, old);
            InvalidateParentAreaLocked(w, next);
        }
        if (sized && !(flags & SWP_NOREDRAW)) InvalidateLocked(w, nullptr, true);
        // The rectangle is copied before unlocking, because the window may be gone or changed once
        // procedures run.
        now = w->rect;
        if (!child) BackendLocked().DesktopChanged();
    }
    if (moved) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(uint16_t(now.left), uint16_t(now.top)));
    if (sized)
        SendMessageW(hwnd, WM_SIZE, 0,
                     MAKELPARAM(uint16_t(now.right - now.left), uint16_t(now.bottom - now.top)));
    if (flags & SWP_SHOWWINDOW) Reveal(hwnd);
    if (flags & SWP_HIDEWINDOW) Conceal(hwnd);
    // Activation happens for any visible top-level window unless suppressed, even when nothing
    // moved. BringWindowToTop therefore activates as well.
    if (!child && !(flags & SWP_NOACTIVATE) && !(flags & SWP_HIDEWINDOW) && IsWindowVisible(hwnd))
        Activate(hwnd, WA_ACTIVE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

int GetSystemMetrics(int index) {
    TableLock lock = LockTable();
    switch (index) {
        // The screen is the display's: a program that places its first window by the screen's size asks
        // before anything else has chosen the backend, which learns the size as it opens the display.
        case SM_CXSCREEN:
            BackendLocked();
            return DesktopLocked().screenWidth;
        case SM_CYSCREEN:
            BackendLocked();
            return DesktopLocked().screenHeight;
        case SM_CXVSCROLL:
            return 17;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
    }
    // Any index not handled above gives 0.
    return 0;
}

BOOL ShowWindow(HWND hwnd, int command) {
    bool wasVisible, topLevel;
    {
        TableLock lock = LockTable();
        Window* w = Find(hwnd);
        if (!w || w->messageOnly) return FALSE;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        topLevel = w->IsTopLevel();
        // Only these commands change the iconic state. SW_SHOWMAXIMIZED clears it but leaves the
        // size as it is.
        switch (command) {
            case SW_MINIMIZE:
            case SW_SHOWMINIMIZED:
            case SW_SHOWMINNOACTIVE:
                w->iconic = true;
                break;
            case SW_RESTORE:
            case SW_SHOWNORMAL:
            case SW_SHOWMAXIMIZED:
                w->iconic = false;
                break;
        }
        BackendLocked().DesktopChanged();
    }
    // Commands not listed, including SW_SHOW and SW_RESTORE, take the default path: show and, for
    // a top-level window, activate.
    switch (command) {
        case SW_HIDE:
            Conceal(hwnd);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            Reveal(hwnd);
            // Even the no-activate minimize moves activation away from the window.
            ActivateAnotherThan(hwnd);
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            Reveal(hwnd);
            break;
        default:
            Reveal(hwnd);
            if (topLevel) Activate(hwnd, WA_ACTIVE);
            break;
    }
    // The result is whether the window itself had WS_VISIBLE before the call, not whether it
    // changed.
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    // Also false when any ancestor is hidden.
    return w && IsShownLocked(w);
}

BOOL IsIconic(HWND hwnd) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    return w && w->iconic;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool wasDisabled;
    {
        TableLock lock = LockTable();
        Window* w = Find(hwnd);
        if (!w) return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // Any nonzero `enable` counts as enabling. When the state already matches, no message is
        // sent and the current state is returned.
        if (wasDisabled == !enable) return wasDisabled;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        // A window manager shows the windows owned by a disabled one as modal.
        if (w->IsTopLevel()) BackendLocked().DesktopChanged();
    }
    // Focus and capture leave the disabled window before WM_ENABLE reaches its procedure.
    if (!enable) DropFocusAndCaptureIn(hwnd);
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // Nonzero means the window was disabled before the call.
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    TableLock lock = LockTable();
    Window* w = Find(hwnd);
    // Reads only the window's own flag; ancestors are not consulted, unlike IsEnabledChainLocked.
    return w && !(w->style & WS_DISABLED);
}
