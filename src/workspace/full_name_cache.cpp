#include "workspace/full_name_cache.h"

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

void FullNameCache::start(std::size_t names, std::size_t bytes)
{
    clear();
    m_open = true;
    m_starts.reserve(names + 1);
    m_text.reserve(bytes);
}

void FullNameCache::append(std::string_view forename, std::string_view surname)
{
    m_text.append(forename).append(" ").append(surname);
    m_starts.push_back(std::uint32_t(m_text.size()));
}

} // namespace velmora
