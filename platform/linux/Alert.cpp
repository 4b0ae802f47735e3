/*
 * Shows an alert on Linux through zenity when a display is present, otherwise as one line on
 * standard error. runAlert waits for zenity and turns its exit code into a button index counted
 * from kFirstButton. postAlert starts zenity detached. It calls done on the reaper thread once the
 * box ends, or at once when zenity cannot run.
 */
#include "platform/Alert.h"

#include "platform/Display.h"
#include "platform/Spawn.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

namespace huemill {
namespace platform {

namespace {

// Any style other than Warning and Critical gets the information icon.
const char* iconOf(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Warning: return "dialog-warning";
    case AlertStyle::Critical: return "dialog-error";
    case AlertStyle::Informational: break;
    }
    return "dialog-information";
}

const char* oneButtonKindOf(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Warning: return "--warning";
    case AlertStyle::Critical: return "--error";
    case AlertStyle::Informational: break;
    }
    return "--info";
}

// zenity's question box carries two buttons (exit 0 for the first, 1 for the second); the other
// kinds carry one. Text is shown as given, never as markup.
std::vector<std::string> zenityArguments(const Alert& alert)
{
    // Only the first two buttons are passed, so any further buttons are not shown.
    const bool twoButtons = alert.buttons.size() > 1;
    std::vector<std::string> args = {
        "zenity",
        twoButtons ? "--question" : oneButtonKindOf(alert.style),
        "--title=" + alert.caption,
        "--text=" + alert.text,
        std::string("--icon-name=") + iconOf(alert.style),
        "--no-markup",
    };
    // With no buttons, no label is passed.
    if (!alert.buttons.empty())
        args.push_back("--ok-label=" + alert.buttons[0]);
    if (twoButtons)
        args.push_back("--cancel-label=" + alert.buttons[1]);
    return args;
}

void writeToStandardError(const Alert& alert)
{
    // Buttons are joined by '/', so OK and Cancel print as "[OK/Cancel]".
    std::string buttons;
    for (const std::string& b : alert.buttons)
        buttons += (buttons.empty() ? "" : "/") + b;
    std::fprintf(stderr, "%s: %s [%s]\n", alert.caption.c_str(), alert.text.c_str(), buttons.c_str());
    std::fflush(stderr);
}

} // namespace

int runAlert(const Alert& alert)
{
    if (!hasDisplay()) {
        writeToStandardError(alert);
        return kFirstButton;
    }
    const RunResult result = runAndWait(zenityArguments(alert));
    switch (result.exitCode) {
    case 0:
        return kFirstButton;
    case 1:
        // The second button, or the box closed without one: with one button that is its answer.
        return alert.buttons.size() > 1 ? kFirstButton + 1 : kFirstButton;
    // Any other code, including -1 when zenity did not start or did not exit normally, falls back
    // to standard error and the first button.
    default:
        writeToStandardError(alert);
        return kFirstButton;
    }
}

void postAlert(const Alert& alert, std::function<void()> done)
{
    // done runs on the reaper thread once the box closes, and the exit code is ignored.
    if (hasDisplay() && startDetached(zenityArguments(alert), [done](int) {
            if (done)
                done();
        }))
        return;
    // Reached without a display or when zenity could not be started; done then runs on the calling
    // thread.
    writeToStandardError(alert);
    if (done)
        done();
}

bool isMainThread()
{
    // On Linux the main thread's id equals the process id.
    return ::syscall(SYS_gettid) == ::getpid();
}

} // namespace platform
} // namespace huemill
