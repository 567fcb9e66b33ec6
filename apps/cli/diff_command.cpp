/*
 * Compares two saves and prints what differs, as one JSON document or as a CSV table. runDiff
 * hands over to run when the subcommand was chosen; run loads both images, lets compareSaves do
 * the comparison and collects the result in a JSON document. The CSV is made from that same
 * document, so both formats carry the same changes and ranges. Every failure leaves through one
 * lambda that prints JSON and gives exit code 1.
 */
#include "diff_command.h"
#include "cli_path.h"
#include "console.h"

#include "change_json.h"
#include "changes/save_diff.h"
#include "export/csv.h"

#include <iostream>

namespace velmora::cli {
namespace {

using nlohmann::json;

constexpr const char* DiffFooter =
    "Prints {\"changes\":[...],\"ranges\":[...],\"messages\":[...]}. A change is one field of a record of an entry "
    "with a field table: component, record, name, field, element (null for a field of one value), label, offset "
    "(inside the record), before, after, person (the staff index of the person whose record it is, else null). A "
    "range is a run of differing bytes that no field names: part (header, directory, entry, or outside for bytes in "
    "no entry), entry, component, offset (inside its part; in the file for outside), length.\n"
    "--csv prints the same as one table, with the columns kind, component, entry, record, name, field, element, "
    "label, offset, length, before, after, person: a row of kind \"field\" per change, then a row per range whose "
    "kind is its part. Saves that cannot be read or are not of the same world print the JSON document with the "
    "message, \"changes\" and \"ranges\" null, and exit with 1, also with --csv.";

// There is no default case, so that a compiler warning can point out an enumerator added without a
// name. The empty string after the switch is reached only by a value outside the four.
const char* partName(SavePart part)
{
    switch (part) {
    case SavePart::Header: return "header";
    case SavePart::Directory: return "directory";
    case SavePart::Entry: return "entry";
    case SavePart::Outside: return "outside";
    }
    return "";
}

// Entry number and component are null where they do not apply: the number for any part but an
// entry, the component when entryFileName gives no name.
json rangeJson(const ByteRange& r)
{
    const std::string_view file = entryFileName(r.entry);
    return {
        {"part", partName(r.part)},
        {"entry", r.part == SavePart::Entry ? json(r.entry) : json(nullptr)},
        {"component", file.empty() ? json(nullptr) : json(std::string(file))},
        {"offset", r.offset},
        {"length", r.length},
    };
}

// The document flattened into one table: every change and range a row, each column a key of their JSON.
std::string csvOf(const json& doc)
{
    // New columns go last, so that a reader counting columns still finds the old ones.
    static const std::vector<std::string> Columns = {"kind",    "component", "entry",  "record", "name",
                                                     "field",   "element",   "label",  "offset", "length",
                                                     "before",  "after",     "person"};
    // Builds one CSV line. The kind comes from the caller as the first cell, so the loop over the
    // columns starts at 1.
    const auto row = [](const std::string& kind, const json& item) {
        std::vector<std::string> cells{kind};
        for (std::size_t k = 1; k < Columns.size(); ++k) {
            // A key the item lacks and a null both become an empty cell: a range has no "record",
            // so that cell stays blank. Strings are taken raw, since dump would put JSON quotes
            // round them; a number such as 12 is dumped as 12.
            const auto value = item.find(Columns[k]);
            cells.push_back(value == item.end() || value->is_null() ? std::string()
                            : value->is_string()                    ? value->get<std::string>()
                                                                    : value->dump());
        }
        return csv::row(cells);
    };
    std::string out = csv::row(Columns);
    for (const json& change : doc["changes"])
        out += row("field", change);
    // A range's "part" has no column of its own and goes into the kind column, as in "header" or
    // "entry".
    for (const json& range : doc["ranges"])
        out += row(range["part"].get<std::string>(), range);
    return out;
}

int run(const DiffCommand& c)
{
    // All three keys exist from the start, so the document has the same shape whether the run
    // succeeds or fails.
    json doc = {{"changes", json::array()}, {"ranges", json::array()}, {"messages", json::array()}};
    const auto fail = [&doc](const std::string& message) {
        // Null as for any change list that cannot be made: an empty one would read as "no differences".
        doc["changes"] = nullptr;
        doc["ranges"] = nullptr;
        doc["messages"].push_back(message);
        // A path given on the command line need not be valid UTF-8; replace rather than fail.
        writeOut(doc.dump(2, ' ', false, json::error_handler_t::replace) + '\n');
        return 1;
    };
    // Shared by both loads; each failure is reported before the next load could overwrite it.
    std::string reason;
    const auto older = SaveImage::load(pathArgument(c.oldPath), reason);
    if (!older)
        return fail("The old save " + c.oldPath + " cannot be read: " + reason + ".");
    const auto newer = SaveImage::load(pathArgument(c.newPath), reason);
    if (!newer)
        return fail("The new save " + c.newPath + " cannot be read: " + reason + ".");
    // The comparison reports its failures as texts in the result. Its changes and ranges are used
    // only after all three texts have proved empty.
    const SaveDifferences differences = compareSaves(*older, *newer);
    if (!differences.oldUnreadable.empty())
        return fail("The old save " + c.oldPath + " cannot be read: " + differences.oldUnreadable + ".");
    if (!differences.newUnreadable.empty())
        return fail("The new save " + c.newPath + " cannot be read: " + differences.newUnreadable + ".");
    if (!differences.mismatch.empty())
        return fail(differences.mismatch);

    doc["changes"] = changesJson(differences.changes);
    for (const ByteRange& r : differences.ranges)
        doc["ranges"].push_back(rangeJson(r));
    // The CSV has no place for messages, and none are lost: only fail adds any, and it has
    // returned by now. Two saves without differences give the header row alone.
    if (c.csv)
        writeOut(csvOf(doc));
    else
        writeOut(doc.dump(2, ' ', false, json::error_handler_t::replace) + '\n');
    // Success means the comparison was made, so differences found do not change the exit code.
    return 0;
}

} // namespace

void addDiffCommand(CLI::App& app, DiffCommand& c)
{
    c.diff = app.add_subcommand("diff", "The differences between two saves of one world, field by field");
    c.diff->add_option("OLD", c.oldPath, "The earlier save")->required();
    c.diff->add_option("NEW", c.newPath, "The later save; changes are named as it names its records")->required();
    c.diff->add_flag("--csv", c.csv, "Comma-separated values instead of JSON");
    c.diff->footer(DiffFooter);
}

std::optional<int> runDiff(const DiffCommand& c)
{
    // The pointer is null until addDiffCommand has run, so it is tested before the App is asked
    // whether the line chose it.
    if (!c.diff || !*c.diff)
        return std::nullopt;
    return run(c);
}

} // namespace velmora::cli
