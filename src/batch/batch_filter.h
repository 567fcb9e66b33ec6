#pragma once

#include "batch/batch_fields.h"
#include "batch/batch_world.h"
#include "person/wildcard.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which records of a kind a batch edit changes: comparisons of named values joined with and, or, not and
// parentheses, such as
//     Player and Age < 21 and Player Positions[0] Goalie >= 15
//     Club = "Rovers" or FullName ~ "*son"
namespace velmora {

// A value a filter or an assignment names: a stored value, or one the filter works out.
struct BatchTerm {
    enum class Kind : std::uint8_t {
        Value,     // a stored value (column)
        Either,    // a person's value of that name in whichever of their player or non-player record they have
        Index,     // the record's own index
        Age,       // a person's age in whole years on the game's date
        IsPlayer,  // a person with a player record
        FreeAgent, // a person without a club
        FullName,  // a person's full name
        NameOf,    // the name of the record a reference names ("Club name")
    };
    Kind kind = Kind::Value;
    const BatchColumn* column = nullptr; // Value, Either (the player's), NameOf (the reference)
    const BatchColumn* other = nullptr;  // Either: the non-player's
    std::string name;                    // as the export names it, or the pseudo field's own name
    bool text() const;
    bool flag() const { return kind == Kind::IsPlayer || kind == Kind::FreeAgent; }
};

// A field name as typed: the export's column name, an array element as Field[k] or by its game label, with or
// without the prefix of a person's linked record where that leaves no doubt. Case is ignored. On failure `error`
// says why, naming the nearest known names.
std::optional<BatchTerm> resolveTerm(ExportKind kind, std::string_view typed, std::string& error);

// A mistake in a filter: the column (1 for the first character) where it was found and what was expected there.
struct FilterError {
    int column = 0;
    std::string message; // "Column 7: ..." (UTF-8)
};

class BatchFilter {
public:
    // Parses text (Windows-1252) for records of kind; names of referenced records are looked up in world.
    static BatchFilter parse(ExportKind kind, std::string_view text, const BatchWorld& world);

    bool ok() const { return !m_error; }
    const std::optional<FilterError>& error() const { return m_error; }
    ExportKind kind() const { return m_kind; }

    // The indices of the matching records of world, in index order.
    std::vector<std::int64_t> matches(const BatchWorld& world) const;
    bool matchesRow(const BatchWorld& world, std::int64_t index, const BatchWorld::Row& row) const;

    enum class Compare : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge, Like, In };
    struct Node {
        enum class Op : std::uint8_t { All, And, Or, Not, Test, Compare } op = Op::All;
        int a = -1, b = -1;
        BatchTerm term;
        Compare compare = Compare::Eq;
        std::int64_t number = 0;
        std::string text;                      // upper-cased
        std::optional<WildcardPattern> pattern; // Like
        std::vector<bool> named;                // a reference compared with a name: which records have it
        std::vector<std::int64_t> list;         // In, sorted
        ReferenceTarget target{};               // NameOf: the records its reference names
    };

private:
    friend class FilterParser;
    bool eval(int node, const BatchWorld& world, std::int64_t index, const BatchWorld::Row& row) const;

    ExportKind m_kind = ExportKind::People;
    std::vector<Node> m_nodes;
    int m_root = -1;
    std::optional<FilterError> m_error;
    std::int32_t m_gameMonthDay = 0; // month * 100 + day of the game's date, for Age
    bool m_readsRecords = false;     // a term looks at a record, not only at the index or the name
};

// A person's age in whole years on the game's date (gameMonthDay: month * 100 + day).
std::int64_t personAge(const std::uint8_t* staff, std::int16_t gameYear, std::int32_t gameMonthDay);
std::int32_t gameMonthDay(std::int16_t gameDay, std::int16_t gameYear);

// The names of texts nearest to typed, for "did you mean": up to three, nearest first.
std::vector<std::string> nearestNames(std::string_view typed, const std::vector<std::string>& known);

} // namespace velmora
