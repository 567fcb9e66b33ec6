#include "batch_command.h"
#include "cli_support.h"

#include "batch/batch_edit.h"
#include "change_json.h"
#include "edit_command.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"

namespace velmora::cli {

void addBatchCommand(CLI::App& app, BatchCommand& c)
{
    c.command = app.add_subcommand("batch", "Change every record of a kind that a filter matches, in one step");
    c.command->add_option("SAVE", c.savePath)->required();
    c.command->add_option("KIND", c.kind, "people, clubs, stadiums or nations")
        ->required()
        ->check(cli::oneKind());
    c.command->add_option("--where", c.filter, "The filter, such as 'Player and Age < 21'")->required();
    c.command->add_option("--set", c.assignments, "FIELD=VALUE, FIELD+=N or FIELD-=N, one or more")
        ->required()
        ->expected(1, -1);
    c.command->add_flag("--dry-run", c.dryRun, "Only say what would change; write nothing");
}

std::optional<EditOperation> batchEdit(const BatchCommand& command)
{
    if (!command.command || !*command.command)
        return std::nullopt;
    return [&command](MainForm& form, Workspace& ws, MessageLog& log) {
        const ExportKind kind = *exportKindNamed(command.kind);
        const BatchPreview preview = previewBatchEdit(ws, kind, command.filter, command.assignments);
        for (const std::string& problem : preview.problems)
            log.show(problem);
        if (!preview.ok())
            return json{{"matched", nullptr}, {"changes", json::array()}};
        json fields = json::array();
        for (const ColumnTally& t : preview.columns)
            fields.push_back({{"field", t.column}, {"changed", t.changed}, {"stopped", t.stopped}});
        json doc{{"matched", preview.matched}, {"records", preview.changedRecords()}, {"fields", fields},
                 {"stopped", preview.stopped}};
        if (command.dryRun) {
            doc["changes"] = changesValue(preview.changes);
            return doc;
        }
        if (!form.applyBatch(preview, batchEditStepName(kind, preview.changedRecords()), log)) {
            doc["changes"] = json::array();
            return doc;
        }
        return doc;
    };
}

std::optional<Operation> batchOperation(const BatchCommand& command)
{
    if (const auto edit = batchEdit(command))
        return savedAfter(*edit);
    return std::nullopt;
}

} // namespace velmora::cli
