/*
 * Emulates the registry's read-only calls over text stores, with one INI-style file per root key.
 * RegOpenKeyEx parses the whole store on every open, checks that the key exists and that only read
 * access is asked for, and keeps a snapshot of the key's values under a fresh handle.
 * RegQueryValueEx answers from that snapshot, and RegCloseKey drops it. Handles and the store
 * directory live in one process-wide state, so a change to a file is seen only by keys opened
 * after it.
 */
#include "platform/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace Registry {

namespace {

struct Value
{
    std::string name;
    std::uint32_t type = REG_NONE;
    std::vector<std::uint8_t> data;
};

struct OpenKey
{
    HKEY root = 0;
    std::string path;
    std::vector<Value> values;
};

struct State
{
    std::string storeDirectory;
    std::map<HKEY, OpenKey> open;
    // Handles count up from here, skipping zero, the root handles and any handle still in use.
    HKEY nextHandle = 0x1000;
};

State& state()
{
    static State s;
    return s;
}

// The root keys are exactly the handles named here. Any other handle must be one opened earlier.
const char* rootName(HKEY root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
        return "HKEY_USERS";
    default:
        return nullptr;
    }
}

// Only A to Z are folded, so names compare case-insensitively for ASCII letters alone.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

bool startsWithNoCase(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Accepts bare hex digits only, up to maxDigits of them: "1F" gives 31, while "" and "0x1F" give
// nothing. Eight digits always fit in 32 bits.
std::optional<std::uint32_t> parseHex(const std::string& digits, std::size_t maxDigits)
{
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    std::uint32_t n = 0;
    for (char c : digits) {
        const char l = lowerAscii(c);
        int d;
        if (l >= '0' && l <= '9')
            d = l - '0';
        else if (l >= 'a' && l <= 'f')
            d = l - 'a' + 10;
        else
            return std::nullopt;
        n = n * 16 + static_cast<std::uint32_t>(d);
    }
    return n;
}

// The right-hand side of "name=..." as a typed value; nothing when malformed.
std::optional<Value> parseValue(const std::string& text)
{
    Value v;
    // "dword:0000002a" stores 42 as four bytes, least significant first: 2A 00 00 00.
    if (startsWithNoCase(text, "dword:")) {
        const auto n = parseHex(trim(text.substr(6)), 8);
        if (!n)
            return std::nullopt;
        v.type = REG_DWORD;
        for (int i = 0; i < 4; ++i)
            v.data.push_back(static_cast<std::uint8_t>((*n >> (8 * i)) & 0xFF));
        return v;
    }
    if (startsWithNoCase(text, "hex:") || startsWithNoCase(text, "hex(")) {
        std::string bytes;
        // text[3] is ':' for "hex:" and '(' for "hex(N):". For example, "hex(7):41,00" gives type
        // 7 and the bytes 41 00.
        if (lowerAscii(text[3]) == ':') {
            v.type = REG_BINARY;
            bytes = text.substr(4);
        } else {
            const auto close = text.find("):");
            // A missing "):" or a type that is not hex rejects the whole value.
            const auto type = close == std::string::npos ? std::nullopt : parseHex(text.substr(4, close - 4), 8);
            if (!type)
                return std::nullopt;
            v.type = *type;
            bytes = text.substr(close + 2);
        }
        std::stringstream in(bytes);
        // Any empty or over-long byte item, as in "01,,02", rejects the value, while an empty list
        // gives an empty value.
        for (std::string item; std::getline(in, item, ',');) {
            const auto b = parseHex(trim(item), 2);
            if (!b)
                return std::nullopt;
            v.data.push_back(static_cast<std::uint8_t>(*b));
        }
        return v;
    }
    // Any other text is a string. Surrounding quotes are dropped without escape handling and a
    // terminating zero byte is stored, so "abc" takes 4 bytes.
    std::string s = text;
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    v.type = REG_SZ;
    v.data.assign(s.begin(), s.end());
    v.data.push_back(0);
    return v;
}

struct Store
{
    std::vector<std::string> keys;                    // every section named in the store
    std::map<std::string, std::vector<Value>> values; // by lower-case key path
};

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), lowerAscii);
    return s;
}

// Reads a whole store; an error code when it cannot be read.
long readStore(const std::string& path, Store& store)
{
    std::error_code ec;
    // A missing file is reported differently from a file that exists but cannot be opened.
    if (!std::filesystem::exists(path, ec))
        return ERROR_FILE_NOT_FOUND;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ERROR_ACCESS_DENIED;
    std::string section;
    bool first = true;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only the first line can begin with these three marker bytes, and they are stripped
        // there.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first = false;
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        // A section header names the key that the following values belong to. Values before any
        // header go under the empty key path.
        if (t.front() == '[' && t.back() == ']') {
            section = trim(t.substr(1, t.size() - 2));
            store.keys.push_back(section);
            continue;
        }
        const auto eq = t.find('=');
        // Lines without '=' and values that fail to parse are skipped quietly rather than treated
        // as errors.
        if (eq == std::string::npos)
            continue;
        auto value = parseValue(trim(t.substr(eq + 1)));
        if (!value)
            continue;
        value->name = trim(t.substr(0, eq));
        // Values are grouped by the lower-cased section name, so [A\B] and [a\b] share one list.
        auto& list = store.values[lower(section)];
        // A name given twice: the later line counts.
        std::erase_if(list, [&](const Value& v) { return equalsNoCase(v.name, value->name); });
        list.push_back(std::move(*value));
    }
    // Only a stream failure fails the read; malformed lines never do.
    if (in.bad())
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

bool keyExists(const Store& store, const std::string& path)
{
    // The empty path stands for the root itself, so it always exists.
    if (path.empty())
        return true;
    return std::any_of(store.keys.begin(), store.keys.end(), [&](const std::string& key) {
        // A key exists when a section names it exactly or lies below it. [A\B] makes A exist, but
        // [AB] does not, because the next character must be a backslash.
        return equalsNoCase(key, path)
            || (startsWithNoCase(key, path) && key.size() > path.size() && key[path.size()] == '\\');
    });
}

std::string configHome()
{
    // XDG_CONFIG_HOME is used only when it is absolute. Otherwise the home directory's .config is
    // used, which becomes "/.config" when HOME is unset.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/')
        return x;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

std::vector<std::string> systemConfigDirs()
{
    std::vector<std::string> dirs;
    if (const char* x = std::getenv("XDG_CONFIG_DIRS")) {
        std::stringstream in(x);
        // Relative and empty entries are ignored.
        for (std::string dir; std::getline(in, dir, ':');)
            if (!dir.empty() && dir.front() == '/')
                dirs.push_back(dir);
    }
    // Set-up registers into /etc/xdg, so it is always looked at.
    dirs.push_back("/etc/xdg");
    return dirs;
}

} // namespace

std::string storePath(HKEY root)
{
    const char* name = rootName(root);
    if (!name)
        return {};
    const std::string file = std::string("registry-") + name + ".ini";
    // A store directory set for tests holds the files of all roots side by side.
    if (!state().storeDirectory.empty())
        return state().storeDirectory + "/" + file;
    if (root == HKEY_CURRENT_USER)
        return configHome() + "/Cardeno/" + file;
    const auto dirs = systemConfigDirs();
    // For the other roots, the first system config directory that already holds the file is used.
    // Failing that, the path under /etc/xdg is returned even though the file is not there.
    for (const auto& dir : dirs) {
        std::error_code ec;
        const std::string path = dir + "/Cardeno/" + file;
        if (std::filesystem::exists(path, ec))
            return path;
    }
    return dirs.back() + "/Cardeno/" + file;
}

void setStoreDirectory(const std::string& directory) { state().storeDirectory = directory; }

std::size_t openKeyCount() { return state().open.size(); }

long RegOpenKeyEx(HKEY key, const std::string& subKey, std::uint32_t options, std::uint32_t samDesired, HKEY* result)
{
    (void)options;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = 0;

    HKEY root = key;
    std::string path = subKey;
    // A handle that is not a root is a key opened earlier. The sub-key is resolved under that
    // key's root and path, with a backslash joining them only when both are non-empty.
    if (!rootName(key)) {
        const auto parent = state().open.find(key);
        if (parent == state().open.end())
            return ERROR_INVALID_HANDLE;
        root = parent->second.root;
        path = parent->second.path.empty() ? subKey
            : subKey.empty()               ? parent->second.path
                                           : parent->second.path + "\\" + subKey;
    }

    Store store;
    // The whole store is reread on every open, so a missing or unreadable file fails the open with
    // that file's error.
    if (const long rc = readStore(storePath(root), store); rc != ERROR_SUCCESS)
        return rc;
    if (!keyExists(store, path))
        return ERROR_FILE_NOT_FOUND;

    // Reading is all the stores allow (GENERIC_READ and the view flags too).
    constexpr std::uint32_t readable = KEY_READ | 0x0100 | 0x0200 | 0x80000000u;
    // Existence is checked first, so a missing key reports not found even when more than read
    // access was requested.
    if ((samDesired & ~readable) != 0)
        return ERROR_ACCESS_DENIED;

    OpenKey open{root, path, {}};
    // The values are copied, so later changes to the store do not reach this handle.
    if (const auto found = store.values.find(lower(path)); found != store.values.end())
        open.values = found->second;

    auto& s = state();
    while (s.open.count(s.nextHandle) != 0 || s.nextHandle == 0 || rootName(s.nextHandle))
        ++s.nextHandle;
    *result = s.nextHandle++;
    s.open.emplace(*result, std::move(open));
    return ERROR_SUCCESS;
}

long RegQueryValueEx(HKEY key, const std::string& valueName, std::uint32_t* type, std::uint8_t* data,
                     std::uint32_t* dataSize)
{
    const auto open = state().open.find(key);
    if (open == state().open.end())
        return ERROR_INVALID_HANDLE;
    // Data without a size to bound it is refused. Passing no data but a size just asks for the
    // size.
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    const auto& values = open->second.values;
    const auto value
        = std::find_if(values.begin(), values.end(), [&](const Value& v) { return equalsNoCase(v.name, valueName); });
    if (value == values.end())
        return ERROR_FILE_NOT_FOUND;

    if (type)
        *type = value->type;
    const auto size = static_cast<std::uint32_t>(value->data.size());
    // A buffer that is too small gets the needed size back and nothing is copied. A 4-byte buffer
    // holds "abc" with its zero byte, while a 3-byte buffer returns ERROR_MORE_DATA with the size
    // set to 4.
    if (data && *dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (data)
        std::copy(value->data.begin(), value->data.end(), data);
    if (dataSize)
        *dataSize = size;
    return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key)
{
    // Closing a root succeeds and changes nothing. Closing an unknown or already closed handle
    // fails.
    if (rootName(key))
        return ERROR_SUCCESS;
    return state().open.erase(key) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

} // namespace Registry
