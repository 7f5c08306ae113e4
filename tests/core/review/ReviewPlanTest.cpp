/*
 * Checks how a replayed answer history becomes a review list, card lookups and progress figures,
 * against set files written into a temporary folder with writeMarkedSet. The fixture builds
 * HistoryContents by hand instead of through AnswerHistory: cardIndex adds each new CardKey once
 * and answer stores each answer on a chosen day, so tests set days exactly without a clock.
 * replayed turns the history into card memories, which reviewList and progressFigures compare with
 * the set files on disk to decide what is due, what is skipped and why.
 */
#include "core/review/ReviewPlan.h"
#include "core/system/Clock.h"
#include "SetBuilder.h"

#include <gtest/gtest.h>

namespace {

const std::string SetA = "Level 1 Part 01.cdq";
const std::string SetB = "Level 2 Part 03.cdq";
const std::string Mine = "mine.cdq";

class ReviewPlanTest : public ::testing::Test
{
protected:
    TempDir m_dir;
    HistoryContents m_history;

    // Returns the card's position, appending it on first use, so repeated answers to one card
    // share an index.
    int cardIndex(const CardKey& card)
    {
        for (std::size_t i = 0; i < m_history.cards.size(); ++i)
            if (m_history.cards[i] == card)
                return static_cast<int>(i);
        m_history.cards.push_back(card);
        return static_cast<int>(m_history.cards.size() - 1);
    }
    void answer(const CardKey& card, Answer answer, std::int32_t day, AnswerPlace place = AnswerPlace::Drill)
    {
        // The time is the start of the given day, day * MsPerDay, in step with the day field.
        m_history.answers.push_back({cardIndex(card), answer, place, day * Clock::MsPerDay, day});
    }
    // Shows due cards as "set#record" so lists compare in one line.
    static std::vector<std::string> names(const std::vector<DueCard>& due)
    {
        std::vector<std::string> list;
        for (const auto& d : due)
            list.push_back(d.card.setName + "#" + std::to_string(d.card.record));
        return list;
    }
};

TEST_F(ReviewPlanTest, DueCardsMostOverdueFirstAndTheOthersSkippedWithAReason)
{
    writeMarkedSet(m_dir.file(SetA), "1100");
    writeMarkedSet(m_dir.file(SetB), "000");
    const CardKey a1{SetA, 1, "q1"}, a2{SetA, 2, "q2"}, b3{SetB, 3, "q3"};
    answer(a1, Answer::Known, 100);   // due 103
    answer(a2, Answer::Unknown, 100); // due 101
    answer(b3, Answer::Known, 101);   // due 104
    // Record 4 now holds another question and Mine.cdq is never written here, giving the
    // QuestionChanged and SetGone reasons below.
    answer({SetA, 4, "old text"}, Answer::Unknown, 100);
    answer({Mine, 1, "q1"}, Answer::Unknown, 100);
    answer({SetB, 9, "q9"}, Answer::Unknown, 100);

    // On day 102 only a2, due 101, is overdue; a1, due 103, is the next to fall due.
    ReviewList list = reviewList(replayed(m_history), m_dir.path(), 102);
    EXPECT_EQ(names(list.due), std::vector<std::string>{SetA + "#2"});
    EXPECT_EQ(list.nextDueDay, 103);
    ASSERT_EQ(list.skipped.size(), 3u);
    // Skipped cards appear in the order their answers were added: SetA 4, Mine 1, SetB 9.
    EXPECT_EQ(list.skipped[0].place, CardPlace::QuestionChanged); // the record holds another question
    EXPECT_EQ(list.skipped[1].place, CardPlace::SetGone);
    EXPECT_EQ(list.skipped[2].place, CardPlace::QuestionChanged); // no record 9 any more
    EXPECT_FALSE(skipReason(CardPlace::SetGone).empty());

    list = reviewList(replayed(m_history), m_dir.path(), 110);
    // Ordered by days overdue on day 110: a2 by 9, a1 by 7, b3 by 6.
    EXPECT_EQ(names(list.due), (std::vector<std::string>{SetA + "#2", SetA + "#1", SetB + "#3"}));
    // 0 here means no card falls due after today.
    EXPECT_EQ(list.nextDueDay, 0);

    // Answered again: known today, not due again for days.
    answer(a2, Answer::Known, 110, AnswerPlace::Review);
    // a2 known on day 110 is due again only after it, so a1 and b3 remain.
    list = reviewList(replayed(m_history), m_dir.path(), 110);
    EXPECT_EQ(names(list.due), (std::vector<std::string>{SetA + "#1", SetB + "#3"}));
}

TEST_F(ReviewPlanTest, NothingDueTellsWhenTheNextIs)
{
    writeMarkedSet(m_dir.file(SetA), "10");
    answer({SetA, 1, "q1"}, Answer::Known, 200);
    const ReviewList list = reviewList(replayed(m_history), m_dir.path(), 200);
    EXPECT_TRUE(list.due.empty());
    // Known on day 200 falls due on 203, three days on, like a1 above.
    EXPECT_EQ(list.nextDueDay, 203);
    // No memories at all give an empty due list.
    EXPECT_TRUE(reviewList(CardMemories{}, m_dir.path(), 200).due.empty());
}

TEST_F(ReviewPlanTest, FindCardReadsTheRecordNow)
{
    writeMarkedSet(m_dir.file(SetA), "01");
    QuestionRecord record;
    // findCard reads the set file at each call and fills record from it.
    EXPECT_EQ(findCard(m_dir.path(), {SetA, 2, "q2"}, record), CardPlace::Present);
    EXPECT_TRUE(record.isKnown());
    EXPECT_EQ(findCard(m_dir.path(), {SetA, 2, "q1"}, record), CardPlace::QuestionChanged);
    EXPECT_EQ(findCard(m_dir.path(), {SetA, 3, "q3"}, record), CardPlace::QuestionChanged);
    EXPECT_EQ(findCard(m_dir.path(), {"gone.cdq", 1, "q1"}, record), CardPlace::SetGone);
    std::filesystem::create_directory(m_dir.file("folder.cdq"));
    // A folder with a set's name exists but cannot be read as a set, which differs from a missing
    // name.
    EXPECT_EQ(findCard(m_dir.path(), {"folder.cdq", 1, "q1"}, record), CardPlace::SetUnreadable);
}

TEST_F(ReviewPlanTest, ProgressFigures)
{
    writeMarkedSet(m_dir.file(SetA), "0000");
    writeMarkedSet(m_dir.file(Mine), "0");
    const std::int32_t today = 1000;
    // With no answers yet the figures report empty.
    EXPECT_TRUE(progressFigures(m_history, replayed(m_history), m_dir.path(), today).empty);

    answer({SetA, 1, "q1"}, Answer::Known, today - 200);       // known long ago
    answer({SetA, 2, "q2"}, Answer::Known, today - 10);        // known, then
    answer({SetA, 2, "q2"}, Answer::Unknown, today - 5);       // forgotten on review
    answer({SetA, 3, "q3"}, Answer::Known, today - 2);         // known,
    answer({SetA, 3, "q3"}, Answer::MarkTakenBack, today - 2); // taken back at once
    answer({Mine, 1, "q1"}, Answer::Known, today - 1);         // another set: no level
    answer({SetA, 4, "q4"}, Answer::Unknown, today - 3);
    answer({SetA, 4, "q4"}, Answer::Known, today, AnswerPlace::Review); // recalled on review

    const ProgressFigures f = progressFigures(m_history, replayed(m_history), m_dir.path(), today);
    EXPECT_FALSE(f.empty);
    const auto& level1 = f.knownPerLevel[0];
    EXPECT_EQ(level1[0], 1);                                   // 90 days ago: q1
    EXPECT_EQ(level1[ProgressFigures::KnownDays - 1 - 10], 2); // q1, q2
    EXPECT_EQ(level1[ProgressFigures::KnownDays - 1 - 5], 1);  // q2 forgotten
    EXPECT_EQ(level1[ProgressFigures::KnownDays - 1], 2);      // q1, q4
    EXPECT_EQ(f.knownPerLevel[3][ProgressFigures::KnownDays - 1], 1);
    EXPECT_EQ(f.knownPerLevel[1][ProgressFigures::KnownDays - 1], 0);

    // The last entry of the daily answer counts is today; last - 2 is two days ago.
    const int last = ProgressFigures::AnswerDays - 1;
    EXPECT_EQ(f.knownAnswers[last - 2], 0); // the taken-back one counts as not known
    EXPECT_EQ(f.unknownAnswers[last - 2], 1);
    EXPECT_EQ(f.knownAnswers[last], 1);
    EXPECT_EQ(f.unknownAnswers[last - 5], 1);

    // Reviews: q2 on day -5 (not known), q4 today (known).
    const int week = ProgressFigures::Weeks - 1;
    // Both review answers fall in the newest week.
    EXPECT_EQ(f.reviewAnswers[week], 2);
    EXPECT_EQ(f.reviewsKnown[week], 1);

    int due = 0;
    for (int n : f.duePerDay)
        due += n;
    // Five cards have memories: SetA records 1 to 4 and Mine record 1.
    EXPECT_EQ(due, 5);            // every card falls due within 30 days,
    EXPECT_GE(f.duePerDay[0], 2); // the overdue ones (q1, q2) today
    EXPECT_EQ(levelOf("Level 3 Part 06.cdq"), 3);
    EXPECT_EQ(levelOf("Level 10.cdq"), 0);
}

} // namespace
