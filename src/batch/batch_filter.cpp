/*
 * Turns a typed filter into a tree of nodes and tests records against it. A table of names for
 * each kind, built once, maps what is typed to a term, ignoring case, and supplies the nearest
 * names for an error. The parser splits the whole text into tokens first, then descends through
 * or, and, not and comparison, appending nodes that refer to each other by index. Names compared
 * with a reference are looked up during parsing, so a parsed filter belongs to the world it was
 * parsed against. Matching then evaluates the tree from its root for one row after another.
 */
#include "batch/batch_filter.h"

#include "person/birth_date.h"
#include "records/cp1252.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>

namespace velmora {
namespace {

// Both the keys of the name tables and the typed names go through this, which is what makes the
// lookup ignore case.
std::string upperOf(std::string_view s)
{
    return cp1252::upper(s);
}

// A name and what it stands for; a name that stands for two different values is ambiguous.
struct Alias {
    std::string shown;
    std::optional<BatchTerm> term; // nothing when ambiguous
    // For an ambiguous name these are the full headers that the error tells the user to choose
    // from.
    std::vector<std::string> candidates;
};

// The map finds a name and the list keeps its spelling for messages. A name enters the list only
// when it enters the map, so no suggestion appears twice.
struct AliasTable {
    std::map<std::string, Alias> byUpper;
    std::vector<std::string> shown; // every name, for suggestions
};

// The term points into the static column list, so it may be copied and kept freely.
BatchTerm valueTerm(const BatchColumn& c)
{
    return {BatchTerm::Kind::Value, &c, nullptr, c.header};
}

// The order of registration settles conflicts, because the first owner of a name keeps it: full
// names and the record's own columns come first, then the worked-out names, and names without a
// prefix last.
AliasTable buildAliases(ExportKind kind)
{
    AliasTable table;
    const auto add = [&table](const std::string& name, const BatchTerm& term) {
        // try_emplace leaves an existing entry alone, so a later column cannot take over a name
        // that already has a meaning.
        auto [it, fresh] = table.byUpper.try_emplace(upperOf(name), Alias{name, term, {term.name}});
        if (fresh)
            table.shown.push_back(name);
    };
    const std::span<const BatchColumn> columns = batchColumns(kind);
    // Names without the prefix of a linked record: taken where only one column has them.
    std::map<std::string, std::vector<const BatchColumn*>> bare;
    std::map<std::string, std::string> bareShown;
    for (const BatchColumn& c : columns) {
        // What stands before the field name in the header: "Player PlayingAttributes[27] Pace"
        // gives "Player ", and a column of the person's own record gives an empty prefix.
        const std::string prefix = c.header.substr(0, c.header.find(c.fieldName));
        // An array element can be named in up to three ways, here "PlayingAttributes[27] Pace",
        // "PlayingAttributes[27]" and "Pace".
        std::vector<std::string> names{c.header.substr(prefix.size())};
        if (c.element >= 0) {
            names.push_back(std::string(c.fieldName) + "[" + std::to_string(c.element) + "]");
            if (!c.label.empty())
                names.emplace_back(c.label);
        }
        for (const std::string& n : names) {
            add(prefix + n, valueTerm(c));
            if (!prefix.empty()) {
                // Only collected for now: whether the short name is unique is not known until the
                // last column has been seen.
                bare[upperOf(n)].push_back(&c);
                bareShown[upperOf(n)] = n;
            }
        }
        // A reference can be tested in two ways: "Club" is the stored index, "Club name" the name
        // of the record it leads to.
        if (referenceTarget(c.component, c.fieldName))
            add(c.header + " name", {BatchTerm::Kind::NameOf, &c, nullptr, c.header + " name"});
    }
    // Added after the columns, so a stored column of the same name would keep it.
    add("Index", {BatchTerm::Kind::Index, nullptr, nullptr, "Index"});
    if (kind == ExportKind::People) {
        add("FullName", {BatchTerm::Kind::FullName, nullptr, nullptr, "FullName"});
        add("Age", {BatchTerm::Kind::Age, nullptr, nullptr, "Age"});
        add("Player", {BatchTerm::Kind::IsPlayer, nullptr, nullptr, "Player"});
        add("FreeAgent", {BatchTerm::Kind::FreeAgent, nullptr, nullptr, "FreeAgent"});
    }
    for (auto& [upper, found] : bare) {
        if (table.byUpper.count(upper))
            continue; // a column of the person's own record keeps the name
        const std::string& shown = bareShown[upper];
        if (found.size() == 1) {
            add(shown, valueTerm(*found[0]));
            continue;
        }
        // The ratings are in both attribute records: a person's is in whichever they have.
        if (found.size() == 2 && found[0]->component == Component::Player &&
            found[1]->component == Component::NonPlayer && found[0]->fieldName == found[1]->fieldName)
        {
            // found[0] is the player's column because partsOf lists Player before NonPlayer. eval
            // relies on this order when it tries the first column and then the other.
            add(shown, {BatchTerm::Kind::Either, found[0], found[1], shown});
            continue;
        }
        // The name is registered without a term, so that typing it gives the list of full headers
        // instead of "there is no field".
        Alias ambiguous{shown, std::nullopt, {}};
        for (const BatchColumn* c : found)
            ambiguous.candidates.push_back(c->header);
        table.byUpper.emplace(upper, std::move(ambiguous));
        table.shown.push_back(shown);
    }
    return table;
}

const AliasTable& aliases(ExportKind kind)
{
    // Each built when first asked for: a command names one kind.
    switch (kind) {
    case ExportKind::Clubs: {
        static const AliasTable clubs = buildAliases(ExportKind::Clubs);
        return clubs;
    }
    case ExportKind::Stadiums: {
        static const AliasTable stadiums = buildAliases(ExportKind::Stadiums);
        return stadiums;
    }
    case ExportKind::Nations: {
        static const AliasTable nations = buildAliases(ExportKind::Nations);
        return nations;
    }
    case ExportKind::People: break;
    }
    static const AliasTable people = buildAliases(ExportKind::People);
    return people;
}

// Edit distance: the least number of inserted, removed or replaced characters that turns a into b,
// kept in a single row. For "CAP" and "CAPS" the row goes from 0 1 2 3 4 through 1 0 1 2 3 and 2 1
// 0 1 2 to 3 2 1 0 1, and its last cell gives 1.
std::size_t distance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before the cell is overwritten, since it is the diagonal of the next column.
            // In the line below row[j] still belongs to the previous character of a, while row[j -
            // 1] already belongs to this one.
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Filter text and names are Windows-1252 but messages are UTF-8, so text is converted as it enters
// a message.
std::string quotedText(std::string_view cp1252Text)
{
    return "\"" + cp1252::toUtf8(cp1252Text) + "\"";
}

// Three names give "A, B or C", two give "A or B", one stands alone and none gives an empty
// string. The names must still be Windows-1252, as they are converted here.
std::string listed(const std::vector<std::string>& names)
{
    std::string s;
    for (std::size_t k = 0; k < names.size(); ++k)
        s += (k == 0 ? "" : k + 1 == names.size() ? " or " : ", ") + cp1252::toUtf8(names[k]);
    return s;
}

} // namespace

// Decides which operators and values the parser accepts and which half of eval runs, so both must
// use this same test. An Either term counts as a number.
bool BatchTerm::text() const
{
    return kind == Kind::FullName || kind == Kind::NameOf ||
           (kind == Kind::Value && column->field.kind == FieldKind::Text);
}

// Returns at most three names, nearest first, and fewer when fewer are known. Case does not count
// towards the distance.
std::vector<std::string> nearestNames(std::string_view typed, const std::vector<std::string>& known)
{
    const std::string upper = upperOf(typed);
    std::vector<std::pair<std::size_t, std::size_t>> scored; // distance, index
    scored.reserve(known.size());
    for (std::size_t k = 0; k < known.size(); ++k)
        scored.emplace_back(distance(upper, upperOf(known[k])), k);
    const std::size_t n = std::min<std::size_t>(3, scored.size());
    // Pairs compare by distance and then by index, so names equally near keep the order they have
    // in known.
    std::partial_sort(scored.begin(), scored.begin() + std::ptrdiff_t(n), scored.end());
    std::vector<std::string> nearest;
    for (std::size_t k = 0; k < n; ++k)
        nearest.push_back(known[scored[k].second]);
    return nearest;
}

// The typed name must match a whole entry; a near miss is offered in the error and never taken.
// error is written only on failure.
std::optional<BatchTerm> resolveTerm(ExportKind kind, std::string_view typed, std::string& error)
{
    const AliasTable& table = aliases(kind);
    const auto it = table.byUpper.find(upperOf(typed));
    if (it == table.byUpper.end()) {
        error = "there is no field " + quotedText(typed) + " of " + std::string(kindName(kind)) +
                "; the nearest are " + listed(nearestNames(typed, table.shown));
        return std::nullopt;
    }
    if (!it->second.term) {
        error = quotedText(typed) + " is more than one field: write " + listed(it->second.candidates);
        return std::nullopt;
    }
    return it->second.term;
}

// Packs a date so that comparing two numbers compares their places in the year: 5 March is 305 and
// 12 November is 1112. A day that does not decode gives 0, which lies before every real date.
std::int32_t gameMonthDay(std::int16_t gameDay, std::int16_t gameYear)
{
    const auto date = DecodeBirthDate(gameDay, static_cast<std::int16_t>(gameYear - 1));
    return date ? date->month * 100 + date->day : 0;
}

// Takes a year off while the birthday is still to come. In 2001 on 10 July (710), someone born on
// 12 November 1980 (1112) is 2001 - 1980 - 1 = 20. A birth date that does not decode counts as 0,
// so nothing is taken off. eval checks that staff is not null before calling.
std::int64_t personAge(const std::uint8_t* staff, std::int16_t gameYear, std::int32_t monthDay)
{
    const auto year = static_cast<std::int16_t>(valueAt(staff_fields::BirthYear, staff));
    const auto day = static_cast<std::int16_t>(valueAt(staff_fields::BirthDay, staff));
    const auto born = DecodeBirthDate(day, year);
    const std::int32_t bornMonthDay = born ? born->month * 100 + born->day : 0;
    return std::int64_t(gameYear) - year - (monthDay < bornMonthDay ? 1 : 0);
}

// Recursive descent over the tokens of one filter; the first error ends it.
class FilterParser {
public:
    // Keeps references and a view, so the filter, the text and the world must outlive the parser.
    FilterParser(BatchFilter& out, std::string_view text, const BatchWorld& world)
        : m_out(out), m_text(text), m_world(world)
    {
    }

    void run()
    {
        lex();
        if (m_failed)
            return;
        // A blank filter still gets one node as its root, so that eval has somewhere to start.
        if (m_tokens.front().kind == Tok::End) {
            m_out.m_nodes.push_back({});
            m_out.m_root = 0;
            return;
        }
        const int root = orExpr();
        // Without this check, whatever follows a complete expression would be ignored silently, as
        // in "Caps = 1 Age = 20".
        if (!m_failed && peek().kind != Tok::End)
            fail(peek().column, "expected \"and\", \"or\" or the end of the filter, found " + shown(peek()));
        if (!m_failed)
            m_out.m_root = root;
    }

private:
    enum class Tok { Word, Number, String, Op, Open, Close, Bracket, Comma, End };
    struct Token {
        Tok kind;
        std::string text;
        // Counted from 1 in bytes of the Windows-1252 text, where one byte is one character.
        int column;
    };

    void fail(int column, const std::string& what)
    {
        // Only the first error is kept. Callers higher up may fail again while they unwind, and
        // that would hide the real cause.
        if (m_failed)
            return;
        m_failed = true;
        m_out.m_error = FilterError{column, "Column " + std::to_string(column) + ": " + what + "."};
    }

    // Bytes from 0x80 up count as letters so that accented words stay whole. The cast matters
    // because isalnum is undefined for a negative char.
    static bool wordChar(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '_' || u >= 0x80;
    }

    // Splits the whole text before any parsing, so a bad character near the end is reported ahead
    // of a grammar error near the start.
    void lex()
    {
        std::size_t i = 0;
        while (i < m_text.size()) {
            const char c = m_text[i];
            const int column = int(i) + 1;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++i;
            } else if (c == '"') {
                std::string s;
                std::size_t j = i + 1;
                for (; j < m_text.size() && m_text[j] != '"'; ++j) {
                    if (m_text[j] == '\\' && j + 1 < m_text.size())
                        ++j;
                    s += m_text[j];
                }
                if (j >= m_text.size())
                    return fail(column, "the text that starts here has no closing \"");
                m_tokens.push_back({Tok::String, s, column});
                i = j + 1;
            } else if (c == '[') {
                // Kept as one token with its brackets, because it is glued back into a field name.
                // Its content is not checked here; a wrong one fails when the name is resolved.
                const std::size_t close = m_text.find(']', i);
                if (close == std::string_view::npos)
                    return fail(column, "the [ here has no closing ]");
                m_tokens.push_back({Tok::Bracket, std::string(m_text.substr(i, close - i + 1)), column});
                i = close + 1;
            } else if (c == '(' || c == ')' || c == ',') {
                const Tok kind = c == '(' ? Tok::Open : c == ')' ? Tok::Close : Tok::Comma;
                m_tokens.push_back({kind, std::string(1, c), column});
                ++i;
            } else if (c == '=' || c == '~' || c == '<' || c == '>' || c == '!') {
                std::string op(1, c);
                // "=" and "~" never take a second character, so "==" becomes two operators and the
                // second is refused where a value is expected.
                if (i + 1 < m_text.size() && m_text[i + 1] == '=' && c != '=' && c != '~')
                    op += '=';
                if (op == "!")
                    return fail(column, "expected \"!=\", found \"!\"");
                m_tokens.push_back({Tok::Op, op, column});
                i += op.size();
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '-' && i + 1 < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[i + 1])))) {
                // A minus belongs to the number only when a digit follows it directly. As digits
                // are tested before words, a word may contain digits but cannot start with one.
                std::size_t j = i + 1;
                while (j < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[j])))
                    ++j;
                // Refuses "12abc" as a whole instead of splitting it into a number and a word. The
                // message shows the digits and the first wrong character, here "12a".
                if (j < m_text.size() && wordChar(m_text[j]))
                    return fail(column, "expected a whole number, found " + quotedText(m_text.substr(i, j + 1 - i)));
                m_tokens.push_back({Tok::Number, std::string(m_text.substr(i, j - i)), column});
                i = j;
            } else if (wordChar(c)) {
                std::size_t j = i;
                while (j < m_text.size() && wordChar(m_text[j]))
                    ++j;
                m_tokens.push_back({Tok::Word, std::string(m_text.substr(i, j - i)), column});
                i = j;
            } else if (c == cp1252::Unmappable) {
                return fail(column, "a character the game's code page lacks");
            } else {
                return fail(column, "unexpected " + quotedText(std::string_view(&m_text[i], 1)));
            }
        }
        // Its column is one past the last character, where something missing would have to be
        // typed.
        m_tokens.push_back({Tok::End, {}, int(m_text.size()) + 1});
    }

    const Token& peek() const { return m_tokens[m_at]; }
    // Called only once the current token is known not to be End, so End is never consumed and peek
    // stays in range.
    const Token& next() { return m_tokens[m_at++]; }

    // Only a bare word can be a keyword: "and" in double quotes stays a text.
    static bool keyword(const Token& t, std::string_view word)
    {
        return t.kind == Tok::Word && cp1252::equalsIgnoringCase(t.text, word);
    }
    static bool anyKeyword(const Token& t)
    {
        return keyword(t, "and") || keyword(t, "or") || keyword(t, "not") || keyword(t, "in");
    }
    static std::string shown(const Token& t)
    {
        switch (t.kind) {
        case Tok::End: return "the end of the filter";
        case Tok::String: return "the text " + quotedText(t.text);
        default: return quotedText(t.text);
        }
    }

    static BatchFilter::Node joined(BatchFilter::Node::Op op, int a, int b = -1)
    {
        BatchFilter::Node node;
        node.op = op;
        node.a = a;
        node.b = b;
        return node;
    }

    // Returns the node's index, which stays valid when the vector grows, as a pointer would not.
    // Children are added before their parent.
    int add(BatchFilter::Node node)
    {
        m_out.m_nodes.push_back(std::move(node));
        return int(m_out.m_nodes.size()) - 1;
    }

    // Binds loosest, since each side is read by andExpr: "a or b and c" becomes a or (b and c).
    // Repeated operators group from the left.
    int orExpr()
    {
        int left = andExpr();
        while (!m_failed && keyword(peek(), "or")) {
            next();
            const int right = andExpr();
            left = add(joined(BatchFilter::Node::Op::Or, left, right));
        }
        return left;
    }

    int andExpr()
    {
        int left = unary();
        while (!m_failed && keyword(peek(), "and")) {
            next();
            const int right = unary();
            // After a failure in the right operand this node may hold -1 as a child. It is never
            // evaluated, because parse clears the nodes on an error.
            left = add(joined(BatchFilter::Node::Op::And, left, right));
        }
        return left;
    }

    int unary()
    {
        if (m_failed)
            return -1;
        // The operand is another unary, so not binds tighter than and: "not a and b" means (not a)
        // and b. It may also be repeated.
        if (keyword(peek(), "not")) {
            next();
            const int operand = unary();
            return add(joined(BatchFilter::Node::Op::Not, operand));
        }
        if (peek().kind == Tok::Open) {
            const Token open = next();
            const int inner = orExpr();
            if (m_failed)
                return -1;
            if (peek().kind != Tok::Close)
                fail(peek().column, "expected ) to close the ( at column " + std::to_string(open.column) + ", found " +
                                        shown(peek()));
            else
                next();
            return inner;
        }
        return comparison();
    }

    int comparison()
    {
        const Token& first = peek();
        if (first.kind != Tok::Word || anyKeyword(first)) {
            fail(first.column, "expected a field name, \"not\" or \"(\", found " + shown(first));
            return -1;
        }
        // A name runs over words and [k] up to the next operator or keyword: "Player PlayingAttributes[27] Pace".
        std::string name;
        const int column = first.column;
        // Words are joined by one space and a bracket directly, so the spacing typed between them
        // does not matter: Player, PlayingAttributes, [27] and Pace give the spelling of the
        // header.
        while ((peek().kind == Tok::Word && !anyKeyword(peek())) || peek().kind == Tok::Bracket) {
            const Token& t = next();
            if (!name.empty() && t.kind == Tok::Word)
                name += ' ';
            name += t.text;
        }
        std::string why;
        const std::optional<BatchTerm> term = resolveTerm(m_out.m_kind, name, why);
        if (!term) {
            fail(column, why);
            return -1;
        }
        BatchFilter::Node node = joined(BatchFilter::Node::Op::Test, -1);
        node.term = *term;
        // A flag is complete without an operator and remains a Test node. Going on to the code
        // below would demand a comparison.
        if (term->flag()) {
            if (peek().kind == Tok::Op || keyword(peek(), "in"))
                fail(peek().column, term->name + " is true or false: use it alone or after not");
            return add(std::move(node));
        }
        node.op = BatchFilter::Node::Op::Compare;
        const Token& op = peek();
        if (keyword(op, "in")) {
            next();
            return inList(std::move(node));
        }
        if (op.kind != Tok::Op) {
            fail(op.column, "expected = != < <= > >= ~ or \"in\" after " + term->name + ", found " + shown(op));
            return -1;
        }
        next();
        using C = BatchFilter::Compare;
        // The lexer lets through only these six operators and "~", so Like is what remains at the
        // end.
        node.compare = op.text == "=" ? C::Eq : op.text == "!=" ? C::Ne : op.text == "<" ? C::Lt
                     : op.text == "<=" ? C::Le : op.text == ">" ? C::Gt : op.text == ">=" ? C::Ge : C::Like;
        const Token& value = peek();
        // A reference holds a number but may also be compared with a quoted name, as in Club =
        // "..."; the checks below accept both.
        const bool reference = term->kind == BatchTerm::Kind::Value && referenceTarget(term->column->component,
                                                                                       term->column->fieldName);
        if (value.kind == Tok::String) {
            if (!term->text() && !reference) {
                fail(value.column, term->name + " holds numbers: expected a whole number after " + op.text);
                return -1;
            }
            if (node.compare != C::Eq && node.compare != C::Ne && node.compare != C::Like) {
                fail(op.column, "a text is compared with = != or ~, not " + op.text);
                return -1;
            }
            next();
            if (node.compare == C::Like) {
                // Compiled once here from the text as typed, so that matching a row needs no
                // parsing.
                node.pattern = WildcardPattern::compile(value.text);
                if (!node.pattern) {
                    fail(value.column, "the pattern " + quotedText(value.text) +
                                           " has an unclosed [ or a range that runs backwards");
                    return -1;
                }
            }
            node.text = upperOf(value.text);
            // Replaces the name by the set of records that bear it. It comes after the pattern is
            // compiled, because the lookup uses the pattern.
            if (reference && !nameRecords(node, value))
                return -1;
            return add(std::move(node));
        }
        if (value.kind != Tok::Number) {
            fail(value.column, std::string("expected ") +
                                   (term->text() ? "a text in double quotes"
                                    : reference  ? "a whole number or a name in double quotes"
                                                 : "a whole number") +
                                   " after " + op.text + ", found " + shown(value));
            return -1;
        }
        if (term->text()) {
            fail(value.column, term->name + " holds text: expected a text in double quotes after " + op.text);
            return -1;
        }
        // Refused for references as well: "~" with a number has no meaning, while "~" with a
        // quoted pattern was handled above.
        if (node.compare == C::Like) {
            fail(op.column, "~ compares a text with a pattern; " + term->name + " holds numbers");
            return -1;
        }
        next();
        if (!number(value, node.number))
            return -1;
        return add(std::move(node));
    }

    bool number(const Token& t, std::int64_t& out)
    {
        const auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), out);
        // The value is read in 64 bits and then held to 32: 3000000000 parses but exceeds
        // 2147483647 and is refused. A number beyond 64 bits is caught through ec.
        if (ec != std::errc() || end != t.text.data() + t.text.size() || out < INT32_MIN || out > INT32_MAX) {
            fail(t.column, "the number " + t.text + " is too large");
            return false;
        }
        return true;
    }

    // Expects the "in" token to be consumed already. The list needs at least one number and one
    // after each comma, so "in ()" and "in (1,)" are errors. For a reference the numbers are
    // compared with the stored index.
    int inList(BatchFilter::Node node)
    {
        node.compare = BatchFilter::Compare::In;
        if (node.term.text()) {
            fail(m_tokens[m_at - 1].column, "in takes numbers; " + node.term.name + " holds text");
            return -1;
        }
        if (peek().kind != Tok::Open) {
            fail(peek().column, "expected ( after in, found " + shown(peek()));
            return -1;
        }
        next();
        while (true) {
            const Token& t = peek();
            if (t.kind != Tok::Number) {
                fail(t.column, "expected a whole number in the list, found " + shown(t));
                return -1;
            }
            next();
            std::int64_t n = 0;
            if (!number(t, n))
                return -1;
            node.list.push_back(n);
            if (peek().kind == Tok::Comma) {
                next();
                continue;
            }
            if (peek().kind != Tok::Close) {
                fail(peek().column, "expected , or ) in the list, found " + shown(peek()));
                return -1;
            }
            next();
            break;
        }
        // eval uses a binary search, which needs the list in order.
        std::sort(node.list.begin(), node.list.end());
        return add(std::move(node));
    }

    // A reference compared with a name: the records of that name, worked out once.
    bool nameRecords(BatchFilter::Node& node, const Token& value)
    {
        const ReferenceTarget target = *referenceTarget(node.term.column->component, node.term.column->fieldName);
        const std::int64_t own = m_world.count(target.table == Component::Staff ? Component::Staff : target.table);
        const std::int64_t people = target.table == Component::Staff ? m_world.rows(ExportKind::People) : own;
        // Nations are numbered straight after the records of the target table. With 500 records in
        // that table, position 503 stands for nation 3.
        const std::int64_t nations = target.thenNations ? m_world.count(Component::Nation) : 0;
        node.named.assign(std::size_t(people + nations), false);
        bool any = false;
        const auto nameAt = [&](std::int64_t k) {
            return k < people ? m_world.nameOf(target.table, k) : m_world.nameOf(Component::Nation, k - people);
        };
        for (std::int64_t k = 0; k < people + nations; ++k) {
            const std::string_view name = nameAt(k);
            const bool hit = node.pattern ? node.pattern->matches(name) : cp1252::equalsIgnoringCase(name, value.text);
            // Marks each record that fits, so when several share the name a reference to any of
            // them counts.
            node.named[std::size_t(k)] = hit;
            any = any || hit;
        }
        // A pattern that fits nothing is still a valid filter. A plain name that fits nothing is
        // taken for a typing error and refused with suggestions.
        if (any || node.pattern)
            return true;
        std::vector<std::string> known;
        for (std::int64_t k = 0; k < people + nations; ++k)
            known.emplace_back(nameAt(k));
        std::vector<std::string> nearest = nearestNames(value.text, known);
        for (std::string& n : nearest)
            n = "\"" + n + "\"";
        fail(value.column, "no record that " + node.term.name + " can name is called " + quotedText(value.text) +
                               (nearest.empty() ? std::string() : "; the nearest are " + listed(nearest)));
        return false;
    }

    BatchFilter& m_out;
    std::string_view m_text;
    const BatchWorld& m_world;
    // Filled by lex and not changed afterwards, so the references that peek and next return stay
    // valid while parsing moves on.
    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    bool m_failed = false;
};

// The game date and the records found by name are fixed here. If either changes in the world, the
// filter has to be parsed again to follow.
BatchFilter BatchFilter::parse(ExportKind kind, std::string_view text, const BatchWorld& world)
{
    BatchFilter filter;
    filter.m_kind = kind;
    filter.m_gameMonthDay = gameMonthDay(world.gameDay(), world.gameYear());
    FilterParser(filter, text, world).run();
    // Drops whatever was built before the error, so that no half-made tree is left in the filter.
    if (filter.m_error)
        filter.m_nodes.clear();
    using K = BatchTerm::Kind;
    // Looks up each target once instead of for every row. The dereference holds because
    // buildAliases creates a NameOf term only for a column that has a target.
    for (Node& n : filter.m_nodes)
        if (n.term.kind == K::NameOf)
            n.target = *referenceTarget(n.term.column->component, n.term.column->fieldName);
    // The operation is checked first because only Test and Compare nodes carry a term that was
    // resolved. Index is the row number itself and FullName comes from nameOf, so neither needs
    // the record.
    filter.m_readsRecords = std::ranges::any_of(filter.m_nodes, [](const Node& n) {
        return (n.op == Node::Op::Test || n.op == Node::Op::Compare) && n.term.kind != K::Index &&
               n.term.kind != K::FullName;
    });
    return filter;
}

// Returns the row indices in ascending order, or none when the filter has an error.
std::vector<std::int64_t> BatchFilter::matches(const BatchWorld& world) const
{
    std::vector<std::int64_t> found;
    if (!ok())
        return found;
    // A filter of indices and names alone reads no record.
    const BatchWorld::Row none;
    const std::int64_t rows = world.rows(m_kind);
    for (std::int64_t i = 0; i < rows; ++i)
        if (matchesRow(world, i, m_readsRecords ? world.row(m_kind, i) : none))
            found.push_back(i);
    return found;
}

// Serves a caller that already has the row. A record missing from the row makes comparisons on it
// false, so the row must be filled whenever the filter reads records.
bool BatchFilter::matchesRow(const BatchWorld& world, std::int64_t index, const BatchWorld::Row& row) const
{
    return ok() && eval(m_root, world, index, row);
}

// Walks the tree recursively; and and or skip their right side once the left one decides.
bool BatchFilter::eval(int at, const BatchWorld& world, std::int64_t index, const BatchWorld::Row& row) const
{
    const Node& n = m_nodes[std::size_t(at)];
    switch (n.op) {
    case Node::Op::All: return true;
    case Node::Op::And: return eval(n.a, world, index, row) && eval(n.b, world, index, row);
    case Node::Op::Or: return eval(n.a, world, index, row) || eval(n.b, world, index, row);
    case Node::Op::Not: return !eval(n.a, world, index, row);
    case Node::Op::Test:
    case Node::Op::Compare: break;
    }
    const BatchTerm& t = n.term;
    const std::uint8_t* staff = row[Component::Staff];
    using K = BatchTerm::Kind;
    // Texts first: they are compared as the name searches compare, ignoring case.
    if (t.text()) {
        std::string_view text;
        if (t.kind == K::FullName) {
            text = world.nameOf(Component::Staff, index);
        } else {
            const BatchColumn& c = *t.column;
            const std::uint8_t* record = row[c.component];
            // Without the record no operator matches, not even "!=". Under a not, however, the
            // same row does match.
            if (!record)
                return false;
            if (t.kind == K::Value) {
                text = fieldText(record + c.field.offset, c.field.width);
            } else {
                std::int64_t v = valueAt(c.field, record);
                Component table = n.target.table;
                // Takes the count of clubs off to get the nation's own index: with 500 clubs, a
                // stored 503 is nation 3.
                if (n.target.thenNations && v >= world.count(Component::Club)) {
                    v -= world.count(Component::Club);
                    table = Component::Nation;
                }
                text = world.nameOf(table, v);
            }
        }
        switch (n.compare) {
        case Compare::Eq: return cp1252::equalsIgnoringCase(text, n.text);
        case Compare::Ne: return !cp1252::equalsIgnoringCase(text, n.text);
        // The parser allows only = != and ~ on a text, so this is Like, and its pattern was
        // compiled there.
        default: return n.pattern->matches(text);
        }
    }
    std::int64_t value = 0;
    switch (t.kind) {
    // Flags return at once, since they have no value to compare. A negative index means that the
    // person has no player record.
    case K::IsPlayer: return staff && valueAt(staff_fields::PlayerIndex, staff) >= 0;
    case K::FreeAgent: return staff && valueAt(staff_fields::Club, staff) == -1;
    case K::Index: value = index; break;
    case K::Age:
        if (!staff)
            return false;
        value = personAge(staff, world.gameYear(), m_gameMonthDay);
        break;
    case K::Either:
    case K::Value: {
        const BatchColumn* c = t.column;
        const std::uint8_t* record = row[c->component];
        // The second column is tried only when the first record is missing, so a person with both
        // records is judged by the player's value.
        if (!record && t.kind == K::Either) {
            c = t.other;
            record = row[c->component];
        }
        if (!record)
            return false;
        value = valueAt(c->field, record);
        break;
    }
    default: return false;
    }
    if (!n.named.empty()) { // a reference compared with a name
        // A value outside the flags, such as -1 for no link, bears none of the names: it fails "="
        // and "~" but satisfies "!=".
        const bool named = value >= 0 && std::size_t(value) < n.named.size() && n.named[std::size_t(value)];
        return n.compare == Compare::Ne ? !named : named;
    }
    switch (n.compare) {
    case Compare::Eq: return value == n.number;
    case Compare::Ne: return value != n.number;
    case Compare::Lt: return value < n.number;
    case Compare::Le: return value <= n.number;
    case Compare::Gt: return value > n.number;
    case Compare::Ge: return value >= n.number;
    case Compare::In: return std::binary_search(n.list.begin(), n.list.end(), value);
    // Not reached for a plain number, because the parser refuses "~" there; with a quoted name the
    // flags above have already answered.
    case Compare::Like: return false;
    }
    return false;
}

} // namespace velmora
