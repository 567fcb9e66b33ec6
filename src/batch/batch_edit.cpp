/*
 * Turns typed assignments into checked changes and works out what they would do to the records a
 * filter matches, writing nothing to the workspace itself. Typed UTF-8 is first brought into the
 * game's code page and parsed, with problems gathered along the way; the records are gone through
 * only if there are none. For each matched row the assignments act in order on copies of its
 * records, so a later one sees what an earlier one did. The copies that end up different from the
 * stored bytes become the preview's writes, and the resulting field changes are then sorted and
 * named.
 */
#include "batch/batch_edit.h"

#include "changes/change_list.h"
#include "changes/display_names.h"
#include "records/cp1252.h"
#include "records/endian.h"
#include "workspace/workspace.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace velmora {
namespace {

// Returns a view into the same characters, so it lasts only as long as the text it was given.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// std::from_chars takes a minus but no plus, so a leading plus is dropped first. The number must
// use up the whole text: "12a", an empty text and a number too big for 64 bits all give nullopt.
std::optional<std::int64_t> wholeNumber(std::string_view s)
{
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return n;
}

std::string rangeText(const ValueRange& r)
{
    return std::to_string(r.lo) + " to " + std::to_string(r.hi);
}

// The casts cut off what does not fit, so the value must already lie within the field's range;
// previewBatch clamps it first. A field of another kind is left as it is.
void putValue(const Field& element, std::uint8_t* record, std::int32_t value)
{
    std::uint8_t* p = record + element.offset;
    switch (element.kind) {
    case FieldKind::S32: storeLE<std::int32_t>(p, value); break;
    case FieldKind::S16: storeLE<std::int16_t>(p, static_cast<std::int16_t>(value)); break;
    case FieldKind::U8: *p = static_cast<std::uint8_t>(value); break;
    default: break;
    }
}

// Where the writes of one row collect: a copy of each of its records that an assignment changes.
struct RowCopies {
    std::array<std::vector<std::uint8_t>, ComponentCount> after;
    // The stored bytes each copy was made from; null means the row has no copy of that component
    // yet.
    std::array<const std::uint8_t*, ComponentCount> before{};
    // Copies the record on the first call for a component and returns that same copy afterwards,
    // so several assignments to one record add up instead of each starting from the stored bytes.
    std::uint8_t* of(Component c, const std::uint8_t* stored)
    {
        std::vector<std::uint8_t>& copy = after[std::size_t(c)];
        if (!before[std::size_t(c)]) {
            before[std::size_t(c)] = stored;
            copy.assign(stored, stored + info(c).recordLength);
        }
        return copy.data();
    }
};

// The component's place in the order the workspace writes them; one that is not in that list sorts
// after all that are.
int writeOrder(Component c)
{
    for (std::size_t k = 0; k < Workspace::WrittenComponents.size(); ++k)
        if (Workspace::WrittenComponents[k] == c)
            return int(k);
    return int(Workspace::WrittenComponents.size());
}

} // namespace

// Takes text already in the game's code page and gives its messages in UTF-8. Whenever it returns
// nullopt, error says why.
std::optional<BatchAssignment> parseAssignment(ExportKind kind, std::string_view text, std::string& error)
{
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        error = "\"" + cp1252::toUtf8(text) + "\" is no assignment: write FIELD=VALUE, FIELD+=N or FIELD-=N.";
        return std::nullopt;
    }
    BatchAssignment a;
    // The operator is the character just before the =. In "X-=2" the = is at 2 and the minus at 1,
    // so the name is the first 1 character and 2 is subtracted; "X=-2" sets -2, since its minus
    // belongs to the value.
    std::size_t nameEnd = eq;
    if (text[eq - 1] == '+' || text[eq - 1] == '-') {
        a.op = text[eq - 1] == '+' ? BatchAssignment::Op::Add : BatchAssignment::Op::Subtract;
        --nameEnd;
    }
    const std::string_view name = trimmed(text.substr(0, nameEnd));
    const std::string_view value = trimmed(text.substr(eq + 1));
    std::string why;
    const std::optional<BatchTerm> term = resolveTerm(kind, name, why);
    if (!term) {
        why[0] = char(std::toupper(static_cast<unsigned char>(why[0])));
        error = why + ".";
        return std::nullopt;
    }
    a.term = *term;
    if (term->kind != BatchTerm::Kind::Value && term->kind != BatchTerm::Kind::Either) {
        error = term->name + " is worked out from other fields and cannot be changed.";
        return std::nullopt;
    }
    a.rule = changeRule(kind, *term->column);
    // An Either term has two possible columns, and which one is used depends on the row, so the
    // rule of each is kept.
    if (term->kind == BatchTerm::Kind::Either)
        a.otherRule = changeRule(kind, *term->other);
    if (!a.rule.allowed()) {
        error = a.rule.refusal;
        return std::nullopt;
    }
    const std::string shown = cp1252::toUtf8(text);
    if (a.rule.text) {
        if (a.op != BatchAssignment::Op::Set) {
            error = term->name + " holds text: only = can change it.";
            return std::nullopt;
        }
        // One pair of quotes is taken off after trimming, so quoted text can keep spaces at its
        // ends, and "" stands for empty text. The length check stops a lone quote from counting as
        // both.
        std::string_view v = value;
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        if (v.find(cp1252::Unmappable) != std::string_view::npos) {
            error = shown + ": the text holds a character the game's code page lacks.";
            return std::nullopt;
        }
        // For text the upper end of the range is the greatest length. previewBatch copies the text
        // into the field without measuring it again, so it relies on this check.
        if (std::int64_t(v.size()) > a.rule.range.hi) {
            error = shown + ": " + term->name + " holds at most " + std::to_string(a.rule.range.hi) + " characters.";
            return std::nullopt;
        }
        a.text = std::string(v);
        return a;
    }
    const std::optional<std::int64_t> n = wholeNumber(value);
    // Held to 32 bits so that adding it to a stored value, or subtracting it, cannot overflow the
    // 64-bit sums in previewBatch.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) {
        error = shown + ": expected a whole number after the =.";
        return std::nullopt;
    }
    a.number = *n;
    // Only = can be checked here, since the result of += and -= depends on each record's old
    // value; those are clamped row by row. For an Either term the number must suit both columns
    // where both may be changed.
    if (a.op == BatchAssignment::Op::Set) {
        for (const ChangeRule* rule : {&a.rule, &a.otherRule}) {
            if (rule->allowed() && (*n < rule->range.lo || *n > rule->range.hi)) {
                error = shown + ": " + std::to_string(*n) + " is outside the range of " + term->name + ", " +
                        rangeText(rule->range) + ".";
                return std::nullopt;
            }
        }
    }
    return a;
}

BatchPreview previewBatch(BatchWorld& world, const BatchFilter& filter, const std::vector<BatchAssignment>& sets)
{
    BatchPreview preview;
    if (!filter.ok())
        return preview;
    // Opened in the order of the assignments, because the loop below takes preview.columns[k] as
    // the tally of sets[k].
    for (const BatchAssignment& a : sets)
        preview.tally(a.term.name);
    const std::vector<std::int64_t> matched = filter.matches(world);
    preview.matched = std::int64_t(matched.size());
    for (const std::int64_t index : matched) {
        const BatchWorld::Row row = world.row(filter.kind(), index);
        RowCopies copies;
        for (std::size_t k = 0; k < sets.size(); ++k) {
            const BatchAssignment& a = sets[k];
            const BatchColumn* column = a.term.column;
            const ChangeRule* rule = &a.rule;
            // The second column of an Either term steps in only when the row lacks the record that
            // holds the first, and it brings its own range with it.
            if (!row[column->component] && a.term.kind == BatchTerm::Kind::Either) {
                column = a.term.other;
                rule = &a.otherRule;
            }
            const std::uint8_t* stored = row[column->component];
            if (!stored)
                continue; // a person without the record that holds the value
            std::uint8_t* record = copies.of(column->component, stored);
            ColumnTally& tally = preview.columns[k];
            if (rule->text) {
                std::uint8_t* p = record + column->field.offset;
                const std::string_view old = fieldText(p, column->field.width);
                // Equal text counts as unchanged only if it fills the field or a zero byte follows
                // it; otherwise the field is written again in full.
                if (old == a.text && (old.size() == column->field.width || p[old.size()] == 0))
                    continue;
                // Cleared over its whole width first, so that nothing of a longer old text remains
                // behind a shorter new one.
                std::memset(p, 0, column->field.width);
                std::memcpy(p, a.text.data(), a.text.size());
                ++tally.changed;
                continue;
            }
            // Read from the copy, not the stored record: with 5 stored, two assignments of += 1
            // give 6 and then 7.
            const std::int64_t old = valueAt(column->field, record);
            std::int64_t wanted = a.number;
            if (a.op == BatchAssignment::Op::Add)
                wanted = old + a.number;
            else if (a.op == BatchAssignment::Op::Subtract)
                wanted = old - a.number;
            // With a range of 1 to 20, adding 5 to 18 wants 23, writes 20 and counts as stopped.
            // Adding 5 to 20 also counts as stopped, but not as changed.
            const std::int64_t value = std::clamp<std::int64_t>(wanted, rule->range.lo, rule->range.hi);
            if (value != wanted) {
                ++tally.stopped;
                ++preview.stopped;
            }
            if (value == old)
                continue;
            putValue(column->field, record, static_cast<std::int32_t>(value));
            ++tally.changed;
        }
        bool changed = false;
        for (std::size_t c = 0; c < ComponentCount; ++c) {
            const std::uint8_t* before = copies.before[c];
            if (!before)
                continue;
            const std::size_t length = copies.after[c].size();
            // Assignments can cancel out: += 1 followed by -= 1 raises both tallies yet leaves the
            // bytes as they were, and then nothing is to be written.
            if (std::memcmp(before, copies.after[c].data(), length) == 0)
                continue;
            const auto component = Component(c);
            preview.addWrite(component, row.index[c], std::span(before, length), copies.after[c]);
            changed = true;
        }
        // Counted once for the row, even if records of several components changed.
        if (changed)
            preview.countChangedRecord();
    }
    // As the change list orders them, so that the preview reads like the list of the save's changes afterwards.
    std::stable_sort(preview.changes.begin(), preview.changes.end(), [](const FieldChange& x, const FieldChange& y) {
        const int cx = writeOrder(x.component), cy = writeOrder(y.component);
        return cx != cy ? cx < cy : x.record != y.record ? x.record < y.record : x.offset < y.offset;
    });
    // Named from the save's records a part at a time, as the change list names them, not from whole tables.
    Workspace& ws = world.workspace();
    WorldRecords records([&ws](Component c) { return ws.viewAll(c); }, recordsInParts(ws));
    DisplayNames(records).fill(preview.changes);
    return preview;
}

std::string batchEditStepName(ExportKind kind, std::int64_t records)
{
    return batchStepName("Batch Edit", records, recordNoun(kind), kindName(kind));
}

// Gathers the problems of the filter and of all the assignments before giving up, so that they can
// be shown together. If there are any, the preview returned holds nothing else.
BatchPreview previewBatchEdit(Workspace& ws, ExportKind kind, std::string_view filterUtf8,
                              const std::vector<std::string>& assignmentsUtf8)
{
    BatchWorld world(ws);
    BatchPreview failed;
    const std::string unheld = cp1252::unheldCharacters(filterUtf8);
    if (!unheld.empty())
        failed.problems.push_back("The filter holds characters the game's code page lacks: " + unheld);
    const BatchFilter filter = BatchFilter::parse(kind, cp1252::fromUtf8(filterUtf8), world);
    // A parse error is left out when the filter holds characters the code page lacks, as that
    // problem is already listed and may be the cause.
    if (!filter.ok() && unheld.empty())
        failed.problems.push_back("The filter cannot be read. " + filter.error()->message);
    std::vector<BatchAssignment> sets;
    for (const std::string& typed : assignmentsUtf8) {
        if (const std::string lacking = cp1252::unheldCharacters(typed); !lacking.empty()) {
            failed.problems.push_back(typed + ": the game's code page lacks " + lacking + ".");
            continue;
        }
        std::string why;
        if (const auto a = parseAssignment(kind, cp1252::fromUtf8(typed), why))
            sets.push_back(*a);
        else
            failed.problems.push_back(why);
    }
    if (assignmentsUtf8.empty())
        failed.problems.emplace_back(NoAssignmentMessage);
    if (!failed.ok())
        return failed;
    return previewBatch(world, filter, sets);
}

} // namespace velmora
