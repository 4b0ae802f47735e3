// The LUT Manager window destroyed from outside (a window manager, a script) or its display gone:
// the window closes, the process goes on, and the window opens again.
#include "GalleryFixture.h"

#include "tests/host/EventPump.h"
#include "tests/testutil/ScriptedProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nanogui/label.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

// An X server of the test's own, that the test can take away.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int numberPipe[2];
        if (pipe(numberPipe) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            dup2(numberPipe[1], 3);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        char text[32] = {};
        const ssize_t got = read(numberPipe[0], text, sizeof text - 1);
        close(numberPipe[0]);
        if (got > 0)
            display = ":" + std::string(text, text + got - (text[got - 1] == '\n' ? 1 : 0));
    }
    ~PrivateDisplay() { stop(); }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& name() const { return display; }
    // Ends the server; every connection to it is lost.
    void stop() {
        if (pid <= 0)
            return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

private:
    pid_t pid = -1;
    std::string display;
};

// Whether a top-level window is this process's LUT Manager: its name, and the process id the
// toolkit gives its windows (other test processes may show theirs on the same display).
bool isOurLutManager(Display* display, Window window) {
    bool named = false;
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        named = std::string(name) == "LUT Manager";
        XFree(name);
    }
    if (!named)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    bool ours = false;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &items, &left, &value) == Success &&
        value) {
        ours = format == 32 && items == 1 && *reinterpret_cast<unsigned long*>(value) == static_cast<unsigned long>(getpid());
        XFree(value);
    }
    return ours;
}

// Another test process's window may go between the listing and a look at it: that error of the
// outside connection is no failure.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// Destroys the LUT Manager's X window through a connection of its own, as another client would.
void destroyFromOutside() {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    // Handlers are the process's: the window's own is back before its connection reads again.
    const XErrorHandler previous = XSetErrorHandler(ignoreError);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int destroyed = 0;
    if (XQueryTree(other, DefaultRootWindow(other), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            if (isOurLutManager(other, children[i])) {
                XDestroyWindow(other, children[i]);
                ++destroyed;
            }
        XFree(children);
    }
    XSync(other, False);
    XCloseDisplay(other);
    XSetErrorHandler(previous);
    EXPECT_EQ(destroyed, 1);
}

class WindowLoss : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        writeCube(dir.file("a.cube"), 2, identity);
        writeCube(dir.file("b.cube"), 2, identity);
    }

    // Starts the window, runs the step at the first wait of its loop, and answers whether the
    // window was still there at the next wait (it is closed then).
    bool shownAfter(const std::function<void()>& firstStep) {
        bool shown = false;
        testhost::clearEventSteps();
        testhost::queueEventStep([&] {
            firstStep();
            return true;
        });
        testhost::queueEventStep([&] {
            if (nanogui::Screen* screen = gallery::screen()) {
                shown = true;
                gallery::closeWindow(screen);
            }
            return true;
        });
        lutGallery->start(dir.file("a.cube").c_str());
        testhost::clearEventSteps();
        return shown;
    }

    // The window opens again on its folder, works and closes as usual.
    void expectAWorkingWindow() {
        run(dir.file("a.cube"), {[&](nanogui::Screen* screen) {
                EXPECT_EQ(gallery::captions(screen).size(), 2u);
                EXPECT_TRUE(gallery::toolbarEnabled(screen));
            }});
        EXPECT_EQ(stepsRun(), 1);
        EXPECT_EQ(lutGallery->getScreen(), nullptr);
        EXPECT_FALSE(lutGallery->isRunning());
        EXPECT_TRUE(lutGallery->isReadyToStart());
    }
};

TEST_F(WindowLoss, DestroyedWhileAFolderIsListed) {
    // More entries than a drawing takes: however fast they are made, a progress page is drawn.
    for (int i = 0; i < 100; ++i)
        writeFile(dir.file("junk" + std::to_string(i) + ".cube"), "not a LUT\n");
    bool destroyed = false;
    testhost::setFrameWatcher([&](GLFWwindow*) {
        nanogui::Screen* screen = gallery::screen();
        if (!destroyed && screen && gallery::progressLabel(screen)) {
            destroyed = true;
            destroyFromOutside();
        }
    });
    // The loop ends at once and still waits once: whatever that wait does, no window is left.
    EXPECT_FALSE(shownAfter([] {}));
    testhost::setFrameWatcher(nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(lutGallery->getScreen(), nullptr);
    EXPECT_FALSE(lutGallery->isRunning());
    EXPECT_TRUE(lutGallery->isReadyToStart());
    expectAWorkingWindow();
}

TEST_F(WindowLoss, DestroyedWhileItWaitsForTheUser) {
    EXPECT_FALSE(shownAfter([] {
        ASSERT_NE(gallery::screen(), nullptr);
        destroyFromOutside();
    }));
    EXPECT_EQ(lutGallery->getScreen(), nullptr);
    EXPECT_FALSE(lutGallery->isRunning());
    expectAWorkingWindow();
}

TEST_F(WindowLoss, TheDisplayGoesAway) {
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    {
        ScopedEnv onIt("DISPLAY", display.name().c_str());
        EXPECT_FALSE(shownAfter([&] {
            ASSERT_NE(gallery::screen(), nullptr);
            display.stop();
        }));
    }
    EXPECT_EQ(lutGallery->getScreen(), nullptr);
    EXPECT_FALSE(lutGallery->isRunning());
    expectAWorkingWindow();
}

}  // namespace
