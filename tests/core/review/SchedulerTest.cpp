#include "core/review/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

using Scheduler::CardMemory;
using Scheduler::Grade;

// Every answer of a few hundred generated histories, as an independent
// implementation of the same scheduler (tools/fsrs-fixture) worked them out.
TEST(Scheduler, AgreesWithTheIndependentImplementation)
{
    std::ifstream in(FSRS_FIXTURE);
    ASSERT_TRUE(in) << FSRS_FIXTURE;
    std::string line;
    int history = 0, answers = 0;
    CardMemory memory;
    double worstStability = 0, worstDifficulty = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int id = 0, answer = 0, grade = 0;
        std::int32_t day = 0, dueDay = 0;
        double stability = 0, difficulty = 0;
        fields >> id >> answer >> grade >> day >> stability >> difficulty >> dueDay;
        ASSERT_TRUE(fields) << line;
        if (id != history) {
            history = id;
            memory = {};
        }
        memory = Scheduler::answered(memory, static_cast<Grade>(grade), day);
        ++answers;
        worstStability = std::max(worstStability, std::fabs(memory.stability - stability));
        worstDifficulty = std::max(worstDifficulty, std::fabs(memory.difficulty - difficulty));
        EXPECT_NEAR(memory.stability, stability, 1e-4) << line;
        EXPECT_NEAR(memory.difficulty, difficulty, 1e-4) << line;
        // The reference lets "good" reach one day past the maximum to stay
        // above "hard"; the maximum holds here.
        EXPECT_EQ(memory.dueDay, std::min(dueDay, day + Scheduler::MaximumInterval)) << line;
        EXPECT_EQ(memory.lastDay, day) << line;
    }
    EXPECT_GE(history, 300);
    std::cout << answers << " answers of " << history << " histories; largest difference: stability " << worstStability
              << ", difficulty " << worstDifficulty << "\n";
}

TEST(Scheduler, FirstAnswersAndBounds)
{
    const CardMemory known = Scheduler::answered({}, Grade::Good, 100);
    EXPECT_EQ(known.dueDay, 103); // 2.3 days, kept above "hard" (2)
    const CardMemory unknown = Scheduler::answered({}, Grade::Again, 100);
    EXPECT_EQ(unknown.dueDay, 101); // never the same day
    EXPECT_DOUBLE_EQ(Scheduler::retrievability(known, 100), 1.0);
    EXPECT_NEAR(Scheduler::retrievability(known, 100 + 2), 0.9, 0.01);
    EXPECT_EQ(Scheduler::retrievability({}, 100), 0.0);

    // Known on every due day, the interval grows to the maximum and stops there.
    CardMemory m;
    std::int32_t day = 0;
    for (int i = 0; i < 40; ++i) {
        m = Scheduler::answered(m, Grade::Good, day);
        ASSERT_GE(m.dueDay - day, 1);
        ASSERT_LE(m.dueDay - day, Scheduler::MaximumInterval);
        day = m.dueDay;
    }
    EXPECT_EQ(m.dueDay - m.lastDay, Scheduler::MaximumInterval);

    // A clock set back: the answer counts on the last answer's day.
    const CardMemory back = Scheduler::answered(known, Grade::Good, 90);
    EXPECT_EQ(back.lastDay, 100);
    EXPECT_EQ(back.dueDay, Scheduler::answered(known, Grade::Good, 100).dueDay);
}
