/*
 * Tests the ways text gets into the person editor's boxes: quick-set buttons, typed keys and
 * settings written as "name=value". The button tests press on the form, then compare all text
 * boxes and the saved files with their state before. Typing goes through the rule found by a box's
 * name, and a setting with "=" obeys the same rule while ":=" bypasses it. The last tests cover
 * number parsing and the controls that a click on a box hides.
 */
#include "person_editor_test_support.h"

#include "forms/control_settings.h"
#include "person/input_rules.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace velmora::test {
namespace {

using enum Component;

// Gives the names by which the form finds one box of a group, such as "txtAtt(10)".
std::string indexed(const std::string& group, int k)
{
    return group + "(" + std::to_string(k) + ")";
}

// The text of every text box by name.
std::map<std::string, std::string> texts(const PersonForm& form)
{
    std::map<std::string, std::string> all;
    form.forEachControl([&](std::string_view name, const auto& control) {
        // The visitor is compiled once for each control type, so a control without a text member
        // drops out here instead of failing to compile.
        if constexpr (requires { control.text; })
            all[std::string(name)] = control.text;
    });
    return all;
}

class QuickSetTest : public PersonEditorTest {};

TEST_F(QuickSetTest, EachButtonFillsItsGroupAndNothingElse)
{
    const auto group = [](const std::string& name, int count, const std::string& value) {
        std::map<std::string, std::string> boxes;
        for (int k = 0; k < count; ++k)
            boxes[indexed(name, k)] = value;
        return boxes;
    };
    const auto with = [](std::map<std::string, std::string> boxes,
                         std::initializer_list<std::pair<const std::string, std::string>> more) {
        // Later entries replace those of the group, which is how boxes 10 and 18 become 1 after
        // the whole group was given 20.
        for (const auto& [name, value] : more)
            boxes[name] = value;
        return boxes;
    };
    // The player buttons fill the morale box as well, though it lies outside the txtAtt group. It
    // stops at 20 even for 127, and with 1 no exceptions are needed because every box gets that
    // value.
    const std::map<std::string, std::map<std::string, std::string>> cases = {
        // Dirtiness and injury proneness end at 1; morale at 20.
        {"cmdPlayer20",
         with(group("txtAtt", 42, "20"), {{"txtAtt(10)", "1"}, {"txtAtt(18)", "1"}, {"txtMorale", "20"}})},
        {"cmdPlayer127",
         with(group("txtAtt", 42, "127"), {{"txtAtt(10)", "1"}, {"txtAtt(18)", "1"}, {"txtMorale", "20"}})},
        {"cmdPlayer1", with(group("txtAtt", 42, "1"), {{"txtMorale", "1"}})},
        {"cmdMent127", group("txtMental", 8, "127")},
        {"cmdMent1", group("txtMental", 8, "1")},
        {"cmdStaff20", group("txtStaffAtt", 21, "20")},
        {"cmdStaff127", group("txtStaffAtt", 21, "127")},
        {"cmdStaff1", group("txtStaffAtt", 21, "1")},
        {"cmdRatingsMax", {{"txtRatings(0)", "200"}, {"txtRatings(1)", "200"}, {"txtRatings(2)", "10000"},
                           {"txtRatings(3)", "10000"}, {"txtRatings(4)", "10000"}}},
        {"cmdratingsMin", group("txtRatings", 5, "1")},
    };
    show(firstStaff([&](std::int32_t k) { return isPlayer(k); }));
    const auto files = snapshot();
    for (const auto& [button, changed] : cases) {
        SCOPED_TRACE(button);
        // Boxes holding something else, so that each fill shows.
        for (const auto& [name, value] : changed)
            findControl<TextBox>(person(), name)->text = "x";
        const auto before = texts(person());
        ASSERT_TRUE(main->press(button, log));
        auto expected = before;
        for (const auto& [name, value] : changed)
            expected[name] = value;
        // Comparing the whole map, not just the group, also catches a button that fills a box it
        // should leave alone.
        EXPECT_EQ(texts(person()), expected);
    }
    // Only the mental "Set All to 20" commits.
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(snapshot(), files);
    EXPECT_FALSE(main->saveEnabled());
}

TEST_F(QuickSetTest, TheMentalSetAllTo20CommitsEveryPendingEdit)
{
    const std::int32_t k = firstStaff([&](std::int32_t s) { return isPlayer(s) && staffAt(s, 109, 1) != 1; });
    const auto before = snapshot();
    show(k);
    // The new value must differ from the stored one, or committing it would change no byte: 222
    // normally, 223 when 222 is already stored.
    controls().txtCaps.text = staffAt(k, 34, 1) == 222 ? "223" : "222";
    const std::int64_t caps = std::stoi(controls().txtCaps.text);
    ASSERT_TRUE(main->press("cmdMent20", log));
    EXPECT_TRUE(log.messages().empty());
    for (int m = 0; m < 8; ++m)
        EXPECT_EQ(controls().txtMental[std::size_t(m)].text, "20");
    // Nine one-byte writes are expected: the caps at offset 34, typed but not yet committed when
    // the button is pressed, and the eight mental attributes at 86 to 93. Any other changed byte
    // fails expectOnly.
    std::vector<Write> writes = {{Staff, k * StaffLength + 34, 1, caps}};
    for (int offset = 86; offset <= 93; ++offset)
        writes.push_back({Staff, k * StaffLength + offset, 1, 20});
    expectOnly(before, writes);
    EXPECT_TRUE(main->saveEnabled());
    EXPECT_STREQ(main->exitCaption(), "&Exit Without Saving");
}

TEST(DigitsOnly, OnlyTheTenDigitsPass)
{
    // All 256 byte values are tried. Where char is signed those above 127 turn negative, and they
    // must be refused as well.
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(digitAccepted(static_cast<char>(c)), c >= '0' && c <= '9') << c;
}

// Keys typed one by one into a box holding text, with `selected` of its characters selected.
std::string typeKeys(const TypingRule& rule, std::string text, std::size_t selected, std::string_view keys)
{
    // The rule decides on each key from the current length and selection, so a refused key takes
    // up no room and later keys still get their turn.
    for (const char key : keys) {
        if (!typedCharacterAccepted(rule, key, text.size(), selected))
            continue;
        if (static_cast<unsigned char>(key) < ' ')
            continue; // an editing key the box takes, which types nothing here
        // Any selection counts as the whole text, so selected must be 0 or the full length. The
        // first character typed replaces the text, after which nothing is selected and further
        // ones are appended.
        text = (selected ? std::string() : text) + key;
        selected = 0;
    }
    return text;
}

TEST(TypingRules, DigitsMaximumLengthAndWholeTextSelection)
{
    const TypingRule ability = personTypingRule("txtRatings(0)");
    EXPECT_EQ(typeKeys(ability, "", 0, "10"), "10");
    // The letter and the minus are refused; the backspace is accepted but types nothing, so the
    // text stays.
    EXPECT_EQ(typeKeys(ability, "10", 0, "a-\b"), "10");
    // A click selects the whole text, so the typed digit replaces it.
    ASSERT_TRUE(ability.selectsAllOnClick);
    EXPECT_EQ(typeKeys(ability, "15", 2, "9"), "9");
    EXPECT_EQ(typeKeys(ability, "123", 0, "4"), "123");
    EXPECT_EQ(typeKeys(ability, "123", 3, "4"), "4");

    struct Case {
        const char* box;
        const char* typed;
        const char* text;
    };
    // Limits count accepted characters, so "9x9" gives "99". The txtAtt boxes take digits without
    // a limit here, while txtMorale takes any character but no more than two, so "-5" fits and
    // "abc" loses its last letter.
    const Case cases[] = {
        {"txtRatings(1)", "12345", "123"},
        {"txtRatings(2)", "123456", "12345"},
        {"txtRatings(4)", "9x9", "99"},
        {"txtAtt(0)", "1x2-3.4", "1234"},
        {"txtAtt(41)", "123456789", "123456789"},
        {"txtStaffAtt(20)", "1234", "123"},
        {"txtMental(7)", "2500", "250"},
        {"txtPosition(11)", "123", "12"},
        {"txtDay", "31st", "31"},
        {"txtBirthyear", "19755", "1975"},
        {"txtCaps", "12.5", "125"},
        {"txtIntGoals", "100", "10"},
        {"txtMorale", "abc", "ab"},
        {"txtMorale", "-5", "-5"},
        {"txtFirstname", "Ab1-", "Ab1-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typeKeys(personTypingRule(c.box), "", 0, c.typed), c.text) << c.box << " " << c.typed;

    // Boxes without a rule take anything, unlimited.
    EXPECT_EQ(personTypingRule("txtCommon"), TypingRule{});
    // The attribute boxes run from 0 to 41, so 42 is the first index without a rule.
    EXPECT_EQ(personTypingRule("txtAtt(42)"), TypingRule{});
    // An editing key passes a box that takes any character, even a full one.
    EXPECT_TRUE(typedCharacterAccepted(personTypingRule("txtMorale"), '\b', 2, 0));
    // The box already holds two characters, its maximum, and none is selected to make room.
    EXPECT_FALSE(typedCharacterAccepted(personTypingRule("txtMorale"), 'x', 2, 0));
}

class ControlSettingTest : public PersonEditorTest {};

TEST_F(ControlSettingTest, TypedSettingsGoThroughTheBoxRuleAndSystemSettingsDoNot)
{
    show(firstStaff([&](std::int32_t k) { return isPlayer(k); }));
    struct Case {
        const char* setting;
        const char* box;
        const char* text;
    };
    // The name ends at the first equals sign, so "txtMorale=a=b" types "a=b", of which two
    // characters fit. Typing 12.5 into txtCaps drops the point and gives 125; with ":=" the text
    // goes in whole. Each setting replaces what the box held before.
    const Case cases[] = {
        {"txtAtt(5)=3x00", "txtAtt(5)", "300"},
        {"txtCaps=12.5", "txtCaps", "125"},
        {"txtCaps:=12.5", "txtCaps", "12.5"},
        {"txtRatings(1)=99999", "txtRatings(1)", "999"},
        {"txtRatings(1):=99999", "txtRatings(1)", "99999"},
        {"txtMorale=a=b", "txtMorale", "a="},
        {"txtIntGoals=", "txtIntGoals", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(applySetting(person(), c.setting), "") << c.setting;
        EXPECT_EQ(findControl<TextBox>(person(), c.box)->text, c.text) << c.setting;
    }

    // A list takes a row number, counted from 0, and -1 leaves it without a row.
    EXPECT_EQ(applySetting(person(), "cmbnations=2"), "");
    EXPECT_EQ(controls().cmbnations.row, 2);
    EXPECT_EQ(applySetting(person(), "cmbnations=-1"), "");
    EXPECT_EQ(controls().cmbnations.row, -1);
    // The box is set to the opposite of its present state, so the setting has an effect whichever
    // way the person shown has it.
    const bool ticked = controls().chkEuroSquadFlag.checked;
    EXPECT_EQ(applySetting(person(), std::string("chkEuroSquadFlag=") + (ticked ? "0" : "1")), "");
    EXPECT_EQ(controls().chkEuroSquadFlag.checked, !ticked);

    // Wrong settings change nothing.
    const auto before = texts(person());
    const int nation = controls().cmbnations.row;
    // Row 3 is refused though row 2 was accepted above, so the range is checked. Numbers must be
    // in their plain form, both as a value and as an index: "01" and "txtAtt(05)" are refused, not
    // read as 1 and 5.
    for (const char* wrong : {"txtNothing=1", "cmbnations=3", "cmbnations=x", "cmbnations=-2", "chkEuroSquadFlag=2",
                              "cmdSet=1", "picPlayer=1", "txtCaps", "=5", "lstFavClub=3", "cmbnations=",
                              "cmbnations=-0", "cmbnations=01", "cmbnations=+1", "cmbnations= 1", "cmbnations=0x1",
                              "lstFavClub=-0", "txtAtt(05)=1", "txtAtt(-0)=1", "txtAtt(+5)=1"})
        EXPECT_NE(applySetting(person(), wrong), "") << wrong;
    EXPECT_EQ(texts(person()), before);
    EXPECT_EQ(controls().cmbnations.row, nation);
}

TEST(PlainInteger, OnlyPlainDecimalDigitsAreANumber)
{
    // The lowest value is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would give a wider type. Its neighbours just outside the range must give no
    // value. The byte 0xB2 is a superscript two in cp1252, not one of the ten digits.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"0", 0}, {"7", 7}, {"-1", -1}, {"300", 300}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"", std::nullopt}, {"-", std::nullopt}, {"-0", std::nullopt}, {"00", std::nullopt}, {"010", std::nullopt},
        {"-05", std::nullopt}, {"+5", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt},
        {"0x10", std::nullopt}, {"1e3", std::nullopt}, {"5.0", std::nullopt}, {"--1", std::nullopt},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"\xb2", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parsePlainInteger(text), value) << '"' << text << '"';
}

TEST_F(ControlSettingTest, AClickOnAMentalOrRatingsBoxPutsThePreferenceEditingAway)
{
    // The order here is also the order in which hidden lists the names, so the results can be
    // compared as vectors.
    const std::vector<std::string> six = {"cmdSet", "cmbPlayers", "cmdSet2", "cmbClubs", "cmdSearClub",
                                          "cmdSearPlayr"};
    const auto showAll = [&] {
        for (const std::string& name : six)
            visitControl(person(), name, [](auto& c) { c.visible = true; });
    };
    const auto hidden = [&] {
        std::vector<std::string> names;
        for (const std::string& name : six)
            visitControl(person(), name, [&](auto& c) {
                if (!c.visible)
                    names.push_back(name);
            });
        return names;
    };
    showAll();
    person().click("txtMental(6)");
    EXPECT_EQ(hidden(), six);
    showAll();
    // A ratings box leaves the two search buttons visible, unlike a mental box, which hides all
    // six controls.
    person().click("txtRatings(0)");
    EXPECT_EQ(hidden(), (std::vector<std::string>{"cmdSet", "cmbPlayers", "cmdSet2", "cmbClubs"}));
    showAll();
    // None of these hides anything: two are boxes of other kinds, and "txtMental" without an index
    // does not count as a box of the group.
    person().click("txtCaps");
    person().click("txtMorale");
    person().click("txtMental");
    EXPECT_TRUE(hidden().empty());
    // Typing into a box begins with a click on it; the program setting a box does not.
    EXPECT_EQ(applySetting(person(), "txtMental(1):=5"), "");
    EXPECT_TRUE(hidden().empty());
    EXPECT_EQ(applySetting(person(), "txtMental(1)=5"), "");
    EXPECT_EQ(hidden(), six);
}

} // namespace
} // namespace velmora::test
