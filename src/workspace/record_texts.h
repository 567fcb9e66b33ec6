#pragma once

#include "workspace/workspace.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The text field of the first `count` records, a part of the table per read rather than one read a record. A record
// that cannot be read still takes its row, empty, so that row k stays record k.
template <class R>
void appendTexts(Workspace& ws, std::int32_t count, const Field& field, std::vector<std::string>& rows)
{
    constexpr std::int32_t Part = 256;
    std::vector<std::uint8_t> part;
    rows.reserve(rows.size() + std::size_t(std::max(0, count)));
    for (std::int32_t first = 0; first < count; first += Part) {
        const std::int32_t n = std::min(Part, count - first);
        part.resize(std::size_t(n) * R::Length);
        const bool whole = ws.readRecords(ComponentOf<R>::value, first, part);
        for (std::int32_t k = 0; k < n; ++k) {
            std::optional<R> r;
            if (whole) {
                r.emplace();
                std::copy_n(part.begin() + std::ptrdiff_t(k) * R::Length, R::Length, r->bytes.begin());
            } else {
                r = ws.read<R>(first + k); // the part failed: each record on its own
            }
            rows.push_back(r ? r->text(field) : std::string());
        }
    }
}

} // namespace velmora
