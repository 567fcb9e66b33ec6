#pragma once

#include <QString>

class QWidget;

namespace velmora::ui {

// "league.sav — Torvin's Velmora SaveGame Editor": a window of an open save names the save's file before its own
// caption, so that two copies of the editor, and the task bar, tell their saves apart.
void nameSaveInTitle(QWidget* window, const QString& savePath);

// The window's own caption, without the save's name: what the message boxes over it are titled.
QString captionOf(const QWidget* window);

} // namespace velmora::ui
