// The changes written straight out as text must be, byte for byte, what the JSON library prints for their values,
// wherever in a document they stand.

#include "change_json.h"
#include "changes_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using nlohmann::json;

std::string printed(const json& value)
{
    return value.dump(2, ' ', false, json::error_handler_t::replace);
}

// Texts with every kind of byte the library treats apart: its escapes, other controls, DEL, Windows-1252 letters,
// an undefined byte, and none at all.
std::vector<FieldChange> awkwardChanges()
{
    const std::string texts[] = {
        "Caps", "", "say \"hi\"", "back\\slash", "\b\f\n\r\t", std::string("\x01\x1f", 2), "\x7f",
        "Bj\xf6rn \x80 \x81", std::string("nul\0after", 9), "<>&'/",
    };
    std::vector<FieldChange> changes;
    int k = 0;
    for (const std::string& t : texts) {
        FieldChange c;
        c.component = k % 2 ? Component::Player : Component::Staff;
        c.record = 47000 - k;
        c.name = t;
        c.field = k % 3 ? "Caps" : "PlayingAttributes";
        c.element = k % 3 ? -1 : k;
        c.offset = 34 + k;
        c.before = t;
        c.after = std::to_string(-k);
        c.person = k % 4 ? k : -1;
        changes.push_back(c);
        ++k;
    }
    FieldChange reserved;
    reserved.component = Component::Club;
    reserved.field = std::string(ReservedBytes);
    reserved.offset = 41;
    reserved.before = "00 ff";
    reserved.after = "01 fe";
    changes.push_back(reserved);
    return changes;
}

TEST(ChangesText, IsWhatTheLibraryPrintsForTheChanges)
{
    const std::vector<FieldChange> changes = awkwardChanges();
    EXPECT_EQ(cli::changesText({}), printed(cli::changesJson({})));
    for (std::size_t n = 1; n <= changes.size(); ++n) {
        const std::span<const FieldChange> some(changes.data(), n);
        EXPECT_EQ(cli::changesText(some), printed(cli::changesJson(some))) << n << " changes";
    }
}

// A long list stands in the document until it is printed, at the top level or inside a script's lines.
TEST(ChangesText, AStandInIsPrintedAsTheListItStandsFor)
{
    std::vector<FieldChange> many;
    while (many.size() < 200)
        for (const FieldChange& c : awkwardChanges())
            many.push_back(c);
    const std::vector<FieldChange> few(many.begin(), many.begin() + 3);
    const auto documents = [&](const auto& listed) {
        return std::vector<json>{
            {{"changes", listed(many)}, {"messages", json::array({"one"})}},
            {{"lines", json::array({{{"changes", listed(few)}, {"line", 1}},
                                    {{"changes", listed(many)}, {"line", 2}, {"messages", json::array()}}})},
             {"changes", listed(many)},
             {"saved", true}},
            {{"changes", listed(std::vector<FieldChange>{})}},
        };
    };
    const auto standIns = documents([](const std::vector<FieldChange>& c) { return cli::changesValue(c); });
    const auto values = documents([](const std::vector<FieldChange>& c) { return cli::changesJson(c); });
    ASSERT_TRUE(standIns[0]["changes"].is_string()) << "a long list is not made into values";
    for (std::size_t k = 0; k < values.size(); ++k)
        EXPECT_EQ(cli::documentText(standIns[k]), printed(values[k])) << "document " << k;
}

} // namespace
} // namespace velmora::test
