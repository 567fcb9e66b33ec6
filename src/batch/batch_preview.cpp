/*
 * Gathers the records a change would write and later writes them as one undo step. addWrite()
 * appends each record's new bytes to one shared buffer and its field changes to the common list;
 * applyPreview() walks the writes in the order they were added and undoes the step if one fails.
 */
#include "batch/batch_preview.h"

#include "workspace/messages.h"
#include "workspace/record_tables.h"
#include "workspace/workspace.h"

#include <algorithm>

namespace velmora {

// Followed by the file, " record " and its index, and ".".
inline constexpr const char* BatchNotWrittenMessage = "The batch edit could not write ";
inline constexpr const char* BatchNotPutBackMessage =
    "The records the batch edit had written could not all be put back: undo the batch edit from the Edit menu.";

void BatchPreview::addWrite(Component c, std::int64_t index, std::span<const std::uint8_t> before,
                            std::span<const std::uint8_t> after)
{
    // Only the entries from here on belong to this record; earlier ones keep their index.
    const std::size_t first = changes.size();
    compareRecords(*recordTable(c), before, after, changes);
    for (std::size_t k = first; k < changes.size(); ++k)
        changes[k].record = index;
    // The offset is taken before the bytes are appended: with 100 bytes held, a 20-byte record
    // gets offset 100.
    m_writes.push_back({c, index, m_bytes.size(), after.size()});
    m_bytes.insert(m_bytes.end(), after.begin(), after.end());
}

// The reference holds only until another new column is added, which may move the vector's storage.
ColumnTally& BatchPreview::tally(std::string_view column)
{
    for (ColumnTally& t : columns)
        if (t.column == column)
            return t;
    columns.push_back({std::string(column)});
    return columns.back();
}

std::string batchStepName(std::string_view action, std::int64_t records, std::string_view one, std::string_view many)
{
    return std::string(action) + " of " + std::to_string(records) + " " + std::string(records == 1 ? one : many);
}

bool applyPreview(Workspace& ws, const BatchPreview& preview, const std::string& stepName, MessageSink& out)
{
    // Without writes this is a success, with problems a failure; neither opens a step.
    if (!preview.ok() || preview.writes().empty())
        return preview.ok();
    bool failed = false;
    {
        // The block closes the step before the undo below looks for it.
        JournalScope step(ws.journal(), stepName);
        for (const BatchPreview::Write& w : preview.writes()) {
            if (!ws.writeRecord(w.component, w.index, preview.bytesOf(w))) {
                out.show(BatchNotWrittenMessage + std::string(info(w.component).fileName) + " record " +
                         std::to_string(w.index) + ".");
                failed = true;
                break;
            }
            if (w.component == Component::Club || w.component == Component::Stadium)
                ws.dirtyFlags().ClubsChanged = true;
        }
    }
    // The name check keeps a differently named earlier step from being undone.
    if (failed && ws.journal().canUndo() && ws.journal().undoName() == stepName) {
        const Journal::Outcome undone = ws.journal().undo(ws);
        if (!undone.done)
            out.show(BatchNotPutBackMessage);
    }
    return !failed;
}

} // namespace velmora
