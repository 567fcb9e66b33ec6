#pragma once

// The marks of unsaved work belong to the main window; a form below it that edits the save tells it which of these
// its action was, and the main window sets the marks.
namespace velmora {

// Operations that leave unsaved work behind; each marks the two indicators its own way.
enum class Edit {
    PersonUpdate,
    BulkFunction,       // every Player Functions item but "Set Attributes to 127"
    SetAttributesTo127,
    PreferenceUpdate,
    ClubUpdate,
    ClubListUpdate,
};

} // namespace velmora
