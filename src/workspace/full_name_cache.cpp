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
    auto name = [](std::span<const std::uint8_t> table, std::int32_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= table.size() / NameRecord::Length)
            return std::string_view{};
        const std::uint8_t* rec = table.data() + std::size_t(index) * NameRecord::Length;
        return fieldText(rec + name_fields::NameText.offset, name_fields::NameText.width);
    };
    people = std::min(people, staff.size() / StaffRecord::Length);
    FullNameCache cache;
    cache.m_open = true;
    // One buffer for every name: about 16 bytes a name, instead of a string object (and often a heap block) each.
    cache.m_starts.reserve(people + 1);
    cache.m_text.reserve(people * 16);
    for (std::size_t i = 0; i < people; ++i) {
        const std::uint8_t* rec = staff.data() + i * StaffRecord::Length;
        cache.append(name(forenames, loadLE<std::int32_t>(rec + staff_fields::FirstNameIndex.offset)),
                     name(surnames, loadLE<std::int32_t>(rec + staff_fields::SurnameIndex.offset)));
    }
    return cache;
}

void FullNameCache::append(std::string_view forename, std::string_view surname)
{
    m_text.append(forename).append(" ").append(surname);
    m_starts.push_back(std::uint32_t(m_text.size()));
}

} // namespace velmora
