/*
 * Builds the About dialog and shows it without blocking the caller. The constructor first creates
 * the widgets with the dialog as their parent, then nests the rows and columns into one outer
 * layout that sets the window's size. Wording comes from the shell texts and the build settings,
 * and site addresses go through the shared link helpers. The dialog owns itself once shown:
 * closing it frees it together with its widgets.
 */
#include "shell/about_window.h"

#include "build_settings.h"
#include "shell/shell_texts.h"
#include "ui/link_label.h"
#include "ui/link_widgets.h"
#include "ui/named_controls.h"
#include "ui/pictures.h"
#include "ui/window_frame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::shell {

using ui::Address;
using ui::addressLink;
using ui::addressShown;
using ui::openOnClick;
using ui::VisitMyWebsiteToolTip;

namespace {

QString shown(Address a)
{
    return QString::fromStdString(addressShown(a));
}

} // namespace

// Returns while the box is still open. Each call creates another window, and no pointer is kept
// because the window is deleted on close.
void showAbout(ui::UiAdapter& ui, QWidget* owner)
{
    auto* box = new AboutWindow(ui, owner);
    box->show();
    box->activateWindow();
}

QString AboutWindow::versionLine()
{
    // Each arg() fills the lowest-numbered marker still left, so the order of the calls matters: a
    // start of "v", major 2 and minor 5 give "v2.5".
    return QStringLiteral("%1%2.%3").arg(AboutVersionStart).arg(settings::VersionMajor).arg(settings::VersionMinor);
}

AboutWindow::AboutWindow(ui::UiAdapter& ui, QWidget* owner)
    // A tool window: no taskbar button, and no close, minimise or maximise box.
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmAbout");
    ui::keepFrame(this, {.movable = false});
    setWindowTitle(AboutCaption);
    // Without this, a closed box would stay in memory, hidden, until its owner is destroyed.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* icon = ui::named<ui::LinkLabel>("picIcon", this);
    icon->setPixmap(ui::picture("logo.png"));
    icon->setToolTip(shown(Address::FanSite1));
    openOnClick(icon, ui, Address::FanSite1);

    auto* title = ui::named<QLabel>("lblTitle", AboutTitle, this);
    QFont big = title->font();
    big.setBold(true);
    // Scales the style's own size, so a 10 point font becomes 13 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    auto* version = ui::named<QLabel>("lblVersion", versionLine(), this);
    auto* description = ui::named<QLabel>("lblDescription", QString::fromUtf8(settings::Description), this);
    description->setWordWrap(true);
    auto* thanks = ui::named<QLabel>("lblDisclaimer", AboutThanksText, this);

    auto* people = new QGridLayout;
    const Address sites[] = {Address::FanSite1, Address::FanSite2, Address::FanSite3};
    // Row k pairs contributor k with site k, so both lists must keep the same order and hold at
    // least three entries.
    for (int k = 0; k < 3; ++k) {
        people->addWidget(new QLabel(QString::fromUtf8(settings::Contributors[k]), this), k, 0);
        // The third site is only shown.
        QLabel* site = k < 2 ? addressLink(k == 0 ? "lblFanSite1" : "lblFanSite2", sites[k], sites[k], ui, this)
                             : ui::named<QLabel>("Label1", shown(sites[k]), this);
        people->addWidget(site, k, 1);
    }
    // Column 2 is empty and takes the spare width, which keeps the sites next to the names.
    people->setColumnStretch(2, 1);

    auto* updates = ui::named<QLabel>("lblBowtMe", AboutUpdatesText, this);
    auto* author = addressLink("lblAuthorSite", Address::AuthorSite, Address::AuthorSite, ui, this);
    author->setToolTip(VisitMyWebsiteToolTip);
    auto* updatesRow = new QHBoxLayout;
    updatesRow->addWidget(updates);
    updatesRow->addWidget(author);
    updatesRow->addStretch();

    auto* ok = ui::named<QPushButton>("cmdOK", AboutOkCaption, this);
    // Enter presses this button too.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);

    auto* head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->addWidget(title);
    titles->addWidget(version);
    titles->addWidget(description);
    head->addLayout(titles, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addSpacing(8);
    column->addWidget(thanks);
    column->addLayout(people);
    column->addSpacing(8);
    column->addLayout(updatesRow);
    column->addLayout(buttons);
    // A word-wrapped label has no single natural width. Fixing it settles the line breaks, and so
    // the height from which the layout computes the window's fixed size.
    description->setFixedWidth(360);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace velmora::shell
