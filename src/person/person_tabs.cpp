/*
 * Builds the person editor's three tab pages out of Qt widgets whose object names are those of
 * PersonControls, so that they can be found by name. The first and third pages are filled in the
 * constructor, the middle one later: when the user chooses it, or once the window has been
 * painted, is active and has nothing else to do. Both ways end in buildPages, which does its work
 * once and then announces the page with pageBuilt. setRowLists gives the selectors their rows and
 * keeps its arguments, because the middle page's selectors may not exist yet when it is called.
 */
#include "person/person_tabs.h"

#include "person/person_bindings.h"
#include "person/person_form.h"
#include "records/player_record.h"
#include "records/staff_record.h"
#include "ui/form_widgets.h"
#include "ui/named_controls.h"
#include "ui/text_codec.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// Entry k labels the box txtRatings(k), so the order is fixed by the form: World Reputation
// belongs to txtRatings(3).
constexpr const char* RatingLabels[] = {
    "Current Ability", "Potential Ability", "Home Reputation", "World Reputation", "Current Reputation",
};
// The run of blanks and the word Disliked are layout data: preferenceFrame measures the text
// before that word to size and place the two lists.
constexpr const char* FavouriteTeamsCaption = "Favourite Teams                   Disliked Teams";
constexpr const char* FavouriteStaffCaption = "Favourite Players/Staff         Disliked Players/Staff";

// Characters a reference-list selector is wide enough for: those lists are never measured row by row (47001
// people). The fixed lists are short and take the width of their longest row.
constexpr int ClubChars = 22;
constexpr int NationChars = 16;
constexpr int PersonChars = 22;
constexpr int FitToRows = 0;

using ui::keepPlace;

// Taken from Qt at start-up, so the number cannot clash with another event type registered the
// same way in this process.
const QEvent::Type BuildLaterPage = QEvent::Type(QEvent::registerEventType());

constexpr auto& selector = ui::formSelector;
constexpr auto& button = ui::formButton;

// The length is passed along because a string_view need not end in a zero byte.
QString text(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// Must give the same names as PersonForm::forEachInGroup: group txtAtt and k = 5 make "txtAtt(5)".
QString indexed(const char* group, int k) { return QStringLiteral("%1(%2)").arg(QLatin1String(group)).arg(k); }

// With chars left at 0 the width is up to the layout; otherwise it is fixed, and a form column
// that lets its fields grow does not stretch the box.
QLineEdit* box(const QString& name, QWidget* parent, int chars = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (chars > 0) {
        // Room for the digits the box takes, plus the frame and the text margins of the style.
        const int digits = edit->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0')));
        edit->setFixedWidth(digits + 16);
    }
    keepPlace(edit);
    return edit;
}

// The preference selectors: typed into, then searched with their "Search" button.
QComboBox* typedSelector(const char* name, QWidget* parent, int chars)
{
    QComboBox* combo = selector(name, parent, chars);
    // Comes first because it creates the line edit, with a default completer that the last call
    // takes away again.
    combo->setEditable(true);
    // Return would otherwise try to add the typed text as a row to the model, and the club model
    // is shared with the other club selectors.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Inline completion would search for a name that was not typed.
    combo->setCompleter(nullptr);
    return combo;
}

QGroupBox* frame(const char* name, const char* caption, QWidget* parent)
{
    auto* f = ui::named<QGroupBox>(name, QString::fromLatin1(caption), parent);
    keepPlace(f);
    return f;
}

QLabel* label(const QString& caption, QWidget* field)
{
    // The label becomes a sibling of its field, so the field must already have its parent. As the
    // buddy's label it also gives the field a name for screen readers.
    auto* l = new QLabel(caption, field->parentWidget());
    l->setBuddy(field);
    return l;
}

QFormLayout* formColumn()
{
    // Made without a parent; the widget or layout that the caller puts it into takes ownership.
    auto* form = new QFormLayout;
    // Right for the number boxes with their fixed width; forms that hold names or selectors switch
    // to a growing policy after this call.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Set, not inherited: a form inside a row of columns would take the row's wide gap for its own.
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    return form;
}

// Columns of label and box side by side, with a wider gap between the columns than within them.
QHBoxLayout* columnsOf(const std::vector<QFormLayout*>& columns)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    for (QFormLayout* column : columns)
        row->addLayout(column);
    // The stretch takes the spare width, so the columns stay together at the left.
    row->addStretch();
    return row;
}

// The boxes txtGroup(0..n-1) down columns of `rows` boxes, in index order: their labels are alphabetical.
std::vector<QFormLayout*> boxColumns(QWidget* parent, const char* group, std::span<const std::string_view> labels,
                                     int rows, int chars)
{
    std::vector<QFormLayout*> columns;
    for (int k = 0; k < int(labels.size()); ++k) {
        // True for k = 0 as well, so a column exists before the first box is added. An empty label
        // list gives no columns at all.
        if (k % rows == 0)
            columns.push_back(formColumn());
        QLineEdit* b = box(indexed(group, k), parent, chars);
        columns.back()->addRow(label(text(labels[std::size_t(k)]), b), b);
    }
    return columns;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

} // namespace

PersonTabs::PersonTabs(QWidget* parent, Pages pages) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("SSTab1"));
    // The first page is added before it is filled: a tab widget shows its first page as it is added, which lays
    // the page out, and the window's show would lay it out again.
    auto* details = new QWidget(this);
    addTab(details, QString::fromLatin1(TabCaptions[0]));
    detailsTab(details);
    // Added empty to hold its place between the other two; buildPages fills it later.
    addTab(new QWidget(this), QString::fromLatin1(TabCaptions[1]));
    addTab(attributes2Tab(), QString::fromLatin1(TabCaptions[2]));
    // Choosing the middle tab before the idle build has run fills it at once, so the user does not
    // see an empty page.
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == LaterPage)
            buildPages();
    });
    // Comes after the three addTab calls because buildPages looks the page up by its index. No row
    // lists are known yet, so the selectors stay empty until setRowLists.
    if (pages == Pages::AllAtOnce)
        buildPages();
}

void PersonTabs::paintEvent(QPaintEvent* event)
{
    QTabWidget::paintEvent(event);
    // Recorded after the base class has painted. Later paints run through here too and are turned
    // away by the flags in buildOnceShown.
    m_painted = true;
    buildOnceShown();
}

bool PersonTabs::event(QEvent* event)
{
    // The second of three waits: the posted event has arrived, and now the dispatcher must be
    // about to sleep. The build itself runs from a zero timer rather than inside the dispatcher's
    // signal. If the user chose the tab in the meantime, buildPages finds its work done.
    if (event->type() == BuildLaterPage) {
        // Then the first turn of the event loop that would wait for input, when none came meanwhile.
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            connect(
                dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { QTimer::singleShot(0, this, &PersonTabs::buildPages); }, Qt::SingleShotConnection);
        return true;
    }
    const bool handled = QTabWidget::event(event);
    // Painting and activation can come in either order, so both call buildOnceShown, and the later
    // of the two gets past its test. The base class handles the event first.
    if (event->type() == QEvent::WindowActivate)
        buildOnceShown();
    return handled;
}

void PersonTabs::buildOnceShown()
{
    if (m_laterPageBuilt || m_buildPosted || !m_painted || !isActiveWindow())
        return;
    // Set along with the posting, so that repaints before the build do not queue a second event.
    // The queue owns the event object and deletes it.
    m_buildPosted = true;
    // After everything else the event queue holds, the repaint of the window as the active one among it.
    QCoreApplication::postEvent(this, new QEvent(BuildLaterPage), Qt::LowEventPriority);
}

// Can be called from the constructor, from a tab change and from the idle timer; the first call
// builds and the others return.
void PersonTabs::buildPages()
{
    if (m_laterPageBuilt)
        return;
    // Set before the work, so that a call arriving during the build does not create the widgets
    // twice.
    m_laterPageBuilt = true;
    QWidget* page = widget(LaterPage);
    attributes1Tab(page);
    // Needed here because setRowLists may have run before these selectors existed. Only this page
    // is searched, so choices already made on the other pages are not reset.
    setRowListsUnder(*page);
    placeInTabOrder(page);
    // Only direct children need showing, since a shown parent brings its own children along. Those
    // whose visibility was set explicitly are left as they are.
    if (page->isVisible()) {
        // Chosen: the page already shows, and widgets made inside a shown one wait for their own show.
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                w->show();
    }
    // Lays the page out now instead of at the next event, so receivers of pageBuilt find the
    // widgets with their sizes.
    page->layout()->activate();
    emit pageBuilt(page);
}

// Widgets made late join the end of the window's focus chain, behind controls created long before
// them. This moves them to where the page itself stands, so that Tab reaches them in the order of
// the pages.
void PersonTabs::placeInTabOrder(QWidget* page)
{
    // Walks back to the nearest widget that takes focus; the new ones are linked in behind it.
    QWidget* before = page->previousInFocusChain();
    while (before != page && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    // The chain is a ring, so arriving back at the page means that nothing else takes focus and
    // there is nothing to line up behind.
    if (before == page)
        return;
    // Collected before anything is moved, because setTabOrder relinks the very chain this loop
    // follows.
    std::vector<QWidget*> built;
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            built.push_back(w);
    for (QWidget* w : built) {
        // Each widget goes behind the one placed before it, so a, b, c keep the order in which
        // they were created.
        QWidget::setTabOrder(before, w);
        before = w;
    }
}

void PersonTabs::detailsTab(QWidget* tab)
{
    QGroupBox* fraDet = frame("fraDet", "Player/Staff Details", tab);
    QFormLayout* det = formColumn();
    // The name boxes and selectors use the spare width; the date and number boxes have fixed
    // widths and keep them.
    det->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fraDet->setLayout(det);
    // The label is tied to field in both cases. A row layout is passed when several boxes share
    // one caption, and then takes the place of the single field.
    const auto addRow = [&](const char* caption, QWidget* field, QLayout* row = nullptr) {
        if (row)
            det->addRow(label(QString::fromLatin1(caption), field), row);
        else
            det->addRow(label(QString::fromLatin1(caption), field), field);
    };
    for (const auto& [name, caption] : {std::pair{"txtFirstname", "Forename"}, std::pair{"txtSurname", "Surname"},
                                        std::pair{"txtCommon", "Nickname"}}) {
        QLineEdit* b = box(QString::fromLatin1(name), fraDet);
        // Only a minimum, 14 wide letters, so the box can still grow with the form.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
        addRow(caption, b);
    }
    auto* birth = new QHBoxLayout;
    birth->setSpacing(6);
    // The caption Birth Date can be tied to only one box; it gets the first one made, txtDay. The
    // tooltips tell the three apart.
    QLineEdit* firstDatePart = nullptr;
    for (const auto& [name, tip] : {std::pair{"txtDay", "Birth Day"}, std::pair{"txtMonth", "Birth Month"},
                                    std::pair{"txtBirthyear", "Birth Year"}}) {
        QLineEdit* b = box(QString::fromLatin1(name), fraDet, 4);
        b->setToolTip(QString::fromLatin1(tip));
        birth->addWidget(b);
        if (!firstDatePart)
            firstDatePart = b;
    }
    birth->addStretch();
    addRow("Birth Date", firstDatePart, birth);
    auto* international = new QHBoxLayout;
    international->setSpacing(6);
    QLineEdit* txtCaps = box(QStringLiteral("txtCaps"), fraDet, 3);
    QLineEdit* txtIntGoals = box(QStringLiteral("txtIntGoals"), fraDet, 3);
    international->addWidget(txtCaps);
    // As wide as the gap between columns in columnsOf, so the second label reads as a new field
    // and not as part of Caps.
    international->addSpacing(18);
    international->addWidget(label(QStringLiteral("Int Goals"), txtIntGoals));
    international->addWidget(txtIntGoals);
    international->addStretch();
    addRow("Caps", txtCaps, international);
    addRow("Job", selector("cmbClass", fraDet, FitToRows));
    addRow("Classification", selector("cmbClassification", fraDet, FitToRows));
    addRow("Squad", selector("cmbPlaysin", fraDet, FitToRows));
    // Carried for the commit and the preference functions, never shown.
    auto* lblID = ui::named<QLabel>("lblID", fraDet);
    auto* idCaption = label(QStringLiteral("Player ID"), lblID);
    // None of these four has a place in a layout, so if left visible they would lie over the
    // frame's corner.
    for (QWidget* hidden : {static_cast<QWidget*>(lblID), static_cast<QWidget*>(idCaption),
                            static_cast<QWidget*>(box(QStringLiteral("txtFirstnamid"), fraDet)),
                            static_cast<QWidget*>(box(QStringLiteral("txtsurnameid"), fraDet))})
        hidden->hide();

    QGroupBox* fraClub = frame("fraClub", "Club Details", tab);
    QFormLayout* club = formColumn();
    club->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fraClub->setLayout(club);
    QComboBox* cmbClub = selector("cmbClub", fraClub, ClubChars);
    club->addRow(label(QStringLiteral("Club"), cmbClub), cmbClub);
    // The club window's current club, never visible.
    QComboBox* cmbClubs2 = selector("cmbClubs2", tab, ClubChars);
    // Named by hand because no label is tied to this selector.
    cmbClubs2->setAccessibleName(QStringLiteral("Club in the club window"));
    cmbClubs2->hide();

    QGroupBox* fraInt = frame("fraInt", "Nation Details", tab);
    QFormLayout* nations = formColumn();
    nations->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fraInt->setLayout(nations);
    for (const auto& [name, caption] : {std::pair{"cmbnations", "Nation"}, std::pair{"cmbnations2", "2nd Nation"}}) {
        QComboBox* nation = selector(name, fraInt, NationChars);
        nations->addRow(label(QString::fromLatin1(caption), nation), nation);
    }

    auto* chkEuroSquadFlag = ui::named<QCheckBox>("chkEuroSquadFlag", QStringLiteral("Registered For Europe?"), tab);
    keepPlace(chkEuroSquadFlag);
    // Its caption and state follow the person shown.
    QPushButton* cmdListSquad = button("cmdListSquad", "List Squad", tab);
    cmdListSquad->setToolTip(QStringLiteral("List This Player/Staff's Playing Squad"));

    QGroupBox* fraPosition = frame("fraPosition", "Position Details", tab);
    // Four to a row: the main positions, the ones between them, then the sides and the free role.
    std::vector<QFormLayout*> positionColumns(4);
    for (QFormLayout*& column : positionColumns)
        column = formColumn();
    // Filled across, unlike boxColumns, which fills down: box 5 goes to column 5 % 4 = 1 and is
    // the second there. Twelve boxes make three rows.
    for (int k = 0; k < int(PositionBoxLabels.size()); ++k) {
        QLineEdit* b = box(indexed("txtPosition", k), fraPosition, 2);
        positionColumns[std::size_t(k % 4)]->addRow(label(text(PositionBoxLabels[std::size_t(k)]), b), b);
    }
    QHBoxLayout* positions = columnsOf(positionColumns);
    // Replaces the gap of 18 that columnsOf has set.
    positions->setSpacing(30);
    fraPosition->setLayout(positions);

    auto* right = new QVBoxLayout;
    right->addWidget(fraClub);
    right->addWidget(fraInt);
    right->addWidget(chkEuroSquadFlag);
    // Pushes the squad button to the bottom of the column, away from the frames.
    right->addStretch();
    right->addWidget(cmdListSquad);

    auto* top = new QHBoxLayout;
    // Equal stretch factors share the spare width evenly between the two halves.
    top->addWidget(fraDet, 1);
    top->addLayout(right, 1);
    auto* page = new QVBoxLayout(tab);
    page->addLayout(top);
    page->addWidget(fraPosition);
    page->addStretch();
}

// Gives the page its layout, which buildPages activates without a null check. A widget can hold
// only one layout, so this must run once per page.
void PersonTabs::attributes1Tab(QWidget* tab)
{
    auto* page = new QGridLayout(tab);
    // The form shows one of the two at a time; both hold the same cell, so the tab keeps its size.
    page->addWidget(playerPanel(tab), 0, 0);
    page->addWidget(staffPanel(tab), 0, 0);
}

QWidget* PersonTabs::playerPanel(QWidget* parent)
{
    auto* panel = ui::named<QWidget>("picPlayer", parent);
    keepPlace(panel);
    // With 42 labels in columns of 11, new columns start at boxes 0, 11, 22 and 33. The last one
    // then holds nine boxes, which leaves room for one more row.
    std::vector<QFormLayout*> columns = boxColumns(panel, "txtAtt", PlayingAttributeNames, 11, 3);
    // Morale closes the last column, below the attributes.
    QLineEdit* txtMorale = box(QStringLiteral("txtMorale"), panel, 3);
    columns.back()->addRow(label(QStringLiteral("Morale"), txtMorale), txtMorale);
    auto* column = new QVBoxLayout(panel);
    // The page's grid has margins of its own; a second set would indent the panel.
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(columnsOf(columns));
    column->addStretch();
    column->addLayout(buttonRow({button("cmdPlayer20", "Set All to 20", panel),
                                 button("cmdPlayer127", "Set All To 127", panel),
                                 button("cmdPlayer1", "Set All To 1", panel)}));
    return panel;
}

QWidget* PersonTabs::staffPanel(QWidget* parent)
{
    auto* panel = ui::named<QWidget>("PicStaffAtt", parent);
    keepPlace(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    // The 21 boxes of txtStaffAtt in columns of 7 make three full columns.
    column->addLayout(columnsOf(boxColumns(panel, "txtStaffAtt", StaffAttributeNames, 7, 3)));

    QGroupBox* fraNonPlayer = frame("fraNonPlayer", "Extra Staff Details", panel);
    QFormLayout* extra = formColumn();
    extra->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fraNonPlayer->setLayout(extra);
    // The national team selector has a set width in characters, while the other two are fitted to
    // their rows.
    for (const auto& [name, caption, chars] :
         {std::tuple{"cmbNatTeam", "National Team", NationChars}, std::tuple{"cmbNatJob", "Job for Nation", FitToRows},
          std::tuple{"cmbFormation", "Favourite Formation", FitToRows}}) {
        QComboBox* combo = selector(name, fraNonPlayer, chars);
        extra->addRow(label(QString::fromLatin1(caption), combo), combo);
    }
    // The extra row with its stretch keeps the frame at its natural width instead of the panel's.
    auto* extraRow = new QHBoxLayout;
    extraRow->addWidget(fraNonPlayer);
    extraRow->addStretch();
    column->addSpacing(8);
    column->addLayout(extraRow);
    column->addStretch();
    column->addLayout(buttonRow({button("cmdStaff20", "Set All to 20", panel),
                                 button("cmdStaff127", "Set All To 127", panel),
                                 button("cmdStaff1", "Set All To 1", panel)}));
    return panel;
}

QWidget* PersonTabs::attributes2Tab()
{
    auto* tab = new QWidget(this);
    auto* left = new QVBoxLayout;
    left->addWidget(ratingsFrame(tab));
    left->addWidget(mentalFrame(tab));
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(preferenceFrame(tab, true));
    right->addWidget(preferenceFrame(tab, false));
    auto* lstMatches = ui::named<QListWidget>("lstMatches", tab);
    lstMatches->setToolTip(QStringLiteral("Search Results"));
    lstMatches->setAccessibleName(QStringLiteral("Search Results"));
    // One row is measured for all of them, which spares work when a search fills in up to 500
    // matches.
    lstMatches->setUniformItemSizes(true);
    // The only widget in this column with a stretch factor, so the matches get the height that the
    // two frames leave over.
    right->addWidget(lstMatches, 1);

    auto* page = new QHBoxLayout(tab);
    page->addLayout(left);
    page->addLayout(right, 1);
    return tab;
}

QWidget* PersonTabs::ratingsFrame(QWidget* parent)
{
    QGroupBox* fraAbility = frame("fraAbility", "Ratings", parent);
    QFormLayout* ratings = formColumn();
    // The label array sets the number of boxes; it has to agree with the five txtRatings of
    // PersonControls.
    for (int k = 0; k < int(std::size(RatingLabels)); ++k) {
        QLineEdit* b = box(indexed("txtRatings", k), fraAbility, 5);
        ratings->addRow(label(QString::fromLatin1(RatingLabels[k]), b), b);
    }
    auto* column = new QVBoxLayout(fraAbility);
    column->addLayout(ratings);
    column->addLayout(buttonRow({button("cmdRatingsMax", "Set All To Maximun", fraAbility),
                                 button("cmdratingsMin", "Set All to Minimum", fraAbility)}));
    return fraAbility;
}

QWidget* PersonTabs::mentalFrame(QWidget* parent)
{
    QGroupBox* fraMental = frame("fraMental", "Mental Ratings", parent);
    auto* column = new QVBoxLayout(fraMental);
    column->addLayout(columnsOf(boxColumns(fraMental, "txtMental", MentalAttributeNames, 4, 3)));
    column->addLayout(buttonRow({button("cmdMent20", "Set All to 20", fraMental),
                                 button("cmdMent127", "Set All To 127", fraMental),
                                 button("cmdMent1", "Set All To 1", fraMental)}));
    return fraMental;
}

// Builds the club frame or the person frame from the same layout; clubs only chooses the names,
// captions and selector width.
QWidget* PersonTabs::preferenceFrame(QWidget* parent, bool clubs)
{
    QGroupBox* f = frame(clubs ? "Frame1" : "Frame2", clubs ? FavouriteTeamsCaption : FavouriteStaffCaption, parent);
    auto* grid = new QGridLayout(f);
    const QString caption = f->title();
    // Each list sits under its half of the caption, whose blanks were laid out for that.
    const int half = f->fontMetrics().horizontalAdvance(caption.left(caption.indexOf(QLatin1String("Disliked"))));
    for (int column = 0; column < 2; ++column) {
        const char* name = clubs ? (column == 0 ? "lstFavClub" : "lstDisClub")
                                 : (column == 0 ? "lstFavStaff" : "lstDisStaff");
        auto* l = ui::named<QListWidget>(name, f);
        // The frame's caption names both lists at once; a screen reader names each by its half.
        l->setAccessibleName((column == 0 ? caption.left(caption.indexOf(QLatin1String("Disliked")))
                                          : caption.mid(caption.indexOf(QLatin1String("Disliked"))))
                                 .trimmed());
        l->setUniformItemSizes(true);
        // The text height and a little air. With a text height of 16 and a frame width of 1, the
        // three rows make the list 3 * 20 + 2 + 2 = 64 high.
        const int rowHeight = l->fontMetrics().height() + 4;
        // Makes the second list start exactly under the word Disliked: for a half of 200, a left
        // margin of 9 and a spacing of 6 the list is 185 wide, and 9 + 185 + 6 = 200.
        l->setFixedSize(half - grid->horizontalSpacing() - grid->contentsMargins().left(),
                        PreferenceListRows * rowHeight + 2 * l->frameWidth() + 2);
        grid->addWidget(l, 0, column);
    }
    // Shown by a click on a list row, for choosing that row's club or person.
    QComboBox* choice = clubs ? typedSelector("cmbClubs", f, ClubChars) : typedSelector("cmbPlayers", f, PersonChars);
    QPushButton* search = clubs ? button("cmdSearClub", "Search", f) : button("cmdSearPlayr", "Search", f);
    QPushButton* update = clubs ? button("cmdSet2", "Update Team Preferences", f)
                                : button("cmdSet", "Update Player/Staff Preferences", f);
    auto* choose = new QHBoxLayout;
    choose->addWidget(choice, 1);
    choose->addWidget(search);
    grid->addLayout(choose, 1, 0, 1, 2);
    grid->addWidget(update, 2, 0, 1, 2, Qt::AlignLeft);
    // The empty third column takes the spare width, so the two fixed lists stay side by side under
    // their captions.
    grid->setColumnStretch(2, 1);
    // Matches the form, whose selectors and buttons for preferences start hidden too.
    for (QWidget* w : {static_cast<QWidget*>(choice), static_cast<QWidget*>(search), static_cast<QWidget*>(update)})
        w->hide();
    return f;
}

// Keeps the address of the form, which must therefore stay alive until the middle page has been
// built. The models struct is copied, but the combo boxes use the models it points to.
void PersonTabs::setRowLists(const PersonForm& form, const ReferenceModels& models)
{
    m_form = &form;
    m_models = models;
    setRowListsUnder(*this);
}

void PersonTabs::setRowListsUnder(QWidget& root)
{
    // The case of a build from the constructor, before setRowLists has been called.
    if (!m_form)
        return;
    const PersonForm& form = *m_form;
    const ReferenceModels& models = m_models;
    // A name not found under root is passed over, which is how the middle page's selectors are
    // skipped before they exist.
    const auto use = [&root](const QString& name, QAbstractItemModel* model) {
        if (auto* combo = root.findChild<QComboBox*>(name)) {
            combo->setModel(model);
            // A combo box selects the first row when it gets a filled model; without this, a club
            // or nation would show before a person does.
            combo->setCurrentIndex(-1);
        }
    };
    for (const Binding& b : PersonBindings) {
        if (!b.isSelector())
            continue;
        const QString name = text(b.control);
        // Clubs and nations share one model among their selectors, while the short fixed lists are
        // copied in as items.
        switch (b.rows) {
        case RowList::Clubs: use(name, models.clubs); break;
        case RowList::Nations: use(name, models.nations); break;
        case RowList::None: break;
        default:
            if (auto* combo = root.findChild<QComboBox*>(name)) {
                // Emptied first, so that a second call of setRowLists does not list the rows
                // twice.
                combo->clear();
                for (std::string_view row : form.rowsOf(b.rows))
                    combo->addItem(ui::fromCodePage(row));
                // Adding the first item to an empty combo box selects it, so the choice is taken
                // back once the rows are in.
                combo->setCurrentIndex(-1);
            }
        }
    }
    // These three are set by name instead of through the table. They sit on the first and third
    // pages, so a call for the middle page alone finds none of them and leaves their choices as
    // they are.
    use(QStringLiteral("cmbClubs"), models.clubs);
    use(QStringLiteral("cmbClubs2"), models.clubs);
    use(QStringLiteral("cmbPlayers"), models.people);
}

} // namespace velmora
