#pragma once

#include "ui/ui_adapter.h"
#include "workspace/messages.h"

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::ui {

// The save's Windows-1252 bytes as shown; every byte keeps a character, the five undefined ones included.
QString fromCodePage(std::string_view bytes);
// Typed text to Windows-1252. A character the code page lacks becomes SUB, which no name holds, rather than '?',
// which the name search would take as a wildcard.
std::string toCodePage(const QString& text);

std::filesystem::path toPath(const QString& path);
QString fromPath(const std::filesystem::path& path);

// Shows each message of a core operation at once, over the given window.
class UiMessages : public MessageSink {
public:
    UiMessages(UiAdapter& ui, QWidget* owner) : m_ui(ui), m_owner(owner) {}
    void show(std::string_view text) override { m_ui.showMessage(m_owner, fromCodePage(text)); }

private:
    UiAdapter& m_ui;
    QWidget* m_owner;
};

} // namespace velmora::ui
