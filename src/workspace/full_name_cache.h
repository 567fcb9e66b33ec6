#pragma once

#include "records/text_rows.h"
#include "workspace/container.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The display name of every staff index, forename + " " + surname, built once when a save opens. The names lie one
// after another in a single buffer. Every index up to 47000 reads: those from StaffCount on as empty texts.
class FullNameCache {
public:
    FullNameCache() = default;
    // A cache of these names, index k = texts[k]; for tests and tools.
    static FullNameCache fromTexts(const std::vector<std::string>& texts);

    // The names of the first `people` staff records of these whole tables (Staff.dat, Firstnames.dat,
    // Secondnames.dat); an index outside a name table gives an empty part.
    static FullNameCache build(std::span<const std::uint8_t> staff, std::span<const std::uint8_t> forenames,
                               std::span<const std::uint8_t> surnames, std::size_t people);
    void clear();

    // What the cache holds for one staff record, from whole name tables; for naming a few records without a cache.
    static std::string nameOf(std::span<const std::uint8_t> staffRecord, std::span<const std::uint8_t> forenames,
                              std::span<const std::uint8_t> surnames);

    // Builds the names from a staff table handed over in parts, so that the table need not be in memory at once.
    class Builder;

    // MaxStaff while a save is open, 0 once it is closed.
    std::size_t size() const { return m_open ? std::size_t(MaxStaff) : 0; }
    std::string_view operator[](std::size_t i) const { return i < stored() ? rows()[i] : std::string_view(); }
    std::string_view back() const { return (*this)[size() - 1]; }
    // The names stored: staff indexes 0 to StaffCount - 1.
    std::size_t stored() const { return m_starts.size() - 1; }
    TextRows rows() const { return TextRows(m_text.data(), m_starts.data(), stored()); }
    // The same names upper-cased as the code page upper-cases, for the name search, which compares without case.
    TextRows upperCaseRows() const { return TextRows(m_upper.data(), m_starts.data(), stored()); }

private:
    void append(std::string_view forename, std::string_view surname);
    void makeUpperCase();

    std::string m_text;
    std::string m_upper;
    std::vector<std::uint32_t> m_starts{0};
    bool m_open = false;
};

class FullNameCache::Builder {
public:
    Builder(std::span<const std::uint8_t> forenames, std::span<const std::uint8_t> surnames, std::size_t people);
    // The next whole staff records, in staff order; those past the first `people` are left out.
    void add(std::span<const std::uint8_t> staffRecords);
    FullNameCache finish();

private:
    std::vector<std::string_view> m_forenames, m_surnames;
    std::size_t m_people;
    FullNameCache m_cache;
};

} // namespace velmora
