/*
 * Checks the Lut value type: its empty default, the constructor that wraps a shared float table,
 * table allocation by makeLutTable, shared ownership across copies and moves, and the constructor
 * that decodes a byte body. The body tests build buffers with makeBody, which stores the edge
 * length little-endian in bytes 12..15 and starts RGB byte triples at offset 88. They then check
 * which lengths and edge values give a table and how bytes become floats. In every body case here,
 * the decoded Lut reports isLoaded false, even when it holds a table.
 */
#include "lut/Lut.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

LutTable tableOf(int n)
{
    return makeLutTable(n);
}

// A downloaded body of `length` bytes declaring edge length n; entry bytes cycle through 0..250.
std::vector<unsigned char> makeBody(int length, std::uint32_t n)
{
    std::vector<unsigned char> body(length, 0);
    for (int i = 88; i < length; ++i)
        body[i] = static_cast<unsigned char>((i - 88) % 251);
    // n is split into four bytes, least significant first.
    body[12] = n & 0xFF;
    body[13] = (n >> 8) & 0xFF;
    body[14] = (n >> 16) & 0xFF;
    body[15] = (n >> 24) & 0xFF;
    return body;
}

void expectEmpty(const Lut& lut)
{
    // This is the empty Lut: size 0, no data, input range 0..1, no path, not loaded. It is used
    // for the default and null-body constructions.
    EXPECT_EQ(lut.getDimSize(), 0);
    EXPECT_EQ(lut.getData(), nullptr);
    EXPECT_FLOAT_EQ(lut.getInputRange0(), 0.0f);
    EXPECT_FLOAT_EQ(lut.getInputRange1(), 1.0f);
    EXPECT_EQ(lut.getFilePath(), "");
    EXPECT_FALSE(lut.isLoaded());
}

TEST(LutModel, DefaultIsTheEmptyValue)
{
    expectEmpty(Lut());
}

TEST(LutModel, FloatTableConstructors)
{
    LutTable table = tableOf(33);
    // The Lut keeps the very table pointer it was given; the path is optional and defaults to
    // empty.
    Lut lut(table, 33, -0.5f, 2.0f, "/luts/a.cube");
    EXPECT_TRUE(lut.isLoaded());
    EXPECT_EQ(lut.getDimSize(), 33);
    EXPECT_EQ(lut.getData(), table.get());
    EXPECT_FLOAT_EQ(lut.getInputRange0(), -0.5f);
    EXPECT_FLOAT_EQ(lut.getInputRange1(), 2.0f);
    EXPECT_EQ(lut.getFilePath(), "/luts/a.cube");

    EXPECT_EQ(Lut(table, 33, 0.0f, 1.0f).getFilePath(), "");
    // A null table with size 0 is not loaded.
    Lut reset(nullptr, 0, 0.0f, 1.0f);
    EXPECT_FALSE(reset.isLoaded());
    EXPECT_EQ(reset.getDimSize(), 0);
}

TEST(LutModel, NewTableHoldsOpaqueBlackAndRefusesBadSizes)
{
    // An edge of 3 gives 3³ = 27 RGBA entries, each opaque black: RGB 0 and alpha 1.
    auto table = makeLutTable(3);
    ASSERT_TRUE(table);
    for (int i = 0; i < 27; ++i) {
        EXPECT_EQ(table[4 * i + 0], 0.0f);
        EXPECT_EQ(table[4 * i + 1], 0.0f);
        EXPECT_EQ(table[4 * i + 2], 0.0f);
        EXPECT_EQ(table[4 * i + 3], 1.0f);
    }
    // makeLutTable returns a null table for non-positive sizes and sizes above kMaxLutDimSize,
    // including 1 << 30, whose cube far exceeds any int.
    for (int n : {0, -1, kMaxLutDimSize + 1, 1 << 30})
        EXPECT_FALSE(makeLutTable(n)) << n;
    // Edge length 1 is accepted.
    EXPECT_TRUE(makeLutTable(1));
}

TEST(LutModel, CopiesAndMovesShareTheTable)
{
    LutTable table = tableOf(2);
    Lut original(table, 2, 0.0f, 1.0f, "/p.cube");

    Lut assigned;
    assigned = original;
    EXPECT_EQ(assigned.getData(), original.getData());
    EXPECT_EQ(assigned.getFilePath(), "/p.cube");

    Lut copied(original);
    EXPECT_EQ(copied.getData(), table.get());

    // A move does not empty the source: it keeps the table and size and loses only its path.
    Lut moved(std::move(copied));
    EXPECT_EQ(moved.getData(), table.get());
    EXPECT_EQ(copied.getData(), table.get());  // NOLINT(bugprone-use-after-move): kept by design
    EXPECT_EQ(copied.getFilePath(), "");
    EXPECT_EQ(moved.getFilePath(), "/p.cube");
    EXPECT_EQ(copied.getDimSize(), 2);

    Lut moveAssigned;
    moveAssigned = std::move(moved);
    EXPECT_EQ(moveAssigned.getData(), table.get());
    EXPECT_EQ(moved.getData(), table.get());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved.getFilePath(), "");
    EXPECT_TRUE(moveAssigned.isLoaded());
}

TEST(LutModel, TableLivesWhileAnyHolderDoes)
{
    // LutTable converts to weak_ptr<const float[]>, so watch observes the table without owning it.
    std::weak_ptr<const float[]> watch;
    LutTable held;
    {
        Lut lut(tableOf(4), 4, 0.0f, 1.0f);
        watch = lut.getTable();
        Lut copy = lut;
        held = copy.getTable();  // as a running render would
    }
    // After both Luts leave scope, held still owns the table.
    ASSERT_FALSE(watch.expired());
    // held[3] is the first entry's alpha as set by makeLutTable.
    EXPECT_EQ(held[3], 1.0f);
    held.reset();
    // Resetting the last owner frees the table.
    EXPECT_TRUE(watch.expired());
}

TEST(LutBodyDecoder, LengthAndEdgeBounds)
{
    struct Case {
        int length;
        std::uint32_t n;
        int expectedN;
    };
    // Decoding needs at least 1000 bytes and at least 88 + 3·N³. N = 6 needs 88 + 648 = 736, and N
    // = 7 needs 88 + 1029 = 1117.
    const Case cases[] = {
        {999, 2, 0},           // below the minimum length even though 112 bytes would do
        {736, 6, 0},           // exactly 88 + 3·6³, still below the minimum length
        {1000, 6, 6},          // decodes from its first 736 bytes
        {1117, 7, 7},          // exactly 88 + 3·7³
        {1116, 7, 0},          // one byte short
        {5000, 0, 0},          // no edge length
        {5000, 0xFFFFFFFFu, 0},  // -1 as a signed value
        {5000, 0x80000000u, 0},  // most negative
        {5000, 896, 0},        // 3·N³ overflows 32 bits here; must not wrap into a "fit"
        {5000, 2048, 0},       // 88 + 3·N³ wraps to 88 in 32 bits
        {5000, kMaxLutDimSize + 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> body = makeBody(c.length, c.n);
        Lut lut(body.data(), c.length);
        EXPECT_EQ(lut.getDimSize(), c.expectedN) << c.length << " " << c.n;
        // A rejected body gives size 0 and null data; accepted or not, the result is not loaded.
        EXPECT_EQ(lut.getData() != nullptr, c.expectedN > 0) << c.length << " " << c.n;
        EXPECT_FALSE(lut.isLoaded());
    }
    // A null pointer with a positive length also gives the empty Lut.
    expectEmpty(Lut(nullptr, 5000));
}

TEST(LutBodyDecoder, EdgeLengthIsLittleEndian)
{
    std::vector<unsigned char> body = makeBody(2000, 0);
    body[12] = 7;  // 0x00000007 little-endian; read big-endian it would be 0x07000000
    Lut lut(body.data(), int(body.size()));
    EXPECT_EQ(lut.getDimSize(), 7);
}

TEST(LutBodyDecoder, EntriesComeFromRgbBytesInTableOrder)
{
    // N = 7 gives 343 entries, and entry i comes from bytes 88+3i through 88+3i+2. The last entry,
    // i = 342, comes from bytes 1114..1116. Each byte b becomes b/255, and alpha is 1.
    std::vector<unsigned char> body = makeBody(1117, 7);
    body[88] = 255;
    body[89] = 0;
    body[90] = 128;
    body[1114] = 1;
    body[1115] = 2;
    body[1116] = 3;
    Lut lut(body.data(), int(body.size()));
    ASSERT_EQ(lut.getDimSize(), 7);
    const float* t = lut.getData();
    EXPECT_EQ(t[0], 1.0f);
    EXPECT_EQ(t[1], 0.0f);
    EXPECT_EQ(t[2], 128.0f / 255.0f);
    EXPECT_EQ(t[4 * 342 + 0], 1.0f / 255.0f);
    EXPECT_EQ(t[4 * 342 + 1], 2.0f / 255.0f);
    EXPECT_EQ(t[4 * 342 + 2], 3.0f / 255.0f);
    for (int i = 1; i < 342; ++i)
        EXPECT_EQ(t[4 * i + 1], float(body[88 + 3 * i + 1]) / 255.0f) << i;
    for (int i = 0; i < 343; ++i)
        EXPECT_EQ(t[4 * i + 3], 1.0f) << i;
    EXPECT_FLOAT_EQ(lut.getInputRange0(), 0.0f);
    EXPECT_FLOAT_EQ(lut.getInputRange1(), 1.0f);
    EXPECT_EQ(lut.getFilePath(), "");
    EXPECT_FALSE(lut.isLoaded());
}

TEST(LutBodyDecoder, HeaderBytesOtherThanTheEdgeLengthAreIgnoredAsIsTrailingData)
{
    std::vector<unsigned char> plain = makeBody(1200, 7);
    std::vector<unsigned char> noisy = plain;
    // Bytes 12..15 are left alone so both bodies keep N = 7. The other header bytes get a distinct
    // pattern, and bytes from 1117 on become 0xFF.
    for (int i = 0; i < 88; ++i)
        if (i < 12 || i >= 16)
            noisy[i] = static_cast<unsigned char>(0xA5 ^ i);
    for (std::size_t i = 1117; i < noisy.size(); ++i)
        noisy[i] = 0xFF;
    Lut a(plain.data(), int(plain.size()));
    Lut b(noisy.data(), int(noisy.size()));
    ASSERT_EQ(a.getDimSize(), 7);
    ASSERT_EQ(b.getDimSize(), 7);
    for (int i = 0; i < 343 * 4; ++i)
        EXPECT_EQ(a.getData()[i], b.getData()[i]) << i;
}

}  // namespace
