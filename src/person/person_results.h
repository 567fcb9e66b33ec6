#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr const char* NoMatchesRow = "No Matches";
inline constexpr int MaxResultRows = 500;

// The person result list and the staff index behind each row. The name search, the squad listing and the scout
// fill it; showing a person reads it.
class PersonResults {
public:
    void clear();
    void add(std::string_view text, std::int32_t staffIndex);
    // The closing row of an empty list; it stands for nobody.
    void addNoMatches();

    const std::vector<std::string>& rows() const { return m_rows; }
    int resultCount() const { return m_resultCount; }
    // The person behind a row; nothing for the "No Matches" row or a row that is not there.
    std::optional<std::int32_t> staffAt(int row) const;

private:
    std::vector<std::string> m_rows;
    std::array<std::int32_t, MaxResultRows + 1> m_searchResultMap{};
    int m_resultCount = 0;
};

} // namespace velmora
