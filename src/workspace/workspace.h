#pragma once

#include "records/records.h"
#include "workspace/binary_file.h"
#include "workspace/container.h"
#include "workspace/full_name_cache.h"
#include "workspace/journal.h"
#include "workspace/save_lock.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// What saving must write besides the always-written people entries.
struct DirtyFlags {
    bool ClubsChanged = false;
};


inline constexpr const char* CompressedSaveMessage =
    "Save game isn't Uncompressed! Load Game in Velmora and Change Setting to Uncompress then Save.";
inline constexpr const char* OpenErrorMessage =
    "Error opening Your SaveGame. Please email me Velmora Version and Editor Version and I'll try to fix it.";

inline constexpr const char* SaveInUseMessage =
    "This save game is already open in another copy of the editor. Close it there, then open it here.";
// The tag in the name of the new copy saving makes beside the save: <save>.saving-N.
inline constexpr const char* SavingTag = "saving";

inline constexpr const char* ReadOnlySaveMessage =
    "The save game is read-only (its file permissions forbid writing). Nothing was written.";

struct OpenOutcome {
    enum class Status { Opened, Compressed, Failed };
    Status status = Status::Failed;
    std::string message; // empty when opened
    bool opened() const { return status == Status::Opened; }
};

struct SaveOutcome {
    bool written = false;
    std::string message; // why the save was not written; empty when written
};

template <class R>
struct ComponentOf;
template <> struct ComponentOf<StaffRecord> { static constexpr Component value = Component::Staff; };
template <> struct ComponentOf<PlayerRecord> { static constexpr Component value = Component::Player; };
template <> struct ComponentOf<NonPlayerRecord> { static constexpr Component value = Component::NonPlayer; };
template <> struct ComponentOf<ClubRecord> { static constexpr Component value = Component::Club; };
template <> struct ComponentOf<NationRecord> { static constexpr Component value = Component::Nation; };
template <> struct ComponentOf<StadiumRecord> { static constexpr Component value = Component::Stadium; };
template <> struct ComponentOf<PreferencesRecord> { static constexpr Component value = Component::Preferences; };

// An open save: its component files beside it, the record counts, the game date and the name cache. Every read
// and write of a record goes through here; writes all pass through writeRecord.
class Workspace {
public:
    Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace();

    // Editing: every component file made beside the save. Reading: only the header and directory copies are made
    // (with the same checks, lock and messages), and the records are read where they lie in the save; no record can
    // be written then, and saving writes the save as it is, with the same checks and backup. EditingInMemory: as
    // reading, but records can be written: they are kept in memory and laid over the save's own when read and when
    // saved. For a run that saves right after its edits (a command line): there are no component files for a crash
    // to leave, nor for the reconstruct window to rebuild a save from.
    enum class OpenFor { Editing, Reading, EditingInMemory };

    // Copies the header, the directory and the used entries of the save into component files and opens them.
    // Files an attempt wrote stay recorded in CreatedFiles even when it fails, as they stay on disk.
    OpenOutcome UnpackSaveGame(const std::filesystem::path& savePath, OpenFor purpose = OpenFor::Editing);

    // Copies the whole records of the edited component files back into their entries of the save. The save is
    // written as a whole new file that replaces it at once, so it is either as it was or wholly written; the first
    // save of a run keeps the save as it was opened beside it, as <save>.<time of the open>.bak.
    SaveOutcome ReconstructSaveGame();
    // The backup this run's first save kept; empty before.
    const std::filesystem::path& backupPath() const { return m_backup; }

    // The components saving writes back, in the order it writes them.
    static constexpr std::array<Component, 6> WrittenComponents = {
        Component::Club, Component::Stadium, Component::Staff, Component::NonPlayer, Component::Player,
        Component::Preferences,
    };
    // Whether saving now writes this component: the people entries always, clubs and stadiums once changed.
    bool savingWrites(Component c) const;
    // Whole records of a component from first on, as many as out holds, as the save itself holds them, without the
    // unsaved changes; false unless the save gives them all.
    bool readSaved(Component c, std::int64_t first, std::span<std::uint8_t> out);
    // The whole records of a component that saving writes, as the save holds them once saved: its component file,
    // with the records of any entry written later laid over the bytes the two share; empty when they cannot be read.
    ReadView viewWritten(Component c);

    // Closes every file and deletes every recorded component file once. Empty when all are gone, else a message
    // naming those that stay, so that the user can delete them by hand.
    std::string CloseWorkspace();

    bool isOpen() const { return m_open; }

    // The one place where a record reaches a component file; while a step of the journal is open, it keeps what
    // each write replaced.
    bool writeRecord(Component c, std::int64_t index, std::span<const std::uint8_t> bytes);

    template <class R>
    std::optional<R> read(std::int64_t index)
    {
        R r;
        if (!readInto(ComponentOf<R>::value, index, r.bytes))
            return std::nullopt;
        return r;
    }
    template <class R>
    bool write(std::int64_t index, const R& r)
    {
        return writeRecord(ComponentOf<R>::value, index, r.bytes);
    }

    // Name text of a name table's record; empty for an index outside the table.
    std::string nameText(Component table, std::int64_t index);

    // Whole records of a component: its entry's DataSize div the record length.
    std::int32_t recordCount(Component c) const;
    // The bytes of all whole records of a component in one read, for a scan over every record; empty when it
    // cannot be read.
    std::vector<std::uint8_t> readAll(Component c);
    // The same, for looking at only, without a copy where the system can map the file.
    ReadView viewAll(Component c);
    // Whole records from first on, as many as out holds; false unless the component has and gives them all.
    bool readRecords(Component c, std::int64_t first, std::span<std::uint8_t> out);
    // Opened for editing in memory: writes are kept here, and these are the records of a component written so far,
    // in order, the only ones that can differ from the save's (none when opened otherwise).
    bool editsInMemory() const { return m_inMemory; }
    std::vector<std::int64_t> recordsWrittenInMemory(Component c) const;

    const std::filesystem::path& SavePath() const { return m_savePath; }
    std::filesystem::path componentPath(Component c) const;
    const std::vector<std::filesystem::path>& CreatedFiles() const { return m_createdFiles; }

    std::int32_t ClubCount() const { return m_clubCount; }
    std::int32_t NationCount() const { return m_nationCount; }
    std::int32_t StadiumCount() const { return m_stadiumCount; }
    std::int32_t StaffCount() const { return m_staffCount; }
    std::int16_t GameDay() const { return m_gameDay; }
    std::int16_t GameYear() const { return m_gameYear; }
    const velmora::FullNameCache& FullNameCache() const { return m_fullNames; }

    DirtyFlags& dirtyFlags() { return m_dirty; }
    const DirtyFlags& dirtyFlags() const { return m_dirty; }

    velmora::Journal& journal() { return m_journal; }
    const velmora::Journal& journal() const { return m_journal; }

private:
    struct ComponentFile {
        BinaryFile file;
        SaveDirectoryEntry entry; // empty for the header and the directory copies
        std::int32_t records = 0;
        // Opened for reading: no file, the bytes it would hold are at inSave of the save, then zeros to length.
        bool fromSave = false;
        std::int64_t inSave = 0, savedLength = 0, length = 0;
        // Opened for editing in memory: each record written, by index, at its place in `written`.
        std::map<std::int64_t, std::size_t> writtenAt;
        std::vector<std::uint8_t> written;
    };

    // A byte range of the save that saving writes with a component's whole records.
    struct WrittenRange {
        Component component;
        std::int64_t offset, length;
    };
    // In the order saving writes them, so a later range goes over an earlier one where they share bytes.
    std::vector<WrittenRange> writtenRanges() const;

    bool readInto(Component c, std::int64_t index, std::span<std::uint8_t> out);
    // Bytes of a component at a position, from its file or from where they lie in the save.
    std::size_t readComponent(Component c, std::int64_t position, std::span<std::uint8_t> out);
    bool viewComponent(Component c, std::int64_t position, std::size_t length, ReadView& out);
    // The records written in memory, laid over bytes of a component read from the save at a position.
    void layWritten(Component c, std::int64_t position, std::span<std::uint8_t> bytes) const;
    // A record's new bytes into its component file, or into memory when opened so.
    bool store(Component c, std::int64_t index, std::span<const std::uint8_t> bytes);
    // Whether these new bytes of a staff record change the person's name.
    bool renames(std::int64_t staff, std::span<const std::uint8_t> bytes);
    SaveOutcome writeFromSave(BinaryFile& save);
    // A new copy filled by fill (empty, or why it could not be), put in the save's place.
    SaveOutcome replaceSave(const std::function<std::string(BinaryFile&)>& fill);
    void unpack(BinaryFile& save, std::int64_t saveSize);
    void checkDirectory(BinaryFile& save, std::int64_t saveSize, std::int64_t entryCount);
    void removeStaleCopies();
    bool createComponent(Component c);
    SaveOutcome writeBack();
    std::string checkSaveUnchanged(BinaryFile& save);
    std::string keepBackup();
    void record(const std::filesystem::path& created);
    std::int16_t readGameDateValue(std::int64_t offset);
    // Every person's name from the records as they are now, those already made kept as they were.
    velmora::FullNameCache allNames(const std::map<std::size_t, std::string>* made);
    // One person's name from their records as they are now.
    std::string currentName(std::int64_t staff);
    void closeFiles();

    ComponentFile& file(Component c) { return m_files[static_cast<std::size_t>(c)]; }
    const ComponentFile& file(Component c) const { return m_files[static_cast<std::size_t>(c)]; }

    bool m_open = false;
    bool m_reading = false;  // opened for reading only
    bool m_inMemory = false; // opened for editing in memory
    std::filesystem::path m_savePath;
    std::filesystem::path m_realSavePath; // the file behind SavePath, links resolved: the one saving replaces
    BinaryFile::Identity m_saveIdentity;   // of the save as opened or as last written
    std::string m_openedAt;                // the local time of the open, as a backup's name gives it
    std::filesystem::path m_backup;        // kept by this run's first save
    SaveLock m_lock;                       // on the save itself; its file is the save as opened or last written
    std::array<ComponentFile, ComponentCount> m_files;
    std::vector<std::filesystem::path> m_createdFiles;
    std::int32_t m_clubCount = 0;
    std::int32_t m_nationCount = 0;
    std::int32_t m_stadiumCount = 0;
    std::int32_t m_staffCount = 0;
    std::int16_t m_gameDay = 0;
    std::int16_t m_gameYear = 0;
    velmora::FullNameCache m_fullNames;
    DirtyFlags m_dirty;
    velmora::Journal m_journal;
};

} // namespace velmora
