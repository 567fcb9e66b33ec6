#include "shell/main_window.h"

#include "build_settings.h"
#include "club/club_search.h"
#include "club/club_window.h"
#include "person/person_tabs.h"
#include "scout/scout_window.h"
#include "shell/main_window_widgets.h"
#include "ui/form_binding.h"
#include "ui/reference_list_model.h"
#include "ui/text_codec.h"
#include "ui/window_title.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

// The main window's right column: the club search, the club window it opens, and the scout.
namespace velmora::shell {

using detail::button;
using detail::ClubColumnChars;
using detail::ScoutButtonCaption;
using detail::searchBox;

QWidget* MainWindow::clubColumn()
{
    auto* cmdScout = button(ScoutButtonCaption, "cmdScout", this);
    m_cmbSearClub = searchBox("cmbSearClub", this);
    m_cmbSearClub->setToolTip(QString::fromLatin1(ClubSearchToolTip));
    m_cmbSearClub->setEditText(ui::fromCodePage(settings::ClubSearchText));
    m_cmdFindClub = button(FindClubCaption, "cmdFindClub", this);
    m_lstClubs = ui::named<QListWidget>("lstClubs", this);
    m_lstClubs->setToolTip(QString::fromLatin1(ClubResultsToolTip));
    m_lstClubs->setAccessibleName(QString::fromLatin1(ClubResultsToolTip));
    m_lstClubs->setUniformItemSizes(true);
    m_cmdEditClub = button(EditClubCaption, "cmdEditClub", this);
    // Its caption names the chosen club; a long name is cut rather than widening the window.
    m_cmdEditClub->setSizePolicy(QSizePolicy::Ignored, m_cmdEditClub->sizePolicy().verticalPolicy());

    auto* column = new QWidget(this);
    const int chars = fontMetrics().averageCharWidth() * ClubColumnChars;
    column->setFixedWidth(std::max(chars, cmdScout->sizeHint().width()) + 16);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_cmbSearClub);
    layout->addWidget(m_cmdFindClub);
    layout->addWidget(m_lstClubs, 1);
    layout->addWidget(m_cmdEditClub);
    layout->addSpacing(12);
    layout->addWidget(cmdScout);

    connect(cmdScout, &QPushButton::clicked, this, [this] { scout().showScout(); });
    connect(m_cmdFindClub, &QPushButton::clicked, this, &MainWindow::searchClubs);
    // Typing a club search text makes Enter search; the box losing the focus makes the button ordinary again.
    connect(m_cmbSearClub, &QComboBox::editTextChanged, this, [this] { m_cmdFindClub->setDefault(true); });
    m_searchButtons.insert(m_cmbSearClub, m_cmdFindClub);
    m_cmbSearClub->installEventFilter(this);
    connect(m_lstClubs, &QListWidget::itemSelectionChanged, this, &MainWindow::clubResultClicked);
    connect(m_lstClubs, &QListWidget::itemClicked, this, &MainWindow::clubResultClicked);
    connect(m_lstClubs, &QListWidget::itemDoubleClicked, this, &MainWindow::editClub);
    connect(m_cmdEditClub, &QPushButton::clicked, this, &MainWindow::editClub);
    m_cmdEditClub->installEventFilter(this);
    return column;
}

// Made when "Extended Player Search (Scout)" first shows it, and then kept.
ScoutWindow& MainWindow::scout()
{
    if (!m_scout) {
        m_scout = new ScoutWindow([this](const ScoutForm& scout) { m_form.scoutSearch(scout); },
                                  m_form.person().controls(), m_ui, this);
        ui::nameSaveInTitle(m_scout, m_savePath);
        connect(m_scout, &ScoutWindow::searched, this, &MainWindow::scoutSearched);
        // " Free Transfer" clears the club of the person shown: what was typed into the tabs stays.
        connect(m_scout, &ScoutWindow::personControlsChanging, this, [this] { m_personBinding->collect(); });
        connect(m_scout, &ScoutWindow::personControlsChanged, this, [this] { m_personBinding->show(); });
    }
    return *m_scout;
}

void MainWindow::scoutSearched()
{
    showResults();
    activateWindow();
    m_lstPlayers->setFocus();
}

void MainWindow::searchClubs()
{
    MessageLog log;
    m_form.searchClubs(ui::toCodePage(m_cmbSearClub->currentText()), log);
    m_clubSearchBinding->show();
    showHistory(m_cmbSearClub, m_form.clubSearch().history());
    ui::showMessages(m_ui, this, log);
}

void MainWindow::clubResultClicked()
{
    m_clubSearchBinding->collect();
    m_form.clubSearch().clickResult();
    m_clubSearchBinding->show();
    if (m_cmdEditClub->isEnabled())
        m_cmdEditClub->setDefault(true);
}

void MainWindow::editClub()
{
    m_clubSearchBinding->collect();
    const std::optional<std::string> club = m_form.clubSearch().clubToOpen();
    if (!club)
        return;
    if (!m_clubWindow) {
        const ui::BusyPointer busy(m_ui);
        m_clubWindow = new ClubWindow(m_form.club(), {m_clubs, m_nations, m_people}, m_ui, this);
        ui::nameSaveInTitle(m_clubWindow, m_savePath);
        connect(m_clubWindow, &ClubWindow::edited, this, &MainWindow::noteEdit);
        connect(m_clubWindow, &ClubWindow::closedWithOk, this, [this] { m_form.clubEditorClosed(); });
        // Its edits are steps of the main window's Edit menu; the same keys take them back from here.
        m_clubWindow->addActions({m_mnuUndo, m_mnuRedo});
        for (QLineEdit* box : m_clubWindow->findChildren<QLineEdit*>())
            box->installEventFilter(this);
    }
    m_clubWindow->openClub(*club);
    // EditedClubIndex, held where the club window's commits find it.
    if (auto* cmbClubs2 = m_tabs->findChild<QComboBox*>(QStringLiteral("cmbClubs2"))) {
        const QSignalBlocker quiet(cmbClubs2);
        cmbClubs2->setCurrentIndex(m_form.club().EditedClubIndex());
    }
}

} // namespace velmora::shell
