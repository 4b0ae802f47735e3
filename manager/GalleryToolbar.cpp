// The LUT Manager's toolbar: up, the folder on show, open, presets, favourite, online, login and
// the account label.
#include "manager/LutGallery.h"

#include "manager/toolkit/Button.h"
#include "manager/toolkit/TextBox.h"
#include "manager/toolkit/Widget.h"
#include "manager/toolkit/Window.h"
#include "support/Settings.h"

#include <nanogui/entypo.h>
#include <nanogui/label.h>
#include <nanogui/layout.h>

#include <functional>

namespace {

// A captionless button showing an Entypo icon that runs action when clicked; it is made as a child
// of the toolbar.
nanogui::toolkit::Button* iconButton(nanogui::Widget* toolbar, int icon,
                                     const std::function<void()>& action) {
    auto* button = new nanogui::toolkit::Button(toolbar, "", icon);
    button->setCallback(action);
    return button;
}

}  // namespace

// The window must exist already; the pointers kept here are what setToolbarEnable toggles and
// tearDown clears.
void LutGallery::buildToolbar() {
    auto* toolbar = new nanogui::toolkit::Widget(window);
    toolbar->setLayout(new nanogui::BoxLayout(nanogui::Orientation::Horizontal,
                                              nanogui::Alignment::Middle, 10, 10));

    upButton = iconButton(toolbar, ENTYPO_ICON_ARROW_BOLD_LEFT, [this] { upFolder(); });
    upButton->setFixedWidth(50);
    pathBox = new nanogui::toolkit::TextBox(toolbar, "", false);
    // Disabled so that the folder shown cannot be edited by hand.
    pathBox->setEnabled(false);
    pathBox->setFixedWidth(500);
    openButton = iconButton(toolbar, ENTYPO_ICON_FOLDER, [this] { openFolder(); });
    presetsPath = getPresetsPath();
    // Without a presets path no home button is made, and presetsButton is not set here.
    if (!presetsPath.empty())
        presetsButton = iconButton(toolbar, ENTYPO_ICON_HOME, [this] { openPresets(); });
    favoriteButton = iconButton(toolbar, ENTYPO_ICON_STAR, [this] { openFavorite(); });
    // A plain click calls openFavorite; a shift-click calls setFavorite instead.
    favoriteButton->setShiftCallback([this] { setFavorite(); });
    onlineButton = iconButton(toolbar, ENTYPO_ICON_NETWORK, [this] { openOnline(); });
    loginButton = iconButton(toolbar, ENTYPO_ICON_LOGIN, [this] { loginForm(); });
    // Its caption is set later by showAccount.
    emailLabel = new nanogui::Label(toolbar, "", "sans");
}

void LutGallery::setToolbarEnable(bool enable) {
    // The path box and account label are left as they are, and a null button (presetsButton when
    // there is no presets path) is skipped.
    for (nanogui::toolkit::Button* button :
         {upButton, openButton, presetsButton, favoriteButton, onlineButton, loginButton})
        if (button)
            button->setEnabled(enable);
}
