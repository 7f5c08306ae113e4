/*
 * Drives the drill steps of DrillOperations against set files written into a temporary directory.
 * Each test checks both the DrillState counters and the bytes left on disk. The Drill fixture
 * fixes the random seed in SetUp and releases it in TearDown, so shuffled orders repeat from run
 * to run. A test builds a set with makeSet or writeSet, names it through choose, and calls
 * StartSequential or StartRandom before any Next, Mark, Undo, Reveal or Refresh step, since those
 * steps act on the record the start left current. RecordFile::failWritesForTesting injects write
 * errors and is set back to 0 right after the step under test.
 */
#include "drill/DrillOperations.h"

#include "data/Cp932Text.h"
#include "data/SetFile.h"
#include "platform/Random.h"
#include "SetBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

class Drill : public ::testing::Test
{
protected:
    // Seed 7 makes every shuffle in a test draw the same order, and the tests that predict
    // positions in QuestionOrder rely on that.
    void SetUp() override { Random::useFixedSeed(7); }
    // Releases the fixed seed so it cannot reach tests outside this fixture.
    void TearDown() override { Random::useFixedSeed(std::nullopt); }

    // A set of questions "q1", "q2", … with the given marks and an end mark on the last.
    void makeSet(const std::string& marks, bool endMark = true)
    {
        // Question i gets mark character i of marks ('1' marked), and only the last one carries
        // the end mark when endMark is set.
        std::vector<Q> qs;
        for (std::size_t i = 0; i < marks.size(); ++i)
            qs.push_back({"q" + std::to_string(i + 1), marks[i] == '1', endMark && i + 1 == marks.size()});
        writeSet(path(), qs);
    }
    std::string path() const { return dir.file("set.cdq"); }
    // order "1" is used with the sequential steps and "2" with the random ones throughout these
    // tests.
    void choose(const std::string& order)
    {
        state.SetDirectory = dir.path();
        state.setSetFileName("set.cdq");
        state.DisplayOrder = order;
    }
    // Questions are compared with their trailing spaces removed, because the stored text is
    // padded.
    static std::string question(const DrillResult& r) { return trimTrailingSpaces(r.shown.Question()); }

    TempDir dir;
    DrillState state;
};

TEST_F(Drill, SequentialSkipsMarkedQuestionsAndEndsAtTheEndMark)
{
    // q2 and q4 are marked, so the start shows q1 and counts 2 marks already in place.
    makeSet("0101");
    choose("1");
    auto r = StartSequential(state);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(question(r), "q1");
    EXPECT_EQ(state.QuestionCount, 4);
    EXPECT_EQ(state.CorrectCount, 2);
    EXPECT_EQ(state.CorrectAtStart, 2);
    EXPECT_EQ(state.ShownCount, 1);
    EXPECT_FALSE(r.AllCorrect);

    r = NextSequential(state);
    // NextSequential skips the marked q2. Because q4 is marked too, q3 is the last question still
    // to show, and AllShown is already true.
    EXPECT_EQ(question(r), "q3");
    EXPECT_EQ(state.CurrentRecord, 3);
    EXPECT_TRUE(state.AllShown());
}

TEST_F(Drill, EveryRecordMarkedAtStart)
{
    makeSet("111");
    choose("1");
    auto r = StartSequential(state);
    EXPECT_TRUE(r.AllCorrect);
    EXPECT_EQ(question(r), "q3");
    // With nothing to show, the start stops one past the last record (4 for three questions) with
    // ShownCount still 0, yet q3 is returned for display.
    EXPECT_EQ(state.CurrentRecord, 4);
    EXPECT_EQ(state.ShownCount, 0);

    choose("2");
    r = StartRandom(state);
    EXPECT_TRUE(r.AllCorrect);
    // The random start likewise ends at position count + 1 and shows the record at the last
    // position of the order.
    EXPECT_EQ(state.OrderPos, 4);
    EXPECT_EQ(state.CurrentRecord, state.QuestionOrder[3]);
    EXPECT_EQ(question(r), "q" + std::to_string(state.QuestionOrder[3]));
}

TEST_F(Drill, ShuffledOrderFindsTheOnlyUnmarkedQuestion)
{
    makeSet("0");
    choose("2");
    auto r = StartRandom(state);
    EXPECT_EQ(question(r), "q1");
    // OrderPos points one past the position of the question shown: position 1 shown, so 2.
    EXPECT_EQ(state.OrderPos, 2);
    EXPECT_EQ(state.ShownCount, 1);

    // Only the record at the last position of the order unmarked. The seed is
    // fixed, so the start draws this same order.
    state.QuestionCount = 5;
    ShuffleOrder(state);
    std::string marks(5, '1');
    // Records are numbered from 1 and the mark string from 0, so record k is unmarked at index k -
    // 1.
    marks[static_cast<std::size_t>(state.QuestionOrder[5] - 1)] = '0';
    makeSet(marks);
    r = StartRandom(state);
    EXPECT_EQ(state.CurrentRecord, state.QuestionOrder[5]);
    EXPECT_EQ(question(r), "q" + std::to_string(state.QuestionOrder[5]));
    // The search runs through all five positions and stops one past the last, which is also why
    // every question now counts as shown.
    EXPECT_EQ(state.OrderPos, 6);
    EXPECT_TRUE(state.AllShown());
}

TEST_F(Drill, ShuffledOrderShowsEveryUnmarkedQuestionOnce)
{
    // Records 3 and 6 are marked, so the eight others must each appear exactly once before
    // AllShown becomes true.
    makeSet("0010010000");
    choose("2");
    std::vector<std::string> seen;
    auto r = StartRandom(state);
    while (true) {
        seen.push_back(question(r));
        if (state.AllShown())
            break;
        r = NextRandom(state);
    }
    // Sorted as strings, "q10" falls between "q1" and "q2".
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"q1", "q10", "q2", "q4", "q5", "q7", "q8", "q9"}));
}

TEST_F(Drill, ShuffleOrderIsAPermutationDrawnFromTheWholeRange)
{
    state.QuestionCount = 1;
    ShuffleOrder(state);
    // QuestionOrder has an unused slot 0, so a single question gives {0, 1} and element 0 keeps 0.
    EXPECT_EQ(state.QuestionOrder, (std::vector<std::int32_t>{0, 1}));

    state.QuestionCount = 500;
    ShuffleOrder(state);
    auto order = state.QuestionOrder;
    // Element 0 is left out of the sort, and the rest must hold 1 to 500 each exactly once.
    std::sort(order.begin() + 1, order.end());
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(order[static_cast<std::size_t>(i)], i);

    // The rule j = int(n * r + 1) with the same draws reproduces the order exactly.
    Random::seedFromClock();
    std::vector<std::int32_t> expected(501);
    for (int i = 0; i <= 500; ++i)
        expected[static_cast<std::size_t>(i)] = i;
    for (int i = 1; i <= 500; ++i) {
        // A draw r in [0, 1) maps to j in 1..500. For example, r = 0.5 gives int(250.0 + 1.0) =
        // 251, so position i swaps with position 251.
        const auto j = static_cast<int>(500.0 * static_cast<double>(Random::next()) + 1.0);
        std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(j)]);
    }
    EXPECT_EQ(state.QuestionOrder, expected);
}

TEST_F(Drill, MarkingEveryQuestionChangesOnlyTheMarkBytes)
{
    makeSet("000");
    const std::string before = readBytes(path());
    choose("1");
    auto r = StartSequential(state);
    for (int i = 1; i <= 3; ++i) {
        r = MarkCorrect(state);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(question(r), "q" + std::to_string(i));
        EXPECT_EQ(trimTrailingSpaces(r.shown.Answer()), "answer q" + std::to_string(i));
        if (i < 3)
            r = NextSequential(state);
    }
    EXPECT_EQ(state.CorrectCount, 3);
    EXPECT_TRUE(r.AllCorrect);
    EXPECT_TRUE(r.AllShown);
    std::string expected = before;
    for (int k = 0; k < 3; ++k)
        expected[static_cast<std::size_t>(k) * 256 + 252] = '1';
    EXPECT_EQ(readBytes(path()), expected);
}

TEST_F(Drill, UndoTakesTheMarkBackAndRevealWritesNothing)
{
    makeSet("00");
    const std::string before = readBytes(path());
    choose("1");
    (void)StartSequential(state);
    (void)MarkCorrect(state);
    EXPECT_EQ(marksOf(path()), "10");
    // UndoCorrect returns a failure value that is false on success. The mark byte returns to its
    // old value, while the question stays current and still counts as shown.
    ASSERT_FALSE(UndoCorrect(state));
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(state.CorrectCount, 0);
    EXPECT_EQ(state.ShownCount, 1);
    EXPECT_EQ(state.CurrentRecord, 1);

    (void)NextSequential(state);
    // Revealing the answer of the last question completes the set without writing to the file.
    auto r = RevealAnswer(state);
    EXPECT_EQ(question(r), "q2");
    EXPECT_TRUE(r.AllShown);
    EXPECT_EQ(readBytes(path()), before);
}

TEST_F(Drill, AllShownCountsMarksFoundAtStart)
{
    makeSet("01010");
    choose("1");
    (void)StartSequential(state);
    // Marks present when the set was opened are counted apart from marks made during the drill.
    EXPECT_EQ(state.CorrectAtStart, 2);
    (void)RevealAnswer(state);
    (void)NextSequential(state);
    (void)MarkCorrect(state);
    // Marking q3 leaves q5 still to show, so the set is not yet fully shown.
    EXPECT_FALSE(state.AllShown());
    (void)NextSequential(state);
    auto r = RevealAnswer(state);
    EXPECT_TRUE(r.AllShown);
    // Every question has been shown, but q1 and q5 remain unmarked, so AllCorrect is false.
    EXPECT_FALSE(r.AllCorrect);
}

TEST_F(Drill, RefreshClearsTheSetOnlyAndStartsAgain)
{
    std::vector<Q> qs;
    for (int i = 1; i <= 21; ++i)
        qs.push_back({"q" + std::to_string(i), true, i == 20});
    writeSet(path(), qs);
    choose("1");
    (void)StartSequential(state);
    auto r = RefreshSet(state);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(marksOf(path()), std::string(20, '0') + "1");
    EXPECT_EQ(question(r), "q1");
    EXPECT_EQ(state.ShownCount, 1);
    EXPECT_EQ(state.CorrectCount, 0);
    // The refresh also reads the set again and counts only the 20 questions up to the end mark.
    EXPECT_EQ(state.QuestionCount, 20);

    choose("2");
    (void)StartRandom(state);
    r = RefreshSet(state);
    // In random order the refresh shows the record at position 1 and leaves OrderPos at 2, just
    // like a fresh start.
    EXPECT_EQ(question(r), "q" + std::to_string(state.QuestionOrder[1]));
    EXPECT_EQ(state.OrderPos, 2);
}

TEST_F(Drill, SetWithoutEndMarkAndWithTrailingPiece)
{
    makeSet("000", false);
    // The 100 extra bytes do not make up a whole record and are not counted as a question.
    writeBytes(path(), readBytes(path()) + std::string(100, '0'));
    choose("1");
    (void)StartSequential(state);
    EXPECT_EQ(state.QuestionCount, 3);
}

TEST_F(Drill, EmptySetAndRefreshOfIt)
{
    choose("1");
    auto r = StartSequential(state); // the absent file is created empty
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.AllCorrect);
    EXPECT_EQ(question(r), "");
    // The file created for an absent set stays at zero bytes.
    EXPECT_EQ(std::filesystem::file_size(path()), 0u);

    r = RefreshSet(state);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(question(r), "");
    // With no question on screen the answers act on no record.
    EXPECT_EQ(MarkCorrect(state).failure.kind, FileFailure::Kind::RecordMissing);
    EXPECT_EQ(RevealAnswer(state).failure.kind, FileFailure::Kind::RecordMissing);
    EXPECT_EQ(UndoCorrect(state).kind, FileFailure::Kind::RecordMissing);
    EXPECT_EQ(state.CorrectCount, 0);
    EXPECT_EQ(std::filesystem::file_size(path()), 0u);
}

TEST_F(Drill, NoSetChosenOrASetThatCannotBeOpened)
{
    state.SetDirectory = dir.path();
    state.DisplayOrder = "1";
    // With no file name set, or one made only of spaces, the start fails before any file is
    // touched.
    EXPECT_EQ(StartSequential(state).failure.kind, FileFailure::Kind::NoSetName);
    state.setSetFileName("   ");
    EXPECT_EQ(StartRandom(state).failure.kind, FileFailure::Kind::NoSetName);

    std::filesystem::create_directory(path());
    choose("1");
    auto r = StartSequential(state);
    EXPECT_EQ(r.failure.kind, FileFailure::Kind::Open);
    // A directory with the set's name fails the open with errno EISDIR and leaves the question
    // count at 0.
    EXPECT_EQ(r.failure.errorNumber, EISDIR);
    EXPECT_EQ(state.QuestionCount, 0);
    // After a failed start there is no current record to mark.
    EXPECT_EQ(MarkCorrect(state).failure.kind, FileFailure::Kind::RecordMissing);
}

TEST_F(Drill, FailedWriteChangesNoCounterAndNoByte)
{
    makeSet("000");
    const std::string before = readBytes(path());
    choose("1");
    (void)StartSequential(state);
    RecordFile::failWritesForTesting(EIO);
    // Both the mark and the refresh fail here, and neither may change a counter or a byte.
    const auto marked = MarkCorrect(state);
    const auto refreshed = RefreshSet(state);
    RecordFile::failWritesForTesting(0);
    EXPECT_EQ(marked.failure.kind, FileFailure::Kind::Write);
    EXPECT_EQ(refreshed.failure.kind, FileFailure::Kind::Write);
    EXPECT_EQ(state.CorrectCount, 0);
    EXPECT_EQ(readBytes(path()), before);

    (void)MarkCorrect(state);
    RecordFile::failWritesForTesting(EIO);
    EXPECT_EQ(UndoCorrect(state).kind, FileFailure::Kind::Write);
    RecordFile::failWritesForTesting(0);
    EXPECT_EQ(state.CorrectCount, 1);
    // A failed undo keeps both the mark in the file and the counter.
    EXPECT_EQ(marksOf(path()), "100");
}

// A write that stops part way, wherever it stops, never leaves a mark the
// counters do not know of, and never touches another byte.
TEST_F(Drill, WriteStoppingPartWayLeavesCountsAndFileInStep)
{
    for (const std::int64_t budget : {0, 1, 100, 253, 255}) {
        SCOPED_TRACE(budget);
        makeSet("000");
        const std::string before = readBytes(path());
        choose("1");
        (void)StartSequential(state);
        RecordFile::failWritesForTesting(EIO, budget);
        const auto marked = MarkCorrect(state);
        RecordFile::failWritesForTesting(0);
        const std::string after = readBytes(path());
        const auto marks = marksOf(path());
        // Whether the write counts as done or failed, the counter must equal the number of '1'
        // marks now in the file.
        EXPECT_EQ(state.CorrectCount, std::count(marks.begin(), marks.end(), '1'));
        std::string expected = before;
        if (marked.ok())
            expected[QuestionRecord::CorrectOffset] = '1';
        EXPECT_EQ(after, expected);

        (void)MarkCorrect(state);
        RecordFile::failWritesForTesting(EIO, budget);
        const auto undone = UndoCorrect(state);
        RecordFile::failWritesForTesting(0);
        // undone is the failure value, true when the undo failed; in that case the first mark
        // stays in place.
        EXPECT_EQ(marksOf(path()), undone ? "100" : "000");
        EXPECT_EQ(state.CorrectCount, undone ? 1 : 0);
    }
}

TEST_F(Drill, LargestSetEndsAfterRecord32767)
{
    // 32,768 unmarked records and no end mark: the set is the first 32,767.
    std::string bytes = setBytes({{"q"}});
    std::string all;
    all.reserve(bytes.size() * 32768);
    for (int i = 0; i < 32768; ++i)
        all += bytes;
    writeBytes(path(), all);
    choose("1");
    (void)StartSequential(state);
    // 32,768 records and no end mark give a count of 32,767, one short of the records in the file.
    EXPECT_EQ(state.QuestionCount, 32767);
    // Jump to the last question of the set and answer it.
    state.CurrentRecord = 32766;
    (void)NextSequential(state);
    EXPECT_EQ(state.CurrentRecord, 32767);
    (void)MarkCorrect(state);
    auto r = NextSequential(state);
    // Moving past the last question leaves the drill on record 32,768, which lies outside the set:
    // nothing is shown and nothing can be marked.
    EXPECT_EQ(state.CurrentRecord, 32768);
    EXPECT_EQ(question(r), "");
    EXPECT_EQ(MarkCorrect(state).failure.kind, FileFailure::Kind::RecordMissing);
    ASSERT_FALSE(RefreshSet(state).failure);
    const std::string marks = marksOf(path());
    // After the refresh no record in the file is marked, including the one marked at 32,767.
    EXPECT_EQ(marks.find('1'), std::string::npos);
}

} // namespace
