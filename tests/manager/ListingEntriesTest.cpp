// What a LUT Manager listing makes of a local folder and of the service's listing entries, and
// how it reads cell references back.
#include "manager/EntryMode.h"
#include "manager/FolderIcon.h"
#include "manager/FolderPicture.h"
#include "manager/ListingEntries.h"
#include "manager/OnlineReference.h"
#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/UnusualEntries.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <filesystem>
#include <stdexcept>

namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

// The folder holds three folders, six files, a link to a folder and the unusual entries; the
// listing keeps six names.
TEST(ListingEntries, LocalFolderListsSubFoldersFirstThenLutNames) {
    ScratchDir dir;
    for (const char* folder : {"old.3dl", "sub", ".hidden"})
        std::filesystem::create_directory(dir.file(folder));
    for (const char* file : {"a.cube", "x.cube.bak", "X.CUBE", "b.3dl", "notes.txt", ".c.cube"})
        writeFile(dir.file(file), "");
    std::filesystem::create_symlink(dir.file("sub"), dir.file("link"));

    makeUnusualLutEntries(dir.path());  // "folder.3dl" among them

    // Of the entries made here, .hidden, .c.cube, notes.txt, X.CUBE and the link are all left out
    // of these six names.
    const Names names = findFiltersAndFolders(dir.path());
    ASSERT_EQ(names.size(), 6u);
    // Folders at the front (in any order), the LUT files behind them in reading order; a
    // folder whose name holds ".3dl" is a folder only, and what is no regular file is no LUT.
    Names folders(names.begin(), names.begin() + 3);
    // The folders' order is not fixed, so they are sorted before comparing.
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (Names{"folder.3dl", "old.3dl", "sub"}));
    const Names luts(names.begin() + 3, names.end());
    // Each of the three LUT names must appear exactly once; their order among themselves is not
    // checked here.
    for (const char* lut : {"a.cube", "x.cube.bak", "b.3dl"})
        EXPECT_EQ(std::count(luts.begin(), luts.end(), lut), 1) << lut;

    // A missing folder and an empty path both give an empty listing rather than a failure.
    EXPECT_TRUE(findFiltersAndFolders(dir.file("missing")).empty());
    EXPECT_TRUE(findFiltersAndFolders("").empty());

    // The mode follows the extension in any letter case; x.cube.bak ends in neither, so it reads
    // as a folder, though the listing above keeps it among the LUT names.
    EXPECT_EQ(localEntryMode("/l/a.cube"), EntryCube);
    EXPECT_EQ(localEntryMode("/l/A.CuBe"), EntryCube);
    EXPECT_EQ(localEntryMode("/l/b.3DL"), Entry3dl);
    EXPECT_EQ(localEntryMode("/l/x.cube.bak"), EntryFolder);
}

// Leading spaces and a sign are taken and trailing text is ignored, as "7abc" gives 7; "- 1" has a
// space after the sign and fails, and 99999999999 lies beyond int's range of 2147483647, so it
// gives no id either.
TEST(ListingEntries, ServiceIdsReadLikeStoi) {
    const struct {
        const char* text;
        std::optional<int> id;
    } cases[] = {
        {"-1", -1}, {"-2", -2}, {"-3", -3}, {"12", 12}, {" 7", 7}, {"7abc", 7}, {"+5", 5},
        {"abc", std::nullopt}, {"", std::nullopt}, {"- 1", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serviceId(c.text), c.id) << c.text;
}

// Id -1 makes a folder, which needs "folder"; -2 makes a link, which needs both "folder" and
// "url"; any other id makes a LUT, whose optional text "URL" is appended to its path after a bar,
// as in "Warm:12|x".
TEST(ListingEntries, OnlineEntriesCarryTheirKindAndReference) {
    struct Expected {
        int mode;
        std::string path, name, reference, webAddress;
        int id;
    };
    const struct {
        json element;
        std::optional<Expected> entry;
    } cases[] = {
        {{{"id", "-1"}, {"lutname", "Looks/"}, {"folder", "Top/Looks"}},
         Expected{EntryFolder, "Looks/:Top/Looks", "Looks/", "Top/Looks", "", -1}},
        {{{"id", "-2"}, {"lutname", "Shop"}, {"folder", "s"}, {"url", "https://x.example"}},
         Expected{EntryLink, "Shop:https://x.example", "Shop", "https://x.example", "", -2}},
        {{{"id", "12"}, {"lutname", "Warm"}}, Expected{Entry3dl, "Warm:12", "Warm", "", "", 12}},
        {{{"id", "12"}, {"lutname", "Warm"}, {"URL", "x"}}, Expected{Entry3dl, "Warm:12|x", "Warm", "", "x", 12}},
        {{{"id", "12"}, {"lutname", "Warm"}, {"URL", 5}}, Expected{Entry3dl, "Warm:12", "Warm", "", "", 12}},
        {{{"id", "7abc"}, {"lutname", "Seven"}}, Expected{Entry3dl, "Seven:7", "Seven", "", "", 7}},
        {{{"id", "-3"}, {"lutname", "Minus"}}, Expected{Entry3dl, "Minus:-3", "Minus", "", "", -3}},
        // Names keep every character; the id and the address are the service's own.
        {{{"id", "12"}, {"lutname", "A:1 B|c"}, {"URL", "https://a|b"}},
         Expected{Entry3dl, "A:1 B|c:12|https://a|b", "A:1 B|c", "", "https://a|b", 12}},
        {{{"id", "-1"}, {"lutname", "Dir: X/"}, {"folder", "Real"}},
         Expected{EntryFolder, "Dir: X/:Real", "Dir: X/", "Real", "", -1}},
        // Entries that cannot be listed.
        {{{"id", "x"}, {"lutname", "NoNumber"}}, std::nullopt},
        {{{"id", 12}, {"lutname", "NumberNotText"}}, std::nullopt},
        {{{"lutname", "NoId"}}, std::nullopt},
        {{{"id", "12"}}, std::nullopt},
        {{{"id", "-1"}, {"lutname", "NoFolder"}}, std::nullopt},
        {{{"id", "-2"}, {"lutname", "NoUrl"}, {"folder", "f"}}, std::nullopt},
        {{{"id", "-2"}, {"lutname", "NoFolder"}, {"url", "u"}}, std::nullopt},
        {"text", std::nullopt},
        {json::array(), std::nullopt},
    };
    // Presence is ASSERTed first, so c.entry is only dereferenced when both sides hold an entry.
    for (const auto& c : cases) {
        const std::optional<ListingEntry> entry = onlineEntry(c.element);
        ASSERT_EQ(entry.has_value(), c.entry.has_value()) << c.element.dump();
        if (!entry)
            continue;
        EXPECT_EQ(entry->mode, c.entry->mode) << c.element.dump();
        EXPECT_EQ(entry->path, c.entry->path) << c.element.dump();
        EXPECT_EQ(entry->name, c.entry->name) << c.element.dump();
        EXPECT_EQ(entry->id, c.entry->id) << c.element.dump();
        EXPECT_EQ(entry->reference, c.entry->reference) << c.element.dump();
        EXPECT_EQ(entry->webAddress, c.entry->webAddress) << c.element.dump();
    }
    // An online folder draws its icon from its "folder" value.
    EXPECT_EQ(onlineEntry({{"id", "-1"}, {"lutname", "L/"}, {"folder", "T/L"}})->iconFolder, "T/L");
}

TEST(ListingEntries, CaptionsAndTheCurrentCell) {
    // The trailing separator is dropped from the caption, giving "Looks: 2"; the key is shorter
    // still, "Looks".
    const ListingEntry onlineFolder = *onlineEntry({{"id", "-1"}, {"lutname", "Looks: 2/"}, {"folder", "Top/Looks"}});
    EXPECT_EQ(cellLabel(onlineFolder, true, '/').caption, "Looks: 2");
    EXPECT_EQ(cellLabel(onlineFolder, true, '/').key, "Looks");
    const ListingEntry onlineLut = *onlineEntry({{"id", "12"}, {"lutname", "Film: Kodak"}, {"URL", "https://x/y"}});
    EXPECT_EQ(cellLabel(onlineLut, true, '/').caption, "Film: Kodak");
    ListingEntry localFolder;
    localFolder.name = "Looks";
    localFolder.path = "/l/Looks";
    localFolder.mode = EntryFolder;
    EXPECT_EQ(cellLabel(localFolder, false, '/').caption, "Looks");

    // The first folder named like the folder left is current, and nothing after it.
    CurrentCells afterGreen("Teal", "Green");
    EXPECT_FALSE(afterGreen.isCurrent({"Red", "Red"}, EntryFolder));
    EXPECT_TRUE(afterGreen.isCurrent({"Green", "Green"}, EntryFolder));
    EXPECT_FALSE(afterGreen.isCurrent({"Blue", "Blue"}, EntryFolder));
    EXPECT_FALSE(afterGreen.isCurrent({"Teal", "12"}, Entry3dl));

    // Without one, every cell captioned like the current LUT; never a link.
    CurrentCells byName("Teal", "");
    EXPECT_TRUE(byName.isCurrent({"Teal", "1"}, Entry3dl));
    EXPECT_FALSE(byName.isCurrent({"Teal", "x"}, EntryLink));
    EXPECT_TRUE(byName.isCurrent({"Teal", "2"}, Entry3dl));
}

// A reference ending in "../" climbs out of the last named folder: "A/B/../../" climbs twice,
// leaving "" and naming "A" as the folder left.
TEST(OnlineReference, FolderReferencesThatClimb) {
    const struct {
        const char* reference;
        std::optional<std::pair<std::string, std::string>> climb;  // folder, previous
    } cases[] = {
        {"A/B/../", {{"A", "B"}}},
        {"A/B/../../", {{"", "A"}}},
        {"A/B/C/../", {{"A/B", "C"}}},
        {"A/B", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<FolderClimb> climb = climbFolderReference(c.reference);
        ASSERT_EQ(climb.has_value(), c.climb.has_value()) << c.reference;
        if (climb) {
            EXPECT_EQ(climb->folder, c.climb->first) << c.reference;
            EXPECT_EQ(climb->previousFolder, c.climb->second) << c.reference;
        }
    }
}

TEST(OnlineReference, DisplayPathsAndLinkAddresses) {
    EXPECT_EQ(displayPath("Films", "/", "Amber"), "Films/Amber");
    EXPECT_EQ(displayPath("", "/", "Amber"), "Amber");
    EXPECT_EQ(linkAddress("https://s.example:8443/a"), "https://s.example:8443/a");
    EXPECT_EQ(linkAddress("gopher://old.example/x"), "http://old.example/x");
    EXPECT_EQ(linkAddress("old.example/x"), "http:old.example/x");
}

// The 2 × 2 icon is centred on the 8 × 6 canvas at x 3–4 and y 2–3, with rows counted bottom
// first; outside it the picture is transparent, not the canvas's 7.
TEST(FolderPicture, IconsAreCentredUpsideDownAndBrokenOnesShowTheFolder) {
    const int width = 8, height = 6;
    std::vector<std::uint8_t> canvas(width * height * 4, 7);
    // A 2 × 2 icon, top row red, bottom row blue, opaque.
    const std::vector<unsigned char> icon = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::vector<unsigned char> png;
    ASSERT_EQ(lodepng::encode(png, icon, 2, 2), 0u);
    const std::vector<std::uint8_t> picture = folderPicture(png.data(), png.size(), width, height, canvas.data());
    auto at = [&](int x, int y) { return &picture[(y * width + x) * 4]; };
    EXPECT_EQ(at(3, 2)[2], 255);  // the canvas's row 2 (bottom first) holds the icon's bottom row
    EXPECT_EQ(at(3, 3)[0], 255);
    EXPECT_EQ(at(0, 0)[3], 0);

    // An empty body and text that is not a PNG both give the canvas back unchanged.
    for (const std::string& body : {std::string(), std::string("not a PNG")}) {
        const std::vector<std::uint8_t> fallback = folderPicture(
            reinterpret_cast<const unsigned char*>(body.data()), body.size(), width, height, canvas.data());
        EXPECT_EQ(fallback, canvas);
    }
    // A PNG that claims more than any icon needs is not decoded.
    std::vector<unsigned char> huge;
    // The image is one pixel high but one pixel wider than kMaxIconSide, so its width alone is
    // enough to refuse it.
    ASSERT_EQ(lodepng::encode(huge, std::vector<unsigned char>(kMaxIconSide + 1, 0), kMaxIconSide + 1, 1,
                              LCT_GREY, 8),
              0u);
    EXPECT_EQ(folderPicture(huge.data(), huge.size(), width, height, canvas.data()), canvas);
}

}  // namespace
