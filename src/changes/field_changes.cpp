/*
 * Compares two versions of a table's records and lists what differs as FieldChange rows.
 * compareRecords passes over equal records and hands the others to compareRecord, which follows
 * the table's layout and has the values written out as text. The name and person of each row stay
 * unset here until DisplayNames::fill. fieldLabel works later, from a finished row alone.
 */
#include "changes/field_changes.h"

#include "records/record.h"

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

// p points at the one element to show, except that a text takes the full width of its field.
std::string valueText(const Field& f, const std::uint8_t* p)
{
    switch (f.kind) {
    case FieldKind::S32: return std::to_string(loadLE<std::int32_t>(p));
    case FieldKind::S16: return std::to_string(loadLE<std::int16_t>(p));
    case FieldKind::U8: return std::to_string(*p);
    case FieldKind::Text: return std::string(fieldText(p, f.width));
    // compareRecord writes reserved bytes in hex and does not come here for them.
    case FieldKind::Reserved: break;
    }
    return {};
}

std::string hex(const std::uint8_t* p, std::size_t n)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(n * 3);
    for (std::size_t k = 0; k < n; ++k) {
        if (k > 0)
            s += ' ';
        // The high half of the byte goes first: the bytes 10 and 255 read "0a ff".
        s += Digits[p[k] >> 4];
        s += Digits[p[k] & 15];
    }
    return s;
}

void compareRecord(const RecordTable& table, std::int64_t index, const std::uint8_t* before,
                   const std::uint8_t* after, std::vector<FieldChange>& out)
{
    for (const Field& f : table.layout) {
        if (std::memcmp(before + f.offset, after + f.offset, f.width) == 0)
            continue;
        if (f.kind == FieldKind::Reserved) {
            // From the first to the last changed byte, so one change of a run of bytes reads as one row.
            std::size_t first = 0, last = f.width - 1;
            // Neither loop needs a bound, because memcmp has just found a differing byte for it to
            // stop at. If bytes 2 and 5 of the field differ, first is 2, last is 5 and n is 4, so
            // the equal bytes 3 and 4 are shown as well.
            while (before[f.offset + first] == after[f.offset + first])
                ++first;
            while (before[f.offset + last] == after[f.offset + last])
                --last;
            const std::size_t at = f.offset + first, n = last - first + 1;
            out.push_back({table.component, index, {}, std::string(ReservedBytes), -1, std::int64_t(at),
                           hex(before + at, n), hex(after + at, n)});
            continue;
        }
        // A field of one value gets element -1, which fieldLabel takes as the sign to leave out
        // the brackets.
        const bool array = f.count > 1;
        for (int i = 0; i < f.count; ++i) {
            const std::size_t at = f.offset + std::size_t(i) * f.elementWidth();
            if (std::memcmp(before + at, after + at, f.elementWidth()) == 0)
                continue;
            out.push_back({table.component, index, {}, std::string(f.name), array ? i : -1, std::int64_t(at),
                           valueText(f, before + at), valueText(f, after + at)});
        }
    }
}

} // namespace

std::string fieldLabel(const FieldChange& change)
{
    // This test must come first, since reserved bytes also carry element -1 and would lose their
    // offset.
    if (change.field == ReservedBytes)
        return change.field + " at " + std::to_string(change.offset);
    if (change.element < 0)
        return change.field;
    std::string label = change.field + "[" + std::to_string(change.element) + "]";
    // Without a table, a field or a name for the element, the label ends at the number.
    if (const RecordTable* table = recordTable(change.component))
        if (const Field* f = findField(table->layout, change.field))
            if (const std::string_view name = elementLabel(*f, change.element); !name.empty())
                label.append(" ").append(name);
    return label;
}

void compareRecords(const RecordTable& table, std::span<const std::uint8_t> before,
                    std::span<const std::uint8_t> after, std::vector<FieldChange>& out, std::int64_t firstRecord)
{
    // Rounds down to whole records: 250 bytes at 110 a record give 2, and the last 30 bytes are
    // left to the caller, which in compareSaves lists them as byte ranges.
    const std::size_t records = std::min(before.size(), after.size()) / table.length;
    for (std::size_t r = 0; r < records; ++r) {
        const std::uint8_t* b = before.data() + r * table.length;
        const std::uint8_t* a = after.data() + r * table.length;
        if (std::memcmp(b, a, table.length) != 0)
            compareRecord(table, firstRecord + std::int64_t(r), b, a, out);
    }
}

} // namespace velmora
