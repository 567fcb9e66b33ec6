#include "shell/loader_window.h"

#include "build_settings.h"
#include "shell/shell_texts.h"
#include "ui/named_controls.h"
#include "ui/text_codec.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace velmora::shell {
namespace {

QString mailtoUrl()
{
    return QStringLiteral("mailto:%1?subject=VelmoraSaveGameEditor").arg(settings::SupportEmail);
}

} // namespace

LoaderWindow::LoaderWindow(Workspace& workspace, ui::UiAdapter& ui)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_form(workspace), m_ui(ui)
{
    setObjectName("frmLoader");
    setWindowTitle(LoaderCaption);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = ui::addMenu(menuBar, FileMenuCaption, "mnuFile");
    QAction* open = ui::addAction(file, OpenMenuCaption, "mnuOpen");
    QAction* exit = ui::addAction(file, ExitMenuCaption, "mnuExit");
    // The About box comes later; until then its menu item is there but cannot be chosen.
    ui::addAction(menuBar, AboutMenuCaption, "mnuAbout", false);

    auto* title = new QLabel(LoaderTitleText, this);
    title->setObjectName("Label1");
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    auto* help = new QLabel(LoaderHelpText, this);
    help->setObjectName("lblHelp");
    help->setWordWrap(true);

    auto* email = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(mailtoUrl(), settings::SupportEmail), this);
    email->setObjectName("lblEmail");
    email->setToolTip(EmailToolTip);
    email->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(email, &QLabel::linkActivated, this, [this](const QString& link) { m_ui.openUrl(QUrl(link)); });

    auto* cmdOpen = ui::named<QPushButton>("cmdOpen", OpenCaption, this);
    auto* cmdClose = ui::named<QPushButton>("cmdClose", CloseCaption, this);
    cmdClose->setAutoDefault(false);
    cmdOpen->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdClose);

    auto* column = new QVBoxLayout(this);
    column->setMenuBar(menuBar);
    column->addWidget(title);
    column->addSpacing(6);
    column->addWidget(help);
    column->addWidget(email);
    column->addSpacing(6);
    column->addLayout(buttons);
    // Wrapped labels take the height their width needs; a fixed width keeps the window's border fixed too.
    for (QLabel* label : {title, help})
        label->setFixedWidth(440);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOpen, &QPushButton::clicked, this, &LoaderWindow::openFromDialog);
    connect(open, &QAction::triggered, this, &LoaderWindow::openFromDialog);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void LoaderWindow::centreOnScreen()
{
    adjustSize();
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
    const OpenDialogRequest request = LoaderForm::openDialog(ui::toPath(QDir::homePath()));
    const ui::FileOpenRequest dialog{
        QString::fromStdString(request.title),
        QStringLiteral("%1(%2)").arg(QString::fromStdString(request.filterName),
                                     QString::fromStdString(request.filterPattern)),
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
    ui::showMessages(m_ui, this, log);
    if (ok)
        emit opened();
    return ok;
}

void LoaderWindow::closeEvent(QCloseEvent* event)
{
    // QDialog would only hide itself here, which leaves the run going without a window.
    event->accept();
    emit closed();
}

} // namespace velmora::shell
