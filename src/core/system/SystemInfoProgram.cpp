/*
 * Finds a text store in ini form and reads the setting that names a system-information program
 * from it. systemInfoStorePath picks the store from a test directory or the XDG config
 * directories, readFile loads it whole, and iniValue picks one value by section and key, ignoring
 * ASCII case. readSystemInfoSetting asks for a program path first and looks for a folder key only
 * when no path was found.
 */
#include "core/system/SystemInfoProgram.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr const char* StoreName = "registry-HKEY_LOCAL_MACHINE.ini";
// A value of this many bytes or more counts as not found.
constexpr std::size_t MaxValueBytes = 1024;

std::string& storeDirectoryForTesting()
{
    // The test override; an empty string means the normal search is used.
    static std::string directory;
    return directory;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// Also trims CR, so files with CR LF line ends match. A line of blanks only becomes empty.
std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Loads the whole file as bytes and reports no error; a file that cannot be opened gives empty
// text, which holds no values.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string iniValue(std::string_view text, std::string_view section, std::string_view name, bool* found)
{
    // A three-byte marker at the very start is skipped so that it does not spoil the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    bool inSection = false;
    bool have = false;
    std::string value;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        // A header needs brackets at both ends. Any other section's header turns inSection off, so
        // only keys under the asked section count.
        if (line.front() == '[' && line.back() == ']') {
            inSection = equalsNoCase(trim(line.substr(1, line.size() - 2)), section);
            continue;
        }
        const auto eq = line.find('=');
        if (!inSection || eq == std::string_view::npos || !equalsNoCase(trim(line.substr(0, eq)), name))
            continue;
        std::string_view v = trim(line.substr(eq + 1));
        // One pair of surrounding quotes is removed; for example, PATH = "a b" gives a b.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        // A later line wins, also over a value too long to count.
        have = v.size() < MaxValueBytes;
        // A value of 1023 bytes is kept, while one of 1024 clears the result and found, even when
        // an earlier line had a value.
        value = have ? std::string(v) : std::string();
    }
    if (found)
        *found = have;
    return value;
}

std::string systemInfoStorePath()
{
    if (!storeDirectoryForTesting().empty())
        return storeDirectoryForTesting() + "/" + StoreName;
    std::vector<std::string> dirs;
    // Entries are taken in order, split at colons, and empty or relative entries are skipped.
    if (const char* x = std::getenv("XDG_CONFIG_DIRS")) {
        std::stringstream in(x);
        for (std::string dir; std::getline(in, dir, ':');)
            if (!dir.empty() && dir.front() == '/')
                dirs.push_back(dir);
    }
    // Set-up registers into /etc/xdg, so it is always looked at.
    dirs.push_back("/etc/xdg");
    for (const auto& dir : dirs) {
        std::error_code ec;
        const std::string path = dir + "/Cardeno/" + StoreName;
        if (std::filesystem::is_regular_file(path, ec))
            return path;
    }
    // When no store exists, the path in the last directory is returned; reading it then finds no
    // values.
    return dirs.back() + "/Cardeno/" + StoreName;
}

SystemInfoSetting readSystemInfoSetting()
{
    const std::string text = readFile(systemInfoStorePath());
    SystemInfoSetting setting;
    // A path found even with an empty value stops the fallback, and hasFolder then stays at its
    // default.
    setting.program = iniValue(text, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", &setting.hasProgram);
    if (!setting.hasProgram)
        setting.folder = iniValue(text, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", &setting.hasFolder);
    return setting;
}

// The constructor points the search at directory, and the destructor clears it again.
SystemInfoStoreForTesting::SystemInfoStoreForTesting(const std::string& directory)
{
    storeDirectoryForTesting() = directory;
}

SystemInfoStoreForTesting::~SystemInfoStoreForTesting() { storeDirectoryForTesting().clear(); }
