#pragma once

#include "batch/batch_form.h"
#include "forms/controls.h"
#include "import/table_import.h"
#include "workspace/messages.h"

#include <string>
#include <string_view>

namespace velmora {

class Workspace;

// The main window's "&File" item that asks for a table and opens the window.
inline constexpr const char* ImportTableMenuCaption = "&Import Table...";
inline constexpr const char* ImportWindowCaption = "Import Table";
inline constexpr const char* ImportDialogTitle = "Import a Table";
inline constexpr const char* ImportDialogFilter = "Exported tables (*.csv *.json);;All files (*)";
inline constexpr const char* ImportNothingText = "No value of the table differs from the save.";

struct ImportControls {
    Selector cmbKind{.row = 0};
    TextBox lblFile;
    ListBox lstPreview; // the changes, or the first problems instead
    TextBox lblCount;
    Button cmdApply{.caption = BatchApplyCaption, .enabled = false};
    Button cmdClose{.caption = BatchCloseCaption};
};

// The import window without widgets: the table chosen, which kind of record it holds, the preview of what it
// changes (or why it cannot be imported) and one step to apply it. Texts are Windows-1252 bytes.
class ImportForm : public ControlListing<ImportForm> {
public:
    ImportForm(Workspace& workspace, BatchForm::Apply apply) : m_workspace(workspace), m_apply(std::move(apply)) {}

    // A table chosen in the file dialog (a UTF-8 path): read, its kind taken from its headers, previewed. False,
    // with the message, when it cannot be read.
    bool open(const std::string& path, MessageSink& messages);
    // cmbKind chosen: the same table previewed as records of that kind.
    void kindChosen();
    // cmdApply: the table read and checked afresh, as the files may have changed, and written as one step.
    bool apply(MessageSink& messages);

    ExportKind kind() const;
    const BatchPreview& shownPreview() const { return m_preview; }
    ImportControls& controls() { return m_controls; }
    const ImportControls& controls() const { return m_controls; }

private:
    friend ControlListing<ImportForm>;
    template <class Controls, class F>
    static void forEachControlOf(Controls& c, F& f)
    {
        f(std::string_view("cmbKind"), c.cmbKind);
        f(std::string_view("lblFile"), c.lblFile);
        f(std::string_view("lstPreview"), c.lstPreview);
        f(std::string_view("lblCount"), c.lblCount);
        f(std::string_view("cmdApply"), c.cmdApply);
        f(std::string_view("cmdClose"), c.cmdClose);
    }

    TableFormat format() const;
    void preview();

    Workspace& m_workspace;
    BatchForm::Apply m_apply;
    ImportControls m_controls;
    std::string m_path; // UTF-8
    std::string m_text;
    BatchPreview m_preview;
};

// "12 changes in 3 records".
std::string importCount(const BatchPreview& preview);

} // namespace velmora
