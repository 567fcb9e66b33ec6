/*
 * Lays out a BatchForm as a Qt tool dialog and carries texts between the widgets and the form. The
 * handlers for typing, Preview and Apply share one path: m_binding collects the widgets into the
 * form's controls, the form does the work, and showOutcome() puts back only the results. The boxes
 * themselves are refilled through m_binding->show() at construction and after showFor() has
 * replaced the filter.
 */
#include "batch/batch_window.h"

#include "ui/form_binding.h"
#include "ui/form_widgets.h"
#include "ui/named_controls.h"
#include "ui/show_over_owner.h"
#include "ui/text_codec.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {
namespace {

// Counted in average characters of the window's font, so the starting width grows with the font.
constexpr int WindowChars = 90;

} // namespace

BatchWindow::BatchWindow(Workspace& workspace, ui::UiAdapter& ui, BatchForm::Apply apply, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(ui), m_form(workspace, std::move(apply))
{
    setObjectName("frmBatch");
    setWindowTitle(QString::fromLatin1(BatchWindowCaption));

    auto* kind = ui::named<QComboBox>("cmbKind", this);
    for (const ExportKind k : BatchKinds)
        kind->addItem(QString::fromLatin1(kindName(k)));
    auto* filter = ui::named<QLineEdit>("txtFilter", this);
    filter->setClearButtonEnabled(true);
    m_problem = ui::named<QLabel>("lblProblem", this);
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));

    auto* form = new QFormLayout;
    auto* kindLabel = new QLabel(QString::fromLatin1(BatchKindLabel), this);
    // The buddy lets the shortcut letter in the label's caption move the focus to the box.
    kindLabel->setBuddy(kind);
    form->addRow(kindLabel, kind);
    auto* filterLabel = new QLabel(QString::fromLatin1(BatchFilterLabel), this);
    filterLabel->setBuddy(filter);
    form->addRow(filterLabel, filter);
    std::vector<QLineEdit*> sets;
    for (int k = 0; k < BatchSetRows; ++k) {
        // These are the names BatchForm lists its controls under: k = 2 gives "txtSet(2)" in both,
        // so the two have to change together.
        auto* set = ui::named<QLineEdit>(QStringLiteral("txtSet(%1)").arg(k).toLatin1().constData(), this);
        sets.push_back(set);
        if (k == 0) {
            auto* setLabel = new QLabel(QString::fromLatin1(BatchSetLabel), this);
            setLabel->setBuddy(set);
            form->addRow(setLabel, set);
        } else {
            form->addRow(QString(), set);
        }
    }
    form->addRow(QString(), m_problem);

    QPushButton* preview = ui::formButton("cmdPreview", BatchPreviewCaption, this);
    m_list = ui::named<QListWidget>("lstPreview", this);
    // Lets Qt measure one row instead of all, which counts with up to 2001 of them.
    m_list->setUniformItemSizes(true);
    m_count = ui::named<QLabel>("lblCount", this);
    m_count->setWordWrap(true); // a long count wraps rather than widen the window
    m_apply = ui::formButton("cmdApply", BatchApplyCaption, this);
    QPushButton* close = ui::formButton("cmdClose", BatchCloseCaption, this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_count, 1);
    bottom->addWidget(preview);
    bottom->addWidget(m_apply);
    bottom->addWidget(close);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(form);
    whole->addWidget(m_list, 1);
    whole->addLayout(bottom);
    resize(fontMetrics().averageCharWidth() * WindowChars, 560);
    setSizeGripEnabled(true);

    // Made once the controls exist, and shown before the signals are connected, so the first
    // filling does not arrive at typed().
    m_binding = std::make_unique<ui::FormBinding>(*this, m_form);
    for (const QString& problem : m_binding->problems())
        qWarning("batch window: %s", qPrintable(problem));
    m_binding->show();

    connect(kind, &QComboBox::currentIndexChanged, this, &BatchWindow::typed);
    // textEdited, unlike textChanged, is not sent when code sets the text, so filling a box does
    // not count as typing.
    connect(filter, &QLineEdit::textEdited, this, &BatchWindow::typed);
    for (QLineEdit* set : sets)
        connect(set, &QLineEdit::textEdited, this, &BatchWindow::typed);
    connect(preview, &QPushButton::clicked, this, &BatchWindow::previewPressed);
    connect(m_apply, &QPushButton::clicked, this, &BatchWindow::applyPressed);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

// Defined here because the header only declares FormBinding, and unique_ptr needs the complete
// type to delete it.
BatchWindow::~BatchWindow() = default;

void BatchWindow::showBatch()
{
    ui::showOverOwner(this);
}

void BatchWindow::showFor(const std::vector<std::int32_t>& staff)
{
    m_form.takeRows(staff);
    // takeRows() changes only the form's controls; without this the boxes would still hold the old
    // filter, and the next collect() would bring it back.
    m_binding->show();
    showBatch();
}

void BatchWindow::typed()
{
    // The form reads only its own controls, so they have to be brought up to date first.
    m_binding->collect();
    m_form.edited();
    showOutcome();
}

void BatchWindow::previewPressed()
{
    m_binding->collect();
    {
        const ui::BusyPointer busy(m_ui);
        m_form.preview();
    }
    showOutcome();
}

void BatchWindow::applyPressed()
{
    m_binding->collect();
    // Messages are gathered during the write and shown last, once the busy pointer is gone and the
    // window shows the outcome.
    MessageLog log;
    {
        const ui::BusyPointer busy(m_ui);
        m_form.apply(log);
    }
    showOutcome();
    ui::showMessages(m_ui, this, log);
}

void BatchWindow::showOutcome()
{
    const BatchControls& c = m_form.controls();
    m_problem->setText(ui::fromCodePage(c.lblProblem.text));
    m_count->setText(ui::fromCodePage(c.lblCount.text));
    m_apply->setEnabled(c.cmdApply.enabled);
    ui::showList(m_list, c.lstPreview);
}

} // namespace velmora
