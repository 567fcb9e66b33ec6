#include "shell/main_window.h"

#include "person/person_tabs.h"
#include "shell/about_window.h"
#include "shell/link_widgets.h"
#include "shell/recon_window.h"
#include "shell/shell_texts.h"
#include "ui/form_binding.h"
#include "ui/named_controls.h"
#include "ui/reference_list_model.h"
#include "ui/text_codec.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <vector>

namespace velmora::shell {
namespace {

QPushButton* button(const char* caption, const char* name, QWidget* parent)
{
    auto* b = ui::named<QPushButton>(name, caption, parent);
    // Only cmdSearch ever becomes the default button, and only while the search text is being typed.
    b->setAutoDefault(false);
    return b;
}

} // namespace

MainWindow::MainWindow(Workspace& workspace, ui::UiAdapter& ui)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_form(workspace, InitialSearchText), m_ui(ui)
{
    setObjectName("frmMain");
    setWindowTitle(MainCaption);
    m_recon = new ReconWindow(this);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = ui::addMenu(menuBar, FileMenuCaption, "mnuFile");
    QAction* save = ui::addAction(file, SaveMenuCaption, "mnuSave");
    QAction* exit = ui::addAction(file, ExitMenuCaption, "mnuExit");
    m_mnuPlayer = ui::addAction(menuBar, PlayerMenuCaption, "mnuPlayer", m_form.playerMenuEnabled());
    QAction* about = ui::addAction(menuBar, AboutMenuCaption, "mnuAbout");
    connect(about, &QAction::triggered, this, [this] { showAbout(m_ui, this); });

    m_cmbSearch = ui::named<QComboBox>("cmbSearch", this);
    m_cmbSearch->setEditable(true);
    m_cmbSearch->setInsertPolicy(QComboBox::NoInsert); // the search keeps the history itself
    // Inline completion would turn a typed "ma" into an earlier "mar" and search for what was not typed.
    m_cmbSearch->setCompleter(nullptr);
    m_cmbSearch->setEditText(ui::fromCodePage(m_form.searchText()));
    m_cmdSearch = button(SearchCaption, "cmdSearch", this);
    m_lstPlayers = ui::named<QListWidget>("lstPlayers", this);
    m_lstPlayers->setUniformItemSizes(true);
    m_lstPlayers->setMinimumWidth(220);
    auto* resultsLabel = new QLabel(ResultsCaption, this);
    resultsLabel->setBuddy(m_lstPlayers);
    // Enabled by showing a person; committing comes with the commit.
    m_cmdUpdate = button(UpdateCaption, "cmdUpdate", this);
    m_cmdUpdate->setEnabled(m_form.updateEnabled());
    m_cmdSave = button(SaveCaption, "cmdSave", this);
    m_cmdExit = button(ExitCaption, "cmdExit", this);

    auto* left = new QVBoxLayout;
    left->addWidget(m_cmbSearch);
    left->addWidget(m_cmdSearch);
    left->addWidget(resultsLabel);
    left->addWidget(m_lstPlayers, 1);
    left->addWidget(m_cmdUpdate);
    left->addWidget(m_cmdSave);
    left->addWidget(m_cmdExit);

    m_tabs = new PersonTabs(this);
    m_clubs = new ui::ReferenceListModel(this);
    m_nations = new ui::ReferenceListModel(this);
    m_people = new ui::ReferenceListModel(this);
    m_tabs->setRowLists(m_form.person(), {m_clubs, m_nations, m_people});
    m_personBinding = std::make_unique<ui::FormBinding>(*m_tabs, m_form.person());
    for (const QString& problem : m_personBinding->problems())
        qWarning("person editor: %s", qPrintable(problem));
    m_personBinding->show();

    // The bottom line: where to write to, the address a link to a new e-mail.
    auto* disclaimer = ui::named<QLabel>("lblDisclaimer", MainDisclaimerText, this);
    auto* email = addressLink("lblEmail", Address::NewMail, Address::NewMail, m_ui, this);
    email->setText(email->text() + QLatin1Char('.'));
    auto* thanks = ui::named<QLabel>("lblDisc2", MainThanksText, this);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->addWidget(disclaimer);
    bottom->addWidget(email);
    bottom->addSpacing(6);
    bottom->addWidget(thanks);
    bottom->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(m_tabs, 1);
    auto* whole = new QVBoxLayout(this);
    whole->setMenuBar(menuBar);
    whole->addLayout(columns);
    whole->addLayout(bottom);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdSearch, &QPushButton::clicked, this, &MainWindow::searchPeople);
    // Typing a search text makes Enter start the search; leaving the button makes it ordinary again.
    connect(m_cmbSearch, &QComboBox::editTextChanged, this, [this] { m_cmdSearch->setDefault(true); });
    m_cmdSearch->installEventFilter(this);
    connect(m_cmdSave, &QPushButton::clicked, this, &MainWindow::saveGame);
    connect(save, &QAction::triggered, this, &MainWindow::saveGame);
    connect(m_cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) { m_form.setCurrentTab(tab); });
    // A row chosen with the mouse or the keyboard shows its person, and so does a click on the row already chosen.
    // The selection is followed rather than the current row: the list makes its first row current, unselected,
    // when Tab brings the focus to it, and that chooses nobody.
    connect(m_lstPlayers, &QListWidget::itemSelectionChanged, this, [this] { showPerson(selectedPlayerRow()); });
    connect(m_lstPlayers, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item->isSelected() && m_lstPlayers->row(item) == m_rowAtPress)
            showPerson(m_rowAtPress);
    });
    m_lstPlayers->viewport()->installEventFilter(this);

    MessageLog log;
    m_form.load(log);
    m_tabs->setCurrentIndex(m_form.currentTab());
    showResults();
    showHistory();
    showIndicators();
    m_cmbSearch->setFocus();
    ui::showMessages(m_ui, this, log);
}

MainWindow::~MainWindow() = default;

void MainWindow::centreOnScreen()
{
    adjustSize();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - frameGeometry().center() + pos());
}

void MainWindow::noteEdit(Edit edit)
{
    m_form.noteEdit(edit);
    showIndicators();
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        activated();
    return QDialog::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cmdSearch && event->type() == QEvent::FocusOut)
        m_cmdSearch->setDefault(false);
    if (watched == m_lstPlayers->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowAtPress = selectedPlayerRow();
    return QDialog::eventFilter(watched, event);
}

void MainWindow::activated()
{
    if (m_form.listsFilled())
        return;
    // No input while the lists fill; disabling drops the focus, so it is put back afterwards.
    QWidget* focus = focusWidget();
    setEnabled(false);
    m_form.activate();
    fillReferenceLists();
    setEnabled(true);
    if (focus)
        focus->setFocus();
}

void MainWindow::fillReferenceLists()
{
    // A combo box selects its first row when its model fills; each keeps the selection it had, none, until a
    // person is shown. Filling is no choice of the user's, so their signals stay quiet.
    const QList<QComboBox*> combos = m_tabs->findChildren<QComboBox*>();
    std::vector<QSignalBlocker> quiet;
    std::vector<int> selected;
    quiet.reserve(std::size_t(combos.size()));
    for (QComboBox* combo : combos) {
        quiet.emplace_back(combo);
        selected.push_back(combo->currentIndex());
    }
    m_clubs->setRows(m_form.clubRows());
    m_nations->setRows(m_form.nationRows());
    m_people->setRows(m_form.personRows());
    for (qsizetype i = 0; i < combos.size(); ++i)
        combos[i]->setCurrentIndex(selected[std::size_t(i)]);
}

void MainWindow::showPerson(int row)
{
    // What the user typed stays in the form, so a row that shows nobody ("No Matches") changes no box.
    m_personBinding->collect();
    m_form.showPerson(row);
    m_personBinding->show();
    m_mnuPlayer->setEnabled(m_form.playerMenuEnabled());
    m_cmdUpdate->setEnabled(m_form.updateEnabled());
}

int MainWindow::selectedPlayerRow() const
{
    const QList<QListWidgetItem*> selected = m_lstPlayers->selectedItems();
    return selected.isEmpty() ? -1 : m_lstPlayers->row(selected.front());
}

void MainWindow::searchPeople()
{
    // The boxes come after the list shows the outcome: emptied for a text too short, the rows so far on an error.
    MessageLog log;
    m_form.search(ui::toCodePage(m_cmbSearch->currentText()), log);
    showResults();
    showHistory();
    ui::showMessages(m_ui, this, log);
}

void MainWindow::showResults()
{
    // Refilling the list chooses no row.
    const QSignalBlocker quiet(m_lstPlayers);
    m_lstPlayers->clear();
    QStringList rows;
    rows.reserve(qsizetype(m_form.results().rows().size()));
    for (const std::string& row : m_form.results().rows())
        rows.append(ui::fromCodePage(row));
    m_lstPlayers->addItems(rows);
}

void MainWindow::showHistory()
{
    const QString typed = m_cmbSearch->currentText();
    const QSignalBlocker blocker(m_cmbSearch);
    m_cmbSearch->clear();
    for (const std::string& text : m_form.searchHistory())
        m_cmbSearch->addItem(ui::fromCodePage(text));
    m_cmbSearch->setEditText(typed);
}

void MainWindow::showIndicators()
{
    m_cmdSave->setEnabled(m_form.saveEnabled());
    m_cmdExit->setText(m_form.exitCaption());
}

void MainWindow::saveGame()
{
    MessageLog log;
    const bool wasActive = isActiveWindow();
    m_recon->showOverOwner();
    m_form.save(log);
    m_recon->hide();
    // Some window systems hand the focus to the box anyway; the mnemonics must work again afterwards.
    if (wasActive)
        activateWindow();
    showIndicators();
    ui::showMessages(m_ui, this, log);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every way out, the close box included, comes here once.
    if (!m_form.exited()) {
        // The person list views the workspace's name cache, which exiting empties.
        m_people->setRows({});
        m_form.exit();
        m_recon->close();
        emit closed();
    }
    event->accept();
}

} // namespace velmora::shell
