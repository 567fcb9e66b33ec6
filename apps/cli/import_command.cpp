/*
 * Writes the cells of an exported table that differ from the save back into it. addImportCommand
 * binds the arguments to an ImportCommand, and importEdit turns the parsed line into an edit that
 * reads the table, previews it against the open workspace, logs each problem and applies the
 * writes as one batch. The edit returns a list of changes when nothing is to be saved, and an
 * empty object once the batch is applied.
 */
#include "import_command.h"
#include "cli_support.h"

#include "cli_path.h"
#include "import/table_import.h"

#include <vector>

namespace velmora::cli {
namespace {

constexpr const char* Footer =
    "FILE is a table as export writes it, CSV (UTF-8, with or without a byte-order mark) or JSON; without --format\n"
    "a name ending in .json is read as JSON. Rows are found by their Index; columns may be left out. A cell that\n"
    "differs from the save is written, the name columns beside references never are. Every cell is checked first:\n"
    "on any fault nothing is written and the messages name the line and the column.\n";

} // namespace

void addImportCommand(CLI::App& app, ImportCommand& c)
{
    c.command = app.add_subcommand("import", "Write the cells of an exported table that differ from the save");
    c.command->footer(Footer);
    c.command->add_option("SAVE", c.savePath)->required();
    c.command->add_option("KIND", c.kind, "people, clubs, stadiums or nations")->required()->check(
        cli::oneKind());
    c.command->add_option("FILE", c.file, "The table")->required();
    c.formatOption = c.command->add_option("--format", c.format, "csv or json")->check(cli::oneOf({"csv", "json"}));
    c.command->add_flag("--dry-run", c.dryRun, "List the changes and write nothing");
}

std::optional<EditOperation> importEdit(const ImportCommand& c)
{
    if (!*c.command)
        return std::nullopt;
    // The edit keeps a reference to c and reads its fields only when it runs, so c must outlive
    // it.
    return EditOperation([&c](MainForm& form, Workspace& ws, MessageLog& log) {
        std::string why;
        const std::optional<std::string> text = readTableFile(pathArgument(c.file), why);
        if (!text) {
            log.show(why);
            return json{{"changes", json::array()}};
        }
        // A typed --format wins over the file name. count() tells it apart from the default, as
        // format holds csv either way. Without it people.json is read as JSON, but people.JSON as
        // CSV, since the ending is compared by case.
        const bool asJson = c.formatOption->count() > 0 ? c.format == "json" : c.file.ends_with(".json");
        const ExportKind kind = exportKindNamed(c.kind).value_or(ExportKind::People); // the line checked it
        const BatchPreview preview = previewImport(ws, kind, *text, asJson ? TableFormat::Json : TableFormat::Csv);
        for (const std::string& problem : preview.problems)
            log.show(problem);
        // One problem keeps the whole table from being written, the good cells included.
        if (!preview.ok() || c.dryRun || preview.writes().empty())
            return json{{"changes", changesValue(preview.changes)}};
        if (!form.applyBatch(preview, importStepName(preview), log))
            return json{{"changes", json::array()}}; // what it wrote is taken back: nothing to save
        return json::object();
    });
}

} // namespace velmora::cli
