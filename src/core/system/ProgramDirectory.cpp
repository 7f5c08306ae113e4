/*
 * Works out where the program, its shared files, its help and the learner's data live, and makes
 * the data directory ready at start. Every location derives from programDirectory, which returns a
 * test override, else the executable's folder read from /proc/self/exe, else the current
 * directory. Whether a share folder exists beside the program's parent decides between running in
 * place and running installed. prepareDataDirectory then creates the data directory, checks that
 * it can be written, and copies each built-in set through copyIfAbsent in name order. It reports
 * the first failure and counts any later ones.
 */
#include "core/system/ProgramDirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string& overrideDirectory()
{
    // A function-local static holds the test override; an empty string means no override is set.
    static std::string dir;
    return dir;
}

// Tries HOME when it is set and non-empty, then the password entry of the real user id, and
// finally "/", so a path is always returned.
std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

// An absolute $XDG_DATA_HOME, else ~/.local/share (a relative value is
// ignored, as the base directory rules say).
std::string userDataHome()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return xdg;
    return homeDirectory() + "/.local/share";
}

// Loops because write may put out fewer bytes than asked and resumes after them. For example, with
// 100 bytes and a first write of 60, the next call writes the remaining 40 from data + 60. EINTR
// is retried; returns 0 or the errno.
int writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Copies source to a temporary file beside target, then puts it in place
// only if target is still absent or empty: a learner's marks are never
// overwritten, and a copy cut short (a full disk) never takes the set's name.
// Returns 0 or the errno of the failure.
int copyIfAbsent(const fs::path& source, const fs::path& target)
{
    struct stat st
    {
    };
    // lstat does not follow a link, so a symlink at target counts as present and not regular and
    // is left alone. Only ENOENT lets the copy go ahead.
    if (::lstat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || st.st_size > 0)
            return 0;
    } else if (errno != ENOENT) {
        return errno;
    }

    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // The leading dot hides the temporary, and the pid keeps two processes apart. A leftover of
    // the same name is unlinked first so that O_EXCL only refuses a file that appears in between.
    const std::string partName = "." + target.filename().string() + "." + std::to_string(::getpid()) + ".part";
    const fs::path part = target.parent_path() / partName;
    ::unlink(part.c_str());
    const int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    // Holds the first failure, whether from reading, writing or closing; the loop stops at it.
    int error = 0;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        // n == 0 is the end of the source; n < 0 was recorded just above.
        if (n <= 0)
            break;
        if ((error = writeAll(out, buffer.data(), static_cast<std::size_t>(n))) != 0)
            break;
    }
    ::close(in);
    // Closing the output can report a delayed write error, so it counts unless an earlier error is
    // already held.
    if (::close(out) != 0 && error == 0)
        error = errno;

    // On success the temporary is linked or renamed into place; the unlink below then drops its
    // extra name or removes it after any failure. When target holds marks by then, the copy is
    // dropped and 0 is still returned.
    if (error == 0) {
        // link() fails if a set of that name appeared meanwhile; an empty
        // file (no marks) is replaced.
        if (::link(part.c_str(), target.c_str()) != 0) {
            if (errno == EEXIST) {
                if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0
                    && ::rename(part.c_str(), target.c_str()) != 0)
                    error = errno;
            } else if (::lstat(target.c_str(), &st) != 0 && errno == ENOENT) {
                // A file system without hard links.
                if (::rename(part.c_str(), target.c_str()) != 0)
                    error = errno;
            }
        }
    }
    ::unlink(part.c_str());
    return error;
}

DataDirectoryFailure checkWritable(const std::string& dir)
{
    // Needs both write and search permission on the directory; the errno comes back in the
    // failure.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return {DataDirectoryFailure::Kind::NotWritable, dir, errno, 0};
    return {};
}
} // namespace

std::string programDirectory()
{
    if (!overrideDirectory().empty())
        return overrideDirectory();
    std::error_code ec;
    // The link names the running executable, so its parent is the directory that holds the
    // program. When reading it fails, the current directory is used instead.
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec).string();
    return exe.parent_path().string();
}

void setProgramDirectory(const std::string& directory) { overrideDirectory() = directory; }

std::string installedShareDirectory()
{
    std::error_code ec;
    // For example, a program at /usr/local/bin gives /usr/local/share/cardeno. It is empty unless
    // that path is a directory, and it is looked up again on every call.
    const fs::path share = fs::path(programDirectory()).parent_path() / "share" / "cardeno";
    return fs::is_directory(share, ec) ? share.lexically_normal().string() : std::string();
}

std::string dataDirectory()
{
    if (installedShareDirectory().empty())
        return programDirectory();
    return userDataHome() + "/Cardeno";
}

std::string helpDirectory()
{
    std::error_code ec;
    const std::string beside = programDirectory();
    // A help folder beside the program wins even when a share folder exists.
    if (fs::is_directory(fs::path(beside) / "help", ec))
        return beside;
    const std::string share = installedShareDirectory();
    return share.empty() ? beside : share;
}

DataDirectoryFailure prepareDataDirectory()
{
    using Kind = DataDirectoryFailure::Kind;
    const std::string share = installedShareDirectory();
    const std::string dir = dataDirectory();
    // In place, nothing is created or copied.
    if (share.empty())
        return checkWritable(dir);

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        return {Kind::Create, dir, ec.value(), 0};
    // A path that exists but is not a directory is reported as a Create failure with ENOTDIR.
    if (!fs::is_directory(dir, ec))
        return {Kind::Create, dir, ENOTDIR, 0};
    if (auto failure = checkWritable(dir))
        return failure;

    std::vector<fs::path> sets;
    // Iteration stops at the first error, so a share with no sets folder copies nothing and
    // reports no failure.
    for (fs::directory_iterator it(fs::path(share) / "sets", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".cdq" && it->is_regular_file(ec))
            sets.push_back(it->path());
    // Sorting makes the copy order, and so which failure counts as first, independent of the
    // directory's listing order.
    std::sort(sets.begin(), sets.end());

    DataDirectoryFailure first;
    for (const auto& set : sets) {
        const fs::path target = fs::path(dir) / set.filename();
        // Only the first failed set keeps its path and errno; each later one just raises
        // moreSetsFailed.
        if (const int error = copyIfAbsent(set, target)) {
            if (first)
                ++first.moreSetsFailed;
            else
                first = {Kind::CopySet, target.string(), error, 0};
        }
    }
    return first;
}
