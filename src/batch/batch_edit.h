#pragma once

#include "batch/batch_filter.h"
#include "batch/batch_preview.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class MessageSink;

inline constexpr const char* NoAssignmentMessage = "Give at least one assignment, such as Caps=10.";

// One assignment of a batch edit: FIELD=VALUE, FIELD+=N or FIELD-=N.
struct BatchAssignment {
    enum class Op : std::uint8_t { Set, Add, Subtract } op = Op::Set;
    BatchTerm term;
    std::int64_t number = 0;
    std::string text; // Windows-1252, for a text field
    ChangeRule rule;  // of the term's column (of the player's for a value of either record)
    ChangeRule otherRule;
};

// Reads "FIELD=VALUE" (Windows-1252) for records of kind; on failure `error` says why (UTF-8). A link field, a
// worked-out value, "=" outside the field's range and "+=" on a text are refused here, before anything is written.
std::optional<BatchAssignment> parseAssignment(ExportKind kind, std::string_view text, std::string& error);

// Turns a filter and assignments into the preview of their writes, over the world as it is now.
BatchPreview previewBatch(BatchWorld& world, const BatchFilter& filter, const std::vector<BatchAssignment>& sets);

// "Batch Edit of 312 people"
std::string batchEditStepName(ExportKind kind, std::int64_t records);

// The whole edit as a window or the command line gives it: the filter and each assignment as typed (UTF-8).
// Every mistake goes into the preview's problems; nothing is written.
BatchPreview previewBatchEdit(Workspace& ws, ExportKind kind, std::string_view filterUtf8,
                              const std::vector<std::string>& assignmentsUtf8);

} // namespace velmora
