/*
 * Compiles a pattern of "*", "?", "#" and bracketed sets into tokens, and matches texts against it
 * without regard to case. compile upper-cases the pattern and gathers the tokens between stars
 * into segments. matches upper-cases its text and hands it to matchesUpperCase, which pins the
 * outer segments to the ends where no star stands and searches for the others from left to right.
 * forEachMatch compares rows as they are stored, so they must already be in upper case.
 */
#include "person/wildcard.h"

#include "records/cp1252.h"

#include <algorithm>

namespace velmora {

std::optional<WildcardPattern> WildcardPattern::compile(std::string_view raw)
{
    const std::string pattern = cp1252::upper(raw);
    WildcardPattern p;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        Token t{Token::Kind::Literal, c, false, {}};
        if (c == '*') {
            // Neighbouring stars collapse into one token, as "**" matches no more than "*".
            if (!p.m_tokens.empty() && p.m_tokens.back().kind == Token::Kind::AnyRun)
                continue;
            t.kind = Token::Kind::AnyRun;
        } else if (c == '?') {
            t.kind = Token::Kind::AnyOne;
        } else if (c == '#') {
            t.kind = Token::Kind::Digit;
        } else if (c == '[') {
            // The first "]" ends the set, so it cannot be a member, while "*", "?" and "#" inside
            // the brackets are plain members. A "[" that is never closed makes the whole pattern
            // invalid.
            const std::size_t close = pattern.find(']', i + 1);
            if (close == std::string::npos)
                return std::nullopt;
            std::string_view list(pattern.data() + i + 1, close - i - 1);
            i = close;
            if (list.empty())
                continue; // "[]" matches the empty string
            t.kind = Token::Kind::Set;
            // "[!]" leaves a negated set without ranges, which matches any one character.
            if (list.front() == '!') {
                t.negated = true;
                list.remove_prefix(1);
            }
            for (std::size_t k = 0; k < list.size(); ++k) {
                auto lo = static_cast<unsigned char>(list[k]);
                auto hi = lo;
                // Ranges are kept as pairs of bounds, a single character being paired with itself:
                // "A-CX" is stored as "ACXX". A "-" at the end of the list has no upper bound and
                // counts as a plain member.
                if (k + 2 < list.size() && list[k + 1] == '-') {
                    hi = static_cast<unsigned char>(list[k + 2]);
                    if (hi < lo)
                        return std::nullopt;
                    k += 2;
                }
                t.ranges += static_cast<char>(lo);
                t.ranges += static_cast<char>(hi);
            }
        }
        p.m_tokens.push_back(std::move(t));
    }

    const auto& tokens = p.m_tokens;
    p.m_leadingStar = !tokens.empty() && tokens.front().kind == Token::Kind::AnyRun;
    p.m_trailingStar = !tokens.empty() && tokens.back().kind == Token::Kind::AnyRun;
    for (std::size_t i = 0; i < tokens.size();) {
        if (tokens[i].kind == Token::Kind::AnyRun) {
            ++i;
            continue;
        }
        // "*?AB*C" gives two segments: "?AB", not literal, with its anchor at 1, and "C", literal,
        // with its anchor at 0.
        Segment seg{i, 0, {}, true};
        for (; i < tokens.size() && tokens[i].kind != Token::Kind::AnyRun; ++i, ++seg.count) {
            seg.isLiteral = seg.isLiteral && tokens[i].kind == Token::Kind::Literal;
            // Added for wildcard tokens too, but read only when isLiteral holds, and then it is
            // the exact text of the run.
            seg.literal += tokens[i].literal;
            if (tokens[i].kind == Token::Kind::Literal && seg.anchor == Segment::NoAnchor)
                seg.anchor = seg.count;
        }
        p.m_segments.push_back(std::move(seg));
    }
    return p;
}

// Wildcards in text keep their meaning, so an unclosed "[" fails here as well. An empty text gives
// "**", which matches everything.
std::optional<WildcardPattern> WildcardPattern::containing(std::string_view text)
{
    std::string pattern;
    pattern.reserve(text.size() + 2);
    pattern.append("*").append(text).append("*");
    return compile(pattern);
}

bool WildcardPattern::matchesOne(const Token& t, char c) const
{
    switch (t.kind) {
    case Token::Kind::AnyOne: return true;
    case Token::Kind::Digit: return c >= '0' && c <= '9';
    case Token::Kind::Literal: return c == t.literal;
    case Token::Kind::Set: {
        // Compared unsigned, as compile ordered the bounds; a signed char would put codes above
        // 127 below the letters.
        const auto u = static_cast<unsigned char>(c);
        bool in = false;
        for (std::size_t k = 0; k + 1 < t.ranges.size() && !in; k += 2)
            in = u >= static_cast<unsigned char>(t.ranges[k]) && u <= static_cast<unsigned char>(t.ranges[k + 1]);
        return in != t.negated;
    }
    case Token::Kind::AnyRun: break;
    }
    return false;
}

bool WildcardPattern::segmentAt(const Segment& s, std::string_view text, std::size_t pos) const
{
    if (pos + s.count > text.size())
        return false;
    if (s.isLiteral)
        return text.compare(pos, s.count, s.literal) == 0;
    for (std::size_t k = 0; k < s.count; ++k)
        if (!matchesOne(m_tokens[s.first + k], text[pos + k]))
            return false;
    return true;
}

std::size_t WildcardPattern::findSegment(const Segment& s, std::string_view text, std::size_t from) const
{
    if (s.isLiteral)
        return text.find(s.literal, from);
    // A run such as "?A?E?N" is looked for by its first plain character, which memchr finds fast, and tried whole
    // only where that character stands.
    for (std::size_t pos = from; pos + s.count <= text.size(); ++pos) {
        if (s.anchor != Segment::NoAnchor) {
            // Starting at pos + anchor keeps the run from beginning before pos. With anchor 1 and
            // the character found at 5, the run is tried at 4; if that fails, the loop goes on
            // from 5.
            const std::size_t at = text.find(m_tokens[s.first + s.anchor].literal, pos + s.anchor);
            if (at == std::string_view::npos || at - s.anchor + s.count > text.size())
                return std::string_view::npos;
            pos = at - s.anchor;
        }
        if (segmentAt(s, text, pos))
            return pos;
    }
    return std::string_view::npos;
}

bool WildcardPattern::matches(std::string_view raw) const
{
    // Upper-case once into a buffer; names are short, so the stack usually holds them.
    char local[128];
    std::string heap;
    char* buffer = local;
    if (raw.size() > sizeof local) {
        heap.resize(raw.size());
        buffer = heap.data();
    }
    for (std::size_t i = 0; i < raw.size(); ++i)
        buffer[i] = cp1252::upper(raw[i]);
    return matchesUpperCase(std::string_view(buffer, raw.size()));
}

bool WildcardPattern::matchesUpperCase(std::string_view text) const
{
    // No tokens are left by an empty pattern or by "[]", and these match just the empty text.
    if (m_tokens.empty())
        return text.empty();
    if (m_segments.empty())
        return true; // only "*"
    // Every token but "*" takes exactly one character, so each run between stars can take its leftmost place.
    std::size_t first = 0, last = m_segments.size();
    // pos and end bound the part of the text that no segment has taken yet.
    std::size_t pos = 0, end = text.size();
    if (!m_leadingStar) {
        if (!segmentAt(m_segments[0], text, 0))
            return false;
        pos = m_segments[0].count;
        ++first;
        // Without any star the single segment must cover the whole text: "AB" does not match
        // "ABC".
        if (!m_trailingStar && m_segments.size() == 1)
            return pos == end;
    }
    if (!m_trailingStar) {
        const Segment& tail = m_segments[--last];
        // The tail may not reuse characters the head has taken: "A*A" against "A" has 0 characters
        // left for a tail of 1.
        if (tail.count > end - pos || !segmentAt(tail, text, end - tail.count))
            return false;
        end -= tail.count;
    }
    for (std::size_t k = first; k < last; ++k) {
        // Cutting the text at end keeps the middle segments out of the tail: "*AB*B" fails on
        // "AB", because only "A" is left to search.
        const std::size_t at = findSegment(m_segments[k], text.substr(0, end), pos);
        if (at == std::string_view::npos)
            return false;
        pos = at + m_segments[k].count;
    }
    return true;
}

void WildcardPattern::forEachMatch(const TextRows& rows, std::size_t count,
                                   const std::function<bool(std::size_t)>& found) const
{
    count = std::min(count, rows.size());
    // Only a pattern like "*ANN*" can be searched across row borders; one tied to the start or end
    // of a row, or made of several runs, is matched row by row.
    const bool oneRunAnywhere = m_leadingStar && m_trailingStar && m_segments.size() == 1;
    if (!oneRunAnywhere || !rows.endToEnd()) {
        for (std::size_t k = 0; k < count; ++k)
            if (matchesUpperCase(rows[k]) && !found(k))
                return;
        return;
    }
    // One search through all the rows instead of one a row: a row matches when the run stands wholly inside it.
    const Segment& run = m_segments.front();
    const std::string_view all = rows.allText().substr(0, rows.start(count));
    std::size_t k = 0, from = 0;
    while (k < count) {
        const std::size_t at = findSegment(run, all, from);
        if (at == std::string_view::npos)
            return;
        // The row's end is the start of the next one, so this also steps over empty rows. With
        // rows "ANNA" and "BO" the run "AB" is found at 3, in row 0, but ends at 5, past that
        // row's end at 4.
        while (rows.start(k + 1) <= at)
            ++k; // the row the run starts in; it lies before the end, so below count
        if (at + run.count <= rows.start(k + 1)) {
            if (!found(k))
                return;
            // Going on from the next row reports a row once, however often the run occurs in it.
            from = rows.start(++k);
        } else {
            from = at + 1; // across the end of the row: not a match of either row
        }
    }
}

} // namespace velmora
