#include "workspace/binary_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace velmora {
namespace {

std::FILE* openFile(const std::filesystem::path& path, const char* mode)
{
#ifdef _WIN32
    std::wstring wmode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wmode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

} // namespace

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr))
    , m_error(std::move(other.m_error))
{
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_file = std::exchange(other.m_file, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

BinaryFile::~BinaryFile()
{
    close();
}

bool BinaryFile::open(const std::filesystem::path& path, Mode mode)
{
    close();
    m_error.clear();
    errno = 0;
    switch (mode) {
    case Mode::Read: m_file = openFile(path, "rb"); break;
    case Mode::ReadWrite: m_file = openFile(path, "r+b"); break;
    case Mode::CreateOrUpdate:
        // "r+b" keeps an existing file's tail; "w+b" only for a file that is not there yet.
        m_file = openFile(path, "r+b");
        if (!m_file && errno == ENOENT) {
            errno = 0;
            m_file = openFile(path, "w+b");
        }
        break;
    }
    if (!m_file) {
        fail();
        return false;
    }
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    return true;
}

bool BinaryFile::close()
{
    if (!m_file)
        return true;
    errno = 0;
    const bool ok = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!ok)
        fail();
    return ok;
}

bool BinaryFile::seek(std::int64_t position)
{
    errno = 0;
#ifdef _WIN32
    const bool ok = _fseeki64(m_file, position, SEEK_SET) == 0;
#else
    const bool ok = fseeko(m_file, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
    if (!ok)
        fail();
    return ok;
}

std::size_t BinaryFile::readAt(std::int64_t position, std::span<std::uint8_t> out)
{
    m_error.clear(); // callers tell an error from the end of the file by it
    if (!m_file || position < 0 || !seek(position))
        return 0;
    errno = 0;
    const std::size_t n = std::fread(out.data(), 1, out.size(), m_file);
    if (n < out.size() && std::ferror(m_file)) {
        fail();
        std::clearerr(m_file);
        return 0;
    }
    std::clearerr(m_file);
    return n;
}

bool BinaryFile::writeAt(std::int64_t position, std::span<const std::uint8_t> in)
{
    if (!m_file || position < 0 || !seek(position))
        return false;
    if (in.empty())
        return true;
    errno = 0;
    const bool ok = std::fwrite(in.data(), 1, in.size(), m_file) == in.size() && std::fflush(m_file) == 0;
    if (!ok) {
        fail();
        std::clearerr(m_file);
    }
    return ok;
}

std::int64_t BinaryFile::size()
{
    if (!m_file)
        return -1;
#ifdef _WIN32
    if (_fseeki64(m_file, 0, SEEK_END) != 0)
        return -1;
    return _ftelli64(m_file);
#else
    if (fseeko(m_file, 0, SEEK_END) != 0)
        return -1;
    return static_cast<std::int64_t>(ftello(m_file));
#endif
}

// errno is cleared before every call whose failure lands here, so an old error is never reported as this one's.
void BinaryFile::fail()
{
    m_error = errno != 0 ? std::strerror(errno) : "input/output error";
}

} // namespace velmora
