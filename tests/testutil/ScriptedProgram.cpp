#include "tests/testutil/ScriptedProgram.h"
#include "tests/testutil/WaitUntil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

ScopedEnv::ScopedEnv(const char* n, const char* value) : name(n)
{
    const char* old = std::getenv(n);
    had = old != nullptr;
    if (had)
        saved = old;
    if (value)
        setenv(n, value, 1);
    else
        unsetenv(n);
}

ScopedEnv::~ScopedEnv()
{
    if (had)
        setenv(name.c_str(), saved.c_str(), 1);
    else
        unsetenv(name.c_str());
}

namespace {

// Each run takes the next number atomically (mkdir fails for a taken one), writes its
// arguments NUL-separated, and marks its end. A run that starts after its test has removed the
// folder ends at once; a held run ends once the test process that made the script is gone. So
// no run outlives its test on ctest's output.
const char* const script = R"(#!/bin/sh
here=$(dirname "$0")
owner=$(cat "$here/owner" 2>/dev/null)
n=0
while ! mkdir "$here/run.$n" 2>/dev/null; do
  [ -d "$here" ] || exit 0
  n=$((n + 1))
done
for a in "$@"; do printf '%s\0' "$a"; done > "$here/run.$n/argv"
touch "$here/run.$n/started"
while [ -e "$here/hold" ] && kill -0 "$owner" 2>/dev/null; do sleep 0.02; done
[ -e "$here/output" ] && cat "$here/output"
touch "$here/run.$n/ended"
exit $(cat "$here/exitcode" 2>/dev/null || echo 0)
)";

size_t countMarks(const std::string& folder, const char* mark)
{
    size_t n = 0;
    while (fileExists(folder + "/run." + std::to_string(n) + "/" + mark))
        ++n;
    return n;
}

} // namespace

ScriptedProgram::ScriptedProgram(const std::string& name)
{
    const std::string file = dir.file(name);
    writeFile(dir.file("owner"), std::to_string(getpid()));
    writeFile(file, script);
    chmod(file.c_str(), 0755);
    const char* old = std::getenv("PATH");
    const std::string newPath = dir.path() + (old && *old ? std::string(":") + old : std::string());
    path = new ScopedEnv("PATH", newPath.c_str());
}

ScriptedProgram::~ScriptedProgram()
{
    release();
    delete path;
}

void ScriptedProgram::setExitCode(int code)
{
    writeFile(dir.file("exitcode"), std::to_string(code));
}

void ScriptedProgram::setOutput(const std::string& text)
{
    writeFile(dir.file("output"), text);
}

void ScriptedProgram::hold()
{
    writeFile(dir.file("hold"), "");
}

void ScriptedProgram::release()
{
    std::filesystem::remove(dir.file("hold"));
}

std::vector<std::vector<std::string>> ScriptedProgram::calls() const
{
    std::vector<std::vector<std::string>> all;
    const size_t n = countMarks(dir.path(), "started");
    for (size_t i = 0; i < n; ++i) {
        const std::string text = readFile(dir.file("run." + std::to_string(i) + "/argv"));
        std::vector<std::string> args;
        size_t start = 0;
        for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(text.substr(start, end - start));
        all.push_back(args);
    }
    return all;
}

bool ScriptedProgram::waitForCalls(size_t count) const
{
    return waitUntil([&] { return countMarks(dir.path(), "started") >= count; });
}

bool ScriptedProgram::waitForExits(size_t count) const
{
    return waitUntil([&] { return countMarks(dir.path(), "ended") >= count; });
}
