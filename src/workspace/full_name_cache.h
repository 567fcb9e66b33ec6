#pragma once

#include "records/text_rows.h"
#include "workspace/container.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The display name of every staff index, forename + " " + surname, as the save held them when it opened. The names
// lie one after another in a single buffer. Every index up to 47000 reads: those from StaffCount on as empty texts.
class FullNameCache {
public:
    FullNameCache() = default;
    FullNameCache(FullNameCache&&) noexcept = default;
    FullNameCache& operator=(FullNameCache&&) noexcept = default;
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

    // Names made when first asked for, for a run that may need few of them: a name on its own through `one` (a read
    // of three records), every name through `all` once the rows are used or more than a few names were asked for.
    // `all` is given the names made so far, which it keeps as they are. Either may throw NamesUnreadable.
    struct Source {
        std::function<std::string(std::size_t)> one;
        std::function<FullNameCache(const std::map<std::size_t, std::string>& made)> all;
    };
    static FullNameCache whenAsked(std::size_t people, Source source);
    // Whether names are still made when asked for.
    bool pending() const { return m_source != nullptr; }
    // A name that is to stay as it is now: made now unless made already. For a record about to change its name.
    void keep(std::size_t i) const { (void)(*this)[i]; }
    bool made(std::size_t i) const { return !pending() || m_made.contains(i); }

    // MaxStaff while a save is open, 0 once it is closed.
    std::size_t size() const { return m_open ? std::size_t(MaxStaff) : 0; }
    // Inline where the names are made, as naming an undo step asks for one before every commit.
    std::string_view operator[](std::size_t i) const
    {
        if (!m_source && i + 1 < m_starts.size()) [[likely]]
            return {m_text.data() + m_starts[i], std::size_t(m_starts[i + 1] - m_starts[i])};
        return lookUp(i);
    }
    std::string_view back() const { return (*this)[size() - 1]; }
    // The names stored: staff indexes 0 to StaffCount - 1.
    std::size_t stored() const { return m_source ? m_people : m_starts.size() - 1; }
    TextRows rows() const;
    // The same names upper-cased as the code page upper-cases, for the name search, which compares without case.
    TextRows upperCaseRows() const;

private:
    void append(std::string_view forename, std::string_view surname);
    void makeAll() const;
    std::string_view lookUp(std::size_t i) const;

    // Mutable: names made when asked for are made by the const readers.
    mutable std::string m_text;
    mutable std::string m_upper; // made at the first search
    mutable std::vector<std::uint32_t> m_starts{0};
    bool m_open = false;
    std::size_t m_people = 0;
    mutable std::unique_ptr<Source> m_source;
    mutable std::map<std::size_t, std::string> m_made; // names made one by one; they stay where they are
};

// A name that could not be made from the save's records.
struct NamesUnreadable : std::runtime_error {
    NamesUnreadable() : std::runtime_error("the names cannot be read") {}
};

class FullNameCache::Builder {
public:
    // Names already made (by index) go in as they are instead of being made from their records.
    Builder(std::span<const std::uint8_t> forenames, std::span<const std::uint8_t> surnames, std::size_t people,
            const std::map<std::size_t, std::string>* made = nullptr);
    // The next whole staff records, in staff order; those past the first `people` are left out.
    void add(std::span<const std::uint8_t> staffRecords);
    FullNameCache finish();

private:
    std::vector<std::string_view> m_forenames, m_surnames;
    std::size_t m_people;
    const std::map<std::size_t, std::string>* m_made;
    std::map<std::size_t, std::string>::const_iterator m_nextMade;
    FullNameCache m_cache;
};

} // namespace velmora
