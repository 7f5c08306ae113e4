// The line reader over an arbitrary file: the lines it gives are the text's
// lines (cut to what the caller keeps), in order, and then no more.

#include "FuzzSupport.h"
#include "LinesModel.h"

#include "core/system/LineReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint8_t k = in.byte();
    const std::size_t keep = k == 0xFF ? static_cast<std::size_t>(-1) : k;
    const std::string text = in.rest();
    const std::string path = fuzz::memoryFile("lines.txt");
    fuzz::writeFile(path, text);
    const auto expected = fuzz::linesOf(text);

    LineReader reader;
    FUZZ_CHECK(reader.open(path));
    std::string line;
    for (const auto& want : expected) {
        FUZZ_CHECK(!reader.atEnd());
        FUZZ_CHECK(reader.readLine(line, keep) == LineReader::Result::Line);
        FUZZ_CHECK(line == want.substr(0, keep));
    }
    FUZZ_CHECK(reader.atEnd());
    FUZZ_CHECK(reader.readLine(line, keep) == LineReader::Result::PastEnd);
    FUZZ_CHECK(line.empty());
    FUZZ_CHECK(reader.lineCount() == static_cast<std::int64_t>(expected.size()));
    FUZZ_CHECK(!reader.failed());
    return 0;
}
