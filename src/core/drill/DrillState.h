#pragma once

#include "core/scores/ResultList.h"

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
    std::string directory;
    // 50 characters, space-padded; empty until the first choice of a run.
    std::string paddedFileName;
    Order order = Order::FileOrder;
    Filter listFilter = Filter::None;

    // Record number or order position on screen. These two may stand one
    // past questionCount, so they are wider than the 16-bit counters.
    std::int32_t currentRecord = 0;
    std::int32_t orderPosition = 0;
    std::int16_t questionCount = 0;
    std::int16_t knownCount = 0;
    std::int16_t knownAtStart = 0;
    std::int16_t shownCount = 0;
    // Positions 1 to questionCount; entry 0 is unused.
    std::vector<std::int32_t> shuffledOrder;
    // questionCount and knownCount are what the set file holds. False after
    // a failure that left the file unreadable: there is no score to record.
    bool countsKnown = false;

    bool allKnown() const { return knownCount == questionCount; }
    bool allShown() const { return shownCount + knownAtStart == questionCount; }

    // paddedFileName holds a name (not empty, not only spaces).
    bool hasFileName() const;
    // directory joined with paddedFileName without its trailing spaces.
    std::string currentSetPath() const;
    // Stores a file name as the 50-character fixed-width paddedFileName.
    void setFileName(const std::string& name);
};
