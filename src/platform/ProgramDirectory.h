#pragma once

#include <string>

// The directory that holds the program file, where the score table, the
// built-in sets and the help live. Tests may point it elsewhere.
std::string programDirectory();
void setProgramDirectory(const std::string& directory);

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
