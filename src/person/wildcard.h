#pragma once

#include "records/text_rows.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A whole-string wildcard pattern over Windows-1252 text, compared after upper-casing both sides:
// "*" any run (also none), "?" any one character, "#" any one digit, "[list]" one character of the list
// (ranges such as A-F allowed), "[!list]" one character not in it. Every name search uses it.
class WildcardPattern {
public:
    // Nothing for a pattern the matcher rejects: an unclosed "[" or a descending range.
    static std::optional<WildcardPattern> compile(std::string_view pattern);
    // The pattern "*" + text + "*": text anywhere in the name, its own wildcards kept.
    static std::optional<WildcardPattern> containing(std::string_view text);

    bool matches(std::string_view text) const;
    // The same for a text already upper-cased as the code page upper-cases (cp1252::upper).
    bool matchesUpperCase(std::string_view text) const;
    // Calls found(k) for every row k below count of rows, already upper-cased, that matches, in row order, until
    // found returns false. Rows laid end to end are looked through at once for a pattern such as "*SON*".
    void forEachMatch(const TextRows& upperCaseRows, std::size_t count,
                      const std::function<bool(std::size_t)>& found) const;

private:
    struct Token {
        enum class Kind { AnyRun, AnyOne, Digit, Literal, Set } kind;
        char literal = 0;
        bool negated = false;
        std::string ranges; // pairs of low, high bytes
    };
    // A run of one-character tokens between two "*".
    struct Segment {
        std::size_t first = 0, count = 0; // tokens
        std::string literal;              // the run's text when every token is a plain character
        bool isLiteral = true;
        static constexpr std::size_t NoAnchor = std::size_t(-1);
        std::size_t anchor = NoAnchor; // the first plain character's place in the run
    };
    bool matchesOne(const Token& t, char c) const;
    bool segmentAt(const Segment& s, std::string_view text, std::size_t pos) const;
    std::size_t findSegment(const Segment& s, std::string_view text, std::size_t from) const;

    std::vector<Token> m_tokens;
    std::vector<Segment> m_segments;
    bool m_leadingStar = false;
    bool m_trailingStar = false;
};

} // namespace velmora
