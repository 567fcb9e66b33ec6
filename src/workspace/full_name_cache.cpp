/*
 * Keeps staff display names end to end in one text buffer, with a list of offsets marking where
 * each begins and ends. The buffer is filled at once, by a Builder that looks up each record's two
 * name indexes, or on demand through a Source. While a Source is held, single lookups go to a map;
 * the first need for all rows fills the buffer and drops the Source.
 */
#include "workspace/full_name_cache.h"

#include "records/cp1252.h"
#include "records/name_record.h"
#include "records/staff_record.h"

#include <algorithm>

namespace velmora {

FullNameCache FullNameCache::fromTexts(const std::vector<std::string>& texts)
{
    FullNameCache cache;
    cache.m_open = true;
    for (const std::string& t : texts) {
        cache.m_text += t;
        // The list already starts with 0, so each end is also the next start: "Al" and "Bo" give
        // 0, 2, 4.
        cache.m_starts.push_back(std::uint32_t(cache.m_text.size()));
    }
    return cache;
}

void FullNameCache::clear()
{
    m_text.clear();
    m_text.shrink_to_fit();
    m_upper.clear();
    m_upper.shrink_to_fit();
    // stored() takes one from the list's size, so the leading 0 must remain or an empty cache
    // would count as huge.
    m_starts.assign(1, 0);
    m_open = false;
    m_people = 0;
    m_source.reset();
    m_made.clear();
}

FullNameCache FullNameCache::whenAsked(std::size_t people, Source source)
{
    FullNameCache cache;
    cache.m_open = true;
    cache.m_people = people;
    cache.m_source = std::make_unique<Source>(std::move(source));
    return cache;
}

std::string_view FullNameCache::lookUp(std::size_t i) const
{
    if (i >= stored())
        return {};
    // Past a few dozen, one at a time costs more than all at once: a caller naming every row gets them all.
    constexpr std::size_t MadeOneByOne = 64;
    // The 65th different index makes all the names; asking again for one already in the map does
    // not.
    if (m_source && !m_made.contains(i) && m_made.size() >= MadeOneByOne)
        makeAll();
    if (!m_source) // the names made one by one stay where they are, for the views handed out, and are among these
        return TextRows(m_text.data(), m_starts.data(), stored())[i];
    const auto [it, added] = m_made.try_emplace(i);
    if (added) {
        try {
            it->second = m_source->one(i);
        } catch (...) {
            // An entry left behind would pass for a made name: the next lookup would return an
            // empty text instead of trying again.
            m_made.erase(it);
            throw;
        }
    }
    return it->second;
}

TextRows FullNameCache::rows() const
{
    makeAll();
    return TextRows(m_text.data(), m_starts.data(), stored());
}

TextRows FullNameCache::upperCaseRows() const
{
    makeAll();
    // Upper-casing goes byte for byte, so equal sizes mean the copy is already there, and m_starts
    // fits both buffers.
    if (m_upper.size() != m_text.size()) {
        m_upper.resize(m_text.size());
        for (std::size_t k = 0; k < m_text.size(); ++k)
            m_upper[k] = cp1252::upper(m_text[k]);
    }
    return TextRows(m_upper.data(), m_starts.data(), stored());
}

void FullNameCache::makeAll() const
{
    if (!m_source)
        return;
    // Called before any member changes: if it throws, the source and the names made so far remain,
    // and a later call can try again.
    FullNameCache all = m_source->all(m_made);
    m_text = std::move(all.m_text);
    m_starts = std::move(all.m_starts);
    m_upper.clear();
    m_source.reset();
}

namespace {

// A name table holds far fewer names than there are people: find each name's end once, not once a person.
std::vector<std::string_view> texts(std::span<const std::uint8_t> table)
{
    // The division drops an incomplete last record. The views point into the table, which must
    // outlive them.
    std::vector<std::string_view> names(table.size() / NameRecord::Length);
    for (std::size_t k = 0; k < names.size(); ++k)
        names[k] = fieldText(table.data() + k * NameRecord::Length + name_fields::NameText.offset,
                             name_fields::NameText.width);
    return names;
}

std::string_view nameAt(const std::vector<std::string_view>& names, std::int32_t index)
{
    return index >= 0 && std::size_t(index) < names.size() ? names[std::size_t(index)] : std::string_view();
}

std::string_view nameAt(std::span<const std::uint8_t> table, std::int32_t index)
{
    if (index < 0 || std::size_t(index) >= table.size() / NameRecord::Length)
        return {};
    return fieldText(table.data() + std::size_t(index) * NameRecord::Length + name_fields::NameText.offset,
                     name_fields::NameText.width);
}

// The display name of a person: forename, a blank, surname.
void appendFullName(std::string& out, std::string_view forename, std::string_view surname)
{
    out.append(forename).append(" ").append(surname);
}

} // namespace

FullNameCache::Builder::Builder(std::span<const std::uint8_t> forenames, std::span<const std::uint8_t> surnames,
                                std::size_t people, const std::map<std::size_t, std::string>* made)
    : m_forenames(texts(forenames))
    , m_surnames(texts(surnames))
    , m_people(people)
    , m_made(made)
{
    // The map is sorted by index and records come in staff order, so one iterator moving forward
    // meets the made names in turn.
    if (m_made)
        m_nextMade = m_made->begin();
    m_cache.m_open = true;
    // One buffer for every name: about 16 bytes a name, instead of a string object (and often a heap block) each.
    if (people <= std::size_t(MaxStaff)) {
        m_cache.m_starts.reserve(people + 1);
        m_cache.m_text.reserve(people * 16);
    }
}

void FullNameCache::Builder::add(std::span<const std::uint8_t> staffRecords)
{
    // stored() is the index of the next person and carries over between calls. An incomplete last
    // record is dropped, not joined to the next part.
    for (std::size_t at = 0; at + StaffRecord::Length <= staffRecords.size() && m_cache.stored() < m_people;
         at += StaffRecord::Length) {
        const std::uint8_t* rec = staffRecords.data() + at;
        // With names made for 3 and 7, records 0 to 2 are looked up, 3 is copied, and the iterator
        // then waits at 7.
        if (m_made && m_nextMade != m_made->end() && m_nextMade->first == m_cache.stored()) {
            m_cache.m_text += m_nextMade->second;
            m_cache.m_starts.push_back(std::uint32_t(m_cache.m_text.size()));
            ++m_nextMade;
            continue;
        }
        m_cache.append(nameAt(m_forenames, loadLE<std::int32_t>(rec + staff_fields::FirstNameIndex.offset)),
                       nameAt(m_surnames, loadLE<std::int32_t>(rec + staff_fields::SurnameIndex.offset)));
    }
}

FullNameCache FullNameCache::Builder::finish()
{
    // The cache is moved out, so the builder is spent after this call.
    return std::move(m_cache);
}

FullNameCache FullNameCache::build(std::span<const std::uint8_t> staff, std::span<const std::uint8_t> forenames,
                                   std::span<const std::uint8_t> surnames, std::size_t people)
{
    Builder builder(forenames, surnames, people);
    builder.add(staff);
    return builder.finish();
}

std::string FullNameCache::nameOf(std::span<const std::uint8_t> staffRecord, std::span<const std::uint8_t> forenames,
                                  std::span<const std::uint8_t> surnames)
{
    std::string name;
    // A record cut short gives an empty text; a whole one with both indexes out of range gives a
    // single blank.
    if (staffRecord.size() < StaffRecord::Length)
        return name;
    const std::uint8_t* rec = staffRecord.data();
    appendFullName(name, nameAt(forenames, loadLE<std::int32_t>(rec + staff_fields::FirstNameIndex.offset)),
                   nameAt(surnames, loadLE<std::int32_t>(rec + staff_fields::SurnameIndex.offset)));
    return name;
}

void FullNameCache::append(std::string_view forename, std::string_view surname)
{
    appendFullName(m_text, forename, surname);
    m_starts.push_back(std::uint32_t(m_text.size()));
}

} // namespace velmora
