// The drill operations on the largest set (32,767 records, every record but
// the last marked), each next to a reference that reads and writes the same
// bytes straight from the file with plain system calls.
#include "core/drill/DrillOperations.h"
#include "core/scores/ScoreTable.h"
#include "core/sets/Cp932Text.h"
#include "core/sets/SetFile.h"
#include "core/system/Random.h"
#include "BenchFiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Records = LargestSet;

struct Fixture : SetAndTableFolder
{
    Fixture()
    {
        writeSet();
        std::ofstream table(tablePath, std::ios::binary | std::ios::trunc);
        for (int k = 1; k <= 1000; ++k) {
            ScoreRecord r;
            r.setFileName("set " + std::to_string(k) + ".cdq");
            r.setQuestionCount(50);
            table.write(reinterpret_cast<const char*>(r.data()), ScoreRecord::Size);
        }
    }
    void writeSet() const
    {
        writeBenchSet(
            setPath, Records, [](int) { return "答え"; }, [](int k) { return k != Records; });
    }
    DrillState state(const char* order) const
    {
        DrillState s;
        s.directory = dir;
        s.setFileName("big.cdq");
        s.order = orderFromText(order);
        return s;
    }
};

const Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Reference: read n bytes from offset in one call, as a program that knew
// the file would.
std::vector<char> readAll(int fd, std::size_t n, off_t offset = 0)
{
    std::vector<char> buffer(n);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, buffer.data() + done, n - done, offset + static_cast<off_t>(done));
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return buffer;
}

constexpr std::size_t SetBytes = static_cast<std::size_t>(Records) * QuestionRecord::Size;

void StartSequential_(benchmark::State& st)
{
    auto s = fixture().state("1");
    for (auto _ : st)
        benchmark::DoNotOptimize(startInFileOrder(s));
}

void StartSequential_Reference(benchmark::State& st)
{
    // Counting and finding the question: the set read twice.
    for (auto _ : st) {
        for (int pass = 0; pass < 2; ++pass) {
            const int fd = ::open(fixture().setPath.c_str(), O_RDWR);
            benchmark::DoNotOptimize(readAll(fd, SetBytes));
            ::close(fd);
        }
    }
}

void StartRandom_(benchmark::State& st)
{
    auto s = fixture().state("2");
    for (auto _ : st)
        benchmark::DoNotOptimize(startShuffled(s));
}

void StartRandom_Reference(benchmark::State& st)
{
    // The count reads the set once; the shuffled scan reads every record in the order's sequence.
    std::vector<std::int32_t> order(static_cast<std::size_t>(Records) + 1);
    for (auto _ : st) {
        int fd = ::open(fixture().setPath.c_str(), O_RDWR);
        benchmark::DoNotOptimize(readAll(fd, SetBytes));
        ::close(fd);
        // The order drawn as the drill draws it: a swap per position, from the whole range.
        for (int i = 0; i <= Records; ++i)
            order[static_cast<std::size_t>(i)] = i;
        Random::seedFromClock();
        for (int i = 1; i <= Records; ++i) {
            const auto j = static_cast<int>(Records * static_cast<double>(Random::next()) + 1.0);
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
        }
        fd = ::open(fixture().setPath.c_str(), O_RDWR);
        char record[QuestionRecord::Size];
        for (int pos = 1; pos <= Records; ++pos) {
            const off_t offset = static_cast<off_t>(order[static_cast<std::size_t>(pos)] - 1) * 256;
            benchmark::DoNotOptimize(::pread(fd, record, sizeof record, offset));
            if (record[252] != '1')
                break;
        }
        ::close(fd);
    }
}

void NextSequential_(benchmark::State& st)
{
    auto s = fixture().state("1");
    (void)startInFileOrder(s);
    for (auto _ : st) {
        s.currentRecord = 0; // the scan walks the whole set to its last record
        s.shownCount = 0;
        benchmark::DoNotOptimize(nextInFileOrder(s));
    }
}

void NextSequential_Reference(benchmark::State& st)
{
    for (auto _ : st) {
        const int fd = ::open(fixture().setPath.c_str(), O_RDWR);
        benchmark::DoNotOptimize(readAll(fd, SetBytes));
        ::close(fd);
    }
}

void MarkCorrect_(benchmark::State& st)
{
    auto s = fixture().state("1");
    (void)startInFileOrder(s); // on the last record
    for (auto _ : st) {
        benchmark::DoNotOptimize(markCurrentKnown(s));
        s.knownCount = static_cast<std::int16_t>(Records - 1);
    }
    (void)undoLastMark(s);
}

void MarkCorrect_Reference(benchmark::State& st)
{
    const off_t offset = static_cast<off_t>(Records - 1) * 256;
    for (auto _ : st) {
        const int fd = ::open(fixture().setPath.c_str(), O_RDWR);
        auto record = readAll(fd, QuestionRecord::Size, offset);
        record[252] = '1';
        benchmark::DoNotOptimize(::pwrite(fd, record.data(), record.size(), offset));
        ::close(fd);
    }
}

void RefreshSet_(benchmark::State& st)
{
    auto s = fixture().state("1");
    (void)startInFileOrder(s);
    for (auto _ : st)
        benchmark::DoNotOptimize(clearSetMarks(s));
    fixture().writeSet();
}

void RefreshSet_Reference(benchmark::State& st)
{
    // Read the set, write every record back with its mark cleared, then read
    // the first record to show it.
    for (auto _ : st) {
        const int fd = ::open(fixture().setPath.c_str(), O_RDWR);
        auto bytes = readAll(fd, SetBytes);
        for (std::size_t k = 0; k < static_cast<std::size_t>(Records); ++k) {
            bytes[k * 256 + 252] = '0';
            benchmark::DoNotOptimize(::pwrite(fd, bytes.data() + k * 256, 256, static_cast<off_t>(k * 256)));
        }
        ::close(fd);
        const int again = ::open(fixture().setPath.c_str(), O_RDWR);
        benchmark::DoNotOptimize(readAll(again, 256));
        ::close(again);
    }
    fixture().writeSet();
}

void RecordScore_(benchmark::State& st)
{
    // The last of 1,000 names: the whole table is read before the update.
    const std::string name = fixedCharacters("set 1000.cdq", 50);
    for (auto _ : st)
        benchmark::DoNotOptimize(recordScore(fixture().tablePath, name, 50, 10));
}

void RecordScore_Reference(benchmark::State& st)
{
    const off_t last = 999 * 54;
    for (auto _ : st) {
        const int fd = ::open(fixture().tablePath.c_str(), O_RDWR);
        auto bytes = readAll(fd, 1000 * 54);
        bytes[static_cast<std::size_t>(last) + 52] = 10;
        benchmark::DoNotOptimize(::pwrite(fd, bytes.data() + last, 54, last));
        ::close(fd);
    }
}

} // namespace

BENCHMARK(StartSequential_);
BENCHMARK(StartSequential_Reference);
BENCHMARK(StartRandom_);
BENCHMARK(StartRandom_Reference);
BENCHMARK(NextSequential_);
BENCHMARK(NextSequential_Reference);
BENCHMARK(MarkCorrect_);
BENCHMARK(MarkCorrect_Reference);
BENCHMARK(RefreshSet_);
BENCHMARK(RefreshSet_Reference);
BENCHMARK(RecordScore_);
BENCHMARK(RecordScore_Reference);

BENCHMARK_MAIN();
