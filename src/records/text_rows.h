#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The rows of a list, row k = record k, viewed and never copied: texts kept one by one (the club and nation rows)
// or one after another in a single buffer (the name cache). The texts must outlive the view.
class TextRows {
public:
    TextRows() = default;
    TextRows(const std::vector<std::string>& rows) : m_strings(rows.data()), m_size(rows.size()) {}
    // Row k is text[starts[k], starts[k + 1]); starts holds size + 1 entries.
    TextRows(const char* text, const std::uint32_t* starts, std::size_t size)
        : m_text(text), m_starts(starts), m_size(size)
    {
    }

    std::size_t size() const { return m_size; }
    // Rows kept one after another in a single buffer: all of them as one text, and where row k starts in it.
    bool endToEnd() const { return m_strings == nullptr && m_size > 0; }
    std::string_view allText() const { return {m_text, m_starts[m_size]}; }
    std::size_t start(std::size_t k) const { return m_starts[k]; }
    bool empty() const { return m_size == 0; }
    std::string_view operator[](std::size_t k) const
    {
        if (m_strings)
            return m_strings[k];
        return {m_text + m_starts[k], std::size_t(m_starts[k + 1] - m_starts[k])};
    }

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        iterator() = default;
        iterator(const TextRows* rows, std::size_t k) : m_rows(rows), m_k(k) {}
        std::string_view operator*() const { return (*m_rows)[m_k]; }
        iterator& operator++()
        {
            ++m_k;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++m_k;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.m_k == b.m_k; }

    private:
        const TextRows* m_rows = nullptr;
        std::size_t m_k = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, m_size}; }

private:
    const std::string* m_strings = nullptr;
    const char* m_text = nullptr;
    const std::uint32_t* m_starts = nullptr;
    std::size_t m_size = 0;
};

} // namespace velmora
