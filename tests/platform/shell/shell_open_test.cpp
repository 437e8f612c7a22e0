/*
 * Tests starting outside programs: ShellOpen hands files and addresses to a desktop opener,
 * StartProgram runs a program directly, StopWatchingPrograms ends the waits on started programs,
 * and OpenHelp opens the page in the data folder. SetShellOpener points the opener at a script in
 * a temporary folder, which reports its arguments, open descriptors and ignored-signal mask. Each
 * script writes its report aside and renames it, so Report, which waits for the file to appear,
 * never reads it half-written. TearDown resets the opener so later tests do not reach this
 * folder's script.
 */
#include "platform/shell/shell_open.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "tests/platform/base/log_capture.h"
#include "tests/platform/shell/debug_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace kestrova {
namespace {

// The desktop's opener is a script that writes each argument it got on a line of `report`, with what it
// inherited: its open descriptors and its ignored signals.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteScript(
            "opener.sh",
            "{ for a in \"$@\"; do printf 'arg %s\\n' \"$a\"; done; printf 'fds %s\\n' \"$(ls /proc/$$/fd | "
            "tr '\\n' ' ')\"; grep SigIgn /proc/$$/status; } > \"$0.out.tmp\" && mv \"$0.out.tmp\" "
            "\"$0.out\"\n");
        // Each ShellOpen in this fixture lands in this script; its report line "fds" lists
        // descriptor numbers, each followed by a space.
        SetShellOpener(tmp_.native() + "opener.sh");
    }
    void TearDown() override { SetShellOpener(""); }

    void WriteScript(const std::string& name, const std::string& body) {
        const std::string path = tmp_.native() + name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }

    // What the script `name` reported, once it has.
    std::string Report(const std::string& name) {
        // WaitUntil's result is ignored: if the report never appears, an empty string comes back
        // and the caller's comparison fails instead.
        const std::string path = tmp_.native() + name + ".out";
        testing::WaitUntil([&] { return FileExists(FromUtf8(path)); });
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // Each "arg" line adds its text and a bar, so arguments a and "b c" give "a|b c|", showing
    // exactly where arguments split.
    static std::string Args(const std::string& report) {
        std::istringstream in(report);
        std::string line, args;
        while (std::getline(in, line))
            if (line.rfind("arg ", 0) == 0) args += line.substr(4) + "|";
        return args;
    }

    TempFolder tmp_;
};

TEST_F(ShellOpenTest, HandsFilesAndAddressesToTheOpenerAsTheyAre) {
    // A semicolon, $HOME, both quote kinds and an ampersand: the name must reach the opener as one
    // argument, unexpanded.
    const std::string odd = tmp_.native() + "a file; with $HOME, 'quotes' & \"more\".txt";
    std::ofstream(odd) << "x";
    const std::string folder = tmp_.native() + "Photos/";
    ASSERT_TRUE(CreateFolder(FromUtf8(folder)));
    const std::string address = "http://127.0.0.1:8080/index.html?a=1&b=$x y";
    for (const std::string& target : {odd, folder, address, std::string("mailto:alarm@127.0.0.1")}) {
        SCOPED_TRACE(target);
        // Removes the previous target's report, so Report waits for this target's own.
        unlink((tmp_.native() + "opener.sh.out").c_str());
        ASSERT_TRUE(ShellOpen(FromUtf8(target)));
        EXPECT_EQ(Args(Report("opener.sh")), target + "|");
    }
}

TEST_F(ShellOpenTest, StartsAProgramFileItselfWithoutArguments) {
    // Written aside and renamed, so the report is never seen half-written.
    WriteScript("alarm-action.sh", "echo \"ran $#\" > \"$0.out.tmp\" && mv \"$0.out.tmp\" \"$0.out\"\n");
    // The opener must not be run; a program file is started itself, with zero arguments.
    ASSERT_TRUE(ShellOpen(tmp_.path() + L"alarm-action.sh"));
    EXPECT_EQ(Report("alarm-action.sh"), "ran 0\n");
    EXPECT_FALSE(FileExists(tmp_.path() + L"opener.sh.out"));
}

TEST_F(ShellOpenTest, TheStartedProcessInheritsNoDescriptorAndNoIgnoredSignal) {
    // Without close-on-exec, as a careless socket would be; far above what the script's shell opens itself.
    const int devNull = open("/dev/null", O_RDONLY);
    // Descriptor 57, with no close-on-exec flag.
    const int leaky = dup2(devNull, 57);
    close(devNull);
    ASSERT_EQ(leaky, 57);
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    // SIGPIPE is ignored only around this ShellOpen call and restored afterwards.
    sigaction(SIGPIPE, &ignore, &old);
    const std::string file = tmp_.native() + "photo.png";
    std::ofstream(file) << "x";
    const bool opened = ShellOpen(FromUtf8(file));
    sigaction(SIGPIPE, &old, nullptr);
    close(leaky);
    ASSERT_TRUE(opened);

    const std::string report = Report("opener.sh");
    EXPECT_EQ(report.find(" " + std::to_string(leaky) + " "), std::string::npos) << report;
    const size_t sigIgn = report.find("SigIgn:");
    ASSERT_NE(sigIgn, std::string::npos);
    // SigIgn is a hex mask where signal n is bit n-1; SIGPIPE (13 on Linux) is bit 12, 0x1000.
    const unsigned long long ignored = std::stoull(report.substr(sigIgn + 7), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << report;
}

TEST_F(ShellOpenTest, FailsWhenThereIsNothingToOpenOrNothingCanStart) {
    // Each failure is checked by the count of its debug line: two calls log "nothing to open", and
    // one of the two later calls logs "cannot start".
    DebugLines debug;
    EXPECT_FALSE(ShellOpen(tmp_.path() + L"missing.avi"));
    EXPECT_FALSE(ShellOpen(L""));
    EXPECT_FALSE(ShellOpen(L"no such file"));
    EXPECT_EQ(debug.Count("nothing to open"), 2);

    std::ofstream(tmp_.native() + "clip.avi") << "x";
    SetShellOpener(tmp_.native() + "missing-opener");
    EXPECT_FALSE(ShellOpen(tmp_.path() + L"clip.avi"));
    EXPECT_FALSE(StartProgram({}));
    EXPECT_EQ(debug.Count("cannot start"), 1);
}

TEST_F(ShellOpenTest, AnUnsuccessfulEndIsLoggedAsItsExitCodeOrSignal) {
    struct Case {
        const char* name;
        const char* body;
        const char* logged;
    } cases[] = {
        {"fails.sh", "exit 4\n", "ended with exit code 4"},
        {"killed.sh", "kill -KILL $$\n", "ended by signal 9 (SIGKILL)"},
    };
    testing::LogCapture log;
    for (const Case& c : cases) {
        WriteScript(c.name, c.body);
        const std::string path = tmp_.native() + c.name;
        ASSERT_TRUE(StartProgram({path}));
        // The end is logged only after the program exits, so the test waits for it, then expects
        // exactly one line naming the script.
        ASSERT_TRUE(log.AwaitLine(path + " ended")) << log.Text();
        EXPECT_EQ(log.LinesWith(path), std::vector<std::string>{"warning: shell: " + path + " " + c.logged});
    }
}

// The state letter of process `pid` in /proc ('Z' once it has ended and nobody has reaped it).
char ProcessState(pid_t pid) {
    // The command name in /proc/<pid>/stat is in parentheses and may hold spaces or a ')', so the
    // state letter is found two characters after the last ')'; for "42 (holder.sh) Z ..." that is
    // 'Z'. A missing or short file gives '?'.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

TEST_F(ShellOpenTest, StoppingTheWaitsLeavesTheProgramsRunningOnTheirOwn) {
    // Writes its pid, blocks reading its input, then exits with code 3 once the input closes.
    WriteScript("holder.sh", "echo $$ > \"$0.out.tmp\" && mv \"$0.out.tmp\" \"$0.out\"; read line; exit 3\n");
    int input[2];
    // Close-on-exec keeps the write end out of the child; the read end is what StartProgram
    // passes, and reading it is how the script waits.
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_TRUE(StartProgram({tmp_.native() + "holder.sh"}, input[0]));
    // With the parent's copy of the read end closed, closing the write end later gives the script
    // end of input.
    close(input[0]);
    const pid_t pid = std::stoi(Report("holder.sh"));
    StopWatchingPrograms();  // returns while the program waits for its input
    close(input[1]);         // which ends it, with nobody left to reap it but this test
    // A zombie shows the program ended with nobody reaping it, so this test's waitpid gets its
    // exit code.
    EXPECT_TRUE(testing::WaitUntil([&] { return ProcessState(pid) == 'Z'; }));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST_F(ShellOpenTest, HelpIsThePageInTheDataFolder) {
    // The installed data folder must hold the page; pointing KESTROVA_DATA_DIR at the empty
    // temporary folder makes OpenHelp fail until the page is written there, after which its full
    // path goes to the opener.
    EXPECT_TRUE(std::filesystem::exists(ProgramDataFolder() + L"Kestrova.html"));  // the page the program ships
    ScopedEnv data("KESTROVA_DATA_DIR", tmp_.native().c_str());
    EXPECT_FALSE(OpenHelp());
    std::ofstream(tmp_.native() + "Kestrova.html") << "<html></html>";
    ASSERT_TRUE(OpenHelp());
    EXPECT_EQ(Args(Report("opener.sh")), tmp_.native() + "Kestrova.html|");
}

}  // namespace
}  // namespace kestrova
