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
        cache.m_starts.push_back(std::uint32_t(cache.m_text.size()));
    }
    cache.makeUpperCase();
    return cache;
}

void FullNameCache::clear()
{
    m_text.clear();
    m_text.shrink_to_fit();
    m_upper.clear();
    m_upper.shrink_to_fit();
    m_starts.assign(1, 0);
    m_open = false;
}

namespace {

// A name table holds far fewer names than there are people: find each name's end once, not once a person.
std::vector<std::string_view> texts(std::span<const std::uint8_t> table)
{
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
                                std::size_t people)
    : m_forenames(texts(forenames))
    , m_surnames(texts(surnames))
    , m_people(people)
{
    m_cache.m_open = true;
    // One buffer for every name: about 16 bytes a name, instead of a string object (and often a heap block) each.
    if (people <= std::size_t(MaxStaff)) {
        m_cache.m_starts.reserve(people + 1);
        m_cache.m_text.reserve(people * 16);
    }
}

void FullNameCache::Builder::add(std::span<const std::uint8_t> staffRecords)
{
    for (std::size_t at = 0; at + StaffRecord::Length <= staffRecords.size() && m_cache.stored() < m_people;
         at += StaffRecord::Length) {
        const std::uint8_t* rec = staffRecords.data() + at;
        m_cache.append(nameAt(m_forenames, loadLE<std::int32_t>(rec + staff_fields::FirstNameIndex.offset)),
                       nameAt(m_surnames, loadLE<std::int32_t>(rec + staff_fields::SurnameIndex.offset)));
    }
}

FullNameCache FullNameCache::Builder::finish()
{
    m_cache.makeUpperCase();
    return std::move(m_cache);
}

FullNameCache FullNameCache::build(std::span<const std::uint8_t> staff, std::span<const std::uint8_t> forenames,
                                   std::span<const std::uint8_t> surnames, std::size_t people)
{
    Builder builder(forenames, surnames, people);
    builder.add(staff);
    return builder.finish();
}

void FullNameCache::makeUpperCase()
{
    m_upper.resize(m_text.size());
    for (std::size_t k = 0; k < m_text.size(); ++k)
        m_upper[k] = cp1252::upper(m_text[k]);
}

std::string FullNameCache::nameOf(std::span<const std::uint8_t> staffRecord, std::span<const std::uint8_t> forenames,
                                  std::span<const std::uint8_t> surnames)
{
    std::string name;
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
