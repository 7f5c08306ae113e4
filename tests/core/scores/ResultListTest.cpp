/*
 * Tests for how readResultList turns a set file into listed rows under a Filter. The filter
 * decides each row from the record's correct mark. Reading stops at the end-marked record and
 * counts every read it tried. A missing set lists nothing and is not created, while a directory at
 * the path fails to open.
 */
#include "core/scores/ResultList.h"

#include "SetBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds a one-question record and changes only its correct mark, so each filter case differs in
// that single field.
QuestionRecord withMark(const std::string& mark)
{
    QuestionRecord r = makeRecord(1, {"q"});
    r.setCorrect(mark);
    return r;
}

TEST(ResultList, FilterRule)
{
    // Only "1" is correct; "incorrect only" takes "0" alone, "all" calls every other mark incorrect.
    struct Case
    {
        Filter filter;
        const char* mark;
        Listing expected;
    };
    // Worked rows: mark " " is Hidden under Known but Unknown under All, because All lists every
    // mark other than "1" as unknown.
    const Case cases[] = {
        {Filter::Known, "1", Listing::Known},     {Filter::Known, "0", Listing::Hidden},
        {Filter::Known, " ", Listing::Hidden},    {Filter::Unknown, "1", Listing::Hidden},
        {Filter::Unknown, "0", Listing::Unknown}, {Filter::Unknown, "x", Listing::Hidden},
        {Filter::All, "1", Listing::Known},       {Filter::All, "0", Listing::Unknown},
        {Filter::All, " ", Listing::Unknown},     {Filter::None, "1", Listing::Hidden},
        {Filter::None, "0", Listing::Hidden},
    };
    for (const Case& c : cases) {
        // The filter is traced as its integer value, so a failing row in the loop can be told from
        // the others.
        SCOPED_TRACE(std::string("mark '") + c.mark + "', filter " + std::to_string(static_cast<int>(c.filter)));
        EXPECT_EQ(listed(c.filter, withMark(c.mark)), c.expected);
    }
}

TEST(ResultList, ReadsToTheEndMarkAndCountsWhatItLookedFor)
{
    TempDir dir;
    const std::string path = dir.file("set.cdq");
    writeSet(path, {{"a", true}, {"b"}, {"c", true, true}, {"after"}});
    // The third record ends the set, so "after" is never listed and the reads stop at three.
    const ResultList list = readResultList(path, Filter::All);
    EXPECT_FALSE(list.failure);
    ASSERT_EQ(list.rows.size(), 3u);
    // Question and answer fields come back padded with spaces to 50 characters: "b" plus 49, and
    // "answer b" plus 42.
    EXPECT_EQ(list.rows[1].question, "b" + std::string(49, ' '));
    EXPECT_EQ(list.rows[1].answer, "answer b" + std::string(42, ' '));
    EXPECT_FALSE(list.rows[1].known);
    EXPECT_TRUE(list.rows[2].known);
    EXPECT_EQ(list.recordsTried, 3);

    // Without an end mark the read past the last record counts too.
    writeSet(path, {{"a", true}, {"b"}});
    // Two records with no end mark take three reads, because the third read finds no record.
    EXPECT_EQ(readResultList(path, Filter::Known).recordsTried, 3);
}

TEST(ResultList, AbsentSetListsEmptyAndIsNotCreated)
{
    TempDir dir;
    const std::string path = dir.file("gone.cdq");
    const ResultList list = readResultList(path, Filter::All);
    EXPECT_FALSE(list.failure);
    EXPECT_TRUE(list.rows.empty());
    // Even a missing set counts one read attempt.
    EXPECT_EQ(list.recordsTried, 1);
    EXPECT_FALSE(std::filesystem::exists(path));

    // A directory in place of the set makes the open fail, and this is reported as Kind::Open.
    std::filesystem::create_directory(path);
    EXPECT_EQ(readResultList(path, Filter::All).failure.kind, FileFailure::Kind::Open);
}

} // namespace
