#pragma once

#include <string>

class RecordFile;

// What went wrong with a record file, for the caller to turn into a message.
// A default-constructed value means success.
struct [[nodiscard]] FileFailure
{
    enum class Kind {
        None,
        Open,            // the file could not be opened or created
        Read,            // a read failed
        Write,           // a write failed
        RecordMissing,   // the record to change is no longer in the file
        NoQuestionShown, // an answer with no question on screen: nothing to act on
        TableFull,       // a new score would need record 32768
        NoSetName,       // no set has been chosen
        NoQuestions,     // the set holds no whole record
        CountsUnknown,   // the set could not be counted, so there is no score to record
    };

    Kind kind = Kind::None;
    std::string path;
    int errorNumber = 0;

    explicit operator bool() const { return kind != Kind::None; }
    // The system's reason in Japanese, as messages give it; empty when there is none.
    std::string reason() const;

    static FileFailure of(Kind kind, const RecordFile& file);
    static FileFailure of(Kind kind, std::string path) { return {kind, std::move(path), 0}; }
};
