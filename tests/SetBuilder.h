#pragma once

#include "core/drill/DrillState.h"
#include "core/sets/QuestionRecord.h"
#include "TempDir.h"

#include <array>
#include <string>
#include <vector>

// Builds question set files for tests: one entry per record.
struct Q
{
    std::string question;
    bool marked = false;
    bool end = false;
};

inline QuestionRecord makeRecord(int no, const Q& q)
{
    QuestionRecord r;
    r.setNumber(static_cast<std::int16_t>(no));
    r.setQuestion(q.question);
    r.setAnswer("answer " + q.question);
    r.setNote("note " + q.question);
    r.setSource("source " + q.question);
    r.setCorrect(q.marked ? "1" : "0");
    r.setEndMark(q.end ? "end" : "   ");
    return r;
}

// The 256 bytes of a record from the bytes of its text fields as stored
// unpadded (question, answer, note, source, end mark), each padded with
// spaces to its width, and its mark.
inline std::string recordBytes(int no, const std::array<std::string, 5>& texts, char mark = '0')
{
    std::string r(QuestionRecord::Size, ' ');
    r[0] = static_cast<char>(no & 0xFF);
    r[1] = static_cast<char>((no >> 8) & 0xFF);
    for (std::size_t i = 0; i < texts.size(); ++i)
        r.replace(QuestionRecord::TextFields[i].offset, texts[i].size(), texts[i]);
    r[QuestionRecord::CorrectOffset] = mark;
    return r;
}

inline std::string setBytes(const std::vector<Q>& questions)
{
    std::string bytes;
    int no = 1;
    for (const auto& q : questions) {
        const auto r = makeRecord(no++, q);
        bytes.append(reinterpret_cast<const char*>(r.data()), QuestionRecord::Size);
    }
    return bytes;
}

inline void writeSet(const std::string& path, const std::vector<Q>& questions)
{
    writeBytes(path, setBytes(questions));
}

// Questions "q1", "q2", … with the given marks ('1' marked), the last one
// end-marked unless endMark is false.
inline void writeMarkedSet(const std::string& path, const std::string& marks, bool endMark = true)
{
    std::vector<Q> qs;
    for (std::size_t i = 0; i < marks.size(); ++i)
        qs.push_back({"q" + std::to_string(i + 1), marks[i] == '1', endMark && i + 1 == marks.size()});
    writeSet(path, qs);
}

// The Correct byte of every whole record, as a string of marks.
inline std::string marksOf(const std::string& path)
{
    const std::string bytes = readBytes(path);
    std::string marks;
    for (std::size_t off = 0; off + QuestionRecord::Size <= bytes.size(); off += QuestionRecord::Size)
        marks += bytes[off + QuestionRecord::CorrectOffset];
    return marks;
}

// What the choosers leave for a drill over the set fileName in directory.
inline DrillState drillChoices(const std::string& directory, const std::string& fileName,
                               Order order = Order::FileOrder)
{
    DrillState state;
    state.directory = directory;
    state.setFileName(fileName);
    state.order = order;
    return state;
}
