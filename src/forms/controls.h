#pragma once

#include <string>
#include <vector>

// The state of a window's controls as the core keeps it, without widgets. A form model owns its controls and lists
// them by control name ("txtCaps", "txtAtt(5)"); the Qt windows bind a widget of the same objectName to each, and
// the command line reports and sets them by the same names.
namespace velmora {

struct TextBox {
    std::string text; // Windows-1252
    bool enabled = true;
    bool visible = true;
    // The characters the user typed into text that Windows-1252 lacks (UTF-8); set where typed text enters the core,
    // so that a commit can refuse them by name instead of storing what stands for them in text.
    std::string unheld;
};

// A combo box whose rows come from a list the form names (a reference list or a fixed list); only the selected row
// is state. -1 is no selection.
struct Selector {
    int row = -1;
    bool enabled = true;
    bool visible = true;
};

// A combo box whose edit part the user can also type into: the text is state of its own. Typing clears the
// selection; selecting a row puts that row's text into the edit part.
struct EditableSelector : Selector {
    std::string text; // Windows-1252
};

struct CheckBox {
    bool checked = false;
    bool enabled = true;
    bool visible = true;
};

struct Button {
    std::string caption;
    bool enabled = true;
    bool visible = true;
};

// A list box that shows its own rows.
struct ListBox {
    std::vector<std::string> rows;
    int row = -1;
    bool enabled = true;
    bool visible = true;
};

// A frame or picture box that only shows or hides what it holds.
struct Panel {
    bool visible = true;
};

// Gives a form forEachControl(f), f(name, control), for changing its controls and for reading them, from the one
// listing of them it keeps: a static Form::forEachControlOf(controls, f) that takes either. The name is valid
// during the call only.
template <class Form>
class ControlListing {
public:
    template <class F>
    void forEachControl(F&& f)
    {
        Form::forEachControlOf(static_cast<Form&>(*this).controls(), f);
    }
    template <class F>
    void forEachControl(F&& f) const
    {
        Form::forEachControlOf(static_cast<const Form&>(*this).controls(), f);
    }
};

} // namespace velmora
