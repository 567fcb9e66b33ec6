#include "scout/scout_form.h"

#include "person/person_search.h"
#include "scout/scout_search.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace velmora {
namespace {

// The number a minimum field holds, blanks around it allowed; nothing for a fraction or a value out of range.
std::optional<std::int16_t> wholeNumber(std::string_view text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value || *value != std::trunc(*value) || *value < INT16_MIN || *value > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

} // namespace

std::string scoutFieldMessage(std::string_view label)
{
    return "The minimum for \"" + std::string(label) + "\" must be a whole number from -32768 to 32767.";
}

ScoutForm::ScoutForm()
{
    reset();
}

std::string ScoutForm::controlName(const ScoutCriterion& c)
{
    return std::string(groupInfo(c.group).control) + "(" + std::to_string(c.index) + ")";
}

bool ScoutForm::readCriteria(MessageSink& messages)
{
    ScoutCriteria read = m_criteria;
    for (std::size_t k = 0; k < ScoutFieldCount; ++k) {
        const std::optional<std::int16_t> minimum = wholeNumber(m_controls.fields[k].text);
        if (!minimum) {
            // One message for the first field at fault, as a search that cannot run stops at its first message.
            messages.show(scoutFieldMessage(ScoutCriteriaTable[k].label));
            return false;
        }
        read.minima[k] = *minimum;
    }
    m_criteria = read;
    return true;
}

void ScoutForm::search(Workspace& workspace, PersonResults& results) const
{
    ScoutSearch(m_criteria, workspace, results);
}

bool ScoutForm::ok(Workspace& workspace, PersonResults& results, MessageSink& messages)
{
    if (!readCriteria(messages))
        return false;
    search(workspace, results);
    return true;
}

void ScoutForm::reset()
{
    for (TextBox& f : m_controls.fields)
        f.text = ScoutFieldStartText;
}

void ScoutForm::cancel()
{
    reset();
    m_controls.chkExpired.checked = false;
    m_controls.chkFreeTransfer.checked = false;
    m_controls.chkFreeTransfer.enabled = true;
    m_criteria.outOfContract = false;
    m_criteria.freeTransfer = false;
}

void ScoutForm::setFreeTransfer(bool ticked)
{
    m_controls.chkFreeTransfer.checked = ticked;
    m_criteria.freeTransfer = ticked;
}

void ScoutForm::clickExpired(bool ticked)
{
    if (!m_controls.chkExpired.enabled)
        return;
    m_controls.chkExpired.checked = ticked;
    m_criteria.outOfContract = ticked;
    // Unticking " Free Transfer" changes nothing on the person editor, so unticking it here needs no editor.
    if (ticked)
        setFreeTransfer(false);
    m_controls.chkFreeTransfer.enabled = !ticked;
}

void ScoutForm::clickFreeTransfer(bool ticked, PersonControls& person)
{
    if (!m_controls.chkFreeTransfer.enabled)
        return;
    setFreeTransfer(ticked);
    if (!ticked)
        return;
    // On the person editor the club shows empty, and neither the club nor the job can be chosen.
    person.cmbClub.enabled = false;
    person.cmbClub.row = -1;
    person.cmbClass.enabled = false;
}

} // namespace velmora
