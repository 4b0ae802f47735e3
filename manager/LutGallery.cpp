// The LUT Manager window's lifecycle: start with its blocking loop, stop, and the hand-back of the
// LUT still selected when the window goes.
#include "manager/LutGallery.h"

#include "manager/LocalListing.h"
#include "manager/OnlineReference.h"
#include "manager/toolkit/MainLoop.h"
#include "manager/toolkit/Screen.h"
#include "manager/toolkit/Window.h"
#include "online/OnlineAPI.h"
#include "platform/DisplayErrors.h"
#include "platform/KeepLoaded.h"
#include "support/Log.h"
#include "support/MessageBox.h"
#include "support/PresetText.h"
#include "support/StringUtils.h"

#include <nanogui/label.h>
#include <nanogui/layout.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// A failure of start with its own message.
struct StartFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr char failedStartMessage[] = "HuemillOFX: Failed to LUTManager.start";

// Connects the toolkit to the display. Some X servers drop a connection made right after the
// previous one closed (each start closes the last window's), so a failed connection is tried
// again a few times before it counts.
void initToolkit() {
    for (int attempt = 1;; ++attempt) {
        try {
            nanogui::init();
            return;
        } catch (const std::runtime_error&) {
            if (attempt == 10)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

LutGallery::LutGallery(FileChosen onLutFileChosen, OnlineLutChosen onOnlineLutChosen)
    : onLutFileChosen(std::move(onLutFileChosen)),
      onOnlineLutChosen(std::move(onOnlineLutChosen)) {}

LutGallery::~LutGallery() = default;

void LutGallery::callback(const char* text) {
    OFX::Log::print("%s", text);
}

bool LutGallery::isRunning() const {
    return busy && screen;
}

void LutGallery::start(const char* currentLutPath) {
    callback("LUTManager: start()");
    // The toolkit has one loop for the process, and a start shuts the toolkit down: while any
    // LUT Manager window runs, no other one starts.
    if (busy || nanogui::toolkit::active()) {
        callback("LUTManager: busy - exiting");
        return;
    }
    // The owner may go away while the loop runs (close); the object stays until start returns.
    const std::shared_ptr<LutGallery> keep = weak_from_this().lock();
    busy = true;
    readyToStart = false;
    try {
        api = std::make_unique<OnlineAPI>();
        this->currentLutPath = currentLutPath ? currentLutPath : "";
        openWindow();
    } catch (const StartFailure& failure) {
        failedStart(failure.what());
        return;
    } catch (...) {
        callback("LUTManager: Exception in LUTManager.start");
        failedStart(failedStartMessage);
        return;
    }

    readyToStart = true;
    callback("LUTManager: Running mainloop");
    nanogui::toolkit::mainloop(50);

    try {
        tearDown();
        handBack();
    } catch (...) {
        callback("LUTManager: Exception in LUTManager.start");
        failedStart(failedStartMessage);
        return;
    }
    busy = false;
    readyToStart = true;
}

void LutGallery::openWindow() {
    nanogui::shutdown();
    initToolkit();
    callback("LUTManager: Creating LUT Manager screen");
    createScreen();
    // From here on, the window destroyed from outside or the display lost closes the window (the
    // toolkit's loop sees it), never the host.
    huemill::platform::catchDisplayErrors();
    createWindow();

    callback("LUTManager: getCurrentFolderAndFilePaths");
    location = getCurrentFolderAndFilePaths(currentLutPath, false);
    // A local .cube or .3dl file opens its own folder; anything else the online service.
    online = !(ends_with(location[1], ".3dl") || ends_with(location[1], ".cube"));
    if (online)
        location[2] = "/";
    previousFolder.clear();

    buildToolbar();
    callback("LUTManager: Choose folder");
    choseFolder();
}

void LutGallery::createScreen() {
    bool threw = false;
    try {
        screen = new nanogui::toolkit::Screen(nanogui::Vector2i(1000, 700), "LUT Manager", true,
                                              false, 8, 8, 24, 8, 0, 4, 1);
    } catch (...) {
        threw = true;
    }
    // Each start gets a fresh toolkit, but the GL library its first window loaded stays: every
    // shutdown would unload it, and GL loaded a second time in one process may find no
    // frame-buffer configurations.
    huemill::platform::keepToolkitGLLoaded();
    if (threw)
        throw StartFailure("HuemillOFX: Exception in new Screen");
    if (!screen || !screen->glfwWindow())
        throw StartFailure("HuemillOFX: Failed to create screen");
    nanogui::toolkit::guardClicks(screen->glfwWindow());
    // A local listing goes on in the background; each drawing takes what it has made.
    static_cast<nanogui::toolkit::Screen*>(screen)->setDrawingTask([this] { takeListing(); });
}

void LutGallery::createWindow() {
    try {
        window = new nanogui::toolkit::Window(screen, "");
        window->setLayout(new nanogui::BoxLayout(nanogui::Orientation::Vertical,
                                                 nanogui::Alignment::Minimum, 5, 5));
        window->setPosition(nanogui::Vector2i(0, 0));
        window->setSize(screen->size());
    } catch (...) {
        throw StartFailure("HuemillOFX: Failed to create Window");
    }
}

void LutGallery::stop() {
    if (nanogui::toolkit::active()) {
        // Called from inside the running loop (an action of the host while the window waits):
        // the start that runs it tears the window down.
        if (screen)
            nanogui::toolkit::leave();
        return;
    }
    try {
        if (screen)
            tearDown();
    } catch (...) {
        showMessage("Exception", "HuemillOFX exception in stop");
    }
}

void LutGallery::close() {
    onLutFileChosen = nullptr;
    onOnlineLutChosen = nullptr;
    stop();
}

void LutGallery::tearDown() {
    stopListing();
    nanogui::Screen* gone = screen;
    screen = nullptr;
    window = nullptr;
    progressSlider = nullptr;
    progressLabel = nullptr;
    pathBox = nullptr;
    progressColumn = nullptr;
    upButton = openButton = presetsButton = favoriteButton = onlineButton = loginButton = nullptr;
    emailLabel = nullptr;
    delete gone;
    nanogui::shutdown();
    huemill::platform::releaseDisplayErrors();
}

void LutGallery::failedStart(const char* message) {
    // The next start shuts the toolkit down: no screen may stay registered without its window.
    try {
        tearDown();
    } catch (...) {
    }
    showMessage("Exception", message);
    busy = false;
    readyToStart = true;
}

void LutGallery::handBack() {
    if (!chosen)
        return;
    if (online) {
        handBackOnline(*chosen);
        return;
    }
    const FileChosen fileChosen = onLutFileChosen;
    if (fileChosen)
        fileChosen(chosen->path);
}

void LutGallery::handBackOnline(const EntryReference& entry) {
    const OnlineLutChosen lutChosen = onOnlineLutChosen;
    if (!lutChosen)
        return;
    const MemoryStruct preset = api->downloadLutPreset(entry.id);
    const std::string presetText =
        makePresetText(reinterpret_cast<const unsigned char*>(preset.memory), preset.size);
    const Lut downloaded = api->downloadLut(entry.id);
    lutChosen(downloaded, displayPath(location[0], location[2], entry.name), presetText);
}

void LutGallery::clearPage() {
    // A listing fills the page it is on; another page ends it. Clicks queued meanwhile were
    // meant for the page that goes.
    stopListing();
    nanogui::toolkit::pageReplaced();
    // Widgets of the page may hold the keyboard focus or a press: the screen forgets them before
    // they go.
    screen->updateFocus(nullptr);
    static_cast<nanogui::toolkit::Screen*>(screen)->forgetPress();
    progressSlider = nullptr;
    progressLabel = nullptr;
    progressColumn = nullptr;
    while (window->childCount() > 1)
        window->removeChild(window->childCount() - 1);
}

void LutGallery::showAccount(const char* prefix) {
    const std::string email = api->getLastEmail();
    emailLabel->setCaption(prefix + (email.empty() ? std::string("Guest") : email));
}
