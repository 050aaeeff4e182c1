/*
 * Runs the host binary as a child process in a temporary folder of its own, so that a test can
 * watch it from outside. Scripts are written into the folder first, then the start sends the
 * child's output to two files there, which the waiting and reading methods read afresh at each
 * call. The process id is the shared state: it is positive while a child is still to be reaped and
 * -1 after a failed spawn or a finished wait. A further start should follow a finished wait, since
 * it overwrites the id and empties both output files.
 */
#include "host_process.h"

#include "build_paths.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

// A file that cannot be opened reads as an empty string, so output can be polled before it exists.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

GameProcess::GameProcess() {
    std::string pattern = (fs::temp_directory_path() / "quillomar-process-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
    // name afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    _folder = pattern;
    // What the game writes stays here.
    fs::create_directories(_folder / ".data-home");
}

GameProcess::~GameProcess() {
    // Killing and reaping come before the removal, so the child no longer writes into the folder
    // while it is deleted.
    if (_pid > 0) {
        ::kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(_folder, error);
}

void GameProcess::write(const std::string& relativePath, const std::string& text) const {
    fs::path file = _folder / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void GameProcess::writeStartupScripts() const {
    const fs::path scripts = fs::path(build_paths::sourceDir) / "sample" / "script";
    write("script/jsb_prepare.js", readFile(scripts / "jsb_prepare.js"));
    write("script/jsb_boot.js", readFile(scripts / "jsb_boot.js"));
}

// Later settings win: the inherited environment, then the defaults here, then the caller's. An
// empty value removes the variable instead of setting it empty.
void GameProcess::start(const std::map<std::string, std::string>& environment, const fs::path& folder) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        // Only the first equals sign splits, so "A=b=c" gives the name A and the value "b=c".
        std::size_t equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    variables["XDG_DATA_HOME"] = (_folder / ".data-home").string();
    // Sound goes to OpenAL Soft's null output.
    variables["ALSOFT_DRIVERS"] = "null";
    for (const auto& [name, value] : environment) {
        if (value.empty())
            variables.erase(name);
        else
            variables[name] = value;
    }
    std::vector<std::string> texts;
    for (const auto& [name, value] : variables) texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    // Pointers are taken only once the vector is complete, as its growth would move the strings
    // and leave them dangling.
    for (std::string& text : texts) envp.push_back(text.data());
    envp.push_back(nullptr);

    const std::string out = (_folder / ".stdout").string(), err = (_folder / ".stderr").string();
    const std::string cwd = (folder.empty() ? _folder : folder).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string binary = build_paths::hostBinary;
    char* argv[] = {binary.data(), nullptr};
    if (posix_spawn(&_pid, binary.c_str(), &actions, nullptr, argv, envp.data()) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

void GameProcess::signal(int number) const {
    if (_pid > 0) ::kill(_pid, number);
}

bool GameProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout, bool onStderr) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if ((onStderr ? err() : out()).find(text) != std::string::npos) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Ended (not reaped yet): what it wrote is all there is.
        siginfo_t info{};
        // WNOWAIT leaves the child unreaped, so waitForEnd can still fetch its status. The second
        // search catches text written between the first one and the exit.
        if (_pid <= 0 || (waitid(P_PID, _pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == _pid))
            return (onStderr ? err() : out()).find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Returns the raw wait status, to be read with WIFEXITED and WEXITSTATUS, or -1 when there is no
// child or it was killed at the deadline.
int GameProcess::waitForEnd(std::chrono::milliseconds timeout) {
    if (_pid <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        pid_t ended = waitpid(_pid, &status, WNOHANG);
        if (ended == _pid) {
            // Once reaped, the id may be reused by the system, so it is forgotten before a later
            // signal could reach another process.
            _pid = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
            _pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string GameProcess::out() const { return readFile(_folder / ".stdout"); }

std::string GameProcess::err() const { return readFile(_folder / ".stderr"); }

// Counts newlines, so a last line without one is left out: "a\nb" gives 1.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
