#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// The file-system calls the editor makes, each of which a test can make fail.
// KernelCopy stands for the system's own file-to-file copy: refusing it makes copies take the plain way, as on a
// system that lacks it.
enum class IoCall { Open, Read, Write, Sync, Rename, Link, Close, KernelCopy, Remove };

// Bytes of a file to look at only: mapped from the system's cache where it can, else read into memory of its own.
class ReadView {
public:
    ReadView() = default;
    ReadView(const ReadView&) = delete;
    ReadView& operator=(const ReadView&) = delete;
    ReadView(ReadView&& other) noexcept { *this = std::move(other); }
    ReadView& operator=(ReadView&& other) noexcept;
    ~ReadView() { release(); }

    std::span<const std::uint8_t> bytes() const { return m_bytes; }

    // A view of bytes held elsewhere, which must outlive it, or of bytes it keeps itself.
    static ReadView borrowing(std::span<const std::uint8_t> bytes);
    static ReadView owning(std::vector<std::uint8_t> bytes);
    // Bytes it keeps in a block of its own: one never filled with zeros first, for bytes about to be read into it.
    static ReadView owning(std::unique_ptr<std::uint8_t[]> block, std::size_t length);

private:
    friend class BinaryFile;
    void release();

    void* m_map = nullptr;
    std::size_t m_mapLength = 0;
    std::vector<std::uint8_t> m_copy;
    std::unique_ptr<std::uint8_t[]> m_block;
    std::span<const std::uint8_t> m_bytes;
};

// A file read and written as raw bytes at explicit positions, with no buffering of its own, so a write is seen at
// once by every later read of the same file.
class BinaryFile {
public:
    enum class Mode {
        Read,           // an existing regular file, read only, also through a link
        CreateOrUpdate, // a file of the editor's own beside the save: created when missing, otherwise written over
                        // from its first byte without truncating; never through a link, never a file with other names
        CreateNew,      // a new file that must not exist yet, never through a link
        Lock,           // an existing regular file, also through a link, for holding its lock: for writing where
                        // the user may (a lock over the network needs it), else for reading; never written
    };

    BinaryFile() = default;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;
    ~BinaryFile();

    bool open(const std::filesystem::path& path, Mode mode);
    bool isOpen() const { return m_fd >= 0; }
    // Closes the file; false when the system reported an error on the way.
    bool close();

    // Bytes actually read: fewer than asked at the end of the file, 0 with lastError() set on an error.
    std::size_t readAt(std::int64_t position, std::span<std::uint8_t> out);
    bool writeAt(std::int64_t position, std::span<const std::uint8_t> in);
    // length bytes from position on, for reading only; false (lastError() set) unless the file holds them all. The
    // view stays valid after the file is closed; the file must not shrink while it is looked at.
    bool view(std::int64_t position, std::size_t length, ReadView& out);
    // Copies length bytes of source, from position from on, to position to of this file, inside the system where
    // it can. Fails when the source ends early.
    bool copyFrom(BinaryFile& source, std::int64_t from, std::int64_t length, std::int64_t to = 0);
    // Waits until what was written is on the disk.
    bool sync();
    // Has the system start writing these bytes to the disk without waiting, where it can: a large file written
    // in parts then waits far less in sync(). Only a hint; nothing fails.
    void startWriteBack(std::int64_t position, std::int64_t length);
    // Sets aside room on the disk for the bytes from position to position + length where the system can, so that
    // writes into it need not find room a few blocks at a time. The file may then read as that long, zeros where
    // nothing was written, until setLength() cuts it. Only a hint; nothing fails.
    void reserve(std::int64_t position, std::int64_t length);
    // Makes the file length bytes long: cut after them, or zeros added.
    bool setLength(std::int64_t length);
    bool setPermissions(std::uint32_t mode);
    // Gives the file this group where the user may; false otherwise, which callers may ignore.
    bool setGroup(std::uint32_t group);
    std::int64_t size();

    enum class LockResult { Taken, HeldElsewhere, Failed };
    // Locks the file against every other opening of it, by this process or any other, also on another machine
    // sharing the folder; the lock lasts until every descriptor of this opening is closed.
    LockResult lock();
    // A second descriptor of the same opening: it holds the same lock.
    BinaryFile duplicate();

    // What identifies the file on disk: a file put in its place differs in one of these.
    struct Identity {
        std::uint64_t device = 0, inode = 0;
        std::int64_t length = 0;
        std::int64_t modifiedNs = 0;
        std::uint32_t mode = 0; // permission bits
        std::uint32_t group = 0;
        friend bool operator==(const Identity&, const Identity&) = default;
        // The same file, not written since: what telling a replaced or rewritten file apart needs.
        bool sameFileAs(const Identity& o) const
        {
            return device == o.device && inode == o.inode && length == o.length && modifiedNs == o.modifiedNs;
        }
    };
    bool identity(Identity& out);
    // Of the file a path names now, links followed.
    static bool pathIdentity(const std::filesystem::path& path, Identity& out);

    // The system's description of the last failure.
    const std::string& lastError() const { return m_error; }

    // Whether open(path, CreateOrUpdate) may write there: nothing there yet, or a regular file with no other name.
    static bool isOwnFileOrAbsent(const std::filesystem::path& path);
    // Renames from over to, replacing it at once: a reader sees the old file or the new one, never a mix. With
    // expected, only while to is still that file, checked right before: otherwise false with replaced set.
    static bool rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error,
                       const Identity* expected = nullptr, bool* replaced = nullptr);
    // Whether rename() may replace a file that is open, as the save is while its lock is held: not on Windows
    // before the POSIX way of renaming, nor under Wine.
    static bool canReplaceOpenFile();
    // A second name for an existing file.
    static bool link(const std::filesystem::path& existing, const std::filesystem::path& name, std::string& error);
    // Deletes a name; true when it is gone, also when it was gone before.
    static bool remove(const std::filesystem::path& path, std::string& error);
    // Makes the renames and new names in a folder last.
    static bool syncFolder(const std::filesystem::path& folder);

    // Tests make a call fail by answering true; the call then fails as if the system had refused it.
    using FaultHook = std::function<bool(IoCall)>;
    static void setFaultHook(FaultHook hook);

private:
    // Each system's own part (binary_file_posix.cpp, binary_file_win32.cpp).
    bool mapInSystem(std::int64_t position, std::size_t length, ReadView& out);
    // Bytes copied inside the system, from the start on; the rest is copied through memory. -1 on an error.
    std::int64_t copyInSystem(BinaryFile& source, std::int64_t from, std::int64_t length, std::int64_t to);
    static bool renameInSystem(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
    bool fail(const char* what);

    int m_fd = -1;
    // Where a lock belongs to the opening rather than to each descriptor, a second lock of it must not be asked for.
    bool m_locked = false;
    std::string m_error;
};

} // namespace velmora
