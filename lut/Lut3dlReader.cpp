// The .3dl reader: a mesh line gives the edge length, then 10- or 12-bit codes, blue fastest.
#include <string>
#include <string_view>
#include <vector>

#include "lut/Lut.h"
#include "lut/LutTextLines.h"
#include "lut/TableBudget.h"
#include "support/StringUtils.h"

namespace {

constexpr float kTenBitMax = 1023.0f;
constexpr float kTwelveBitMax = 4095.0f;

// The mesh line: at least six non-empty fields, cut at single blanks; their count is N.
// Returns 0 for any other line.
int meshEdgeLength(std::string_view line)
{
    if (line.empty() || holdsHash(line))
        return 0;
    const std::vector<std::string> fields = split(std::string(line), ' ');
    if (fields.size() < 6)
        return 0;
    int count = 0;
    for (const std::string& field : fields)
        count += !field.empty() && field != "\r";
    return count >= 6 ? count : 0;
}

// A data line begins with a digit, holds no '#' and at least two blanks.
bool cutDataLine(std::string_view line, float rgb[3])
{
    if (line.empty() || holdsHash(line) || !beginsWithDigit(line) || blankCount(line) < 2)
        return false;
    readThreeNumbers(line, rgb);
    return true;
}

// Builds the table from the lines after the mesh. The k-th data line is the node with blue
// k mod N, green (k div N) mod N and red k div N².
class ThreeDLTable {
public:
    ThreeDLTable(int dimSize, const BudgetedReads* reads)
        : n(std::size_t(dimSize)), entries(n * n * n), table(makeLutTable(dimSize, reads)) {}

    bool allocated() const { return table != nullptr; }
    bool wantsData() const { return k < entries; }

    void take(const float rgb[3])
    {
        const std::size_t b = k % n, g = (k / n) % n, r = k / (n * n);
        float* entry = table.get() + 4 * (r + g * n + b * n * n);
        for (int c = 0; c < 3; ++c) {
            entry[c] = rgb[c];
            twelveBit = twelveBit || rgb[c] > kTenBitMax;
        }
        ++k;
    }

    // Codes become [0, 1] values: one value above 1023 anywhere makes the whole file 12-bit.
    std::shared_ptr<float[]> finish()
    {
        const float top = twelveBit ? kTwelveBitMax : kTenBitMax;
        for (std::size_t i = 0; i < entries; ++i)
            for (int c = 0; c < 3; ++c)
                table[4 * i + c] = table[4 * i + c] / top;
        return std::move(table);
    }

private:
    std::size_t n;
    std::size_t entries;
    std::size_t k = 0;
    bool twelveBit = false;
    std::shared_ptr<float[]> table;
};

}  // namespace

Lut Lut::loadFromFile3DL(std::string path, std::string& blob, bool skipBlob, const BudgetedReads* reads)
{
    const std::string file = unquotedLutPath(std::move(path));
    LineReader lines(file, lutLineLimit(skipBlob), reads);
    if (!lines.isOpen())
        return Lut();

    int dimSize = 0;
    std::unique_ptr<ThreeDLTable> table;
    EmbeddedBlock block;
    std::string_view line;
    while (lines.next(line)) {
        if (dimSize == 0) {
            const int meshN = meshEdgeLength(line);
            if (meshN > kMaxLutDimSize)
                return Lut();
            if (meshN > 0) {
                dimSize = meshN;
                table = std::make_unique<ThreeDLTable>(dimSize, reads);
                if (!table->allocated())
                    return Lut();
                continue;
            }
        }
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        const bool inData = table && table->wantsData();
        if (inData && cutDataLine(line, rgb))
            table->take(rgb);
        if (block.isOpen()) {
            block.append(line);
        } else if (!(table && table->wantsData()) && block.openAt(line) && skipBlob) {
            break;
        }
    }
    if (lines.failed())
        return Lut();
    if (!skipBlob)
        blob = block.text();
    if (dimSize == 0)
        return Lut();
    return Lut(table->finish(), dimSize, 0.0f, 1.0f, file);
}
