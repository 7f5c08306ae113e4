/*
 * Tests for where the program finds its data and help, using a temporary prefix with bin and
 * share/cardeno. With nothing installed under share, data and help live beside the program. Once
 * share exists, data goes to a Cardeno folder under XDG_DATA_HOME or ~/.local/share, and help
 * comes from share unless bin has its own. prepareDataDirectory copies installed .cdq sets that
 * are missing or empty and leaves learner files alone. Its failures become a DataDirectoryFailure
 * with a Japanese message.
 */
#include "core/system/DataDirectoryMessage.h"
#include "core/system/ProgramDirectory.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// A program directory as the build leaves it, or an installed prefix.
class DirectoryLayout : public ::testing::Test
{
protected:
    TempDir root;
    std::string prefix = root.file("prefix");
    std::string bin = prefix + "/bin";
    std::string share = prefix + "/share/cardeno";
    std::string home = root.file("home");
    // HOME points inside the temporary root and XDG_DATA_HOME is cleared, so the default data path
    // sits under the test's home.
    ScopedEnv homeEnv{"HOME", home.c_str()};
    ScopedEnv dataEnv{"XDG_DATA_HOME", nullptr};

    void SetUp() override
    {
        fs::create_directories(bin);
        fs::create_directories(home);
        setProgramDirectory(bin);
    }
    // Resets the program directory, so the next test does not see this one's bin.
    void TearDown() override { setProgramDirectory({}); }

    // Puts a file under share/sets, as an installed copy would be.
    void install(const std::string& set, const std::string& bytes)
    {
        fs::create_directories(share + "/sets");
        writeBytes(share + "/sets/" + set, bytes);
    }
};

TEST_F(DirectoryLayout, InPlaceEverythingLivesBesideTheProgram)
{
    fs::create_directories(bin + "/help");
    EXPECT_EQ(installedShareDirectory(), "");
    EXPECT_EQ(dataDirectory(), bin);
    EXPECT_EQ(helpDirectory(), bin);

    writeBytes(bin + "/Level 1 Part 01.cdq", "marked");
    // In place, preparing succeeds and copies nothing, so no ~/.local appears and the existing set
    // keeps its bytes.
    EXPECT_FALSE(prepareDataDirectory());
    EXPECT_FALSE(fs::exists(home + "/.local"));
    EXPECT_EQ(readBytes(bin + "/Level 1 Part 01.cdq"), "marked");
}

TEST_F(DirectoryLayout, InstalledDataGoToTheLearnersDataHome)
{
    fs::create_directories(share + "/help");
    const struct
    {
        const char* xdgDataHome;
        std::string expected;
    } cases[] = {
        {nullptr, home + "/.local/share/Cardeno"},
        {"", home + "/.local/share/Cardeno"},
        {"relative/data", home + "/.local/share/Cardeno"}, // not absolute: ignored
        {"/elsewhere/data", "/elsewhere/data/Cardeno"},
    };
    for (const auto& c : cases) {
        ScopedEnv env("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(dataDirectory(), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
    EXPECT_EQ(installedShareDirectory(), share);
    EXPECT_EQ(helpDirectory(), share);

    // Help beside the program wins, as in a build directory.
    fs::create_directories(bin + "/help");
    EXPECT_EQ(helpDirectory(), bin);
}

TEST_F(DirectoryLayout, FirstStartCopiesTheSetsAndLaterStartsKeepTheLearnersFiles)
{
    install("A.cdq", std::string(512, 'a'));
    install("B.cdq", std::string(256, 'b'));
    install("C.cdq", std::string(256, 'c'));
    // Only .cdq files are copied; this text file is left behind.
    install("notes.txt", "not a set");
    const std::string data = home + "/.local/share/Cardeno";

    ASSERT_FALSE(prepareDataDirectory());
    EXPECT_EQ(readBytes(data + "/A.cdq"), std::string(512, 'a'));
    EXPECT_EQ(readBytes(data + "/B.cdq"), std::string(256, 'b'));
    EXPECT_FALSE(fs::exists(data + "/notes.txt"));
    // Writable by the learner even when the pristine copy is read-only.
    fs::permissions(share + "/sets/C.cdq", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::remove(data + "/C.cdq");
    ASSERT_FALSE(prepareDataDirectory());
    // The new copy must still give its owner write access.
    EXPECT_TRUE((fs::status(data + "/C.cdq").permissions() & fs::perms::owner_write) != fs::perms::none);

    // A marked set stays; an empty one (no marks in it) and a deleted one
    // come back fresh; no temporary file is left behind.
    writeBytes(data + "/A.cdq", "marked by the learner");
    // An empty set counts as unmarked, so the installed copy replaces it.
    writeBytes(data + "/B.cdq", "");
    fs::remove(data + "/C.cdq");
    ASSERT_FALSE(prepareDataDirectory());
    EXPECT_EQ(readBytes(data + "/A.cdq"), "marked by the learner");
    EXPECT_EQ(readBytes(data + "/B.cdq"), std::string(256, 'b'));
    EXPECT_EQ(readBytes(data + "/C.cdq"), std::string(256, 'c'));
    // Exactly three entries means no temporary file was left in the data folder.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(data))
        ++files;
    EXPECT_EQ(files, 3);
}

TEST_F(DirectoryLayout, ADataDirectoryThatCannotBeCreatedIsReportedInJapanese)
{
    install("A.cdq", std::string(256, 'a'));
    writeBytes(root.file("plain-file"), "x");
    // A plain file where the data folder's parent should be makes creating Cardeno fail with
    // ENOTDIR.
    ScopedEnv env("XDG_DATA_HOME", root.file("plain-file").c_str()); // a file where a folder must be

    const auto failure = prepareDataDirectory();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure.kind, DataDirectoryFailure::Kind::Create);
    EXPECT_EQ(failure.path, root.file("plain-file") + "/Cardeno");
    EXPECT_EQ(failure.errorNumber, ENOTDIR);
    EXPECT_EQ(dataDirectoryMessage(failure),
              "データを保存するフォルダーを作成できません。正解の印と成績は保存されません。\n\n"
                  + root.file("plain-file") + "/Cardeno\nパスの途中がフォルダーではありません。");
}

TEST(DataDirectoryMessage, SaysWhatFailedWhereAndWhy)
{
    using Kind = DataDirectoryFailure::Kind;
    // A default failure gives an empty message.
    EXPECT_EQ(dataDirectoryMessage({}), "");
    EXPECT_EQ(dataDirectoryMessage({Kind::NotWritable, "/d/Cardeno", EACCES, 0}),
              "データを保存するフォルダーに書き込めません。正解の印と成績は保存されません。\n\n/d/"
              "Cardeno\nアクセスが拒否されました。");
    EXPECT_EQ(
        dataDirectoryMessage({Kind::CopySet, "/d/Cardeno/A.cdq", ENOSPC, 0}),
        "内蔵の問題集をデータ フォルダーにコピーできません。\n\n/d/Cardeno/A.cdq\nディスクの空き容量が足りません。");
    // The last field counts other sets that also failed; when it is not zero, the message adds a
    // sentence with that number.
    EXPECT_EQ(dataDirectoryMessage({Kind::CopySet, "/d/Cardeno/A.cdq", ENOSPC, 23}),
              "内蔵の問題集をデータ フォルダーにコピーできません。ほかに 23 個の問題集もコピーできませんでした。\n\n"
              "/d/Cardeno/A.cdq\nディスクの空き容量が足りません。");
}

} // namespace
