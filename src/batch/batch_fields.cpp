/*
 * Lists the stored values of a kind of record as single columns and rules on which of them may be
 * changed. The columns come from the record layouts: a kind is made of one or more parts, and each
 * part adds its fields, with an array field split into one column per element. The lists are built
 * once and kept, so pointers and spans to their columns stay valid. A rule asked for by header
 * looks for a stored column first and falls back to the worked-out headers, which have no column
 * behind them.
 */
#include "batch/batch_fields.h"

#include "changes/field_changes.h"
#include "workspace/record_tables.h"

#include <array>
#include <vector>

namespace velmora {
namespace {

// The records whose fields a kind's rows show, each under its prefix: a person's row goes on with their player,
// non-player and preferences records.
struct Part {
    Component component;
    // Put straight in front of the field's label, so a prefix that is not empty has to end in a
    // space.
    std::string_view prefix;
};

// The order of the parts is the order of the columns, and code that builds short names relies on
// Player coming before NonPlayer. The arrays are static, so the returned span outlives the call.
std::span<const Part> partsOf(ExportKind kind)
{
    static constexpr Part People[] = {{Component::Staff, ""},
                                      {Component::Player, "Player "},
                                      {Component::NonPlayer, "NonPlayer "},
                                      {Component::Preferences, "Preferences "}};
    static constexpr Part Clubs[] = {{Component::Club, ""}};
    static constexpr Part Stadiums[] = {{Component::Stadium, ""}};
    static constexpr Part Nations[] = {{Component::Nation, ""}};
    switch (kind) {
    case ExportKind::People: return People;
    case ExportKind::Clubs: return Clubs;
    case ExportKind::Stadiums: return Stadiums;
    case ExportKind::Nations: return Nations;
    }
    return People;
}

std::vector<BatchColumn> buildColumns(ExportKind kind)
{
    std::vector<BatchColumn> columns;
    for (const Part& part : partsOf(kind))
        for (const Field& f : recordTable(part.component)->layout) {
            // A reserved field gets no column, so neither columnNamed nor a filter can reach it.
            if (f.kind == FieldKind::Reserved)
                continue;
            for (int i = 0; i < f.count; ++i) {
                FieldChange change;
                change.component = part.component;
                change.field = std::string(f.name);
                // -1 tells a field of one value from element 0 of an array, and the names offered
                // to filters depend on that difference.
                change.element = f.count > 1 ? i : -1;
                Field element = f;
                // Narrows the copy to one element, so that readers need no index. With two-byte
                // elements starting at offset 10, element 3 is at 10 + 3 * 2 = 16.
                element.offset = static_cast<std::uint16_t>(f.offset + i * f.elementWidth());
                element.width = f.elementWidth();
                element.count = 1;
                // fieldName keeps the layout's name without prefix or element, which is what the
                // Links table and the reference lookup are matched against.
                columns.push_back({std::string(part.prefix) + fieldLabel(change), part.component, element, f.name,
                                   change.element, elementLabel(f, i)});
            }
        }
    return columns;
}

// Why a field that links records may not be changed many at once, and where it is changed instead.
struct Link {
    // Matched by component and field name, not by header, so one row refuses every element of an
    // array field.
    Component component;
    std::string_view field;
    // Ends a sentence that changeRule begins with "links records: " and closes with a full stop,
    // so it starts in lower case and has no stop of its own.
    std::string_view how;
};
constexpr Link Links[] = {
    {Component::Staff, "StaffId", "it is the person's own index, which squads, managers and preferences name"},
    {Component::Staff, "FirstNameIndex", "names are chosen from the name tables, which a batch does not change"},
    {Component::Staff, "SurnameIndex", "names are chosen from the name tables, which a batch does not change"},
    {Component::Staff, "CommonNameIndex", "names are chosen from the name tables, which a batch does not change"},
    {Component::Staff, "Nation", "change a person's nations with the person editor"},
    {Component::Staff, "SecondNation", "change a person's nations with the person editor"},
    {Component::Staff, "NationalTeam", "change a national team's staff with the person editor"},
    {Component::Staff, "Club", "move people with the person editor"},
    {Component::Staff, "Job",
     "a club's manager is the person of its Manager field; change jobs with the person editor"},
    {Component::Staff, "Classification", "it says which attribute record a person has"},
    {Component::Staff, "Reserved53", "the editor does not know what it holds"},
    {Component::Staff, "PlayerIndex", "a person keeps the attribute record they have"},
    {Component::Staff, "NonPlayerIndex", "a person keeps the attribute record they have"},
    {Component::Staff, "PreferencesIndex", "a person keeps the preferences record they have"},
    {Component::Preferences, "FavouriteClubs", "change preferences with the person editor"},
    {Component::Preferences, "DislikedClubs", "change preferences with the person editor"},
    {Component::Preferences, "FavouriteStaff", "change preferences with the person editor"},
    {Component::Preferences, "DislikedStaff", "change preferences with the person editor"},
    {Component::Club, "ClubId", "it is the club's own index, which people and other clubs name"},
    {Component::Club, "ClubNation", "a club plays in its nation's competitions"},
    {Component::Club, "MainStadium", "change stadiums with the club editor"},
    {Component::Club, "ReserveStadium", "change stadiums with the club editor"},
    {Component::Club, "ClubFavouriteStaff", "change a club's preferences with the club editor"},
    {Component::Club, "ClubDislikedStaff", "change a club's preferences with the club editor"},
    {Component::Club, "RivalClubs", "change a club's preferences with the club editor"},
    {Component::Club, "Manager", "move managers with the person editor"},
    {Component::Club, "Squad", "move people with the person editor"},
    {Component::Club, "HasLinkedClub", "it says whether the club has a B-team"},
    {Component::Stadium, "NearbyStadium", "change stadiums with the club editor"},
};

// The longest day number of any year, so that a value of a leap year is never refused.
constexpr ValueRange BirthDayRange{0, 365};

// Leaves range at 0 to 0 and text at false; with such a verdict they carry no meaning.
ChangeRule refused(ChangeVerdict verdict, std::string refusal)
{
    ChangeRule rule;
    rule.verdict = verdict;
    rule.refusal = std::move(refusal);
    return rule;
}

} // namespace

std::span<const BatchColumn> batchColumns(ExportKind kind)
{
    // The first call for any kind builds all four lists. Their order has to follow the numeric
    // values of ExportKind, because the kind is used as the index below.
    static const std::array<std::vector<BatchColumn>, 4> all = {
        buildColumns(ExportKind::People), buildColumns(ExportKind::Clubs), buildColumns(ExportKind::Stadiums),
        buildColumns(ExportKind::Nations)};
    return all[std::size_t(kind)];
}

// The match is exact, case included, unlike the names in a filter.
const BatchColumn* columnNamed(ExportKind kind, std::string_view header)
{
    for (const BatchColumn& c : batchColumns(kind))
        if (c.header == header)
            return &c;
    return nullptr;
}

ChangeRule changeRule(ExportKind kind, const BatchColumn& column)
{
    // Comes before the link check, so a nation's column gets this verdict whatever its field is.
    // The columns still exist, so nations can be filtered.
    if (kind == ExportKind::Nations)
        return refused(ChangeVerdict::NeverSaved, "Nations are never saved: " + column.header + " cannot be changed.");
    for (const Link& link : Links)
        if (link.component == column.component && link.field == column.fieldName)
            return refused(ChangeVerdict::Link, column.header + " links records: " + std::string(link.how) + ".");
    ChangeRule rule;
    rule.verdict = ChangeVerdict::Allowed;
    if (column.field.kind == FieldKind::Text) {
        // For a text the range counts bytes: a field 20 bytes wide gives 0 to 20.
        rule.text = true;
        rule.range = {0, column.field.width};
    } else {
        rule.range = column.component == Component::Staff && column.fieldName == "BirthDay" ? BirthDayRange
                                                                                             : valueRange(column.field);
    }
    return rule;
}

ChangeRule changeRule(ExportKind kind, std::string_view header)
{
    // A stored column wins over the worked-out headers below, so a column that happens to end in "
    // name" keeps its own rule.
    if (const BatchColumn* column = columnNamed(kind, header))
        return changeRule(kind, *column);
    const std::string name(header);
    if (header == "BirthDate" && kind == ExportKind::People)
        return refused(ChangeVerdict::WorkedOut, "BirthDate is worked out from BirthYear and BirthDay: change those.");
    constexpr std::string_view NameSuffix = " name";
    // Cuts the suffix off and looks up the rest: "Club name" leaves "Club", which is a column of
    // people. The size check keeps a bare " name" from being looked up as an empty header.
    const bool nameOfLink = header.size() > NameSuffix.size() && header.ends_with(NameSuffix) &&
                            columnNamed(kind, header.substr(0, header.size() - NameSuffix.size()));
    if (header == "Index" || (header == "FullName" && kind == ExportKind::People) || nameOfLink)
        return refused(ChangeVerdict::WorkedOut, name + " is worked out from other fields and cannot be changed.");
    return refused(ChangeVerdict::Unknown, name + " is not a column of " + std::string(kindName(kind)) + ".");
}

std::string_view kindName(ExportKind kind)
{
    for (const ExportKindName& k : ExportKinds)
        if (k.kind == kind)
            return k.name;
    // Reached when ExportKinds has no entry for the kind; the caller gets an empty name.
    return {};
}

std::string_view recordNoun(ExportKind kind)
{
    switch (kind) {
    case ExportKind::People: return "person";
    case ExportKind::Clubs: return "club";
    case ExportKind::Stadiums: return "stadium";
    case ExportKind::Nations: return "nation";
    }
    return {};
}

} // namespace velmora
