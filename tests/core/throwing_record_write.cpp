// Preloaded into velmora-cli by a test: a write of one whole staff record throws, as an operation deep inside a
// command might, so that the test sees what the command line does with an exception it did not expect. The record
// reaches a file when it goes into its component file, or, for a command that keeps its edits in memory, into the
// new copy of the save. With VELMORA_THROWING_READ_AT=POSITION, the read of a whole staff record from that byte
// position of a file throws instead, for a command that writes nothing.

#include <cstdlib>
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
    const std::string name(path, n > 0 ? std::size_t(n) : 0);
    return name.ends_with("Staff.dat") || name.find(".saving-") != std::string::npos;
}

bool isThrowingRead(std::size_t count, off64_t offset)
{
    const char* at = std::getenv("VELMORA_THROWING_READ_AT");
    return count == StaffRecordLength && at && *at && std::strtoll(at, nullptr, 10) == offset;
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

extern "C" ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset)
{
    if (isThrowingRead(count, offset))
        throw std::runtime_error("a staff record read went wrong");
    static const auto real = next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
    return real(fd, buffer, count, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, std::size_t count, off64_t offset)
{
    if (isThrowingRead(count, offset))
        throw std::runtime_error("a staff record read went wrong");
    static const auto real = next<ssize_t (*)(int, void*, std::size_t, off64_t)>("pread64");
    return real(fd, buffer, count, offset);
}
