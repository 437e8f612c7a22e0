/*
 * Tests the session autostart entries against a real desktop parser. The fixture puts a shell
 * script at a path with a blank, quotes and a dollar sign, and points XDG_CONFIG_HOME into a
 * temporary folder. StartedBySession has gio start an entry and reads back the arguments the
 * script recorded. The tests check that an entry is written, read back and started exactly as
 * given, both directly and through the registry's session start key, and that entry names cannot
 * leave the autostart folder.
 */
#include "platform/shell/autostart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/shell/registry.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace kestrova {
namespace {

// The session's side is played by gio, which reads the entry with the desktop's own parser and starts it.
class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateFolder(tmp_.path() + L"My Programs"));
        // The quotes and the dollar sign make any wrong quoting in the entry show up as a failed
        // start or as changed arguments.
        program_ = tmp_.native() + "My Programs/kestrova 'v2' $x";
        // The script writes to a scratch file and then renames it, so the wait for "started" never
        // sees a half-written file.
        std::ofstream(program_) << "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]' \"$a\"; done; } > \"" +
                                       tmp_.native() + "started.tmp\" && mv \"" + tmp_.native() +
                                       "started.tmp\" \"" + tmp_.native() + "started\"\n";
        chmod(program_.c_str(), 0755);
    }

    std::wstring EntryFile(const char* name) { return AutostartFolder() + FromUtf8(name) + L".desktop"; }

    // The arguments the program got when the session started the entry, as "[a][b]".
    std::string StartedBySession(const char* name) {
        const std::string started = tmp_.native() + "started";
        (void)RemoveFile(FromUtf8(started));  // a start before this one may have left it
        const pid_t pid = fork();
        // In the child, a failed exec leaves through _exit(127), so the child never goes on to run
        // the rest of the test.
        if (pid == 0) {
            execlp("gio", "gio", "launch", ToUtf8(EntryFile(name)).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        // Waiting for gio itself is not enough, because the started program may finish later; the
        // wait below covers that.
        waitpid(pid, &status, 0);
        EXPECT_EQ(status, 0) << "gio launch";
        testing::WaitUntil([&] { return FileExists(FromUtf8(started)); });
        std::ifstream in(started);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    TempFolder tmp_;
    // This must be declared after tmp_, because members are built in order and its value is read
    // from tmp_.
    ScopedEnv configHome_{"XDG_CONFIG_HOME", (tmp_.native() + "config").c_str()};
    std::string program_;
};

TEST_F(AutostartTest, TheSessionStartsTheCommandLineAsWritten) {
    const std::string q = "\"" + program_ + "\"";
    const std::pair<std::string, std::string> cases[] = {
        {program_ + " /min", "[/min]"},  // an unquoted path with blanks, as the program writes its own
        {program_, ""},
        {q + " /min", "[/min]"},
        {q + " 100% $HOME `x` a\\b \"two words\" 'q'", "[100%][$HOME][`x`][a\\b][two words]['q']"},
    };
    for (const auto& [command, arguments] : cases) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(WriteAutostartEntry(L"KestrovaV2", FromUtf8(command)));
        EXPECT_EQ(ReadAutostartEntry(L"KestrovaV2"), FromUtf8(command));
        EXPECT_EQ(StartedBySession("KestrovaV2"), arguments);
    }
    EXPECT_TRUE(RemoveAutostartEntry(L"KestrovaV2"));
    EXPECT_FALSE(FileExists(EntryFile("KestrovaV2")));
    // A second removal finds no entry and reports false.
    EXPECT_FALSE(RemoveAutostartEntry(L"KestrovaV2"));
    EXPECT_EQ(ReadAutostartEntry(L"KestrovaV2"), std::nullopt);
}

TEST_F(AutostartTest, TheSessionStartKeyKeepsItsTextValuesAsEntries) {
    std::unique_ptr<RegistryKey> run;
    // A text value written under the session start key shows up as a desktop entry file, and
    // deleting the value removes that file.
    ASSERT_EQ(RegistryKey::Create(RegistryRoot::kCurrentUser, kSessionStartKey, run), kRegistryOk);
    const std::wstring command = FromUtf8(program_) + L" /min";
    // Sizes are in bytes and include the wide terminator.
    ASSERT_EQ(run->SetValue(L"KestrovaV2", kRegistryText, command.c_str(),
                            uint32_t((command.size() + 1) * sizeof(wchar_t))),
              kRegistryOk);
    EXPECT_TRUE(FileExists(EntryFile("KestrovaV2")));
    EXPECT_EQ(StartedBySession("KestrovaV2"), "[/min]");

    std::wstring read(command.size() + 1, L'\0');
    uint32_t type = 0, size = uint32_t(read.size() * sizeof(wchar_t));
    ASSERT_EQ(run->QueryValue(L"KestrovaV2", &type, read.data(), &size), kRegistryOk);
    EXPECT_EQ(type, kRegistryText);
    EXPECT_EQ(read.c_str(), command);

    const uint32_t one = 1;
    // Only text values are accepted here, so a DWORD is rejected as invalid.
    EXPECT_EQ(run->SetValue(L"KestrovaV2", kRegistryDword, &one, 4), kRegistryInvalid);
    EXPECT_EQ(run->DeleteValue(L"KestrovaV2"), kRegistryOk);
    EXPECT_FALSE(FileExists(EntryFile("KestrovaV2")));
    EXPECT_EQ(run->DeleteValue(L"KestrovaV2"), kRegistryNotFound);
    EXPECT_EQ(run->QueryValue(L"KestrovaV2", &type, nullptr, &size), kRegistryNotFound);
}

TEST_F(AutostartTest, EntryNamesStayInsideTheAutostartFolder) {
    ASSERT_TRUE(WriteAutostartEntry(L"../Kestrova V2", FromUtf8(program_)));
    // The slash and the blank are each turned into an underscore, which keeps the file inside the
    // folder. Reading by the original name finds the same entry.
    EXPECT_TRUE(FileExists(EntryFile(".._Kestrova_V2")));
    EXPECT_EQ(ReadAutostartEntry(L"../Kestrova V2"), FromUtf8(program_));
}

}  // namespace
}  // namespace kestrova
