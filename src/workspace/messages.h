#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Where an operation reports what the windows show in a message box with an OK button. The windows show each
// message at once; the command line and the tests collect them. Messages are UTF-8, unlike the game's texts: they
// are the editor's own words and may carry a path of the user's, which the code page cannot always spell.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(std::string_view text) = 0;
};

class MessageLog : public MessageSink {
public:
    void show(std::string_view text) override { m_messages.emplace_back(text); }
    const std::vector<std::string>& messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
};

} // namespace velmora
