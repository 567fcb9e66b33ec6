/*
 * Reads and sets modification times in nanoseconds, and changes environment variables, through
 * POSIX calls.
 */
#include "test_platform.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>

namespace velmora::test {

const char* const SessionFolderVariable = "XDG_RUNTIME_DIR";

std::int64_t modifiedTime(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    // For example, 2 s and 5 ns give 2,000,000,005; setModifiedTime splits it again by division
    // and remainder.
    return std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

bool setModifiedTime(const std::filesystem::path& path, std::int64_t time)
{
    // The first entry is the access time, which UTIME_OMIT leaves alone.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(time / 1'000'000'000), long(time % 1'000'000'000)}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

void setEnvironment(const std::string& name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

} // namespace velmora::test
