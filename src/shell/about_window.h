#pragma once

#include "ui/ui_adapter.h"

#include <QDialog>

namespace velmora::shell {

// frmAbout: the version, the three people thanked with their sites, and the author's address. Modeless; "OK" or
// Esc closes it.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(ui::UiAdapter& ui, QWidget* owner);

    // "Version " followed by the major and minor version of the build.
    static QString versionLine();
};

// Opens an About box over owner, without waiting for it to close.
void showAbout(ui::UiAdapter& ui, QWidget* owner);

} // namespace velmora::shell
