/*
 * Shows the import form as Qt widgets and carries the user's actions to it. Each action sets or
 * calls something on m_form, which does the work, and showForm then copies the form's controls
 * back into the widgets. A table enters through showTable, which brings the window up only once
 * the form has opened it.
 */
#include "import/import_window.h"

#include "batch/batch_fields.h"
#include "ui/form_binding.h"
#include "ui/form_widgets.h"
#include "ui/named_controls.h"
#include "ui/show_over_owner.h"
#include "ui/text_codec.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {
namespace {

// Counted in average characters so the width follows the font: at 7 pixels a character, 90 * 7 =
// 630 pixels.
constexpr int WindowChars = 90;

} // namespace

ImportWindow::ImportWindow(Workspace& workspace, ui::UiAdapter& ui, BatchForm::Apply apply, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(ui), m_form(workspace, std::move(apply))
{
    setObjectName("frmImport");
    setWindowTitle(QString::fromLatin1(ImportWindowCaption));

    m_kind = ui::named<QComboBox>("cmbKind", this);
    // Rows must keep the order of ExportKinds, as only the row number passes between the box and
    // the form.
    for (const ExportKindName& k : ExportKinds)
        m_kind->addItem(QString::fromLatin1(k.name));
    m_file = ui::named<QLabel>("lblFile", this);
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* form = new QFormLayout;
    auto* kindLabel = new QLabel(QString::fromLatin1(BatchKindLabel), this);
    kindLabel->setBuddy(m_kind);
    form->addRow(kindLabel, m_kind);
    form->addRow(QString(), m_file);

    m_list = ui::named<QListWidget>("lstPreview", this);
    m_list->setUniformItemSizes(true);
    m_count = ui::named<QLabel>("lblCount", this);
    m_count->setWordWrap(true);
    m_apply = ui::formButton("cmdApply", BatchApplyCaption, this);
    QPushButton* close = ui::formButton("cmdClose", BatchCloseCaption, this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_count, 1);
    bottom->addWidget(m_apply);
    bottom->addWidget(close);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(form);
    whole->addWidget(m_list, 1);
    whole->addLayout(bottom);
    resize(fontMetrics().averageCharWidth() * WindowChars, 480);
    setSizeGripEnabled(true);
    showForm();

    // activated fires only on the user's choice, so setCurrentIndex in showForm does not start
    // another preview.
    connect(m_kind, &QComboBox::activated, this, &ImportWindow::kindChosen);
    connect(m_apply, &QPushButton::clicked, this, &ImportWindow::applyPressed);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::showTable(const QString& path)
{
    MessageLog log;
    bool opened = false;
    {
        // The inner block ends the busy pointer before any message is shown.
        const ui::BusyPointer busy(m_ui);
        opened = m_form.open(path.toStdString(), log);
    }
    // Shown over the owner, as this window may still be hidden.
    ui::showMessages(m_ui, parentWidget(), log);
    if (!opened)
        return;
    showForm();
    ui::showOverOwner(this);
}

void ImportWindow::kindChosen()
{
    m_form.controls().cmbKind.row = m_kind->currentIndex();
    {
        const ui::BusyPointer busy(m_ui);
        m_form.kindChosen();
    }
    showForm();
}

void ImportWindow::applyPressed()
{
    MessageLog log;
    {
        const ui::BusyPointer busy(m_ui);
        m_form.apply(log);
    }
    // Refreshed first, so the window behind the messages already shows the outcome, whether or not
    // the apply succeeded.
    showForm();
    ui::showMessages(m_ui, this, log);
}

void ImportWindow::showForm()
{
    const ImportControls& c = m_form.controls();
    m_kind->setCurrentIndex(c.cmbKind.row);
    // The form's texts are Windows-1252 bytes, so they are converted before Qt shows them.
    m_file->setText(ui::fromCodePage(c.lblFile.text));
    m_count->setText(ui::fromCodePage(c.lblCount.text));
    m_apply->setEnabled(c.cmdApply.enabled);
    ui::showList(m_list, c.lstPreview);
}

} // namespace velmora
