/*
 * Tests the thread message queues behind the Win32-style calls: post order across threads, where a
 * quit lands, Peek filtering by window and range, SendMessage between threads, and the unhurried
 * post driven by a test clock. Each test gives TestWindow objects an answer callback that returns
 * a result for the messages it handles and nullopt for the rest, then pumps with GetMessageW or
 * PeekMessageW. OtherThreadWindow runs its window's loop on a thread of its own and stops it with
 * WM_CLOSE, so every answer given to it passes other messages to QuitOnDestroy.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/ui/testing/message_pump.h"
#include "platform/ui/thread_queue.h"
#include "tests/platform/ui/test_window.h"
#include "tests/support/wait_until.h"

namespace kestrova::uitest {
namespace {

// Four threads post to the window and a fifth posts to this thread itself, all concurrently; the
// counts and orders are checked on this thread's loop.
TEST(MessageQueue, PostsFromSeveralThreadsArriveInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    const UINT kDone = WM_APP + 1;
    // There is one expected-next counter per sender, indexed by the wParam that sender posts, so
    // index kThreads belongs to the thread-message sender.
    std::vector<int> next(kThreads + 1, 0);
    bool inOrder = true;
    int received = 0;
    TestWindow w("w");
    w.answer = [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m != WM_USER) return std::nullopt;
        // A message is in order only if its lParam equals its sender's counter, which then steps
        // on. For example, sender 2's third post carries 2 and moves next[2] from 2 to 3.
        inOrder = inOrder && lp == next[wp]++;
        ++received;
        return 0;
    };
    ASSERT_NE(w.Create(HWND_MESSAGE), nullptr);
    // The id the fifth sender posts to: its messages reach this queue with no window.
    const uint64_t me = GetCurrentThreadId();

    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) ASSERT_TRUE(PostMessageW(w.hwnd, WM_USER, t, i));
        });
    // One more thread posts to the thread itself rather than to the window.
    senders.emplace_back([&] {
        for (int i = 0; i < kEach; ++i) ASSERT_TRUE(PostThreadMessageW(me, WM_USER, kThreads, i));
    });
    // kDone is posted only after every sender has been joined, so it queues behind all their posts
    // and ends the loop last.
    std::thread finisher([&] {
        for (auto& s : senders) s.join();
        PostMessageW(w.hwnd, kDone, 0, 0);
    });

    int threadMessages = 0;
    MSG msg;
    // The loop stops on kDone without dispatching it, and also on a quit (0) or an error (-1).
    while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != kDone) {
        // Thread messages have no window to dispatch to, so they are checked and counted here;
        // window messages reach w.answer through DispatchMessageW.
        if (!msg.hwnd && msg.message == WM_USER) {
            inOrder = inOrder && msg.lParam == next[kThreads]++;
            ++threadMessages;
        }
        DispatchMessageW(&msg);
    }
    finisher.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(received, kThreads * kEach);
    EXPECT_EQ(threadMessages, kEach);
    DestroyWindow(w.hwnd);
}

// PostMessageW with no window posts to this thread. The quit posted between the two is still
// handed out after both, with GetMessageW returning 0 and the exit code in wParam.
TEST(MessageQueue, QuitComesAfterWhatWasPosted) {
    PostMessageW(nullptr, WM_USER, 1, 0);
    PostQuitMessage(7);
    PostMessageW(nullptr, WM_USER, 2, 0);
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    // The quit was taken once, leaving the queue empty.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, PeekFiltersByWindowAndRange) {
    TestWindow a("a"), child("child"), b("b");
    ASSERT_NE(a.Create(), nullptr);
    ASSERT_NE(child.Create(a.hwnd, WS_CHILD), nullptr);
    ASSERT_NE(b.Create(), nullptr);
    PostMessageW(b.hwnd, WM_USER, 1, 0);
    PostMessageW(a.hwnd, WM_USER, 2, 0);
    PostMessageW(child.hwnd, WM_APP, 3, 0);
    PostMessageW(a.hwnd, WM_APP, 4, 0);

    MSG msg;
    // With a.hwnd and the WM_APP range, the filter matches the child's 3 and a's 4 but skips b's 1
    // and a's WM_USER 2. PM_NOREMOVE leaves 3 in place for the next call.
    ASSERT_TRUE(PeekMessageW(&msg, a.hwnd, WM_APP, WM_APP, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 3u);  // a child's message counts as the window's
    ASSERT_TRUE(PeekMessageW(&msg, a.hwnd, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(PeekMessageW(&msg, a.hwnd, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_FALSE(PeekMessageW(&msg, a.hwnd, WM_APP, WM_APP, PM_REMOVE));
    // With no filter, the oldest remaining message comes first: b's 1, ahead of a's 2.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.hwnd, b.hwnd);
    DestroyWindow(a.hwnd);
    EXPECT_EQ(PeekMessageW(&msg, a.hwnd, 0, 0, PM_REMOVE), FALSE);  // gone with its window
    // A window handle that is gone makes GetMessageW fail with -1 instead of waiting.
    EXPECT_EQ(GetMessageW(&msg, a.hwnd, 0, 0), -1);
    // a's WM_USER 2 was discarded with the window, so nothing is left.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(b.hwnd);
}

// A window on a thread of its own that answers WM_USER with wParam * 2 and quits on WM_CLOSE.
class OtherThreadWindow {
public:
    explicit OtherThreadWindow(std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer)
        : window_("other") {
        window_.answer = std::move(answer);
        std::atomic<bool> ready{false};
        // The window is created on the new thread, so its messages go to that thread's queue. The
        // constructor spins until ready, so hwnd() is valid once it returns.
        thread_ = std::thread([&] {
            window_.Create(HWND_MESSAGE);
            ready = true;
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
            DestroyWindow(window_.hwnd);
        });
        while (!ready) std::this_thread::yield();
    }
    ~OtherThreadWindow() {
        // The thread's loop ends when a quit arrives, which QuitOnDestroy posts once WM_DESTROY
        // follows the close; join waits for that.
        PostMessageW(window_.hwnd, WM_CLOSE, 0, 0);
        thread_.join();
    }
    HWND hwnd() const { return window_.hwnd; }

private:
    TestWindow window_;
    std::thread thread_;
};

// Always returns nullopt, so the message still gets its default handling after the quit is posted.
std::optional<LRESULT> QuitOnDestroy(UINT m) {
    if (m == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
}

TEST(SendMessage, WaitsForTheOtherThreadsAnswer) {
    std::thread::id handledOn;
    OtherThreadWindow other([&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            handledOn = std::this_thread::get_id();
            return LRESULT(wp * 2);
        }
        return QuitOnDestroy(m);
    });
    // 21 is doubled on the other thread, and SendMessageW blocks until that answer comes back.
    EXPECT_EQ(SendMessageW(other.hwnd(), WM_USER, 21, 0), 42);
    EXPECT_NE(handledOn, std::this_thread::get_id());
}

TEST(SendMessage, SenderStillHandlesWhatIsSentToItWhileItWaits) {
    TestWindow mine("mine");
    std::vector<std::thread::id> handledOn;
    mine.answer = [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER) return std::nullopt;
        handledOn.push_back(std::this_thread::get_id());
        return LRESULT(wp + 1);
    };
    ASSERT_NE(mine.Create(HWND_MESSAGE), nullptr);
    // The other window asks this thread's window before it answers.
    OtherThreadWindow other([&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) return SendMessageW(mine.hwnd, WM_USER, wp * 10, 0) * 2;
        return QuitOnDestroy(m);
    });
    // The chain is 3, then 30 sent to mine, which returns 31, doubled to 62. mine's answer must
    // run on this thread while it waits, and exactly once.
    EXPECT_EQ(SendMessageW(other.hwnd(), WM_USER, 3, 0), 62);
    EXPECT_EQ(handledOn, std::vector<std::thread::id>{std::this_thread::get_id()});
    DestroyWindow(mine.hwnd);
}

// A post that may wait is taken with whatever wakes the loop first, or when its time is up, and keeps its
// place among the other messages.
TEST(UnhurriedPost, WaitsForTheLoopsNextWakeUpOrItsTime) {
    // The timer is set through a sent message so that SetTimer runs on the window's own thread.
    constexpr UINT kSetTimer = WM_USER + 1;
    struct Taken {
        UINT message;
        WPARAM wParam;
        uint64_t atMs;
        bool operator==(const Taken&) const = default;
    };
    struct Case {
        const char* name;
        UINT timerMs;       // a timer of the loop's window, 0: none
        bool ordinaryPost;  // an ordinary post (WM_USER, 2) at atMs
        uint32_t atMs;      // when the loop should take the unhurried post
        std::vector<Taken> taken;
    };
    TestClock clock;
    SetClock(&clock);
    // Alone, the post waits its full 200 ms. A timer due at 50 wakes the loop, and the post is
    // taken just before the WM_TIMER. An ordinary post at 10 wakes it, and the unhurried one,
    // posted earlier, comes first.
    for (const Case& c : {Case{"alone", 0, false, 200, {{WM_USER, 1, 200}}},
                          Case{"a timer due sooner", 50, false, 50, {{WM_USER, 1, 50}, {WM_TIMER, 1, 50}}},
                          Case{"an ordinary post", 0, true, 10, {{WM_USER, 1, 10}, {WM_USER, 2, 10}}}}) {
        const uint64_t start = clock.Milliseconds();
        std::mutex mutex;
        std::vector<Taken> taken;
        auto takenSoFar = [&] {
            std::lock_guard<std::mutex> g(mutex);
            return taken;
        };
        OtherThreadWindow other([&](HWND h, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
            if (m == kSetTimer) return LRESULT(SetTimer(h, 1, UINT(wp), nullptr));
            if (m == WM_USER || m == WM_TIMER) {
                std::lock_guard<std::mutex> g(mutex);
                // Times are kept relative to this case's start, because the clock is not reset
                // between cases.
                taken.push_back({m, wp, clock.Milliseconds() - start});
                // The timer is killed on its first tick, so it is recorded once.
                if (m == WM_TIMER) KillTimer(h, wp);
            }
            return QuitOnDestroy(m);
        });
        if (c.timerMs != 0) SendMessageW(other.hwnd(), kSetTimer, c.timerMs, 0);
        // Each step first waits for the clock to report one waiter, so the other loop has settled
        // before the next post, advance or check.
        ASSERT_TRUE(clock.WaitForWaiters(1)) << c.name;
        ASSERT_TRUE(ui::PostUnhurriedMessage(other.hwnd(), WM_USER, 1, 0, 200)) << c.name;
        // This stops one millisecond short of atMs, for example 199 for "alone", where nothing may
        // have been taken yet.
        clock.Advance(c.atMs - 1);
        ASSERT_TRUE(clock.WaitForWaiters(1)) << c.name;
        EXPECT_TRUE(takenSoFar().empty()) << c.name << ": taken before anything woke the loop";
        clock.Advance(1);
        if (c.ordinaryPost) PostMessageW(other.hwnd(), WM_USER, 2, 0);
        // The test waits for as many entries as expected, then compares the whole list including
        // times, so extra or reordered entries fail.
        EXPECT_TRUE(testing::WaitUntil([&] { return takenSoFar().size() >= c.taken.size(); })) << c.name;
        EXPECT_EQ(takenSoFar(), c.taken) << c.name;
    }
    SetClock(nullptr);
}

TEST(UnhurriedPost, FailsForAWindowThatIsGone) {
    TestWindow w("w");
    ASSERT_NE(w.Create(HWND_MESSAGE), nullptr);
    const HWND gone = w.hwnd;
    DestroyWindow(gone);
    // A handle whose window was destroyed makes the unhurried post fail.
    EXPECT_FALSE(ui::PostUnhurriedMessage(gone, WM_USER, 0, 0, 200));
}

}  // namespace
}  // namespace kestrova::uitest
