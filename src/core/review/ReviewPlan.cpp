/*
 * Turns the answer history into scheduler memories and the two views built on them: today's review
 * list and the progress chart figures. cardMemories replays every answer through
 * Scheduler::answered in recorded order. reviewList and progressFigures then check each card
 * against its set on disk through a SetCache, which reads each set file once per call however many
 * of its cards are asked about. A card counts only while its record still holds the question kept
 * in the history, compared after trimming trailing spaces.
 */
#include "core/review/ReviewPlan.h"

#include "core/sets/Cp932Text.h"
#include "core/sets/SetFile.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <sys/stat.h>

Scheduler::Grade gradeOf(Answer answer)
{
    return answer == Answer::Known ? Scheduler::Grade::Good : Scheduler::Grade::Again;
}

std::vector<Scheduler::CardMemory> cardMemories(const HistoryContents& contents)
{
    // Replayed once, in recorded order; only a card's last answer needs its
    // due day worked out, so the others skip it.
    std::vector<std::int64_t> lastAnswer(contents.cards.size(), -1);
    // The first pass keeps, per card, the index of its last answer. For example, a card answered
    // at indices 0 and 3 ends at 3, so only the replay at index 3 computes a due day. Cards never
    // answered keep -1 and stay default, new memories. Every answer's card must be a valid index
    // into contents.cards.
    for (std::size_t i = 0; i < contents.answers.size(); ++i)
        lastAnswer[static_cast<std::size_t>(contents.answers[i].card)] = static_cast<std::int64_t>(i);
    std::vector<Scheduler::CardMemory> memories(contents.cards.size());
    for (std::size_t i = 0; i < contents.answers.size(); ++i) {
        const AnswerRow& a = contents.answers[i];
        auto& memory = memories[static_cast<std::size_t>(a.card)];
        const auto due = lastAnswer[static_cast<std::size_t>(a.card)] == static_cast<std::int64_t>(i)
            ? Scheduler::DueDay::Compute
            : Scheduler::DueDay::Skip;
        memory = Scheduler::answered(memory, gradeOf(a.answer), a.day, due);
    }
    return memories;
}

CardMemories replayed(const HistoryContents& contents) { return {contents.cards, cardMemories(contents)}; }

namespace {

// One set's records as the scan reads them, read once for every card asked about.
struct SetRecords
{
    CardPlace failure = CardPlace::Present;
    std::vector<QuestionRecord> records; // records[k - 1]
};

// A set counts as gone when its name is empty or stat fails with ENOENT or ENOTDIR. It counts as
// unreadable when stat fails any other way, the open fails or the scan fails. Records gathered
// before a scan failure are never looked at, since placeIn returns the failure first.
SetRecords readSet(const std::string& directory, const std::string& setName)
{
    SetRecords result;
    const std::string path = setPath(directory, setName);
    struct stat st
    {
    };
    if (setName.empty() || ::stat(path.c_str(), &st) != 0) {
        result.failure
            = errno == ENOENT || errno == ENOTDIR || setName.empty() ? CardPlace::SetGone : CardPlace::SetUnreadable;
        return result;
    }
    SetFile set;
    if (!set.open(path, RecordFile::Mode::ReadOnly)) {
        result.failure = CardPlace::SetUnreadable;
        return result;
    }
    const FileFailure failure = set.scan([&](std::int32_t, const QuestionRecord& record) {
        result.records.push_back(record);
        return true;
    });
    if (failure)
        result.failure = CardPlace::SetUnreadable;
    return result;
}

// The set's own failure comes first. Then the 1-based record number must fall within the records
// read: record 5 of a 4-record set is QuestionChanged. The out-parameter is written whenever the
// number is in range, even when the question no longer matches.
CardPlace placeIn(const SetRecords& set, const CardKey& card, QuestionRecord& record)
{
    if (set.failure != CardPlace::Present)
        return set.failure;
    if (card.record < 1 || static_cast<std::size_t>(card.record) > set.records.size())
        return CardPlace::QuestionChanged;
    record = set.records[static_cast<std::size_t>(card.record - 1)];
    return trimTrailingSpaces(record.Question()) == card.question ? CardPlace::Present : CardPlace::QuestionChanged;
}

// The sets asked about, each read once.
class SetCache
{
public:
    // Keeps only a reference to the caller's directory string, so that string must outlive the
    // cache.
    explicit SetCache(const std::string& directory) : m_directory(directory) {}
    CardPlace find(const CardKey& card, QuestionRecord& record)
    {
        // Keyed by set name, so cards of one set share a single read; a failed read is cached as
        // well and is not retried.
        auto found = m_sets.find(card.setName);
        if (found == m_sets.end())
            found = m_sets.emplace(card.setName, readSet(m_directory, card.setName)).first;
        return placeIn(found->second, card, record);
    }

private:
    const std::string& m_directory;
    std::map<std::string, SetRecords> m_sets;
};

} // namespace

CardPlace findCard(const std::string& directory, const CardKey& card, QuestionRecord& record)
{
    return placeIn(readSet(directory, card.setName), card, record);
}

std::string skipReason(CardPlace place)
{
    switch (place) {
    case CardPlace::Present:
        return {};
    case CardPlace::SetGone:
        return "問題ファイルが見つかりません";
    case CardPlace::SetUnreadable:
        return "問題ファイルを読み込めません";
    case CardPlace::QuestionChanged:
        return "問題が書き換えられています";
    }
    return {};
}

// Cards never answered are left out, and due cards are split into due and skipped by their place.
// A card not yet due is looked up only if it could lower nextDueDay, so nextDueDay ends as the
// earliest due day among present cards. For example, with today 10 and cards due on days 12 and
// 15, day 12 sets nextDueDay to 12 if present, and day 15 is then passed over without reading its
// set.
ReviewList reviewList(const CardMemories& cards, const std::string& directory, std::int32_t today)
{
    ReviewList list;
    const auto& memories = cards.memories;
    SetCache sets(directory);
    QuestionRecord record;
    for (std::size_t i = 0; i < memories.size(); ++i) {
        const auto& memory = memories[i];
        if (memory.isNew())
            continue;
        const CardKey& card = cards.cards[i];
        const bool due = memory.dueDay <= today;
        // A card not yet due needs its set only to tell when the next one is.
        if (!due && list.nextDueDay != 0 && memory.dueDay >= list.nextDueDay)
            continue;
        const CardPlace place = sets.find(card, record);
        if (!due) {
            if (place == CardPlace::Present)
                list.nextDueDay = memory.dueDay;
            continue;
        }
        if (place == CardPlace::Present)
            list.due.push_back({card, memory});
        else
            list.skipped.push_back({card, place});
    }
    // The earliest due day comes first, and CardKey's own ordering breaks ties, so the order does
    // not depend on the order of the history's cards.
    std::sort(list.due.begin(), list.due.end(), [](const DueCard& a, const DueCard& b) {
        if (a.memory.dueDay != b.memory.dueDay)
            return a.memory.dueDay < b.memory.dueDay;
        return a.card < b.card;
    });
    return list;
}

// For example, "Level 2" alone is 2, while "Level 12 ..." and "Level 4 ..." are 0: the digit must
// be 1 to 3 and be followed by a space or the end.
int levelOf(const std::string& setName)
{
    // The built-in sets are named "Level N Part NN.cdq".
    if (setName.size() > 6 && setName.compare(0, 6, "Level ") == 0 && setName[6] >= '1' && setName[6] <= '3'
        && (setName.size() == 7 || setName[7] == ' '))
        return setName[6] - '0';
    return 0;
}

// One pass over the answers, in recorded order, fills the known-per-level changes, the per-day
// answer counts and the weekly review counts together. A second pass over the memories counts
// upcoming due days for cards still present in their sets.
ProgressFigures progressFigures(const HistoryContents& contents, const CardMemories& cards,
                                const std::string& directory, std::int32_t today)
{
    ProgressFigures f;
    f.empty = contents.answers.empty();
    if (f.empty)
        return f;
    // With KnownDays 90 and today 100, the window starts at day 11: index 0 is day 11 and index 89
    // is today.
    const std::int32_t firstKnownDay = today - ProgressFigures::KnownDays + 1;

    // The known cards per level, day by day: each card's state changes on the
    // days it was answered; a change before the window counts from its start.
    std::vector<std::array<int, ProgressFigures::KnownDays + 1>> changes(ProgressFigures::Levels);
    std::vector<int> levels(contents.cards.size());
    for (std::size_t i = 0; i < contents.cards.size(); ++i)
        levels[i] = levelOf(contents.cards[i].setName);
    std::vector<bool> known(contents.cards.size(), false);
    std::vector<std::int32_t> lastDay(contents.cards.size(), 0);
    std::vector<bool> lastWasReview(contents.cards.size(), false);
    std::vector<bool> answered(contents.cards.size(), false);
    for (const AnswerRow& a : contents.answers) {
        const auto c = static_cast<std::size_t>(a.card);
        const bool nowKnown = a.answer == Answer::Known;
        // Only a change of known state is charted, +1 on becoming known and -1 on ceasing to be.
        // Answers after today are not charted but still update known[c].
        if (nowKnown != known[c] && a.day <= today) {
            const int at = std::clamp(a.day - firstKnownDay, 0, ProgressFigures::KnownDays);
            changes[static_cast<std::size_t>(levels[c] == 0 ? 3 : levels[c] - 1)][static_cast<std::size_t>(at)]
                += nowKnown ? 1 : -1;
        }
        known[c] = nowKnown;

        // With AnswerDays 30 and today 100, day 100 is index 29 and day 71 is index 0; other days
        // are dropped. A mark taken back moves one 知っている to 知らない only while one is left that day.
        const int dayIndex = a.day - (today - ProgressFigures::AnswerDays + 1);
        if (dayIndex >= 0 && dayIndex < ProgressFigures::AnswerDays) {
            auto d = static_cast<std::size_t>(dayIndex);
            if (a.answer == Answer::Known) {
                ++f.knownAnswers[d];
            } else if (a.answer == Answer::Unknown) {
                ++f.unknownAnswers[d];
            } else if (f.knownAnswers[d] > 0) {
                --f.knownAnswers[d];
                ++f.unknownAnswers[d];
            }
        }

        // A review: the card was last answered on an earlier day. A mark
        // taken back the same day undoes that review's 知っている.
        const int week = (today - a.day) / 7;
        // With today 100, days 94 to 100 are week 0 (index 11) and day 92 is week 1 (index 10).
        // Outside the 12 weeks w falls back to 11, but every use of w is guarded by inWeeks.
        const bool inWeeks = a.day <= today && week < ProgressFigures::Weeks;
        const auto w = static_cast<std::size_t>(ProgressFigures::Weeks - 1 - (inWeeks ? week : 0));
        if (a.answer == Answer::MarkTakenBack) {
            // Only a same-day review's 知っている is undone, and reviewAnswers keeps the answer.
            // Clearing lastWasReview stops a second mark from undoing it again.
            if (inWeeks && lastWasReview[c] && lastDay[c] == a.day && f.reviewsKnown[w] > 0)
                --f.reviewsKnown[w];
            lastWasReview[c] = false;
        } else {
            const bool review = answered[c] && a.day > lastDay[c];
            if (review && inWeeks) {
                ++f.reviewAnswers[w];
                if (a.answer == Answer::Known)
                    ++f.reviewsKnown[w];
            }
            lastWasReview[c] = review;
        }
        answered[c] = true;
        lastDay[c] = std::max(lastDay[c], a.day);
    }
    // Turns the changes into totals. Index 0 starts with every change up to the window's start,
    // and each later day adds its own: +3 at 0 and -1 at 5 give 3 for days 0 to 4 and 2 from day
    // 5.
    for (int level = 0; level < ProgressFigures::Levels; ++level) {
        int running = changes[static_cast<std::size_t>(level)][0];
        for (int d = 0; d < ProgressFigures::KnownDays; ++d) {
            if (d > 0)
                running += changes[static_cast<std::size_t>(level)][static_cast<std::size_t>(d)];
            f.knownPerLevel[static_cast<std::size_t>(level)][static_cast<std::size_t>(d)] = running;
        }
    }

    // What falls due, over the cards whose sets are there.
    const auto& memories = cards.memories;
    SetCache sets(directory);
    QuestionRecord record;
    for (std::size_t i = 0; i < memories.size() && i < cards.cards.size(); ++i) {
        if (memories[i].isNew())
            continue;
        // Overdue cards count at today's index 0. Due days 30 or more ahead are dropped before any
        // set is read.
        const int at = std::max(0, memories[i].dueDay - today);
        if (at >= ProgressFigures::DueDays)
            continue;
        if (sets.find(cards.cards[i], record) == CardPlace::Present)
            ++f.duePerDay[static_cast<std::size_t>(at)];
    }
    return f;
}
