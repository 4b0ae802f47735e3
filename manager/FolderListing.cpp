// The folder listing: one local or online folder becomes the grid page, the frame seen through
// each LUT, with a progress page while it is made.
#include "manager/LutGallery.h"

#include "manager/EntryMode.h"
#include "manager/FolderPicture.h"
#include "manager/GridTexture.h"
#include "manager/ListingEntries.h"
#include "manager/OrderedWork.h"
#include "manager/lutimageview.h"
#include "manager/toolkit/MainLoop.h"
#include "manager/toolkit/TextBox.h"
#include "manager/toolkit/VScrollPanel.h"
#include "manager/toolkit/Widget.h"
#include "manager/toolkit/Window.h"
#include "lut/LutInterpolation.h"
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

// Local LUTs read at once while a folder is listed.
constexpr unsigned kListingThreads = 8;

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
    bool finished = false;
    try {
        setToolbarEnable(false);
        loading();
        listEntries(entries);
        finished = true;
    } catch (...) {
    }
    try {
        buildGrid(entries);
    } catch (...) {
        finished = false;
        entries.clear();
        try {
            buildGrid(entries);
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

void LutGallery::listEntries(std::vector<ListingEntry>& entries) {
    if (online) {
        const nlohmann::json listing = api->lutBrowse(location[0].c_str());
        showAccount("Email: ");
        const std::size_t count = listing.is_array() ? listing.size() : 0;
        for (std::size_t i = 0; i < count; ++i) {
            // An entry without what its kind needs cannot be listed; the others still are.
            std::optional<ListingEntry> entry = onlineEntry(listing[i]);
            if (entry) {
                makeThumbnail(*entry);
                if (entry->mode != EntryFailed)
                    entries.push_back(std::move(*entry));
            }
            showProgress(i, count);
        }
        return;
    }
    const std::vector<std::string> names = findFiltersAndFolders(location[0]);
    std::vector<ListingEntry> made(names.size());
    // Reading a local LUT and seeing the frame through it touch nothing of the window: worker
    // threads do it ahead of the progress page, which still shows the entries one by one.
    runInOrder(
        names.size(), kListingThreads,
        [&](std::size_t i) {
            ListingEntry& entry = made[i];
            entry.name = names[i];
            entry.path = location[0] + location[2] + names[i];
            entry.mode = localEntryMode(entry.path);
            makeThumbnail(entry);
        },
        [&](std::size_t i) {
            if (made[i].mode != EntryFailed)
                entries.push_back(std::move(made[i]));
            showProgress(i, names.size());
        });
}

void LutGallery::makeThumbnail(ListingEntry& entry) const {
    const std::size_t pixels = static_cast<std::size_t>(thumbWidth) * thumbHeight;
    if (entry.mode == EntryCube || entry.mode == Entry3dl) {
        Lut lut;
        if (online) {
            lut = api->downloadLut(entry.id);
        } else {
            // A file the reader refuses is a LUT that does not load.
            std::string embeddedPreset;
            try {
                lut = Lut::loadFromFile(entry.path, embeddedPreset, false, entry.mode);
            } catch (const std::invalid_argument&) {
            } catch (const std::out_of_range&) {
            }
        }
        if (lut.getDimSize() < 1) {
            entry.mode = EntryFailed;
            return;
        }
        const float from = lut.getInputRange0(), to = lut.getInputRange1();
        const bool useRange = !(from == 0.0f && to == 1.0f);
        const auto n = static_cast<unsigned char>(lut.getDimSize());
        entry.lutPixels.assign(pixels * static_cast<std::size_t>(channels), 0.0f);
        const void* thumb = getThumbPixels();
        if (!thumb)
            return;
        if (hasFloatThumbnail())
            applyLutCPUTrilinear(static_cast<const float*>(thumb), entry.lutPixels.data(),
                                 lut.getData(), from, to, useRange, n, static_cast<int>(pixels),
                                 static_cast<unsigned char>(channels));
        else
            applyLutCPUTrilinear(static_cast<const unsigned char*>(thumb), entry.lutPixels.data(),
                                 lut.getData(), from, to, useRange, n, static_cast<int>(pixels),
                                 static_cast<unsigned char>(channels));
        return;
    }
    if (online && (entry.mode == EntryFolder || entry.mode == EntryLink)) {
        const MemoryStruct icon = api->donwloadIconFolder(entry.iconFolder.c_str());
        entry.picture = folderPicture(reinterpret_cast<const unsigned char*>(icon.memory),
                                      icon.size, thumbWidth, thumbHeight, getFolderIcon());
    }
}

void LutGallery::showProgress(std::size_t index, std::size_t count) {
    const float percent = static_cast<float>(index) / (static_cast<float>(count) / 100.0f);
    progressSlider->setValue(percent / 100.0f);
    progressLabel->setCaption("Loading (" + std::to_string(static_cast<int>(percent)) + "%)");
    progressColumn->setFixedWidth(window->width());
    screen->performLayout();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    nanogui::toolkit::drawall();
}

void LutGallery::buildGrid(std::vector<ListingEntry>& entries) {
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
        const GLuint texture = cellTexture(entry);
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
        entry.lutPixels = std::vector<float>();
        entry.picture = std::vector<std::uint8_t>();
    }

    screen->performLayout();
    nanogui::toolkit::drawall();
    screen->performLayout();
    if (panel->scrollToCurrent())
        nanogui::toolkit::drawall();
}

unsigned LutGallery::cellTexture(const ListingEntry& entry) const {
    if (entry.mode == EntryCube || entry.mode == Entry3dl)
        return makeTexture(thumbWidth, thumbHeight, channels == 4 ? GL_RGBA : GL_RGB, GL_FLOAT,
                           entry.lutPixels.empty() ? nullptr : entry.lutPixels.data());
    const std::uint8_t* picture =
        online ? (entry.picture.empty() ? nullptr : entry.picture.data()) : getFolderIcon();
    return makeTexture(thumbWidth, thumbHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture);
}
