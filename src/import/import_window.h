#pragma once

#include "import/import_form.h"
#include "ui/ui_adapter.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace velmora::ui {
class FormBinding;
}

namespace velmora {

// frmImport: the table chosen under "&Import Table...", the preview of what it changes and one step to apply it. A
// tool window of the main window; closing it hides it.
class ImportWindow : public QDialog {
    Q_OBJECT
public:
    // The workspace must outlive the window; apply writes a preview as the main window's step.
    ImportWindow(Workspace& workspace, ui::UiAdapter& ui, BatchForm::Apply apply, QWidget* owner);
    ~ImportWindow() override;

    ImportForm& form() { return m_form; }

    // The table at path (as the file dialog gave it) previewed and the window shown; a table that cannot be read is
    // a message and no window.
    void showTable(const QString& path);

private:
    void kindChosen();
    void applyPressed();
    void showForm();

    ui::UiAdapter& m_ui;
    ImportForm m_form;
    QComboBox* m_kind = nullptr;
    QLabel* m_file = nullptr;
    QLabel* m_count = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace velmora
