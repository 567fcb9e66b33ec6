#include "workspace/full_name_cache.h"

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
    return cache;
}

void FullNameCache::clear()
{
    m_text.clear();
    m_text.shrink_to_fit();
    m_starts.assign(1, 0);
    m_open = false;
}

FullNameCache FullNameCache::build(std::span<const std::uint8_t> staff, std::span<const std::uint8_t> forenames,
                                   std::span<const std::uint8_t> surnames, std::size_t people)
{
    // A name table holds far fewer names than there are people: find each name's end once, not once a person.
    const auto texts = [](std::span<const std::uint8_t> table) {
        std::vector<std::string_view> names(table.size() / NameRecord::Length);
        for (std::size_t k = 0; k < names.size(); ++k)
            names[k] = fieldText(table.data() + k * NameRecord::Length + name_fields::NameText.offset,
                                 name_fields::NameText.width);
        return names;
    };
    const std::vector<std::string_view> first = texts(forenames), second = texts(surnames);
    const auto name = [](const std::vector<std::string_view>& names, std::int32_t index) {
        return index >= 0 && std::size_t(index) < names.size() ? names[std::size_t(index)] : std::string_view();
    };
    people = std::min(people, staff.size() / StaffRecord::Length);
    FullNameCache cache;
    cache.m_open = true;
    // One buffer for every name: about 16 bytes a name, instead of a string object (and often a heap block) each.
    cache.m_starts.reserve(people + 1);
    cache.m_text.reserve(people * 16);
    for (std::size_t i = 0; i < people; ++i) {
        const std::uint8_t* rec = staff.data() + i * StaffRecord::Length;
        cache.append(name(first, loadLE<std::int32_t>(rec + staff_fields::FirstNameIndex.offset)),
                     name(second, loadLE<std::int32_t>(rec + staff_fields::SurnameIndex.offset)));
    }
    return cache;
}

void FullNameCache::append(std::string_view forename, std::string_view surname)
{
    m_text.append(forename).append(" ").append(surname);
    m_starts.push_back(std::uint32_t(m_text.size()));
}

} // namespace velmora
