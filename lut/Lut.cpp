/*
 * Builds LUT tables and Lut values. makeLutTable allocates a table and fills every entry with (0,
 * 0, 0, 1), first reserving its bytes from a read budget when reads are given. The constructors
 * either wrap a table or decode a downloaded body, byte by byte, into a new one. loadFromFile
 * picks the text reader by type. Copies and moves share the table through the shared pointer.
 */
#include "lut/Lut.h"

#include "lut/TableBudget.h"

#include <cstdint>
#include <new>
#include <utility>

namespace {

constexpr int kBodyMinLength = 1000;
constexpr int kBodyHeaderLength = 88;
constexpr int kBodyDimSizeOffset = 12;

// Least significant byte first: bytes 0x2A 0 0 0 give 42.
std::uint32_t readLittleEndian32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

}  // namespace

std::shared_ptr<float[]> makeLutTable(int dimSize, const BudgetedReads* reads)
{
    if (dimSize < 1 || dimSize > kMaxLutDimSize)
        return nullptr;
    TableBudget::Room room;
    // Without reads, the table is allocated with no budget taken.
    if (reads) {
        room = reads->room(lutTableBytes(dimSize));
        if (!room)
            return nullptr;
    }
    const std::size_t entries = std::size_t(dimSize) * std::size_t(dimSize) * std::size_t(dimSize);
    // With nothrow new, a failed allocation gives null, as the header promises, instead of
    // throwing.
    float* const allocated = new (std::nothrow) float[entries * 4];
    if (!allocated)
        return nullptr;
    // The room goes with the table's last owner.
    std::shared_ptr<float[]> table(allocated, [room](float* entry) { delete[] entry; });
    for (std::size_t i = 0; i < entries; ++i) {
        table[4 * i + 0] = 0.0f;
        table[4 * i + 1] = 0.0f;
        table[4 * i + 2] = 0.0f;
        table[4 * i + 3] = 1.0f;
    }
    return table;
}

Lut::Lut() = default;

// valid follows dimSize alone, so isLoaded is true for any N above 0.
Lut::Lut(LutTable data, int dimSize, float inputRange0, float inputRange1)
    : valid(dimSize > 0), data(std::move(data)), inputRange0(inputRange0), inputRange1(inputRange1),
      dimSize(dimSize)
{
}

Lut::Lut(LutTable data, int dimSize, float inputRange0, float inputRange1, std::string path)
    : Lut(std::move(data), dimSize, inputRange0, inputRange1)
{
    filePath = std::move(path);
}

Lut::Lut(const unsigned char* body, int length)
{
    // Any check that fails below leaves the default empty Lut, with dimSize 0.
    if (body == nullptr || length < kBodyMinLength)
        return;
    const std::int32_t n = std::int32_t(readLittleEndian32(body + kBodyDimSizeOffset));
    if (n < 1 || n > kMaxLutDimSize)
        return;
    const std::uint64_t entries = std::uint64_t(n) * std::uint64_t(n) * std::uint64_t(n);
    // Each entry takes three bytes after the header. For N=2 the body needs at least 88 + 24 = 112
    // bytes, besides the minimum length checked above.
    if (std::uint64_t(length) < kBodyHeaderLength + 3 * entries)
        return;
    // Alpha stays 1.0 from makeLutTable; only red, green and blue are written below.
    std::shared_ptr<float[]> table = makeLutTable(n);
    if (!table)
        return;
    const unsigned char* rgb = body + kBodyHeaderLength;
    for (std::uint64_t i = 0; i < entries; ++i) {
        table[4 * i + 0] = float(rgb[3 * i + 0]) / 255.0f;
        table[4 * i + 1] = float(rgb[3 * i + 1]) / 255.0f;
        table[4 * i + 2] = float(rgb[3 * i + 2]) / 255.0f;
    }
    data = std::move(table);
    dimSize = n;
}

Lut::Lut(Lut&& other) noexcept
    : valid(other.valid), data(other.data), inputRange0(other.inputRange0), inputRange1(other.inputRange1),
      dimSize(other.dimSize), filePath(std::move(other.filePath))
{
}

Lut& Lut::operator=(Lut&& other) noexcept
{
    if (this == &other)
        return *this;
    valid = other.valid;
    data = other.data;
    inputRange0 = other.inputRange0;
    inputRange1 = other.inputRange1;
    dimSize = other.dimSize;
    filePath = std::move(other.filePath);
    return *this;
}

// Any other type gives the empty Lut without opening the file.
Lut Lut::loadFromFile(std::string path, std::string& blob, bool skipBlob, int type, const BudgetedReads* reads)
{
    if (type == 0)
        return loadFromFileCUBE(std::move(path), blob, skipBlob, reads);
    if (type == 1)
        return loadFromFile3DL(std::move(path), blob, skipBlob, reads);
    return Lut();
}
