#pragma once

#include "shell/links.h"
#include "ui/link_label.h"
#include "ui/ui_adapter.h"

#include <QUrl>

namespace velmora::shell {

// A click on the label asks the desktop shell to open the address; the result is not examined.
inline void openOnClick(ui::LinkLabel* label, ui::UiAdapter& ui, Address address)
{
    QObject::connect(label, &ui::LinkLabel::clicked, label,
                     [&ui, address] { ui.openUrl(QUrl(QString::fromStdString(addressToOpen(address)))); });
}

// A label showing an address, as a link, that opens the given address (which need not be the one shown).
inline ui::LinkLabel* addressLink(const char* name, Address shows, Address opens, ui::UiAdapter& ui, QWidget* parent)
{
    auto* label = new ui::LinkLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->showAsLink(QString::fromStdString(addressShown(shows)));
    openOnClick(label, ui, opens);
    return label;
}

} // namespace velmora::shell
