// velmora-cli: the editor's operations for scripts, batch work and tests. Each command that opens a save runs
// one whole run of the editor: open, the operation, the save action where it edits, clean-up.

#include "records/cp1252.h"
#include "sample/sample_world.h"
#include "shell/main_form.h"
#include "shell/shell_texts.h"
#include "workspace/messages.h"
#include "workspace/workspace.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <iostream>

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
    doc["messages"] = messagesOf(log);
    // A path given on the command line need not be valid UTF-8; replace rather than fail.
    std::cout << doc.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    return log.messages().empty() ? 0 : 1;
}

// Opens the save, runs the operation on the open workspace, and always cleans up what opening wrote.
int withSave(const std::string& path, const std::function<json(Workspace&, MessageLog&)>& operation)
{
    Workspace ws;
    MessageLog log;
    const OpenOutcome opened = ws.UnpackSaveGame(path);
    if (!opened.opened()) {
        log.show(opened.message);
        return finish(json::object(), log);
    }
    struct CleanUp {
        Workspace& ws;
        ~CleanUp() { ws.CloseWorkspace(); }
    };
    json doc;
    {
        CleanUp cleanUp{ws}; // also when the operation throws
        doc = operation(ws, log);
    }
    return finish(std::move(doc), log);
}

// The main window as it stands after loading, with its first search done.
MainForm loadedMainForm(Workspace& ws, MessageLog& log)
{
    MainForm form(ws, shell::InitialSearchText);
    form.load(log);
    return form;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Velmora save-game editor, command line"};
    app.require_subcommand(1);
    std::string savePath, text, outPath;

    CLI::App* info = app.add_subcommand("info", "Record counts and the game date of a save");
    info->add_option("SAVE", savePath)->required();
    CLI::App* save = app.add_subcommand("save", "Open a save and save it without edits");
    save->add_option("SAVE", savePath)->required();
    CLI::App* search = app.add_subcommand("search", "Search people by name or staff index");
    search->add_option("SAVE", savePath)->required();
    search->add_option("TEXT", text)->required();
    CLI::App* sample = app.add_subcommand("sample", "Write a sample save of a made-up world");
    sample->add_option("OUT", outPath)->required();
    SampleOptions options;
    sample->add_option("--staff", options.staff, "Number of people")->check(CLI::Range(1, 200000));
    sample->add_option("--seed", options.seed, "Seed of the made-up world");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << e.what() << "\n\n" << app.help();
        return 2;
    }

    if (*info) {
        return withSave(savePath, [](Workspace& ws, MessageLog&) {
            return json{{"clubs", ws.ClubCount()},      {"nations", ws.NationCount()},
                        {"stadiums", ws.StadiumCount()}, {"staff", ws.StaffCount()},
                        {"game_day", ws.GameDay()},     {"game_year", ws.GameYear()}};
        });
    }
    if (*save) {
        return withSave(savePath, [](Workspace& ws, MessageLog& log) {
            loadedMainForm(ws, log).save(log);
            return json::object();
        });
    }
    if (*search) {
        return withSave(savePath, [&text](Workspace& ws, MessageLog& log) {
            MainForm form = loadedMainForm(ws, log);
            form.search(cp1252::fromUtf8(text), log);
            const PersonResults& results = form.results();
            json rows = json::array();
            for (int r = 0; r < static_cast<int>(results.rows().size()); ++r) {
                const auto staff = results.staffAt(r);
                rows.push_back({{"text", utf8(results.rows()[std::size_t(r)])},
                                {"staff", staff ? json(*staff) : json(nullptr)}});
            }
            return json{{"rows", rows}};
        });
    }
    MessageLog log;
    SampleFacts facts;
    std::string error;
    if (!WriteSampleSave(outPath, options, &facts, error)) {
        log.show(error);
        return finish(json::object(), log);
    }
    return finish({{"path", outPath}, {"staff", facts.staff}, {"clubs", facts.clubs}}, log);
}
