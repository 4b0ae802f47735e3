// The stored LUT and its preset through the bundle in the test host: what a chosen file leaves in
// the hidden parameters, a project opened again, reloads, Reset and the preset the desktop
// application hands back.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "effect/GainPlugin.h"
#include "effect/SharedFileLayouts.h"
#include "platform/Spawn.h"
#include "platform/TempDir.h"
#include "support/StringUtils.h"
#include "tests/effect/LutInstanceFixture.h"
#include "tests/render/TestLuts.h"
#include "tests/testutil/ChildTest.h"
#include "tests/testutil/HeldReads.h"

using namespace testhost;
using namespace harness;

namespace {

// Base64 of the table's raw float bytes in memory order, the form the "lut" parameter holds. The
// tests compare stored text against it and feed it in as a saved value.
std::string storedTextOf(const std::vector<float>& table)
{
    return base64_encode(reinterpret_cast<const unsigned char*>(table.data()),
                         static_cast<unsigned int>(table.size() * sizeof(float)));
}

using StoredLut = LutInstanceTest;

// A new instance with no saved values shows the default labels and a size of 0. It renders the
// source unchanged and raises no message box.
TEST_F(StoredLut, NewInstanceHasNothingStored)
{
    auto instance = createInstance();
    EXPECT_EQ(text(*instance, "lutedittext"), "No LUT loaded");
    EXPECT_EQ(text(*instance, "preset"), "");
    EXPECT_EQ(text(*instance, "presetInfo"), "Dim:0 No Preset");
    EXPECT_EQ(text(*instance, "lut"), "");
    EXPECT_EQ(instance->param("dimSize").getInt(), 0);
    EXPECT_TRUE(rendersSource(*instance));
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(StoredLut, ChosenFileIsStoredBitForBit)
{
    // Each textLength is the base64 length of N*N*N*4 floats of four bytes each. For N=2 that is
    // 128 bytes, and ceil(128/3)*4 = 172 characters. For N=17, 78608 bytes give 104812. For N=33,
    // 574992 bytes give 766656.
    const struct {
        const char* name;
        int n;
        float r0, r1;
        size_t textLength;
    } cases[] = {
        {"two.cube", 2, 0.0f, 1.0f, 172},
        {"seventeen.cube", 17, 0.0f, 1.0f, 104812},
        {"wide range.cube", 33, 0.0f, 1.5f, 766656},
        {"GRADE.3DL", 17, 0.0f, 1.0f, 104812},  // the .3dl reader, whatever the letter case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        if (ends_with(path, ".3dl"))
            write3dlFile(path, twistedTable(c.n), c.n);
        else
            writeCubeFile(path, twistedTable(c.n), c.n, c.r0, c.r1);
        int n = 0;
        float r0 = 0, r1 = 0;
        // The reference table and range are read back from the written file rather than taken from
        // twistedTable. The stored bytes are therefore checked against what the file holds.
        const std::vector<float> table = tableOfFile(path, &n, &r0, &r1);
        ASSERT_EQ(n, c.n);

        auto instance = createInstance();
        // Each choose goes through the desktop file dialog and counts once, which gives the 4
        // checked after the loop.
        choose(*instance, path);
        EXPECT_EQ(text(*instance, "lutedittext"), path);
        const std::string stored = text(*instance, "lut");
        EXPECT_EQ(stored.size(), c.textLength);
        // Decoding the stored text must give back the table's exact bytes, not merely close
        // floats.
        EXPECT_TRUE(base64_decode(stored) == bytesOf(table));
        EXPECT_EQ(instance->param("dimSize").getInt(), c.n);
        // The range parameters hold doubles. Comparing them with the float widened to double
        // checks that the file's float range went in unchanged.
        EXPECT_EQ(instance->param("ir0").getDouble(), double(r0));
        EXPECT_EQ(instance->param("ir1").getDouble(), double(r1));
        EXPECT_EQ(text(*instance, "preset"), "");
        EXPECT_EQ(text(*instance, "presetInfo"), "Dim:" + std::to_string(c.n) + " No Preset");
        EXPECT_TRUE(rendersThrough(*instance, makeLut(table, n, r0, r1)));
    }
    EXPECT_EQ(desktop.fileDialogs(), 4);
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

// A project as a file: each value's name, numbers (exact, in hexadecimal) and text.
void writeProject(const std::string& path, const SavedValues& values)
{
    std::ofstream out(path, std::ios::binary);
    for (const auto& v : values) {
        // Each value is written as its name and the count of its numbers. Each number follows on
        // its own line in %a hexadecimal, which strtod reads back to the same double. Then come
        // the text's byte length and the text itself.
        out << v.first << '\n' << v.second.numbers.size() << '\n';
        for (double number : v.second.numbers) {
            char exact[64];
            std::snprintf(exact, sizeof exact, "%a", number);
            out << exact << '\n';
        }
        out << v.second.text.size() << '\n' << v.second.text << '\n';
    }
}

// Reads back the layout writeProject writes, one value at a time, until no name line is left.
SavedValues readProject(const std::string& path)
{
    SavedValues values;
    std::ifstream in(path, std::ios::binary);
    std::string name, line;
    while (std::getline(in, name)) {
        // values[name] makes the entry the first time a name appears. A name that comes twice
        // appends its numbers to the same entry.
        ParamValue& value = values[name];
        std::getline(in, line);
        for (size_t count = std::stoul(line); count > 0; --count) {
            std::getline(in, line);
            value.numbers.push_back(std::strtod(line.c_str(), nullptr));
        }
        std::getline(in, line);
        // The text is read by its byte count rather than by line, so a text holding newlines comes
        // back whole.
        value.text.resize(std::stoul(line));
        in.read(&value.text[0], std::streamsize(value.text.size()));
        // Consumes the newline written after the text, so the next getline reads a name.
        std::getline(in, line);
    }
    return values;
}

// The image's pixels as a byte string, so two renders compare exactly and a frame can go through a
// file.
std::string packed(const TestImage& image)
{
    const std::vector<uint8_t> bytes = image.packedPixels();
    return std::string(bytes.begin(), bytes.end());
}

// Proves the saved values alone carry the LUT. The cube file is deleted before a separate process
// opens the project and renders, and its frame must match this one byte for byte.
TEST_F(StoredLut, SavedProjectRendersTheSameInAFreshProcessWithoutTheFile)
{
    const std::string path = dir.file("look.cube");
    writeCubeFile(path, twistedTable(17), 17, 0.0f, 1.25f);
    auto instance = createInstance();
    choose(*instance, path);
    const std::string frame = packed(*renderCopy(*instance, source));
    writeProject(dir.file("project"), savedValues(*instance));
    // With the file gone, the child can only get the LUT from the stored text.
    std::remove(path.c_str());

    // The child reads both paths from the environment: the project to open and where to write its
    // frame.
    ScopedEnv project("HUEMILL_TEST_PROJECT", dir.file("project").c_str());
    ScopedEnv output("HUEMILL_TEST_FRAME", dir.file("frame").c_str());
    // The DISABLED_ prefix keeps Google Test from running that test in an ordinary pass; it runs
    // here in a child process.
    const huemill::platform::RunResult run = runTestInChild("ReopenedProject.DISABLED_Renders");
    EXPECT_EQ(run.exitCode, 0);
    // For this byte comparison to hold, the child's source must be the same image as the fixture's
    // source.
    EXPECT_TRUE(readFile(dir.file("frame")) == frame) << "the reopened project renders another frame";
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

// Run by the test above in a process of its own.
TEST(ReopenedProject, DISABLED_Renders)
{
    // Outside its parent test neither variable is set, so the test stops here.
    const char* project = std::getenv("HUEMILL_TEST_PROJECT");
    const char* frame = std::getenv("HUEMILL_TEST_FRAME");
    ASSERT_TRUE(project && frame);
    EffectTest effect(SharedFilesUse::HeldByParentTest);
    // The instance is built from the saved values alone, with no LUT file left on disk.
    auto instance = effect.createInstance(readProject(project));
    ASSERT_TRUE(instance);
    auto source = std::make_shared<TestImage>(TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 24, 16}));
    writeFile(frame, packed(*EffectTest::renderCopy(*instance, source)));
}

// The saved values give size 17 and a file path but no LUT text. The error is shown first, then
// the N=2 file is loaded, whose stored text is the 172 characters worked out above.
TEST_F(StoredLut, MissingStoredTextIsReportedThenTheFileIsTried)
{
    const std::string path = dir.file("fallback.cube");
    writeCubeFile(path, twistedTable(2), 2);
    auto instance = createInstance({{"dimSize", {{17}, {}}}, {"lutedittext", {{}, path}}});
    ASSERT_TRUE(instance);
    EXPECT_EQ(desktop.messageBoxes(),
              std::vector<std::string>{"Error: Error reading LUT from preset in HUEMILL OFX Plugin. LUT Size expected: 17"});
    EXPECT_EQ(instance->param("dimSize").getInt(), 2);
    EXPECT_EQ(text(*instance, "lut").size(), 172u);
    EXPECT_TRUE(rendersThrough(*instance, makeLut(tableOfFile(path), 2)));
}

TEST_F(StoredLut, StoredTextThatHoldsNoTableOfItsSizeNeverBecomesALut)
{
    const std::string fallback = dir.file("fallback.cube");
    writeCubeFile(fallback, twistedTable(2), 2);
    const std::string two = storedTextOf(twistedTable(2));
    const std::string three = storedTextOf(twistedTable(3));
    // reported says whether one message box is expected. file is the path in lutedittext; "No LUT
    // loaded" is the label a new instance shows. Only the two fallback rows end with a LUT, and
    // size 0 with a text raises no box.
    const struct {
        const char* what;
        int dimSize;
        std::string lut;
        std::string file;
        bool reported;
    } cases[] = {
        {"text of N=3 for N=2", 2, three, "No LUT loaded", true},
        {"text of N=2 for N=3", 3, two, "No LUT loaded", true},
        {"text cut short", 2, two.substr(0, 100), "No LUT loaded", true},
        {"not base64", 2, "not base64 at all!", "No LUT loaded", true},
        {"beyond any table", 500, two, "No LUT loaded", true},
        {"mismatch, then the file", 3, two, fallback, true},
        {"size 0 with a text", 0, two, fallback, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Message boxes accumulate over the loop's instances, so each case counts only the ones it
        // adds.
        const size_t boxesBefore = desktop.messageBoxes().size();
        auto instance = createInstance(
            {{"dimSize", {{double(c.dimSize)}, {}}}, {"lut", {{}, c.lut}}, {"lutedittext", {{}, c.file}}});
        ASSERT_TRUE(instance);
        const std::vector<std::string> boxes = desktop.messageBoxes();
        ASSERT_EQ(boxes.size(), boxesBefore + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_EQ(boxes.back(), "Error: Error reading LUT from preset in HUEMILL OFX Plugin. LUT Size expected: " +
                                        std::to_string(c.dimSize));
        }
        // When the file loads, its table and size replace what the project held, so the parameters
        // describe what renders.
        if (c.file == fallback) {
            EXPECT_TRUE(rendersThrough(*instance, makeLut(tableOfFile(fallback), 2)));
            EXPECT_EQ(text(*instance, "lut"), storedTextOf(tableOfFile(fallback)));
            EXPECT_EQ(instance->param("dimSize").getInt(), 2);
        } else {
            EXPECT_TRUE(rendersSource(*instance));
            // Nothing was loaded, so nothing replaced what the project holds.
            EXPECT_EQ(text(*instance, "lut"), c.lut);
            EXPECT_EQ(instance->param("dimSize").getInt(), c.dimSize);
        }
    }
}

TEST_F(StoredLut, HostChangeOfTheStoredLutReloadsAtTheEndOfTheChange)
{
    const std::string path = dir.file("first.cube");
    writeCubeFile(path, twistedTable(5), 5);
    const Lut first = makeLut(tableOfFile(path), 5);
    // Every fourth float is kept, and the rest are mapped through 1 - x*0.5. Together with N=3 and
    // the 0..2 range, this makes the second LUT render unlike the first.
    std::vector<float> second = twistedTable(3);
    for (size_t i = 0; i < second.size(); ++i)
        if (i % 4 != 3)
            second[i] = 1.0f - second[i] * 0.5f;
    const Lut secondLut = makeLut(second, 3, 0.0f, 2.0f);

    auto instance = createInstance();
    choose(*instance, path);
    ASSERT_TRUE(rendersThrough(*instance, first));

    // The host writes another stored LUT, as undo or a pasted value would.
    instance->param("lut").setString(storedTextOf(second));
    instance->param("dimSize").setInt(3);
    instance->param("ir1").setDouble(2.0);
    // A change reported as the plug-in's own edit is ignored. The new values sit in the parameters
    // unloaded, and rendering still goes through the first LUT.
    EXPECT_EQ(instance->changeParam("lut", kOfxChangePluginEdited), kOfxStatOK);
    EXPECT_TRUE(rendersThrough(*instance, first)) << "a plug-in edit never reloads";
    // A change with the default reason, here on dimSize, makes the plug-in read lut, size and
    // range together. That gives the N=3 table over 0..2.
    EXPECT_EQ(instance->changeParam("dimSize"), kOfxStatOK);
    EXPECT_TRUE(rendersThrough(*instance, secondLut)) << "the pending reload waits for the next user edit";

    // A user change of lut itself also reloads, this time back to N=5 with ir1 at 1.0.
    instance->param("lut").setString(storedTextOf(twistedTable(5)));
    instance->param("dimSize").setInt(5);
    instance->param("ir1").setDouble(1.0);
    EXPECT_EQ(instance->changeParam("lut"), kOfxStatOK);
    EXPECT_TRUE(rendersThrough(*instance, makeLut(twistedTable(5), 5)));
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(StoredLut, ResetDropsTheLutAndEmptiesWhatIsStored)
{
    const std::string path = dir.file("look.cube");
    writeCubeFile(path, twistedTable(4), 4, 0.0f, 2.0f);
    auto instance = createInstance();
    choose(*instance, path);
    ASSERT_EQ(instance->param("dimSize").getInt(), 4);

    // lutbutton is Reset. It drops the LUT, empties lut, preset and the file label, and sets the
    // size to 0. ir0 and ir1 are left as they were.
    press(*instance, "lutbutton");
    EXPECT_TRUE(rendersSource(*instance));
    EXPECT_EQ(text(*instance, "lut"), "");
    EXPECT_EQ(text(*instance, "preset"), "");
    EXPECT_EQ(text(*instance, "lutedittext"), "");
    EXPECT_EQ(text(*instance, "presetInfo"), "No preset");
    EXPECT_EQ(instance->param("dimSize").getInt(), 0);
    EXPECT_EQ(instance->param("ir1").getDouble(), 2.0) << "the input range is kept";

    press(*instance, "lutblend");  // a later user edit reads the emptied parameters
    EXPECT_TRUE(rendersSource(*instance));
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(StoredLut, LutManagerCallbacksMakeTheirLutCurrent)
{
    const std::string path = dir.file("picked.cube");
    writeCubeFile(path, twistedTable(3), 3);
    auto instance = createInstance();
    GainPlugin& plugin = EffectTest::plugin(*instance);

    const std::vector<float> online = identityTable(6);
    // The online LUT arrives with its display path and preset text, which are stored as given. Its
    // table goes into lut and its N into dimSize.
    plugin.onOnlineLutChosen(makeLut(online, 6), "Top/Folder/Neutral", "5 YWJjZGU=");
    // The callback's parameter writes reach the instance only when delivered, so the labels are
    // checked after this.
    instance->deliverPluginEdits();
    EXPECT_EQ(text(*instance, "lutedittext"), "Top/Folder/Neutral");
    EXPECT_EQ(text(*instance, "preset"), "5 YWJjZGU=");
    EXPECT_TRUE(base64_decode(text(*instance, "lut")) == bytesOf(online));
    EXPECT_EQ(instance->param("dimSize").getInt(), 6);
    // presetInfo holds the size and a timestamp made of digit groups, so it is matched by pattern
    // rather than compared.
    EXPECT_TRUE(std::regex_match(text(*instance, "presetInfo"),
                                 std::regex(R"(Dim:6 Size:0k \d\d-\d\d-\d{4} \d\d-\d\d-\d\d)")));
    EXPECT_TRUE(rendersThrough(*instance, makeLut(online, 6)));

    // A failed download keeps the LUT but takes the name and preset.
    plugin.onOnlineLutChosen(Lut(), "Top/Folder/Broken", "0 ");
    EXPECT_EQ(text(*instance, "lutedittext"), "Top/Folder/Broken");
    EXPECT_EQ(text(*instance, "preset"), "0 ");
    EXPECT_EQ(instance->param("dimSize").getInt(), 6);
    EXPECT_TRUE(rendersThrough(*instance, makeLut(online, 6)));

    // A file after an online LUT with a preset has none.
    plugin.onLutFileChosen(path);
    EXPECT_EQ(text(*instance, "lutedittext"), path);
    EXPECT_EQ(text(*instance, "preset"), "");
    EXPECT_EQ(text(*instance, "presetInfo"), "Dim:3 No Preset");
    EXPECT_TRUE(rendersThrough(*instance, makeLut(tableOfFile(path), 3)));

    // A file that holds no LUT keeps the current one, stored again.
    writeFile(dir.file("empty.cube"), "LUT_3D_SIZE x\n");
    plugin.onLutFileChosen(dir.file("empty.cube"));
    EXPECT_EQ(text(*instance, "lutedittext"), dir.file("empty.cube"));
    EXPECT_EQ(instance->param("dimSize").getInt(), 3);
    EXPECT_TRUE(rendersThrough(*instance, makeLut(tableOfFile(path), 3)));
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

// A host that refuses one write of a command's row: every other write still happens, so the
// labels and the stored LUT describe the LUT that renders.
TEST_F(StoredLut, WriteTheHostRefusesLeavesTheOthersOfTheCommand)
{
    const std::string path = dir.file("picked.cube");
    writeCubeFile(path, twistedTable(3), 3);
    const std::vector<float> online = identityTable(5);
    auto instance = createInstance();
    GainPlugin& plugin = EffectTest::plugin(*instance);
    // From here on every write of preset fails with kOfxStatErrUnsupported. The five commands
    // below run in order on one instance.
    host().refuseCalls("paramSetValue", "preset", kOfxStatErrUnsupported);

    const struct {
        const char* what;
        std::function<void()> command;
        std::string name;
        int n;
        std::string presetInfo;  // its start
    } cases[] = {
        {"file chosen in the LUT Manager", [&] { plugin.onLutFileChosen(path); }, path, 3, "Dim:3 "},
        {"online LUT chosen in the LUT Manager",
         [&] { plugin.onOnlineLutChosen(makeLut(online, 5), "Top/Online", "5 YWJjZGU="); }, "Top/Online", 5, "Dim:5 "},
        {"Reset", [&] { press(*instance, "lutbutton"); }, "", 0, "No preset"},
        {"Choose file", [&] { choose(*instance, path); }, path, 3, "Dim:3 "},
        {"Next", [&] { press(*instance, "next"); }, path, 3, "Dim:3 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.command();
        // Delivered after each command, so each case checks the parameters as the host holds them.
        instance->deliverPluginEdits();
        EXPECT_EQ(text(*instance, "lutedittext"), c.name);
        EXPECT_EQ(instance->param("dimSize").getInt(), c.n);
        // Only the start is compared, since a size and timestamp may follow Dim:N.
        EXPECT_EQ(text(*instance, "presetInfo").substr(0, c.presetInfo.size()), c.presetInfo);
        if (c.n == 0)
            EXPECT_TRUE(rendersSource(*instance));
        else
            EXPECT_TRUE(rendersThrough(*instance, c.n == 3 ? makeLut(tableOfFile(path), 3) : makeLut(online, 5)));
    }
}

// The shared image file, whose words a test reads and writes in place.
const std::string kImageFile = std::string(huemillTempDir()) + "$LutSharedImage$";

TEST_F(StoredLut, PresetTheDesktopApplicationSavedIsPickedUp)
{
    const std::string path = dir.file("look.cube");
    writeCubeFile(path, twistedTable(2), 2);
    auto instance = createInstance();
    const int id = EffectTest::plugin(*instance).getPluginId();
    // The preset is looked up by plugin id in the temp directory. The diagnostic file named beside
    // it receives the encoded preset.
    const std::string presetFile = std::string(huemillTempDir()) + "LutPreset" + std::to_string(id) + ".luc";
    const std::string diagnostic =
        std::string(huemillTempDir()) + "base64frompreset_store" + std::to_string(id) + ".uue";
    std::string presetBytes(2048, '\0');
    // 7 shares no factor with 256, so every run of 256 bytes holds each byte value exactly once,
    // zero included.
    for (size_t i = 0; i < presetBytes.size(); ++i)
        presetBytes[i] = char(i * 7 + 3);
    writeFile(presetFile, presetBytes);
    const std::string encoded =
        base64_encode(reinterpret_cast<const unsigned char*>(presetBytes.data()), unsigned(presetBytes.size()));

    // A 1 in presetSaved announces a saved preset; the next choose takes it and clears the word.
    writeWordAt(kImageFile, offsetof(ImageMapping, presetSaved), 1);
    choose(*instance, path);
    // The preset is stored as its byte count, a space and the base64 of its bytes. The 2048 bytes
    // show in presetInfo as Size:2k.
    EXPECT_EQ(text(*instance, "preset"), "2048 " + encoded);
    EXPECT_TRUE(std::regex_match(text(*instance, "presetInfo"),
                                 std::regex(R"(Dim:2 Size:2k \d\d-\d\d-\d{4} \d\d-\d\d-\d\d)")))
        << text(*instance, "presetInfo");
    EXPECT_EQ(wordAt(kImageFile, offsetof(ImageMapping, presetSaved)), 0);
    // lock reads 0 after the pickup, so the shared file is not left held.
    EXPECT_EQ(wordAt(kImageFile, offsetof(ImageMapping, lock)), 0);
    EXPECT_EQ(readFile(diagnostic), encoded);
    EXPECT_EQ(readFile(presetFile), presetBytes) << "the preset file is left as it was";

    // Without the announcement the file is not taken.
    choose(*instance, path);
    EXPECT_EQ(text(*instance, "preset"), "");

    // Announced but missing: only the announcement is cleared.
    std::remove(presetFile.c_str());
    writeWordAt(kImageFile, offsetof(ImageMapping, presetSaved), 1);
    choose(*instance, path);
    EXPECT_EQ(text(*instance, "preset"), "");
    EXPECT_EQ(text(*instance, "presetInfo"), "Dim:2 No Preset");
    EXPECT_EQ(wordAt(kImageFile, offsetof(ImageMapping, presetSaved)), 0);
    EXPECT_EQ(wordAt(kImageFile, offsetof(ImageMapping, lock)), 0);
    // Only the diagnostic is left to remove, since the preset file was removed above.
    std::remove(diagnostic.c_str());
}

// Files whose reading fails part-way, as on a share whose server went away: what was read is never
// taken for the whole. A LUT file is no LUT, so the current one stays; a preset is not picked up.
TEST_F(StoredLut, FilesWhoseReadFailsAreNotTaken)
{
    const std::string current = dir.file("current.cube");
    writeCubeFile(current, twistedTable(3), 3);
    const std::string cube = dir.file("large.cube");
    const std::string threeDl = dir.file("large.3dl");
    writeCubeFile(cube, twistedTable(33), 33);
    write3dlFile(threeDl, twistedTable(33), 33);
    auto instance = createInstance();
    choose(*instance, current);

    // Each format's reader is tried in turn. The N=3 LUT chosen first must survive both failed
    // reads.
    for (const std::string& path : {cube, threeDl}) {
        SCOPED_TRACE(path);
        FailingReads failing(path, 2);
        if (!failing.available())
            GTEST_SKIP() << "failing reads need fanotify (root)";
        choose(*instance, path);
        EXPECT_EQ(instance->param("dimSize").getInt(), 3);
        EXPECT_TRUE(rendersThrough(*instance, makeLut(tableOfFile(current), 3)));
    }

    const int id = EffectTest::plugin(*instance).getPluginId();
    const std::string presetFile = std::string(huemillTempDir()) + "LutPreset" + std::to_string(id) + ".luc";
    const std::string diagnostic =
        std::string(huemillTempDir()) + "base64frompreset_store" + std::to_string(id) + ".uue";
    // Removed first, so its absence afterwards shows that nothing of the preset was written.
    std::remove(diagnostic.c_str());
    writeFile(presetFile, std::string(10000, 'p'));
    writeWordAt(kImageFile, offsetof(ImageMapping, presetSaved), 1);
    {
        // The failing reads end with this scope, so the preset file is read back normally below.
        FailingReads failing(presetFile, 1);
        choose(*instance, current);
    }
    EXPECT_EQ(text(*instance, "preset"), "");
    EXPECT_EQ(text(*instance, "presetInfo"), "Dim:3 No Preset");
    EXPECT_FALSE(fileExists(diagnostic)) << "nothing of the preset is stored";
    EXPECT_EQ(readFile(presetFile), std::string(10000, 'p')) << "the preset file is left as it was";
    std::remove(presetFile.c_str());
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

}  // namespace
