/*
 * Turns a LUT table into the base64 text the project stores, and back. Decoding accepts only a
 * text whose decoded length is exactly N³ × 16 bytes, and copies those native-order float bytes
 * into a fresh table.
 */
#include "effect/StoredLut.h"

#include <cstring>

#include "support/StringUtils.h"

namespace {

constexpr size_t kEntryBytes = 4 * sizeof(float);

// N=2 gives 8 entries of 16 bytes each, 128 bytes in all.
size_t tableBytes(int dimSize)
{
    const size_t n = static_cast<size_t>(dimSize);
    return n * n * n * kEntryBytes;
}

}  // namespace

std::string encodeStoredLut(const float* table, int dimSize)
{
    if (!table || dimSize < 1)
        return std::string();
    return base64_encode(reinterpret_cast<const unsigned char*>(table), static_cast<unsigned int>(tableBytes(dimSize)));
}

std::optional<Lut> decodeStoredLut(const std::string& text, int dimSize, double inputRange0, double inputRange1)
{
    if (dimSize < 1 || dimSize > kMaxLutDimSize)
        return std::nullopt;
    const size_t bytes = tableBytes(dimSize);
    const std::string decoded = base64_decode(text);
    if (decoded.size() != bytes)
        return std::nullopt;
    // dimSize was range-checked above, so null here means the memory was not available.
    std::shared_ptr<float[]> table = makeLutTable(dimSize);
    if (!table)
        return std::nullopt;
    std::memcpy(table.get(), decoded.data(), bytes);
    return Lut(table, dimSize, static_cast<float>(inputRange0), static_cast<float>(inputRange1));
}
