#include "tests/testutil/NamedProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

extern char** environ;

NamedProcess::NamedProcess(const ScratchDir& dir, const std::string& name)
{
    const std::string program = dir.file(name);
    std::filesystem::copy_file("/bin/sleep", program);
    chmod(program.c_str(), 0755);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("60"), nullptr};
    if (posix_spawn(&id, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        id = -1;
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
