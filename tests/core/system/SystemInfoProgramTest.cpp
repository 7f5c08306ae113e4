/*
 * Checks how one value is read from INI-style text, and how the system information setting and its
 * store path are built on that reading. The first test runs a table of cases through iniValue. The
 * second rewrites the store file to hold a program entry, a folder entry, or no file at all. The
 * third points XDG_CONFIG_DIRS at temporary directories to see which store file
 * systemInfoStorePath picks.
 */
#include "core/system/SystemInfoProgram.h"

#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One row of the iniValue table: the text to read, whether a value should be found, and the value
// expected.
struct Case
{
    const char* name;
    std::string text;
    bool found;
    std::string value;
};

} // namespace

TEST(SystemInfoProgram, ReadsOneValueOfOneSection)
{
    const std::string sec = "[SOFTWARE\\Tools]\n";
    // Every row looks up the name V in section SOFTWARE\Tools. The two length rows mark the limit:
    // a 1,023-byte value is still returned, while a 1,024-byte one reads as not found with an
    // empty result.
    const Case cases[] = {
        {"text", sec + "V=/usr/bin/hardinfo\n", true, "/usr/bin/hardinfo"},
        {"Japanese text", sec + "V=/opt/情報/sysinfo\n", true, "/opt/情報/sysinfo"},
        {"names ignore ASCII case", "[software\\TOOLS]\nv=x\n", true, "x"},
        {"spaces around the name, value and section", "  [ SOFTWARE\\Tools ]  \r\n  V  =  a b  \r\n", true, "a b"},
        {"quotes keep spaces at the ends", sec + "V=\" a b \"\n", true, " a b "},
        {"a later line wins", sec + "V=first\nV=second\n", true, "second"},
        {"another section's value", "[SOFTWARE\\Other]\nV=x\n" + sec + "W=y\n", false, ""},
        {"a section below is another section", "[SOFTWARE\\Tools\\Below]\nV=x\n", false, ""},
        {"comments", sec + "; V=x\n# V=y\n", false, ""},
        {"a byte order mark", "\xEF\xBB\xBF" + sec + "V=x\n", true, "x"},
        {"no line end at the end", sec + "V=x", true, "x"},
        {"1,023 bytes fit", sec + "V=" + std::string(1023, 'a') + "\n", true, std::string(1023, 'a')},
        {"1,024 bytes do not", sec + "V=" + std::string(1024, 'a') + "\n", false, ""},
        {"an empty value is a value", sec + "V=\n", true, ""},
        {"empty text", "", false, ""},
    };
    for (const Case& c : cases) {
        // found starts at the opposite of the expected flag, so a lookup that never writes it
        // fails the second check.
        bool found = !c.found;
        EXPECT_EQ(iniValue(c.text, "SOFTWARE\\Tools", "V", &found), c.value) << c.name;
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST(SystemInfoProgram, TheFolderCountsOnlyWithoutTheProgram)
{
    TempDir dir;
    SystemInfoStoreForTesting store(dir.path());
    const std::string program = "[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=/usr/bin/hardinfo\n";
    const std::string folder = "[SOFTWARE\\Microsoft\\Shared Tools Location]\nMSINFO=/opt/info\n";

    // With both sections present, only the program is reported and hasFolder stays false, even
    // though the folder entry is there.
    writeBytes(systemInfoStorePath(), program + folder);
    SystemInfoSetting s = readSystemInfoSetting();
    EXPECT_TRUE(s.hasProgram && !s.hasFolder);
    EXPECT_EQ(s.program, "/usr/bin/hardinfo");

    writeBytes(systemInfoStorePath(), folder);
    s = readSystemInfoSetting();
    EXPECT_TRUE(!s.hasProgram && s.hasFolder);
    EXPECT_EQ(s.folder, "/opt/info");

    // Without a store file neither entry is reported.
    std::filesystem::remove(systemInfoStorePath());
    s = readSystemInfoSetting();
    EXPECT_FALSE(s.hasProgram || s.hasFolder);
}

TEST(SystemInfoProgram, TheStoreIsTheFirstOfTheConfigDirectoriesThatHasOne)
{
    TempDir a, b;
    ScopedEnv dirs("XDG_CONFIG_DIRS", a.path() + ":relative:" + b.path());
    // Neither listed directory holds the store yet, so the path falls back to the one under
    // /etc/xdg.
    EXPECT_EQ(systemInfoStorePath(), "/etc/xdg/Cardeno/registry-HKEY_LOCAL_MACHINE.ini");
    std::filesystem::create_directories(b.path() + "/Cardeno");
    // An empty file is enough for b's directory to be chosen over the default.
    writeBytes(b.path() + "/Cardeno/registry-HKEY_LOCAL_MACHINE.ini", "");
    EXPECT_EQ(systemInfoStorePath(), b.path() + "/Cardeno/registry-HKEY_LOCAL_MACHINE.ini");
}
