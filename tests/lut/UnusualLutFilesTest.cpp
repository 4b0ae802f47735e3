// Files under LUT names that are no LUTs and must not hold up or exhaust the reader: entries that
// are no regular files, a file without line ends, a file that grows while it is read, lines far
// longer than a LUT's, large embedded blocks and reads that fail part-way.
#include "lut/Lut.h"
#include "lut/LutTextLines.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/StringUtils.h"
#include "tests/testutil/FinishesInTime.h"
#include "tests/testutil/HeldReads.h"
#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/UnusualEntries.h"

namespace {

std::vector<std::string> linesLeft(LineReader& reader)
{
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line))
        lines.emplace_back(line);
    return lines;
}

std::vector<std::string> allLines(const std::string& path)
{
    LineReader reader(path);
    return linesLeft(reader);
}

std::string fileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// A 33-point table of several pieces of the file, with a block after it: .cube in 0..1 values,
// .3dl in 12-bit codes (blue fastest).
std::string largeLutText(bool cube)
{
    constexpr int n = 33;
    std::string text = cube ? "TITLE \"large\"\nLUT_3D_SIZE 33\n" : "";
    if (!cube) {
        for (int i = 0; i < n; ++i)
            text += std::to_string(i * 1023 / (n - 1)) + (i + 1 < n ? " " : "\n");
    }
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            for (int c = 0; c < n; ++c) {
                const int rgb[3] = {cube ? c : a, b, cube ? a : c};
                for (int k = 0; k < 3; ++k)
                    text += (cube ? std::to_string(rgb[k] / float(n - 1)) : std::to_string(rgb[k] * 4095 / (n - 1))) +
                            (k < 2 ? " " : "\n");
            }
    return text + "#64BLOB\n#" + std::string(300000, 'A') + "\n";
}

TEST(UnusualLutFiles, EndPromptlyWithTheEmptyLut)
{
    ScratchDir dir;
    std::vector<std::string> paths = makeUnusualLutEntries(dir.path());
    // One line of 8 MiB: a table's worth of reading, with no line end to stop at.
    for (const char* name : {"lineless.cube", "lineless.3dl"}) {
        writeFile(dir.file(name), std::string(8u << 20, '7'));
        paths.push_back(dir.file(name));
    }
    for (const std::string& path : paths)
        for (int type : {0, 1})
            for (bool skipBlob : {true, false}) {
                SCOPED_TRACE(path + " as type " + std::to_string(type) + (skipBlob ? ", skipping" : ""));
                const Lut lut = finishesInTime([&] {
                    std::string blob;
                    return Lut::loadFromFile(path, blob, skipBlob, type);
                });
                EXPECT_EQ(lut.getDimSize(), 0);
                EXPECT_EQ(lut.getData(), nullptr);
            }
}

TEST(UnusualLutFiles, AFileIsReadNoFurtherThanItsSizeWhenOpened)
{
    ScratchDir dir;
    const std::string path = dir.file("copying.cube");
    writeFile(path, "LUT_3D_SIZE 2\n0 0 0\n");
    LineReader reader(path);
    ASSERT_TRUE(reader.isOpen());
    writeFile(path, "LUT_3D_SIZE 2\n0 0 0\n1 1 1\nmore\n");  // the copy goes on after opening

    EXPECT_EQ(linesLeft(reader), (std::vector<std::string>{"LUT_3D_SIZE 2", "0 0 0"}));
}

TEST(UnusualLutFiles, LinesOfEveryLengthAreCutWhole)
{
    // Lengths around the reader's piece size and far beyond it, short lines between them, a
    // '\r' kept, and a last line without an end.
    std::vector<std::string> expected;
    std::string text;
    int fill = 0;
    for (std::size_t length : {0u, 1u, 262143u, 262144u, 262145u, 3u, 700000u, 0u, 524288u, 2u}) {
        std::string line;
        for (std::size_t i = 0; i < length; ++i)
            line += char('a' + (fill++ % 26));
        expected.push_back(line);
        text += line + "\n";
    }
    expected.push_back("0 0 0\r");
    expected.push_back("last");
    text += "0 0 0\r\nlast";

    ScratchDir dir;
    writeFile(dir.file("lines.cube"), text);
    EXPECT_EQ(allLines(dir.file("lines.cube")), expected);

    writeFile(dir.file("ends.cube"), "a\n\n");
    EXPECT_EQ(allLines(dir.file("ends.cube")), (std::vector<std::string>{"a", ""}));
    writeFile(dir.file("empty.cube"), "");
    EXPECT_TRUE(allLines(dir.file("empty.cube")).empty());
}

TEST(UnusualLutFiles, ALineBeyondTheLimitEndsTheReadingAsAFailure)
{
    const std::size_t limit = 300000;  // beyond the reader's piece size
    const std::string atLimit(limit, 'a'), beyond(limit + 1, 'b');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        bool failed;
    } cases[] = {
        {"lines up to the limit", "x\n" + atLimit + "\n" + atLimit, {"x", atLimit, atLimit}, false},
        {"a longer line", "x\n" + beyond + "\nlast\n", {"x"}, true},
        {"a longer last line without an end", atLimit + "\n" + beyond, {atLimit}, true},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("lines.cube"), c.text);
        LineReader reader(dir.file("lines.cube"), limit);
        EXPECT_EQ(linesLeft(reader), c.lines);
        EXPECT_EQ(reader.failed(), c.failed);
    }
}

// A reader that skips the block gives up on a line longer than any LUT line (the file is no
// LUT); one that keeps the block reads lines of any length.
TEST(UnusualLutFiles, ALineBeyondTheLimitIsNoLutWhenTheBlockIsSkipped)
{
    const std::string beyond = "#" + std::string(kLutLineLimit, 'x') + "\n";
    std::string cubeData, dlMesh = "0 204 409 614 818 1023\n", dlData;
    for (int i = 0; i < 8; ++i)
        cubeData += "0.5 0.5 0.5\n";
    for (int i = 0; i < 6 * 6 * 6; ++i)
        dlData += "512 512 512\n";
    const std::string cubeTable = "LUT_3D_SIZE 2\n" + cubeData;
    const struct {
        const char* name;
        std::string file, text;
        int skipping, keeping;  // edge lengths with the block skipped and kept
        std::size_t blockSize;  // of the block kept
    } cases[] = {
        {"cube header line", "a.cube", "LUT_3D_SIZE 2\n" + beyond + cubeData, 0, 2, 0},
        {"cube line after the table", "a.cube", cubeTable + beyond, 0, 2, 0},
        {"cube block line after the table", "a.cube", cubeTable + "#64BLOB\n" + beyond, 2, 2, kLutLineLimit},
        {"3dl line before the mesh", "a.3dl", beyond + dlMesh + dlData, 0, 6, 0},
        {"3dl line among the data", "a.3dl", dlMesh + "512 512 512\n" + beyond + dlData, 0, 6, 0},
        {"3dl block line after the table", "a.3dl", dlMesh + dlData + "#64BLOB\n" + beyond, 6, 6, kLutLineLimit},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.file(c.file);
        writeFile(path, c.text);
        const int type = ends_with(c.file, ".cube") ? 0 : 1;
        std::string blob = "caller's";
        EXPECT_EQ(Lut::loadFromFile(path, blob, true, type).getDimSize(), c.skipping) << c.name;
        EXPECT_EQ(blob, "caller's") << c.name;
        EXPECT_EQ(Lut::loadFromFile(path, blob, false, type).getDimSize(), c.keeping) << c.name;
        EXPECT_EQ(blob.size(), c.blockSize) << c.name;
    }
}

TEST(UnusualLutFiles, OversizedAndBlockHeavyFilesAreNoLutsWhenTheBlockIsSkipped)
{
    ScratchDir dir;
    const std::vector<std::string> paths = makeOversizedLutFiles(dir.path(), kLutLineLimit + 1);
    // What a reader that keeps the block finds in a file of its own format.
    const std::map<std::string, int> tableBehindTheBlock = {{"block-first.cube", 2}, {"block-first.3dl", 6}};
    for (const std::string& path : paths)
        for (int type : {0, 1})
            for (bool skipBlob : {true, false}) {
                const std::string name = fileName(path);
                SCOPED_TRACE(name + " as type " + std::to_string(type) + (skipBlob ? ", skipping" : ""));
                const auto table = tableBehindTheBlock.find(name);
                const bool ownFormat = ends_with(name, type == 0 ? ".cube" : ".3dl");
                const int expected =
                    !skipBlob && ownFormat && table != tableBehindTheBlock.end() ? table->second : 0;
                std::string blob;
                EXPECT_EQ(Lut::loadFromFile(path, blob, skipBlob, type).getDimSize(), expected);
            }
}

// A share whose server went away, or a bad sector, fails a read part-way through the file: what
// was read before is never taken for the whole file, in either pass of the .cube reader (the
// header pass reads the whole file, then the data pass reads the table) nor in the .3dl reader.
TEST(UnusualLutFiles, AReadThatFailsIsNoLut)
{
    ScratchDir dir;
    for (const char* name : {"large.cube", "large.3dl"}) {
        const std::string path = dir.file(name);
        writeFile(path, largeLutText(ends_with(name, ".cube")));
        const int type = ends_with(name, ".cube") ? 0 : 1;
        for (bool skipBlob : {true, false}) {
            int reads = 0;
            {
                FailingReads none(path, std::numeric_limits<int>::max());
                if (!none.available())
                    GTEST_SKIP() << "failing reads need fanotify (root)";
                std::string blob;
                ASSERT_EQ(Lut::loadFromFile(path, blob, skipBlob, type).getDimSize(), 33) << name;
                reads = none.reads();
                ASSERT_GE(reads, 2) << name << ": the table must take several reads";
            }
            for (int failing = 1; failing <= reads; ++failing) {
                SCOPED_TRACE(std::string(name) + (skipBlob ? ", skipping" : "") + ", reads failing from " +
                             std::to_string(failing) + " of " + std::to_string(reads));
                FailingReads failingReads(path, failing);
                std::string blob = "caller's";
                const Lut lut = Lut::loadFromFile(path, blob, skipBlob, type);
                EXPECT_EQ(lut.getDimSize(), 0);
                EXPECT_EQ(lut.getData(), nullptr);
            }
        }
    }
}

}  // namespace
