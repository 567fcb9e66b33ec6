/*
 * Turns each Address into its build setting, either as text to show or as a target to open.
 */
#include "ui/links.h"

#include "build_settings.h"

namespace velmora::ui {

std::string addressShown(Address address)
{
    switch (address) {
    case Address::AuthorSite: return settings::AuthorUrl;
    case Address::FanSite1: return settings::FanSite1;
    case Address::FanSite2: return settings::FanSite2;
    case Address::FanSite3: return settings::FanSite3;
    case Address::NewMail: return settings::SupportEmail;
    }
    return {};
}

std::string addressToOpen(Address address)
{
    // Only mail differs between the two. The subject goes in unescaped, so it must stay free of
    // blanks, & and #.
    if (address == Address::NewMail)
        return std::string("mailto:") + settings::SupportEmail + "?subject=" + MailSubject;
    return addressShown(address);
}

} // namespace velmora::ui
