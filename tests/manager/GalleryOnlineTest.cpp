// The LUT Manager window over the online service (the fake service of the online tests):
// listings, folder references, links, web addresses and the hand-back of a downloaded LUT.
#include "GalleryFixture.h"

#include "manager/EntryMode.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/testutil/ScriptedProgram.h"

#include <nanogui/label.h>

#include <algorithm>

namespace {

using Captions = std::vector<std::string>;
using nlohmann::json;

// An entry with id -1 and a folder field is listed as a folder cell; its lutname keeps a trailing
// slash that the caption drops.
json folderEntry(const std::string& name, const std::string& folder) {
    return {{"id", "-1"}, {"lutname", name}, {"folder", folder}};
}
// A LUT entry is listed only if its LUT downloads from the "lut" replies under the id's number.
json lutEntry(const std::string& id, const std::string& name) {
    return {{"id", id}, {"lutname", name}};
}

// A LUT body of size 2, served for each listed LUT; getDimSize on a handed-back LUT gives that 2.
const std::string aLut = lutBody(2, 1000);

class OnlineGallery : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        useHome(serviceSettings(service.baseUrl()));
    }
    // The reply table is keyed by service operation, then by the request value it answers, such as
    // a folder or an id.
    void serve(const json& replies) { service.setup(replies); }
    size_t requestCount(const std::string& path, const std::string& name, const std::string& value) {
        return requestsFor(service, path, name, value).size();
    }

    FakeService service;
};

TEST_F(OnlineGallery, NoLutOpensTheTopOfTheServiceWithEveryEntryItsKindAllows) {
    // Of these eleven entries only five become cells. NoNumber has no digits in its id, NoId has
    // no id, NoFolder/ has no folder and NoUrl has no url. NotDownloaded gets no LUT reply for id
    // 9, and the last entry is not an object.
    const json top = json::array({
        folderEntry("Cinematic/", "Cinematic"),
        {{"id", "-2"}, {"lutname", "Shop"}, {"folder", "shop"}, {"url", "https://shop.example.com/luts"}},
        lutEntry("5", "Amber"),
        lutEntry("7abc", "Seven"),
        lutEntry("-3", "Minus"),
        lutEntry("abc", "NoNumber"),
        {{"lutname", "NoId"}},
        {{"id", "-1"}, {"lutname", "NoFolder/"}},
        {{"id", "-2"}, {"lutname", "NoUrl"}, {"folder", "x"}},
        lutEntry("9", "NotDownloaded"),
        "not an object",
    });
    // LUT replies exist only for ids 5, 7 and -3, so id 9 fails to download and is left out.
    serve({{"browse", {{"", {textReply(top.dump())}}}},
           {"lut", {{"5", {bytesReply(aLut)}}, {"7", {bytesReply(aLut)}}, {"-3", {bytesReply(aLut)}}}}});
    run("No LUT loaded", {[&](nanogui::Screen* screen) {
            EXPECT_TRUE(lutGallery->isOnline());
            EXPECT_EQ(gallery::pathText(screen), "");
            EXPECT_EQ(gallery::accountText(screen), "Email: Guest");
            EXPECT_EQ(gallery::captions(screen), (Captions{"Cinematic", "Shop", "Amber", "Seven", "Minus"}));
            // A folder cell's path is its listed name with the slash kept, then a colon and its
            // folder field.
            EXPECT_EQ(view(gallery::cell(screen, "Cinematic"))->getPath(), "Cinematic/:Cinematic");
            EXPECT_EQ(view(gallery::cell(screen, "Shop"))->getMode(), EntryLink);
            // A LUT cell's path is name:id with the id's leading number, so "7abc" becomes 7, and
            // the download went out for 7.
            EXPECT_EQ(view(gallery::cell(screen, "Seven"))->getPath(), "Seven:7");
            // A negative id other than the folder and link kinds, here -3, is still a LUT and
            // keeps its sign.
            EXPECT_EQ(view(gallery::cell(screen, "Minus"))->getPath(), "Minus:-3");
            EXPECT_TRUE(gallery::toolbarEnabled(screen));
        }});
    EXPECT_EQ(requestCount("/lutload.php", "id", "7"), 1u);
    EXPECT_EQ(requestCount("/lutload.php", "id", "-3"), 1u);
    // The folder cell's picture was requested from /luticon.php by its folder field.
    EXPECT_EQ(requestCount("/luticon.php", "folder", "Cinematic"), 1u);
}

TEST_F(OnlineGallery, TheSavedAccountShowsInTheToolbar) {
    useHome(serviceSettings(service.baseUrl(), {{"email", "me@example.com"}, {"PersonalAccountPassword", "secret"}}));
    // The saved account is logged in when the window is made; the "1 token" reply is accepted and
    // the e-mail replaces Guest.
    serve({{"login", {{"me@example.com", {textReply("1 token")}}}}, {"browse", {{"", {textReply("[]")}}}}});
    run("No LUT loaded", {[&](nanogui::Screen* screen) {
            EXPECT_EQ(gallery::accountText(screen), "Email: me@example.com");
            EXPECT_TRUE(gallery::cells(screen).empty());
        }});
}

TEST_F(OnlineGallery, TheDisplayPathOfAnOnlineLutOpensItsFolderWithItCurrent) {
    serve({{"browse", {{"Cinematic", {textReply(json::array({lutEntry("12", "Teal"), lutEntry("13", "Warm")}).dump())}}}},
           {"lut", {{"12", {bytesReply(aLut)}}, {"13", {bytesReply(aLut)}}}}});
    // A display path of the form folder/name lists the folder and marks the LUT whose lutname
    // matches the last part.
    run("Cinematic/Teal", {[&](nanogui::Screen* screen) {
            EXPECT_EQ(gallery::pathText(screen), "Cinematic");
            EXPECT_TRUE(view(gallery::cell(screen, "Teal"))->isCurrent());
            EXPECT_EQ(nanogui::pickedLut, view(gallery::cell(screen, "Teal")));
            EXPECT_FALSE(view(gallery::cell(screen, "Warm"))->isCurrent());
        }});
}

TEST_F(OnlineGallery, FolderReferencesLeadDownAndUp) {
    // A/B lists entries whose folder fields climb with ../, relative to the service path they
    // name.
    serve({{"browse",
            {{"", {textReply(json::array({folderEntry("A/", "A")}).dump())}},
             {"A", {textReply(json::array({folderEntry("B/", "A/B"), folderEntry("C/", "A/C")}).dump())}},
             {"A/B", {textReply(json::array({folderEntry("Back/", "A/B/../"), folderEntry("Top/", "A/B/../../")}).dump())}}}}});
    run("No LUT loaded", {[&](nanogui::Screen* screen) {
            gallery::click(screen, gallery::picture(gallery::cell(screen, "A")));
            EXPECT_EQ(gallery::pathText(screen), "A");
            gallery::click(screen, gallery::picture(gallery::cell(screen, "B")));
            EXPECT_EQ(gallery::pathText(screen), "A/B");
            EXPECT_EQ(gallery::captions(screen), (Captions{"Back", "Top"}));

            // A/B/../ lists A and marks B.
            gallery::click(screen, gallery::picture(gallery::cell(screen, "Back")));
            EXPECT_EQ(gallery::pathText(screen), "A");
            // Climbing back lists A with the folder just left, B, current.
            EXPECT_TRUE(view(gallery::cell(screen, "B"))->isCurrent());
            EXPECT_FALSE(view(gallery::cell(screen, "C"))->isCurrent());

            // A/B/../../ lists the top and marks A.
            gallery::click(screen, gallery::picture(gallery::cell(screen, "B")));
            gallery::click(screen, gallery::picture(gallery::cell(screen, "Top")));
            EXPECT_EQ(gallery::pathText(screen), "");
            EXPECT_TRUE(view(gallery::cell(screen, "A"))->isCurrent());

            // Up from A lists the top and marks A; online always lists the top again.
            gallery::click(screen, gallery::picture(gallery::cell(screen, "A")));
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Up));
            EXPECT_EQ(gallery::pathText(screen), "");
            EXPECT_TRUE(view(gallery::cell(screen, "A"))->isCurrent());
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Online));
            EXPECT_EQ(gallery::pathText(screen), "");
        }});
    // The top was listed four times: on opening, through Top, through Up and through Online, each
    // with its own request.
    EXPECT_EQ(requestCount("/lutbrowse.php", "folder", ""), 4u);
}

TEST_F(OnlineGallery, ActivationHandsBackTheDownloadedLutWithItsDisplayPathAndPreset) {
    serve({{"browse", {{"Films", {textReply(json::array({lutEntry("21", "Amber"), lutEntry("22", "Plain")}).dump())}}}},
           {"lut", {{"21", {bytesReply(aLut)}}, {"22", {bytesReply(aLut)}}}},
           {"preset", {{"21", {bytesReply("PRESET")}}, {"22", {bytesReply("")}}}}});
    run("Films/Teal", {[&](nanogui::Screen* screen) { doubleClick(screen, gallery::cell(screen, "Amber")); }});
    ASSERT_EQ(onlineChosen.size(), 1u);  // deselected by the second click: once
    // The name handed back is the folder, a slash and the lutname.
    EXPECT_EQ(onlineChosen[0].name, "Films/Amber");
    // The preset text starts with the byte count of the preset reply, which is 6 for PRESET.
    EXPECT_EQ(onlineChosen[0].presetText, "6 UFJFU0VU");
    EXPECT_EQ(onlineChosen[0].lut.getDimSize(), 2);

    // A click on another LUT and soon on Amber: activated, and handed back again after the loop.
    onlineChosen.clear();
    run("Films/Teal", {[&](nanogui::Screen* screen) {
            doubleClick(screen, gallery::cell(screen, "Plain"), gallery::cell(screen, "Amber"));
        }});
    ASSERT_EQ(onlineChosen.size(), 2u);
    EXPECT_EQ(onlineChosen[1].name, "Films/Amber");
    // Downloaded once each for the process: the listing's LUT and the first activation's preset.
    EXPECT_EQ(requestCount("/lutload.php", "id", "21"), 2u);
    // Amber was activated in both runs, yet its preset was fetched only once; the preset request
    // also carries id 21, which is why that id was requested twice.
    EXPECT_EQ(requestsFor(service, "/lutload.php", "preset", "1").size(), 1u);

    // A preset that does not download is the text "0 ".
    onlineChosen.clear();
    run("Films/Teal", {[&](nanogui::Screen* screen) { doubleClick(screen, gallery::cell(screen, "Plain")); }});
    ASSERT_EQ(onlineChosen.size(), 1u);
    EXPECT_EQ(onlineChosen[0].name, "Films/Plain");
    // Plain's preset reply is empty, so the text is a count of 0 with nothing after the space.
    EXPECT_EQ(onlineChosen[0].presetText, "0 ");
}

TEST_F(OnlineGallery, ALutAtTheTopIsHandedBackByItsName) {
    serve({{"browse", {{"", {textReply(json::array({lutEntry("31", "Amber")}).dump())}}}},
           {"lut", {{"31", {bytesReply(aLut)}}}},
           {"preset", {{"31", {bytesReply("P")}}}}});
    run("No LUT loaded", {[&](nanogui::Screen* screen) { clickLater(screen, gallery::cell(screen, "Amber")); }});
    ASSERT_EQ(onlineChosen.size(), 1u);  // selected when the window closed
    // At the top there is no folder to put before the name.
    EXPECT_EQ(onlineChosen[0].name, "Amber");
    // A count of 1 for the one-byte preset P.
    EXPECT_EQ(onlineChosen[0].presetText, "1 UA==");
}

TEST_F(OnlineGallery, WebAddressesOpenOnlyAsHttpOrHttps) {
    ScriptedProgram opener("xdg-open");
    // There are three links with the schemes https, ftp and file, and two LUTs whose upper-case
    // URL field gives the address opened on selection.
    serve({{"browse",
            {{"", {textReply(json::array({
                       {{"id", "-2"}, {"lutname", "Shop"}, {"folder", "shop"}, {"url", "https://shop.example.com:8443/luts"}},
                       {{"id", "-2"}, {"lutname", "Old"}, {"folder", "old"}, {"url", "ftp:old.example.com/x"}},
                       {{"id", "-2"}, {"lutname", "Local"}, {"folder", "f"}, {"url", "file:///etc/passwd"}},
                       {{"id", "21"}, {"lutname", "Amber"}, {"URL", "https://luts.example.com/amber?id=21"}},
                       {{"id", "22"}, {"lutname", "Shady"}, {"URL", "-https://x"}},
                   }).dump())}}}},
           {"lut", {{"21", {bytesReply(aLut)}}, {"22", {bytesReply(aLut)}}}}});
    run("No LUT loaded", {[&](nanogui::Screen* screen) {
            nanogui::Widget* shown = gallery::page(screen);
            // Clicking a link's picture starts the opener for its address; of these three, only
            // Shop's https address reaches it.
            gallery::click(screen, gallery::picture(gallery::cell(screen, "Shop")));
            gallery::click(screen, gallery::picture(gallery::cell(screen, "Old")));
            gallery::click(screen, gallery::picture(gallery::cell(screen, "Local")));
            // A link changes neither the folder nor the selection.
            EXPECT_EQ(gallery::page(screen), shown);
            EXPECT_EQ(lutGallery->getChosenPath(), "");
            clickLater(screen, gallery::cell(screen, "Amber"));
            // A LUT's chosen path gets its URL after a bar, as name:id|url.
            EXPECT_EQ(lutGallery->getChosenPath(), "Amber:21|https://luts.example.com/amber?id=21");
            // Shady's URL starts with a dash, so it is not opened as an address.
            clickLater(screen, gallery::cell(screen, "Shady"));
        }});
    // A link's own https address is opened as it is; another scheme's text under http: has no
    // host here, and file: or a text that is no address never opens.
    ASSERT_TRUE(opener.waitForExits(2));
    std::vector<std::vector<std::string>> opened = opener.calls();  // started apart, in any order
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{
                          {"https://luts.example.com/amber?id=21"},
                          {"https://shop.example.com:8443/luts"},
                      }));
}

}  // namespace

// A colon inside a name must not be read as the name:id separator. A:1 B is served by id 12, and
// the test checks that no request ever goes out for id 1, the number the text after its first
// colon starts with.
TEST_F(OnlineGallery, NamesHoldingAColonAreActedOnAsTheListingGaveThem) {
    // Size 3, unlike aLut's 2, so a LUT fetched under id 1 could be told apart.
    const std::string otherLut = lutBody(3, 1000);
    serve({{"browse",
            {{"", {textReply(json::array({folderEntry("Dir: X/", "Real"), lutEntry("12", "A:1 B"),
                                          lutEntry("13", "Film: Kodak")}).dump())}},
             {"Real", {textReply(json::array({lutEntry("14", "Inside")}).dump())}}}},
           {"lut", {{"12", {bytesReply(aLut)}}, {"13", {bytesReply(aLut)}}, {"14", {bytesReply(aLut)}},
                    {"1", {bytesReply(otherLut)}}}},
           {"preset", {{"12", {bytesReply("P12")}}, {"13", {bytesReply("P13")}}, {"1", {bytesReply("P1")}}}}});
    run("No LUT loaded", {[&](nanogui::Screen* screen) {
            EXPECT_EQ(gallery::captions(screen), (Captions{"Dir: X", "A:1 B", "Film: Kodak"}));
            doubleClick(screen, gallery::cell(screen, "A:1 B"));
        }});
    ASSERT_EQ(onlineChosen.size(), 1u);
    EXPECT_EQ(onlineChosen[0].name, "A:1 B");
    // Size 2: the LUT of id 12, not of id 1.
    EXPECT_EQ(onlineChosen[0].lut.getDimSize(), 2);
    // A count of 3 for the three bytes of P12.
    EXPECT_EQ(onlineChosen[0].presetText, "3 UDEy");
    EXPECT_EQ(requestCount("/lutload.php", "id", "1"), 0u);

    // Selected when the window closes: handed back by its own id and whole name.
    onlineChosen.clear();
    run("No LUT loaded", {[&](nanogui::Screen* screen) { clickLater(screen, gallery::cell(screen, "Film: Kodak")); }});
    ASSERT_EQ(onlineChosen.size(), 1u);
    EXPECT_EQ(onlineChosen[0].name, "Film: Kodak");
    // A count of 3 for P13, the preset of id 13.
    EXPECT_EQ(onlineChosen[0].presetText, "3 UDEz");

    // A folder opens its own service path; coming back up marks it.
    run("No LUT loaded", {[&](nanogui::Screen* screen) {
            // The folder cell opens its folder field, Real, not its caption.
            gallery::click(screen, gallery::picture(gallery::cell(screen, "Dir: X")));
            EXPECT_EQ(gallery::pathText(screen), "Real");
            EXPECT_EQ(gallery::captions(screen), Captions{"Inside"});
            gallery::click(screen, gallery::toolbarButton(screen, gallery::Up));
            // Going up from Real lists the top with the folder cell Dir: X current.
            EXPECT_TRUE(view(gallery::cell(screen, "Dir: X"))->isCurrent());
        }});
}
