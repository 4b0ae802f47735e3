// Files under LUT names that are no LUTs and must not hold up or exhaust the reader: entries that
// are no regular files, a file without line ends, a file that grows while it is read.
#include "lut/Lut.h"
#include "lut/LutTextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testutil/FinishesInTime.h"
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

}  // namespace
