#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "lut/ColorLut.h"

class BudgetedReads;

// A LUT table: N³ entries of four floats (red, green, blue, 1.0). The entry for red cell r,
// green g and blue b has index r + g·N + b·N² (red varies fastest). Tables are filled once by
// their producer and then only read; every Lut and every render holding one keeps it alive.
using LutTable = std::shared_ptr<const float[]>;

// Largest edge length taken from files and downloaded bodies. Every lookup can serve it (the
// CPU lookups take N as an 8-bit count) and its table, 255³ × 16 bytes, can be allocated.
constexpr int kMaxLutDimSize = 255;

// Bytes of the table of an edge length in 1..kMaxLutDimSize.
constexpr std::size_t lutTableBytes(int dimSize)
{
    return std::size_t(dimSize) * std::size_t(dimSize) * std::size_t(dimSize) * 4 * sizeof(float);
}

// A writable table of N³ entries, each (0, 0, 0, 1), for a producer to fill. Null when N is
// outside 1..kMaxLutDimSize or the memory is not available. With reads, its bytes are first taken
// from their budget (waiting for room) and given back when the table is freed; null when the
// reads are cancelled first.
std::shared_ptr<float[]> makeLutTable(int dimSize, const BudgetedReads* reads = nullptr);

// One 3D LUT. Copies share the table; a Lut with getDimSize() below 1 means "no LUT".
class Lut {
public:
    Lut();
    Lut(LutTable data, int dimSize, float inputRange0, float inputRange1);
    Lut(LutTable data, int dimSize, float inputRange0, float inputRange1, std::string path);
    // Decodes a LUT body downloaded from the online service: an 88-byte header holding N
    // (little-endian) at byte 12, then one red, green and blue byte per entry in table order.
    Lut(const unsigned char* body, int length);

    Lut(const Lut& other) = default;
    Lut& operator=(const Lut& other) = default;
    // A moved-from Lut keeps its table; only the path moves.
    Lut(Lut&& other) noexcept;
    Lut& operator=(Lut&& other) noexcept;
    ~Lut() = default;

    const int& getDimSize() const { return dimSize; }
    float getInputRange0() const { return inputRange0; }
    float getInputRange1() const { return inputRange1; }
    const float* getData() const { return data.get(); }
    // The shared table itself, for a render that must keep it alive while it runs.
    const LutTable& getTable() const { return data; }
    std::string getFilePath() const { return filePath; }
    // True only for a value built from a float table with N above 0 (not for decoded bodies).
    bool isLoaded() const { return valid; }

    // type 0: .cube, 1: .3dl, anything else: the empty Lut. With skipBlob false, blob receives
    // the text block that follows a "#64BLOB" line; with skipBlob true it is left as it was, and
    // a line read that is longer than kLutLineLimit (LutTextLines.h) gives the empty Lut. With
    // reads, the table draws on their budget, and the read gives the empty Lut once they are
    // cancelled (TableBudget.h).
    static Lut loadFromFile(std::string path, std::string& blob, bool skipBlob, int type,
                            const BudgetedReads* reads = nullptr);
    static Lut loadFromFileCUBE(std::string path, std::string& blob, bool skipBlob,
                                const BudgetedReads* reads = nullptr);
    static Lut loadFromFile3DL(std::string path, std::string& blob, bool skipBlob,
                               const BudgetedReads* reads = nullptr);

private:
    bool valid = false;
    LutTable data;
    float inputRange0 = 0.0f;
    float inputRange1 = 1.0f;
    int dimSize = 0;
    std::string filePath;
};
