// The 24 question sets that come with the program, read as committed in the
// source tree: their shape, their marks and their text.

#include "core/sets/Cp932Text.h"
#include "core/sets/QuestionRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Each built-in file must hold exactly this many fixed-size records.
constexpr std::size_t QuestionsPerSet = 50;

// Builds the expected file names from each level's part count, giving 5 + 13 + 6 = 24 names. The
// part number is padded to two digits, as in "Level 2 Part 07.cdq".
std::vector<std::string> builtInNames()
{
    const std::pair<int, int> levels[] = {{1, 5}, {2, 13}, {3, 6}};
    std::vector<std::string> names;
    for (const auto& [level, parts] : levels) {
        for (int part = 1; part <= parts; ++part) {
            char name[32];
            std::snprintf(name, sizeof name, "Level %d Part %02d.cdq", level, part);
            names.emplace_back(name);
        }
    }
    return names;
}

std::string setPath(const std::string& name) { return std::string(CARDENO_SETS_DIR) + "/" + name; }

std::vector<QuestionRecord> readRecords(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Trailing bytes short of a whole record are ignored. A file that cannot be opened reads as
    // empty and gives no records.
    std::vector<QuestionRecord> records(bytes.size() / QuestionRecord::Size);
    for (std::size_t k = 0; k < records.size(); ++k)
        std::memcpy(records[k].data(), bytes.data() + k * QuestionRecord::Size, QuestionRecord::Size);
    return records;
}

// Where a field's bytes stop in the middle of a double-byte character, or hold
// a sequence code page 932 does not know: empty when the field is whole.
std::string brokenText(const QuestionRecord& record, std::size_t offset, std::size_t width)
{
    // Walks the field one character at a time, letting each lead byte take the byte after it. A
    // lead byte in the last position means the field splits a character: with width 4 and a lead
    // byte at index 3, the cut message is returned.
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.data()) + offset;
    for (std::size_t i = 0; i < width; ++i) {
        if (!Cp932::isLeadByte(bytes[i]))
            continue;
        if (i + 1 == width)
            return "double-byte character cut at the end of the field";
        ++i;
    }
    // The whole field is then decoded, and the check treats the three-byte sequence below, found
    // in the output, as a sign of bytes that did not decode.
    const std::string decoded = Cp932::decode(std::string_view(reinterpret_cast<const char*>(bytes), width));
    if (decoded.find("\xEF\xBF\xBD") != std::string::npos)
        return "not valid code page 932: " + decoded;
    return {};
}

std::string trimmed(const std::string& s)
{
    // Leading spaces go here and trailing ones through trimTrailingSpaces, so a field of only
    // spaces becomes empty.
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : trimTrailingSpaces(s.substr(first));
}

class BuiltInSet : public ::testing::TestWithParam<std::string>
{
};

// Each file must hold 50 records numbered 1 to 50, every one with Correct "0", an end mark on the
// last only, and a non-blank question and answer.
TEST_P(BuiltInSet, HoldsFiftyUnmarkedQuestionsEndingAtTheLast)
{
    const std::string path = setPath(GetParam());
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_EQ(std::filesystem::file_size(path), QuestionsPerSet * QuestionRecord::Size);

    const auto records = readRecords(path);
    ASSERT_EQ(records.size(), QuestionsPerSet);
    for (std::size_t k = 1; k <= records.size(); ++k) {
        const QuestionRecord& r = records[k - 1];
        // Every failure below carries the record number and its question.
        SCOPED_TRACE("record " + std::to_string(k) + ": " + r.Question());
        EXPECT_EQ(r.number(), static_cast<std::int16_t>(k));
        EXPECT_EQ(r.Correct(), "0");
        EXPECT_EQ(r.isEndMarked(), k == QuestionsPerSet) << "end mark \"" << r.EndMark() << '"';
        EXPECT_NE(trimmed(r.Question()), "");
        EXPECT_NE(trimmed(r.Answer()), "");
    }
}

TEST_P(BuiltInSet, CutsNoCharacterInAnyField)
{
    const struct
    {
        const char* name;
        std::size_t offset, width;
    } fields[] = {
        {"Question", QuestionRecord::QuestionOffset, QuestionRecord::QuestionWidth},
        {"Answer", QuestionRecord::AnswerOffset, QuestionRecord::AnswerWidth},
        {"Note", QuestionRecord::NoteOffset, QuestionRecord::NoteWidth},
        {"Source", QuestionRecord::SourceOffset, QuestionRecord::SourceWidth},
    };
    const auto records = readRecords(setPath(GetParam()));
    for (std::size_t k = 1; k <= records.size(); ++k) {
        for (const auto& field : fields) {
            EXPECT_EQ(brokenText(records[k - 1], field.offset, field.width), "")
                << "record " << k << ", " << field.name;
        }
    }
}

// Test names are the file name without its 4-character extension, keeping letters and digits only,
// so "Level 1 Part 03.cdq" becomes "Level1Part03".
INSTANTIATE_TEST_SUITE_P(Catalogue, BuiltInSet, ::testing::ValuesIn(builtInNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param.substr(0, info.param.size() - 4))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// The directory may hold no .cdq file outside the list and must lack none of it. Files with other
// extensions are ignored.
TEST(BuiltInSets, AreExactlyTheCatalogue)
{
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(CARDENO_SETS_DIR))
        if (entry.path().extension() == ".cdq")
            found.insert(entry.path().filename().string());
    const auto names = builtInNames();
    EXPECT_EQ(found, std::set<std::string>(names.begin(), names.end()));
}

TEST(BuiltInSets, AskNoWordTwice)
{
    std::map<std::string, std::string> firstSeenIn;
    for (const auto& name : builtInNames()) {
        for (const auto& record : readRecords(setPath(name))) {
            std::string word = trimmed(record.Question());
            // Questions are compared trimmed and lower-cased byte by byte, so "Apple " and "apple"
            // count as one word.
            std::transform(word.begin(), word.end(), word.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const auto [it, fresh] = firstSeenIn.emplace(word, name);
            // A repeat is reported together with the file that had the word first.
            EXPECT_TRUE(fresh) << '"' << word << "\" is in " << it->second << " and in " << name;
        }
    }
    // The count also falls short if a file holds fewer than 50 records or a word repeats.
    EXPECT_EQ(firstSeenIn.size(), builtInNames().size() * QuestionsPerSet);
}

} // namespace
