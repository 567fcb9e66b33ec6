/*
 * Builds the club dialog from the ClubBindings table and hands the user's actions to ClubForm,
 * which holds the state and does the work. The constructor loads the form, makes the widgets,
 * fills their row lists and then ties both sides together with a FormBinding. Updates and list
 * clicks take one path: collect() brings the widgets' contents into the form, the form acts, and
 * show() puts the result back into the widgets. The owner hears of edits by signal before the
 * messages appear.
 */
#include "club/club_window.h"

#include "ui/form_binding.h"
#include "ui/form_widgets.h"
#include "ui/link_widgets.h"
#include "ui/screen_fit.h"
#include "ui/named_controls.h"
#include "ui/reference_list_model.h"
#include "ui/text_codec.h"
#include "ui/typing_filter.h"
#include "ui/window_frame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {
namespace {

// Characters a box or selector is wide enough for. The reference-list selectors are never measured row by row
// (47001 people); the long names take up to 51 characters but rarely more than 30.
constexpr int NameChars = 32;
constexpr int ShortNameChars = 20;
constexpr int ReferenceChars = 24;

using ui::keepPlace;

// The window has no default button: Enter in a box does nothing.
constexpr auto& button = ui::formButton;
constexpr auto& selector = ui::formSelector;
// Room for the widest value the field can hold, with its sign.
int digitsOf(const Field& f)
{
    // The longest values are 255, -32768 and -2147483648, which take 3, 6 and 11 characters.
    switch (f.kind) {
    case FieldKind::U8: return 3;
    case FieldKind::S16: return 6;
    default: return 11;
    }
}

// The widget gets the control's name as its object name, by which setRowLists finds the selectors
// again.
QWidget* boxFor(const ClubBinding& b, QWidget* parent)
{
    const QString name = ui::latin1(b.control);
    if (b.control.starts_with("lbl")) {
        auto* label = new QLabel(parent);
        label->setObjectName(name);
        label->hide(); // carried for the commit, never shown
        return label;
    }
    if (b.isCheckBox()) {
        auto* check = new QCheckBox(ui::latin1(b.label), parent);
        check->setObjectName(name);
        return check;
    }
    if (b.isSelector()) {
        const bool fixed = b.rows == ClubRows::Statuses || b.rows == ClubRows::MatchDays;
        // data() drops the length, so the control names in the table must end in a null character.
        return selector(b.control.data(), parent, fixed ? 0 : ReferenceChars);
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    const QFontMetrics metrics = edit->fontMetrics();
    if (b.shown == ClubShown::Text) {
        // A field of width 27 or more gets room for 32 average characters, a narrower one for 20.
        // This is only a minimum, so the box can still grow.
        const int chars = b.field.width > 26 ? NameChars : ShortNameChars;
        edit->setMinimumWidth(metrics.averageCharWidth() * chars + 16);
    } else {
        // Room for the digits, plus the frame and the text margins of the style.
        edit->setFixedWidth(metrics.horizontalAdvance(QString(digitsOf(b.field), QLatin1Char('0'))) + 16);
    }
    ui::applyTypingRule(edit, b.typing);
    return edit;
}

QFormLayout* formColumn()
{
    auto* form = new QFormLayout;
    // Fields stretch with the column where their size policy allows it; number boxes keep the
    // fixed width from boxFor.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    return form;
}

} // namespace

// CustomizeWindowHint drops the default window hints and WindowTitleHint brings back the title bar
// alone, which leaves out the close box.
ClubWindow::ClubWindow(ClubForm& form, const ReferenceModels& models, ui::UiAdapter& ui, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_form(form), m_ui(ui)
{
    setObjectName("frmClub");
    ui::keepFrame(this, {.movable = true});
    setWindowTitle(QString::fromLatin1(ClubWindowCaption));
    const ui::BusyPointer busy(m_ui);
    // Must come before the row lists are set, as stadiumRows() has no names until the form has
    // loaded.
    m_form.load();

    auto* left = new QVBoxLayout;
    left->addWidget(boundFrame(ClubFrame::Club));
    left->addWidget(boundFrame(ClubFrame::Ratings));
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(boundFrame(ClubFrame::MainStadium));
    right->addWidget(boundFrame(ClubFrame::ReserveStadium));
    right->addStretch();
    auto* frames = new QHBoxLayout;
    frames->addLayout(left, 1);
    frames->addLayout(right, 1);

    QPushButton* cmdUpdate = button("cmdUpdate", ClubUpdateCaption, this);
    QPushButton* cmdOK = button("cmdOK", ClubOkCaption, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ui::siteStrip(m_ui, this, true));
    buttons->addStretch();
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdOK);

    auto* content = new QWidget(this);
    auto* page = new QVBoxLayout(content);
    page->addLayout(frames);
    page->addWidget(preferencesFrame());
    page->addLayout(buttons);
    // Holds the content at its size hint, so it follows when controls are shown or hidden.
    page->setSizeConstraint(QLayout::SetFixedSize);
    m_fit = new ui::ScreenFit(this, content);

    m_stadiums = new ui::ReferenceListModel(this);
    m_stadiums->setRows(m_form.stadiumRows());
    setRowLists(models);

    // Follows the frames and row lists, since a combo box cannot select a row its model does not
    // have yet.
    m_binding = std::make_unique<ui::FormBinding>(*this, m_form);
    // Problems are only logged; they do not keep the window from being built.
    for (const QString& problem : m_binding->problems())
        qWarning("club window: %s", qPrintable(problem));
    m_binding->show();

    connect(cmdUpdate, &QPushButton::clicked, this, &ClubWindow::commit);
    connect(cmdOK, &QPushButton::clicked, this, &ClubWindow::ok);
    // Lets the three lists share one handler. The inner lambda copies the member pointer, as this
    // parameter is gone by the time a click arrives.
    const auto onClick = [this](const char* list, void (ClubForm::*click)()) {
        connect(findChild<QListWidget*>(QLatin1String(list)), &QListWidget::itemClicked, this,
                [this, click] { listClicked(click); });
    };
    onClick("lstFavStaff", &ClubForm::clickFavouriteStaff);
    onClick("lstDisStaff", &ClubForm::clickDislikedStaff);
    onClick("lstRivalClub", &ClubForm::clickRivalClub);
    connect(findChild<QPushButton*>(QStringLiteral("cmdSet")), &QPushButton::clicked, this,
            [this] { updateList(&ClubForm::UpdateClubStaffPreference); });
    connect(findChild<QPushButton*>(QStringLiteral("cmdSet2")), &QPushButton::clicked, this,
            [this] { updateList(&ClubForm::UpdateRivalClub); });
}

// Defined here, where FormBinding is a complete type, because the unique_ptr needs that to delete
// it.
ClubWindow::~ClubWindow() = default;

// Goes through the whole binding table and picks this frame's entries, so the table's order is the
// order of the rows. Check boxes are gathered on one line below the other rows.
QWidget* ClubWindow::boundFrame(ClubFrame frame)
{
    // The enum value is the index, so ClubFrames must keep the order of ClubFrame.
    const ClubFrameInfo& info = ClubFrames[std::size_t(frame)];
    auto* box = ui::named<QGroupBox>(info.name.data(), ui::latin1(info.caption), this);
    QFormLayout* rows = formColumn();
    auto* ticks = new QHBoxLayout;
    ticks->setSpacing(18);
    for (const ClubBinding& b : ClubBindings) {
        if (b.frame != frame)
            continue;
        QWidget* w = boxFor(b, box);
        // isHidden() is true here only for a widget hidden explicitly. A child whose parent is
        // merely not shown yet does not count, so the other boxes still get their rows.
        if (w->isHidden())
            continue; // owned by the frame, outside its layout
        if (b.isCheckBox()) {
            ticks->addWidget(w);
            continue;
        }
        auto* label = new QLabel(ui::latin1(b.label), box);
        label->setBuddy(w);
        rows->addRow(label, w);
    }
    ticks->addStretch();
    auto* column = new QVBoxLayout(box);
    column->addLayout(rows);
    // The stretch counts as one item, so two check boxes give 3 and none gives 1. An unused layout
    // has no parent to delete it.
    if (ticks->count() > 1)
        column->addLayout(ticks);
    else
        delete ticks;
    return box;
}

QWidget* ClubWindow::preferenceColumn(QWidget* parent, const char* list, const char* caption)
{
    auto* column = new QWidget(parent);
    auto* l = ui::named<QListWidget>(list, column);
    l->setAccessibleName(QString::fromLatin1(caption));
    l->setUniformItemSizes(true);
    const int rowHeight = l->fontMetrics().height() + 4;
    // Room for every slot at once: with a font height of 16 each takes 20 pixels, and the frame on
    // both sides and 4 more are added.
    l->setFixedHeight(PreferenceSlots * rowHeight + 2 * l->frameWidth() + 4);
    l->setMinimumWidth(l->fontMetrics().averageCharWidth() * ReferenceChars);
    auto* label = new QLabel(QString::fromLatin1(caption), column);
    label->setBuddy(l);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(l);
    return column;
}

QWidget* ClubWindow::preferencesFrame()
{
    auto* box = ui::named<QGroupBox>(PreferencesFrameName, QString::fromLatin1(PreferencesFrameCaption), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(preferenceColumn(box, "lstRivalClub", RivalClubsLabel), 0, 0);
    grid->addWidget(preferenceColumn(box, "lstFavStaff", FavouriteStaffLabel), 0, 1);
    grid->addWidget(preferenceColumn(box, "lstDisStaff", DislikedStaffLabel), 0, 2);
    // Shown by a click on a list row, for choosing that row's club or person.
    auto* rival = new QHBoxLayout;
    rival->addWidget(selector("cmbClubs", box, ReferenceChars), 1);
    rival->addWidget(button("cmdSet2", UpdateListCaption, box));
    auto* staff = new QHBoxLayout;
    staff->addWidget(selector("cmbPlayers", box, ReferenceChars), 1);
    staff->addWidget(button("cmdSet", UpdateListCaption, box));
    grid->addLayout(rival, 1, 0);
    // Spans both staff columns, as one selector serves both lists; the form's FavClubStaff() tells
    // which of them cmdSet writes.
    grid->addLayout(staff, 1, 1, 1, 2);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    return box;
}

void ClubWindow::setRowLists(const ReferenceModels& models)
{
    const auto use = [this](std::string_view name, QAbstractItemModel* model) {
        if (auto* combo = findChild<QComboBox*>(ui::latin1(name)); combo && model) {
            combo->setModel(model);
            // A combo box may select its first row by itself when it gets rows, which would show a
            // value the form does not hold.
            combo->setCurrentIndex(-1);
        }
    };
    for (const ClubBinding& b : ClubBindings) {
        if (!b.isSelector())
            continue;
        switch (b.rows) {
        case ClubRows::Nations: use(b.control, models.nations); break;
        case ClubRows::Stadiums: use(b.control, m_stadiums); break;
        default:
            if (auto* combo = findChild<QComboBox*>(ui::latin1(b.control))) {
                for (const std::string_view row : m_form.rowsOf(b.rows))
                    combo->addItem(ui::fromCodePage(row));
                combo->setCurrentIndex(-1);
            }
        }
    }
    use("cmbClubs", models.clubs);
    use("cmbPlayers", models.people);
}

bool ClubWindow::openClub(std::string_view rowText)
{
    const ui::BusyPointer busy(m_ui);
    // There is no collect() first, as the boxes hold the club shown before, whose contents are
    // replaced. When the name is not found, a window already open stays as it is.
    if (!m_form.OpenClubEditor(rowText))
        return false;
    m_binding->show();
    if (const QScreen* s = screen()) {
        // Sized before it is placed, since centring over the owner depends on the final size.
        m_fit->fit(s->availableGeometry());
        if (QWidget* owner = parentWidget())
            m_fit->place(s->availableGeometry(), owner->frameGeometry().center());
    }
    show();
    activateWindow();
    return true;
}

// Refreshes the widgets only; the form must have read the club again beforehand, as showAgain()
// does.
void ClubWindow::showForm()
{
    m_binding->show();
}

void ClubWindow::commit()
{
    m_binding->collect();
    MessageLog log;
    const std::optional<Edit> edit = m_form.CommitClubEdit(log);
    // Shown whether or not an edit came back, because the commit can change controls, such as the
    // stadium panels.
    m_binding->show();
    if (edit)
        emit edited(*edit);
    ui::showMessages(m_ui, this, log);
}

void ClubWindow::ok()
{
    // Keeps what was typed in the form's controls; nothing goes to the files.
    m_binding->collect();
    m_form.CloseClubEditor();
    hide();
    emit closedWithOk();
}

void ClubWindow::listClicked(void (ClubForm::*click)())
{
    // The form works from the selected row in its own controls, which would be out of date without
    // this.
    m_binding->collect();
    (m_form.*click)();
    m_binding->show();
}

void ClubWindow::updateList(Edit (ClubForm::*update)(MessageSink&))
{
    m_binding->collect();
    MessageLog log;
    const Edit edit = (m_form.*update)(log);
    m_binding->show();
    // The form returns an edit in every case here, unlike the commit, so the signal goes out on
    // each call.
    emit edited(edit);
    ui::showMessages(m_ui, this, log);
}

// An event is spontaneous when it comes from the window system, so a close() called by the program
// skips ok() and emits no closedWithOk.
void ClubWindow::closeEvent(QCloseEvent* event)
{
    // A close button that a window manager adds anyway, or Alt+F4, is "&OK"; the owner's close only hides the
    // window. Not through QDialog's, which would ask reject(), which does nothing here, and keep the window.
    if (event->spontaneous() && isVisible())
        ok();
    event->accept();
}

} // namespace velmora
