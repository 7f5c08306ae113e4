#pragma once

#include <string>

// Whether two paths name one file (the same device and inode), links and
// different spellings included. False when either cannot be looked at.
bool sameFile(const std::string& a, const std::string& b);
// The same for a file already open as fd.
bool sameFile(int fd, const std::string& path);
