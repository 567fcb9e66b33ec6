// Preloaded into velmora-cli by a test: a write of one whole staff record throws, as an operation deep inside a
// command might, so that the test sees what the command line does with an exception it did not expect.

#include <dlfcn.h>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr std::size_t StaffRecordLength = 110;

bool isStaffRecordWrite(int fd, std::size_t count)
{
    if (count != StaffRecordLength)
        return false;
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 && std::string(path, std::size_t(n)).ends_with("Staff.dat");
}

template <class Write>
Write next(const char* name)
{
    return reinterpret_cast<Write>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset)
{
    if (isStaffRecordWrite(fd, count))
        throw std::runtime_error("a staff record write went wrong");
    static const auto real = next<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite");
    return real(fd, buffer, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, std::size_t count, off64_t offset)
{
    if (isStaffRecordWrite(fd, count))
        throw std::runtime_error("a staff record write went wrong");
    static const auto real = next<ssize_t (*)(int, const void*, std::size_t, off64_t)>("pwrite64");
    return real(fd, buffer, count, offset);
}
