#pragma once

#include "batch/batch_edit.h"
#include "forms/controls.h"
#include "workspace/messages.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

class Workspace;

// The main window's "&Player Functions" item that opens the window, and the person list's for its rows.
inline constexpr const char* BatchEditMenuCaption = "&Batch Edit...";
inline constexpr const char* BatchEditTheseCaption = "Batch Edit These...";
inline constexpr const char* BatchWindowCaption = "Batch Edit";
inline constexpr const char* BatchKindLabel = "&Records:";
inline constexpr const char* BatchFilterLabel = "&Where:";
inline constexpr const char* BatchSetLabel = "&Set:";
inline constexpr const char* BatchPreviewCaption = "&Preview";
inline constexpr const char* BatchApplyCaption = "&Apply";
inline constexpr const char* BatchCloseCaption = "&Close";
inline constexpr const char* BatchNothingToApplyText = "Nothing to apply: no value would change.";
inline constexpr std::array<ExportKind, 3> BatchKinds = {ExportKind::People, ExportKind::Clubs, ExportKind::Stadiums};
inline constexpr int BatchSetRows = 6;
// The preview lists this many changes, then how many more there are.
inline constexpr std::size_t BatchPreviewRows = 2000;

// The rows of a preview list, the same for a batch edit and an import: one a change ("Name: Field 12 -> 15"), the
// first BatchPreviewRows of them, then how many more.
std::vector<std::string> previewRows(const BatchPreview& preview);

struct BatchControls {
    Selector cmbKind{.row = 0};
    TextBox txtFilter;
    TextBox lblProblem; // what is wrong with the filter or an assignment, as the user types
    std::array<TextBox, BatchSetRows> txtSet;
    Button cmdPreview{.caption = BatchPreviewCaption};
    ListBox lstPreview;
    TextBox lblCount;
    Button cmdApply{.caption = BatchApplyCaption, .enabled = false};
    Button cmdClose{.caption = BatchCloseCaption};
};

// The batch edit window without widgets: a kind, a filter, assignments as rows, a preview of what they change and
// one step to apply it. Texts are Windows-1252 bytes.
class BatchForm : public ControlListing<BatchForm> {
public:
    // Writes a preview as one undo step of the given name; the main window's, which also marks the unsaved work.
    using Apply = std::function<bool(const BatchPreview&, const std::string&, MessageSink&)>;

    BatchForm(Workspace& workspace, Apply apply) : m_workspace(workspace), m_apply(std::move(apply)) {}

    ExportKind kind() const;
    // Filter, kind or an assignment typed into: the problem line follows at once; the preview is gone.
    void edited();
    // "Batch Edit These...": people, and a filter of exactly these staff indices.
    void takeRows(const std::vector<std::int32_t>& staff);
    // cmdPreview: the list of what would change, the count; Apply enabled when something would.
    void preview();
    // cmdApply: the edit worked out afresh and written as one step. False when nothing was written.
    bool apply(MessageSink& messages);

    const BatchPreview& shownPreview() const { return m_preview; }

    BatchControls& controls() { return m_controls; }
    const BatchControls& controls() const { return m_controls; }

private:
    friend ControlListing<BatchForm>;
    template <class Controls, class F>
    static void forEachControlOf(Controls& c, F& f)
    {
        f(std::string_view("cmbKind"), c.cmbKind);
        f(std::string_view("txtFilter"), c.txtFilter);
        f(std::string_view("lblProblem"), c.lblProblem);
        for (int k = 0; k < BatchSetRows; ++k) {
            const std::string name = "txtSet(" + std::to_string(k) + ")";
            f(std::string_view(name), c.txtSet[std::size_t(k)]);
        }
        f(std::string_view("cmdPreview"), c.cmdPreview);
        f(std::string_view("lstPreview"), c.lstPreview);
        f(std::string_view("lblCount"), c.lblCount);
        f(std::string_view("cmdApply"), c.cmdApply);
        f(std::string_view("cmdClose"), c.cmdClose);
    }

    std::vector<std::string> assignments() const; // UTF-8, the rows that hold any
    BatchPreview work(); // the preview of the boxes as they are; its problems on the problem line
    void showPreview();

    Workspace& m_workspace;
    Apply m_apply;
    BatchControls m_controls;
    BatchPreview m_preview;
};

} // namespace velmora
