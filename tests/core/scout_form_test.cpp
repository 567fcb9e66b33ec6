// The scout window's form: its controls as it loads, the fields a search cannot use, "Reset", "Cancel" and the
// clicks of the two status boxes.
#include "sample_save_test.h"
#include "scout_test_support.h"

#include "scout/scout_form.h"
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <string_view>
#include <variant>

namespace velmora::test {
namespace {

using Control = std::variant<const TextBox*, const CheckBox*, const Button*>;

// Gathers the controls in the order the form visits them, which the load test relies on. The
// pointer type passed in picks the variant's alternative. Names are copied, but the pointers lead
// into the form, so it must outlive the list.
std::vector<std::pair<std::string, Control>> controlsOf(const ScoutForm& form)
{
    std::vector<std::pair<std::string, Control>> all;
    form.forEachControl([&](std::string_view name, const auto& c) { all.emplace_back(std::string(name), &c); });
    return all;
}

// Looks a criterion up by the control name the form derives for it. An unknown name throws with
// that name in the message, so a misspelt control in a test cannot pass for another field.
const ScoutCriterion& criterionNamed(std::string_view control)
{
    for (const ScoutCriterion& c : ScoutCriteriaTable)
        if (ScoutForm::controlName(c) == control)
            return c;
    throw std::invalid_argument(std::string(control));
}

std::vector<std::string> fieldTexts(const ScoutForm& form)
{
    std::vector<std::string> texts;
    for (const TextBox& f : form.controls().fields)
        texts.push_back(f.text);
    return texts;
}

// Comparing with this checks the number of fields as well as their texts, since vectors of
// different length are unequal.
const std::vector<std::string> AllZero(57, "0");

TEST(ScoutFormControls, LoadWithEveryFieldAtZeroTheBoxesUntickedAndTheButtonsCaptioned)
{
    const ScoutForm form;
    const auto controls = controlsOf(form);
    // 62 controls: the text fields at 0 to 56, the check boxes at 57 and 58, the buttons at 59 to
    // 61. The fixed indexes below depend on this, so a wrong count ends the test.
    ASSERT_EQ(controls.size(), 57u + 2 + 3);
    for (std::size_t k = 0; k < ScoutFieldCases.size(); ++k) {
        SCOPED_TRACE(ScoutFieldCases[k].control);
        EXPECT_EQ(controls[k].first, ScoutFieldCases[k].control);
        // Asserted first because std::get throws when the variant holds another kind of control.
        ASSERT_TRUE(std::holds_alternative<const TextBox*>(controls[k].second));
        EXPECT_EQ(std::get<const TextBox*>(controls[k].second)->text, "0");
        const ScoutCriterion& c = criterionNamed(ScoutFieldCases[k].control);
        EXPECT_EQ(c.label, ScoutFieldCases[k].label);
        EXPECT_EQ(c.maxLength, ScoutFieldCases[k].maxLength);
    }
    const char* boxes[] = {"chkFreeTransfer", "chkExpired"};
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(controls[57 + k].first, boxes[k]);
        const CheckBox* box = std::get<const CheckBox*>(controls[57 + k].second);
        EXPECT_FALSE(box->checked);
        EXPECT_TRUE(box->enabled);
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdOk", "O&k"}, {"cmdReset", "Reset"}, {"cmdCancel", "Cancel"}};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(controls[59 + k].first, buttons[k].first);
        EXPECT_EQ(std::get<const Button*>(controls[59 + k].second)->caption, buttons[k].second);
    }
    EXPECT_FALSE(form.criteria().freeTransfer);
    EXPECT_FALSE(form.criteria().outOfContract);
    EXPECT_STREQ(ScoutCaption, "Scout For Players/Staff");
    EXPECT_STREQ(ScoutAttributeTooltip, "How good he is at recognising players in good positions.");
}

TEST(ScoutFormClicks, OutOfContractUnticksAndDisablesFreeTransferAndEnablesItAgainWhenUnticked)
{
    ScoutForm form;
    PersonControls person;
    // Ticked first so that the unticking below is a real change and not just the state the form
    // loads with.
    form.clickFreeTransfer(true, person);
    ASSERT_TRUE(form.criteria().freeTransfer);

    form.clickExpired(true);
    EXPECT_TRUE(form.controls().chkExpired.checked);
    EXPECT_TRUE(form.criteria().outOfContract);
    EXPECT_FALSE(form.controls().chkFreeTransfer.checked);
    EXPECT_FALSE(form.controls().chkFreeTransfer.enabled);
    EXPECT_FALSE(form.criteria().freeTransfer);

    // A disabled box takes no click.
    form.clickFreeTransfer(true, person);
    EXPECT_FALSE(form.controls().chkFreeTransfer.checked);
    EXPECT_FALSE(form.criteria().freeTransfer);

    form.clickExpired(false);
    EXPECT_FALSE(form.criteria().outOfContract);
    EXPECT_TRUE(form.controls().chkFreeTransfer.enabled);
    // The box can be used again, but the tick it had before the contract click does not come back.
    EXPECT_FALSE(form.controls().chkFreeTransfer.checked);
}

TEST(ScoutFormClicks, FreeTransferClearsAndDisablesTheClubAndDisablesTheJobAndUntickingLeavesThem)
{
    ScoutForm form;
    PersonControls person;
    // Both selectors start enabled with a row chosen, so each effect shows: the club goes from row
    // 4 to -1, while the job keeps row 2 and is only disabled.
    person.cmbClub = Selector{.row = 4, .enabled = true};
    person.cmbClass = Selector{.row = 2, .enabled = true};

    form.clickFreeTransfer(true, person);
    EXPECT_TRUE(form.controls().chkFreeTransfer.checked);
    EXPECT_TRUE(form.criteria().freeTransfer);
    EXPECT_EQ(person.cmbClub.row, -1);
    EXPECT_FALSE(person.cmbClub.enabled);
    EXPECT_FALSE(person.cmbClass.enabled);
    EXPECT_EQ(person.cmbClass.row, 2);

    person.cmbClub.row = 1; // a person shown meanwhile
    form.clickFreeTransfer(false, person);
    EXPECT_FALSE(form.criteria().freeTransfer);
    // Row 1 would be -1 again if unticking also cleared the club.
    EXPECT_EQ(person.cmbClub.row, 1);
    EXPECT_FALSE(person.cmbClub.enabled);
    EXPECT_FALSE(person.cmbClass.enabled);
}

// Opens the sample save and runs one search with the form as it loads. The rows of that search are
// the baseline: a test that expects no search, or a search without limits, compares with them.
class ScoutFormTest : public OpenSampleSaveTest {
protected:
    void SetUp() override
    {
        OpenSampleSaveTest::SetUp();
        // A failed assertion in the base class only returns from the base SetUp. Without this
        // check the search below would run on a workspace that did not open.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(form.ok(ws, results, log));
        // Kept as a copy, since later searches in a test write to the same results.
        allZeroRows = results.rows();
    }

    // Returns the form's own text box, so assigning to its text stands for typing into the form.
    TextBox& field(std::string_view control) { return form.field(criterionNamed(control)); }

    ScoutForm form;
    PersonResults results;
    PersonControls person;
    MessageLog log;
    std::vector<std::string> allZeroRows;
};

TEST_F(ScoutFormTest, AFieldThatHoldsNoWholeNumberIsNamedAndNothingIsSearched)
{
    // 32768 and -32769 lie one past either end of the range. "1.5" and "5x" begin with a valid
    // number, so reading only the leading digits would wrongly accept them as 1 and 5.
    for (const char* text : {"", " ", "abc", "1.5", "32768", "-32769", "5x", "--1"}) {
        SCOPED_TRACE(text);
        // A new log for each text, so that the exact comparison below sees this round's message
        // alone.
        MessageLog messages;
        field("txtRating(0)").text = "999"; // would list nobody
        field("txtVis(22)").text = text;

        EXPECT_FALSE(form.ok(ws, results, messages));
        const std::string expected = "The minimum for \"Aggression\" must be a whole number from -32768 to 32767.";
        EXPECT_EQ(messages.messages(), std::vector<std::string>{expected});
        // The 999 typed above is a valid minimum that would change the list, so unchanged rows
        // show that no search ran.
        EXPECT_EQ(results.rows(), allZeroRows);
        // Both fields go back to zero so that the next round starts with no other limit or bad
        // text.
        field("txtVis(22)").text = "0";
        field("txtRating(0)").text = "0";
    }
}

TEST_F(ScoutFormTest, TwoBadFieldsGiveOneMessageForTheFirst)
{
    // The order of the form's fields decides which one is named, not the order of typing: this
    // field is filled in first, yet the message is about the other.
    field("txtPositions(11)").text = "x";
    field("txtMental(0)").text = "";
    EXPECT_FALSE(form.ok(ws, results, log));
    EXPECT_EQ(log.messages(), std::vector<std::string>{
                                  "The minimum for \"Adaptibility\" must be a whole number from -32768 to 32767."});
}

TEST_F(ScoutFormTest, WholeNumbersAcrossTheRangeAreMinima)
{
    // A minimum of zero or less lets every byte value through.
    for (const char* text : {"-32768", " -1 ", "+0", "0"}) {
        SCOPED_TRACE(text);
        field("txtVis(0)").text = text;
        field("txtRating(3)").text = text;
        EXPECT_TRUE(form.ok(ws, results, log));
        EXPECT_TRUE(log.messages().empty());
        EXPECT_EQ(results.rows(), allZeroRows);
    }
    // The upper end is still a valid number, so the search runs and logs nothing, but no byte
    // value reaches it. An empty outcome is one row of text, not an empty list.
    field("txtRating(3)").text = "32767";
    EXPECT_TRUE(form.ok(ws, results, log));
    EXPECT_EQ(results.rows(), std::vector<std::string>{"No Matches"});
    EXPECT_EQ(form.criteria().minima[3], 32767);
}

TEST_F(ScoutFormTest, ResetPutsEveryFieldToZeroAndLeavesTheBoxesTicked)
{
    for (TextBox& f : form.controls().fields)
        f.text = "12";
    form.clickExpired(true);
    // Searching with 12 in each field means the reset is tried after a search has read the fields,
    // not only after typing.
    ASSERT_TRUE(form.ok(ws, results, log));

    form.reset();

    EXPECT_EQ(fieldTexts(form), AllZero);
    EXPECT_TRUE(form.controls().chkExpired.checked);
    EXPECT_TRUE(form.criteria().outOfContract);
    // The contract box is still ticked, so the free transfer box must stay disabled; a reset that
    // enabled it would let both filters be on together.
    EXPECT_FALSE(form.controls().chkFreeTransfer.enabled);
}

TEST_F(ScoutFormTest, CancelLeavesTheFormAsItLoadsWithBothFiltersOff)
{
    field("txtRating(0)").text = "150";
    // This click has to come before the contract click, which disables the free transfer box and
    // would make it ignored.
    form.clickFreeTransfer(true, person);
    form.clickExpired(true);
    // Copied after the free transfer click has already cleared the club, so the check below
    // expects cancelling to leave the row at -1 and not to bring an earlier choice back.
    const Selector club = person.cmbClub;

    form.cancel();

    EXPECT_EQ(fieldTexts(form), AllZero);
    EXPECT_FALSE(form.controls().chkExpired.checked);
    EXPECT_FALSE(form.controls().chkFreeTransfer.checked);
    EXPECT_TRUE(form.controls().chkFreeTransfer.enabled);
    EXPECT_FALSE(form.criteria().outOfContract);
    EXPECT_FALSE(form.criteria().freeTransfer);
    EXPECT_EQ(person.cmbClub.row, club.row);
    // The next search lists as one with nothing ticked does.
    ASSERT_TRUE(form.ok(ws, results, log));
    // Equal to the baseline only if the minimum of 150 and both filters are gone from the search
    // itself, not just from the controls.
    EXPECT_EQ(results.rows(), allZeroRows);
}

} // namespace
} // namespace velmora::test
