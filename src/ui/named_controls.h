#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <string_view>
#include <utility>

namespace velmora::ui {

// The program's own control names and captions, which are ASCII, as Qt text.
inline QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Ctrl+Q leaves as the Exit item does, on every system (Qt's standard Quit key is none on Windows).
inline const QKeySequence QuitShortcut(Qt::CTRL | Qt::Key_Q);

// Every control carries its name as objectName, so that tests find it by the name the editor gives it.
template <class T, class... Args>
T* named(const char* name, Args&&... args)
{
    auto* control = new T(std::forward<Args>(args)...);
    control->setObjectName(QLatin1String(name));
    return control;
}

inline QMenu* addMenu(QMenuBar* bar, const char* caption, const char* name)
{
    QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// A menu item of a menu or, like "&About", of the menu bar itself.
template <class Owner>
QAction* addAction(Owner* owner, const char* caption, const char* name, bool enabled = true)
{
    QAction* action = owner->addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
    return action;
}

} // namespace velmora::ui
