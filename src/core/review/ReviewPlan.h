#pragma once

#include "core/review/AnswerHistory.h"
#include "core/review/Scheduler.h"
#include "core/sets/QuestionRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The grade an answer gives the scheduler: 知っている is Good; 知らない and
// a mark taken back are Again.
Scheduler::Grade gradeOf(Answer answer);

// Every card's memory after its answers, in the order of contents.cards.
std::vector<Scheduler::CardMemory> cardMemories(const HistoryContents& contents);
// The same with the cards.
CardMemories replayed(const HistoryContents& contents);

// Where a card of the history stands in its set now.
enum class CardPlace {
    Present,         // the record holds the card's question
    SetGone,         // no set of that name in the directory
    SetUnreadable,   // the set could not be read
    QuestionChanged, // the record is gone or holds another question now
};
CardPlace findCard(const std::string& directory, const CardKey& card, QuestionRecord& record);
// A word for the window on a card left out.
std::string skipReason(CardPlace place);

struct DueCard
{
    CardKey card;
    Scheduler::CardMemory memory;
};

struct SkippedCard
{
    CardKey card;
    CardPlace place = CardPlace::Present;
};

// The cards to review today over the sets of a directory.
struct ReviewList
{
    // Due today or before, their set there with the same question: the most
    // overdue first, then by set name and record.
    std::vector<DueCard> due;
    // Due cards whose set is gone, unreadable or changed; their history stays.
    std::vector<SkippedCard> skipped;
    // The first day after today when a card in a set there falls due; 0 when none will.
    std::int32_t nextDueDay = 0;
};
ReviewList reviewList(const CardMemories& cards, const std::string& directory, std::int32_t today);

// The figures behind the progress charts.
struct ProgressFigures
{
    static constexpr int KnownDays = 90, AnswerDays = 30, DueDays = 30, Weeks = 12;
    // Levels 1, 2, 3 of the built-in sets, and every other set.
    static constexpr int Levels = 4;

    // Cards whose last answer by that day was 知っている, per level, for the
    // last 90 days (index 89 is today).
    std::array<std::array<int, KnownDays>, Levels> knownPerLevel{};
    // Answers per day over the last 30 days (index 29 today). A mark taken
    // back turns its 知っている into a 知らない.
    std::array<int, AnswerDays> knownAnswers{};
    std::array<int, AnswerDays> unknownAnswers{};
    // Cards falling due per day over the next 30 days (index 0 today, the
    // overdue ones included).
    std::array<int, DueDays> duePerDay{};
    // Answers to a card last answered on an earlier day, per week of seven
    // days ending today (index 11 this week), and how many were 知っている.
    std::array<int, Weeks> reviewAnswers{};
    std::array<int, Weeks> reviewsKnown{};

    bool empty = true; // no answer at all
};
// The level of a set by its name: "Level 2 Part 05.cdq" is 2; others 0.
int levelOf(const std::string& setName);
// The memories give the due days; they are those of the same history.
ProgressFigures progressFigures(const HistoryContents& contents, const CardMemories& memories,
                                const std::string& directory, std::int32_t today);
