/*
 * Directory "sets" with name "q.dat  " gives "sets/q.dat"; an all-space name gives "sets/".
 */
#include "core/sets/SetFile.h"

#include "core/sets/Cp932Text.h"

std::string setPath(std::string_view directory, std::string_view fileName)
{
    std::string path(directory);
    path += '/';
    path += trimTrailingSpaces(fileName);
    return path;
}
