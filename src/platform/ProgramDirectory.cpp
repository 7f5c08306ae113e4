/*
 * Finds the program's directory. A test override is used when one is set; otherwise it is the
 * folder of the executable's link target, or the working directory if that link cannot be read.
 */
#include "platform/ProgramDirectory.h"

#include <filesystem>
#include <system_error>

namespace {
std::string& overrideDirectory()
{
    static std::string dir;
    return dir;
}
} // namespace

std::string programDirectory()
{
    // An empty override counts as no override.
    if (!overrideDirectory().empty())
        return overrideDirectory();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

void setProgramDirectory(const std::string& directory) { overrideDirectory() = directory; }
