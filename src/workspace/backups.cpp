/*
 * Makes, lists, thins out and puts back the backups that lie beside a save. There is no index: the
 * file names hold everything, so nameFor and parse must agree on their form. keep adds a backup by
 * hard link or, failing that, through copyTo; list finds them again by scanning the folder, and
 * prune and restore both work from that list. restore runs the whole chain under the save's lock:
 * check the backup, keep the present save, replace it, then prune.
 */
#include "workspace/backups.h"

#include "workspace/messages.h"
#include "workspace/replacement_file.h"
#include "workspace/save_lock.h"
#include "workspace/signal_cleanup.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace velmora::backups {
namespace {

namespace fs = std::filesystem;

bool digits(std::string_view s, std::size_t count)
{
    return s.size() == count && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The stamp and number of a backup's file name, or false for any other name.
bool parse(const std::string& name, const std::string& saveName, std::string& stamp, int& number)
{
    const std::string prefix = saveName + ".";
    if (!name.starts_with(prefix) || !name.ends_with(".bak"))
        return false;
    std::string_view middle = std::string_view(name).substr(prefix.size());
    middle.remove_suffix(4);
    if (middle.size() < 15 || !digits(middle.substr(0, 8), 8) || middle[8] != '-' || !digits(middle.substr(9, 6), 6))
        return false;
    // For the save league.sav, "league.sav.20261225-013127-2.bak" leaves the middle
    // "20261225-013127-2": the first 15 characters are the stamp, and "-2" gives the number.
    stamp = std::string(middle.substr(0, 15));
    number = 1;
    const std::string_view rest = middle.substr(15);
    if (rest.empty())
        return true;
    // -2, -3, ...: no leading zero, so that every number has one name.
    if (rest.size() < 2 || rest.size() > 10 || rest[0] != '-' || rest[1] == '0' || !digits(rest.substr(1), rest.size() - 1))
        return false;
    // At most nine digits get here, so stoi cannot overflow. "-1" is refused, as the first backup
    // of a stamp carries no number.
    number = std::stoi(std::string(rest.substr(1)));
    return number >= 2;
}

// Copies source into a new file beside save and gives it the name, never replacing one that exists.
std::string copyTo(const fs::path& save, const fs::path& source, const fs::path& name, bool& taken)
{
    BinaryFile in;
    BinaryFile::Identity id;
    if (!in.open(source, BinaryFile::Mode::Read) || !in.identity(id))
        return in.lastError();
    BinaryFile out;
    fs::path temp;
    for (int attempt = 0; !out.isOpen(); ++attempt) {
        temp = save;
        temp += "." + std::string(CopyTag) + "-" + std::to_string(attempt);
        // Registered before the file is created, so that a signal between the two steps leaves no
        // stray copy.
        signal_cleanup::add(temp);
        if (out.open(temp, BinaryFile::Mode::CreateNew))
            break;
        // Saved at once, since the call below may change errno. Only a name already in use is
        // worth another attempt.
        const int error = errno;
        signal_cleanup::remove(temp);
        if (error != EEXIST || attempt > 100)
            return out.lastError();
    }
    out.lock(); // not left over from a killed run, as long as it is there
    auto cleanUp = [&] {
        out.close();
        std::string ignored;
        BinaryFile::remove(temp, ignored);
        signal_cleanup::remove(temp);
    };
    out.setGroup(id.group); // where the user may, as the save's own new copies
    // The copy is complete and on the disk before it gets the backup's name, so no half-written
    // file ever carries that name.
    if (!out.copyFrom(in, 0, id.length) || !out.setPermissions(id.mode) || !out.sync()) {
        const std::string why = out.lastError();
        cleanUp();
        return why;
    }
    std::string why;
    const bool linked = BinaryFile::link(temp, name, why);
    // errno must be read before cleanUp, whose own calls may change it. taken tells keep to try
    // the next number instead of giving up.
    taken = !linked && errno == EEXIST;
    cleanUp();
    return linked ? std::string() : why;
}

} // namespace

std::string stampOf(std::time_t time)
{
    std::tm local {};
#ifdef _WIN32
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string timeText(const std::string& s)
{
    // Only the length is checked; a text of another length comes back unchanged.
    if (s.size() != 15)
        return s;
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) + ":" + s.substr(11, 2)
        + ":" + s.substr(13, 2);
}

fs::path nameFor(const fs::path& save, const std::string& stamp, int number)
{
    fs::path p = save;
    // league.sav with stamp 20261225-013127 and number 2 gives league.sav.20261225-013127-2.bak;
    // number 1 adds no suffix.
    p += "." + stamp + (number > 1 ? "-" + std::to_string(number) : std::string()) + ".bak";
    return p;
}

std::vector<Backup> list(const fs::path& save)
{
    std::vector<Backup> found;
    const fs::path folder = save.parent_path().empty() ? "." : save.parent_path();
    const std::string saveName = save.filename().string();
    std::error_code ec;
    // A folder that cannot be read ends the loop through ec, so the caller gets what was found
    // until then, perhaps nothing, and no error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        Backup b;
        std::error_code statError;
        if (!parse(it->path().filename().string(), saveName, b.stamp, b.number)
            || it->symlink_status(statError).type() != fs::file_type::regular)
            continue;
        b.path = save.parent_path() / it->path().filename(); // as the save was named, no "./" added
        const auto size = fs::file_size(b.path, statError);
        // A backup whose size cannot be read is still listed, with size -1.
        b.size = statError ? -1 : std::int64_t(size);
        found.push_back(std::move(b));
    }
    std::ranges::sort(found, [](const Backup& a, const Backup& b) {
        // Stamps have a fixed width with the year first, so comparing them as text orders them by
        // time. Numbers are compared as integers, which puts 10 above 9.
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.number > b.number;
    });
    return found;
}

std::string keep(const fs::path& save, const fs::path& source, const std::string& stamp, fs::path& kept)
{
    bool copying = false;
    for (int number = 1; number < 1000; ++number) {
        const fs::path name = nameFor(save, stamp, number);
        std::error_code ec;
        // The link itself is looked at, not its target, so a dangling link also counts as taken.
        if (fs::symlink_status(name, ec).type() != fs::file_type::not_found)
            continue; // whatever carries the name stays as it is
        std::string why;
        if (!copying) {
            // A second name costs nothing, and saving then replaces only the save's own name.
            if (BinaryFile::link(source, name, why)) {
                kept = name;
                return {};
            }
            // Another process took the name after the check above; the next number is tried.
            if (errno == EEXIST)
                continue;
            // Stays set for the later numbers, so linking is not tried again once it has failed
            // for another reason.
            copying = true; // no hard links here (another file system, or one without them)
        }
        bool taken = false;
        why = copyTo(save, source, name, taken);
        if (why.empty()) {
            kept = name;
            return {};
        }
        if (!taken)
            return why;
    }
    return "every name for it is taken";
}

void prune(const fs::path& save)
{
    const std::vector<Backup> all = list(save);
    // The list is newest first: of 12 backups, those at index 10 and 11 go.
    for (std::size_t k = Kept; k < all.size(); ++k) {
        std::string ignored; // one that cannot go now goes with a later save
        BinaryFile::remove(all[k].path, ignored);
    }
}

std::string restore(const fs::path& save, const fs::path& backup)
{
    const auto notRestored = [&](const std::string& why) {
        return "The backup was not restored (" + utf8(save) + "): " + why + ". The save game is as it was.";
    };
    std::error_code ec;
    // Links are resolved because the replacement goes to this path: renaming over a link would
    // replace the link and leave the real save untouched.
    const fs::path real = fs::canonical(save, ec);
    if (ec)
        return notRestored(ec.message());
    // Held until the function returns, so that checking, keeping, replacing and pruning all happen
    // under one lock.
    SaveLock lock;
    switch (lock.take(real)) {
    case SaveLock::Result::HeldElsewhere: return SaveInUseMessage;
    case SaveLock::Result::Failed: return notRestored("it cannot be opened: " + lock.file().lastError());
    case SaveLock::Result::Taken: break;
    }
    BinaryFile::Identity current;
    if (!lock.file().identity(current))
        return notRestored(lock.file().lastError());
    // Replacing a file needs write access to its folder only, so a save without the owner's write
    // bit has to be refused here.
    if ((current.mode & 0200) == 0)
        return ReadOnlySaveMessage;
    BinaryFile in;
    BinaryFile::Identity from;
    if (!in.open(backup, BinaryFile::Mode::Read) || !in.identity(from))
        return notRestored("the backup " + utf8(backup) + " cannot be read: " + in.lastError());
    // Only a backup kept of this very save: any other file put in its place would be a save the game cannot load.
    const auto listed = list(save);
    // Compared by device and inode rather than by path, so any spelling of the backup's path will
    // do.
    if (std::none_of(listed.begin(), listed.end(), [&](const Backup& b) {
            BinaryFile::Identity id;
            return BinaryFile::pathIdentity(b.path, id) && id.device == from.device && id.inode == from.inode;
        }))
        return notRestored(utf8(backup) + " is not one of its backups (velmora-cli backups lists them)");

    fs::path kept;
    // Must come before the replacement: where this made a hard link, the old save lives on under
    // the backup's name once its own name points to the new file.
    if (std::string why = keep(save, real, stampOf(std::time(nullptr)), kept); !why.empty())
        return notRestored("no backup of it could be kept: " + why);
    ReplacementFile out;
    if (!out.open(real, SavingTag, lock))
        return notRestored(out.why());
    if (!out.file().copyFrom(in, 0, from.length))
        return notRestored("the new copy could not be written: " + out.file().lastError());
    // The new file takes the mode and group of the save, not those of the backup. The identity
    // read under the lock goes along, so that a save changed since then is not overwritten.
    if (!out.commit(current.mode, current.group, current))
        return notRestored(out.replaced() ? "it was changed or replaced meanwhile" : out.why());
    // Comes last, so that a restore that fails deletes no backup; the one being restored may
    // itself be the oldest and go now.
    prune(save);
    return {};
}

} // namespace velmora::backups
