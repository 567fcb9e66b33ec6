/*
 * Shows the unsaved-changes form in a Qt dialog. The constructor builds the widgets once and ties
 * them to m_form through a binding. showChanges refreshes the form from the workspace and draws
 * it; typing goes the other way, from the filter box through the binding into the form, whose
 * remaining groups showList then draws. The Close button only hides the window, so the same
 * widgets and filter text serve the next showChanges.
 */
#include "changes/changes_window.h"

#include "ui/form_binding.h"
#include "ui/form_widgets.h"
#include "ui/named_controls.h"
#include "ui/show_over_owner.h"
#include "ui/text_codec.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora {
namespace {

// Room for the longest field labels and for a text field's value; the user may widen them.
constexpr int FieldColumnChars = 32, ValueColumnChars = 22;

} // namespace

ChangesWindow::ChangesWindow(Workspace& workspace, ui::UiAdapter& ui, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_workspace(workspace), m_ui(ui)
{
    setObjectName("frmChanges");
    setWindowTitle(QString::fromLatin1(ChangesWindowCaption));

    auto* filter = ui::named<QLineEdit>("txtFilter", this);
    filter->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QString::fromLatin1(ChangesFilterLabel), this);
    filterLabel->setBuddy(filter);

    m_list = ui::named<QTreeWidget>("lstChanges", this);
    m_list->setColumnCount(3);
    QStringList captions;
    for (const char* caption : ChangesColumnCaptions)
        captions.append(QString::fromLatin1(caption));
    m_list->setHeaderLabels(captions);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one row and reuse its height, which keeps long lists quick; it relies
    // on rows being equally high.
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    const int chars = fontMetrics().averageCharWidth();
    m_list->header()->resizeSection(0, chars * FieldColumnChars);
    // The third column is given no width, because a tree view's header stretches its last section
    // by default.
    m_list->header()->resizeSection(1, chars * ValueColumnChars);

    m_count = ui::named<QLabel>("lblCount", this);
    QPushButton* close = ui::formButton("cmdClose", ChangesCloseCaption, this);

    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(filter, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_count, 1);
    bottom->addWidget(close);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top);
    whole->addWidget(m_list, 1);
    whole->addLayout(bottom);
    // The width is counted in average characters: 32 + 2 * 22 + 8 = 84, so 588 pixels where a
    // character averages 7.
    resize(chars * (FieldColumnChars + 2 * ValueColumnChars + 8), 440);
    setSizeGripEnabled(true);

    m_binding = std::make_unique<ui::FormBinding>(*this, m_form);
    for (const QString& problem : m_binding->problems())
        qWarning("changes window: %s", qPrintable(problem));
    m_binding->show();

    // textChanged also fires for the clear button and for text set by code, unlike textEdited.
    // Connecting after the first show() keeps filterTyped from running during construction.
    connect(filter, &QLineEdit::textChanged, this, &ChangesWindow::filterTyped);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

ChangesWindow::~ChangesWindow() = default;

void ChangesWindow::showChanges()
{
    // Messages are gathered here first: the inner block ends the busy pointer, then the window
    // comes up, and only then are they shown.
    MessageLog log;
    {
        const ui::BusyPointer busy(m_ui);
        // The result can be ignored: after a failure the form has no groups and its count text
        // says so, which is drawn like any other state.
        m_form.refresh(m_workspace, log);
        m_binding->show();
        showList();
    }
    ui::showOverOwner(this);
    ui::showMessages(m_ui, this, log);
}

void ChangesWindow::filterTyped()
{
    // Only what follows the filter is shown again: showing the box itself would move the cursor while typing.
    m_binding->collect();
    m_form.filter();
    showList();
}

// Rebuilds the whole tree from m_form, so the selection and any records the user collapsed are
// lost on each change of the filter.
void ChangesWindow::showList()
{
    m_count->setText(ui::fromCodePage(m_form.controls().lblCount.text));
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    QList<QTreeWidgetItem*> records;
    for (const ChangeGroup& group : m_form.groups()) {
        auto* record = new QTreeWidgetItem(QStringList{ui::fromCodePage(group.heading)});
        QFont bold = record->font(0);
        bold.setBold(true);
        record->setFont(0, bold);
        for (const ChangeRow& row : group.rows)
            record->addChild(new QTreeWidgetItem(QStringList{ui::fromCodePage(row.field), ui::fromCodePage(row.before),
                                                             ui::fromCodePage(row.after)}));
        records.append(record);
    }
    m_list->addTopLevelItems(records);
    // Spanning is kept by the tree, not by the item, so it can only be set once the items have
    // been added.
    for (QTreeWidgetItem* record : records)
        record->setFirstColumnSpanned(true);
    m_list->expandAll();
    m_list->setUpdatesEnabled(true);
}

} // namespace velmora
