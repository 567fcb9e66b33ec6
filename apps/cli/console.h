#pragma once

#include <string>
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

} // namespace velmora::cli
