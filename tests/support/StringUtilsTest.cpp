/*
 * Table-driven tests of the string helpers: splitting on a delimiter, case-insensitive suffix
 * checks, cutting a path into folder and file, removing characters, and Base64 encoding and
 * decoding. Each test walks a const array of cases through one helper and streams the input into
 * the failure message, so a failing row can be told apart. The Base64 tests fix how decoding
 * treats padding, stray characters and short groups, and a round trip runs prefixes of all 256
 * byte values through both decoders.
 */
#include "support/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

// Only a final empty piece is dropped: "a," gives one piece and "," gives one empty piece, while a
// leading delimiter or a doubled one in the middle still gives an empty piece, and empty text
// gives none.
TEST(Split, PiecesBetweenDelimiters)
{
    const struct {
        std::string text;
        Strings pieces;
    } cases[] = {
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a"}},
        {",", {""}},
        {",,", {"", ""}},
        {"", {}},
        {"abc", {"abc"}},
        {"1.0 2.0,3", {"1.0 2.0", "3"}},
    };
    // The text is quoted in the message so that an empty text or trailing spaces show up.
    for (const auto& c : cases)
        EXPECT_EQ(split(c.text, ','), c.pieces) << '"' << c.text << '"';
}

// An ending longer than the value never matches, even when the value is a suffix of it; an empty
// ending matches any value, the empty one included.
TEST(EndsWith, IgnoresLetterCase)
{
    const struct {
        const char* value;
        const char* ending;
        bool expected;
    } cases[] = {
        {"Image.CUBE", ".cube", true},
        {"image.cube", ".CUBE", true},
        {"warm.3DL", ".3dl", true},
        {".cube", "x.cube", false},
        {"warm.cube", ".3dl", false},
        {"warm.cub", ".cube", false},
        {"anything", "", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ends_with(c.value, c.ending), c.expected) << c.value << " / " << c.ending;
}

TEST(FolderAndFile, CutsAtTheLastSeparator)
{
    const struct {
        const char* path;
        // With isFolder, one trailing separator is dropped and the rest is the folder, so
        // "/Users/me/LUTs//" keeps one '/' at its end.
        bool isFolder;
        // Folder, file and the separator used; with no separator at all the whole text is the
        // file, the folder is empty and the separator reported is '/'.
        Strings parts;
    } cases[] = {
        {"/Users/me/LUTs/warm.cube", false, {"/Users/me/LUTs", "warm.cube", "/"}},
        {"/Users/me/LUTs/", true, {"/Users/me/LUTs", "", "/"}},
        {"/Users/me/LUTs", true, {"/Users/me/LUTs", "", "/"}},
        {"/Users/me/LUTs//", true, {"/Users/me/LUTs/", "", "/"}},
        {"C:\\LUTs\\warm.cube", false, {"C:\\LUTs", "warm.cube", "\\"}},
        {"C:\\LUTs\\", true, {"C:\\LUTs", "", "\\"}},
        {"No LUT loaded", false, {"", "No LUT loaded", "/"}},
        {"No LUT loaded", true, {"", "No LUT loaded", "/"}},
        {"", false, {"", "", "/"}},
        {"/warm.cube", false, {"", "warm.cube", "/"}},
        {"/", true, {"", "", "/"}},
        {"/Users/me/LUTs/", false, {"/Users/me/LUTs", "", "/"}},
        // A '/' anywhere wins over '\'.
        {"C:\\LUTs/warm\\a.cube", false, {"C:\\LUTs", "warm\\a.cube", "/"}},
        {"Service:folder/sub", false, {"Service:folder", "sub", "/"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getCurrentFolderAndFilePaths(c.path, c.isFolder), c.parts)
            << c.path << (c.isFolder ? " as folder" : "");
}

TEST(RemoveChars, RemovesEveryOccurrenceOfEachCharacter)
{
    const struct {
        std::string text;
        const char* characters;
        std::string expected;
    } cases[] = {
        {"\"/Users/me/My LUTs/warm.cube\"", "\"", "/Users/me/My LUTs/warm.cube"},
        {"a-b_c-d", "-_", "abcd"},
        {"unchanged", "xyz", "unchanged"},
        {"keep", "", "keep"},
        {"", "a", ""},
        {"aaaa", "a", ""},
    };
    // Each case is copied by value because removeCharsFromString changes its argument in place,
    // and the array is const.
    for (auto c : cases) {
        removeCharsFromString(c.text, c.characters);
        EXPECT_EQ(c.text, c.expected);
    }
}

// Three bytes give four characters; a last group of one or two bytes is padded with '=' to four.
// Bytes fb ff bf split into the 6-bit values 62, 63, 62, 63, which checks the two symbols after
// the digits.
TEST(Base64Encode, StandardAlphabetWithPadding)
{
    const struct {
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf", 3), "+/+/"},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    // The bytes are passed as unsigned char and the length as unsigned, as base64_encode takes
    // them.
    for (const auto& c : cases)
        EXPECT_EQ(base64_encode(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                unsigned(c.bytes.size())),
                  c.expected);
}

// Decoding stops at the first '=', whitespace, '-', '_' or non-ASCII byte. A trailing group of two
// characters still yields one byte ("Ym" gives "b"), since 12 bits hold 8.
TEST(Base64Decode, StopsAtPaddingOrAnyCharacterOutsideTheAlphabet)
{
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"Zm9vYmFy", "foobar"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9v=YmFy", "foo"},
        {"Zm9v\nYmFy", "foo"},
        {"Zm9v YmFy", "foo"},
        {"Zm9vY", "foo"},  // a single left-over character gives nothing
        {"Zm9vYm", "foob"},
        {"Zm9v-_", "foo"},
        {"Zm9v\xc3\xa9YmFy", "foo"},
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
}

TEST(Base64Decode, RoundTripsEveryByteValue)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // Lengths 0, 37, 74, 111, 148, 185 and 222 are tried; their remainders modulo 3 run 0, 1, 2,
    // so every kind of last group is covered.
    for (size_t n = 0; n <= bytes.size(); n += 37) {
        const std::string part = bytes.substr(0, n);
        const std::string text =
            base64_encode(reinterpret_cast<const unsigned char*>(part.data()), unsigned(part.size()));
        EXPECT_EQ(base64_decode(text), part) << n;
        // base64_decodeu may return more bytes than were encoded, so only its leading part is
        // compared.
        const Bytes wide = base64_decodeu(text);
        ASSERT_GE(wide.size(), part.size());
        EXPECT_EQ(std::string(wide.begin(), wide.begin() + long(part.size())), part) << n;
    }
}

TEST(Base64DecodeU, DecodesEveryGroupStarted)
{
    // "QQ==" traced: 'Q' is 16 and '=' is 255, giving 16<<2 | 16>>4 = 0x41 'A', then (16&0xF)<<4 |
    // (255&0x3C)>>2 = 0x0F, then (255&3)<<6 | 255 = 0xFF. '-' and '_' decode like '+' and '/'
    // here.
    const struct {
        std::string text;
        Bytes bytes;
    } cases[] = {
        {"", {}},
        {"Zm9v", {'f', 'o', 'o'}},
        // Padding takes part as 255: the last two bytes are not data.
        {"Zm9vYg==", {'f', 'o', 'o', 'b', 0x0F, 0xFF}},
        {"QQ==", {'A', 0x0F, 0xFF}},
        {"-_-_", {0xfb, 0xff, 0xbf}},
        {"+/+/", {0xfb, 0xff, 0xbf}},
        // Characters outside the table (space, non-ASCII) count as 255 too.
        {" AAA", {0xFC, 0x00, 0x00}},
        {"\xe9" "AAA", {0xFC, 0x00, 0x00}},
        // A short last group: missing characters count as zero bits.
        {"Zm9vQQ", {'f', 'o', 'o', 'A', 0x00, 0x00}},
        {"Q", {0x40, 0x00, 0x00}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base64_decodeu(c.text), c.bytes) << c.text;
}

TEST(IsBase64, AsciiLettersDigitsPlusAndSlash)
{
    // All 256 values are checked, so '-', '_' and '=' must be rejected, even though base64_decodeu
    // accepts the first two.
    for (int c = 0; c < 256; ++c) {
        const bool expected = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/';
        EXPECT_EQ(is_base64(static_cast<unsigned char>(c)), expected) << c;
    }
}

} // namespace
