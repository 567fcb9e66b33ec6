#pragma once

// Captions and texts of the start window and the main window, as the user sees them. Mnemonics are marked with &.
namespace velmora::shell {

inline constexpr const char* LoaderCaption = "Torvin's Velmora Save Game Editor";
inline constexpr const char* OpenCaption = "Ope&n";
inline constexpr const char* CloseCaption = "E&xit";
inline constexpr const char* FileMenuCaption = "&File";
inline constexpr const char* OpenMenuCaption = "&Open";
inline constexpr const char* ExitMenuCaption = "E&xit";
inline constexpr const char* AboutMenuCaption = "&About";
inline constexpr const char* LoaderHelpText =
    "To use this program, choose \"Open\" from the menu or by clicking the button. This will open a dialog "
    "prompting you to select a Velmora Save Game. This game will then be opened for editing. This process takes a "
    "while so be patient! Then search for a player/staff in the combo box to the left. Clicking on him will allow "
    "you to view/edit him, as well as list his squad. Any problems, email me:";
inline constexpr const char* LoaderTitleText = "Velmora SaveGame Editor. Press open to choose a savegame for editing.";
inline constexpr const char* EmailToolTip = "Email Me";

inline constexpr const char* OpenDialogTitle = "Open Save Game";
inline constexpr const char* OpenDialogFilterName = "Velmora Save Games";
inline constexpr const char* OpenDialogFilterPattern = "*.sav";
inline constexpr const char* OpenDialogAllFilesName = "All files";

inline constexpr const char* MainCaption = "Torvin's Velmora SaveGame Editor";
// A save dropped on the main window while it has unsaved changes: %1 the open save, %2 the dropped one.
inline constexpr const char* DroppedSaveQuestion =
    "The changes to %1 have not been saved. Close it without saving them and open %2?";
inline constexpr const char* SearchCaption = "&Search for Player/Staff";
inline constexpr const char* ResultsCaption = "Player/Staff Search Results";
inline constexpr const char* UpdateCaption = "&Update";
inline constexpr const char* SaveCaption = "Save to &Disk";
inline constexpr const char* ExitCaption = "&Exit";
inline constexpr const char* ExitWithoutSavingCaption = "&Exit Without Saving";
inline constexpr const char* SaveMenuCaption = "Sa&ve";
inline constexpr const char* PlayerMenuCaption = "&Player Functions";

inline constexpr const char* ReconText = "Reconstructing Save Game";

inline constexpr const char* MainDisclaimerText = "If you have any problems, questions, bug reports or suggestions, "
                                                  "please feel free to send me an email at ";
inline constexpr const char* MainThanksText = "Thanks.";

inline constexpr const char* AboutCaption = "About Velmora SaveGame Editor";
inline constexpr const char* AboutTitle = "Velmora Save Game Editor";
inline constexpr const char* AboutVersionStart = "Version ";
inline constexpr const char* AboutThanksText = "Thanks To:-";
inline constexpr const char* AboutUpdatesText = "For updates; visit ";
inline constexpr const char* AboutOkCaption = "OK";
inline constexpr const char* EditsKeptAfterFailedSave = "Your changes are kept; save again once this is put right.";
inline constexpr const char* EditsLostAfterFailedSave = "The changes of this run are not saved.";

// Edit menu: the item's caption is followed by the name of its step.
inline constexpr const char* EditMenuCaption = "Ed&it";
inline constexpr const char* UndoMenuCaption = "&Undo";
inline constexpr const char* RedoMenuCaption = "&Redo";
// A step that could not be taken back or forward: the text before and after its name.
inline constexpr const char* UndoFailedMessage = "Could not undo \"";
inline constexpr const char* UndoFailedEnd = "\": a record could not be written, so nothing of it was undone.";
inline constexpr const char* RedoFailedMessage = "Could not redo \"";
inline constexpr const char* RedoFailedEnd = "\": a record could not be written, so nothing of it was redone.";
inline constexpr const char* UndoPartlyEnd = "\" whole: a record could not be written, nor could all of its records be "
                                             "put back, so it is only partly undone. Undo it again once the files "
                                             "beside the save can be written.";
inline constexpr const char* RedoPartlyEnd = "\" whole: a record could not be written, nor could all of its records be "
                                             "put back, so it is only partly redone. Redo it again once the files "
                                             "beside the save can be written.";

// What the search box holds before the user types; a syllable common in the game's names, so the first search
// lists people.
inline constexpr const char* InitialSearchText = "mar";

} // namespace velmora::shell
