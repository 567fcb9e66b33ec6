#pragma once

#include "ui/named_controls.h"

#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QSizePolicy>
#include <QString>

// Widgets as the editor's windows build them, so that each window lays out its own controls and nothing else.
namespace velmora::ui {

// What a form may hide keeps its room, so that a fixed window keeps its size.
inline void keepPlace(QWidget* w)
{
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// A button that never becomes the default by taking the focus: Enter in a box must not press it.
inline QPushButton* formButton(const char* name, const char* caption, QWidget* parent)
{
    auto* b = named<QPushButton>(name, QString::fromLatin1(caption), parent);
    b->setAutoDefault(false);
    keepPlace(b);
    return b;
}

// A selector wide enough for chars characters, or for its longest row when chars is 0. A reference list of 47 001
// people must never be measured row by row, so its selectors always give chars.
inline QComboBox* formSelector(const char* name, QWidget* parent, int chars)
{
    auto* combo = named<QComboBox>(name, parent);
    if (chars > 0) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(chars);
    } else {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    if (auto* view = qobject_cast<QListView*>(combo->view()))
        view->setUniformItemSizes(true);
    keepPlace(combo);
    return combo;
}

} // namespace velmora::ui
