#pragma once

#include "shell/main_form.h"
#include "ui/ui_adapter.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

namespace velmora {
class BatchWindow;
class ImportWindow;
class ChangesWindow;
class ClubWindow;
class PersonTabs;
class ScoutWindow;
} // namespace velmora

namespace velmora::ui {
class FormBinding;
class ScreenFit;
class ReferenceListModel;
} // namespace velmora::ui

namespace velmora::shell {

class ReconWindow;

// frmMain: the editing window. Closing it, by any path, ends the run and deletes the component files.
class MainWindow : public QDialog {
    Q_OBJECT
public:
    MainWindow(Workspace& workspace, ui::UiAdapter& ui);
    ~MainWindow() override;

    MainForm& form() { return m_form; }
    // For the operations that leave unsaved work: the model and the two indicators together.
    void noteEdit(Edit edit);
    void centreOnScreen();

    // frmScout, made by the first "Extended Player Search (Scout)" and then kept; nullptr before.
    ScoutWindow* scoutWindow() const { return m_scout; }
    // frmClub, made by the first "Edit Club" and then kept; nullptr before.
    ClubWindow* clubWindow() const { return m_clubWindow; }
    // frmChanges, made by the first "Show &Changes..." and then kept; nullptr before.
    ChangesWindow* changesWindow() const { return m_changes; }
    // frmBatch, made by the first "&Batch Edit..." or "Batch Edit These..." and then kept; nullptr before.
    BatchWindow* batchWindow() const { return m_batch; }
    // frmImport, made by the first table chosen under "&Import Table..." and then kept; nullptr before.
    ImportWindow* importWindow() const { return m_import; }

signals:
    void closed();
    // A save was dropped on the window to be opened in place of this one, with leave to drop unsaved changes.
    void saveDropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override {} // Esc is no way out: leaving deletes the component files
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The dropped save, once the user agrees to lose what was not saved.
    void saveDroppedOnce(const QString& path);
    void editMenu(QMenuBar* menuBar);
    // Edit menu: the newest step undone or redone, and everything shown read again.
    void takeStep(bool undoing);
    QMenu* playerFunctionsMenu(QMenuBar* menuBar, Workspace& workspace);
    QWidget* clubColumn();
    // The person editor's widgets under part (the tabs, or a page built later) act on the form.
    void bindPersonEditor(QWidget& part);
    void warnOfUnboundControls() const;
    void searchPeople();
    void saveGame();
    ScoutWindow& scout();
    void fillReferenceLists();
    void showPerson(int row);
    int selectedPlayerRow() const;
    void showResults();
    void showHistory(QComboBox* box, const std::vector<std::string>& history);
    void showIndicators();
    // The person editor as the form now has it, and the two controls that follow the shown person.
    void showPersonEditor();

    // The person editor's actions: a button by control name, a click on a box or a list.
    void press(const std::string& button);
    void listSquad();
    void boxClicked(QLineEdit* box, const std::string& control);
    void listClicked(const std::string& list);
    void runPlayerFunction(PlayerFunction function);
    void scoutSearched();

    // The club search column and the club window.
    void searchClubs();
    void clubResultClicked();
    void editClub();

    void showChanges(Workspace& workspace);
    // frmBatch, made when first asked for and then kept.
    BatchWindow& batch(Workspace& workspace);
    // A batch edit's or an import's preview written as one step, and the windows shown again from the files.
    bool applyPreview(const BatchPreview& preview, const std::string& step, MessageSink& messages);
    // "&Import Table...": a table asked for, then previewed in frmImport.
    void importTable(Workspace& workspace);

    MainForm m_form;
    ui::UiAdapter& m_ui;
    QString m_savePath; // as opened, for the windows' titles
    ui::ScreenFit* m_fit = nullptr;
    ReconWindow* m_recon = nullptr;
    ScoutWindow* m_scout = nullptr;
    ClubWindow* m_clubWindow = nullptr;
    ChangesWindow* m_changes = nullptr;
    BatchWindow* m_batch = nullptr;
    ImportWindow* m_import = nullptr;
    QAction* m_mnuShowChanges = nullptr;
    QAction* m_mnuUndo = nullptr;
    QAction* m_mnuRedo = nullptr;
    QComboBox* m_cmbSearch = nullptr;
    QPushButton* m_cmdSearch = nullptr;
    QListWidget* m_lstPlayers = nullptr;
    QPushButton* m_cmdUpdate = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QMenu* m_mnuPlayer = nullptr;
    PersonTabs* m_tabs = nullptr;
    QComboBox* m_cmbSearClub = nullptr;
    QPushButton* m_cmdFindClub = nullptr;
    QListWidget* m_lstClubs = nullptr;
    QPushButton* m_cmdEditClub = nullptr;
    // One model per kind of reference list, shared by all its combo boxes, the club window's too.
    ui::ReferenceListModel* m_clubs = nullptr;
    ui::ReferenceListModel* m_nations = nullptr;
    ui::ReferenceListModel* m_people = nullptr;
    std::unique_ptr<ui::FormBinding> m_personBinding;
    std::unique_ptr<ui::FormBinding> m_clubSearchBinding;
    // The editor's text boxes by widget, with their control names, for their clicks.
    QHash<QObject*, std::string> m_boxes;
    // Each typed-into selector with the button that Enter presses meanwhile: cmbSearClub, cmbClubs, cmbPlayers.
    QHash<QObject*, QPushButton*> m_searchButtons;
    // The selected row of lstPlayers when a mouse press began: a click on it shows its person again.
    int m_rowAtPress = -1;
};

} // namespace velmora::shell
