#include "shell/main_window.h"

#include "batch/batch_window.h"
#include "import/import_window.h"
#include "changes/changes_window.h"
#include "club/club_window.h"
#include "person/input_rules.h"
#include "person/person_tabs.h"
#include "scout/scout_window.h"
#include "shell/about_window.h"
#include "shell/main_window_widgets.h"
#include "shell/recon_window.h"
#include "shell/shell_texts.h"
#include "ui/dropped_file.h"
#include "ui/form_binding.h"
#include "ui/link_widgets.h"
#include "ui/named_controls.h"
#include "ui/reference_list_model.h"
#include "ui/screen_fit.h"
#include "ui/text_codec.h"
#include "ui/typing_filter.h"
#include "ui/window_frame.h"
#include "ui/window_title.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QTimer>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora::shell {
using detail::button;
using detail::searchBox;
using ui::Address;
using ui::addressLink;

namespace {

// The preference lists and the selector a click on each brings up; lstMatches brings up none.
struct PreferenceList {
    const char* list;
    const char* selector;
};
constexpr PreferenceList PreferenceLists[] = {
    {"lstFavClub", "cmbClubs"}, {"lstDisClub", "cmbClubs"},   {"lstFavStaff", "cmbPlayers"},
    {"lstDisStaff", "cmbPlayers"}, {"lstMatches", nullptr},
};

// The person editor's buttons that MainForm::press runs, besides the quick-set buttons.
constexpr const char* PreferenceButtons[] = {"cmdSearClub", "cmdSearPlayr", "cmdSet2", "cmdSet"};

// Each typed-into preference selector and the "Search" that Enter presses while it is typed into.
constexpr std::pair<const char*, const char*> PreferenceSearches[] = {{"cmbClubs", "cmdSearClub"},
                                                                     {"cmbPlayers", "cmdSearPlayr"}};

} // namespace

MainWindow::MainWindow(Workspace& workspace, ui::UiAdapter& ui)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_form(workspace, InitialSearchText), m_ui(ui)
{
    setObjectName("frmMain");
    ui::keepFrame(this, {.movable = true, .closeBox = true}); // closing it ends the run
    setWindowTitle(MainCaption);
    m_savePath = ui::fromPath(workspace.SavePath());
    ui::nameSaveInTitle(this, m_savePath);
    setAcceptDrops(true);
    m_recon = new ReconWindow(this);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = ui::addMenu(menuBar, FileMenuCaption, "mnuFile");
    QAction* save = ui::addAction(file, SaveMenuCaption, "mnuSave");
    m_mnuShowChanges = ui::addAction(file, ShowChangesMenuCaption, "mnuShowChanges", false);
    connect(m_mnuShowChanges, &QAction::triggered, this, [this, &workspace] { showChanges(workspace); });
    QAction* importTable = ui::addAction(file, ImportTableMenuCaption, "mnuImportTable");
    connect(importTable, &QAction::triggered, this, [this, &workspace] { this->importTable(workspace); });
    QAction* exit = ui::addAction(file, ExitMenuCaption, "mnuExit");
    save->setShortcut(QKeySequence::Save);
    exit->setShortcut(ui::QuitShortcut);
    editMenu(menuBar);
    m_mnuPlayer = playerFunctionsMenu(menuBar, workspace);
    QAction* about = ui::addAction(menuBar, AboutMenuCaption, "mnuAbout");
    connect(about, &QAction::triggered, this, [this] { showAbout(m_ui, this); });

    m_cmbSearch = searchBox("cmbSearch", this);
    m_cmbSearch->setEditText(ui::fromCodePage(m_form.searchText()));
    m_cmdSearch = button(SearchCaption, "cmdSearch", this);
    m_lstPlayers = ui::named<QListWidget>("lstPlayers", this);
    m_lstPlayers->setAccessibleName(ResultsCaption);
    m_lstPlayers->setUniformItemSizes(true);
    m_lstPlayers->setMinimumWidth(220);
    // The rows of a search or of the scout, as the filter of a batch edit.
    m_lstPlayers->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ui::addAction(m_lstPlayers, BatchEditTheseCaption, "mnuBatchThese"), &QAction::triggered, this,
            [this, &workspace] {
        std::vector<std::int32_t> staff;
        for (int r = 0; r < int(m_form.results().rows().size()); ++r)
            if (const auto k = m_form.results().staffAt(r))
                staff.push_back(*k);
        batch(workspace).showFor(staff);
    });
    auto* resultsLabel = new QLabel(ResultsCaption, this);
    resultsLabel->setBuddy(m_lstPlayers);
    m_cmdUpdate = button(UpdateCaption, "cmdUpdate", this);
    m_cmdUpdate->setToolTip(QStringLiteral("Confirm Changes"));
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
    // A page built later shows the person as the others do, and its controls act as theirs.
    connect(m_tabs, &PersonTabs::pageBuilt, this, [this](QWidget* page) {
        m_personBinding->bindPart(*page);
        bindPersonEditor(*page);
        warnOfUnboundControls();
    });
    warnOfUnboundControls();

    QWidget* right = clubColumn();
    m_clubSearchBinding = std::make_unique<ui::FormBinding>(*this, m_form.clubSearch());
    for (const QString& problem : m_clubSearchBinding->problems())
        qWarning("club search: %s", qPrintable(problem));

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
    columns->addWidget(right);
    auto* content = new QWidget(this);
    auto* page = new QVBoxLayout(content);
    page->addLayout(columns);
    page->addLayout(bottom);
    page->setSizeConstraint(QLayout::SetFixedSize);
    m_fit = new ui::ScreenFit(this, content, menuBar);

    // Ctrl+F, as in any program that searches, goes to the search box with its text chosen for typing over.
    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("actFind"));
    find->setShortcut(QKeySequence::Find);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        m_cmbSearch->setFocus(Qt::ShortcutFocusReason);
        m_cmbSearch->lineEdit()->selectAll();
    });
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
    connect(m_cmdUpdate, &QPushButton::clicked, this, [this] { press("cmdUpdate"); });
    bindPersonEditor(*m_tabs);

    MessageLog log;
    m_form.load(log);
    // Filled before the window first shows, where no input can reach it: filled at its first activation, the
    // window would be painted twice, disabled and then enabled.
    m_form.activate();
    fillReferenceLists();
    m_tabs->setCurrentIndex(m_form.currentTab());
    showPersonEditor();
    m_clubSearchBinding->show();
    showResults();
    showHistory(m_cmbSearch, m_form.searchHistory());
    showIndicators();
    m_cmbSearch->setFocus();
    ui::showMessages(m_ui, this, log);
}

// The windows it owns read its forms: they go first.
MainWindow::~MainWindow()
{
    delete m_clubWindow;
    delete m_scout;
}

void MainWindow::editMenu(QMenuBar* menuBar)
{
    QMenu* edit = ui::addMenu(menuBar, EditMenuCaption, "mnuEdit");
    m_mnuUndo = ui::addAction(edit, UndoMenuCaption, "mnuUndo", false);
    m_mnuUndo->setShortcut(QKeySequence::Undo);
    m_mnuRedo = ui::addAction(edit, RedoMenuCaption, "mnuRedo", false);
    m_mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(m_mnuUndo, &QAction::triggered, this, [this] { takeStep(true); });
    connect(m_mnuRedo, &QAction::triggered, this, [this] { takeStep(false); });
}

void MainWindow::takeStep(bool undoing)
{
    m_personBinding->collect();
    MessageLog log;
    const int clubRowsRead = m_form.clubRowsRead();
    if (undoing)
        m_form.undo(log);
    else
        m_form.redo(log);
    if (m_form.clubRowsRead() != clubRowsRead)
        m_clubs->setRows(m_form.clubRows());
    showResults();
    showPersonEditor();
    if (m_clubWindow)
        m_clubWindow->showForm();
    showIndicators();
    QWidget* over = m_clubWindow && m_clubWindow->isActiveWindow() ? static_cast<QWidget*>(m_clubWindow) : this;
    ui::showMessages(m_ui, over, log);
}

QMenu* MainWindow::playerFunctionsMenu(QMenuBar* menuBar, Workspace& workspace)
{
    QMenu* menu = ui::addMenu(menuBar, PlayerMenuCaption, "mnuPlayer");
    menu->setEnabled(m_form.playerMenuEnabled());
    for (const PlayerFunctionItem& item : PlayerFunctionItems) {
        QAction* action = ui::addAction(menu, item.caption.data(), item.control.data());
        const PlayerFunction function = item.function;
        connect(action, &QAction::triggered, this, [this, function] { runPlayerFunction(function); });
    }
    menu->addSeparator();
    connect(ui::addAction(menu, BatchEditMenuCaption, "mnuBatchEdit"), &QAction::triggered, this,
            [this, &workspace] { batch(workspace).showBatch(); });
    return menu;
}

void MainWindow::warnOfUnboundControls() const
{
    // Until every page is built, the controls of those not built yet have no widget.
    if (m_tabs->pagesBuilt())
        for (const QString& problem : m_personBinding->problems())
            qWarning("person editor: %s", qPrintable(problem));
}

void MainWindow::bindPersonEditor(QWidget& part)
{
    QHash<QString, QWidget*> widgets;
    for (QWidget* w : part.findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !widgets.contains(w->objectName()))
            widgets.insert(w->objectName(), w);
    const auto widget = [&widgets](std::string_view name) { return widgets.value(ui::latin1(name)); };

    // Every text box of the tabs types by its rule, and a click on it has the click's effects.
    m_form.person().forEachControl([&](std::string_view name, auto& control) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(control)>, TextBox>) {
            if (auto* box = qobject_cast<QLineEdit*>(widget(name))) {
                ui::applyTypingRule(box, m_form.person().typingRule(name));
                m_boxes.insert(box, std::string(name));
                box->installEventFilter(this);
            }
        }
    });

    std::vector<std::string> pressed;
    for (const QuickSetButton& b : QuickSetButtons)
        pressed.emplace_back(b.control);
    for (const char* b : PreferenceButtons)
        pressed.emplace_back(b);
    for (const std::string& name : pressed)
        if (auto* b = qobject_cast<QPushButton*>(widget(name)))
            connect(b, &QPushButton::clicked, this, [this, name] { press(name); });
    if (auto* cmdListSquad = qobject_cast<QPushButton*>(widget("cmdListSquad")))
        connect(cmdListSquad, &QPushButton::clicked, this, &MainWindow::listSquad);

    // A row chosen with the mouse or the keys, or a click on the row already chosen.
    for (const PreferenceList& p : PreferenceLists) {
        auto* list = qobject_cast<QListWidget*>(widget(p.list));
        if (!list)
            continue;
        const std::string name = p.list;
        connect(list, &QListWidget::itemSelectionChanged, this, [this, name] { listClicked(name); });
        connect(list, &QListWidget::itemClicked, this, [this, name] { listClicked(name); });
    }
    for (const auto& [selector, search] : PreferenceSearches) {
        auto* box = qobject_cast<QComboBox*>(widget(selector));
        auto* b = qobject_cast<QPushButton*>(widget(search));
        if (!box || !b)
            continue;
        connect(box, &QComboBox::editTextChanged, b, [b] { b->setDefault(true); });
        m_searchButtons.insert(box, b);
        box->installEventFilter(this);
    }
}

void MainWindow::centreOnScreen()
{
    m_fit->centreOnScreen();
}

void MainWindow::noteEdit(Edit edit)
{
    m_form.noteEdit(edit);
    showIndicators();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        if (watched == m_cmdSearch || watched == m_cmdEditClub) {
            static_cast<QPushButton*>(watched)->setDefault(false);
        } else if (QPushButton* search = m_searchButtons.value(watched)) {
            // Its own drop-down list taking the focus is no leaving.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                search->setDefault(false);
        }
        break;
    case QEvent::ShortcutOverride:
        // While the Edit menu has a step to take, its keys take it: a box's own undo of typing would show a value
        // the files do not hold.
        if (qobject_cast<QLineEdit*>(watched)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool redoKey = key->matches(QKeySequence::Redo)
                || key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)
                || key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
            if ((key->matches(QKeySequence::Undo) && m_mnuUndo->isEnabled()) || (redoKey && m_mnuRedo->isEnabled()))
                return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_lstPlayers->viewport())
            m_rowAtPress = selectedPlayerRow();
        break;
    case QEvent::MouseButtonRelease:
        if (const auto box = m_boxes.constFind(watched); box != m_boxes.cend()) {
            // The box takes its release first, which may end a selection; the click's effects come after it.
            auto* edit = static_cast<QLineEdit*>(watched);
            static_cast<QObject*>(edit)->event(event);
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && edit->rect().contains(mouse->position().toPoint()))
                boxClicked(edit, box.value());
            return true;
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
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
    // Choosing no row emptied the preference selectors' edit parts: the person editor is shown after this.
}

void MainWindow::showPersonEditor()
{
    m_personBinding->show();
    m_mnuPlayer->setEnabled(m_form.playerMenuEnabled());
    m_cmdUpdate->setEnabled(m_form.updateEnabled());
}

void MainWindow::showPerson(int row)
{
    // What the user typed stays in the form, so a row that shows nobody ("No Matches") changes no box.
    m_personBinding->collect();
    m_form.showPerson(row);
    showPersonEditor();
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
    showHistory(m_cmbSearch, m_form.searchHistory());
    ui::showMessages(m_ui, this, log);
}

void MainWindow::showResults()
{
    // Refilling the list chooses no row; the row the form chose is selected as quietly.
    const QSignalBlocker quiet(m_lstPlayers);
    m_lstPlayers->clear();
    QStringList rows;
    rows.reserve(qsizetype(m_form.results().rows().size()));
    for (const std::string& row : m_form.results().rows())
        rows.append(ui::fromCodePage(row));
    m_lstPlayers->addItems(rows);
    if (const int row = m_form.selectedRow(); row >= 0 && row < m_lstPlayers->count())
        m_lstPlayers->setCurrentRow(row);
}

void MainWindow::showHistory(QComboBox* box, const std::vector<std::string>& history)
{
    const QString typed = box->currentText();
    const QSignalBlocker blocker(box);
    box->clear();
    for (const std::string& text : history)
        box->addItem(ui::fromCodePage(text));
    box->setEditText(typed);
}

void MainWindow::showIndicators()
{
    m_cmdSave->setEnabled(m_form.saveEnabled());
    m_cmdExit->setText(m_form.exitCaption());
    m_mnuShowChanges->setEnabled(m_form.editedSinceSave());
    const auto caption = [](const char* verb, const std::string& step) {
        return step.empty() ? QString::fromUtf8(verb) : QString::fromUtf8(verb) + u' ' + ui::fromCodePage(step);
    };
    m_mnuUndo->setText(caption(UndoMenuCaption, m_form.undoName()));
    m_mnuUndo->setEnabled(m_form.canUndo());
    m_mnuRedo->setText(caption(RedoMenuCaption, m_form.redoName()));
    m_mnuRedo->setEnabled(m_form.canRedo());
}

BatchWindow& MainWindow::batch(Workspace& workspace)
{
    if (!m_batch)
        m_batch = new BatchWindow(
            workspace, m_ui,
            [this](const BatchPreview& preview, const std::string& step, MessageSink& messages) {
                return applyPreview(preview, step, messages);
            },
            this);
    return *m_batch;
}

bool MainWindow::applyPreview(const BatchPreview& preview, const std::string& step, MessageSink& messages)
{
    // Typed and not committed is lost, as after a Player Functions item.
    m_personBinding->collect();
    const bool written = m_form.applyBatch(preview, step, messages);
    m_clubs->setRows(m_form.clubRows());
    showResults();
    showPersonEditor();
    if (m_clubWindow)
        m_clubWindow->showForm();
    showIndicators();
    return written;
}

void MainWindow::importTable(Workspace& workspace)
{
    const ui::FileOpenRequest dialog{QString::fromLatin1(ImportDialogTitle), QString::fromLatin1(ImportDialogFilter),
                                     ui::fromPath(workspace.SavePath().parent_path())};
    const std::optional<QString> path = m_ui.openFileName(this, dialog);
    if (!path)
        return;
    if (!m_import)
        m_import = new ImportWindow(
            workspace, m_ui,
            [this](const BatchPreview& preview, const std::string& step, MessageSink& messages) {
                return applyPreview(preview, step, messages);
            },
            this);
    m_import->showTable(*path);
}

void MainWindow::showChanges(Workspace& workspace)
{
    if (!m_changes) {
        m_changes = new ChangesWindow(workspace, m_ui, this);
        ui::nameSaveInTitle(m_changes, m_savePath);
    }
    m_changes->showChanges();
}

void MainWindow::press(const std::string& button)
{
    m_personBinding->collect();
    MessageLog log;
    m_form.press(button, log);
    showPersonEditor();
    showIndicators();
    ui::showMessages(m_ui, this, log);
}

void MainWindow::listSquad()
{
    m_personBinding->collect();
    m_form.listSquad();
    showResults();
    showPersonEditor();
}

void MainWindow::boxClicked(QLineEdit* box, const std::string& control)
{
    if (!hiddenByClick(control).empty()) {
        m_personBinding->collect();
        m_form.person().click(control);
        m_personBinding->show();
    }
    // After the box was shown again, which puts the cursor at the end.
    if (m_form.person().typingRule(control).selectsAllOnClick)
        box->selectAll();
}

void MainWindow::listClicked(const std::string& list)
{
    m_personBinding->collect();
    m_form.person().click(list);
    m_personBinding->show();
    for (const PreferenceList& p : PreferenceLists)
        if (p.selector && list == p.list)
            if (auto* selector = m_tabs->findChild<QComboBox*>(QLatin1String(p.selector)))
                selector->setFocus();
}

void MainWindow::runPlayerFunction(PlayerFunction function)
{
    // The person is shown again from the files; when nobody is, what was typed stays.
    m_personBinding->collect();
    MessageLog log;
    m_form.runPlayerFunction(function, log);
    showPersonEditor();
    showIndicators();
    if (auto* picPlayer = m_tabs->findChild<QWidget*>(QStringLiteral("picPlayer")))
        picPlayer->update();
    ui::showMessages(m_ui, this, log);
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

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (ui::droppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const auto path = ui::droppedFile(event->mimeData());
    if (!path)
        return;
    event->acceptProposedAction();
    // Asked once the drop is over, so that the program the file came from is not kept waiting for the answer.
    QTimer::singleShot(0, this, [this, path = *path] { saveDroppedOnce(path); });
}

void MainWindow::saveDroppedOnce(const QString& path)
{
    if (m_form.editedSinceSave()
        && !m_ui.ask(this, QString::fromUtf8(DroppedSaveQuestion)
                               .arg(QFileInfo(m_savePath).fileName(), QFileInfo(path).fileName())))
        return;
    emit saveDropped(path);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every way out, the close box included, comes here once.
    if (!m_form.exited()) {
        // The person list views the workspace's name cache, which exiting empties.
        m_people->setRows({});
        MessageLog log;
        m_form.exit(log);
        m_recon->close();
        for (QWidget* w : {static_cast<QWidget*>(m_scout), static_cast<QWidget*>(m_clubWindow),
                           static_cast<QWidget*>(m_changes), static_cast<QWidget*>(m_batch),
                           static_cast<QWidget*>(m_import)})
            if (w)
                w->close();
        ui::showMessages(m_ui, this, log);
        emit closed();
    }
    event->accept();
}

} // namespace velmora::shell
