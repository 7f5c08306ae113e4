/*
 * Compares files by the device and inode that stat reports, following links. Two paths, or an open
 * descriptor and a path, match when they reach one file, and any failed stat gives false.
 */
#include "core/system/SameFile.h"

#include <sys/stat.h>

namespace {

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa
    {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sameInode(sa, sb);
}

bool sameFile(int fd, const std::string& path)
{
    struct stat mine
    {
    }, other{};
    return ::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &other) == 0 && sameInode(mine, other);
}
