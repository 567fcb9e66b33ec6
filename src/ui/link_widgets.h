#pragma once

#include "ui/link_label.h"
#include "ui/links.h"
#include "ui/pictures.h"
#include "ui/ui_adapter.h"

#include <QHBoxLayout>
#include <QUrl>

namespace velmora::ui {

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

// The fan site's logo (picFanSite), which opens fan site 1 and names it in its tooltip, beside the author's address
// (lblAuthorSite): a link to it, or on the scout window a label that only shows it.
inline QWidget* siteStrip(ui::UiAdapter& ui, QWidget* parent, bool authorAddressOpens)
{
    auto* strip = new QWidget(parent);
    auto* logo = new ui::LinkLabel(strip);
    logo->setObjectName(QStringLiteral("picFanSite"));
    logo->setPixmap(ui::picture("logo.png").scaledToHeight(32, Qt::SmoothTransformation));
    logo->setToolTip(QString::fromStdString(addressShown(Address::FanSite1)));
    openOnClick(logo, ui, Address::FanSite1);
    QLabel* author = nullptr;
    if (authorAddressOpens) {
        author = addressLink("lblAuthorSite", Address::AuthorSite, Address::AuthorSite, ui, strip);
    } else {
        author = new QLabel(QString::fromStdString(addressShown(Address::AuthorSite)), strip);
        author->setObjectName(QStringLiteral("lblAuthorSite"));
        author->setToolTip(VisitMyWebsiteToolTip);
    }
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(logo);
    row->addWidget(author);
    row->addStretch();
    return strip;
}

} // namespace velmora::ui
