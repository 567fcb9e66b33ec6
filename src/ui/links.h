#pragma once

#include <string>

// The addresses the windows' links open, all settings of the build. The windows show and open them through the ui
// adapter; which control opens which address is each window's own.
namespace velmora::ui {

enum class Address { AuthorSite, FanSite1, FanSite2, FanSite3, NewMail };

// What the desktop shell is asked to open: the address itself, or for a new e-mail "mailto:" with the support
// address and the subject.
std::string addressToOpen(Address address);
// What a label that shows the address displays.
std::string addressShown(Address address);

inline constexpr const char* MailSubject = "VelmoraSaveGameEditor";
// The tooltip of a label that shows the author's address.
inline constexpr const char* VisitMyWebsiteToolTip = "Visit My Website";

} // namespace velmora::ui
