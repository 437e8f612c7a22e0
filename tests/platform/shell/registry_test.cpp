/*
 * Tests a value store kept in a file whose location follows the KESTROVA_CONFIG_DIR variable,
 * which the fixture points at a fresh temporary folder. Keys are created or opened under a root,
 * then values are set, queried and deleted through the key; the tests expect names and paths to
 * match regardless of case and separator spelling. Writes are expected to go through a temporary
 * file that is renamed over the store, so the failure tests block that rename or kill a writer
 * part-way. The fixture's helpers wrap four-byte dword access.
 */
#include "platform/shell/registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace kestrova {
namespace {

// The key most tests write to; it lives in the temporary folder's store, so no test sees another's
// values.
constexpr wchar_t kHintsKey[] = L"Software\\BRANTLOW\\Kestrova\\2";

class RegistryTest : public ::testing::Test {
protected:
    // Failure is only an EXPECT, so the returned pointer can be null and the caller's use of it is
    // what stops the test.
    std::unique_ptr<RegistryKey> CreateKey(std::wstring_view path = kHintsKey) {
        std::unique_ptr<RegistryKey> key;
        EXPECT_EQ(RegistryKey::Create(RegistryRoot::kCurrentUser, path, key), kRegistryOk);
        return key;
    }
    // Always hands over exactly four bytes; a two-byte dword is rejected.
    static long SetDword(RegistryKey& key, std::wstring_view name, uint32_t value) {
        return key.SetValue(name, kRegistryDword, &value, 4);
    }
    // Yields nothing both when the value is missing and when it has another type, so a wrong-typed
    // value compares equal to std::nullopt just as a missing one does.
    static std::optional<uint32_t> GetDword(const RegistryKey& key, std::wstring_view name) {
        uint32_t value = 0, type = 0, size = 4;
        if (key.QueryValue(name, &type, &value, &size) != kRegistryOk || type != kRegistryDword) return {};
        return value;
    }
    // Writes raw text straight to the store file, bypassing the key API, so the parser can be fed
    // lines the API would never write.
    void WriteStore(const std::string& text) { std::ofstream(ToUtf8(RegistryFilePath())) << text; }

    // tmp_ must be declared before config_: members are built in declaration order, and config_'s
    // initializer reads tmp_.native().
    TempFolder tmp_;
    ScopedEnv config_{"KESTROVA_CONFIG_DIR", tmp_.native().c_str()};
};

struct StoredCase {
    const char* what;
    std::wstring name;
    uint32_t type;
    std::vector<uint8_t> bytes;  // as handed to SetValue and expected back
};

// Includes the terminator, so L"" gives sizeof(wchar_t) bytes and L"-" gives twice that (8 bytes
// where wchar_t is 4 bytes wide).
std::vector<uint8_t> WideBytes(const std::wstring& text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.c_str());
    return std::vector<uint8_t>(p, p + (text.size() + 1) * sizeof(wchar_t));
}

TEST_F(RegistryTest, EveryValueTypeSurvivesTheStore) {
    // Every byte value from 0 to 255, so any byte the store's text encoding might mishandle shows
    // up.
    std::vector<uint8_t> allBytes(256);
    for (int i = 0; i < 256; ++i) allBytes[i] = uint8_t(i);
    // Edge cases: the largest dword, empty text and empty binary, a name that is a lone dash, the
    // unnamed value, and a name holding a percent escape, brackets, a tab and a non-ASCII letter.
    const StoredCase cases[] = {
        {"dword", L"StorageMsg", kRegistryDword, {0, 0, 0, 0}},
        {"largest dword", L"firstrun", kRegistryDword, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"text", L"Path", kRegistryText, WideBytes(L"/opt/Café [1]/kestrova 100% /min\n-")},
        {"empty text", L"Empty", kRegistryText, WideBytes(L"")},
        {"a bare dash", L"-", kRegistryText, WideBytes(L"-")},
        {"binary", L"Window Place", kRegistryBinary, allBytes},
        {"empty binary", L"Nothing", kRegistryBinary, {}},
        {"unnamed", L"", kRegistryDword, {7, 0, 0, 0}},
        {"odd name", L"a%20b [x] \t\u00e9", kRegistryDword, {1, 2, 3, 4}},
    };
    auto key = CreateKey();
    for (const StoredCase& c : cases)
        ASSERT_EQ(key->SetValue(c.name, c.type, c.bytes.data(), uint32_t(c.bytes.size())), kRegistryOk)
            << c.what;

    // Every read goes to the file again; a second handle of another spelling sees the same key.
    std::unique_ptr<RegistryKey> again;
    // Lower case, forward slashes, a doubled separator and a trailing one, all expected to resolve
    // to the key created above.
    ASSERT_EQ(RegistryKey::Open(RegistryRoot::kCurrentUser, L"software/brantlow//KESTROVA/2/", again),
              kRegistryOk);
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t type = 0, size = 0;
        // With a null buffer only the type and the size needed are returned.
        ASSERT_EQ(again->QueryValue(c.name, &type, nullptr, &size), kRegistryOk);
        EXPECT_EQ(type, c.type);
        ASSERT_EQ(size, c.bytes.size());
        // Three spare bytes filled with 0xAA; only the first `size` bytes are compared, so bytes
        // written past the value would not be caught here, only a wrong length or content.
        std::vector<uint8_t> read(size + 3, 0xAA);
        ASSERT_EQ(again->QueryValue(c.name, nullptr, read.data(), &size), kRegistryOk);
        EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + size), c.bytes);
    }
    EXPECT_EQ(GetDword(*again, L"STORAGEMSG"), 0u);  // names match without regard to case
}

TEST_F(RegistryTest, MissingValuesSmallBuffersAndBadWritesAreReported) {
    auto key = CreateKey();
    ASSERT_EQ(SetDword(*key, L"MaskingMsg", 1), kRegistryOk);
    const std::wstring text = L"twelve chars";
    // The text is stored without its terminator: 12 characters, 12 * sizeof(wchar_t) bytes.
    ASSERT_EQ(key->SetValue(L"Text", kRegistryText, text.c_str(), uint32_t(text.size() * sizeof(wchar_t))),
              kRegistryOk);

    // An 8-byte buffer is too small, so the query must report more data, set size to the full
    // length (13 characters with the added terminator) and leave the buffer unchanged.
    uint32_t type = 0, size = 8;
    wchar_t small[2] = {L'x', L'y'};
    EXPECT_EQ(key->QueryValue(L"Text", &type, small, &size), kRegistryMoreData);
    EXPECT_EQ(size, (text.size() + 1) * sizeof(wchar_t));  // the terminator is added on reading
    EXPECT_EQ(small[0], L'x');
    size = 4;
    EXPECT_EQ(key->QueryValue(L"StreamingMsg", &type, small, &size), kRegistryNotFound);

    // Three bad writes: a dword of two bytes, type 2, which is none of the kinds tested here, and
    // null data with a nonzero length; none may leave a value behind.
    const uint16_t shortValue = 1;
    EXPECT_EQ(key->SetValue(L"Short", kRegistryDword, &shortValue, 2), kRegistryInvalid);
    EXPECT_EQ(key->SetValue(L"Other", 2, "x", 1), kRegistryInvalid);
    EXPECT_EQ(key->SetValue(L"Null", kRegistryBinary, nullptr, 4), kRegistryInvalid);
    EXPECT_EQ(GetDword(*key, L"Short"), std::nullopt);

    // Deletion matches names regardless of case; a second delete finds nothing.
    EXPECT_EQ(key->DeleteValue(L"maskingmsg"), kRegistryOk);
    EXPECT_EQ(key->DeleteValue(L"MaskingMsg"), kRegistryNotFound);
    EXPECT_EQ(GetDword(*key, L"MaskingMsg"), std::nullopt);
}

TEST_F(RegistryTest, KeysAreOpenedOnlyWhereTheStoreHasThem) {
    std::unique_ptr<RegistryKey> key;
    // Opening never creates a key; the local-machine root is refused for both create and open, and
    // a path made only of separators is invalid and leaves the pointer null.
    EXPECT_EQ(RegistryKey::Open(RegistryRoot::kCurrentUser, L"Software\\BRANTLOW\\Kestrova\\2102", key),
              kRegistryNotFound);
    EXPECT_EQ(RegistryKey::Create(RegistryRoot::kLocalMachine, L"Software\\BRANTLOW\\Kestrova\\2102", key),
              kRegistryAccessDenied);
    EXPECT_EQ(RegistryKey::Open(RegistryRoot::kLocalMachine, kHintsKey, key), kRegistryAccessDenied);
    EXPECT_EQ(RegistryKey::Create(RegistryRoot::kCurrentUser, L"\\/", key), kRegistryInvalid);
    EXPECT_FALSE(key);
    CreateKey(L"Software\\BRANTLOW\\Kestrova\\2102");
    EXPECT_EQ(RegistryKey::Open(RegistryRoot::kCurrentUser, L"Software\\BRANTLOW\\Kestrova\\2102", key),
              kRegistryOk);
    EXPECT_EQ(GetDword(*key, L"firstrun"), std::nullopt);  // a new key holds nothing
}

TEST_F(RegistryTest, DamagedLinesCostOnlyThemselves) {
    // The store is lines of the form "[root path]" opening a section and "type name value" inside
    // it. Each malformed value line is dropped alone, the line after the unclosed section header
    // is not kept in the section before it, and a final line with no line end is still read.
    WriteStore(
        "# Kestrova registry store\n"
        "[current-user Software\\BRANTLOW\\Kestrova\\2]\n"
        "dword StorageMsg 0\n"
        "dword Negative -1\n"
        "dword TooLarge 4294967296\n"
        "dword Words 1 2\n"
        "binary OddHex abc\n"
        "text BadEscape %zz\n"
        "colour Kind 1\n"
        "dword MaskingMsg 1\n"
        "[current-user no closing bracket\n"
        "dword Orphan 5\n"
        "[current-user Software\\BRANTLOW\\Kestrova\\2102]\n"
        "dword firstrun 1");  // the last line has no line end: a write cut short
    auto hints = CreateKey();
    EXPECT_EQ(GetDword(*hints, L"StorageMsg"), 0u);
    EXPECT_EQ(GetDword(*hints, L"MaskingMsg"), 1u);
    for (const wchar_t* damaged :
         {L"Negative", L"TooLarge", L"Words", L"OddHex", L"BadEscape", L"Kind", L"Orphan"}) {
        uint32_t size = 0;
        EXPECT_EQ(hints->QueryValue(damaged, nullptr, nullptr, &size), kRegistryNotFound) << ToUtf8(damaged);
    }
    EXPECT_EQ(GetDword(*CreateKey(L"Software\\BRANTLOW\\Kestrova\\2102"), L"firstrun"), 1u);
}

TEST_F(RegistryTest, AStoreThatCannotBeWrittenLeavesTheValueUnset) {
    auto key = CreateKey();
    ASSERT_TRUE(RemoveFile(RegistryFilePath()));
    // With a folder where the store file was, no write can land: the failed set leaves no value
    // behind, and creating a new key fails too, since that also needs a write.
    ASSERT_TRUE(CreateFolder(RegistryFilePath()));  // nothing can be renamed over a folder
    EXPECT_EQ(SetDword(*key, L"StorageMsg", 0), kRegistryWriteFailed);
    EXPECT_EQ(GetDword(*key, L"StorageMsg"), std::nullopt);
    std::unique_ptr<RegistryKey> other;
    EXPECT_EQ(RegistryKey::Create(RegistryRoot::kCurrentUser, L"Software\\Other", other),
              kRegistryWriteFailed);
}

TEST_F(RegistryTest, ACrashBetweenWriteAndRenameLosesNothingThatWasStored) {
    auto key = CreateKey();
    ASSERT_EQ(SetDword(*key, L"StreamingMsg", 1), kRegistryOk);
    // A writer killed at any moment: before, during or after writing its temporary file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child keeps writing an ever-rising counter until it is killed, at whatever point of a
    // write it has reached.
    if (child == 0) {
        for (uint32_t i = 1;; ++i) SetDword(*key, L"Counter", i);
    }
    // The parent's key sees the child's writes because every read goes to the file.
    testing::WaitUntil([&] { return GetDword(*key, L"Counter").value_or(0) >= 50; });
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    // Whatever the kill interrupted, the value read earlier and the unrelated value stored before
    // the fork are both still there.
    const uint32_t counter = GetDword(*key, L"Counter").value_or(0);
    EXPECT_GE(counter, 50u);
    EXPECT_EQ(GetDword(*key, L"StreamingMsg"), 1u);
    // A temporary file left behind with half a store in it is not read, and the next write still works.
    std::ofstream(ToUtf8(RegistryFilePath()) + ".tmp99999-0")
        << "[current-user Software\\BRANTLOW\\Kestrova\\2]\ndword Counter 7";
    ASSERT_EQ(SetDword(*key, L"MaskingMsg", 0), kRegistryOk);
    EXPECT_EQ(GetDword(*key, L"Counter"), counter);
    EXPECT_EQ(GetDword(*key, L"MaskingMsg"), 0u);
}

}  // namespace
}  // namespace kestrova
