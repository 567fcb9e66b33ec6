/*
 * Runs the command line and checks its exit code and output for `--version` and `controls`. The
 * JSON listing of a window is turned into a map keyed by control name, and the tests look controls
 * up in that map. One test also makes a sample save and holds the listing against what `person`
 * prints for it.
 */
#include "cli_run.h"
#include "test_support.h"

#include "build_settings.h"

#include <map>
#include <set>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora::test {
namespace {

using nlohmann::json;

TEST(CliVersion, PrintsTheVersionAndNothingElse)
{
    const CliRun run = runCli("--version");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "velmora-cli " + std::string(settings::Version) + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(std::string(settings::Version),
              std::to_string(settings::VersionMajor) + "." + std::to_string(settings::VersionMinor));
}

// Uses EXPECT, since the ASSERT macros cannot be used in a function that returns a value. A
// failure is recorded and the caller goes on with what was read, while output that is not JSON
// makes the parse throw and ends the test.
std::map<std::string, json> controlsOf(const std::string& window)
{
    const CliRun run = runCli("controls " + window);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["window"], window);
    EXPECT_TRUE(doc["messages"].empty());
    std::map<std::string, json> byName;
    // emplace keeps the first entry and reports false for a name already there, so a duplicate
    // fails here instead of vanishing in the map.
    for (const json& c : doc["controls"])
        EXPECT_TRUE(byName.emplace(c["name"].get<std::string>(), c).second) << "listed twice: " << c["name"];
    return byName;
}

// The rules as the windows' boxes take typing, for a box of each sort.
TEST(CliControls, ListKindsAndTypingRulesOfEachWindow)
{
    struct Case {
        const char* window;
        const char* name;
        json expected;
    };
    // maxLength is a json value so that a row can pass nullptr and expect null in the listing, as
    // txtAtt(41) does.
    const auto text = [](json maxLength, bool digits, bool selectsAll) {
        return json{{"kind", "text"},
                    {"max_length", maxLength},
                    {"digits_only", digits},
                    {"selects_all_on_click", selectsAll}};
    };
    const Case cases[] = {
        {"frmMain", "txtCaps", text(3, true, true)},
        {"frmMain", "txtRatings(1)", text(3, true, true)},
        {"frmMain", "txtRatings(2)", text(5, true, true)},
        {"frmMain", "txtAtt(41)", text(nullptr, true, false)},
        {"frmMain", "txtMorale", text(2, false, true)},
        {"frmMain", "txtFirstname", text(51, false, true)},
        {"frmMain", "cmbClub", {{"kind", "selector"}}},
        {"frmMain", "lstFavClub", {{"kind", "list"}}},
        {"frmMain", "cmdListSquad", {{"kind", "button"}}},
        {"frmClub", "txtShortName", text(26, false, false)},
        {"frmClub", "txtClubReputation", text(5, true, false)},
        {"frmClub", "txtAvgAttendance", text(nullptr, true, false)},
        {"frmClub", "chkPLC", {{"kind", "check"}}},
        {"frmScout", "chkExpired", {{"kind", "check"}}},
    };
    // Keeps each window's listing, so the 14 rows need three runs of the program.
    std::map<std::string, std::map<std::string, json>> windows;
    for (const Case& c : cases) {
        if (!windows.contains(c.window))
            windows[c.window] = controlsOf(c.window);
        const auto& controls = windows[c.window];
        const auto found = controls.find(c.name);
        ASSERT_NE(found, controls.end()) << c.window << " " << c.name;
        // The whole object is compared, so a key too many, such as a max_length on a button, fails
        // as well as a wrong value.
        json expected = c.expected;
        expected["name"] = c.name;
        EXPECT_EQ(found->second, expected) << c.window;
    }
    // Every element of a group is named, so that a setting can be written from the list.
    for (int k = 0; k < 42; ++k)
        EXPECT_TRUE(windows["frmMain"].contains("txtAtt(" + std::to_string(k) + ")")) << k;
    EXPECT_EQ(windows["frmScout"].size(), 57u + 5u); // the minimum fields, both boxes, three buttons
}

// What `person` reports and what `controls` lists are one listing: no control is missing from either.
TEST(CliControls, NameEveryControlThatPersonReports)
{
    TempDir dir;
    const auto save = dir.path() / "w.sav";
    ASSERT_EQ(runCli("sample " + quoted(save) + " --staff 300 --seed 2").exitCode, 0);
    const CliRun person = runCli("person " + quoted(save) + " 5");
    ASSERT_EQ(person.exitCode, 0) << person.out;
    const json shown = json::parse(person.out);
    const auto listed = controlsOf("frmMain");
    std::set<std::string> groups;
    // Cuts the index off: "txtAtt(41)" becomes "txtAtt". Without a bracket find gives npos, and
    // substr then keeps the whole name.
    for (const auto& [name, control] : listed)
        groups.insert(name.substr(0, name.find('(')));
    for (const auto& [key, value] : shown.items()) {
        if (key != "messages" && key != "player" && key != "CurrentClubIndex" && key != "CurrentSquad") {
            EXPECT_TRUE(groups.contains(key)) << key;
        }
    }
}

TEST(CliControls, AnUnknownWindowIsAWrongCommandLine)
{
    // A name unknown, a name left out, and a known name in the wrong case: window names are
    // matched by case.
    for (const char* arguments : {"controls frmNope", "controls", "controls frmmain"}) {
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

} // namespace
} // namespace velmora::test
