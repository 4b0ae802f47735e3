#pragma once
// The LUT Manager window of one effect instance: a thumbnail browser over local folders and the
// online LUT service that hands the LUT the user picks back to the effect.
//
// It runs on the thread that calls start (the host's interface thread) and blocks it in the
// toolkit's main loop until the window is closed or a LUT is activated. The owner holds it in a
// shared_ptr: a running start keeps the object alive, so the owner may go away (close) while its
// window is open inside one of the owner's own calls.

#include "lut/Lut.h"
#include "manager/EntryReference.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LocalListing;
class OnlineAPI;
struct CellFrame;
struct ListingEntry;

namespace nanogui {
class Label;
class LutImageView;
class Screen;
class Slider;
class Widget;
namespace toolkit {
class Button;
class TextBox;
class Window;
}  // namespace toolkit
}  // namespace nanogui

class LutGallery : public std::enable_shared_from_this<LutGallery> {
public:
    // A local LUT file's full path.
    using FileChosen = std::function<void(std::string)>;
    // A downloaded LUT, its display path (folder/name) and its preset text (count, blank, base64).
    using OnlineLutChosen = std::function<void(Lut, std::string, std::string)>;

    explicit LutGallery(FileChosen onLutFileChosen = {}, OnlineLutChosen onOnlineLutChosen = {});
    ~LutGallery();
    LutGallery(const LutGallery&) = delete;
    LutGallery& operator=(const LutGallery&) = delete;

    // Opens the window over the folder of currentLutPath (a local .cube or .3dl file), or over the
    // online service (any other text: "No LUT loaded", an online LUT's display path), runs it and
    // returns when it is gone; a LUT still selected then is handed back. Failures show an
    // "Exception" message and leave the gallery ready for the next start.
    void start(const char* currentLutPath);
    // Ends the window: from inside its running loop only the loop is ended (the running start
    // tears the window down); otherwise a window still there is destroyed at once.
    void stop();
    // The owner is going away: stop, and nothing is handed back to it from then on.
    void close();
    // Whether a start is in progress with its window; the owner's other commands wait for it.
    bool isRunning() const;
    // False while a window is being built; the owner ignores its "LUT Manager" button then.
    bool isReadyToStart() const { return readyToStart; }
    // One line of the trace log.
    void callback(const char* text);

    // Keeps a thumbnail of the current frame and makes the folder canvas of the same size. The
    // frame is width × height pixels of `channels` (3 or 4) components of 1, 2 or 4 bytes
    // (bytesPerPixel = channels × bytes per component), rows contiguous, and is only read during
    // the call. Throws std::invalid_argument for a frame it cannot read and std::bad_alloc when
    // the thumbnail does not fit; the previous thumbnail then stays.
    void updateImage(void* pixels, int width, int height, int channels, int bytesPerPixel);

    // Lists location[0] (local or online by `online`) into the grid page, with a progress page
    // while it works. Does nothing when that folder is already on show.
    void choseFolder();
    // Replaces the page by the progress page.
    void loading();
    void setToolbarEnable(bool enable);
    // Replaces the page by the login page: the account's address with "Exit" when logged in, the
    // login form otherwise.
    void loginForm();

    int getChannels() const { return channels; }
    int getBytesPerPixel() const { return bytesPerPixel; }
    int getThumbWidth() const { return thumbWidth; }
    int getThumbHeight() const { return thumbHeight; }
    // thumbWidth × thumbHeight pixels of `channels` components: 32-bit floats when the frame has 4
    // bytes per component, else 8-bit; rows in the frame's order. Null before the first frame.
    const void* getThumbPixels() const;
    // thumbWidth × thumbHeight pixels of RGBA 8-bit; null before the first frame.
    const std::uint8_t* getFolderIcon() const;

    // What the window shows and holds, for those who look at it from outside.
    nanogui::Screen* getScreen() const { return screen; }
    const std::vector<std::string>& getLocation() const { return location; }
    bool isOnline() const { return online; }
    // The entry path of the selected LUT cell, "" when none.
    std::string getChosenPath() const { return chosen ? chosen->path : std::string(); }

private:
    bool hasFloatThumbnail() const { return bytesPerPixel == 4 * channels; }

    // Steps of start.
    void openWindow();
    void createScreen();
    void createWindow();
    void buildToolbar();
    void tearDown();
    void handBack();
    void handBackOnline(const EntryReference& entry);
    void failedStart(const char* message);

    // Page handling: removes every child of the window but the toolbar.
    void clearPage();
    // Shows the e-mail of the window's account, or "Guest", after prefix in the toolbar.
    void showAccount(const char* prefix);

    // The listing's steps (FolderListing.cpp). An online folder is listed at once; a local one
    // in the background (listing), taken by each drawing of the screen (takeListing).
    void listOnline(std::vector<ListingEntry>& entries);
    void startLocalListing();
    // Builds the grid of what was listed (an empty one when that fails) and brings the toolbar
    // back; finished: the listing went through.
    void finishListing(std::vector<ListingEntry>& entries, bool finished, bool repaint);
    void takeListing();
    // Drops a local listing in progress and what it has not made yet, at once.
    void stopListing();
    // Deletes the textures made ahead for entries that got no cell.
    static void releaseTextures(std::vector<ListingEntry>& entries);
    // The frame thumbnail as every cell of a listing shows it through its LUT.
    CellFrame thumbnailFrame() const;
    void makeOnlinePicture(ListingEntry& entry, const CellFrame& frame) const;
    void setProgress(std::size_t index, std::size_t count);
    // repaint: draw the page at once (not from inside a drawing).
    void buildGrid(std::vector<ListingEntry>& entries, bool repaint);
    unsigned cellTexture(const ListingEntry& entry) const;

    // Navigation (Navigation.cpp).
    void upFolder();
    void openFolder();
    void openPresets();
    void openFavorite();
    void setFavorite();
    void openOnline();
    // The cell's entry when it becomes the selected LUT, none when it stops being it.
    void selectLut(const EntryReference* entry);
    void activate(nanogui::LutImageView* view);
    void enterOnlineFolder(const EntryReference& entry);
    void activateLut(const EntryReference& entry);

    // The login page's buttons (LoginPage.cpp).
    void logIn(nanogui::toolkit::TextBox* emailBox, nanogui::toolkit::TextBox* passwordBox,
               nanogui::Label* status);
    void logOut();

    std::unique_ptr<OnlineAPI> api;
    bool online = true;
    std::string currentLutPath;
    // The selected LUT cell's entry, none when none.
    std::optional<EntryReference> chosen;
    std::string previousFolder;
    std::vector<std::string> location;
    std::string favoriteFolder;
    FileChosen onLutFileChosen;
    OnlineLutChosen onOnlineLutChosen;
    nanogui::Screen* screen = nullptr;
    nanogui::toolkit::Window* window = nullptr;
    nanogui::Slider* progressSlider = nullptr;
    nanogui::Label* progressLabel = nullptr;
    nanogui::toolkit::TextBox* pathBox = nullptr;
    nanogui::Widget* progressColumn = nullptr;
    nanogui::toolkit::Button* upButton = nullptr;
    nanogui::toolkit::Button* openButton = nullptr;
    nanogui::toolkit::Button* presetsButton = nullptr;
    nanogui::toolkit::Button* favoriteButton = nullptr;
    nanogui::toolkit::Button* onlineButton = nullptr;
    nanogui::toolkit::Button* loginButton = nullptr;
    nanogui::Label* emailLabel = nullptr;
    int channels = 0;
    int bytesPerPixel = 0;
    int thumbWidth = 0;
    int thumbHeight = 0;
    // The thumbnail lives in one of the two, by the frame's component type.
    std::vector<float> thumbFloats;
    std::vector<std::uint8_t> thumbBytes;
    std::atomic<bool> busy{false};
    std::atomic<bool> readyToStart{true};
    std::vector<std::uint8_t> folderIcon;
    // The presets folder the toolbar's presets button opens ("" without one).
    std::string presetsPath;
    // The local listing in progress, null when none.
    std::unique_ptr<LocalListing> listing;
};
