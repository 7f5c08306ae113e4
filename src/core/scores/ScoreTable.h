#pragma once

#include "core/scores/ScoreRecord.h"
#include "core/system/FileFailure.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Record numbers of the score table are signed 16-bit.
constexpr std::int32_t MaxScores = 32767;

// "seisekihyo.txt" in the data directory: beside the program when run in
// place, in $XDG_DATA_HOME/Cardeno when installed.
std::string scoreTablePath();

// Stores the counts under the set name (50-character fixed-width text): the
// first record whose 50 name bytes match is updated, a new name is appended
// (over a trailing piece, if any). A new name that would need record 32768
// is refused with TableFull and nothing is written.
FileFailure recordScore(std::string_view name, std::int16_t questionCount, std::int16_t correctCount);
FileFailure recordScore(const std::string& tablePath, std::string_view name, std::int16_t questionCount,
                        std::int16_t correctCount);

// Reads the table from record 1 to its last whole record (at most MaxScores),
// opening it as the writer does, so an absent table is created empty.
struct ScoreTable
{
    std::vector<ScoreRecord> records;
    bool truncated = false; // the file holds more records than MaxScores
    FileFailure failure;
};
ScoreTable readScoreTable(const std::string& tablePath);
