#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A path of the user's as a message carries it.
inline std::string utf8(const std::filesystem::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

// A write that failed and left the file as it was: "The save game was not written (PATH): WHY."
inline std::string notWritten(std::string_view what, const std::filesystem::path& path, std::string_view why)
{
    return "The " + std::string(what) + " was not written (" + utf8(path) + "): " + std::string(why) + ".";
}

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
