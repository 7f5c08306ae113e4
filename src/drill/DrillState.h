#pragma once

#include "data/ResultList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How a drill goes through the set.
enum class Order { FileOrder, Shuffled };

// The codes as text: "1" file order, anything else shuffled (the order
// chooser writes "2"); "1" correct, "2" incorrect, "3" all, anything else
// lists nothing.
Order orderFromText(std::string_view text);
std::string orderText(Order order);
Filter filterFromText(std::string_view text);
std::string filterText(Filter filter);

// The state of the drill, owned by the main window and handed to the windows
// it opens; never stored.
struct DrillState
{
    std::string SetDirectory;
    // 50 characters, space-padded; empty until the first choice of a run.
    std::string SetFileName;
    Order DisplayOrder = Order::FileOrder;
    Filter ListFilter = Filter::None;

    // Record number or order position on screen. These two may stand one
    // past QuestionCount, so they are wider than the 16-bit counters.
    std::int32_t CurrentRecord = 0;
    std::int32_t OrderPos = 0;
    std::int16_t QuestionCount = 0;
    std::int16_t CorrectCount = 0;
    std::int16_t CorrectAtStart = 0;
    std::int16_t ShownCount = 0;
    // Positions 1 to QuestionCount; entry 0 is unused.
    std::vector<std::int32_t> QuestionOrder;
    // QuestionCount and CorrectCount are what the set file holds. False after
    // a failure that left the file unreadable: there is no score to record.
    bool countsKnown = false;

    bool AllCorrect() const { return CorrectCount == QuestionCount; }
    bool AllShown() const { return ShownCount + CorrectAtStart == QuestionCount; }

    // SetFileName holds a name (not empty, not only spaces).
    bool hasSetName() const;
    // SetDirectory joined with SetFileName without its trailing spaces.
    std::string currentSetPath() const;
    // Stores a file name as the 50-character fixed-width SetFileName.
    void setSetFileName(const std::string& name);
};
