#include "batch_command.h"
#include "cli_support.h"

#include "batch/batch_edit.h"
#include "change_json.h"
#include "edit_command.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"

#include <algorithm>
#include <utility>
#include <vector>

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

namespace {

// The batch on a main form open on the save, short of saving; preview gets what it worked out.
json batchOnForm(const BatchCommand& command, MainForm& form, Workspace& ws, MessageLog& log, BatchPreview& preview)
{
    const ExportKind kind = *exportKindNamed(command.kind);
    preview = previewBatchEdit(ws, kind, command.filter, command.assignments);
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
}

// Whether the changes that saving the applied preview makes are the preview's own, so that they need not be worked
// out again: a person's names come from links, which no batch changes, and a record written twice would be listed
// once. A batch of clubs, stadiums or nations may change the names that list their changes.
bool savedAsPreviewed(const BatchCommand& command, const BatchPreview& preview)
{
    if (*exportKindNamed(command.kind) != ExportKind::People)
        return false;
    std::vector<std::pair<Component, std::int64_t>> written;
    written.reserve(preview.writes().size());
    for (const BatchPreview::Write& w : preview.writes())
        written.emplace_back(w.component, w.index);
    std::sort(written.begin(), written.end());
    return std::adjacent_find(written.begin(), written.end()) == written.end();
}

} // namespace

std::optional<EditOperation> batchEdit(const BatchCommand& command)
{
    if (!command.command || !*command.command)
        return std::nullopt;
    return [&command](MainForm& form, Workspace& ws, MessageLog& log) {
        BatchPreview preview;
        return batchOnForm(command, form, ws, log, preview);
    };
}

std::optional<Operation> batchOperation(const BatchCommand& command)
{
    if (!command.command || !*command.command)
        return std::nullopt;
    return [&command](Workspace& ws, MessageLog& log) {
        BatchPreview preview;
        // Saved here when the preview lists the save's changes: a document that holds its changes is not saved again.
        const EditOperation edit = [&command, &preview](MainForm& form, Workspace& w, MessageLog& l) {
            json doc = batchOnForm(command, form, w, l, preview);
            if (doc.contains("changes") || !savedAsPreviewed(command, preview))
                return doc;
            doc["changes"] = form.save(l) ? changesValue(preview.changes) : json::array();
            return doc;
        };
        return savedAfter(edit)(ws, log);
    };
}

} // namespace velmora::cli
