#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace velmora::ui {

struct FileOpenRequest {
    QString title;
    QString filter; // Qt form: "name(pattern pattern)" entries apart by ";;"
    QString initialFolder;
};

// Everything a window asks of the desktop besides its own widgets. The windows reach message boxes, the busy
// pointer, the file dialog and the shell only through here, so tests can answer without a modal loop.
class UiAdapter {
public:
    virtual ~UiAdapter() = default;

    // A message box with an OK button only.
    virtual void showMessage(QWidget* owner, const QString& text) = 0;
    // A question with Yes and No buttons, No the default; true for Yes.
    virtual bool ask(QWidget* owner, const QString& question) = 0;
    // Nested: the pointer is busy while any caller holds it.
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;
    // The chosen file's full path, or nothing when the user cancels.
    virtual std::optional<QString> openFileName(QWidget* owner, const FileOpenRequest& request) = 0;
    // The folder of the save opened last, kept between runs; empty when none was.
    virtual QString rememberedFolder() = 0;
    virtual void rememberFolder(const QString& folder) = 0;
    // The desktop shell's "open" verb; its result is not examined.
    virtual void openUrl(const QUrl& url) = 0;
};

class BusyPointer {
public:
    explicit BusyPointer(UiAdapter& ui) : m_ui(ui) { m_ui.beginBusy(); }
    ~BusyPointer() { m_ui.endBusy(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    UiAdapter& m_ui;
};

} // namespace velmora::ui
