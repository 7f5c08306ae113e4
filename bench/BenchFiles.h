#pragma once

// The files the benchmarks work on: a scratch folder (the tests' own, removed
// afterwards) and question sets of any size.
#include "../tests/TempDir.h"
#include "core/sets/QuestionRecord.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

// The largest set a set file can hold.
constexpr int LargestSet = 32767;

// A scratch folder for a set (big.cdq) and a score table (seisekihyo.txt).
struct SetAndTableFolder
{
    TempDir scratch;
    std::string dir = scratch.path();
    std::string setPath = scratch.file("big.cdq");
    std::string tablePath = scratch.file("seisekihyo.txt");
};

inline std::string benchQuestion(int k) { return "question " + std::to_string(k); }

// A set of `count` records, benchQuestion(1) to benchQuestion(count), the
// last one end-marked; answer(k) and known(k) give record k's answer and mark.
inline void writeBenchSet(const std::string& path, int count, const std::function<std::string(int)>& answer,
                          const std::function<bool(int)>& known)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int k = 1; k <= count; ++k) {
        QuestionRecord r;
        r.setNumber(static_cast<std::int16_t>(k));
        r.setQuestion(benchQuestion(k));
        r.setAnswer(answer(k));
        r.setCorrect(known(k) ? "1" : "0");
        r.setEndMark(k == count ? "end" : "   ");
        out.write(reinterpret_cast<const char*>(r.data()), QuestionRecord::Size);
    }
}
