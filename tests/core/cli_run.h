#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace velmora::test {

struct CliRun {
    int exitCode = -1;
    std::string out; // standard output; standard error is dropped
};

// Runs velmora-cli with the arguments as a shell would split them.
inline CliRun runCli(const std::string& arguments)
{
    CliRun run;
    FILE* pipe = ::popen((std::string(VELMORA_CLI) + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::string quoted(const std::filesystem::path& p)
{
    return "'" + p.string() + "'";
}

} // namespace velmora::test
