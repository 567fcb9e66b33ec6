// velmora-cli: the editor's operations for scripts, batch work and tests. Each command that opens a save runs
// one whole run of the editor: open, the operation, the save action where it edits, clean-up.

#include "backup_commands.h"
#include "batch_command.h"
#include "cli_path.h"
#include "change_json.h"
#include "changes_text.h"
#include "cli_support.h"
#include "edit_command.h"
#include "import_command.h"
#include "person_commands.h"
#include "run_command.h"
#include "club_commands.h"
#include "console.h"
#include "controls_command.h"
#include "diff_command.h"
#include "export_command.h"
#include "forms/control_settings.h"
#include "records/cp1252.h"
#include "sample/sample_world.h"
#include "scout/scout_settings.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"
#include "workspace/messages.h"
#include "workspace/signal_cleanup.h"
#include "workspace/workspace.h"

#include "build_settings.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string_view>

namespace {

using nlohmann::json;
using namespace velmora;

json utf8(const std::string& bytes1252)
{
    return cp1252::toUtf8(bytes1252);
}

json messagesOf(const MessageLog& log)
{
    json list = json::array();
    for (const std::string& m : log.messages())
        list.push_back(m); // messages are UTF-8 already
    return list;
}

// Prints the document and gives the exit code: 1 once any message box would have been shown.
int finish(json doc, const MessageLog& log)
{
    if (doc.is_discarded()) { // the command's output was the standard output itself: why it failed goes beside it
        for (const std::string& message : log.messages())
            std::cerr << message << '\n';
        return log.messages().empty() ? 0 : 1;
    }
    doc["messages"] = messagesOf(log);
    // A path given on the command line need not be valid UTF-8; replace rather than fail.
    cli::writeOut(cli::documentText(doc) + '\n');
    return log.messages().empty() ? 0 : 1;
}

using cli::WrongCommandLine;

// Opens the save, runs the operation on the open workspace, and always cleans up what opening wrote. A command line
// that the save shows to be wrong goes on to main; anything else that goes wrong ends the run with the general
// message after the messages so far. A command that writes nothing opens the save for reading; one that edits keeps
// its writes in memory, as it saves right after them.
int withSave(const std::string& path, const std::function<json(Workspace&, MessageLog&)>& operation,
             Workspace::OpenFor purpose = Workspace::OpenFor::Editing)
{
    Workspace ws;
    MessageLog log;
    const OpenOutcome opened = ws.UnpackSaveGame(cli::pathArgument(path), purpose);
    if (!opened.opened()) {
        log.show(opened.message);
        return finish(json::object(), log);
    }
    struct CleanUp {
        Workspace& ws;
        MessageLog& log;
        ~CleanUp()
        {
            if (const std::string left = ws.CloseWorkspace(); !left.empty())
                log.show(left);
        }
    };
    json doc;
    try {
        CleanUp cleanUp{ws, log}; // also when the operation throws
        doc = operation(ws, log);
    } catch (const WrongCommandLine&) {
        throw;
    } catch (...) {
        log.show(OpenErrorMessage);
        return finish(json::object(), log);
    }
    return finish(std::move(doc), log);
}

using cli::showStaff;
using cli::startForm;
using cli::applySettings;

json rowsOf(const PersonResults& results)
{
    json rows = json::array();
    for (int r = 0; r < static_cast<int>(results.rows().size()); ++r) {
        const auto staff = results.staffAt(r);
        const std::string& text = results.rows()[std::size_t(r)];
        rows.push_back({{"text", utf8(text)}, {"staff", staff ? json(*staff) : json(nullptr)}});
    }
    return rows;
}

using cli::controlValues;

// Parses the command line and runs its command; the usage text of the command goes to `usage` once it is known.
int run(int argc, char** argv, std::string& usage)
{
    CLI::App app{"Velmora save-game editor, command line", "velmora-cli"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("velmora-cli ") + settings::Version);
    std::string savePath, text, outPath;

    CLI::App* info = app.add_subcommand("info", "Record counts and the game date of a save");
    info->add_option("SAVE", savePath)->required();
    CLI::App* save = app.add_subcommand("save", "Open a save and save it without edits");
    save->add_option("SAVE", savePath)->required();
    CLI::App* search = app.add_subcommand("search", "Search people by name or staff index");
    search->add_option("SAVE", savePath)->required();
    search->add_option("TEXT", text)->required();
    CLI::App* person = app.add_subcommand("person", "Show a person as the editor shows them");
    std::int32_t staffIndex = 0;
    person->add_option("SAVE", savePath)->required();
    person->add_option("STAFF", staffIndex, "Staff index")->required()->check(cli::PlainInteger);
    std::vector<std::string> settings;
    CLI::App* squad = app.add_subcommand("squad", "Show a person, then list the squad of their club");
    squad->add_option("SAVE", savePath)->required();
    squad->add_option("STAFF", staffIndex, "Staff index")->required()->check(cli::PlainInteger);
    CLI::App* scout = app.add_subcommand("scout", "Apply CONTROL=VALUE settings to the scout and press O&k");
    scout->add_option("SAVE", savePath)->required();
    scout->add_option("SETTINGS", settings, "txtRating(k), txtVis(k), txtMental(k), txtPositions(k); the check boxes");
    cli::PersonCommands personCommands;
    cli::addPersonCommands(app, personCommands);
    cli::ClubCommands clubCommands;
    cli::addClubCommands(app, clubCommands);
    cli::ExportCommand exportCommand;
    cli::addExportCommand(app, exportCommand);
    cli::ImportCommand importCommand;
    cli::addImportCommand(app, importCommand);
    cli::RunCommand runCommand;
    cli::addRunCommand(app, runCommand);
    cli::DiffCommand diffCommand;
    cli::addDiffCommand(app, diffCommand);
    cli::BackupCommands backupCommands;
    cli::addBackupCommands(app, backupCommands);
    cli::ControlsCommand controlsCommand;
    cli::addControlsCommand(app, controlsCommand);
    cli::BatchCommand batchCommand;
    cli::addBatchCommand(app, batchCommand);
    CLI::App* sample = app.add_subcommand("sample", "Write a sample save of a made-up world");
    sample->add_option("OUT", outPath)->required();
    SampleOptions options;
    sample->add_option("--staff", options.staff, "Number of people, 1 to " + std::to_string(MaxStaff))
        ->check(CLI::Validator(
            [](std::string& text) {
                const auto staff = parsePlainInteger(text);
                return staff ? sampleStaffError(*staff) : cli::PlainInteger(text);
            },
            ""));
    sample->add_option("--seed", options.seed, "Seed of the made-up world");

    signal_cleanup::install();
    if (argc > 1 && argv[1][0] != '-') {
        std::vector<std::string> commands;
        for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
            commands.push_back(command->get_name());
        if (std::find(commands.begin(), commands.end(), argv[1]) == commands.end()) {
            const auto nearest = nearestName(argv[1], commands);
            std::cerr << argv[1] << " is no command" << (nearest ? "; did you mean " + *nearest + "?" : "") << "\n\n"
                      << app.help();
            return 2;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << e.what() << "\n\n" << app.help();
        return 2;
    }
    usage = app.help();

    if (*info) {
        return withSave(savePath, [](Workspace& ws, MessageLog&) {
            return json{{"clubs", ws.ClubCount()},      {"nations", ws.NationCount()},
                        {"stadiums", ws.StadiumCount()}, {"staff", ws.StaffCount()},
                        {"game_day", ws.GameDay()},     {"game_year", ws.GameYear()}};
        }, Workspace::OpenFor::Reading);
    }
    if (*save) {
        return withSave(savePath, [](Workspace& ws, MessageLog& log) {
            MainForm form(ws, shell::InitialSearchText);
            form.setEditsKeptAfterFailedSave(false); // the run ends right after
            form.loadWithoutSearch();
            form.save(log);
            return json::object();
        }, Workspace::OpenFor::Reading);
    }
    if (*search) {
        return withSave(savePath, [&text](Workspace& ws, MessageLog& log) {
            MainForm form(ws, shell::InitialSearchText);
            form.loadWithoutSearch();
            form.search(cp1252::fromUtf8(text), log);
            return json{{"rows", rowsOf(form.results())}};
        }, Workspace::OpenFor::Reading);
    }
    if (*person) {
        return withSave(savePath, [staffIndex](Workspace& ws, MessageLog& log) {
            MainForm form(ws, shell::InitialSearchText);
            startForm(form);
            showStaff(form, ws, staffIndex, log);
            const PersonForm& shown = form.person();
            json doc = controlValues(shown);
            doc["player"] = shown.controls().picPlayer.visible;
            doc["CurrentClubIndex"] = shown.CurrentClubIndex();
            doc["CurrentSquad"] = shown.CurrentSquad();
            return doc;
        }, Workspace::OpenFor::Reading);
    }
    if (*squad) {
        return withSave(savePath, [staffIndex](Workspace& ws, MessageLog& log) {
            MainForm form(ws, shell::InitialSearchText);
            startForm(form);
            showStaff(form, ws, staffIndex, log);
            form.listSquad();
            const auto shown = form.person().shownStaff();
            return json{{"rows", rowsOf(form.results())},
                        {"selected", form.selectedRow()},
                        {"shown", shown ? json(*shown) : json(nullptr)}};
        }, Workspace::OpenFor::Reading);
    }
    if (*scout) {
        return withSave(savePath, [&settings](Workspace& ws, MessageLog& log) {
            // The scout is opened from the main window once its reference lists are filled.
            MainForm form(ws, shell::InitialSearchText);
            startForm(form);
            ScoutForm scoutForm;
            ScoutSettings target(scoutForm, form.person().controls());
            applySettings(target, settings);
            // Criteria that cannot be read search nothing: the rows of the opening search are no answer.
            if (!scoutForm.readCriteria(log))
                return json{{"rows", json::array()}};
            form.scoutSearch(scoutForm);
            return json{{"rows", rowsOf(form.results())}};
        }, Workspace::OpenFor::Reading);
    }
    if (auto doc = cli::controlsListing(controlsCommand))
        return finish(std::move(*doc), MessageLog{});
    if (const auto code = cli::runDiff(diffCommand))
        return *code;
    if (const auto code = cli::runBackupCommands(backupCommands))
        return *code;
    if (const auto operation = cli::exportOperation(exportCommand))
        return withSave(exportCommand.savePath, *operation, Workspace::OpenFor::Reading);
    if (const auto operation = cli::batchOperation(batchCommand))
        return withSave(batchCommand.savePath, *operation, Workspace::OpenFor::EditingInMemory);
    if (const auto edit = cli::personEdit(personCommands))
        return withSave(personCommands.savePath, cli::savedAfter(*edit), Workspace::OpenFor::EditingInMemory);
    if (const auto edit = cli::importEdit(importCommand))
        return withSave(importCommand.savePath, cli::savedAfter(*edit), Workspace::OpenFor::EditingInMemory);
    if (const auto operation = cli::runOperation(runCommand))
        return withSave(runCommand.savePath, *operation, Workspace::OpenFor::EditingInMemory);
    if (const auto operation = cli::clubOperation(clubCommands))
        return withSave(clubCommands.savePath, *operation,
                        *clubCommands.clubs || *clubCommands.club ? Workspace::OpenFor::Reading
                                                                  : Workspace::OpenFor::EditingInMemory);
    MessageLog log;
    SampleFacts facts;
    std::string error;
    if (!WriteSampleSave(cli::pathArgument(outPath), options, &facts, error)) {
        log.show(error);
        return finish(json::object(), log);
    }
    return finish({{"path", outPath}, {"staff", facts.staff}, {"clubs", facts.clubs}}, log);
}

} // namespace

int main(int argc, char** argv)
{
    // Whatever a command throws ends here rather than in std::terminate, which would leave the component files
    // beside the save: the workspace is closed by now.
    std::string usage;
    try {
        cli::Console console(argc, argv);
        const int code = run(console.argc(), console.argv(), usage);
        if (cli::readerGone())
            cli::endForGoneReader();
        return code;
    } catch (const WrongCommandLine& e) {
        std::cerr << e.what() << "\n\n" << usage;
        return 2;
    } catch (...) {
        MessageLog log;
        log.show(OpenErrorMessage);
        return finish(json::object(), log);
    }
}
