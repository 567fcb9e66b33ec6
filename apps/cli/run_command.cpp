/*
 * Runs a script of editing commands on one open save. runOperation reads the script and has
 * parseLine turn each line into a ScriptLine while the command line is still being handled, so a
 * wrong line throws before the save is opened. The operation it returns then runs the edits in
 * order on one shared form, and changesOf works out from the journal what each line changed. The
 * save is written once after the last line, or not at all in a dry run.
 */
#include "run_command.h"

#include "change_json.h"
#include "cli_path.h"
#include "batch_command.h"
#include "club_commands.h"
#include "edit_command.h"
#include "import/table_import.h"
#include "import_command.h"
#include "person_commands.h"
#include "changes/display_names.h"
#include "workspace/record_tables.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <memory>
#include <map>
#include <vector>

namespace velmora::cli {
namespace {

constexpr const char* Footer =
    "SCRIPT is a file, or - for standard input: one command a line as it is typed after velmora-cli, without the\n"
    "save (edit 20 txtCaps=77, bulk 20 mnuMorale, pref, club-edit, club-pref, batch, import). Words are separated\n"
    "by blanks; \"...\" or '...' keeps blanks in one word. Blank lines and lines starting with # are skipped. Every line is\n"
    "checked before the save is opened; a wrong one runs nothing. The lines run in order on one open save, which is\n"
    "saved once at the end (not with --dry-run). Output: {\"lines\":[{\"line\",\"messages\",\"changes\"}],\n"
    "\"changes\",\"saved\",\"messages\"}; each message of a line also stands under \"messages\" after \"Line N: \".\n";

// parseLine checks the first word against this list before CLI11 sees the line. A new script
// command needs an entry here, its add function and its place in the chain that picks the edit.
constexpr std::string_view ScriptCommands[] = {"edit", "bulk", "pref", "club-edit", "club-pref", "batch", "import"};

// One line of the script, parsed by the same definitions as the command line.
struct ScriptLine {
    // Counted from 1 over all lines of the script, skipped ones included, so that it matches what
    // a text editor shows.
    std::int64_t number = 0;
    std::string text;
    // Its options write straight into the argument structs below, so a ScriptLine must not move
    // once they are added; that is why it is held by unique_ptr.
    CLI::App app;
    PersonCommands person;
    ClubCommands club;
    BatchCommand batch;
    ImportCommand tableImport;
    // Refers to the argument structs above instead of copying them, so the ScriptLine has to live
    // until the edit has run.
    EditOperation edit;
};

// Splits a line at blanks and tabs. Quotes may open in the middle of a word and are dropped:
// txtName="A B" becomes the single word txtName=A B, and a bare "" gives an empty word.
std::vector<std::string> wordsOf(std::string_view text, std::int64_t line)
{
    std::vector<std::string> words;
    std::size_t p = 0;
    while (p < text.size()) {
        if (text[p] == ' ' || text[p] == '\t') {
            ++p;
            continue;
        }
        std::string word;
        while (p < text.size() && text[p] != ' ' && text[p] != '\t') {
            const char quote = text[p];
            if (quote != '"' && quote != '\'') {
                word += text[p++];
                continue;
            }
            ++p;
            while (p < text.size() && text[p] != quote) {
                // Inside double quotes a backslash is dropped only before a double quote or
                // another backslash, so "a\"b" gives a"b while "a\b" keeps its backslash. Single
                // quotes take everything as it stands.
                if (quote == '"' && text[p] == '\\' && p + 1 < text.size()
                    && (text[p + 1] == '"' || text[p + 1] == '\\'))
                    ++p;
                word += text[p++];
            }
            // The loop above also stops at the end of the text, which means the closing quote
            // never came.
            if (p == text.size())
                throw WrongCommandLine("line " + std::to_string(line) + ": a quote " + quote + " is not closed");
            ++p;
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Gives a line ready to run, or throws WrongCommandLine with the line number in front. The text
// must hold at least one word, as words.front() is read unchecked; runOperation skips blank lines
// before calling this.
std::unique_ptr<ScriptLine> parseLine(std::int64_t number, std::string_view text)
{
    auto line = std::make_unique<ScriptLine>();
    line->number = number;
    line->text = std::string(text);
    const std::string where = "line " + std::to_string(number) + ": ";
    std::vector<std::string> words = wordsOf(text, number);
    if (std::find(std::begin(ScriptCommands), std::end(ScriptCommands), words.front()) == std::end(ScriptCommands))
        throw WrongCommandLine(where + "\"" + words.front() + "\" is not a command a script runs; it runs edit, bulk, "
                                       "pref, club-edit, club-pref, batch and import");
    addPersonCommands(line->app, line->person);
    addClubCommands(line->app, line->club);
    addBatchCommand(line->app, line->batch);
    addImportCommand(line->app, line->tableImport);
    line->app.require_subcommand(1);
    // The save is the run's own: it takes the place of SAVE, and CLI11 wants the words last first.
    words.insert(words.begin() + 1, "SAVE");
    // For edit 20 txtCaps=77 the parser is handed txtCaps=77, 20, SAVE, edit.
    std::reverse(words.begin(), words.end());
    try {
        line->app.parse(words);
    } catch (const CLI::ParseError& e) {
        throw WrongCommandLine(where + (std::string(e.what()).empty() ? std::string("--help is no edit") : e.what()));
    }
    // Exactly one subcommand was parsed, so at most one of these returns an edit and their order
    // does not matter.
    if (auto edit = personEdit(line->person))
        line->edit = std::move(*edit);
    else if (auto clubs = clubEdit(line->club))
        line->edit = std::move(*clubs);
    else if (auto batch = batchEdit(line->batch))
        line->edit = std::move(*batch);
    else if (auto imported = importEdit(line->tableImport))
        line->edit = std::move(*imported);
    return line;
}

// Reads the whole script at once, standard input up to its end. A file that cannot be read counts
// as a wrong command line.
std::string readScript(const std::string& path)
{
    if (path == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    std::string why;
    const std::optional<std::string> text = readTableFile(pathArgument(path), why);
    if (!text)
        throw WrongCommandLine("the script cannot be read: " + why);
    return *text;
}

// What the records that journal steps wrote hold differently after the last of them than before the first, field by
// field, in the order they were first written.
std::vector<FieldChange> changesOf(const std::vector<const JournalStep*>& steps, Workspace& ws)
{
    using Key = std::pair<Component, std::int64_t>;
    using At = std::pair<const JournalStep*, const JournalStep::Write*>;
    // Holds the first and the last write of each record. If one step takes a field from 10 to 12
    // and a later one from 12 to 15, the comparison is 10 against 15, and the step between does
    // not show.
    std::map<Key, std::pair<At, At>> firstAndLast;
    // The map sorts by key, so the order of first writing is kept separately.
    std::vector<Key> order;
    for (const JournalStep* step : steps)
        for (const JournalStep::Write& w : step->writes()) {
            const At at{step, &w};
            const auto [found, added] = firstAndLast.try_emplace({w.component, w.index}, at, at);
            if (added)
                order.push_back({w.component, w.index});
            else
                found->second.second = at;
        }
    std::vector<FieldChange> changes;
    for (const Key& key : order) {
        const auto& [first, last] = firstAndLast[key];
        const RecordTable* table = recordTable(key.first);
        if (!table)
            continue;
        // compareRecords appends to the list, so only the entries from here on belong to this
        // record and get its index.
        const std::size_t from = changes.size();
        compareRecords(*table, first.first->before(*first.second), last.first->after(*last.second), changes);
        for (std::size_t k = from; k < changes.size(); ++k)
            changes[k].record = key.second;
    }
    // Names from the records a part at a time: a line's few changes need no whole tables.
    WorldRecords world([&ws](Component c) { return ws.viewAll(c); }, recordsInParts(ws));
    DisplayNames(world).fill(changes);
    return changes;
}

} // namespace

void addRunCommand(CLI::App& app, RunCommand& c)
{
    c.command = app.add_subcommand("run", "Run the editing commands of a script in one open and one save");
    c.command->footer(Footer);
    c.command->add_option("SAVE", c.savePath)->required();
    c.command->add_option("SCRIPT", c.script, "The script, - for standard input")->required();
    c.command->add_flag("--dry-run", c.dryRun, "Run the lines and save nothing");
}

std::optional<Operation> runOperation(const RunCommand& c)
{
    if (!*c.command)
        return std::nullopt;
    // Reading and parsing happen here and not inside the operation, so that a wrong line throws
    // before the save is opened.
    const std::string text = readScript(c.script);
    // Shared because the operation is passed on as a std::function, which needs something
    // copyable, and a vector of unique_ptr is not.
    auto lines = std::make_shared<std::vector<std::unique_ptr<ScriptLine>>>();
    std::int64_t number = 0;
    // For "a\nb" the ends are 1 and 3, and p goes from 0 to 2 to 4, which ends the loop. Text that
    // ends in a newline gives one more, empty line, which is skipped below.
    for (std::size_t p = 0; p <= text.size();) {
        const std::size_t end = std::min(text.find('\n', p), text.size());
        std::string_view line = std::string_view(text).substr(p, end - p);
        p = end + 1;
        ++number;
        // Scripts with CRLF line ends leave a carriage return here, which would otherwise stick to
        // the last word.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        lines->push_back(parseLine(number, line));
    }
    const bool dryRun = c.dryRun;
    return Operation([lines, dryRun](Workspace& ws, MessageLog& log) {
        MainForm form(ws, shell::InitialSearchText);
        form.setEditsKeptAfterFailedSave(false); // the run ends right after
        startForm(form);
        json done = json::array();
        for (const std::unique_ptr<ScriptLine>& line : *lines) {
            const std::string where = "Line " + std::to_string(line->number) + ": ";
            // The steps the line's actions leave on the journal say what it changed. Each action keeps a step of its
            // own, as on its own, so that one whose write fails still takes back what it wrote.
            const JournalStep* before = ws.journal().stepFromNewest(0);
            MessageLog lineLog;
            try {
                // The document the edit returns is dropped; the line's changes are read from the
                // journal instead.
                line->edit(form, ws, lineLog);
            } catch (const WrongCommandLine& e) {
                // Leaves the whole operation, so the lines that already ran are not saved either.
                throw WrongCommandLine("line " + std::to_string(line->number) + ": " + e.what());
            }
            std::vector<const JournalStep*> steps;
            for (std::size_t k = 0; const JournalStep* step = ws.journal().stepFromNewest(k); ++k) {
                if (step == before)
                    break;
                // The walk goes from newest to oldest, and inserting at the front restores the
                // order of writing that changesOf relies on.
                steps.insert(steps.begin(), step);
            }
            const json changes = changesValue(changesOf(steps, ws));
            json messages = json::array();
            for (const std::string& m : lineLog.messages()) {
                messages.push_back(m);
                // Also makes the run exit with 1. The lines after this one still run.
                log.show(where + m);
            }
            done.push_back({{"line", line->number}, {"messages", messages}, {"changes", changes}});
        }
        json doc = {{"lines", done}};
        // Compares the workspace instead of saving it. If that fails, changes is null, which
        // differs from an empty list, and the reason is logged.
        if (dryRun) {
            std::string why;
            const std::optional<ChangeList> changes = ChangeList::of(ws, why);
            if (!changes)
                log.show(why);
            doc["changes"] = changes ? changesValue(changes->changes()) : json(nullptr);
            doc["saved"] = false;
            return doc;
        }
        bool saved = false;
        json written = saveWithChanges(form, ws, log, &saved);
        doc["changes"] = std::move(written["changes"]);
        doc["saved"] = saved;
        return doc;
    });
}

} // namespace velmora::cli
