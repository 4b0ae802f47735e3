/*
 * Checks reading LUT files from disk into a Lut through the .cube reader, the 3DL reader and the
 * loadFromFile dispatcher, which picks between them by a type number. It also checks the optional
 * text block after a #64BLOB marker, which is returned through the blob string. Each case writes a
 * text into a scratch directory, loads it, and compares size, input range, chosen entries and
 * opaque alpha against a ReaderCase. The cases pin down which lines count as data, how sizes and
 * meshes are found, how 3DL integers are scaled and reordered, when the blob is filled, and that
 * failures give the empty Lut.
 */
#include "lut/Lut.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/testutil/ScratchDir.h"

namespace {

using Entry = std::array<float, 3>;

// entries lists only the indices to check; the other entries only need alpha 1.
struct ReaderCase {
    const char* name;
    std::string text;
    int expectedN;  // 0: the empty Lut
    std::vector<std::pair<int, Entry>> entries = {};
    float range0 = 0.0f;
    float range1 = 1.0f;
};

// Eight data lines for an edge length of 2, entry i holding (i/10, i/100, i/1000).
std::string eightLines(const char* eol = "\n")
{
    // to_string prints six decimals, so entry 3 is "0.300000 0.030000 0.003000".
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += std::to_string(i / 10.0) + " " + std::to_string(i / 100.0) + " " + std::to_string(i / 1000.0) + eol;
    return text;
}

std::vector<std::pair<int, Entry>> eightEntries()
{
    std::vector<std::pair<int, Entry>> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back({i, {i / 10.0f, i / 100.0f, i / 1000.0f}});
    return entries;
}

void expectEntries(const Lut& lut, const ReaderCase& c)
{
    ASSERT_EQ(lut.getDimSize(), c.expectedN) << c.name;
    // An empty Lut has no data to check.
    if (c.expectedN == 0) {
        EXPECT_EQ(lut.getData(), nullptr) << c.name;
        return;
    }
    EXPECT_TRUE(lut.isLoaded()) << c.name;
    EXPECT_FLOAT_EQ(lut.getInputRange0(), c.range0) << c.name;
    EXPECT_FLOAT_EQ(lut.getInputRange1(), c.range1) << c.name;
    // Every entry, checked or not, must have alpha 1.0.
    const std::size_t entries = std::size_t(c.expectedN) * c.expectedN * c.expectedN;
    for (std::size_t i = 0; i < entries; ++i)
        EXPECT_EQ(lut.getData()[4 * i + 3], 1.0f) << c.name << " entry " << i;
    for (const auto& [index, rgb] : c.entries)
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_FLOAT_EQ(lut.getData()[4 * index + ch], rgb[ch]) << c.name << " entry " << index << " ch " << ch;
}

class LutReader : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text)
    {
        // All cases reuse one file name, so each write replaces the previous text.
        const std::string path = dir.file(name);
        writeFile(path, text);
        return path;
    }

    // Each case read through the dispatcher with the skip flag set, which leaves blob alone.
    void runCases(const std::vector<ReaderCase>& cases, const char* fileName, int type)
    {
        for (const ReaderCase& c : cases) {
            std::string blob = "untouched";
            const std::string path = write(fileName, c.text);
            // skip is true, so blob must stay "untouched". The path is recorded only for a
            // successful load.
            const Lut lut = Lut::loadFromFile(path, blob, true, type);
            expectEntries(lut, c);
            EXPECT_EQ(blob, "untouched") << c.name;
            if (c.expectedN > 0) {
                EXPECT_EQ(lut.getFilePath(), path) << c.name;
            }
        }
    }

    ScratchDir dir;
};

TEST_F(LutReader, CubeFiles)
{
    const std::string size2 = "LUT_3D_SIZE 2\n";
    // The size line needs exactly one blank after LUT_3D_SIZE. A data line needs exactly three
    // numbers, and entries fill in file order wherever the size line sits. Values are kept
    // unclamped, and an unreadable number gives 0. Entries without a line stay black, and surplus
    // lines are ignored.
    const std::vector<ReaderCase> cases = {
        {"title, size and eight lines", "TITLE \"warm\"\n" + size2 + eightLines(), 2, eightEntries()},
        {"CRLF line ends", "TITLE \"x\"\r\nLUT_3D_SIZE 2\r\n" + eightLines("\r\n"), 2, eightEntries()},
        {"two blanks in the size line", "LUT_3D_SIZE  2\n" + eightLines(), 0},
        {"no size line", eightLines(), 0},
        {"size 0", "LUT_3D_SIZE 0\n" + eightLines(), 0},
        {"negative size", "LUT_3D_SIZE -2\n" + eightLines(), 0},
        {"size above the bound", "LUT_3D_SIZE 256\n" + eightLines(), 0},
        {"later size overrides", "LUT_3D_SIZE 3\nLUT_3D_SIZE 2\n" + eightLines(), 2, eightEntries()},
        {"input range", size2 + "LUT_3D_INPUT_RANGE -0.1 1.5\n" + eightLines(), 2, eightEntries(), -0.1f, 1.5f},
        {"signs and leading points",
         size2 + "-0.25 .5 +1.5\n.125 -.75 1e-1\n",
         2,
         {{0, {-0.25f, 0.5f, 1.5f}}, {1, {0.125f, -0.75f, 0.1f}}, {2, {0, 0, 0}}}},
        {"tabs, runs of blanks and indentation",
         size2 + "0.1\t0.2\t0.3\n0.4  0.5   0.6\n  0.7 0.8 0.9\n\t1 0 1 \r\n0 0 1\n",
         2,
         {{0, {0.1f, 0.2f, 0.3f}}, {1, {0.4f, 0.5f, 0.6f}}, {2, {0.7f, 0.8f, 0.9f}}, {3, {1, 0, 1}}, {4, {0, 0, 1}}}},
        {"long numbers", size2 + "0.1234567890123456789012345678901234567890123456789012345678901234567890 "
                                 "0.5000000000000000000000000000000000000000000000000000000000000000000000 "
                                 "0.2500000000000000000000000000000000000000000000000000000000000000000000\n",
         2,
         {{0, {0.12345679f, 0.5f, 0.25f}}}},
        {"comments, keywords and short or long lines skipped",
         size2 + "# 9 9 9\nDOMAIN_MIN 0 0 0\n1 2\n1 2 3 4\n0.5 0.5 0.5 # note\n\n0.1 0.2 0.3\n",
         2,
         {{0, {0.1f, 0.2f, 0.3f}}, {1, {0, 0, 0}}}},
        {"data before the size line counts",
         "0.1 0.2 0.3\nLUT_3D_SIZE 2\n0.4 0.5 0.6\n",
         2,
         {{0, {0.1f, 0.2f, 0.3f}}, {1, {0.4f, 0.5f, 0.6f}}}},
        {"unreadable numbers are zero", size2 + "0.5 x 0.25\n", 2, {{0, {0.5f, 0.0f, 0.25f}}}},
        {"missing entries are black", size2 + "1 1 1\n", 2, {{0, {1, 1, 1}}, {1, {0, 0, 0}}, {7, {0, 0, 0}}}},
        {"more lines than entries", size2 + eightLines() + "0.9 0.9 0.9\n#64BLOB\n#AB\n", 2, eightEntries()},
        {"values kept as read", size2 + "1.5 -2 300\n", 2, {{0, {1.5f, -2.0f, 300.0f}}}},
    };
    // Type 0 selects the cube reader.
    runCases(cases, "case.cube", 0);
}

TEST_F(LutReader, ThreeDLFiles)
{
    std::string mesh17;
    // The mesh line holds 17 values, 0, 64, …, 960, 1023, and the number of mesh values gives N.
    for (int v = 0; v < 16; ++v)
        mesh17 += std::to_string(v * 64) + " ";
    mesh17 += "1023\n";
    const std::string mesh6 = "0 204 409 614 818 1023\n";
    // 216 lines for N = 6: line k holds (k, 2k, 3k), all 10-bit.
    std::string data6;
    for (int k = 0; k < 216; ++k)
        data6 += std::to_string(k) + " " + std::to_string(2 * k) + " " + std::to_string(3 * k) + "\n";
    // This is the expected entry for data line k under ten-bit scaling.
    auto tenBit = [](int k) { return Entry{k / 1023.0f, 2 * k / 1023.0f, 3 * k / 1023.0f}; };

    const std::vector<ReaderCase> cases = {
        {"seventeen-value mesh", mesh17 + "0 0 0\n", 17, {{0, {0, 0, 0}}}},
        {"blue varies fastest", mesh6 + data6, 6,
         {{0, tenBit(0)}, {36, tenBit(1)}, {6, tenBit(6)}, {1, tenBit(36)}, {215, tenBit(215)}}},
        {"header lines before the mesh", "3DMESH\nMesh 4 12\n" + mesh6 + data6, 6, {{36, tenBit(1)}}},
        {"mesh ending in CR", "0 204 409 614 818 1023\r\n1023 0 0\r\n", 6, {{0, {1, 0, 0}}}},
        {"five values, blank and CR is no mesh", "0 204 409 614 818 \r\n1023 0 0\n", 0},
        {"no mesh", "1 2 3\n4 5 6\n", 0},
        {"1023 is ten-bit", mesh6 + "1023 511 0\n", 6, {{0, {1.0f, 511 / 1023.0f, 0}}}},
        {"one 1024 makes it twelve-bit", mesh6 + "1023 511 0\n0 0 1024\n", 6,
         {{0, {1023 / 4095.0f, 511 / 4095.0f, 0}}, {36, {0, 0, 1024 / 4095.0f}}}},
        {"short, hashed and indented lines skipped", mesh6 + "1 2\n# 5 5 5\n 7 7 7\n5 6 7\n", 6,
         {{0, {5 / 1023.0f, 6 / 1023.0f, 7 / 1023.0f}}, {36, {0, 0, 0}}}},
        {"three blanks still data", mesh6 + "1  2 3\n", 6, {{0, {1 / 1023.0f, 2 / 1023.0f, 3 / 1023.0f}}}},
    };
    // Type 1 selects the 3DL reader.
    runCases(cases, "case.3dl", 1);
}

TEST_F(LutReader, ThreeDLMeshAboveTheBoundIsRefused)
{
    std::string mesh;
    // Each "1 " adds one mesh value, giving kMaxLutDimSize + 1 in all.
    for (int i = 0; i < kMaxLutDimSize + 1; ++i)
        mesh += "1 ";
    std::string blob;
    EXPECT_EQ(Lut::loadFromFile3DL(write("big.3dl", mesh + "\n1 2 3\n"), blob, false).getDimSize(), 0);
    // pop_back drops the trailing blank and resize drops " 1", leaving exactly kMaxLutDimSize
    // values.
    mesh.pop_back();
    mesh.resize(mesh.size() - 2);  // exactly the bound
    EXPECT_EQ(Lut::loadFromFile3DL(write("max.3dl", mesh + "\n1 2 3\n"), blob, false).getDimSize(),
              kMaxLutDimSize);
}

TEST_F(LutReader, EmbeddedBlock)
{
    // Block lines lose a leading '#' and are joined without separators, so "#AB" and "#CD" give
    // "ABCD". In the 3DL text, "CD" without a '#' still joins.
    const std::string cube = "LUT_3D_SIZE 2\n" + eightLines() + "#64BLOB\n#AB\n#CD\n";
    std::string dlData = "0 204 409 614 818 1023\n";
    for (int k = 0; k < 216; ++k)
        dlData += "1 2 3\n";
    const std::string dl = dlData + "#64BLOB\n#AB\nCD\n";
    struct Case {
        const char* name;
        std::string file;
        std::string text;
        bool skip;
        std::string blob;
        int n;
    };
    // With skip set, the blob keeps the caller's text. With skip off, it is replaced, with "" when
    // there is no block. When skipping, a marker before the size line or mesh ends the read with
    // size 0. When reading, every later line goes into the blob, yet the cube still gets size 2.
    // In a 3DL file, a marker after data lines does not start a block.
    const Case cases[] = {
        {"cube block read", "a.cube", cube, false, "ABCD", 2},
        {"cube block skipped", "a.cube", cube, true, "caller's", 2},
        {"cube without block", "a.cube", "LUT_3D_SIZE 2\n" + eightLines(), false, "", 2},
        {"cube marker before size, skipping", "a.cube", "#64BLOB\n#AB\nLUT_3D_SIZE 2\n" + eightLines(), true,
         "caller's", 0},
        {"cube marker before size, reading", "a.cube", "#64BLOB\n#AB\nLUT_3D_SIZE 2\n" + eightLines(), false,
         "ABLUT_3D_SIZE 2" + [] {
             std::string joined;
             for (int i = 0; i < 8; ++i)
                 joined += std::to_string(i / 10.0) + " " + std::to_string(i / 100.0) + " " +
                           std::to_string(i / 1000.0);
             return joined;
         }(),
         2},
        {"3dl block read", "a.3dl", dl, false, "ABCD", 6},
        {"3dl block skipped", "a.3dl", dl, true, "caller's", 6},
        {"3dl marker before mesh, skipping", "a.3dl", "#64BLOB\n" + dl, true, "caller's", 0},
        {"3dl marker among the data is none", "a.3dl", "0 204 409 614 818 1023\n1 2 3\n#64BLOB\n#AB\n", false, "",
         6},
    };
    for (const Case& c : cases) {
        std::string blob = "caller's";
        const std::string path = write(c.file, c.text);
        // c.file[2] is 'c' for "a.cube" and '3' for "a.3dl", which picks type 0 or 1.
        const Lut lut = Lut::loadFromFile(path, blob, c.skip, c.file[2] == 'c' ? 0 : 1);
        EXPECT_EQ(blob, c.blob) << c.name;
        EXPECT_EQ(lut.getDimSize(), c.n) << c.name;
    }
}

TEST_F(LutReader, BlockAfterTheDataDoesNotChangeTheTable)
{
    std::string blob;
    const std::string text = "LUT_3D_SIZE 2\n" + eightLines();
    const Lut plain = Lut::loadFromFileCUBE(write("p.cube", text), blob, false);
    const Lut withBlock = Lut::loadFromFileCUBE(write("b.cube", text + "#64BLOB\n#1 2 3\n4 5 6\n"), blob, false);
    // The block lines "1 2 3" and "4 5 6" are joined without a newline. The table must match the
    // plain one over all 2³·4 = 32 floats.
    EXPECT_EQ(blob, "1 2 34 5 6");
    ASSERT_EQ(withBlock.getDimSize(), 2);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(plain.getData()[i], withBlock.getData()[i]);
}

TEST_F(LutReader, QuotedPathsOpenTheUnquotedFile)
{
    const std::string path = write("my lut.cube", "LUT_3D_SIZE 2\n" + eightLines());
    std::string blob;
    // Surrounding quotes are dropped before the file is opened, and getFilePath holds the unquoted
    // path.
    const Lut lut = Lut::loadFromFile("\"" + path + "\"", blob, true, 0);
    EXPECT_EQ(lut.getDimSize(), 2);
    EXPECT_EQ(lut.getFilePath(), path);
    const std::string dl = write("my lut.3dl", "0 204 409 614 818 1023\n1 2 3\n");
    EXPECT_EQ(Lut::loadFromFile3DL("\"" + dl + "\"", blob, true).getFilePath(), dl);
}

TEST_F(LutReader, SizeThatIsNoIntegerThrowsTheConversionError)
{
    std::string blob;
    // Errors from converting the size text reach the caller: non-numeric text throws
    // invalid_argument, and a value beyond int throws out_of_range. Trailing text after the digits
    // ("2x") is ignored, while 2147483647 fits in an int but is above the bound, giving the empty
    // Lut.
    EXPECT_THROW(Lut::loadFromFileCUBE(write("a.cube", "LUT_3D_SIZE abc\n"), blob, true), std::invalid_argument);
    EXPECT_THROW(Lut::loadFromFileCUBE(write("b.cube", "LUT_3D_SIZE 99999999999\n"), blob, true), std::out_of_range);
    EXPECT_EQ(Lut::loadFromFileCUBE(write("c.cube", "LUT_3D_SIZE 2x\n" + eightLines()), blob, true).getDimSize(), 2);
    EXPECT_EQ(Lut::loadFromFileCUBE(write("d.cube", "LUT_3D_SIZE 2147483647\n"), blob, true).getDimSize(), 0);
}

TEST_F(LutReader, HostileFilesGiveTheEmptyLut)
{
    std::string noise;
    unsigned seed = 7;
    // This builds 64 KiB of fixed-seed noise; char(seed >> 16) keeps bits 16..23.
    for (int i = 0; i < 64 * 1024; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise += char(seed >> 16);
    }
    // A directory named like a cube file, a missing path and an empty file cover paths that are
    // not readable files or hold no data.
    std::filesystem::create_directory(dir.file("folder.cube"));
    const std::string paths[] = {write("noise.cube", noise), write("noise.3dl", noise), dir.file("folder.cube"),
                                 dir.file("missing.cube"), write("empty.cube", "")};
    for (const std::string& path : paths)
        for (int type : {0, 1}) {
            std::string blob = "kept";
            const Lut lut = Lut::loadFromFile(path, blob, true, type);
            EXPECT_EQ(lut.getDimSize(), 0) << path << " as " << type;
            EXPECT_EQ(lut.getData(), nullptr);
            EXPECT_FALSE(lut.isLoaded());
        }
    std::string blob = "kept";
    // Type 2 selects neither reader, so even a valid cube text gives the empty Lut.
    EXPECT_EQ(Lut::loadFromFile(write("ok.cube", "LUT_3D_SIZE 2\n"), blob, true, 2).getDimSize(), 0);
    // Opening fails here, so even with skip off the blob stays as it was.
    Lut::loadFromFileCUBE(dir.file("missing.cube"), blob, false);
    EXPECT_EQ(blob, "kept");
}

}  // namespace
