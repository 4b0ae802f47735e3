// The .cube reader: a header pass for the keywords and the embedded block, then a data pass.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "lut/Lut.h"
#include "lut/LutTextLines.h"
#include "support/StringUtils.h"

namespace {

struct CubeHeader {
    int dimSize = 0;
    float inputRange0 = 0.0f;
    float inputRange1 = 1.0f;
};

// Lines made only of blanks, signs, points and digits are data, never keywords.
bool mayBeKeywordLine(const std::string& line)
{
    return line.find_first_not_of(" -.0123456789") != std::string::npos;
}

// "LUT_3D_SIZE N" and "LUT_3D_INPUT_RANGE MIN MAX", fields cut at single blanks. A size that
// is not a number, or does not fit an int, throws the standard conversion error.
void readKeyword(const std::string& line, CubeHeader& header)
{
    const std::vector<std::string> fields = split(line, ' ');
    if (fields.size() == 2 && beginsWith(line, "LUT_3D_SIZE")) {
        header.dimSize = std::stoi(fields[1]);
    } else if (fields.size() == 3 && beginsWith(line, "LUT_3D_INPUT_RANGE")) {
        header.inputRange0 = float(std::strtod(fields[1].c_str(), nullptr));
        header.inputRange1 = float(std::strtod(fields[2].c_str(), nullptr));
    }
}

// With skipBlob the pass stops at the block's marker line.
CubeHeader readHeader(std::istream& in, bool skipBlob, EmbeddedBlock& block)
{
    CubeHeader header;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && mayBeKeywordLine(line))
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
bool cutDataLine(const std::string& line, float rgb[3])
{
    if (line.empty() || holdsHash(line))
        return false;
    const std::size_t end = line.back() == '\r' ? line.size() - 1 : line.size();
    const char* starts[3] = {};
    int fields = 0;
    for (std::size_t i = 0;;) {
        while (i < end && isBlankOrTab(line[i]))
            ++i;
        if (i == end)
            break;
        if (fields == 3)
            return false;
        starts[fields++] = line.c_str() + i;
        while (i < end && !isBlankOrTab(line[i]))
            ++i;
    }
    if (fields != 3 || !startsNumber(starts[0][0]))
        return false;
    for (int c = 0; c < 3; ++c) {
        char* stop = nullptr;
        const float v = std::strtof(starts[c], &stop);
        rgb[c] = stop == starts[c] ? 0.0f : v;
    }
    return true;
}

// Fills the table from the first N³ data lines, in file order.
void readData(std::istream& in, float* table, std::size_t entries)
{
    std::string line;
    std::size_t k = 0;
    while (k < entries && std::getline(in, line)) {
        if (cutDataLine(line, table + 4 * k))
            ++k;
    }
}

}  // namespace

Lut Lut::loadFromFileCUBE(std::string path, std::string& blob, bool skipBlob)
{
    const std::string file = unquotedLutPath(std::move(path));
    CubeHeader header;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in.is_open())
            return Lut();
        EmbeddedBlock block;
        header = readHeader(in, skipBlob, block);
        if (!skipBlob)
            blob = block.text();
    }
    if (header.dimSize < 1 || header.dimSize > kMaxLutDimSize)
        return Lut();

    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return Lut();
    std::shared_ptr<float[]> table = makeLutTable(header.dimSize);
    if (!table)
        return Lut();
    const std::size_t n = std::size_t(header.dimSize);
    readData(in, table.get(), n * n * n);
    return Lut(std::move(table), header.dimSize, header.inputRange0, header.inputRange1, file);
}
