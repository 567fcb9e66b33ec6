// Preloaded into velmora-cli by a test: reads of one file fail with an I/O error, as a failing disk would make them,
// while every other file works. VELMORA_FAILING_READS names the end of the file's path, whose mapping and reads
// fail when they take more than a few records at once (opening reads single records, a table the whole file), or
// all of them with VELMORA_FAILING_EVERY_READ, or only those that touch the bytes FROM to TO (not included) with
// VELMORA_FAILING_BYTES=FROM-TO, as a bad stretch of the disk under one entry of a save would make them;
// VELMORA_FAILING_STAT a part of the path of a file whose status cannot be read; VELMORA_FAILING_REMOVE the end of
// the path of a file that cannot be deleted.

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::string pathOf(int fd)
{
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

bool failsReading(int fd, std::size_t count, long long offset)
{
    const char* name = std::getenv("VELMORA_FAILING_READS");
    if (fd < 0 || !name || !*name || !pathOf(fd).ends_with(name))
        return false;
    if (const char* bytes = std::getenv("VELMORA_FAILING_BYTES")) {
        char* end = nullptr;
        const long long from = std::strtoll(bytes, &end, 10);
        const long long to = *end == '-' ? std::strtoll(end + 1, nullptr, 10) : from;
        return offset < to && offset + (long long)count > from;
    }
    const char* every = std::getenv("VELMORA_FAILING_EVERY_READ"); // set: also the reads of single records
    constexpr std::size_t FewRecords = 4096;
    return count > FewRecords || every;
}

bool failsStatus(int fd)
{
    const char* part = std::getenv("VELMORA_FAILING_STAT");
    return fd >= 0 && part && *part && pathOf(fd).find(part) != std::string::npos;
}

bool failsRemoving(const char* path)
{
    const char* name = std::getenv("VELMORA_FAILING_REMOVE");
    return path && name && *name && std::string(path).ends_with(name);
}

template <class Call>
Call next(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" void* mmap(void* address, std::size_t length, int protection, int flags, int fd, off_t offset)
{
    if (failsReading(fd, length, offset)) {
        errno = EIO;
        return MAP_FAILED;
    }
    static const auto real = next<void* (*)(void*, std::size_t, int, int, int, off_t)>("mmap");
    return real(address, length, protection, flags, fd, offset);
}

extern "C" void* mmap64(void* address, std::size_t length, int protection, int flags, int fd, off64_t offset)
{
    if (failsReading(fd, length, offset)) {
        errno = EIO;
        return MAP_FAILED;
    }
    static const auto real = next<void* (*)(void*, std::size_t, int, int, int, off64_t)>("mmap64");
    return real(address, length, protection, flags, fd, offset);
}

extern "C" ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset)
{
    if (failsReading(fd, count, offset)) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
    return real(fd, buffer, count, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, std::size_t count, off64_t offset)
{
    if (failsReading(fd, count, offset)) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<ssize_t (*)(int, void*, std::size_t, off64_t)>("pread64");
    return real(fd, buffer, count, offset);
}

extern "C" int fstat(int fd, struct stat* status)
{
    if (failsStatus(fd)) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<int (*)(int, struct stat*)>("fstat");
    return real(fd, status);
}

extern "C" int unlink(const char* path)
{
    if (failsRemoving(path)) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<int (*)(const char*)>("unlink");
    return real(path);
}

extern "C" int remove(const char* path)
{
    if (failsRemoving(path)) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<int (*)(const char*)>("remove");
    return real(path);
}
