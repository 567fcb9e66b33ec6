#pragma once

#include "shell/main_form.h"
#include "ui/ui_adapter.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;
class QAction;

namespace velmora {
class PersonTabs;
}

namespace velmora::ui {
class FormBinding;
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

signals:
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override {} // Esc is no way out: leaving deletes the component files
    void closeEvent(QCloseEvent* event) override;

private:
    void searchPeople();
    void saveGame();
    void activated();
    void fillReferenceLists();
    void showPerson(int row);
    int selectedPlayerRow() const;
    void showResults();
    void showHistory();
    void showIndicators();

    MainForm m_form;
    ui::UiAdapter& m_ui;
    ReconWindow* m_recon = nullptr;
    QComboBox* m_cmbSearch = nullptr;
    QPushButton* m_cmdSearch = nullptr;
    QListWidget* m_lstPlayers = nullptr;
    QPushButton* m_cmdUpdate = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QAction* m_mnuPlayer = nullptr;
    PersonTabs* m_tabs = nullptr;
    // One model per kind of reference list, shared by all its combo boxes.
    ui::ReferenceListModel* m_clubs = nullptr;
    ui::ReferenceListModel* m_nations = nullptr;
    ui::ReferenceListModel* m_people = nullptr;
    std::unique_ptr<ui::FormBinding> m_personBinding;
    // The selected row of lstPlayers when a mouse press began: a click on it shows its person again.
    int m_rowAtPress = -1;
};

} // namespace velmora::shell
