#pragma once

#include <string>

// The directory that holds the program file, where the score table, the
// built-in sets and the help live. Tests may point it elsewhere.
std::string programDirectory();
void setProgramDirectory(const std::string& directory);
