#include "shell/recon_window.h"

#include "shell/shell_texts.h"
#include "ui/window_frame.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::shell {

ReconWindow::ReconWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
{
    setObjectName("frmRecon");
    ui::keepFrame(this, {.border = false, .titleBar = false, .movable = true});
    setWindowTitle(QString());
    // The box only informs; focus and the mnemonics stay with the window that saves.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Frameless, so the box draws its own border.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* label = new QLabel(ReconText, frame);
    label->setObjectName("lblRecon");
    label->setAlignment(Qt::AlignCenter);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(32, 20, 32, 20);
    inner->addWidget(label);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void ReconWindow::showOverOwner()
{
    adjustSize();
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    show();
    // The save runs inside the click; without this the box would only be drawn after it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

} // namespace velmora::shell
