// The score table read and updated over an arbitrary file: a recording
// changes the first record of its name only (or appends one over a trailing
// piece), and reading gives every whole record as it stands.

#include "FuzzSupport.h"

#include "core/scores/ScoreRecord.h"
#include "core/scores/ScoreTable.h"
#include "core/sets/Cp932Text.h"

#include <cstring>

namespace {

constexpr std::size_t S = ScoreRecord::Size;

void checkRead(const std::string& path, const std::string& bytes)
{
    const ScoreTable table = readScoreTable(path);
    FUZZ_CHECK(!table.failure);
    FUZZ_CHECK(table.records.size() == bytes.size() / S);
    for (std::size_t i = 0; i < table.records.size(); ++i)
        FUZZ_CHECK(std::memcmp(table.records[i].data(), bytes.data() + i * S, S) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::string path = fuzz::memoryFile("seisekihyo.txt");
    fuzz::writeFile(path, in.bytes(in.u16() % (30 * S + S)));
    checkRead(path, fuzz::readFile(path));

    while (!in.empty()) {
        // A name, often one already in the table, and two counts.
        std::string name;
        const std::string before = fuzz::readFile(path);
        const std::uint8_t pick = in.byte();
        if ((pick & 1) && before.size() >= S) {
            const std::size_t k = (pick >> 1) % (before.size() / S);
            name = Cp932::decode(std::string_view(before).substr(k * S, ScoreRecord::FileNameWidth));
        } else {
            name = in.bytes(in.byte() % 64);
        }
        const auto q = static_cast<std::int16_t>(in.u16());
        const auto c = static_cast<std::int16_t>(in.u16());
        FUZZ_CHECK(!recordScore(path, name, q, c));

        const std::string after = fuzz::readFile(path);
        const std::string key = Cp932::fixedWidth(name, ScoreRecord::FileNameWidth);
        std::size_t k = 0; // the first record of the name, or one past the last whole record
        while (k < before.size() / S && before.compare(k * S, ScoreRecord::FileNameWidth, key) != 0)
            ++k;
        const bool known = k < before.size() / S;
        FUZZ_CHECK(after.size() == (known ? before.size() : std::max(before.size(), (k + 1) * S)));
        // Every other byte as it was, but for the trailing piece a new record covers.
        FUZZ_CHECK(after.compare(0, k * S, before, 0, k * S) == 0);
        if (known)
            FUZZ_CHECK(after.compare((k + 1) * S, std::string::npos, before, (k + 1) * S, std::string::npos) == 0);
        FUZZ_CHECK(after.compare(k * S, ScoreRecord::FileNameWidth, key) == 0);
        ScoreRecord written;
        std::memcpy(written.data(), after.data() + k * S, S);
        FUZZ_CHECK(written.QuestionCount() == q && written.CorrectCount() == c);
        checkRead(path, after);
    }
    return 0;
}
