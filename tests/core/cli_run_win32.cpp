/*
 * Runs the command-line program as a child process on Windows and does by hand what a POSIX shell
 * does for a command line. The text is split into words, each word is quoted again for the Windows
 * command line, and start() creates the process with the given output handles. runCli drains the
 * output pipe before it waits for the exit code and reads standard error back from a temporary
 * file. HeldOpen keeps the process and the read end of its pipe, and reads no more than the first
 * byte.
 */
#include "cli_run.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <windows.h>

namespace velmora::test {
namespace {

std::wstring wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    // The first call only measures, the second fills; as the length is passed, no terminating null
    // is counted or written.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

// The words of a command line written as for a POSIX shell: spaces apart, '...' and "..." quoting.
std::vector<std::string> shellWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : line) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            // An opening quote already starts a word, so '' gives an empty argument instead of
            // none; quotes inside a word join it, so a'b c'd is the one word ab cd.
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// One argument as CommandLineToArgvW reads it back.
std::wstring quotedArgument(const std::wstring& a)
{
    // An empty argument must be quoted, or it would vanish from the command line.
    if (!a.empty() && a.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return a;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : a) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote: a\"b, with one backslash before the
        // quote, needs 1 * 2 + 1 = 3 of them, while those in C:\dir stay as they are.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // These stand before the closing quote, so they are doubled to keep it from being read as a
    // literal one.
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

// The build names the program by its path on the building system; under Wine that is drive Z:.
std::wstring programPath(const char* path)
{
    std::string p = path;
    if (!p.empty() && p[0] == '/')
        p = "Z:" + p;
    return wide(p);
}

HANDLE start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, HANDLE out,
             HANDLE err)
{
    std::wstring line = quotedArgument(programPath(VELMORA_CLI));
    for (const std::string& a : arguments)
        line += L" " + quotedArgument(wide(a));
    // The child's environment: ours with the given NAME=value put in.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const std::string& setting : environment) {
        const auto eq = setting.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string name = setting.substr(0, eq);
        const char* old = std::getenv(name.c_str());
        // A variable that was not set is saved as empty, and _putenv_s with an empty value removes
        // it again.
        saved.emplace_back(name, old ? old : "");
        _putenv_s(name.c_str(), setting.substr(eq + 1).c_str());
    }
    STARTUPINFOW si {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi {};
    // The child must inherit handles for the redirected output to reach it; the command line is
    // passed as a writable buffer because CreateProcessW may change it.
    const bool ok = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // Read at once, since restoring the environment below may overwrite the last error; it is set
    // again for the caller.
    const DWORD error = ok ? 0 : GetLastError();
    for (const auto& [name, value] : saved)
        _putenv_s(name.c_str(), value.c_str());
    if (!ok) {
        SetLastError(error);
        return nullptr;
    }
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

} // namespace

CliRun runCli(const std::string& commandLine, const std::string& environment)
{
    CliRun run;
    // "... | head -c N" as the shell runs it: a reader that takes N bytes and then goes away.
    std::string arguments = commandLine;
    std::size_t limit = std::string::npos;
    if (const auto pipe = arguments.rfind(" | head -c "); pipe != std::string::npos) {
        // The text " | head -c " is 11 characters long, so the number begins there.
        limit = std::stoul(arguments.substr(pipe + 11));
        arguments.resize(pipe);
    }
    SECURITY_ATTRIBUTES inherit {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readOut = nullptr, writeOut = nullptr;
    if (!CreatePipe(&readOut, &writeOut, &inherit, 0))
        return run;
    // Only the write end may pass to the child: if it held the read end too, its writes would not
    // fail after this reader goes away.
    SetHandleInformation(readOut, HANDLE_FLAG_INHERIT, 0);
    const std::filesystem::path errPath = std::filesystem::temp_directory_path()
        / ("velmora-cli-stderr-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()));
    HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Wine now and then fails to start a process while many start at once: try again before calling it a failure.
    HANDLE process = nullptr;
    DWORD startError = 0;
    for (int attempt = 0; attempt < 3 && !process; ++attempt) {
        if (attempt > 0)
            Sleep(250);
        process = start(shellWords(arguments), shellWords(environment), writeOut, err);
        startError = process ? 0 : GetLastError();
    }
    if (!process)
        run.err = "the program could not be started (error " + std::to_string(startError) + ")";
    // While this copy of the write end is open, ReadFile would wait for more instead of reporting
    // the end of the output.
    CloseHandle(writeOut);
    if (err != INVALID_HANDLE_VALUE)
        CloseHandle(err);
    if (process) {
        char buffer[4096];
        DWORD n = 0;
        while (run.out.size() < limit && ReadFile(readOut, buffer, sizeof buffer, &n, nullptr) && n > 0)
            run.out.append(buffer, n);
        if (run.out.size() > limit)
            run.out.resize(limit);
        // Closed before the wait: a program blocked on a full pipe then gets a write error and can
        // end, where waiting first could last forever.
        CloseHandle(std::exchange(readOut, nullptr));
        WaitForSingleObject(process, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        run.exitCode = int(code);
        CloseHandle(process);
        std::ostringstream text;
        text << std::ifstream(errPath, std::ios::binary).rdbuf();
        run.err = text.str();
    }
    if (readOut)
        CloseHandle(readOut);
    std::error_code ignored;
    std::filesystem::remove(errPath, ignored);
    return run;
}

HeldOpen::HeldOpen(const std::filesystem::path& save)
{
    SECURITY_ATTRIBUTES inherit {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readOut = nullptr, writeOut = nullptr;
    if (!CreatePipe(&readOut, &writeOut, &inherit, 0))
        return;
    SetHandleInformation(readOut, HANDLE_FLAG_INHERIT, 0);
    const std::u8string path = save.u8string();
    HANDLE process = start({"export", std::string(path.begin(), path.end()), "people"}, {}, writeOut,
                           GetStdHandle(STD_ERROR_HANDLE));
    CloseHandle(writeOut);
    m_process = process ? reinterpret_cast<long long>(process) : -1;
    m_out = reinterpret_cast<long long>(readOut);
}

bool HeldOpen::waitUntilOpen()
{
    char first = 0;
    DWORD got = 0;
    return m_out != -1 && ReadFile(reinterpret_cast<HANDLE>(m_out), &first, 1, &got, nullptr) && got == 1;
}

HeldOpen::~HeldOpen()
{
    kill();
    if (m_out != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_out));
}

void HeldOpen::kill()
{
    if (m_process != -1) {
        HANDLE process = reinterpret_cast<HANDLE>(m_process);
        // 137 is 128 + 9, the status a shell reports for kill -9. Termination is only requested
        // here, so the wait below makes sure the process is gone on return.
        TerminateProcess(process, 137);
        WaitForSingleObject(process, INFINITE);
        CloseHandle(process);
    }
    m_process = -1;
}

} // namespace velmora::test
