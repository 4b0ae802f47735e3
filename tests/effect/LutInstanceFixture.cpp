/*
 * Writes LUT tables to .cube and .3dl text files, reads them back through the product's Lut
 * reader, and drives the LutInstanceTest fixture's instance. Tables are flat vectors of four
 * floats per entry with red varying fastest, and the writers keep only the first three of each.
 * choose scripts zenity's answer before pressing the file button, and the render checks compare a
 * render of the gradient source with an expected image.
 */
#include "tests/effect/LutInstanceFixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lut/Lut.h"
#include "support/StringUtils.h"

namespace {

std::string lineOf(const char* format, double a, double b, double c)
{
    // Output longer than 127 characters is cut by snprintf; each line written here is far shorter.
    char line[128];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

}  // namespace

void writeCubeFile(const std::string& path, const std::vector<float>& table, int n, float inputRange0,
                   float inputRange1)
{
    std::string text = "TITLE \"test\"\nLUT_3D_SIZE " + std::to_string(n) + "\n";
    // The range line is written only when the range differs from 0..1; the third value passed is
    // not used by this format.
    if (inputRange0 != 0.0f || inputRange1 != 1.0f)
        text += lineOf("LUT_3D_INPUT_RANGE %.6f %.6f\n", inputRange0, inputRange1, 0);
    // Each entry spans four floats, so entry i starts at 4 * i; with n = 2 that is 8 entries read
    // from 32 floats.
    const size_t entries = size_t(n) * n * n;
    for (size_t i = 0; i < entries; ++i)
        text += lineOf("%.6f %.6f %.6f\n", table[4 * i], table[4 * i + 1], table[4 * i + 2]);
    writeFile(path, text);
}

void write3dlFile(const std::string& path, const std::vector<float>& table, int n)
{
    std::string text;
    // The mesh line spreads n integer values over 0..1023: n = 6 gives 0 204 409 613 818 1023.
    for (int i = 0; i < n; ++i)
        text += std::to_string(i * 1023 / (n - 1)) + (i + 1 < n ? " " : "\n");
    // Blue varies fastest in the file.
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b) {
                // The table is indexed with red fastest, so the entry for (r, g, b) sits at b*n*n
                // + g*n + r, while the loop order writes blue fastest.
                const float* e = &table[(size_t(b) * n * n + size_t(g) * n + r) * 4];
                // Values are scaled to 12-bit codes and rounded: 0.5 becomes round(2047.5) = 2048.
                text += lineOf("%.0f %.0f %.0f\n", std::round(e[0] * 4095.0f), std::round(e[1] * 4095.0f),
                               std::round(e[2] * 4095.0f));
            }
    writeFile(path, text);
}

std::vector<float> tableOfFile(const std::string& path, int* n, float* inputRange0, float* inputRange1)
{
    std::string blob;
    // The last argument is 1 for paths ending in .3dl and 0 for the rest.
    const Lut lut = Lut::loadFromFile(path, blob, true, ends_with(path, ".3dl") ? 1 : 0);
    // Outputs are filled before the size check, so a caller gets the reader's values even when the
    // table comes back empty.
    if (n)
        *n = lut.getDimSize();
    if (inputRange0)
        *inputRange0 = lut.getInputRange0();
    if (inputRange1)
        *inputRange1 = lut.getInputRange1();
    if (lut.getDimSize() < 1)
        return {};
    // Copies n*n*n*4 floats from the reader's data, 32 for n = 2.
    const size_t floats = size_t(lut.getDimSize()) * lut.getDimSize() * lut.getDimSize() * 4;
    return std::vector<float>(lut.getData(), lut.getData() + floats);
}

void LutInstanceTest::TearDown()
{
    // Every call the host refused during the test becomes a separate failure.
    for (const testhost::RefusedCall& r : host().journal().refusedCalls())
        ADD_FAILURE() << "host refused " << r.function << " " << r.detail;
}

void LutInstanceTest::choose(testhost::Instance& instance, const std::string& path)
{
    // The scripted zenity prints the path with a newline and exits 0, as a confirmed file dialog
    // would, before the file button is pressed.
    desktop.zenity.setOutput(path + "\n");
    desktop.zenity.setExitCode(0);
    press(instance, "filebutton");
}

void LutInstanceTest::press(testhost::Instance& instance, const std::string& param)
{
    EXPECT_EQ(instance.changeParam(param), kOfxStatOK) << param;
}

std::string LutInstanceTest::text(testhost::Instance& instance, const std::string& param)
{
    return instance.param(param).getString();
}

void LutInstanceTest::expectStepsChangeNothing(testhost::Instance& instance, const std::string& current)
{
    instance.param("lutedittext").setString(current);
    // Counts the host's value writes after the text is set, so the Next and Previous presses alone
    // must add none.
    const size_t writes = host().journal().valueWrites().size();
    press(instance, "next");
    press(instance, "prev");
    EXPECT_EQ(host().journal().valueWrites().size(), writes) << current;
    EXPECT_EQ(text(instance, "lutedittext"), current);
}

::testing::AssertionResult LutInstanceTest::rendersThrough(testhost::Instance& instance, const Lut& lut)
{
    const auto output = renderCopy(instance, source);
    const testhost::TestImage expected = harness::expectedThroughLut(*source, lut, 1.0f);
    std::string why;
    // The render may differ by the rounding tolerance of the source's depth, whereas rendersSource
    // demands identical pixels.
    if (!output->samePixels(expected, &why, harness::roundingTolerance(source->depth())))
        return ::testing::AssertionFailure() << "not rendered through the LUT: " << why;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LutInstanceTest::rendersSource(testhost::Instance& instance)
{
    const auto output = renderCopy(instance, source);
    std::string why;
    if (!output->samePixels(*source, &why))
        return ::testing::AssertionFailure() << "not the source: " << why;
    return ::testing::AssertionSuccess();
}

std::string bytesOf(const std::vector<float>& table)
{
    // The floats' bytes in memory order, four per float.
    return std::string(reinterpret_cast<const char*>(table.data()), table.size() * sizeof(float));
}
