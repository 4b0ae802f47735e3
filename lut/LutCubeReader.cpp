// The .cube reader: a header pass for the keywords and the embedded block, then a data pass.
#include <string>
#include <string_view>
#include <vector>

#include "lut/Lut.h"
#include "lut/LutNumbers.h"
#include "lut/LutTextLines.h"
#include "lut/TableBudget.h"
#include "support/StringUtils.h"

namespace {

struct CubeHeader {
    int dimSize = 0;
    float inputRange0 = 0.0f;
    float inputRange1 = 1.0f;
};

// A field read as a double from its start; 0.0 when it does not begin with a number.
double leadingNumber(const std::string& field)
{
    double value = 0.0;
    readNumber(field.data(), field.data() + field.size(), value);
    return value;
}

// "LUT_3D_SIZE N" and "LUT_3D_INPUT_RANGE MIN MAX", fields cut at single blanks. A size that
// is not a number, or does not fit an int, throws the standard conversion error.
void readKeyword(std::string_view line, CubeHeader& header)
{
    // Both keywords begin with 'L': every other line, the data above all, stops here.
    if (line.empty() || line[0] != 'L')
        return;
    const bool size = beginsWith(line, "LUT_3D_SIZE");
    const bool range = beginsWith(line, "LUT_3D_INPUT_RANGE");
    if (!size && !range)
        return;
    const std::vector<std::string> fields = split(std::string(line), ' ');
    if (fields.size() == 2 && size) {
        header.dimSize = std::stoi(fields[1]);
    } else if (fields.size() == 3 && range) {
        header.inputRange0 = float(leadingNumber(fields[1]));
        header.inputRange1 = float(leadingNumber(fields[2]));
    }
}

// With skipBlob the pass stops at the block's marker line.
CubeHeader readHeader(LineReader& lines, bool skipBlob, EmbeddedBlock& block)
{
    CubeHeader header;
    std::string_view line;
    while (lines.next(line)) {
        readKeyword(line, header);
        if (block.isOpen()) {
            block.append(line);
        } else if (block.openAt(line) && skipBlob) {
            break;
        }
    }
    return header;
}

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool startsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// A data line holds three numbers separated by runs of blanks or tabs (a trailing '\r' is
// white space too) and no '#'; the first starts with a digit, a sign or a point. Numbers
// that cannot be read are 0.
bool cutDataLine(std::string_view line, float rgb[3])
{
    if (line.empty() || holdsHash(line))
        return false;
    const std::size_t end = line.back() == '\r' ? line.size() - 1 : line.size();
    std::size_t starts[3] = {};
    int fields = 0;
    for (std::size_t i = 0;;) {
        while (i < end && isBlankOrTab(line[i]))
            ++i;
        if (i == end)
            break;
        if (fields == 3)
            return false;
        starts[fields++] = i;
        while (i < end && !isBlankOrTab(line[i]))
            ++i;
    }
    if (fields != 3 || !startsNumber(line[starts[0]]))
        return false;
    // Each number is read from its field's start to the end of the line, as strtof reads it.
    const char* const lineEnd = line.data() + line.size();
    for (int c = 0; c < 3; ++c) {
        rgb[c] = 0.0f;
        readNumber(line.data() + starts[c], lineEnd, rgb[c]);
    }
    return true;
}

// Fills the table from the first N³ data lines, in file order.
void readData(LineReader& lines, float* table, std::size_t entries)
{
    std::string_view line;
    std::size_t k = 0;
    while (k < entries && lines.next(line)) {
        if (cutDataLine(line, table + 4 * k))
            ++k;
    }
}

}  // namespace

Lut Lut::loadFromFileCUBE(std::string path, std::string& blob, bool skipBlob, const BudgetedReads* reads)
{
    const std::string file = unquotedLutPath(std::move(path));
    CubeHeader header;
    {
        LineReader lines(file, lutLineLimit(skipBlob), reads);
        if (!lines.isOpen())
            return Lut();
        EmbeddedBlock block;
        header = readHeader(lines, skipBlob, block);
        if (lines.failed())
            return Lut();
        if (!skipBlob)
            blob = block.text();
    }
    if (header.dimSize < 1 || header.dimSize > kMaxLutDimSize)
        return Lut();

    LineReader lines(file, lutLineLimit(skipBlob), reads);
    if (!lines.isOpen())
        return Lut();
    std::shared_ptr<float[]> table = makeLutTable(header.dimSize, reads);
    if (!table)
        return Lut();
    const std::size_t n = std::size_t(header.dimSize);
    readData(lines, table.get(), n * n * n);
    if (lines.failed())
        return Lut();
    return Lut(std::move(table), header.dimSize, header.inputRange0, header.inputRange1, file);
}
