#pragma once

#include "ui/ui_adapter.h"

namespace velmora::ui {

// The real desktop: QMessageBox, the override cursor, QFileDialog and QDesktopServices.
class QtUi : public UiAdapter {
public:
    void showMessage(QWidget* owner, const QString& text) override;
    bool ask(QWidget* owner, const QString& question) override;
    void beginBusy() override;
    void endBusy() override;
    std::optional<QString> openFileName(QWidget* owner, const FileOpenRequest& request) override;
    void openUrl(const QUrl& url) override;
    // In velmora/velmora-editor.ini of the user's configuration folder.
    QString rememberedFolder() override;
    void rememberFolder(const QString& folder) override;
};

} // namespace velmora::ui
