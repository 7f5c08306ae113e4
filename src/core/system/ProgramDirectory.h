#pragma once

#include <string>

// The directory that holds the program file. Tests may point it elsewhere.
std::string programDirectory();
void setProgramDirectory(const std::string& directory);

// Installed under a prefix (<prefix>/bin/cardeno), the program finds its
// shared files in <prefix>/share/cardeno, relative to its own place, so any
// prefix works. Empty when it runs in place (no such folder beside it).
std::string installedShareDirectory();

// Where the learner's sets and the score table live. In place: the
// program's directory, as ever. Installed: $XDG_DATA_HOME/Cardeno (default
// ~/.local/share/Cardeno), since the program's directory is not the
// learner's to write.
std::string dataDirectory();

// The directory whose help/ holds the help pages: beside the program when
// there is a help/ there, else the installed share folder.
std::string helpDirectory();

// What stopped the data directory from being made ready. A
// default-constructed value means it is ready.
struct DataDirectoryFailure
{
    enum class Kind {
        None,
        Create,      // the directory could not be created
        NotWritable, // it exists but cannot be written
        CopySet,     // a built-in set could not be copied into it
    };

    Kind kind = Kind::None;
    std::string path;
    int errorNumber = 0;
    int moreSetsFailed = 0; // CopySet: how many further sets failed as well

    explicit operator bool() const { return kind != Kind::None; }
};

// Run once at start. Installed: creates the data directory and copies each
// pristine built-in set from <share>/sets into it when no set of that name
// is there (or only an empty file, which holds no marks), never over a
// learner's file. In place: only checks that the directory can be written.
DataDirectoryFailure prepareDataDirectory();

// Tests: programDirectory() is directory while this lives; an empty
// directory goes back to the executable's.
class ProgramDirectoryForTesting
{
public:
    explicit ProgramDirectoryForTesting(const std::string& directory) { setProgramDirectory(directory); }
    ~ProgramDirectoryForTesting() { setProgramDirectory(std::string()); }
    ProgramDirectoryForTesting(const ProgramDirectoryForTesting&) = delete;
    ProgramDirectoryForTesting& operator=(const ProgramDirectoryForTesting&) = delete;
};
