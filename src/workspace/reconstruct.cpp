#include "workspace/workspace.h"

#include <vector>

namespace velmora {
namespace {

struct WrittenEntry {
    Component component;
    bool always;
};

// The order in which saving writes entries; clubs and stadiums only once something changed them.
constexpr WrittenEntry WrittenEntries[] = {
    {Component::Club, false},     {Component::Stadium, false}, {Component::Staff, true},
    {Component::NonPlayer, true}, {Component::Player, true},   {Component::Preferences, true},
};

std::string notWritten(const std::filesystem::path& save, const std::string& why)
{
    const std::u8string path = save.u8string();
    return "The save game was not written (" + std::string(path.begin(), path.end()) + "): " + why
        + ". Your changes are kept; save again once this is put right.";
}

} // namespace

SaveOutcome Workspace::ReconstructSaveGame()
{
    try {
        return writeBack();
    } catch (const std::exception& e) { // out of memory, most likely; the window's event must never see it
        return {false, notWritten(m_savePath, e.what())};
    } catch (...) {
        return {false, notWritten(m_savePath, "an unexpected error")};
    }
}

SaveOutcome Workspace::writeBack()
{
    if (!m_open)
        return {false, notWritten(m_savePath, "no save game is open")};

    BinaryFile save;
    if (!save.open(m_savePath, BinaryFile::Mode::ReadWrite))
        return {false, notWritten(m_savePath, save.lastError())};
    const std::int64_t saveSize = save.size();

    struct Copy {
        Component component;
        std::int64_t offset;
        std::int64_t bytes;
    };
    std::vector<Copy> copies;
    for (const WrittenEntry& w : WrittenEntries) {
        if (!w.always && !m_dirty.ClubsChanged)
            continue;
        const ComponentFile& f = file(w.component);
        const std::int64_t offset = f.entry.get(directory_fields::DataOffset);
        const std::int64_t bytes = std::int64_t{f.records} * info(w.component).recordLength;
        // The save never grows: a file changed on disk since it was opened is not written at all.
        if (offset + bytes > saveSize)
            return {false, notWritten(m_savePath, "the file is shorter than when it was opened")};
        copies.push_back({w.component, offset, bytes});
    }

    std::vector<std::uint8_t> buffer;
    for (const Copy& c : copies) {
        buffer.resize(std::size_t(c.bytes));
        BinaryFile& source = file(c.component).file;
        if (source.readAt(0, buffer) != buffer.size())
            return {false, notWritten(m_savePath, "a component file could not be read: " + source.lastError())};
        if (!save.writeAt(c.offset, buffer))
            return {false, notWritten(m_savePath, save.lastError())};
    }
    if (!save.close())
        return {false, notWritten(m_savePath, save.lastError())};
    return {true, {}};
}

} // namespace velmora
