/*
 * Runs the start window around a LoaderForm, which makes the decisions. A file picked in the
 * dialog, dropped on the window or passed in by a caller goes through openChosen, which opens the
 * save, shows what was reported and emits opened() on success. Closing the window emits closed(),
 * so an owner follows the run through these two signals. The widgets are made once, at the first
 * show or centring, and openChosen must therefore work without them.
 */
#include "shell/loader_window.h"

#include "build_settings.h"
#include "shell/about_window.h"
#include "shell/shell_texts.h"
#include "ui/dropped_file.h"
#include "ui/link_widgets.h"
#include "ui/named_controls.h"
#include "ui/pictures.h"
#include "ui/text_codec.h"
#include "ui/window_frame.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::shell {

using ui::Address;
using ui::addressLink;
using ui::addressShown;
using ui::openOnClick;

// CustomizeWindowHint with only the title hint asks for a title bar without the system menu and
// close button.
LoaderWindow::LoaderWindow(Workspace& workspace, ui::UiAdapter& ui)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_form(workspace), m_ui(ui)
{
    setObjectName("frmLoader");
    ui::keepFrame(this, {.movable = false});
    setWindowTitle(LoaderCaption);
    setAcceptDrops(true);
}

void LoaderWindow::setVisible(bool visible)
{
    if (visible)
        buildContent();
    QDialog::setVisible(visible);
}

void LoaderWindow::buildContent()
{
    // Both setVisible and centreOnScreen come here; a second pass would put a second set of
    // widgets into the window.
    if (m_built)
        return;
    m_built = true;
    auto* menuBar = new QMenuBar(this);
    QMenu* file = ui::addMenu(menuBar, FileMenuCaption, "mnuFile");
    QAction* open = ui::addAction(file, OpenMenuCaption, "mnuOpen");
    QAction* exit = ui::addAction(file, ExitMenuCaption, "mnuExit");
    open->setShortcut(QKeySequence::Open);
    exit->setShortcut(ui::QuitShortcut);
    QAction* about = ui::addAction(menuBar, AboutMenuCaption, "mnuAbout");
    connect(about, &QAction::triggered, this, [this] { showAbout(m_ui, this); });

    auto* title = new QLabel(LoaderTitleText, this);
    title->setObjectName("Label1");
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    auto* help = new QLabel(LoaderHelpText, this);
    help->setObjectName("lblHelp");
    help->setWordWrap(true);

    auto* email = addressLink("lblEmail", Address::NewMail, Address::NewMail, m_ui, this);
    email->setToolTip(EmailToolTip);

    // The pictures and the fan site's address; the address label opens the author's site, not the one it shows.
    auto* picture = ui::named<ui::LinkLabel>("picStart", this);
    picture->setPixmap(ui::picture("start-picture.png"));
    openOnClick(picture, m_ui, Address::AuthorSite);
    auto* logo = ui::named<ui::LinkLabel>("picFanSite", this);
    logo->setPixmap(ui::picture("logo.png"));
    logo->setToolTip(QString::fromStdString(addressShown(Address::FanSite1)));
    openOnClick(logo, m_ui, Address::FanSite1);
    auto* fanSite = addressLink("lblFanSite", Address::FanSite1, Address::AuthorSite, m_ui, this);
    auto* fanRow = new QHBoxLayout;
    fanRow->addWidget(logo);
    fanRow->addWidget(fanSite);
    fanRow->addStretch();

    auto* cmdOpen = ui::named<QPushButton>("cmdOpen", OpenCaption, this);
    auto* cmdClose = ui::named<QPushButton>("cmdClose", CloseCaption, this);
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter would press
    // cmdClose while it has the focus. With this off, Enter goes to the default button, cmdOpen.
    cmdClose->setAutoDefault(false);
    cmdOpen->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdClose);

    auto* column = new QVBoxLayout;
    column->addWidget(title);
    column->addSpacing(6);
    column->addWidget(help);
    column->addWidget(email);
    column->addSpacing(6);
    column->addLayout(fanRow);
    column->addStretch();
    column->addLayout(buttons);
    auto* whole = new QHBoxLayout(this);
    whole->setMenuBar(menuBar);
    whole->addWidget(picture, 0, Qt::AlignTop);
    whole->addLayout(column);
    // Wrapped labels take the height their width needs; a fixed width keeps the window's border fixed too.
    for (QLabel* label : {title, help})
        label->setFixedWidth(440);
    whole->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOpen, &QPushButton::clicked, this, &LoaderWindow::openFromDialog);
    connect(open, &QAction::triggered, this, &LoaderWindow::openFromDialog);
    // The way out is close(), not hide() or reject(): closeEvent is what emits closed(), and
    // reject() does nothing here.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void LoaderWindow::centreOnScreen()
{
    // A window not shown yet has no content to measure, so it is built and sized before its centre
    // is worked out.
    buildContent();
    adjustSize();
    // move() places the frame's top left corner, so the distance from that corner to the frame's
    // centre is taken off the screen's centre. With the screen's centre at x = 960, the frame's at
    // 400 and pos() at 100, the corner goes to 660, and the centre, 300 further on, lands on 960.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - frameGeometry().center() + pos());
}

void LoaderWindow::onLoad(bool anotherInstanceRunning)
{
    ui::UiMessages messages(m_ui, this);
    m_form.onLoad(anotherInstanceRunning, messages);
}

void LoaderWindow::openFromDialog()
{
    const QString last = m_ui.rememberedFolder();
    // An empty path tells openDialog that no folder is remembered, and it starts in the game
    // folder setting instead.
    const std::filesystem::path lastFolder = last.isEmpty() ? std::filesystem::path() : ui::toPath(last);
    const OpenDialogRequest request = LoaderForm::openDialog(ui::toPath(QDir::homePath()), lastFolder);
    QStringList filters;
    for (const FileFilter& f : request.filters) {
        QStringList patterns;
        for (const std::string& p : f.patterns)
            patterns.append(QString::fromStdString(p));
        // Qt's filter syntax: patterns stand in brackets, parted by spaces, and ";;" parts the
        // entries, as in "name(*.sav *.[sS][aA][vV])". The two-argument arg() fills both places in
        // one pass, so a "%1" inside a name would not be replaced.
        filters.append(QStringLiteral("%1(%2)").arg(QString::fromStdString(f.name), patterns.join(u' ')));
    }
    const ui::FileOpenRequest dialog{QString::fromStdString(request.title), filters.join(QStringLiteral(";;")),
                                     ui::fromPath(request.initialFolder)};
    openChosen(m_ui.openFileName(this, dialog));
}

bool LoaderWindow::openChosen(const std::optional<QString>& path)
{
    if (!path) {
        update();
        return false;
    }
    // Messages wait until the pointer is back to normal.
    MessageLog log;
    bool ok = false;
    {
        ui::BusyPointer busy(m_ui);
        ok = m_form.open(ui::toPath(*path), log);
    }
    // Shown before opened() is emitted, while this window is still the one in front of the user.
    // LoaderForm::open reports only failures, so after a successful open the log is empty.
    ui::showMessages(m_ui, this, log);
    if (ok) {
        // Remembered only for a save that did open, so a refused file does not change where the
        // next dialog starts. The path is made absolute because a relative one would depend on the
        // working directory of a later run.
        m_ui.rememberFolder(QFileInfo(*path).absolutePath());
        emit opened();
    }
    return ok;
}

void LoaderWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers the drop only if the drag was accepted on entry; anything droppedFile finds no
    // file in is turned away here.
    if (ui::droppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void LoaderWindow::dropEvent(QDropEvent* event)
{
    const auto path = ui::droppedFile(event->mimeData());
    if (!path)
        return;
    // The path is captured by value, as the event and its data do not outlive this handler. Giving
    // this as the context drops the call if the window is destroyed first.
    event->acceptProposedAction();
    // Once the drop is over: the program the file came from is not kept waiting while the save opens.
    QTimer::singleShot(0, this, [this, path] { openChosen(path); });
}

void LoaderWindow::closeEvent(QCloseEvent* event)
{
    // QDialog would only hide itself here, which leaves the run going without a window.
    event->accept();
    emit closed();
}

} // namespace velmora::shell
