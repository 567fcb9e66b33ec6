/*
 * Runs the import window: it reads a table file, guesses which kind of record it holds, shows what
 * importing would change, and applies that on request. open() stores path and text and selects the
 * kind, and preview() derives the list, the count and the state of the Apply button from them.
 * apply() reads the file again and previews it before handing the result to m_apply.
 */
#include "import/import_form.h"

#include "records/cp1252.h"

namespace velmora {
namespace {

std::filesystem::path pathOf(const std::string& utf8)
{
    // Going through u8string makes the path read the bytes as UTF-8 on every platform, whatever
    // the narrow encoding is.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string plural(std::int64_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The kind the table's headers belong to: the first whose columns hold all of them. Only the headers are read: the
// first line of a CSV table, the first row of a JSON one.
ExportKind kindOfTable(Workspace& ws, const std::string& text, TableFormat format)
{
    const std::size_t end = text.find(format == TableFormat::Csv ? '\n' : '}');
    // A JSON table is cut after its first object and closed with "]", so that the piece is an
    // array of one row. Text without the end mark is tried whole.
    const std::string headers = end == std::string::npos ? text
                                : format == TableFormat::Csv ? text.substr(0, end + 1)
                                                             : text.substr(0, end + 1) + "]";
    for (const ExportKindName& k : ExportKinds)
        if (previewImport(ws, k.kind, headers, format).ok())
            return k.kind;
    // When no kind fits, People is the fallback, and the preview then lists the problems found for
    // it.
    return ExportKind::People;
}

} // namespace

std::string importCount(const BatchPreview& preview)
{
    return plural(std::int64_t(preview.changes.size()), "change", "changes") + " in "
           + plural(preview.changedRecords(), "record", "records");
}

ExportKind ImportForm::kind() const
{
    // Row -1, no selection, also gives People, so the index never leaves ExportKinds.
    const int row = m_controls.cmbKind.row;
    return row >= 0 && std::size_t(row) < ExportKinds.size() ? ExportKinds[std::size_t(row)].kind : ExportKind::People;
}

TableFormat ImportForm::format() const
{
    return m_path.ends_with(".json") || m_path.ends_with(".JSON") ? TableFormat::Json : TableFormat::Csv;
}

bool ImportForm::open(const std::string& path, MessageSink& messages)
{
    std::string why;
    // A failed read returns before any member changes, so the table opened earlier stays in place
    // with its preview.
    std::optional<std::string> text = readTableFile(pathOf(path), why);
    if (!text) {
        messages.show(why);
        return false;
    }
    m_path = path;
    m_text = std::move(*text);
    m_controls.lblFile.text = cp1252::fromUtf8(path);
    const ExportKind guessed = kindOfTable(m_workspace, m_text, format());
    // The selector's rows follow the order of ExportKinds, which kind() relies on when it turns
    // the row back into a kind.
    for (std::size_t k = 0; k < ExportKinds.size(); ++k)
        if (ExportKinds[k].kind == guessed)
            m_controls.cmbKind.row = int(k);
    preview();
    return true;
}

void ImportForm::kindChosen()
{
    // Uses the text already held; the file is not read again for a change of kind.
    preview();
}

void ImportForm::preview()
{
    m_preview = previewImport(m_workspace, kind(), m_text, format());
    ListBox& list = m_controls.lstPreview;
    list.row = -1;
    list.rows.clear();
    // A table without problems may still hold nothing to write, and then the button stays disabled
    // as well.
    m_controls.cmdApply.enabled = m_preview.ok() && !m_preview.writes().empty();
    if (!m_preview.ok()) {
        for (const std::string& problem : m_preview.problems)
            list.rows.push_back(cp1252::fromUtf8(problem));
        m_controls.lblCount.text = "Nothing can be imported until the table is put right.";
        return;
    }
    list.rows = previewRows(m_preview);
    m_controls.lblCount.text = m_preview.writes().empty() ? std::string(ImportNothingText)
                                                          : importCount(m_preview) + ".";
}

bool ImportForm::apply(MessageSink& messages)
{
    std::string why;
    // The file may have been saved again since it was opened, so what gets applied is its present
    // content, not the text previewed earlier.
    std::optional<std::string> text = readTableFile(pathOf(m_path), why);
    if (!text) {
        messages.show(why);
        return false;
    }
    m_text = std::move(*text);
    preview();
    // No message is shown here: the preview just made already tells in the list or the count why
    // nothing is applied.
    if (!m_preview.ok() || m_preview.writes().empty())
        return false;
    // The name is taken before the write because the preview after it replaces m_preview.
    const std::string step = importStepName(m_preview);
    const bool written = m_apply(m_preview, step, messages);
    // Compares the table with the records as they stand after the attempt. It also sets the button
    // and the count, so the two lines below must follow it to have effect; the button then stays
    // disabled until a file is opened or a kind chosen.
    preview();
    m_controls.cmdApply.enabled = false;
    m_controls.lblCount.text = written ? step + ": done." : std::string();
    return written;
}

} // namespace velmora
