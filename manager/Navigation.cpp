// Moving around the LUT Manager and picking a LUT: the toolbar's handlers, and what a grid cell
// does when it is selected or opened.
#include "manager/LutGallery.h"

#include "manager/EntryMode.h"
#include "manager/ListingEntries.h"
#include "manager/OnlineReference.h"
#include "manager/lutimageview.h"
#include "manager/toolkit/MainLoop.h"
#include "platform/FileDialog.h"
#include "platform/Spawn.h"
#include "support/MessageBox.h"
#include "support/Settings.h"
#include "support/StringUtils.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr char favoriteHowTo[] =
    "To set favorite folder, please navigate to the folder first, and then shift-click favorite "
    "button.";

// The toolbar's handlers and the activation go on quietly after any failure: the window stays
// open on its page and nothing after the failure is handed back.
void quietly(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
    }
}

}  // namespace

void LutGallery::upFolder() {
    quietly([this] {
        const size_t at = location[0].rfind(location[2][0]);
        if (at == std::string::npos) {
            if (!online)
                return choseFolder();
            previousFolder = location[0];
            location[0].clear();
        } else {
            previousFolder = location[0].substr(at + 1);
            location[0] = location[0].substr(0, at);
        }
        choseFolder();
    });
}

void LutGallery::openFolder() {
    quietly([this] {
        nfdchar_t* picked = nullptr;
        if (NFD_PickFolder(nullptr, &picked) != NFD_OKAY || !picked)
            return;
        const std::unique_ptr<nfdchar_t, decltype(&std::free)> owned(picked, &std::free);
        location = getCurrentFolderAndFilePaths(picked, true);
        online = false;
        choseFolder();
    });
}

void LutGallery::openPresets() {
    quietly([this] {
        location = getCurrentFolderAndFilePaths(presetsPath, true);
        online = false;
        choseFolder();
    });
}

void LutGallery::openFavorite() {
    quietly([this] {
        if (favoriteFolder.empty())
            favoriteFolder = getMarkerFolder();
        if (favoriteFolder.empty()) {
            showMessage("Notification", favoriteHowTo);
            return;
        }
        location = getCurrentFolderAndFilePaths(favoriteFolder, true);
        online = false;
        choseFolder();
    });
}

void LutGallery::setFavorite() {
    quietly([this] {
        // Only a local folder can be the favourite.
        if (online) {
            showMessage("Changed", favoriteHowTo);
            return;
        }
        const std::string folder = location[0] + location[2];
        if (!setMarkerFolder(folder)) {
            showMessage("Error", "Favorite path could not be saved: " + folder);
            return;
        }
        favoriteFolder = folder;
        showMessage("Changed", "Favorite path changed to: " + favoriteFolder);
    });
}

void LutGallery::openOnline() {
    quietly([this] {
        location[2] = "/";
        location[0].clear();
        online = true;
        choseFolder();
    });
}

void LutGallery::selectLut(const EntryReference* entry) {
    if (!entry) {
        chosen.reset();
        return;
    }
    // Only the service gives web addresses: a local name never opens one, whatever it holds.
    if (online && !entry->webAddress.empty())
        huemill::platform::openWebAddress(entry->webAddress);
    chosen = *entry;
}

void LutGallery::activate(nanogui::LutImageView* view) {
    quietly([this, view] {
        const EntryReference entry = view->getEntry();
        switch (entry.mode) {
        case EntryLink:
            if (online)
                huemill::platform::openWebAddress(linkAddress(entry.reference));
            return;
        case EntryFolder:
            if (online)
                return enterOnlineFolder(entry);
            location[0] = entry.path;
            previousFolder = lastComponent(entry.path, location[2][0]);
            chosen.reset();
            return choseFolder();
        default:
            activateLut(entry);
        }
    });
}

void LutGallery::enterOnlineFolder(const EntryReference& entry) {
    if (const std::optional<FolderClimb> climb = climbFolderReference(entry.reference)) {
        previousFolder = climb->previousFolder;
        location[0] = climb->folder;
    } else {
        // The service's folder names end in a separator.
        previousFolder = entry.name;
        if (!previousFolder.empty())
            previousFolder.pop_back();
        chosen.reset();
        location[0] = entry.reference;
    }
    choseFolder();
}

void LutGallery::activateLut(const EntryReference& entry) {
    if (online) {
        handBackOnline(entry);
    } else {
        const FileChosen fileChosen = onLutFileChosen;
        if (fileChosen)
            fileChosen(entry.path);
    }
    // The window is torn down by start once its loop has returned.
    nanogui::toolkit::leave();
}
