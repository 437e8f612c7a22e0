/*
 * Keeps registry keys and values in a single file that every operation reads whole. Each operation
 * loads the file under g_storeMutex, changes the tree in memory, and writes it back with
 * WriteFileAtomic and a sync to disk. A key's id is "current-user\" followed by its folded,
 * normalised path, and values are found by their folded names. The session start key never reaches
 * the file: its values are read, written and removed as autostart entries. CopyOut gives the
 * caller the value's type and size, and fills its buffer only when the buffer is large enough.
 */
#include "platform/shell/registry.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/shell/autostart.h"

namespace kestrova {
namespace {

// One change at a time within the process: each reads the file, changes it and writes it back.
std::mutex g_storeMutex;

// A missing or unreadable file gives an empty tree, so Open finds no key and the first Create
// starts a new store.
RegistryTree Load() {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(RegistryFilePath(), bytes)) return {};
    return ParseRegistryFile(bytes);
}

bool Save(const RegistryTree& tree) {
    const std::string text = FormatRegistryFile(tree);
    return WriteFileAtomic(RegistryFilePath(), text.data(), text.size(), Durability::SyncToDisk);
}

// "a/b\\\\c\\" becomes "a\\b\\c".
std::wstring NormalPath(std::wstring_view path) {
    std::wstring out;
    for (wchar_t c : path) {
        if (c == L'/' || c == L'\\') {
            // A separator is added only after a name character, so leading and repeated separators
            // vanish: "/a//b" becomes "a\b".
            if (!out.empty() && out.back() != L'\\') out.push_back(L'\\');
        } else {
            out.push_back(c);
        }
    }
    if (!out.empty() && out.back() == L'\\') out.pop_back();
    return out;
}

// Paths that fold alike name the same key, whatever their spelling.
std::wstring KeyId(std::wstring_view path) {
    return L"current-user\\" + FoldRegistryName(path);
}

// A null `size` with a null `data` asks only for the type and succeeds; a null `size` with a
// buffer cannot be checked and is invalid. `*size` is set to the needed size before the room
// check, so kRegistryMoreData still tells the caller how much to allocate.
long CopyOut(uint32_t valueType, const void* bytes, size_t count, uint32_t* type, void* data,
             uint32_t* size) {
    if (type) *type = valueType;
    if (!size) return data ? kRegistryInvalid : kRegistryOk;
    const uint32_t room = *size;
    *size = uint32_t(count);
    if (!data) return kRegistryOk;
    if (room < count) return kRegistryMoreData;
    if (count) std::memcpy(data, bytes, count);
    return kRegistryOk;
}

long CopyOutText(const std::wstring& text, uint32_t* type, void* data, uint32_t* size) {
    // The terminator is counted: "ab" needs 3 units, which is 12 bytes where wchar_t is 4 bytes.
    return CopyOut(kRegistryText, text.c_str(), (text.size() + 1) * sizeof(wchar_t), type, data, size);
}

// `size` is in bytes, and trailing bytes short of a whole unit are dropped: 10 bytes with a 4-byte
// wchar_t give 2 units. The text ends at its first zero, or at the end when there is none.
std::wstring TextOf(const void* data, uint32_t size) {
    const wchar_t* units = static_cast<const wchar_t*>(data);
    std::wstring text(units, size / sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

}  // namespace

std::wstring RegistryFilePath() {
    return ConfigFolder() + L"Registry.txt";
}

std::string RegistryResultText(long result) {
    switch (result) {
        case kRegistryOk:
            return "done";
        case kRegistryNotFound:
            return "no such key or value";
        case kRegistryMoreData:
            return "the buffer is too small";
        case kRegistryAccessDenied:
            return "access denied";
        case kRegistryInvalid:
            return "a value the store does not hold";
        case kRegistryWriteFailed:
            return "the store's file cannot be written";
    }
    // Values outside the enumeration come back as their number.
    return "registry result " + std::to_string(result);
}

// Only the per-user root has a store. A path that normalises to nothing is refused. The file is
// rewritten only when the key is new, so opening an existing key leaves the file as it is.
long RegistryKey::Create(RegistryRoot root, std::wstring_view path, std::unique_ptr<RegistryKey>& key) {
    if (root != RegistryRoot::kCurrentUser) return kRegistryAccessDenied;
    const std::wstring normal = NormalPath(path);
    if (normal.empty()) return kRegistryInvalid;
    const std::wstring id = KeyId(normal);
    // The folded comparison catches every spelling of the session start key; that key exists
    // without an entry in the file.
    const bool sessionStart = FoldRegistryName(normal) == FoldRegistryName(kSessionStartKey);
    if (!sessionStart) {
        std::lock_guard<std::mutex> g(g_storeMutex);
        RegistryTree tree = Load();
        if (!tree.count(id)) {
            tree[id].path = normal;
            if (!Save(tree)) return kRegistryWriteFailed;
        }
    }
    key.reset(new RegistryKey(id, normal, sessionStart));
    return kRegistryOk;
}

long RegistryKey::Open(RegistryRoot root, std::wstring_view path, std::unique_ptr<RegistryKey>& key) {
    if (root != RegistryRoot::kCurrentUser) return kRegistryAccessDenied;
    const std::wstring normal = NormalPath(path);
    const std::wstring id = KeyId(normal);
    const bool sessionStart = FoldRegistryName(normal) == FoldRegistryName(kSessionStartKey);
    if (!sessionStart) {
        std::lock_guard<std::mutex> g(g_storeMutex);
        // An empty path passes the normalisation here but still finds no key.
        if (normal.empty() || !Load().count(id)) return kRegistryNotFound;
    }
    key.reset(new RegistryKey(id, normal, sessionStart));
    return kRegistryOk;
}

// The session start key takes its value from the autostart entry of that name. Stored text is
// UTF-8 and is handed back as wchar_t units with a terminator, so the reported size is that of the
// converted text, not of the bytes in the file.
long RegistryKey::QueryValue(std::wstring_view name, uint32_t* type, void* data, uint32_t* size) const {
    if (sessionStart_) {
        std::optional<std::wstring> command = ReadAutostartEntry(name);
        return command ? CopyOutText(*command, type, data, size) : kRegistryNotFound;
    }
    std::lock_guard<std::mutex> g(g_storeMutex);
    const RegistryTree tree = Load();
    auto key = tree.find(id_);
    if (key == tree.end()) return kRegistryNotFound;
    auto value = key->second.values.find(FoldRegistryName(name));
    if (value == key->second.values.end()) return kRegistryNotFound;
    const RegistryValue& v = value->second;
    if (v.type == kRegistryText)
        return CopyOutText(
            FromUtf8(std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size())), type,
            data, size);
    return CopyOut(v.type, v.data.data(), v.data.size(), type, data, size);
}

// The value is built before the session start branch, so the type and size checks apply there too,
// and that key then takes only text. The text needs no terminator of its own: TextOf stops at the
// data's end.
long RegistryKey::SetValue(std::wstring_view name, uint32_t type, const void* data, uint32_t size) {
    if (size && !data) return kRegistryInvalid;
    RegistryValue value;
    value.name = name;
    value.type = type;
    switch (type) {
        case kRegistryDword:
            if (size != 4) return kRegistryInvalid;
            value.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + 4);
            break;
        case kRegistryText: {
            const std::string utf8 = ToUtf8(TextOf(data, size));
            value.data.assign(utf8.begin(), utf8.end());
            break;
        }
        case kRegistryBinary:
            value.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
            break;
        default:
            return kRegistryInvalid;
    }
    if (sessionStart_) {
        if (type != kRegistryText) return kRegistryInvalid;
        return WriteAutostartEntry(name, TextOf(data, size)) ? kRegistryOk : kRegistryWriteFailed;
    }
    std::lock_guard<std::mutex> g(g_storeMutex);
    RegistryTree tree = Load();
    // Indexing creates the key again if the file lost it since this object was made; its path is
    // then filled from `path_`.
    RegistryKeyData& key = tree[id_];
    if (key.path.empty()) key.path = path_;
    key.values[FoldRegistryName(name)] = std::move(value);
    return Save(tree) ? kRegistryOk : kRegistryWriteFailed;
}

long RegistryKey::DeleteValue(std::wstring_view name) {
    if (sessionStart_) {
        // Checked first so that a missing entry reports kRegistryNotFound rather than a failed
        // write.
        if (!ReadAutostartEntry(name)) return kRegistryNotFound;
        return RemoveAutostartEntry(name) ? kRegistryOk : kRegistryWriteFailed;
    }
    std::lock_guard<std::mutex> g(g_storeMutex);
    RegistryTree tree = Load();
    auto key = tree.find(id_);
    // erase returns 0 for a name the key does not hold, which is also reported as not found.
    if (key == tree.end() || !key->second.values.erase(FoldRegistryName(name))) return kRegistryNotFound;
    return Save(tree) ? kRegistryOk : kRegistryWriteFailed;
}

}  // namespace kestrova
