/*
 * Picks from a list the name closest to a typed one by edit distance. Each name is measured on its
 * own, and those beyond a limit that grows with the name's length are dropped before the nearest
 * is chosen.
 */
#include "forms/nearest_name.h"

#include <algorithm>
#include <cstddef>

namespace velmora {
namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Edits between a and b, a swap of two neighbours counting as one.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    const std::size_t n = b.size();
    // Three rows of the distance table suffice: current is row i, previous row i - 1 and before
    // row i - 2, which only the swap case reads.
    std::vector<std::size_t> before(n + 1), previous(n + 1), current(n + 1);
    for (std::size_t j = 0; j <= n; ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= n; ++j) {
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            // For "ab" against "ba" this takes before[0] + 1 = 1, where single replacements would
            // cost 2.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // The order of the swaps matters: before takes row i - 1, previous takes row i, and
        // current gets the oldest row to overwrite.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[n];
}

} // namespace

std::optional<std::string> nearestName(std::string_view typed, const std::vector<std::string>& names)
{
    std::optional<std::string> best;
    std::size_t bestDistance = 0;
    for (const std::string& name : names) {
        const std::size_t distance = editDistance(typed, name);
        // A name of 9 letters allows 3 edits, one of 4 letters still 2.
        if (distance > std::max<std::size_t>(2, name.size() / 3))
            continue;
        // The strict comparison keeps the earlier of two equally near names.
        if (!best || distance < bestDistance) {
            best = std::string(name);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace velmora
