#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

struct CliRun {
    int exitCode = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// Runs velmora-cli with the arguments as a shell would split them; environment is put before the command as a
// shell takes it ("NAME=value ...").
inline CliRun runCli(const std::string& arguments, const std::string& environment = "")
{
    CliRun run;
    char errPath[] = "/tmp/velmora-cli-stderr-XXXXXX";
    const int errFile = ::mkstemp(errPath);
    if (errFile < 0)
        return run;
    ::close(errFile);
    FILE* pipe = ::popen((environment + " " + VELMORA_CLI + " " + arguments + " 2>'" + errPath + "'").c_str(), "r");
    if (pipe) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            run.out.append(buffer, n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ostringstream err;
        err << std::ifstream(errPath).rdbuf();
        run.err = err.str();
    }
    std::filesystem::remove(errPath);
    return run;
}

inline std::string quoted(const std::filesystem::path& p)
{
    return "'" + p.string() + "'";
}

} // namespace velmora::test
