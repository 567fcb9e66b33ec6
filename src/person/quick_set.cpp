/*
 * Finds a quick-set button by its exact control name and writes its fills, in order, into the text
 * boxes of the form.
 */
#include "person/quick_set.h"

#include "forms/control_settings.h"
#include "person/person_form.h"

namespace velmora {

const QuickSetButton* findQuickSetButton(std::string_view control)
{
    for (const QuickSetButton& b : QuickSetButtons)
        if (b.control == control)
            return &b;
    return nullptr;
}

void applyQuickSet(PersonForm& form, const QuickSetButton& button)
{
    for (const QuickSetFill& fill : button.fills) {
        if (fill.first < 0) {
            if (TextBox* box = findControl<TextBox>(form, fill.control))
                box->text = fill.value;
            continue;
        }
        for (int k = fill.first; k <= fill.last; ++k) {
            // Boxes of a group carry their index in the name: "txtAtt" and 3 give "txtAtt(3)". A
            // name without a text box is passed over.
            const std::string name = std::string(fill.control) + "(" + std::to_string(k) + ")";
            if (TextBox* box = findControl<TextBox>(form, name))
                box->text = fill.value;
        }
    }
}

} // namespace velmora
