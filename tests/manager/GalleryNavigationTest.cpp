// The LUT Manager's toolbar over local folders: parent folder, folder picker, presets folder and
// favourite folder.
#include "GalleryFixture.h"

#include "support/Settings.h"
#include "tests/testutil/ScriptedDesktop.h"

#include <filesystem>

namespace {

using Captions = std::vector<std::string>;

// Lays out two folders side by side: looks, holding a.cube and the subfolder warm with w.cube, and
// other, holding o.cube.
class Navigation : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        std::filesystem::create_directories(dir.file("looks/warm"));
        writeCube(dir.file("looks/a.cube"), 2, identity);
        writeCube(dir.file("looks/warm/w.cube"), 2, identity);
        std::filesystem::create_directories(dir.file("other"));
        writeCube(dir.file("other/o.cube"), 2, identity);
    }
    // Shown as a notification by a plain Favorite click while no favourite is set, and under
    // "Changed:" by a shift-click while online.
    const std::string howTo =
        "To set favorite folder, please navigate to the folder first, and then shift-click favorite button.";
};

TEST_F(Navigation, UpListsTheParentAndMarksTheFolderLeft) {
    run(dir.file("looks/warm/w.cube"), {[&](nanogui::Screen* screen) {
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Up));
            EXPECT_EQ(gallery::pathText(screen), dir.file("looks"));
            // The folder just left is the current cell, not the LUT that opened the window.
            EXPECT_TRUE(view(gallery::cell(screen, "warm"))->isCurrent());
            EXPECT_FALSE(view(gallery::cell(screen, "a.cube"))->isCurrent());
        }});

    // Up from a folder at the root lists the empty folder text: an empty grid. Up again changes
    // nothing and lists it again.
    run("/x.cube", {[&](nanogui::Screen* screen) {
            // The folder of /x.cube is the root, and the root shows as the empty folder text from
            // the start.
            EXPECT_EQ(gallery::pathText(screen), "");
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Up));
            EXPECT_EQ(gallery::pathText(screen), "");
            EXPECT_TRUE(gallery::showsGrid(screen));
            EXPECT_TRUE(gallery::toolbarEnabled(screen));
            // The first element of the location holds the same empty text.
            EXPECT_EQ(lutGallery->getLocation()[0], "");
        }});
}

TEST_F(Navigation, TheFolderPickerListsThePickedFolderAndCancellingKeepsThePage) {
    // The ScriptedProgram named zenity answers the picker call; its output ends with a separator
    // and a newline, and both are dropped from the path shown after the click.
    ScriptedProgram zenity("zenity");
    zenity.setOutput(dir.file("other") + "/\n");
    run(dir.file("looks/a.cube"), {[&](nanogui::Screen* screen) {
                                       gallery::click(screen, gallery::toolbarButton(screen, gallery::Open));
                                       EXPECT_EQ(gallery::pathText(screen), dir.file("other"));
                                       EXPECT_EQ(gallery::captions(screen), Captions{"o.cube"});
                                       // A picked local folder keeps the window off the service.
                                       EXPECT_FALSE(lutGallery->isOnline());
                                       // Exit code 1 makes the next picker call count as
                                       // cancelled.
                                       zenity.setExitCode(1);  // cancelled
                                   },
                                   [&](nanogui::Screen* screen) {
                                       nanogui::Widget* shown = gallery::page(screen);
                                       gallery::click(screen, gallery::toolbarButton(screen, gallery::Open));
                                       // The page widget is the same: a cancelled pick neither
                                       // lists nor rebuilds anything, and the folder stays other.
                                       EXPECT_EQ(gallery::page(screen), shown);
                                       EXPECT_EQ(gallery::pathText(screen), dir.file("other"));
                                   }});
    // There are two picker calls, one per Open click, and the first asked for a folder.
    ASSERT_EQ(zenity.calls().size(), 2u);
    EXPECT_EQ(zenity.calls()[0], (std::vector<std::string>{"--file-selection", "--directory"}));
}

TEST_F(Navigation, FavouriteIsExplainedUntilShiftClickStoresTheFolderOnShow) {
    ScriptedProgram zenity("zenity");
    run(dir.file("looks/a.cube"), {[&](nanogui::Screen* screen) {
                                       // No favourite is set yet, so the click shows the how-to
                                       // notification and leaves looks listed.
                                       gallery::click(screen, gallery::toolbarButton(screen, gallery::Favorite));
                                       EXPECT_EQ(gallery::pathText(screen), dir.file("looks"));
                                       // Shift+click stores the folder with its separator.
                                       nanogui::Widget* shown = gallery::page(screen);
                                       // The third argument, true, holds Shift during the click.
                                       gallery::click(screen, gallery::toolbarButton(screen, gallery::Favorite), true);
                                       EXPECT_EQ(getMarkerFolder(), dir.file("looks") + "/");
                                       EXPECT_EQ(gallery::page(screen), shown);  // not listed again
                                       gallery::click(screen, gallery::picture(gallery::cell(screen, "warm")));
                                       EXPECT_EQ(gallery::pathText(screen), dir.file("looks/warm"));
                                   },
                                   [&](nanogui::Screen* screen) {
                                       // From looks/warm, the stored favourite lists looks again,
                                       // locally.
                                       gallery::click(screen, gallery::toolbarButton(screen, gallery::Favorite));
                                       EXPECT_EQ(gallery::pathText(screen), dir.file("looks"));
                                       EXPECT_FALSE(lutGallery->isOnline());
                                   }});
    // messageBoxes gives each message the program showed, in order, as its caption and text: first
    // the how-to, then the confirmation of the stored folder.
    EXPECT_EQ(messageBoxes(zenity), (std::vector<std::string>{
                                        "Notification: " + howTo,
                                        "Changed: Favorite path changed to: " + dir.file("looks") + "/",
                                    }));

    // Another window finds it in the settings.
    newGallery();
    // A fresh window over other/o.cube reads the stored favourite from the settings and lists
    // looks.
    run(dir.file("other/o.cube"), {[&](nanogui::Screen* screen) {
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Favorite));
            EXPECT_EQ(gallery::pathText(screen), dir.file("looks"));
        }});
}

TEST_F(Navigation, AFavouriteThatCannotBeSavedSaysSo) {
    ScriptedProgram zenity("zenity");
    // The settings file cannot be rewritten: the name of its lock is taken by a folder.
    const std::string settings = std::string(std::getenv("HOME")) + "/.config/HuemillMac/";
    std::filesystem::create_directories(settings + "reg.xml.lock");
    run(dir.file("looks/a.cube"), {[&](nanogui::Screen* screen) {
                                       // This save fails because of the lock folder, so an error
                                       // message is shown instead of the confirmation.
                                       gallery::click(screen, gallery::toolbarButton(screen, gallery::Favorite), true);
                                   },
                                   [&](nanogui::Screen* screen) {
                                       // Nothing was kept: the plain click still explains.
                                       gallery::click(screen, gallery::toolbarButton(screen, gallery::Favorite));
                                   }});
    EXPECT_EQ(getMarkerFolder(), "");
    // The error, which names the folder with its separator, comes before the plain click's
    // notification.
    EXPECT_EQ(messageBoxes(zenity), (std::vector<std::string>{
                                        "Error: Favorite path could not be saved: " + dir.file("looks") + "/",
                                        "Notification: " + howTo,
                                    }));
}

TEST_F(Navigation, ShiftClickOnlineStoresNothing) {
    ScriptedProgram zenity("zenity");
    // With no LUT loaded the window opens on the service, where a shift-click only repeats the
    // how-to under the "Changed:" caption.
    run("No LUT loaded", {[&](nanogui::Screen* screen) {
            EXPECT_TRUE(lutGallery->isOnline());
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Favorite), true);
        }});
    EXPECT_EQ(messageBoxes(zenity), std::vector<std::string>{"Changed: " + howTo});
    EXPECT_EQ(getMarkerFolder(), "");
}

TEST_F(Navigation, ThePresetsButtonExistsWithTheDesktopApplicationAndListsItsPresets) {
    std::filesystem::create_directories(dir.file("app/Presets"));
    writeCube(dir.file("app/Presets/p.cube"), 2, identity);
    // A ProgramPath setting makes the toolbar grow from 5 to 6 buttons; its Presets folder is the
    // Presets folder beside the program file, here dir/app/Presets.
    useHome({{"ProgramPath", dir.file("app/HuemillMac")}});
    run(dir.file("looks/a.cube"), {[&](nanogui::Screen* screen) {
            ASSERT_EQ(gallery::toolbarButtons(screen).size(), 6u);
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Presets));
            EXPECT_EQ(gallery::pathText(screen), dir.file("app/Presets"));
            EXPECT_EQ(gallery::captions(screen), Captions{"p.cube"});
        }});
}

}  // namespace
