#include "tests/testutil/NamedProcess.h"
#include "tests/testutil/WaitUntil.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

// A copy of sleep under the name asked for: a process that runs it is listed under that name.
std::string sleepCalled(const ScratchDir& dir, const std::string& name)
{
    const std::string program = dir.file(name);
    std::filesystem::copy_file("/bin/sleep", program);
    chmod(program.c_str(), 0755);
    return program;
}

}  // namespace

NamedProcess::NamedProcess(const ScratchDir& dir, const std::string& name)
{
    const std::string program = sleepCalled(dir, name);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("60"), nullptr};
    // Outliving a test that dies, it must not hold ctest's output open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    const int spawned = posix_spawn(&id, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        id = -1;
        return;
    }
    waitForItsName(program);
}

NamedProcess::NamedProcess(const ScratchDir& dir, const std::string& name, uid_t owner)
{
    const std::string program = sleepCalled(dir, name);
    chmod(dir.path().c_str(), 0755);
    id = fork();
    if (id == 0) {
        const int null = open("/dev/null", O_RDWR);
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            dup2(null, fd);
        if (setgroups(0, nullptr) == 0 && setresgid(owner, owner, owner) == 0 && setresuid(owner, owner, owner) == 0)
            execl(program.c_str(), program.c_str(), "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (id < 0) {
        id = -1;
        return;
    }
    waitForItsName(program);
}

void NamedProcess::waitForItsName(const std::string& program)
{
    // The child may not have its new name and arguments yet when its id is known.
    const std::string cmdline = "/proc/" + std::to_string(id) + "/cmdline";
    waitUntil([&] {
        std::ifstream in(cmdline, std::ios::binary);
        std::string argv0;
        std::getline(in, argv0, '\0');
        return argv0 == program;
    });
}

NamedProcess::~NamedProcess()
{
    stop();
}

void NamedProcess::stop()
{
    if (id > 0) {
        kill(id, SIGKILL);
        waitpid(id, nullptr, 0);
        id = -1;
    }
}
