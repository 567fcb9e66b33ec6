/*
 * Holds what BinaryFile and ReadView do alike on every system: moving ownership, viewing and
 * copying with a fallback through memory, and the checks around rename and remove. view and
 * copyFrom first let the system's own part map or copy, then do the rest with readAt and writeAt.
 * Several calls ask injected first, so that a test can make them fail as the system would.
 */
#include "workspace/binary_file.h"

#include "workspace/binary_file_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

// The part of BinaryFile that is the same on every system; binary_file_posix.cpp and binary_file_win32.cpp make the
// calls.
namespace velmora {
namespace file_calls {
namespace {

BinaryFile::FaultHook& faultHook()
{
    static BinaryFile::FaultHook hook;
    return hook;
}

} // namespace

bool injected(IoCall call)
{
    // An unset hook is empty and lets the call go ahead. EIO is set so that the caller's error
    // text reads like a real failure.
    if (faultHook() && faultHook()(call)) {
        errno = EIO;
        return true;
    }
    return false;
}

std::string errnoText()
{
    // Callers clear errno first; if it is still 0, the call failed without giving a reason, and a
    // general text stands in.
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

} // namespace file_calls

using file_calls::injected;

// The source is left with descriptor -1, so just one of the two closes the file. The lock flag
// moves along with the descriptor it belongs to.
BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_locked(std::exchange(other.m_locked, false))
    , m_error(std::move(other.m_error))
{
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept
{
    if (this != &other) {
        // The file held so far is closed first, or its descriptor would leak along with any lock
        // on it.
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_locked = std::exchange(other.m_locked, false);
        m_error = std::move(other.m_error);
    }
    return *this;
}

BinaryFile::~BinaryFile()
{
    close();
}

void BinaryFile::setFaultHook(FaultHook hook)
{
    file_calls::faultHook() = std::move(hook);
}

ReadView& ReadView::operator=(ReadView&& other) noexcept
{
    if (this != &other) {
        release();
        m_map = std::exchange(other.m_map, nullptr);
        m_mapLength = std::exchange(other.m_mapLength, 0);
        m_copy = std::move(other.m_copy);
        m_block = std::move(other.m_block);
        // Moving the vector or the block keeps its memory where it is, so the span still points at
        // the right bytes. The source's span is emptied, as it no longer owns them.
        m_bytes = std::exchange(other.m_bytes, {});
    }
    return *this;
}

ReadView ReadView::borrowing(std::span<const std::uint8_t> bytes)
{
    ReadView v;
    v.m_bytes = bytes;
    return v;
}

ReadView ReadView::owning(std::vector<std::uint8_t> bytes)
{
    ReadView v;
    v.m_copy = std::move(bytes);
    // Taken after the move, so the span refers to the view's own vector and not to the parameter,
    // which dies on return.
    v.m_bytes = v.m_copy;
    return v;
}

ReadView ReadView::owning(std::unique_ptr<std::uint8_t[]> block, std::size_t length)
{
    ReadView v;
    v.m_block = std::move(block);
    v.m_bytes = {v.m_block.get(), length};
    return v;
}

bool BinaryFile::view(std::int64_t position, std::size_t length, ReadView& out)
{
    // Released first, so that a failure does not leave the caller looking at the earlier bytes.
    out.release();
    m_error.clear();
    if (m_fd < 0 || position < 0)
        return false;
    if (length == 0)
        return true;
    errno = 0;
    if (injected(IoCall::Read))
        return fail("read");
    // Mapping a range the file does not hold would fault on the first look, so the size is checked first.
    if (size() < position + std::int64_t(length)) {
        m_error = "the file is shorter than expected";
        return false;
    }
    if (mapInSystem(position, length, out))
        return true;
    // Mapping is only the quicker way; where it is refused, the bytes are read into memory
    // instead.
    out.m_copy.resize(length);
    if (readAt(position, out.m_copy) != length) {
        out.release();
        return false;
    }
    out.m_bytes = out.m_copy;
    return true;
}

bool BinaryFile::copyFrom(BinaryFile& source, std::int64_t from, std::int64_t length, std::int64_t to)
{
    std::int64_t done = copyInSystem(source, from, length, to);
    if (done < 0)
        return false;
    // Sized for what the system left over, at most 4 MiB. With 10 MiB to copy and 3 done, the loop
    // moves 4 and then 3; with all done, the buffer is empty and the loop does not run.
    std::vector<std::uint8_t> buffer(std::size_t(std::min<std::int64_t>(length - done, 1 << 22)));
    while (done < length) {
        const auto part = std::span(buffer).first(std::size_t(std::min<std::int64_t>(length - done, 1 << 22)));
        const std::size_t got = source.readAt(from + done, part);
        // A short read without an error means the source ended before length bytes.
        if (got != part.size()) {
            m_error = source.lastError().empty() ? "the file ended early" : source.lastError();
            return false;
        }
        if (!writeAt(to + done, part))
            return false;
        done += std::int64_t(got);
    }
    return true;
}

std::int64_t BinaryFile::size()
{
    Identity id;
    return identity(id) ? id.length : -1;
}

bool BinaryFile::rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error,
                        const Identity* expected, bool* replaced)
{
    errno = 0;
    if (injected(IoCall::Rename)) {
        error = file_calls::errnoText();
        return false;
    }
    if (expected) {
        // As late as can be: the game saving meanwhile must not be thrown away.
        Identity now;
        // A target that is missing or cannot be examined counts as replaced too. replaced is only
        // ever set to true here, so the caller must start it at false.
        if (!pathIdentity(to, now) || !now.sameFileAs(*expected)) {
            if (replaced)
                *replaced = true;
            error = "it was changed or replaced";
            return false;
        }
    }
    return renameInSystem(from, to, error);
}

bool BinaryFile::remove(const std::filesystem::path& path, std::string& error)
{
    errno = 0;
    std::error_code ec;
    if (injected(IoCall::Remove)) {
        error = file_calls::errnoText();
        return false;
    }
    // A name that is already gone sets no error, so it counts as removed.
    std::filesystem::remove(path, ec);
    if (ec)
        error = ec.message();
    return !ec;
}

} // namespace velmora
