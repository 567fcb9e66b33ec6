#pragma once

#include "changes/changes_form.h"
#include "ui/ui_adapter.h"

#include <QDialog>

#include <memory>

class QLabel;
class QTreeWidget;

namespace velmora::ui {
class FormBinding;
}

namespace velmora {

class Workspace;

// frmChanges: the unsaved changes of the open save, record by record, as they were when the window was last
// opened. A tool window of the main window that only reads; closing it hides it.
class ChangesWindow : public QDialog {
    Q_OBJECT
public:
    // The workspace must outlive the window.
    ChangesWindow(Workspace& workspace, ui::UiAdapter& ui, QWidget* owner);
    ~ChangesWindow() override;

    ChangesForm& form() { return m_form; }

    // "Show &Changes...": the changes as they are now, shown over the owner, not modal.
    void showChanges();

private:
    void filterTyped();
    void showList();

    Workspace& m_workspace;
    ui::UiAdapter& m_ui;
    ChangesForm m_form;
    QTreeWidget* m_list = nullptr;
    QLabel* m_count = nullptr;
    std::unique_ptr<ui::FormBinding> m_binding;
};

} // namespace velmora
