// docs/cli.md says what every command takes and prints: each of its examples is run here, and what it prints must
// be what the page shows.

#include "cli_run.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <sstream>

namespace velmora::test {
namespace {

struct Example {
    int line = 0; // of the command in the page
    std::string arguments;
    std::string shown; // what the page shows it printing
};

// The ```console blocks of the page, each a list of "$ velmora-cli ..." lines with what they print below them.
std::vector<std::vector<Example>> examplesOf(const std::string& page)
{
    std::vector<std::vector<Example>> blocks;
    std::istringstream lines(page);
    bool inBlock = false;
    int number = 0;
    const std::string prompt = "$ velmora-cli ";
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!inBlock && line == "```console") {
            inBlock = true;
            blocks.emplace_back();
        } else if (inBlock && line == "```") {
            inBlock = false;
        } else if (inBlock && line.starts_with(prompt)) {
            blocks.back().push_back({number, line.substr(prompt.size()), ""});
        } else if (inBlock && !blocks.back().empty()) {
            blocks.back().back().shown += line + "\n";
        } else if (inBlock) {
            ADD_FAILURE() << "line " << number << " of the page is output of no command: " << line;
        }
    }
    EXPECT_FALSE(inBlock) << "the page ends inside an example";
    return blocks;
}

// What may differ from run to run, the time a backup is made, as the page writes it; CR LF as a plain line end,
// and no blanks at a line's end or empty lines at the end, which the page cannot keep.
std::string asThePageShowsIt(const std::string& text)
{
    static const std::regex backupName(R"(\d{8}-\d{6}(-\d+)?)"), backupTime(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    std::istringstream lines(text);
    std::string shown;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = std::regex_replace(std::regex_replace(line, backupName, "YYYYMMDD-HHMMSS"), backupTime,
                                  "YYYY-MM-DD HH:MM:SS");
        line.erase(line.find_last_not_of(' ') + 1);
        shown += line + "\n";
    }
    while (shown.ends_with("\n\n"))
        shown.pop_back();
    return shown;
}

// A backup's name in an argument stands for the one backup of the folder that it matches, as a shell's glob would.
std::string withBackupNames(const std::string& arguments, const TempDir& dir)
{
    std::istringstream words(arguments);
    std::string result;
    for (std::string word; words >> word;) {
        if (word.find("YYYYMMDD-HHMMSS") != std::string::npos) {
            std::vector<std::string> matching;
            for (const std::string& name : dir.files())
                if (asThePageShowsIt(name) == word + "\n")
                    matching.push_back(name);
            EXPECT_EQ(matching.size(), 1u) << word;
            if (matching.size() == 1)
                word = matching.front();
        }
        result += (result.empty() ? "" : " ") + word;
    }
    return result;
}

TEST(CliDoc, EveryExamplePrintsWhatThePageShows)
{
    std::ostringstream page;
    page << std::ifstream(VELMORA_CLI_DOC, std::ios::binary).rdbuf();
    const auto blocks = examplesOf(page.str());
    ASSERT_GE(blocks.size(), 5u) << "the page " << VELMORA_CLI_DOC << " was not read";

    const std::filesystem::path before = std::filesystem::current_path();
    for (const auto& block : blocks) {
        TempDir dir;
        std::filesystem::current_path(dir.path());
        for (const Example& example : block) {
            SCOPED_TRACE("line " + std::to_string(example.line) + ": velmora-cli " + example.arguments);
            const CliRun run = runCli(withBackupNames(example.arguments, dir));
            // A wrong command line prints on standard error alone; any other shows what it printed.
            if (run.exitCode == 2) {
                EXPECT_EQ(run.out, "");
                EXPECT_EQ(asThePageShowsIt(run.err), asThePageShowsIt(example.shown));
                continue;
            }
            EXPECT_EQ(asThePageShowsIt(run.out), asThePageShowsIt(example.shown));
            EXPECT_EQ(run.err, "");
            const auto doc = nlohmann::json::parse(run.out, nullptr, false);
            const bool messages = doc.is_object() && !doc["messages"].empty();
            EXPECT_EQ(run.exitCode, messages ? 1 : 0);
        }
        std::filesystem::current_path(before);
    }
}

} // namespace
} // namespace velmora::test
