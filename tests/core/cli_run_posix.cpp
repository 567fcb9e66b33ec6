/*
 * Runs the command-line program as a child process on POSIX systems, either to its end with both
 * output streams and the exit code collected, or held in the middle of its work. runCli hands a
 * shell command to popen and reads standard output through the pipe, while standard error goes to
 * a temporary file that is read once the command has ended. HeldOpen spawns the program directly,
 * so the process id it keeps is the program's own and not a shell's.
 */
#include "cli_run.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::test {

CliRun runCli(const std::string& arguments, const std::string& environment)
{
    CliRun run;
    char errPath[] = "/tmp/velmora-cli-stderr-XXXXXX";
    const int errFile = ::mkstemp(errPath);
    if (errFile < 0)
        return run;
    ::close(errFile);
    // Behind "| head -c N" the status is the command's own, as the shell reports it ($?, 128 + a signal's number).
    std::string command = environment + " " + VELMORA_CLI + " " + arguments + " 2>'" + errPath + "'";
    const std::string statusPath = std::string(errPath) + ".status";
    const auto pipeAt = arguments.rfind(" | head -c ");
    // pclose would report head's status here, so the braces let the shell save the program's own
    // $? first; a program ended by SIGPIPE shows as 128 + 13 = 141.
    if (pipeAt != std::string::npos)
        command = "{ " + environment + " " + VELMORA_CLI + " " + arguments.substr(0, pipeAt) + " 2>'" + errPath
            + "'; echo $? >'" + statusPath + "'; }" + arguments.substr(pipeAt);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            run.out.append(buffer, n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (pipeAt != std::string::npos && !(std::ifstream(statusPath) >> run.exitCode))
            run.exitCode = -1;
        std::filesystem::remove(statusPath);
        std::ostringstream err;
        err << std::ifstream(errPath).rdbuf();
        run.err = err.str();
    }
    std::filesystem::remove(errPath);
    return run;
}

HeldOpen::HeldOpen(const std::filesystem::path& save)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string cli = VELMORA_CLI, path = save.string();
    char* argv[] = {const_cast<char*>(cli.c_str()), const_cast<char*>("export"), const_cast<char*>(path.c_str()),
                    const_cast<char*>("people"), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv, environ) == 0)
        m_process = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // Our copy of the write end is closed by now, so a read meets the end of file once the program
    // has ended.
    m_out = fds[0];
}

bool HeldOpen::waitUntilOpen()
{
    char first = 0;
    ssize_t got = -1;
    do
        got = m_out >= 0 ? ::read(int(m_out), &first, 1) : 0;
    while (got < 0 && errno == EINTR);
    return got == 1;
}

HeldOpen::~HeldOpen()
{
    kill();
    if (m_out >= 0)
        ::close(int(m_out));
}

void HeldOpen::kill()
{
    if (m_process > 0) {
        ::kill(pid_t(m_process), SIGKILL);
        ::waitpid(pid_t(m_process), nullptr, 0);
    }
    // Cleared so that the destructor's call after an explicit one does not signal a process id the
    // system may have given to another process.
    m_process = -1;
}

} // namespace velmora::test
