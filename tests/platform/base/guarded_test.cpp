/*
 * Checks that Guarded hands its value to the function given to Read or Write and returns that
 * function's result, that Get returns a copy, and that four threads of 10000 increments each total
 * exactly 40000.
 */
#include "platform/base/guarded.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace kestrova {
namespace {

TEST(GuardedTest, ReadAndWriteReturnWhatTheFunctionReturnsAndGetCopies) {
    Guarded<std::string> text(std::string("abc"));
    EXPECT_EQ(text.Read([](const std::string& value) { return value.size(); }), 3u);
    EXPECT_EQ(text.Write([](std::string& value) {
        value += "d";
        return value.size();
    }),
              4u);
    std::string copy = text.Get();
    // Changing the copy must leave the guarded value "abcd".
    copy += "e";
    EXPECT_EQ(text.Get(), "abcd");
}

TEST(GuardedTest, WritesFromManyThreadsAreNeverLost) {
    Guarded<int> count;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&count] {
            for (int i = 0; i < 10000; ++i) count.Write([](int& value) { ++value; });
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(count.Get(), 40000);
}

}  // namespace
}  // namespace kestrova
