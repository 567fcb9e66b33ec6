#pragma once

#include "batch/batch_form.h"
#include "ui/ui_adapter.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace velmora::ui {
class FormBinding;
}

namespace velmora {

// frmBatch: a filter over one kind of record, assignments as rows, a preview and one step to apply. A tool window
// of the main window; closing it hides it and keeps what was typed.
class BatchWindow : public QDialog {
    Q_OBJECT
public:
    // The workspace must outlive the window; apply writes a preview as the main window's step.
    BatchWindow(Workspace& workspace, ui::UiAdapter& ui, BatchForm::Apply apply, QWidget* owner);
    ~BatchWindow() override;

    BatchForm& form() { return m_form; }

    // "&Batch Edit...": shown over the owner, not modal, as it was left.
    void showBatch();
    // "Batch Edit These...": the people of these staff indices as the filter.
    void showFor(const std::vector<std::int32_t>& staff);

private:
    void typed();
    void previewPressed();
    void applyPressed();
    // What follows the boxes, without showing the boxes themselves, which would move the cursor while typing.
    void showOutcome();

    ui::UiAdapter& m_ui;
    BatchForm m_form;
    QLabel* m_problem = nullptr;
    QLabel* m_count = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_apply = nullptr;
    std::unique_ptr<ui::FormBinding> m_binding;
};

} // namespace velmora
