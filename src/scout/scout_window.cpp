#include "scout/scout_window.h"

#include "scout/scout_settings.h"
#include "ui/form_binding.h"
#include "ui/link_widgets.h"
#include "ui/named_controls.h"
#include "ui/text_codec.h"
#include "ui/typing_filter.h"
#include "ui/window_frame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace velmora {
namespace {

QFormLayout* formColumn()
{
    auto* column = new QFormLayout;
    column->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    column->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->setHorizontalSpacing(8);
    column->setVerticalSpacing(4);
    return column;
}

QPushButton* button(const char* name, QWidget* parent)
{
    auto* b = ui::named<QPushButton>(name, parent);
    b->setAutoDefault(false);
    return b;
}

} // namespace

ScoutWindow::ScoutWindow(Search search, PersonControls& person, ui::UiAdapter& ui, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_search(std::move(search)),
      m_person(person), m_ui(ui)
{
    setObjectName("frmScout");
    ui::keepFrame(this, {.movable = false});
    setWindowTitle(QString::fromLatin1(ScoutCaption));

    // The two frames on the left share one label width, so that their fields line up.
    int leftLabels = 0;
    for (const ScoutCriterion& c : ScoutCriteriaTable)
        if (c.group == ScoutGroup::Rating || c.group == ScoutGroup::Mental)
            leftLabels = std::max(leftLabels, fontMetrics().horizontalAdvance(ui::latin1(c.label)));
    auto* left = new QVBoxLayout;
    left->addWidget(fieldFrame(ScoutGroup::Rating, 5, leftLabels));
    left->addWidget(fieldFrame(ScoutGroup::Mental, 8, leftLabels));
    left->addStretch();

    auto* buttons = new QHBoxLayout;
    QPushButton* cmdOk = button("cmdOk", this);
    QPushButton* cmdReset = button("cmdReset", this);
    QPushButton* cmdCancel = button("cmdCancel", this);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdCancel);

    auto* right = new QVBoxLayout;
    right->addWidget(fieldFrame(ScoutGroup::Position, 6));
    right->addWidget(statusFrame());
    right->addWidget(ui::siteStrip(m_ui, this, false)); // the author's address only shows here
    right->addStretch();
    right->addLayout(buttons);

    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addWidget(fieldFrame(ScoutGroup::Attribute, 16));
    columns->addLayout(right);
    columns->setSizeConstraint(QLayout::SetFixedSize);

    m_binding = std::make_unique<ui::FormBinding>(*this, m_form);
    for (const QString& problem : m_binding->problems())
        qWarning("scout window: %s", qPrintable(problem));
    m_binding->show();

    connect(cmdOk, &QPushButton::clicked, this, &ScoutWindow::ok);
    connect(cmdReset, &QPushButton::clicked, this, &ScoutWindow::reset);
    connect(cmdCancel, &QPushButton::clicked, this, &ScoutWindow::cancel);
    connect(findChild<QCheckBox*>("chkExpired"), &QCheckBox::clicked, this, &ScoutWindow::expiredClicked);
    connect(findChild<QCheckBox*>("chkFreeTransfer"), &QCheckBox::clicked, this, &ScoutWindow::freeTransferClicked);
}

ScoutWindow::~ScoutWindow() = default;

// The group's fields down columns of rowsPerColumn, in index order, each as wide as the longest minimum of the
// frame so that the columns align; labels at least labelWidth wide.
QWidget* ScoutWindow::fieldFrame(ScoutGroup group, int rowsPerColumn, int labelWidth)
{
    auto* frame = new QGroupBox(ui::latin1(groupInfo(group).frame), this);
    std::vector<const ScoutCriterion*> criteria;
    int chars = 3;
    for (const ScoutCriterion& c : ScoutCriteriaTable)
        if (c.group == group) {
            criteria.push_back(&c);
            chars = std::max(chars, c.maxLength);
        }

    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    QFormLayout* column = nullptr;
    for (std::size_t k = 0; k < criteria.size(); ++k) {
        const ScoutCriterion& c = *criteria[k];
        if (k % std::size_t(rowsPerColumn) == 0) {
            column = formColumn();
            row->addLayout(column);
        }
        auto* field = ui::named<QLineEdit>(ScoutForm::controlName(c).c_str(), frame);
        ui::applyTypingRule(field, scoutTypingRule(c));
        // Room for the frame's longest number, plus the frame and the text margins of the style.
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 16);
        auto* label = new QLabel(ui::latin1(c.label), frame);
        label->setBuddy(field);
        label->setMinimumWidth(labelWidth);
        if (group == ScoutGroup::Attribute)
            label->setToolTip(QString::fromLatin1(ScoutAttributeTooltip));
        if (group == ScoutGroup::Rating && k == 0) {
            // The range of the abilities, beside the first of them.
            auto* withRange = new QHBoxLayout;
            withRange->setSpacing(8);
            withRange->addWidget(field);
            withRange->addWidget(new QLabel(QString::fromLatin1(ScoutAbilityRangeLabel), frame));
            column->addRow(label, withRange);
        } else {
            column->addRow(label, field);
        }
    }
    row->addStretch();
    frame->setLayout(row);
    return frame;
}

QWidget* ScoutWindow::statusFrame()
{
    auto* frame = new QGroupBox(QString::fromLatin1(ScoutStatusCaption), this);
    auto* column = new QVBoxLayout(frame);
    column->addWidget(ui::named<QCheckBox>("chkFreeTransfer", QString::fromLatin1(FreeTransferCaption), frame));
    column->addWidget(ui::named<QCheckBox>("chkExpired", QString::fromLatin1(ExpiredCaption), frame));
    return frame;
}

void ScoutWindow::showScout()
{
    adjustSize();
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    show();
    activateWindow();
    // The first minimum has the focus, its text selected as a click selects it, so that typing replaces the "0".
    if (auto* first = findChild<QLineEdit*>(QString::fromStdString(ScoutForm::controlName(ScoutCriteriaTable[0])))) {
        first->setFocus(Qt::OtherFocusReason);
        first->selectAll();
    }
}

void ScoutWindow::closeEvent(QCloseEvent* event)
{
    // A close button that a window manager adds anyway is "Cancel"; the owner's close only hides the window. Not
    // QDialog's, which would refuse while shown, since Esc does nothing here: that would also stop the application
    // from quitting.
    if (event->spontaneous() && isVisible())
        cancel();
    event->accept();
}

void ScoutWindow::ok()
{
    m_binding->collect();
    MessageLog log;
    if (!m_form.readCriteria(log)) {
        ui::showMessages(m_ui, this, log);
        return;
    }
    hide();
    const ui::BusyPointer busy(m_ui);
    m_search(m_form);
    emit searched();
}

void ScoutWindow::reset()
{
    m_binding->collect();
    m_form.reset();
    m_binding->show();
}

void ScoutWindow::cancel()
{
    m_form.cancel();
    m_binding->show();
    hide();
}

void ScoutWindow::expiredClicked(bool ticked)
{
    m_binding->collect();
    m_form.clickExpired(ticked);
    m_binding->show();
}

void ScoutWindow::freeTransferClicked(bool ticked)
{
    m_binding->collect();
    emit personControlsChanging();
    m_form.clickFreeTransfer(ticked, m_person);
    emit personControlsChanged();
    m_binding->show();
}

} // namespace velmora
