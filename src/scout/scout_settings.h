#pragma once

#include "forms/control_settings.h"
#include "scout/scout_form.h"

#include <string_view>
#include <vector>

namespace velmora {

// A minimum field takes any typed character up to its length; the search judges what was typed.
inline TypingRule scoutTypingRule(const ScoutCriterion& c)
{
    return {.maxLength = std::size_t(c.maxLength)};
}

// The scout's controls as the command line and scripts set them by name (see applySetting): a field takes typed
// text up to its length, a check box's click has the window's effects, on the person editor too.
class ScoutSettings {
public:
    ScoutSettings(ScoutForm& scout, PersonControls& person) : m_scout(scout), m_person(person) {}

    template <class F>
    void forEachControl(F&& f)
    {
        m_scout.forEachControl(f);
    }

    TypingRule typingRule(std::string_view name) const
    {
        for (const ScoutCriterion& c : ScoutCriteriaTable)
            if (ScoutForm::controlName(c) == name)
                return scoutTypingRule(c);
        return {};
    }

    // A box's click, once its tick has changed: the form makes the change itself, so it is undone first, and a box
    // the form keeps disabled then stays as it was.
    void click(std::string_view name)
    {
        ScoutControls& c = m_scout.controls();
        if (name == "chkExpired") {
            c.chkExpired.checked = !c.chkExpired.checked;
            m_scout.clickExpired(!c.chkExpired.checked);
        } else if (name == "chkFreeTransfer") {
            c.chkFreeTransfer.checked = !c.chkFreeTransfer.checked;
            m_scout.clickFreeTransfer(!c.chkFreeTransfer.checked, m_person);
        }
    }

    std::vector<std::string_view> selectorRows(std::string_view) const { return {}; }

private:
    ScoutForm& m_scout;
    PersonControls& m_person;
};

} // namespace velmora
