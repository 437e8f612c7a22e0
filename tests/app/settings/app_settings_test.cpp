/*
 * Loads and saves the program's settings file with its config folder and its autostart folder
 * moved into a temporary folder through two environment variables, so no real settings or
 * autostart entry are touched. Each test writes a file, runs Load or Save on an AppSettings, and
 * compares the record's fields, the storage path given back, the file's text, the autostart entry,
 * the log, or the current directory. Load can change the current directory to the storage folder,
 * so the fixture records the directory at SetUp and goes back to it at TearDown and before each
 * table case.
 */
#include "app/app_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/registry_values.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/shell/autostart.h"
#include "tests/platform/base/log_capture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace kestrova {
namespace {

using Fields = std::array<int32_t, 5>;  // the record's fields in their order

// The order here must match the Fields alias and every expected array: startWithWin,
// saveDevListOnExit, loadUsbDevs, showTooltips, videoStreamsPerDisplay.
Fields FieldsOf(const AppSettings& s) {
    return {s.startWithWin, s.saveDevListOnExit, s.loadUsbDevs, s.showTooltips, s.videoStreamsPerDisplay};
}

// Binary mode keeps a byte-order mark and CR LF exactly as written; a file that cannot be opened
// gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The trailing "/" lets the result compare directly with storage paths, which the cases give with
// a trailing separator; a failed getcwd gives "".
std::string CurrentDirectory() {
    char buffer[8192];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) + "/" : std::string();
}

class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { startDir_ = CurrentDirectory(); }
    // Undoes a directory change made by Load so that it cannot reach later tests.
    void TearDown() override { ASSERT_EQ(chdir(startDir_.c_str()), 0); }

    // Settings.ini lies in the folder named by KESTROVA_CONFIG_DIR, as the listing in
    // AFailedSaveLeavesTheOldFileWhole shows.
    std::string SettingsPath() const { return ToUtf8(AppSettings::FilePath()); }
    void WriteSettings(const std::string& text) const {
        std::ofstream(SettingsPath(), std::ios::binary) << text;
    }
    // The Exec line of our autostart entry, "" without one.
    std::string ExecLine() const {
        std::istringstream entry(ReadText(ToUtf8(AutostartFolder()) + "KestrovaV2.desktop"));
        for (std::string line; std::getline(entry, line);) {
            // rfind with position 0 only tests whether the line begins with "Exec=".
            if (line.rfind("Exec=", 0) == 0) return line;
        }
        return "";
    }

    TempFolder tmp_;
    // Members are built in declaration order, so tmp_ exists before its path goes into either
    // variable, and both scopes end before tmp_ is destroyed.
    ScopedEnv config_{"KESTROVA_CONFIG_DIR", (tmp_.native() + "config").c_str()};
    ScopedEnv session_{"XDG_CONFIG_HOME", (tmp_.native() + "session").c_str()};
    std::string startDir_;
};

TEST_F(AppSettingsTest, LoadReadsEachKeyWithItsDefaultAndItsLimits) {
    const std::string store = tmp_.native() + "Vidéo Store";
    ASSERT_TRUE(CreateFolder(FromUtf8(store)));
    // With the separator Load appends, tooLong would reach 1,024 characters, one more than the
    // longest accepted, so that case keeps the old storage value.
    const std::string longest = "/" + std::string(1021, 'a');  // 1,023 characters with its separator
    const std::string tooLong = "/" + std::string(1022, 'a');
    const std::wstring kept = L"/initial/";
    struct Case {
        const char* what;
        std::optional<std::string> file;
        Fields fields;
        std::wstring storage;
        std::string cwd;  // "" when the current directory stays
    };
    // The defaults are {0, 0, 1, 1, 1}. Only leading digits count, so "55zz" reads 55 and "zz" or
    // "" reads 0. A stream count of 3 falls back to 1. START_WITH_WIN=5 reads as 1 once its
    // autostart entry is written. Section and key names match in any letter case, and keys in
    // other sections are ignored. Only an existing storage folder changes the current directory. A
    // missing one is still taken as the storage path.
    const Case cases[] = {
        {"no file", std::nullopt, {0, 0, 1, 1, 1}, kept, ""},
        {"no keys", "[SETTINGS]\n", {0, 0, 1, 1, 1}, kept, ""},
        {"missing keys", "[SETTINGS]\nSHOW_TOOLTIPS=0\nLOAD_USB_DEVS=0\n", {0, 0, 0, 0, 1}, kept, ""},
        {"leading numbers",
         "[SETTINGS]\nSAVE_DEV_LIST_ON_EXIT=55zz\nLOAD_USB_DEVS=zz\nSHOW_TOOLTIPS=\n"
         "VIDEO_STREAMS_PER_DISPALY= 16 tiles\n",
         {0, 55, 0, 0, 16},
         kept,
         ""},
        {"3 streams", "[SETTINGS]\nVIDEO_STREAMS_PER_DISPALY=3\n", {0, 0, 1, 1, 1}, kept, ""},
        {"START_WITH_WIN 5", "[SETTINGS]\nSTART_WITH_WIN=5\n", {1, 0, 1, 1, 1}, kept, ""},
        {"another section, other letter case",
         "[Other]\nSTART_WITH_WIN=1\nVIDEO_STREAMS_PER_DISPALY=4\n[settings]\n video_streams_per_dispaly = "
         "25 \n",
         {0, 0, 1, 1, 25},
         kept,
         ""},
        {"editor's byte-order mark and CR LF",
         "\xEF\xBB\xBF[SETTINGS]\r\nSHOW_TOOLTIPS=0\r\n",
         {0, 0, 1, 0, 1},
         kept,
         ""},
        {"UTF-8 path with a blank",
         "[SETTINGS]\nSTORAGE_PATH=" + store + "\n",
         {0, 0, 1, 1, 1},
         FromUtf8(store + "/"),
         store + "/"},
        {"quoted path of a missing folder",
         "[SETTINGS]\nSTORAGE_PATH=\"" + tmp_.native() + "gone/\"\n",
         {0, 0, 1, 1, 1},
         FromUtf8(tmp_.native() + "gone/"),
         ""},
        {"longest path",
         "[SETTINGS]\nSTORAGE_PATH=" + longest + "\n",
         {0, 0, 1, 1, 1},
         FromUtf8(longest + "/"),
         ""},
        {"over-long path", "[SETTINGS]\nSTORAGE_PATH=" + tooLong + "\n", {0, 0, 1, 1, 1}, kept, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)RemoveFile(AppSettings::FilePath());  // a case without a file needs none there
        if (c.file) WriteSettings(*c.file);
        ASSERT_EQ(chdir(startDir_.c_str()), 0);

        AppSettings settings;
        // Starting from kept shows whether Load left the storage path alone or replaced it.
        std::wstring storage = kept;
        settings.Load(storage);
        EXPECT_EQ(FieldsOf(settings), c.fields);
        EXPECT_EQ(storage, c.storage);
        EXPECT_EQ(CurrentDirectory(), c.cwd.empty() ? startDir_ : c.cwd);
    }
}

TEST_F(AppSettingsTest, SaveWritesTheKeysInOrderAndKeepsTheRestOfTheFile) {
    AppSettings settings;
    settings.saveDevListOnExit = 1;
    settings.loadUsbDevs = 0;
    settings.videoStreamsPerDisplay = 9;
    // Save returns 1 when it succeeds. With no file there, it writes the section with every key in
    // a fixed order.
    ASSERT_EQ(settings.Save(L"/srv/Vidéo Store/"), 1);
    EXPECT_EQ(ReadText(SettingsPath()),
              "[SETTINGS]\nSTART_WITH_WIN=0\nSAVE_DEV_LIST_ON_EXIT=1\nLOAD_USB_DEVS=0\nSHOW_TOOLTIPS=1\n"
              "VIDEO_STREAMS_PER_DISPALY=9\nSTORAGE_PATH=/srv/Vidéo Store/\n");

    // Keys already there change in place; the missing ones follow the section's last line.
    WriteSettings(
        "; kept as it is\n[Other]\nSTORAGE_PATH=/elsewhere/\n\n[SETTINGS]\nEXTRA=x\nshow_tooltips=1\n\n"
        "[Tail]\nz=2\n");
    settings.showTooltips = 0;
    // The lower-case show_tooltips is rewritten in place in upper case. The missing keys go after
    // the section's last non-blank line, so the blank line before [Tail] and the STORAGE_PATH
    // under [Other] stay as they were.
    ASSERT_EQ(settings.Save(L"/srv/Vidéo Store/"), 1);
    EXPECT_EQ(ReadText(SettingsPath()),
              "; kept as it is\n[Other]\nSTORAGE_PATH=/elsewhere/\n\n[SETTINGS]\nEXTRA=x\nSHOW_TOOLTIPS=0\n"
              "START_WITH_WIN=0\nSAVE_DEV_LIST_ON_EXIT=1\nLOAD_USB_DEVS=0\nVIDEO_STREAMS_PER_DISPALY=9\n"
              "STORAGE_PATH=/srv/Vidéo Store/\n\n[Tail]\nz=2\n");

    // What reads as something else is written as what it was read as.
    WriteSettings("[SETTINGS]\nSTART_WITH_WIN=5\nVIDEO_STREAMS_PER_DISPALY=3\nSTORAGE_PATH=/srv/old/\n");
    AppSettings loaded;
    std::wstring storage;
    // START_WITH_WIN=5 and a stream count of 3 are held as 1 after this load, and the next save
    // writes those values.
    loaded.Load(storage);
    // A folder name with a line break would make a key of its own: the old value stays, and the log says so.
    testing::LogCapture log;
    // The keys the file lacked are still appended after STORAGE_PATH, and only the storage value
    // is refused.
    ASSERT_EQ(loaded.Save(L"/srv/x\nSTART_WITH_WIN=0/"), 1);
    EXPECT_EQ(log.LinesWith("the storage folder's name has a line break").size(), 1u);
    EXPECT_EQ(ReadText(SettingsPath()),
              "[SETTINGS]\nSTART_WITH_WIN=1\nVIDEO_STREAMS_PER_DISPALY=1\nSTORAGE_PATH=/srv/old/\n"
              "SAVE_DEV_LIST_ON_EXIT=0\nLOAD_USB_DEVS=1\nSHOW_TOOLTIPS=1\n");
}

TEST_F(AppSettingsTest, StartWithWinKeepsTheAutostartEntryInStep) {
    const std::wstring program = ExecutablePath();
    AppSettings settings;
    settings.startWithWin = 1;
    ASSERT_EQ(settings.Save(L""), 1);
    // The same command, the program path plus " /min", must appear both as the stored entry value
    // and as the Exec line of the desktop file.
    EXPECT_EQ(ReadAutostartEntry(kAutoStartValue), program + L" /min");
    EXPECT_EQ(ExecLine(), "Exec=" + ToUtf8(program) + " /min");

    settings.startWithWin = 0;
    ASSERT_EQ(settings.Save(L""), 1);
    EXPECT_EQ(ReadAutostartEntry(kAutoStartValue), std::nullopt);
    EXPECT_EQ(ExecLine(), "");

    // An entry of a program that has moved since is corrected by the next load that finds the flag on, and
    // removed by one that finds it off.
    ASSERT_TRUE(WriteAutostartEntry(kAutoStartValue, L"/old/place/kestrova /min"));
    std::wstring storage;
    WriteSettings("[SETTINGS]\nSTART_WITH_WIN=1\n");
    // Loading repairs the entry as well as Save does, so a moved program gets a correct entry on
    // its next start.
    settings.Load(storage);
    EXPECT_EQ(ReadAutostartEntry(kAutoStartValue), program + L" /min");
    WriteSettings("[SETTINGS]\nSTART_WITH_WIN=0\n");
    settings.Load(storage);
    EXPECT_EQ(ReadAutostartEntry(kAutoStartValue), std::nullopt);
}

TEST_F(AppSettingsTest, TheFlagBecomesOneOnlyWhenTheEntryIsWritten) {
    // The autostart folder's place is taken by a file: no entry can be written.
    ASSERT_TRUE(CreateFolder(FromUtf8(tmp_.native() + "session")));
    // A plain file at session/autostart blocks the autostart folder from being created.
    std::ofstream(tmp_.native() + "session/autostart") << "in the way";
    WriteSettings("[SETTINGS]\nSTART_WITH_WIN=5\n");
    AppSettings settings;
    std::wstring storage;
    settings.Load(storage);
    // Unlike the load table, where 5 became 1, here the value stays 5 because no entry could be
    // written.
    EXPECT_EQ(settings.startWithWin, 5);
    EXPECT_EQ(ReadAutostartEntry(kAutoStartValue), std::nullopt);
}

TEST_F(AppSettingsTest, AFailedSaveLeavesTheOldFileWhole) {
    const std::string old = "[SETTINGS]\nSHOW_TOOLTIPS=0\nSTORAGE_PATH=/srv/old/\n";
    WriteSettings(old);
    AppSettings settings;
    {
        // The braces end the limit before the file is read back. While it lasts, Save returns 0.
        FileSizeLimit fullDisk(16);
        EXPECT_EQ(settings.Save(L"/srv/new/"), 0);
    }
    // The old text is left whole, so a failed save has not truncated or partly rewritten
    // Settings.ini.
    EXPECT_EQ(ReadText(SettingsPath()), old);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(tmp_.native() + "config"))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"Settings.ini"});  // no temporary file stays behind
}

TEST_F(AppSettingsTest, AFileThatCannotBeReadLoadsTheDefaultsAndSaysWhy) {
    // A folder at the file's path makes reading fail with the system's "Is a directory" text,
    // which the log line must quote.
    ASSERT_TRUE(CreateFolder(AppSettings::FilePath()));  // there, but no file to read
    testing::LogCapture log;
    AppSettings settings;
    std::wstring storage = L"/srv/kept/";
    settings.Load(storage);
    EXPECT_EQ(FieldsOf(settings), (Fields{0, 0, 1, 1, 1}));
    EXPECT_EQ(storage, L"/srv/kept/");
    EXPECT_EQ(log.LinesWith("Settings.ini could not be read (Is a directory); the defaults apply").size(), 1u)
        << log.Text();
}

}  // namespace
}  // namespace kestrova
