/*
 * Tests the two kinds of LUT listing and the stepping between listed names. findFilters(path)
 * lists a local folder as bare file names. findFilters(folder, &api) lists an online folder as
 * name and id pairs, parsed from a scripted JSON reply of the browse service. neighbourIndex picks
 * the name Next or Previous moves to. The online tests use the OnlineTest fixture's scripted
 * service, which answers only the folders each test sets up.
 */
#include "effect/LutFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/OnlineAPI.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/UnusualEntries.h"

namespace {

using Names = std::vector<std::string>;

// Takes the vector by value and returns it sorted, so listings compare without depending on the
// directory's order.
Names sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LocalLutFolder, KeepsNamesHoldingALutExtension)
{
    ScratchDir dir;
    // Only names with a lower-case .cube or .3dl somewhere in them are expected back, even
    // mid-name as in a.cube.bak; upper-case extensions, the name starting with a dot and the bare
    // words are expected to be left out.
    for (const char* name : {"a.cube", "b.3dl", "a.cube.bak", "c.3dl.txt", "X.CUBE", "Y.3DL", ".hidden.cube",
                             "notes.txt", "cube", "3dl"})
        writeFile(dir.file(name), "x");
    ASSERT_EQ(symlink("a.cube", dir.file("link.cube").c_str()), 0);  // a link to a file counts
    // A link to a missing file and a directory named like a LUT are both expected to be left out.
    ASSERT_EQ(symlink("missing.cube", dir.file("dangling.cube").c_str()), 0);
    ASSERT_EQ(mkdir(dir.file(".git.3dl").c_str(), 0700), 0);
    makeUnusualLutEntries(dir.path());  // no regular files: never stepped onto

    EXPECT_EQ(sorted(findFilters(dir.path())), sorted({"a.cube", "b.3dl", "a.cube.bak", "c.3dl.txt", "link.cube"}));
    // A trailing slash on the folder gives the same listing.
    EXPECT_EQ(sorted(findFilters(dir.path() + "/")), sorted(findFilters(dir.path())));
}

TEST(LocalLutFolder, UnreadableFolderListsNothing)
{
    ScratchDir dir;
    writeFile(dir.file("a.cube"), "x");
    // A missing folder, a file in place of a folder and an empty path all give an empty list.
    EXPECT_TRUE(findFilters(dir.file("missing")).empty());
    EXPECT_TRUE(findFilters(dir.file("a.cube")).empty());
    EXPECT_TRUE(findFilters(std::string()).empty());
}

TEST(LutStepping, NeighbourOfTheFirstNameThatBeginsWithTheCurrentOne)
{
    const Names three = {"a.cube", "b.cube", "c.3dl"};
    const struct {
        Names names;
        std::string current;
        bool next;
        std::optional<size_t> index;
    } cases[] = {
        {three, "a.cube", true, 1},
        {three, "b.cube", true, 2},
        {three, "c.3dl", true, 0},  // wraps to the first
        {three, "a.cube", false, 2},  // wraps to the last
        {three, "c.3dl", false, 1},
        {{"only.cube"}, "only.cube", true, 0},
        {{"only.cube"}, "only.cube", false, 0},
        {{"a.cube.bak", "a.cube"}, "a.cube", true, 1},  // the .bak matches first
        {{"a.cube.bak", "a.cube"}, "a.cube", false, 1},
        {three, "", true, 1},  // an empty name matches the first
        {three, "", false, 2},
        {three, "X.CUBE", true, std::nullopt},
        {three, "A.cube", true, std::nullopt},
        {{}, "", true, std::nullopt},
        {{}, "a.cube", false, std::nullopt},
    };
    // Matching is by prefix and case-sensitive: with {"a.cube.bak", "a.cube"} and current
    // "a.cube", index 0 is the first name beginning with "a.cube", so next gives 1 and previous
    // wraps to 1; no match or an empty list gives nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(neighbourIndex(c.names, c.current, c.next), c.index)
            << "\"" << c.current << "\" " << (c.next ? "next" : "prev") << " of " << c.names.size();
}

using OnlineLutFolder = OnlineTest;

TEST_F(OnlineLutFolder, KeepsTheLutsOfTheListingInOrder)
{
    // Only entries with a string id of plain digits and a string lutname are expected back, in
    // listing order and with repeats; negative ids carrying a folder key, ids with letters, the
    // overlong id, the empty id, the numeric id, a missing or numeric lutname and the bare string
    // are all dropped.
    const char* listing = R"([
        {"id":"7","lutname":"Warm"},
        {"id":"-1","lutname":"Sub","folder":"Top/Sub"},
        {"id":"-2","lutname":"Shop","folder":"Top/Shop","url":"https://x.org"},
        {"id":"0","lutname":"Zero","URL":"https://x.org/zero"},
        {"id":"x3","lutname":"Not a number"},
        {"id":"3x","lutname":"Trailing letters"},
        {"id":"99999999999","lutname":"Too big"},
        {"id":"","lutname":"Empty id"},
        {"id":4,"lutname":"Number id"},
        {"id":"5"},
        {"id":"6","lutname":6},
        "text",
        {"id":"12","lutname":"Cold"},
        {"id":"7","lutname":"Warm again"}
    ])";
    // Scripts the browse endpoint to answer only the folder "Top", with the listing above.
    service.setup({{"browse", {{"Top", {textReply(listing)}}}}});
    OnlineAPI api;
    const std::vector<std::pair<std::string, int>> expected = {
        {"Warm", 7}, {"Zero", 0}, {"Cold", 12}, {"Warm again", 7}};
    EXPECT_EQ(findFilters("Top", &api), expected);
}

TEST_F(OnlineLutFolder, NothingListedForOtherReplies)
{
    service.setup({{"browse",
                    {{"", {textReply("[]")}},
                     {"html", {textReply("<html></html>")}},
                     {"object", {textReply(R"({"id":"1","lutname":"A"})")}},
                     {"number", {textReply("5")}}}}});
    OnlineAPI api;
    for (const char* folder : {"", "html", "object", "number", "unserved"})
        EXPECT_TRUE(findFilters(folder, &api).empty()) << folder;
    // The empty folder is still asked for, exactly once.
    EXPECT_EQ(requestsFor(service, "/lutbrowse.php", "folder", "").size(), 1u);
}

TEST_F(OnlineLutFolder, AFileNameIsNotListed)
{
    OnlineAPI api;
    // Names ending in .cube or .3dl in any case are taken as file names, so no request is sent for
    // them, nor for a null api.
    for (const char* folder : {"/Users/me/looks/a.cube", "b.3DL", "C.Cube"})
        EXPECT_TRUE(findFilters(folder, &api).empty()) << folder;
    EXPECT_TRUE(findFilters("Top", nullptr).empty());
    EXPECT_TRUE(service.requests().empty());
}

}  // namespace
