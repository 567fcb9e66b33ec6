#pragma once

#include "ui/ui_adapter.h"
#include "workspace/messages.h"

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::ui {

// Both directions go through the core's table: Qt's own decoder drops the five bytes the code page leaves
// undefined, so a name would show shorter in the window than it is.
QString fromCodePage(std::string_view bytes);
// Typed text to Windows-1252; a character the code page lacks becomes SUB, as everywhere in the editor.
std::string toCodePage(const QString& text);
// The characters of text that toCodePage turns into SUB, each once (UTF-8).
std::string unheldCharacters(const QString& text);

std::filesystem::path toPath(const QString& path);
QString fromPath(const std::filesystem::path& path);

// Shows each message of a core operation at once, over the given window.
class UiMessages : public MessageSink {
public:
    UiMessages(UiAdapter& ui, QWidget* owner) : m_ui(ui), m_owner(owner) {}
    void show(std::string_view text) override
    {
        m_ui.showMessage(m_owner, QString::fromUtf8(text.data(), qsizetype(text.size())));
    }

private:
    UiAdapter& m_ui;
    QWidget* m_owner;
};

// Shows what an operation collected, once the window shows the operation's outcome behind the boxes.
inline void showMessages(UiAdapter& ui, QWidget* owner, const MessageLog& log)
{
    UiMessages messages(ui, owner);
    for (const std::string& text : log.messages())
        messages.show(text);
}

} // namespace velmora::ui
