// The LUT Manager's login page against the fake service: the form, the retry guard, saving the
// account and leaving it. Each test runs in a process of its own (the "Login" button remembers
// the last attempt for the process).
#include "GalleryFixture.h"

#include "manager/toolkit/TextBox.h"
#include "support/Settings.h"
#include "tests/online/OnlineTestSupport.h"

#include <nanogui/button.h>
#include <nanogui/label.h>
#include <nanogui/textbox.h>

namespace {

class LoginPage : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        useSettings({});
        service.setup({{"browse", {{"", {textReply("[]")}}}},
                       {"login", {{"me@example.com", {textReply("", 403)}}, {"good@example.com", {textReply("1 tok")}}}}});
    }
    void useSettings(const Settings& extra) { useHome(serviceSettings(service.baseUrl(), extra)); }
    // Counts login requests, meaning those sent to /lutlogin.php with version set to 1, whatever
    // e-mail they carry.
    size_t logins() { return requestsFor(service, "/lutlogin.php", "version", "1").size(); }

    // The page's button captioned so.
    static nanogui::Widget* pageButton(nanogui::Screen* screen, const std::string& caption) {
        for (nanogui::Widget* b : gallery::pageButtons(screen))
            if (static_cast<nanogui::Button*>(b)->caption() == caption)
                return b;
        // Records the failure and then throws, because there is no widget to return and the caller
        // would otherwise click a null pointer.
        ADD_FAILURE() << "no button " << caption;
        throw std::runtime_error("no button " + caption);
    }
    // The status label under the password box, the page's last label on the form: its caption,
    // which must be drawn whole.
    static std::string status(nanogui::Screen* screen) {
        // Relies on the status being the last label that gallery::labels gives for the form page.
        nanogui::Label* label = gallery::labels(screen).back();
        EXPECT_TRUE(gallery::showsWhole(screen, label)) << label->caption() << " in " << label->width();
        return label->caption();
    }
    // Types into a box of the form after clicking it.
    static void fill(nanogui::Screen* screen, int box, const std::string& text) {
        // The click gives the box focus, so gallery::type sends its keys there; at() throws when
        // the page has fewer boxes than box + 1.
        gallery::click(screen, gallery::textBoxes(screen).at(box));
        gallery::type(screen, text);
    }

    FakeService service;
    // Shown both for empty boxes and for a login the service refuses.
    const std::string failed = "Error message: Incorrect E-Mail or Password";
};

TEST_F(LoginPage, EmptyBoxesFailWithoutARequest) {
    run(dir.file("x.cube"), {[&](nanogui::Screen* screen) {
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Login));
            EXPECT_EQ(gallery::pathText(screen), dir.path());  // the folder listed before
            ASSERT_EQ(gallery::textBoxes(screen).size(), 2u);
            // Both boxes are still empty here, so the page rejects the attempt itself, and
            // logins() stays 0 after the run.
            gallery::click(screen, pageButton(screen, "Login"));
            EXPECT_EQ(status(screen), failed);
        }});
    EXPECT_EQ(logins(), 0u);
}

TEST_F(LoginPage, AFailedLoginIsNotSentAgainUnchanged) {
    run("No LUT loaded", {[&](nanogui::Screen* screen) {
                              gallery::click(screen, gallery::toolbarButton(screen, gallery::Login));
                              fill(screen, 0, "me@example.com");
                              fill(screen, 1, "bad");
                              gallery::click(screen, pageButton(screen, "Login"));
                              EXPECT_EQ(status(screen), failed);
                              EXPECT_EQ(gallery::textBoxes(screen)[1]->value(), "bad");  // the form stays
                              // This uses the same e-mail and password as the refused attempt: the
                              // status is shown again but no request goes out, as the next step's
                              // logins() of 1 shows.
                              gallery::click(screen, pageButton(screen, "Login"));
                              EXPECT_EQ(status(screen), failed);
                          },
                          [&](nanogui::Screen* screen) {
                              // Drawn masked; the box still holds the clear text.
                              auto* password = dynamic_cast<nanogui::toolkit::TextBox*>(gallery::textBoxes(screen)[1]);
                              ASSERT_NE(password, nullptr);
                              // Three mask characters for the three letters of "bad".
                              EXPECT_EQ(password->getMaskedValue(), "***");
                              EXPECT_EQ(logins(), 1u);
                              // Setting the value directly changes the attempt, so this click is
                              // sent; it is the second request checked below.
                              password->setValue("bad2");
                              gallery::click(screen, pageButton(screen, "Login"));
                          }});
    const auto sent = requestsFor(service, "/lutlogin.php", "email", "me@example.com");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["params"]["password"], "bad2");
    // Refused logins leave the saved e-mail and password empty.
    EXPECT_EQ(getLoginPassword(), (std::vector<std::string>{"", ""}));
}

TEST_F(LoginPage, ALoginSavesTheAccountAndExitLeavesIt) {
    run("No LUT loaded", {[&](nanogui::Screen* screen) {
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Login));
            fill(screen, 0, "good@example.com");
            // The characters &, = and + carry meaning in a query string; the saved password must
            // come back with them unchanged.
            fill(screen, 1, "pw&=+");
            gallery::click(screen, pageButton(screen, "Login"));
            EXPECT_EQ(getLoginPassword(), (std::vector<std::string>{"good@example.com", "pw&=+"}));
            EXPECT_EQ(gallery::accountText(screen), "E-mail: good@example.com");
            EXPECT_TRUE(gallery::textBoxes(screen).empty());
            // The page label spells "E-Mail" while the toolbar shows "E-mail", and the form's text
            // boxes are gone once logged in.
            EXPECT_EQ(gallery::labels(screen).at(0)->caption(), "E-Mail: good@example.com");

            // Exit empties the saved account, shows Guest again and brings the two-box form back;
            // opening the page again keeps that form.
            gallery::click(screen, pageButton(screen, "Exit"));
            EXPECT_EQ(getLoginPassword(), (std::vector<std::string>{"", ""}));
            EXPECT_EQ(gallery::accountText(screen), "E-mail: Guest");
            EXPECT_EQ(gallery::textBoxes(screen).size(), 2u);
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Login));
            EXPECT_EQ(gallery::textBoxes(screen).size(), 2u);
        }});
    // Only the one accepted login was sent in the whole run.
    EXPECT_EQ(logins(), 1u);
}

TEST_F(LoginPage, OpeningThePageLogsInOnceMoreWithTheSavedAccount) {
    // The saved account is one the service refuses: the window logs in once when made and again
    // when the page opens, and it stays Guest with the form shown.
    useSettings({{"email", "me@example.com"}, {"PersonalAccountPassword", "pw"}});
    run("No LUT loaded", {[&](nanogui::Screen* screen) {
            EXPECT_EQ(logins(), 1u);  // the window's client, when it was made
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Login));
            EXPECT_EQ(logins(), 2u);
            EXPECT_EQ(gallery::accountText(screen), "E-mail: Guest");
            EXPECT_EQ(gallery::textBoxes(screen).size(), 2u);
        }});
}

}  // namespace
