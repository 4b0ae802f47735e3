#include "tests/host/EventPump.h"

#include <dlfcn.h>

#include <deque>
#include <stdexcept>
#include <string>

namespace testhost {
namespace {

std::deque<EventStep>& steps()
{
    static std::deque<EventStep> queued;
    return queued;
}

std::function<void(GLFWwindow*)>& frameWatcher()
{
    static std::function<void(GLFWwindow*)> watcher;
    return watcher;
}

long waits = 0;

// GLFW's own function of that name: the next one after the executable's, or the one in the
// library a plug-in loaded privately.
void* glfwFunction(const char* name)
{
    if (void* next = dlsym(RTLD_NEXT, name))
        return next;
    if (void* library = dlopen("libglfw.so.3", RTLD_LAZY | RTLD_NOLOAD))
        if (void* own = dlsym(library, name))
            return own;
    throw std::runtime_error(std::string("no GLFW function ") + name);
}

}  // namespace

void queueEventStep(EventStep step)
{
    steps().push_back(std::move(step));
}

void clearEventSteps()
{
    steps().clear();
}

bool eventStepsDone()
{
    return steps().empty();
}

long eventWaits()
{
    return waits;
}

void setFrameWatcher(std::function<void(GLFWwindow*)> watcher)
{
    frameWatcher() = std::move(watcher);
}

}  // namespace testhost

extern "C" __attribute__((visibility("default"))) void glfwWaitEvents(void)
{
    using namespace testhost;
    ++waits;
    if (!steps().empty()) {
        // Taken off first: a step may queue further ones, or run actions whose windows wait in
        // turn.
        EventStep step = std::move(steps().front());
        steps().pop_front();
        if (!step())
            steps().push_front(std::move(step));
    }
    static auto* const wait = reinterpret_cast<void (*)(void)>(glfwFunction("glfwWaitEvents"));
    wait();
}

extern "C" __attribute__((visibility("default"))) void glfwSwapBuffers(GLFWwindow* window)
{
    using namespace testhost;
    if (const auto& watcher = testhost::frameWatcher())
        watcher(window);
    static auto* const swap = reinterpret_cast<void (*)(GLFWwindow*)>(glfwFunction("glfwSwapBuffers"));
    swap(window);
}
