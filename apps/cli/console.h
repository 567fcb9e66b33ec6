#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// The command line as UTF-8, and standard output and error that pass bytes as they are (CSV rows end in CR LF of
// their own). Made once at the start of main.
class Console {
public:
    Console(int argc, char** argv);
    int argc() const { return int(m_pointers.size()) - 1; }
    char** argv() { return m_pointers.data(); }

private:
    std::vector<std::string> m_arguments;
    std::vector<char*> m_pointers;
};

// Writes to standard output. False when it could not; a reader that has gone away (| head) is noted, so that the
// command ends as readerGone() says rather than with a message about its output.
bool writeOut(std::string_view text);

// A reader that stops early is no fault of the command: once the command has cleaned up its files it ends
// quietly, on POSIX by SIGPIPE as any program in a pipeline does (status 141 in the shell), on Windows with
// exit code 1.
bool readerGone();
[[noreturn]] void endForGoneReader();

} // namespace velmora::cli
