// The login page: log in to the online service with an account, or leave it for the guest
// session.
#include "manager/LutGallery.h"

#include "manager/toolkit/Button.h"
#include "manager/toolkit/MainLoop.h"
#include "manager/toolkit/TextBox.h"
#include "manager/toolkit/Widget.h"
#include "manager/toolkit/Window.h"
#include "online/OnlineAPI.h"
#include "support/Settings.h"

#include <nanogui/label.h>
#include <nanogui/layout.h>
#include <nanogui/screen.h>

namespace {

constexpr int kMargin = 10;

// The last attempt of the "Login" button, for every LUT Manager window of the process: a failed
// attempt is not sent again unchanged.
struct LastLogin {
    int isAuth = -5;
    std::string lastEmailSTR;
    std::string lastPasswordSTR;
};

LastLogin& lastLogin() {
    static LastLogin last;
    return last;
}

nanogui::toolkit::Widget* boxWidget(nanogui::Widget* parent, nanogui::Orientation orientation,
                                    nanogui::Alignment alignment, int width) {
    auto* widget = new nanogui::toolkit::Widget(parent);
    widget->setLayout(new nanogui::BoxLayout(orientation, alignment, kMargin, 10));
    widget->setFixedWidth(width);
    return widget;
}

// In the theme's standard font size.
nanogui::Label* label(nanogui::Widget* parent, const std::string& caption) {
    return new nanogui::Label(parent, caption, "sans");
}

nanogui::toolkit::TextBox* editableBox(nanogui::Widget* parent, bool mask) {
    auto* box = new nanogui::toolkit::TextBox(parent, "", mask);
    box->setEditable(true);
    return box;
}

}  // namespace

void LutGallery::loginForm() {
    // Logs in with the saved account first when the window's client holds none.
    if (api->loginWithSavedAccount())
        showAccount("E-mail: ");
    window->setFixedSize(screen->size());
    pathBox->setValue(location[0]);
    clearPage();

    const int width = window->width();
    auto* row = boxWidget(window, nanogui::Orientation::Horizontal, nanogui::Alignment::Fill, width);
    auto* column = boxWidget(row, nanogui::Orientation::Vertical, nanogui::Alignment::Middle, width);
    if (api->isAuth()) {
        label(column, "E-Mail: " + api->getLastEmail());
        auto* exitButton = new nanogui::toolkit::Button(column, "Exit");
        exitButton->setCallback([this] { logOut(); });
    } else {
        auto* emailRow =
            boxWidget(column, nanogui::Orientation::Vertical, nanogui::Alignment::Fill, width / 3);
        label(emailRow, "E-Mail: ");
        auto* emailBox = editableBox(emailRow, false);
        auto* passwordRow =
            boxWidget(column, nanogui::Orientation::Vertical, nanogui::Alignment::Fill, width / 3);
        label(passwordRow, "Password: ");
        auto* passwordBox = editableBox(passwordRow, true);
        auto* loginButton = new nanogui::toolkit::Button(column, "Login");
        loginButton->setFixedWidth(width / 3);
        // A fixed width wraps a long message onto more lines instead of cutting it.
        auto* status = new nanogui::Label(passwordRow, "", "sans", 21);
        status->setFixedWidth(width / 3 - 2 * kMargin);
        loginButton->setCallback(
            [this, emailBox, passwordBox, status] { logIn(emailBox, passwordBox, status); });
    }
    screen->performLayout();
}

void LutGallery::logIn(nanogui::toolkit::TextBox* emailBox, nanogui::toolkit::TextBox* passwordBox,
                       nanogui::Label* status) {
    // A box still being edited commits its text when it loses the focus.
    status->requestFocus();
    // The label takes the size of each message before it is drawn: an empty one has no size.
    const auto show = [this, status](const std::string& message) {
        status->setCaption(message);
        screen->performLayout();
        nanogui::toolkit::drawall();
    };
    show("");

    LastLogin& last = lastLogin();
    if (last.isAuth < 0 && emailBox->value() == last.lastEmailSTR &&
        passwordBox->value() == last.lastPasswordSTR) {
        show(OnlineAPI::getLoginError(last.isAuth));
        return;
    }
    last.lastEmailSTR = emailBox->value();
    last.lastPasswordSTR = passwordBox->value();
    last.isAuth = api->login(last.lastEmailSTR.c_str(), last.lastPasswordSTR.c_str());
    show(OnlineAPI::getLoginError(last.isAuth));
    if (last.isAuth < 0)
        return;

    saveLoginPassword(emailBox->value(), passwordBox->value());
    showAccount("E-mail: ");
    loginForm();
}

void LutGallery::logOut() {
    api->loginAsGuest();
    saveLoginPassword("", "");
    loginForm();
    showAccount("E-mail: ");
    nanogui::toolkit::drawall();
}
