#include "workspace/workspace.h"

#include "workspace/messages.h"
#include "workspace/signal_cleanup.h"

#include <algorithm>
#include <system_error>

namespace velmora {
namespace {

} // namespace

Workspace::~Workspace()
{
    closeFiles();
}

std::filesystem::path Workspace::componentPath(Component c) const
{
    // The component name follows the save's own name directly: league.sav -> league.savStaff.dat.
    std::filesystem::path p = m_savePath;
    p += std::string(info(c).fileName);
    return p;
}

std::int32_t Workspace::recordCount(Component c) const
{
    return file(c).records;
}

std::vector<std::uint8_t> Workspace::readAll(Component c)
{
    ComponentFile& f = file(c);
    if (!m_open || info(c).recordLength <= 0)
        return {};
    std::vector<std::uint8_t> bytes(std::size_t(f.records) * std::size_t(info(c).recordLength));
    if (f.file.readAt(0, bytes) != bytes.size())
        return {};
    return bytes;
}

ReadView Workspace::viewAll(Component c)
{
    ComponentFile& f = file(c);
    ReadView view;
    if (!m_open || info(c).recordLength <= 0
        || !f.file.view(0, std::size_t(f.records) * std::size_t(info(c).recordLength), view))
        return {};
    return view;
}

bool Workspace::readInto(Component c, std::int64_t index, std::span<std::uint8_t> out)
{
    ComponentFile& f = file(c);
    if (!m_open || index < 0 || index >= f.records || out.size() != std::size_t(info(c).recordLength))
        return false;
    return f.file.readAt(index * info(c).recordLength, out) == out.size();
}

bool Workspace::writeRecord(Component c, std::int64_t index, std::span<const std::uint8_t> bytes)
{
    ComponentFile& f = file(c);
    if (!m_open || std::ranges::find(WrittenComponents, c) == WrittenComponents.end() || index < 0 || index >= f.records
        || bytes.size() != std::size_t(info(c).recordLength))
        return false;
    return f.file.writeAt(index * info(c).recordLength, bytes);
}

std::string Workspace::nameText(Component table, std::int64_t index)
{
    NameRecord rec;
    if (table != Component::Firstnames && table != Component::Secondnames && table != Component::CommonNames)
        return {};
    if (!readInto(table, index, rec.bytes))
        return {};
    return rec.text(name_fields::NameText);
}

void Workspace::record(const std::filesystem::path& created)
{
    m_createdFiles.push_back(created);
    signal_cleanup::add(created);
}

void Workspace::closeFiles()
{
    for (ComponentFile& f : m_files) {
        f.file.close();
        f.records = 0;
        f.entry = {};
    }
    m_open = false;
}

std::string Workspace::CloseWorkspace()
{
    closeFiles();
    std::string left;
    for (const std::filesystem::path& p : m_createdFiles) {
        std::string why; // a file already gone is skipped
        if (!BinaryFile::remove(p, why) && left.find(utf8(p) + " (") == std::string::npos)
            left += (left.empty() ? "" : ", ") + utf8(p) + " (" + why + ")";
        signal_cleanup::remove(p);
    }
    m_createdFiles.clear();
    m_lock.release();
    m_fullNames.clear();
    m_clubCount = m_nationCount = m_stadiumCount = m_staffCount = 0;
    m_gameDay = m_gameYear = 0;
    if (left.empty())
        return {};
    return "These files of the editor beside the save game could not be deleted; delete them by hand: " + left + ".";
}

} // namespace velmora
