#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The process-wide state of the drill, shared by the windows; never stored.
struct DrillState
{
    std::string SetDirectory;
    // 50 characters, space-padded; empty until the first choice of a run.
    std::string SetFileName;
    std::string DisplayOrder; // "1" file order, anything else shuffled
    std::string ListFilter;   // "1" correct, "2" incorrect, "3" all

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

    bool AllCorrect() const { return CorrectCount == QuestionCount; }
    bool AllShown() const { return ShownCount + CorrectAtStart == QuestionCount; }

    // SetFileName holds a name (not empty, not only spaces).
    bool hasSetName() const;
    // SetDirectory joined with SetFileName without its trailing spaces.
    std::string currentSetPath() const;
    // Stores a file name as the 50-character fixed-width SetFileName.
    void setSetFileName(const std::string& name);
};
