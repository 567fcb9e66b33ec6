#pragma once

#include "ui/ui_adapter.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace velmora::ui {

// The desktop as a test or a scripted run sees it: file dialogs answer what was set beforehand, messages are
// recorded instead of shown. A dialog nobody scripted is answered with a cancel and counted.
class ScriptedUi : public UiAdapter {
public:
    void setNextFileName(const QString& path) { m_nextFile = path; m_answerSet = true; }
    void setNextCancel() { m_nextFile.reset(); m_answerSet = true; }

    void showMessage(QWidget* owner, const QString& text) override;
    // Answered as set beforehand, once; a question nobody scripted is answered No.
    void setNextAnswer(bool yes) { m_nextAnswer = yes; }
    bool ask(QWidget* owner, const QString& question) override;
    const QStringList& questions() const { return m_questions; }
    void beginBusy() override;
    void endBusy() override;
    std::optional<QString> openFileName(QWidget* owner, const FileOpenRequest& request) override;
    void openUrl(const QUrl& url) override { m_urls.append(url); }
    // Kept for the run of the test only.
    QString rememberedFolder() override { return m_folder; }
    void rememberFolder(const QString& folder) override { m_folder = folder; }

    const QStringList& messages() const { return m_messages; }
    // objectName of the window each message was shown over, and the caption its box carries, in the same order.
    const QStringList& messageOwners() const { return m_owners; }
    const QStringList& messageTitles() const { return m_titles; }
    // Runs while each message is up, as a modal box would be: what the user sees behind it.
    void setOnMessage(std::function<void(const QString&)> check) { m_onMessage = std::move(check); }
    void clearMessages();
    int busyDepth() const { return m_busyDepth; }
    int busyCount() const { return m_busyCount; }
    const QList<FileOpenRequest>& dialogs() const { return m_dialogs; }
    int unscriptedDialogs() const { return m_unscripted; }
    const QList<QUrl>& openedUrls() const { return m_urls; }

private:
    std::optional<QString> m_nextFile;
    bool m_answerSet = false;
    QStringList m_messages;
    QStringList m_owners;
    QStringList m_titles;
    std::function<void(const QString&)> m_onMessage;
    int m_busyDepth = 0;
    int m_busyCount = 0;
    QList<FileOpenRequest> m_dialogs;
    int m_unscripted = 0;
    QList<QUrl> m_urls;
    QString m_folder;
    std::optional<bool> m_nextAnswer;
    QStringList m_questions;
};

} // namespace velmora::ui
