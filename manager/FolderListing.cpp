// The folder listing: one local or online folder becomes the grid page, the frame seen through
// each LUT, with a progress page while it is made. A local folder is listed by worker threads
// while the window's loop goes on, and each drawing of the window takes what they have made; an
// online one is listed at once.
#include "manager/LutGallery.h"

#include "manager/CellPicture.h"
#include "manager/EntryMode.h"
#include "manager/FolderPicture.h"
#include "manager/GridTexture.h"
#include "manager/ListingEntries.h"
#include "manager/LocalListing.h"
#include "manager/lutimageview.h"
#include "manager/toolkit/MainLoop.h"
#include "manager/toolkit/TextBox.h"
#include "manager/toolkit/VScrollPanel.h"
#include "manager/toolkit/Widget.h"
#include "manager/toolkit/Window.h"
#include "online/OnlineAPI.h"
#include "platform/DisplayErrors.h"

#include <nanogui/label.h>
#include <nanogui/layout.h>
#include <nanogui/screen.h>
#include <nanogui/slider.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

// Entries one drawing takes at most, so that the window goes on drawing and answering between.
constexpr std::size_t kTakenPerDrawing = 32;

}  // namespace

void LutGallery::choseFolder() {
    callback("- LUTManager: ChoseFolder start");
    // A window whose display has failed is closing: it is never shown again.
    if (!screen || !window || huemill::platform::displayFailed())
        return;
    // The folder on show is not listed again, and whatever page is up stays.
    if (!location[0].empty() && location[0] == pathBox->value())
        return;
    chosen.reset();

    // A listing that fails part way shows what it listed before the failure, and the toolbar
    // comes back in every case: the window never stays on a frozen progress page.
    std::vector<ListingEntry> entries;
    if (!online) {
        try {
            startLocalListing();
            return;
        } catch (...) {
        }
        finishListing(entries, false, true);
        return;
    }
    bool finished = false;
    try {
        setToolbarEnable(false);
        loading();
        listOnline(entries);
        finished = true;
    } catch (...) {
    }
    finishListing(entries, finished, true);
}

void LutGallery::finishListing(std::vector<ListingEntry>& entries, bool finished, bool repaint) {
    try {
        buildGrid(entries, repaint);
    } catch (...) {
        finished = false;
        releaseTextures(entries);
        entries.clear();
        try {
            buildGrid(entries, repaint);
        } catch (...) {
        }
    }
    setToolbarEnable(true);
    if (finished)
        callback("- LUTManager: ChoseFolder finish");
}

void LutGallery::loading() {
    window->setFixedSize(screen->size());
    pathBox->setValue(location[0]);
    clearPage();

    auto* row = new nanogui::toolkit::Widget(window);
    row->setLayout(new nanogui::BoxLayout(nanogui::Orientation::Horizontal,
                                          nanogui::Alignment::Middle, 10, 10));
    row->setFixedWidth(window->width());
    row->setFixedHeight(window->height() - window->height() / 5);
    progressColumn = new nanogui::toolkit::Widget(row);
    progressColumn->setLayout(new nanogui::BoxLayout(nanogui::Orientation::Vertical,
                                                     nanogui::Alignment::Middle, 10, 10));
    progressLabel = new nanogui::Label(progressColumn, "Loading", "sans");
    progressLabel->setFixedWidth(500);
    progressSlider = new nanogui::Slider(progressColumn);
    progressSlider->setFixedWidth(500);
    progressSlider->setEnabled(false);
    progressSlider->setValue(0.0f);

    screen->performLayout();
    screen->setVisible(true);
}

void LutGallery::listOnline(std::vector<ListingEntry>& entries) {
    const nlohmann::json listing = api->lutBrowse(location[0].c_str());
    showAccount("Email: ");
    const CellFrame frame = thumbnailFrame();
    const std::size_t count = listing.is_array() ? listing.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // An entry without what its kind needs cannot be listed; the others still are.
        std::optional<ListingEntry> entry = onlineEntry(listing[i]);
        if (entry) {
            makeOnlinePicture(*entry, frame);
            if (entry->mode != EntryFailed)
                entries.push_back(std::move(*entry));
        }
        setProgress(i, count);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        nanogui::toolkit::drawall();
    }
}

void LutGallery::startLocalListing() {
    // The toolbar stays enabled: going elsewhere ends the listing.
    loading();
    listing = std::make_unique<LocalListing>(
        findFiltersAndFolders(location[0]), location[0], location[2], thumbnailFrame(),
        [] { glfwPostEmptyEvent(); });
}

CellFrame LutGallery::thumbnailFrame() const {
    return cellFrame(getThumbPixels(), hasFloatThumbnail(), thumbWidth, thumbHeight, channels);
}

void LutGallery::takeListing() {
    if (!listing || !screen || !window)
        return;
    bool done = false, failed = false;
    std::optional<std::size_t> last;
    try {
        std::vector<ListingEntry>& entries = listing->entries();
        const std::size_t before = entries.size();
        done = listing->take([&](std::size_t i) { last = i; }, kTakenPerDrawing);
        // Each picture goes into its texture at once: the pictures do not pile up in memory.
        for (std::size_t i = before; i < entries.size(); ++i) {
            entries[i].texture = cellTexture(entries[i]);
            entries[i].picture = std::vector<std::uint8_t>();
        }
        if (last)
            setProgress(*last, listing->count());
    } catch (...) {
        failed = true;
    }
    if (!done && !failed) {
        // More made already: the loop comes back at once rather than at its next refresh.
        if (listing->hasMade())
            glfwPostEmptyEvent();
        return;
    }
    const std::unique_ptr<LocalListing> finished = std::move(listing);
    // Inside a drawing: the page is drawn by it, and laid out as it goes; the loop draws it
    // once more at once.
    finishListing(finished->entries(), !failed, false);
    glfwPostEmptyEvent();
}

void LutGallery::stopListing() {
    if (!listing)
        return;
    listing->stop();
    if (screen)
        glfwMakeContextCurrent(screen->glfwWindow());
    releaseTextures(listing->entries());
    listing.reset();
}

void LutGallery::releaseTextures(std::vector<ListingEntry>& entries) {
    for (ListingEntry& entry : entries)
        if (entry.texture) {
            deleteTexture(entry.texture);
            entry.texture = 0;
        }
}

void LutGallery::makeOnlinePicture(ListingEntry& entry, const CellFrame& frame) const {
    if (entry.mode == EntryCube || entry.mode == Entry3dl) {
        takeLutPicture(entry, frame, api->downloadLut(entry.id));
        return;
    }
    if (entry.mode == EntryFolder || entry.mode == EntryLink) {
        const MemoryStruct icon = api->donwloadIconFolder(entry.iconFolder.c_str());
        entry.picture = folderPicture(reinterpret_cast<const unsigned char*>(icon.memory),
                                      icon.size, thumbWidth, thumbHeight, getFolderIcon());
        entry.pictureWidth = thumbWidth;
        entry.pictureHeight = thumbHeight;
    }
}

void LutGallery::setProgress(std::size_t index, std::size_t count) {
    const float percent = static_cast<float>(index) / (static_cast<float>(count) / 100.0f);
    progressSlider->setValue(percent / 100.0f);
    progressLabel->setCaption("Loading (" + std::to_string(static_cast<int>(percent)) + "%)");
    progressColumn->setFixedWidth(window->width());
    screen->performLayout();
}

void LutGallery::buildGrid(std::vector<ListingEntry>& entries, bool repaint) {
    clearPage();
    auto* panel = new nanogui::toolkit::VScrollPanel(window);
    auto* grid = new nanogui::toolkit::Widget(panel);
    grid->setLayout(new nanogui::GridLayout(nanogui::Orientation::Horizontal, 3,
                                            nanogui::Alignment::Middle, 3, 3));

    const char separator = location[2][0];
    CurrentCells current(lastComponent(currentLutPath, separator), previousFolder);
    glfwMakeContextCurrent(screen->glfwWindow());
    for (ListingEntry& entry : entries) {
        if (entry.mode == EntryFailed)
            continue;
        auto* cell = new nanogui::toolkit::Widget(grid);
        cell->setLayout(new nanogui::BoxLayout(nanogui::Orientation::Vertical,
                                               nanogui::Alignment::Fill, 0, 0));
        const GLuint texture = entry.texture ? entry.texture : cellTexture(entry);
        entry.texture = 0;
        const CellLabel label = cellLabel(entry, online, separator);
        nanogui::LutImageView* view = nullptr;
        try {
            view = new nanogui::LutImageView(cell, texture, entry, current.isCurrent(label, entry.mode));
        } catch (...) {
            deleteTexture(texture);
            throw;
        }
        auto* caption = new nanogui::Label(cell, label.caption, "sans");
        caption->setFixedWidth(screen->width() / 4);
        view->setCallbackFilePath(
            [this, view](std::string path) { selectLut(path.empty() ? nullptr : &view->getEntry()); });
        view->setCallback([this, view] { activate(view); });
        // The texture holds its own copy.
        entry.picture = std::vector<std::uint8_t>();
    }

    // Cells take their size at their first drawing; this one may come from inside a drawing.
    for (nanogui::Widget* cell : grid->children())
        if (auto* view = dynamic_cast<nanogui::LutImageView*>(cell->childAt(0)))
            view->fitWindow();
    screen->performLayout();
    if (repaint)
        nanogui::toolkit::drawall();
    screen->performLayout();
    if (panel->scrollToCurrent() && repaint)
        nanogui::toolkit::drawall();
}

unsigned LutGallery::cellTexture(const ListingEntry& entry) const {
    if (!entry.picture.empty())
        return makeTexture(entry.pictureWidth, entry.pictureHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                           entry.picture.data());
    // A local folder, or a picture that could not be made.
    const bool lut = entry.mode == EntryCube || entry.mode == Entry3dl;
    return makeTexture(thumbWidth, thumbHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                       lut || online ? nullptr : getFolderIcon());
}
