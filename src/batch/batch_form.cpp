/*
 * Turns the contents of the batch edit boxes into a preview, and a preview into one written step,
 * without touching a widget. Typing goes through edited(), which only parses and drops the last
 * preview; preview() and apply() both call work(), which computes a fresh BatchPreview from the
 * boxes. m_preview is the state they share, and showPreview() derives the list, the count line and
 * the Apply button from it, so it runs after each new result.
 */
#include "batch/batch_form.h"

#include "records/cp1252.h"
#include "workspace/record_tables.h"

namespace velmora {
namespace {

std::string plural(std::int64_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

} // namespace

std::vector<std::string> previewRows(const BatchPreview& p)
{
    std::vector<std::string> rows;
    for (const FieldChange& c : p.changes) {
        // The check comes before the row is added: 2000 changes give 2000 rows and no tail, 2001
        // give 2000 rows and "... and 1 more change".
        if (rows.size() == BatchPreviewRows) {
            rows.push_back("... and " + plural(std::int64_t(p.changes.size() - BatchPreviewRows), "more change",
                                               "more changes"));
            break;
        }
        const std::string who = c.name.empty() ? std::string(recordTable(c.component)->label) + " " +
                                                     std::to_string(c.record)
                                               : c.name;
        rows.push_back(who + ": " + fieldLabel(c) + " " + c.before + " -> " + c.after);
    }
    return rows;
}

ExportKind BatchForm::kind() const
{
    // The row is used directly as an index into BatchKinds, so the selector has to list the kinds
    // in that order. No selection (-1) or a row past the end counts as People.
    const int row = m_controls.cmbKind.row;
    return row >= 0 && std::size_t(row) < BatchKinds.size() ? BatchKinds[std::size_t(row)] : ExportKind::People;
}

std::vector<std::string> BatchForm::assignments() const
{
    // Rows of only spaces and tabs are skipped, so gaps between assignments do no harm, and the
    // rest keep their order.
    std::vector<std::string> sets;
    for (const TextBox& box : m_controls.txtSet)
        if (box.text.find_first_not_of(" \t") != std::string::npos)
            sets.push_back(cp1252::toUtf8(box.text));
    return sets;
}

BatchPreview BatchForm::work()
{
    const std::vector<std::string> sets = assignments();
    // Clearing the lone no-assignment problem below also makes p.ok() true, so showPreview() goes
    // on to the count line instead of stopping early.
    BatchPreview p = previewBatchEdit(m_workspace, kind(), cp1252::toUtf8(m_controls.txtFilter.text), sets);
    // While no assignment is typed, the problem line is about the filter alone.
    if (sets.empty() && p.problems.size() == 1 && p.problems.front() == NoAssignmentMessage)
        p.problems.clear();
    std::string problems;
    for (const std::string& problem : p.problems)
        problems += (problems.empty() ? "" : " ") + problem;
    m_controls.lblProblem.text = cp1252::fromUtf8(problems);
    return p;
}

void BatchForm::edited()
{
    // Only the parse matters here; the filter is matched once the user asks for the preview.
    BatchWorld world(m_workspace);
    // The filter goes in as typed because parse takes Windows-1252; assignments() has already
    // converted its rows to UTF-8, so they are turned back below.
    const BatchFilter filter = BatchFilter::parse(kind(), m_controls.txtFilter.text, world);
    std::string problems = filter.ok() ? std::string() : filter.error()->message;
    for (const std::string& typed : assignments()) {
        std::string why;
        if (!parseAssignment(kind(), cp1252::fromUtf8(typed), why))
            problems += (problems.empty() ? "" : " ") + why;
    }
    m_controls.lblProblem.text = cp1252::fromUtf8(problems);
    // The old preview no longer matches the boxes, so the list, the count and Apply go with it.
    m_preview = BatchPreview();
    m_controls.lstPreview.rows.clear();
    m_controls.lblCount.text.clear();
    m_controls.cmdApply.enabled = false;
}

void BatchForm::takeRows(const std::vector<std::int32_t>& staff)
{
    // Row 0 is People in BatchKinds, the kind that staff indices belong to.
    m_controls.cmbKind.row = 0;
    std::string filter = "Index in (";
    for (std::size_t k = 0; k < staff.size(); ++k)
        filter += (k == 0 ? "" : ", ") + std::to_string(staff[k]);
    // Staff 4 and 9 give "Index in (4, 9)"; an empty selection gets the single index -1 rather
    // than empty parentheses.
    m_controls.txtFilter.text = staff.empty() ? "Index in (-1)" : filter + ")";
    edited();
}

void BatchForm::preview()
{
    m_preview = work();
    showPreview();
}

void BatchForm::showPreview()
{
    ListBox& list = m_controls.lstPreview;
    list.rows.clear();
    list.row = -1;
    const BatchPreview& p = m_preview;
    m_controls.cmdApply.enabled = p.ok() && !p.writes().empty();
    if (!p.ok()) {
        m_controls.lblCount.text.clear();
        return;
    }
    list.rows = previewRows(p);
    std::string count = plural(p.matched, recordNoun(kind()), kindName(kind())) + " match; " +
                        plural(std::int64_t(p.changes.size()), "value changes", "values change") + " in " +
                        plural(p.changedRecords(), recordNoun(kind()), kindName(kind()));
    if (p.stopped > 0)
        count += "; " + plural(p.stopped, "value", "values") + " stopped at the range";
    m_controls.lblCount.text = count + ".";
}

bool BatchForm::apply(MessageSink& messages)
{
    // The files may have changed since the preview: what is written is worked out now.
    m_preview = work();
    if (!m_preview.ok()) {
        showPreview();
        return false;
    }
    if (m_preview.writes().empty()) {
        showPreview();
        // Set after showPreview(), which writes its own count line.
        m_controls.lblCount.text = BatchNothingToApplyText;
        return false;
    }
    // The name needs the record count, so it is built before m_preview is reset.
    const std::string step = batchEditStepName(kind(), m_preview.changedRecords());
    const bool written = m_apply(m_preview, step, messages);
    // Reset whether or not the write succeeded. An empty preview is ok but has no writes, so
    // showPreview() empties the list and turns Apply off; its count line is then replaced.
    m_preview = BatchPreview();
    showPreview();
    m_controls.lblCount.text = written ? step + ": done." : std::string();
    return written;
}

} // namespace velmora
