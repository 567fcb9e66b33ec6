#include "person/wildcard.h"

#include "records/cp1252.h"

namespace velmora {

std::optional<WildcardPattern> WildcardPattern::compile(std::string_view raw)
{
    const std::string pattern = cp1252::upper(raw);
    WildcardPattern p;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        Token t{Token::Kind::Literal, c, false, {}};
        if (c == '*') {
            if (!p.m_tokens.empty() && p.m_tokens.back().kind == Token::Kind::AnyRun)
                continue;
            t.kind = Token::Kind::AnyRun;
        } else if (c == '?') {
            t.kind = Token::Kind::AnyOne;
        } else if (c == '#') {
            t.kind = Token::Kind::Digit;
        } else if (c == '[') {
            const std::size_t close = pattern.find(']', i + 1);
            if (close == std::string::npos)
                return std::nullopt;
            std::string_view list(pattern.data() + i + 1, close - i - 1);
            i = close;
            if (list.empty())
                continue; // "[]" matches the empty string
            t.kind = Token::Kind::Set;
            if (list.front() == '!') {
                t.negated = true;
                list.remove_prefix(1);
            }
            for (std::size_t k = 0; k < list.size(); ++k) {
                auto lo = static_cast<unsigned char>(list[k]);
                auto hi = lo;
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
    return p;
}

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

bool WildcardPattern::matches(std::string_view text) const
{
    // Every token but "*" takes exactly one character, so backtracking to the last "*" suffices.
    std::size_t ti = 0, pi = 0;
    std::size_t starToken = std::string::npos, starText = 0;
    while (ti < text.size()) {
        if (pi < m_tokens.size() && m_tokens[pi].kind == Token::Kind::AnyRun) {
            starToken = pi++;
            starText = ti;
        } else if (pi < m_tokens.size() && matchesOne(m_tokens[pi], cp1252::upper(text[ti]))) {
            ++pi;
            ++ti;
        } else if (starToken != std::string::npos) {
            pi = starToken + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    while (pi < m_tokens.size() && m_tokens[pi].kind == Token::Kind::AnyRun)
        ++pi;
    return pi == m_tokens.size();
}

} // namespace velmora
