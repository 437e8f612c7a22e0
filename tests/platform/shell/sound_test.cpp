/*
 * Tests the sound player's calls (PlaySoundFile, StopSound, SoundPlaying, SetSoundDevice,
 * FindSoundFile) by sending all output to an ALSA file device in a temporary folder. Each test
 * then compares the bytes written there with the samples of WAV files it built. The fixture points
 * the player at that device before every test, and afterwards it stops any sound and resets the
 * device, so each test starts with nothing playing. A test waits for playback either with the
 * kSoundWait flag or by polling the output file's size. Cases cover several sample formats,
 * looping, the no-stop flag, refused files, a missing device and how bare names are looked up.
 */
#include "platform/shell/sound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/shell/wav_file.h"
#include "tests/platform/shell/debug_lines.h"
#include "tests/platform/shell/wav_builder.h"
#include "tests/support/alsa_file_sink.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace kestrova {
namespace {

// Plays through ALSA's own file plugin: everything the program plays lands in `played` as raw samples,
// written as fast as the program writes them.
class SoundTest : public ::testing::Test {
protected:
    // Every test's output lands in the one file named by Played(), through the device string alsa_
    // builds for it.
    void SetUp() override { SetSoundDevice(alsa_.Device(Played())); }
    void TearDown() override {
        // Stopping before the device is reset means a loop left running by a failed test ends
        // inside that test.
        StopSound();
        SetSoundDevice("");
    }

    std::string Played() const { return tmp_.native() + "played.raw"; }
    std::vector<uint8_t> PlayedBytes() const {
        std::vector<uint8_t> bytes;
        // Before anything plays, the file does not exist and the read fails, so the caller gets an
        // empty vector rather than whatever the failed read left behind.
        if (!ReadWholeFile(FromUtf8(Played()), bytes)) bytes.clear();  // nothing played yet
        return bytes;
    }
    size_t PlayedSize() const {
        struct stat st {};
        // Only the size is read, so this can be polled cheaply while a loop is still writing; a
        // file not yet created counts as zero.
        return stat(Played().c_str(), &st) == 0 ? size_t(st.st_size) : 0;
    }

    std::wstring WriteWav(const std::wstring& name, const WavSpec& spec,
                          const std::vector<uint8_t>& samples) {
        std::vector<uint8_t> wav = MakeWav(spec, samples);
        std::wstring path = tmp_.path() + name;
        // EXPECT rather than ASSERT because the helper returns a value; on a failed write the path
        // is still returned, and the play call that follows then fails the test.
        EXPECT_TRUE(WriteFileAtomic(path, wav.data(), wav.size()));
        return path;
    }

    // The samples played are `samples` once, then at most the silence that fills the device's last period.
    static void ExpectPlayedOnce(const std::vector<uint8_t>& played, const std::vector<uint8_t>& samples,
                                 uint8_t silence) {
        // ASSERT, so that std::equal below never reads past the end of `played`.
        ASSERT_GE(played.size(), samples.size());
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), played.begin()));
        // The silence bytes in the tail must number exactly the tail's length, so any other byte
        // after the samples fails; an empty tail gives 0 == 0.
        EXPECT_EQ(std::count(played.begin() + samples.size(), played.end(), silence),
                  std::ptrdiff_t(played.size() - samples.size()));
    }

    TempFolder tmp_;
    AlsaFileSink alsa_{tmp_.native()};
};

TEST_F(SoundTest, PlaysTheFileSamplesInTheirOwnFormat) {
    // Each case pairs a WAV spec with the byte the device pads its last period with.
    const std::pair<WavSpec, uint8_t> cases[] = {
        {{1, 1, 8000, 16, 1}, 0x00},
        {{1, 2, 22050, 8, 1}, 0x80},  // unsigned 8-bit silence is the middle value
        {{1, 2, 48000, 24, 1}, 0x00},
        {{3, 1, 16000, 32, 1}, 0x00},
    };
    for (const auto& [spec, silence] : cases) {
        SCOPED_TRACE(spec.bits);
        // Whole frames only: for 2 channels of 24 bits this is 2 * 24 / 8 * 5000 = 30000 bytes, or
        // 5000 frames.
        const std::vector<uint8_t> samples = TestSamples(size_t(spec.channels) * spec.bits / 8 * 5000);
        // Every case rewrites tone.wav and expects its own samples at the very start of the played
        // file, so each play must begin the output afresh.
        ASSERT_TRUE(PlaySoundFile(WriteWav(L"tone.wav", spec, samples), kSoundWait));
        EXPECT_FALSE(SoundPlaying());
        ExpectPlayedOnce(PlayedBytes(), samples, silence);
    }
}

TEST_F(SoundTest, LoopsWithoutWaitingUntilStopped) {
    const std::vector<uint8_t> samples = TestSamples(3000);
    ASSERT_TRUE(PlaySoundFile(WriteWav(L"loop.wav", {}, samples), kSoundLoop));
    EXPECT_TRUE(SoundPlaying());
    // Waits for four full passes of the loop, so the wrap from the last sample back to the first
    // is checked three times.
    testing::WaitUntil([&] { return PlayedSize() >= 4 * samples.size(); });
    StopSound();
    EXPECT_FALSE(SoundPlaying());
    const std::vector<uint8_t> played = PlayedBytes();
    ASSERT_GE(played.size(), 4 * samples.size());
    // Byte i must equal samples[i % size]; for example, with 3000 samples byte 3005 is compared
    // with samples[5].
    for (size_t i = 0; i < 4 * samples.size(); ++i) ASSERT_EQ(played[i], samples[i % samples.size()]) << i;
    EXPECT_EQ(PlayedSize(), played.size());  // nothing more after the stop
}

TEST_F(SoundTest, NoStopLeavesAPlayingSoundAloneOtherwiseTheNewOneReplacesIt) {
    const std::wstring first = WriteWav(L"first.wav", {}, TestSamples(2000, 1));
    const std::vector<uint8_t> second = TestSamples(2000, 99);
    const std::wstring secondPath = WriteWav(L"second.wav", {}, second);

    ASSERT_TRUE(PlaySoundFile(first, kSoundLoop));
    // With kSoundNoStop, the request is refused while the first sound loops, and the first sound
    // keeps playing.
    EXPECT_FALSE(PlaySoundFile(secondPath, kSoundLoop | kSoundNoStop | kSoundWait));
    EXPECT_TRUE(SoundPlaying());

    // Without kSoundNoStop, the new sound replaces the loop, and kSoundWait returns only after it
    // ends.
    ASSERT_TRUE(PlaySoundFile(secondPath, kSoundWait));
    EXPECT_FALSE(SoundPlaying());
    ExpectPlayedOnce(PlayedBytes(), second, 0);  // the device was opened afresh for the second sound

    ASSERT_TRUE(PlaySoundFile(first, kSoundLoop));
    StopSound();
    EXPECT_TRUE(PlaySoundFile(secondPath, kSoundNoStop | kSoundWait));  // nothing plays after a stop
}

TEST_F(SoundTest, FilesThatCannotPlayAreRefusedAndSaidSo) {
    DebugLines debug;
    const std::wstring notWav = tmp_.path() + L"text.wav";
    ASSERT_TRUE(WriteFileAtomic(notWav, "hello", 5));
    // The missing file and the empty name each log "cannot find"; the text file is the only one
    // that logs "not a playable WAV".
    EXPECT_FALSE(PlaySoundFile(tmp_.path() + L"missing.wav", kSoundLoop));
    EXPECT_FALSE(PlaySoundFile(notWav, kSoundLoop));
    EXPECT_FALSE(PlaySoundFile(L"", kSoundLoop));
    EXPECT_FALSE(SoundPlaying());
    EXPECT_EQ(debug.Count("cannot find"), 2);
    EXPECT_EQ(debug.Count("not a playable WAV"), 1);
}

TEST_F(SoundTest, WithoutASoundDevicePlaysNothingAndSaysSoOnce) {
    DebugLines debug;
    const std::wstring wav = WriteWav(L"tone.wav", {}, TestSamples(200));
    // Both calls fail, but the missing device is logged once, and no output file is ever created.
    SetSoundDevice("kestrova_no_such_device");
    EXPECT_FALSE(PlaySoundFile(wav, kSoundLoop));
    EXPECT_FALSE(PlaySoundFile(wav, kSoundLoop | kSoundNoStop));
    EXPECT_FALSE(SoundPlaying());
    EXPECT_EQ(debug.Count("no sound device"), 1);
    EXPECT_FALSE(FileExists(FromUtf8(Played())));
}

// Runs the test body in another current folder and comes back.
class InFolder {
public:
    // getcwd with a null buffer allocates the string, which the destructor frees after changing
    // back to that folder.
    explicit InFolder(const std::string& folder) : old_(getcwd(nullptr, 0)) {
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    ~InFolder() {
        EXPECT_EQ(chdir(old_), 0);
        free(old_);
    }

private:
    char* old_;
};

TEST_F(SoundTest, BareNamesAreFoundInTheCurrentFolderThenInTheDataFolder) {
    ASSERT_TRUE(CreateFolder(tmp_.path() + L"current"));
    ASSERT_TRUE(CreateFolder(tmp_.path() + L"data"));
    for (const char* file : {"current/both.wav", "data/both.wav", "data/shipped.wav", "current/local.wav"})
        ASSERT_TRUE(WriteFileAtomic(tmp_.path() + FromUtf8(file), "x", 1));
    ScopedEnv data("KESTROVA_DATA_DIR", (tmp_.native() + "data").c_str());
    InFolder current(tmp_.native() + "current");

    // A name found in the current folder comes back unchanged, one found only in the data folder
    // comes back as its full path, and anything else comes back empty.
    const std::pair<const wchar_t*, std::wstring> cases[] = {
        {L"both.wav", L"both.wav"},
        {L"local.wav", L"local.wav"},
        {L"shipped.wav", tmp_.path() + L"data/shipped.wav"},
        {L"absent.wav", L""},
        {L"./shipped.wav", L""},  // a name with a folder is taken as it is
        {L"", L""},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(FindSoundFile(name), expected) << ToUtf8(name);
}

TEST_F(SoundTest, TheShippedAlarmSoundsPlayByTheirBareNames) {
    ScopedEnv data("KESTROVA_DATA_DIR", nullptr);  // the data folder is the executable's own
    // The current folder is the empty temporary folder, so the names can only be found in the data
    // folder.
    InFolder elsewhere(tmp_.native());
    for (const wchar_t* name : {L"alarm_beep.wav", L"alarm_sirene.wav"}) {
        SCOPED_TRACE(ToUtf8(name));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(FolderOf(ExecutablePath()) + name, bytes));
        EXPECT_LT(bytes.size(), 64u * 1024);
        WavSound shipped;
        ASSERT_TRUE(ParseWav(bytes, shipped));
        // rate / 4 * bytesPerFrame bytes is a quarter second; at 8000 Hz with 2-byte frames that
        // is 2000 * 2 = 4000 bytes.
        EXPECT_GT(shipped.samples.size(), shipped.rate / 4 * shipped.bytesPerFrame);  // over a quarter second
        ASSERT_TRUE(PlaySoundFile(name, kSoundWait));
        ExpectPlayedOnce(PlayedBytes(), shipped.samples, 0);
    }
}

}  // namespace
}  // namespace kestrova
