// The set scan and every drill operation over an arbitrary set file, in an
// order the input chooses. After each operation the counters are the file's,
// a mark operation changes no byte but one mark, and the others change none.
//
// With CARDENO_FUZZ_DRILL_FAULTS=1 the input may also make writes fail or stop
// part way; the promises are the same.

#include "FuzzSupport.h"

#include "core/drill/DrillOperations.h"
#include "core/drill/DrillState.h"
#include "core/sets/QuestionRecord.h"
#include "core/sets/SetFile.h"
#include "core/system/Random.h"
#include "core/system/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t R = QuestionRecord::Size;

// The set as the file holds it: its record count and its marks.
struct SetView
{
    int questions = 0;
    int marked = 0;
};

SetView viewOf(const std::string& bytes)
{
    SetView v;
    for (std::size_t off = 0; off + R <= bytes.size() && v.questions < MaxQuestions; off += R) {
        ++v.questions;
        if (bytes[off + QuestionRecord::CorrectOffset] == '1')
            ++v.marked;
        if (bytes.compare(off + QuestionRecord::EndMarkOffset, 3, "end") == 0)
            break;
    }
    return v;
}

bool faultsWanted()
{
    static const bool wanted = [] {
        const char* v = std::getenv("CARDENO_FUZZ_DRILL_FAULTS");
        return v && *v == '1';
    }();
    return wanted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::string path = fuzz::memoryFile("set.cdq");
    // The file: up to 24 records and a trailing piece, from the input. Small
    // sets and few steps keep the runs fast; the loops are the same.
    const std::size_t length = in.u16() % (24 * R + R);
    fuzz::writeFile(path, in.bytes(length));
    Random::useFixedSeed(in.byte());

    DrillState state;
    state.directory = fuzz::memoryDirectory();
    state.setFileName("set.cdq");
    state.order = (in.byte() & 1) ? Order::FileOrder : Order::Shuffled;
    bool started = false;
    bool faulty = false;

    std::string after = fuzz::readFile(path);
    for (int step = 0; step < 24 && !in.empty(); ++step) {
        const std::uint8_t op = in.byte();
        const std::string before = std::move(after);
        if (faultsWanted() && (op & 0x80)) {
            // A write stopping after a few bytes, failing for good or once.
            RecordFile::failWritesForTesting(ENOSPC, in.byte() % 4 == 0 ? 0 : in.byte(), (op & 0x40) ? 1 : -1);
            faulty = true;
        }
        DrillResult result;
        bool writes = false;
        switch (op % 8) {
        case 1:
            // The chooser may change the order between two drills.
            state.order = state.order == Order::FileOrder ? Order::Shuffled : Order::FileOrder;
            [[fallthrough]];
        case 0:
            // As the drill window starts: in the order chosen.
            result = state.order == Order::FileOrder ? startInFileOrder(state) : startShuffled(state);
            // A start that fails opens no drill window: nothing follows it.
            started = result.ok();
            break;
        case 2:
            if (started)
                result = state.order == Order::FileOrder ? nextInFileOrder(state) : nextShuffled(state);
            break;
        case 3:
            if (started)
                result = markCurrentKnown(state);
            writes = true;
            break;
        case 4:
            if (started)
                result = revealCurrentAnswer(state);
            break;
        case 5:
            if (started)
                result.failure = undoLastMark(state);
            writes = true;
            break;
        case 6:
            if (started)
                result = clearSetMarks(state);
            writes = true;
            break;
        default: {
            // The set scan alone.
            SetFile file;
            if (file.open(path)) {
                int seen = 0;
                const auto failure = file.scan([&](std::int32_t k, const QuestionRecord&) {
                    FUZZ_CHECK(k == ++seen);
                    return true;
                });
                FUZZ_CHECK(!failure || faulty);
                FUZZ_CHECK(seen == viewOf(before).questions);
            }
            break;
        }
        }
        RecordFile::failWritesForTesting(0);
        after = fuzz::readFile(path);
        if (!started)
            continue;

        FUZZ_CHECK(after.size() == before.size());
        // Which bytes may differ: one mark, or the marks of the set.
        const SetView set = viewOf(after);
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i])
                continue;
            FUZZ_CHECK(writes);
            FUZZ_CHECK(i % R == QuestionRecord::CorrectOffset);
            FUZZ_CHECK(i / R < static_cast<std::size_t>(set.questions));
            FUZZ_CHECK(after[i] == '0' || after[i] == '1');
            if (op % 8 != 6)
                FUZZ_CHECK(static_cast<std::int32_t>(i / R) + 1 == state.currentRecord);
        }
        // The counters are the file's; only a failure may leave them unknown,
        // and then no score is recorded.
        FUZZ_CHECK(state.countsKnown || faulty);
        if (state.countsKnown) {
            FUZZ_CHECK(state.questionCount == set.questions);
            FUZZ_CHECK(state.knownCount == set.marked);
        }
        // The shown record is a record of the set.
        if (result.ok() && state.currentRecord >= 1 && state.currentRecord <= state.questionCount && op % 8 != 5
            && op % 8 != 6 && result.shown != QuestionRecord()) {
            FUZZ_CHECK(std::memcmp(result.shown.data(), after.data() + (state.currentRecord - 1) * R, R) == 0
                       || op % 8 == 3);
        }
        FUZZ_CHECK(state.currentRecord >= 0 && state.currentRecord <= state.questionCount + 1);
    }
    RecordFile::failWritesForTesting(0);
    Random::useFixedSeed(std::nullopt);
    return 0;
}
