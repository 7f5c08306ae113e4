// The text import of the largest set (32,767 six-line blocks), next to a
// reference that reads the same source and writes the same number of bytes
// with plain system calls.
#include "core/exchange/TextImport.h"
#include "core/sets/Cp932Text.h"
#include "core/sets/QuestionRecord.h"
#include "BenchFiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each block becomes one record, so a good import reports exactly this many records written.
constexpr int Blocks = 32767;

struct Fixture
{
    TempDir scratch;
    std::string source = scratch.file("words.txt");          // code page 932
    std::string utf8Source = scratch.file("words-utf8.txt"); // the same text in UTF-8
    std::string target = scratch.file("words.cdq");

    Fixture()
    {
        // Six CRLF lines per block: a header, the question, the answer, an example sentence, a
        // level line and a blank separator, except the last block, whose sixth line is "end". For
        // k = 1 the first two lines are "# 1" and "question 1".
        std::string text;
        for (int k = 1; k <= Blocks; ++k) {
            text += "# " + std::to_string(k) + "\r\n";
            text += "question " + std::to_string(k) + "\r\n";
            text += "答えの言葉 " + std::to_string(k) + "\r\n";
            text += "This is an example sentence for word " + std::to_string(k) + "。例文です。\r\n";
            text += "Level 2 Part 07\r\n";
            text += k == Blocks ? "end\r\n" : "\r\n";
        }
        // The UTF-8 copy is written as is; the other goes through Cp932::encode, so both files
        // hold the same text in the two encodings.
        std::ofstream(utf8Source, std::ios::binary | std::ios::trunc) << text;
        std::ofstream(source, std::ios::binary | std::ios::trunc) << Cp932::encode(text);
    }
};

// Built on first use and shared by all three benchmarks, so the source files are written once,
// outside any timing.
const Fixture& fixture()
{
    static Fixture f;
    return f;
}

void importOnce(benchmark::State& state, const std::string& source, SourceEncoding encoding)
{
    const Fixture& f = fixture();
    // The target is unlinked before each import, so every iteration writes a new file rather than
    // over the previous one.
    for (auto _ : state) {
        ::unlink(f.target.c_str());
        const ImportResult result = importText(source, f.target, encoding);
        // A failed import or a short record count ends the benchmark with an error instead of
        // reporting a time for work not done.
        if (result.failed() || result.recordsWritten != Blocks)
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(result.recordsWritten);
    }
    // Throughput is counted in source bytes, so the code page 932 and UTF-8 runs compare by input
    // read.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(source)));
}

void BM_Import(benchmark::State& state) { importOnce(state, fixture().source, SourceEncoding::Cp932); }
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

void BM_ImportUtf8(benchmark::State& state) { importOnce(state, fixture().utf8Source, SourceEncoding::Utf8); }
BENCHMARK(BM_ImportUtf8)->Unit(benchmark::kMillisecond);

// Reference: read the source in large pieces and write as many bytes as the
// import writes (one record per block) to a new file, in large pieces too.
void BM_ReadSourceWriteSameBytes(benchmark::State& state)
{
    const Fixture& f = fixture();
    // The output buffer is all spaces; only the byte count matters, not the content.
    std::vector<char> in(64 * 1024);
    const std::vector<char> out(64 * 1024, ' ');
    const std::size_t toWrite = static_cast<std::size_t>(Blocks) * QuestionRecord::Size;
    for (auto _ : state) {
        ::unlink(f.target.c_str());
        const int src = ::open(f.source.c_str(), O_RDONLY | O_CLOEXEC);
        const int dst = ::open(f.target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        std::size_t lines = 0;
        ssize_t got;
        // Counting '\r' bytes makes every byte read be looked at; six CRLF lines per block give
        // 32,767 × 6 = 196,602.
        while ((got = ::read(src, in.data(), in.size())) > 0)
            for (ssize_t i = 0; i < got; ++i)
                lines += in[static_cast<std::size_t>(i)] == '\r';
        std::size_t written = 0;
        // The loop carries on after partial writes and stops on zero or an error, which the check
        // below then reports.
        while (written < toWrite) {
            const ssize_t put = ::write(dst, out.data(), std::min(out.size(), toWrite - written));
            if (put <= 0)
                break;
            written += static_cast<std::size_t>(put);
        }
        ::close(src);
        ::close(dst);
        if (written != toWrite || lines != static_cast<std::size_t>(Blocks) * 6)
            state.SkipWithError("reference failed");
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(f.source)));
}
BENCHMARK(BM_ReadSourceWriteSameBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
