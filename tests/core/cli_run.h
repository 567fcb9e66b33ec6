#pragma once

#include <filesystem>
#include <string>

namespace velmora::test {

struct CliRun {
    int exitCode = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// Runs velmora-cli with the arguments as a shell would split them; environment is put before the command as a
// shell takes it ("NAME=value ..."). Arguments may end in "| head -c N", a reader that stops early: the exit code
// and standard error are still velmora-cli's own. In cli_run_*.cpp.
CliRun runCli(const std::string& arguments, const std::string& environment = "");

// velmora-cli holding the save open: an export to a pipe nobody reads stops once the pipe is full.
class HeldOpen {
public:
    explicit HeldOpen(const std::filesystem::path& save);
    ~HeldOpen();
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    // Waits until its table begins, so its open is done and the files it made beside the save are whole; false
    // when it ends without a table.
    bool waitUntilOpen();
    // Ends it as kill -9 does: nothing of its own clean-up runs.
    void kill();

private:
    long long m_process = -1;
    long long m_out = -1;
};

inline std::string quoted(const std::filesystem::path& p)
{
    return "'" + p.string() + "'";
}

} // namespace velmora::test
