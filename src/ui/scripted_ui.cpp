/*
 * Stands in for the desktop by recording each call and using up answers set beforehand.
 */
#include "ui/scripted_ui.h"

#include "ui/message_box_text.h"

#include <QWidget>

#include <utility>

namespace velmora::ui {

void ScriptedUi::showMessage(QWidget* owner, const QString& text)
{
    // The three lists grow together, so one index means the same message in each; the callback
    // already finds it recorded.
    m_messages.append(text);
    m_owners.append(owner ? owner->window()->objectName() : QString());
    m_titles.append(messageTitle(owner));
    if (m_onMessage)
        m_onMessage(text);
}

bool ScriptedUi::ask(QWidget*, const QString& question)
{
    m_questions.append(question);
    // The exchange uses the answer up: after setNextAnswer(true) the first ask gives true, the
    // next false.
    return std::exchange(m_nextAnswer, std::nullopt).value_or(false);
}

void ScriptedUi::clearMessages()
{
    m_messages.clear();
    m_owners.clear();
    m_titles.clear();
}

void ScriptedUi::beginBusy()
{
    ++m_busyDepth;
    ++m_busyCount;
}

void ScriptedUi::endBusy()
{
    --m_busyDepth;
}

std::optional<QString> ScriptedUi::openFileName(QWidget*, const FileOpenRequest& request)
{
    m_dialogs.append(request);
    if (!m_answerSet) {
        ++m_unscripted;
        return std::nullopt;
    }
    // A scripted cancel gets here too, with m_nextFile empty, and so is not counted as unscripted.
    m_answerSet = false;
    return std::exchange(m_nextFile, std::nullopt);
}

} // namespace velmora::ui
