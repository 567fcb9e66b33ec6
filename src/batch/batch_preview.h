#pragma once

#include "changes/field_changes.h"
#include "workspace/container.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

class Workspace;
class MessageSink;

// How often one column changes in a preview, and how many of its values were held at the column's range.
struct ColumnTally {
    std::string column; // the export's column name
    std::int64_t changed = 0;
    std::int64_t stopped = 0;
};

// What a change of many records would write, worked out before anything is written: the whole new records, the
// field changes they make (as the change list would list them once written) and counts per column. A batch edit
// and an import both fill one; applying it writes its records in one undo step.
class BatchPreview {
public:
    std::int64_t matched = 0; // records of the kind the change was asked of
    std::vector<FieldChange> changes;
    std::vector<ColumnTally> columns;
    std::int64_t stopped = 0; // values held at a range, over all columns
    // Why the change cannot be made (UTF-8); a preview with any is never applied.
    std::vector<std::string> problems;

    struct Write {
        Component component;
        std::int64_t index;
        std::size_t offset; // of its bytes in bytes()
        std::size_t length;
    };
    // Adds a record as it will be written, with the changes from its stored bytes; the changes' names are
    // filled later (DisplayNames::fill). Writes come in the order they are added.
    void addWrite(Component c, std::int64_t index, std::span<const std::uint8_t> before,
                  std::span<const std::uint8_t> after);
    ColumnTally& tally(std::string_view column);
    const std::vector<Write>& writes() const { return m_writes; }
    std::span<const std::uint8_t> bytesOf(const Write& w) const
    {
        return std::span(m_bytes).subspan(w.offset, w.length);
    }
    // The records of the kind that change.
    std::int64_t changedRecords() const { return m_changedRecords; }
    void countChangedRecord() { ++m_changedRecords; }
    bool ok() const { return problems.empty(); }

private:
    std::vector<Write> m_writes;
    std::vector<std::uint8_t> m_bytes;
    std::int64_t m_changedRecords = 0;
};

// "Batch Edit of 312 people": what the Edit menu calls the step of applying a preview.
std::string batchStepName(std::string_view action, std::int64_t records, std::string_view one, std::string_view many);

// Writes every record of the preview through Workspace::writeRecord in one undo step named stepName, marking the
// clubs changed when it writes clubs or stadiums. A write that fails is reported and what was written is taken
// back, so the files hold either all of the preview or none of it. False when anything was not written.
bool applyPreview(Workspace& ws, const BatchPreview& preview, const std::string& stepName, MessageSink& out);

} // namespace velmora
