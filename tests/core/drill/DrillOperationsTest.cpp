/*
 * Tests the drill steps that walk a question set file in file order or in a shuffled order, keep
 * the counters in DrillState, and write or clear each record's mark byte. Every test builds a set
 * in a fresh TempDir, points the state at it with choose, calls a start function and then the
 * next, mark, undo, reveal and clear steps on the same state. Results come back as DrillResult or
 * FileFailure, and several tests check that a failed read or write leaves both the counters and
 * the file as they were. The fixed seed makes each shuffle repeatable, so expected orders can be
 * written out as numbers.
 */
#include "core/drill/DrillOperations.h"

#include "core/sets/Cp932Text.h"
#include "core/sets/SetFile.h"
#include "core/system/Random.h"
#include "SetBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

class Drill : public ::testing::Test
{
protected:
    // Every shuffle draws the same order: for 3 questions 2 1 3, for 5
    // questions 1 3 5 2 4, for 20 questions 18 first.
    Random::FixedSeedForTesting seed{7};

    // Each character of marks is one record, '1' for marked; passing false for endMark writes the
    // set without an end mark.
    void makeSet(const std::string& marks, bool endMark = true) { writeMarkedSet(path(), marks, endMark); }
    std::string path() const { return dir.file("set.cdq"); }
    // Points the state at set.cdq in the temporary directory and sets the order from its text
    // code, "1" for file order and any other text for shuffled.
    void choose(const std::string& order)
    {
        state.directory = dir.path();
        state.setFileName("set.cdq");
        state.order = orderFromText(order);
    }
    // Question text with the record's trailing space padding removed.
    static std::string question(const DrillResult& r) { return trimTrailingSpaces(r.shown.Question()); }

    TempDir dir;
    DrillState state;
};

TEST_F(Drill, SequentialSkipsMarkedQuestionsAndEndsAtTheEndMark)
{
    // With marks 0101, q2 and q4 are known from the start, so the drill shows q1 and then q3.
    makeSet("0101");
    choose("1");
    auto r = startInFileOrder(state);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(question(r), "q1");
    EXPECT_EQ(state.questionCount, 4);
    EXPECT_EQ(state.knownCount, 2);
    EXPECT_EQ(state.knownAtStart, 2);
    EXPECT_EQ(state.shownCount, 1);
    EXPECT_FALSE(r.allKnown);

    r = nextInFileOrder(state);
    EXPECT_EQ(question(r), "q3");
    EXPECT_EQ(state.currentRecord, 3);
    // Two questions shown plus two known at the start cover all four questions.
    EXPECT_TRUE(state.allShown());
}

TEST_F(Drill, EveryRecordMarkedAtStart)
{
    // With every record marked, file order runs past the end: currentRecord is one beyond the last
    // record, the last record is still returned, and nothing counts as shown or found.
    makeSet("111");
    choose("1");
    auto r = startInFileOrder(state);
    EXPECT_TRUE(r.allKnown);
    EXPECT_EQ(question(r), "q3");
    EXPECT_EQ(state.currentRecord, 4);
    EXPECT_EQ(state.shownCount, 0);

    EXPECT_FALSE(r.found);

    choose("2");
    r = startShuffled(state);
    EXPECT_TRUE(r.allKnown);
    EXPECT_FALSE(r.found);
    // Order positions start at 1, so position 4 is one past the end of a three-question order.
    EXPECT_EQ(state.orderPosition, 4);
    // The order is 2 1 3: the record at its last position.
    EXPECT_EQ(state.currentRecord, 3);
    EXPECT_EQ(question(r), "q3");
}

TEST_F(Drill, ShuffledOrderFindsTheOnlyUnmarkedQuestion)
{
    // A single question: after position 1 is shown, the position has moved on to 2.
    makeSet("0");
    choose("2");
    auto r = startShuffled(state);
    EXPECT_EQ(question(r), "q1");
    EXPECT_EQ(state.orderPosition, 2);
    EXPECT_EQ(state.shownCount, 1);

    // Only the record at the last position of the order 1 3 5 2 4 unmarked.
    makeSet("11101");
    // Starting again on the rewritten set reshuffles for five questions.
    r = startShuffled(state);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(state.currentRecord, 4);
    EXPECT_EQ(question(r), "q4");
    EXPECT_EQ(state.orderPosition, 6);
    EXPECT_TRUE(state.allShown());
}

TEST_F(Drill, ShuffledOrderShowsEveryUnmarkedQuestionOnce)
{
    // Ten questions with q3 and q6 marked; the loop stops at allShown, so each of the eight
    // unmarked ones must appear exactly once.
    makeSet("0010010000");
    choose("2");
    std::vector<std::string> seen;
    auto r = startShuffled(state);
    while (true) {
        seen.push_back(question(r));
        if (state.allShown())
            break;
        r = nextShuffled(state);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"q1", "q10", "q2", "q4", "q5", "q7", "q8", "q9"}));
}

TEST_F(Drill, ShuffledOrderForAFixedSeed)
{
    choose("2");
    makeSet("0");
    (void)startShuffled(state);
    // Index 0 of shuffledOrder is unused and holds 0, with record numbers from index 1, so one
    // question gives {0, 1}.
    EXPECT_EQ(state.shuffledOrder, (std::vector<std::int32_t>{0, 1}));

    // Drawn from the whole range: 1 stays first, although every position is swapped once.
    makeSet("0000000000");
    (void)startShuffled(state);
    EXPECT_EQ(state.shuffledOrder, (std::vector<std::int32_t>{0, 1, 3, 8, 9, 7, 10, 2, 5, 6, 4}));

    makeSet(std::string(500, '0'));
    (void)startShuffled(state);
    auto order = state.shuffledOrder;
    ASSERT_EQ(order.size(), 501u);
    // For 500 questions only the sorted positions are checked: 1 through 500, each exactly once.
    std::sort(order.begin() + 1, order.end());
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST_F(Drill, MarkingEveryQuestionChangesOnlyTheMarkBytes)
{
    makeSet("000");
    const std::string before = readBytes(path());
    choose("1");
    auto r = startInFileOrder(state);
    // Each mark returns the record just marked, with its question and answer, before the step to
    // the next one.
    for (int i = 1; i <= 3; ++i) {
        r = markCurrentKnown(state);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(question(r), "q" + std::to_string(i));
        EXPECT_EQ(trimTrailingSpaces(r.shown.Answer()), "answer q" + std::to_string(i));
        if (i < 3)
            r = nextInFileOrder(state);
    }
    EXPECT_EQ(state.knownCount, 3);
    EXPECT_TRUE(r.allKnown);
    EXPECT_TRUE(r.allShown);
    std::string expected = before;
    // The only bytes that may change are the mark bytes at offset 252 of each 256-byte record.
    for (int k = 0; k < 3; ++k)
        expected[static_cast<std::size_t>(k) * 256 + 252] = '1';
    EXPECT_EQ(readBytes(path()), expected);
}

TEST_F(Drill, UndoTakesTheMarkBackAndRevealWritesNothing)
{
    makeSet("00");
    const std::string before = readBytes(path());
    choose("1");
    (void)startInFileOrder(state);
    (void)markCurrentKnown(state);
    EXPECT_EQ(marksOf(path()), "10");
    // The returned FileFailure tests false on success; the mark and knownCount go back, but the
    // question stays current and counted as shown.
    ASSERT_FALSE(undoLastMark(state));
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(state.knownCount, 0);
    EXPECT_EQ(state.shownCount, 1);
    EXPECT_EQ(state.currentRecord, 1);

    (void)nextInFileOrder(state);
    // Revealing q2's answer finishes the drill without writing to the file.
    auto r = revealCurrentAnswer(state);
    EXPECT_EQ(question(r), "q2");
    EXPECT_TRUE(r.allShown);
    EXPECT_EQ(readBytes(path()), before);
}

TEST_F(Drill, AllShownCountsMarksFoundAtStart)
{
    // Five questions, two known at the start: q1 revealed, q3 marked and q5 revealed make three
    // shown, and only with q5 do shown plus knownAtStart reach five, so the mark made on q3 does
    // not count toward allShown.
    makeSet("01010");
    choose("1");
    (void)startInFileOrder(state);
    EXPECT_EQ(state.knownAtStart, 2);
    (void)revealCurrentAnswer(state);
    (void)nextInFileOrder(state);
    (void)markCurrentKnown(state);
    EXPECT_FALSE(state.allShown());
    (void)nextInFileOrder(state);
    auto r = revealCurrentAnswer(state);
    EXPECT_TRUE(r.allShown);
    EXPECT_FALSE(r.allKnown);
}

TEST_F(Drill, RefreshClearsTheSetOnlyAndStartsAgain)
{
    std::vector<Q> qs;
    // 21 records all marked, with the end mark on record 20, so the set is 20 questions and record
    // 21 lies outside it.
    for (int i = 1; i <= 21; ++i)
        qs.push_back({"q" + std::to_string(i), true, i == 20});
    writeSet(path(), qs);
    choose("1");
    (void)startInFileOrder(state);
    auto r = clearSetMarks(state);
    ASSERT_TRUE(r.ok());
    // Clearing resets only the 20 records of the set; record 21 keeps its mark.
    EXPECT_EQ(marksOf(path()), std::string(20, '0') + "1");
    EXPECT_EQ(question(r), "q1");
    EXPECT_EQ(state.shownCount, 1);
    EXPECT_EQ(state.knownCount, 0);
    EXPECT_EQ(state.questionCount, 20);

    // In shuffled order the clear draws a new order and starts again from its first position.
    choose("2");
    (void)startShuffled(state);
    r = clearSetMarks(state);
    EXPECT_EQ(question(r), "q18"); // position 1 of the new order
    EXPECT_EQ(state.orderPosition, 2);
}

TEST_F(Drill, SetWithoutEndMarkAndWithTrailingPiece)
{
    makeSet("000", false);
    // Three records without an end mark, then 100 bytes that make no whole record, so the piece is
    // not counted as a question.
    writeBytes(path(), readBytes(path()) + std::string(100, '0'));
    choose("1");
    (void)startInFileOrder(state);
    EXPECT_EQ(state.questionCount, 3);
}

TEST_F(Drill, ASetWithoutQuestionsStartsNoDrillAndIsNotCreated)
{
    // present says whether a file is written before the start, and bytes gives its size.
    struct Case
    {
        const char* name;
        bool present;
        std::size_t bytes;
        FileFailure::Kind kind;
    };
    // An empty file and one of 255 bytes both hold no whole 256-byte record, unlike an absent
    // file, which fails to open.
    const Case cases[] = {
        {"absent", false, 0, FileFailure::Kind::Open},
        {"empty", true, 0, FileFailure::Kind::NoQuestions},
        {"a piece shorter than a record", true, 255, FileFailure::Kind::NoQuestions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path());
        if (c.present)
            writeBytes(path(), std::string(c.bytes, 'x'));
        for (const char* order : {"1", "2"}) {
            choose(order);
            // Set true before each start, so the test can see that a failed start resets it.
            state.countsKnown = true;
            const auto r = *order == '1' ? startInFileOrder(state) : startShuffled(state);
            EXPECT_EQ(r.failure.kind, c.kind);
            EXPECT_EQ(r.failure.path, path());
            EXPECT_FALSE(r.found);
            EXPECT_FALSE(state.countsKnown);
            EXPECT_EQ(state.questionCount, 0);
            // With no question on screen the answers act on no record.
            EXPECT_EQ(markCurrentKnown(state).failure.kind, FileFailure::Kind::NoQuestionShown);
            EXPECT_EQ(revealCurrentAnswer(state).failure.kind, FileFailure::Kind::NoQuestionShown);
            EXPECT_EQ(undoLastMark(state).kind, FileFailure::Kind::NoQuestionShown);
            EXPECT_FALSE(nextShuffled(state).found);
        }
        // A failed start neither creates the file nor changes its bytes.
        EXPECT_EQ(std::filesystem::exists(path()), c.present);
        if (c.present) {
            EXPECT_EQ(readBytes(path()), std::string(c.bytes, 'x'));
        }
    }
}

TEST_F(Drill, NoSetChosenOrASetThatCannotBeOpened)
{
    state.directory = dir.path();
    state.order = Order::FileOrder;
    EXPECT_EQ(startInFileOrder(state).failure.kind, FileFailure::Kind::NoSetName);
    // A name of only spaces is treated as no name at all.
    state.setFileName("   ");
    EXPECT_EQ(startShuffled(state).failure.kind, FileFailure::Kind::NoSetName);

    // A directory at the set's path fails to open with EISDIR, and no question gets counted.
    std::filesystem::create_directory(path());
    choose("1");
    auto r = startInFileOrder(state);
    EXPECT_EQ(r.failure.kind, FileFailure::Kind::Open);
    EXPECT_EQ(r.failure.errorNumber, EISDIR);
    EXPECT_EQ(state.questionCount, 0);
    EXPECT_EQ(markCurrentKnown(state).failure.kind, FileFailure::Kind::NoQuestionShown);
}

TEST_F(Drill, FailedWriteChangesNoCounterAndNoByte)
{
    makeSet("000");
    const std::string before = readBytes(path());
    choose("1");
    (void)startInFileOrder(state);
    {
        // Writes fail with EIO while failing is in scope; both the mark and the clear must report
        // Write and leave every counter and byte unchanged.
        FailingWritesForTesting failing(EIO);
        const auto marked = markCurrentKnown(state);
        const auto refreshed = clearSetMarks(state);
        EXPECT_EQ(marked.failure.kind, FileFailure::Kind::Write);
        EXPECT_EQ(refreshed.failure.kind, FileFailure::Kind::Write);
    }
    EXPECT_EQ(state.knownCount, 0);
    EXPECT_TRUE(state.countsKnown);
    EXPECT_EQ(readBytes(path()), before);

    (void)markCurrentKnown(state);
    {
        FailingWritesForTesting failing(EIO);
        // After a mark that succeeded, a failed undo keeps both the mark in the file and the count
        // of 1.
        EXPECT_EQ(undoLastMark(state).kind, FileFailure::Kind::Write);
    }
    EXPECT_EQ(state.knownCount, 1);
    EXPECT_EQ(marksOf(path()), "100");
}

TEST_F(Drill, FailedStepLeavesThePositionAndCanBeTriedAgain)
{
    for (const char* order : {"1", "2"}) {
        SCOPED_TRACE(order);
        makeSet("00000");
        choose(order);
        *order == '1' ? startInFileOrder(state) : startShuffled(state);
        const std::string bytes = readBytes(path());
        const auto position = std::tuple(state.currentRecord, state.orderPosition, state.shownCount);

        // Replacing the file with a directory makes the next step fail to open, and the current
        // record, order position and shown count must stay as they were.
        std::filesystem::remove(path());
        std::filesystem::create_directory(path());
        const auto r = *order == '1' ? nextInFileOrder(state) : nextShuffled(state);
        EXPECT_EQ(r.failure.kind, FileFailure::Kind::Open);
        EXPECT_FALSE(r.found);
        EXPECT_EQ(std::tuple(state.currentRecord, state.orderPosition, state.shownCount), position);
        // The set cannot be counted either: there is no score to record.
        EXPECT_FALSE(state.countsKnown);

        std::filesystem::remove(path());
        // With the same bytes back, the very same step succeeds and shows the second question of
        // the order.
        writeBytes(path(), bytes);
        const auto again = *order == '1' ? nextInFileOrder(state) : nextShuffled(state);
        EXPECT_TRUE(again.ok());
        EXPECT_TRUE(again.found);
        EXPECT_EQ(state.shownCount, 2);
        EXPECT_TRUE(state.countsKnown);
        // In file order the second question; shuffled (1 3 5 2 4) the second position.
        EXPECT_EQ(question(again), *order == '1' ? "q2" : "q3");
    }
}

TEST_F(Drill, FailedRefreshOfASetThatGrewLeavesAConsistentDrill)
{
    // Three questions when the drill starts; five by the time of the refresh.
    makeSet("010");
    choose("2");
    (void)startShuffled(state);
    (void)markCurrentKnown(state);
    // The file is rewritten with five records, three of them marked, before the clear.
    makeSet("01011");
    {
        FailingWritesForTesting failing(EIO);
        // The clear fails to write but has already reread the set, so the counts come from the
        // file and the order is drawn anew for five questions.
        EXPECT_EQ(clearSetMarks(state).failure.kind, FileFailure::Kind::Write);
    }
    // The counts are the file's, and the order covers the whole set.
    EXPECT_TRUE(state.countsKnown);
    EXPECT_EQ(state.questionCount, 5);
    EXPECT_EQ(state.knownCount, 3);
    auto order = state.shuffledOrder;
    ASSERT_EQ(order.size(), 6u);
    std::sort(order.begin() + 1, order.end());
    EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));

    // The next steps go through the unmarked questions once each.
    std::vector<std::string> seen;
    // At most five steps, stopping at allShown; only q1 and q3 are unmarked, so each appears once
    // and a further step finds nothing.
    for (int i = 0; i < 5 && !state.allShown(); ++i) {
        const auto r = nextShuffled(state);
        ASSERT_TRUE(r.ok());
        ASSERT_TRUE(r.found);
        seen.push_back(question(r));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"q1", "q3"}));
    EXPECT_FALSE(nextShuffled(state).found);
}

// A write that stops part way, wherever it stops, never leaves a mark the
// counters do not know of, and never touches another byte.
TEST_F(Drill, WriteStoppingPartWayLeavesCountsAndFileInStep)
{
    // Each budget given to FailingWritesForTesting is tried in turn on a fresh three-question set.
    for (const std::int64_t budget : {0, 1, 100, 253, 255}) {
        SCOPED_TRACE(budget);
        makeSet("000");
        const std::string before = readBytes(path());
        choose("1");
        (void)startInFileOrder(state);
        DrillResult marked;
        {
            FailingWritesForTesting failing(EIO, budget);
            marked = markCurrentKnown(state);
        }
        const std::string after = readBytes(path());
        const auto marks = marksOf(path());
        // Whether or not the mark got through, knownCount must equal the marks actually in the
        // file.
        EXPECT_EQ(state.knownCount, std::count(marks.begin(), marks.end(), '1'));
        std::string expected = before;
        // Only a successful mark may change a byte, and only record 1's mark byte.
        if (marked.ok())
            expected[QuestionRecord::CorrectOffset] = '1';
        EXPECT_EQ(after, expected);

        (void)markCurrentKnown(state);
        FileFailure undone;
        {
            FailingWritesForTesting failing(EIO, budget);
            undone = undoLastMark(state);
        }
        EXPECT_EQ(marksOf(path()), undone ? "100" : "000");
        EXPECT_EQ(state.knownCount, undone ? 1 : 0);
    }
}

TEST_F(Drill, LargestSetEndsAfterRecord32767)
{
    // 32,768 unmarked records and no end mark: the set is the first 32,767.
    std::string bytes = setBytes({{"q"}});
    std::string all;
    // One record repeated 32,768 times, collected in one string reserved for all of them.
    all.reserve(bytes.size() * 32768);
    for (int i = 0; i < 32768; ++i)
        all += bytes;
    writeBytes(path(), all);
    choose("1");
    (void)startInFileOrder(state);
    EXPECT_EQ(state.questionCount, 32767);
    // Jump to the last question of the set and answer it.
    state.currentRecord = 32766;
    (void)nextInFileOrder(state);
    // Setting currentRecord by hand and stepping lands on record 32,767, the last of the set.
    EXPECT_EQ(state.currentRecord, 32767);
    (void)markCurrentKnown(state);
    auto r = nextInFileOrder(state);
    // The next step moves to record 32,768, outside the set, so the question is empty and marking
    // is refused.
    EXPECT_EQ(state.currentRecord, 32768);
    EXPECT_EQ(question(r), "");
    EXPECT_EQ(markCurrentKnown(state).failure.kind, FileFailure::Kind::NoQuestionShown);
    // The clear succeeds and leaves no mark in any record, including the one marked above.
    ASSERT_FALSE(clearSetMarks(state).failure);
    const std::string marks = marksOf(path());
    EXPECT_EQ(marks.find('1'), std::string::npos);
}

} // namespace

namespace {

TEST(Codes, OrderAndFilterFromAndToTheirText)
{
    // "1" is file order and anything else shuffled; the chooser writes "2".
    const std::pair<const char*, Order> orders[] = {
        {"1", Order::FileOrder}, {"2", Order::Shuffled},  {"", Order::Shuffled},
        {"7", Order::Shuffled},  {"1 ", Order::Shuffled},
    };
    for (const auto& [text, order] : orders)
        EXPECT_EQ(orderFromText(text), order) << '"' << text << '"';
    EXPECT_EQ(orderText(Order::FileOrder), "1");
    EXPECT_EQ(orderText(Order::Shuffled), "2");

    // Filters use the codes 1, 2 and 3; any other text gives None, which writes back as empty
    // text, while every other filter's text round-trips.
    const std::pair<const char*, Filter> filters[]
        = {{"1", Filter::Known}, {"2", Filter::Unknown}, {"3", Filter::All}, {"", Filter::None}, {"x", Filter::None}};
    for (const auto& [text, filter] : filters) {
        EXPECT_EQ(filterFromText(text), filter) << '"' << text << '"';
        if (filter != Filter::None) {
            EXPECT_EQ(filterText(filter), text);
        }
    }
    EXPECT_EQ(filterText(Filter::None), "");
}

} // namespace
