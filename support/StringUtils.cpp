/*
 * Small text helpers: splitting, a case-blind suffix test, path splitting, removing characters,
 * and base64 encoding and decoding. The encoder walks its input three bytes at a time and picks
 * characters from base64_chars. base64_decode maps each character back by its position in that
 * same string and stops at the first one is_base64 rejects. base64_decodeu reads characters
 * through the from_base64 table, which also takes the URL-safe pair. Both decoders hand four 6-bit
 * values to appendGroup, which packs them into three bytes. No state is kept between calls.
 */
#include "support/StringUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>
#include <string_view>

namespace {

// Constant, without a destructor: a thread of ours may still be encoding while a quitting host's
// exit() destroys the bundle's static objects.
constexpr std::string_view base64_chars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "0123456789+/";

// 6-bit values for base64_decodeu: both alphabets ("+/" and "-_"); 255 for everything else.
constexpr std::array<unsigned char, 128> makeFromBase64()
{
    // The {} fills the table with zeros first; the loop then marks every code invalid before the
    // two alphabets are entered.
    std::array<unsigned char, 128> table{};
    for (auto& v : table)
        v = 255;
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = static_cast<unsigned char>(i);
        table['a' + i] = static_cast<unsigned char>(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<unsigned char>(52 + i);
    table['+'] = table['-'] = 62;
    table['/'] = table['_'] = 63;
    return table;
}

// Built at compile time, so the table is a constant that needs no initialisation when the bundle
// loads.
constexpr std::array<unsigned char, 128> from_base64 = makeFromBase64();

unsigned char valueOfU(unsigned char c)
{
    // Codes 128 and above lie outside the table and count as invalid, like any unmapped character.
    return c < from_base64.size() ? from_base64[c] : 255;
}

// Three bytes from four 6-bit values (the higher bits of each value are ignored).
void appendGroup(unsigned char a, unsigned char b, unsigned char c, unsigned char d, unsigned char out[3])
{
    // For "TWFu" the values are 19, 22, 5 and 46: 19<<2 + 22>>4 = 77, (22&15)<<4 + 5>>2 = 97,
    // (5&3)<<6 + 46 = 110, the bytes of "Man".
    out[0] = static_cast<unsigned char>(((a & 0x3F) << 2) + ((b & 0x30) >> 4));
    out[1] = static_cast<unsigned char>(((b & 0x0F) << 4) + ((c & 0x3C) >> 2));
    out[2] = static_cast<unsigned char>(((c & 0x03) << 6) + (d & 0x3F));
}

} // namespace

std::vector<std::string> split(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    std::istringstream in(text);
    std::string piece;
    // getline gives the text after the last delimiter only when it is not empty, so "a,b," gives
    // {"a","b"} while "a,,b" gives {"a","","b"}.
    while (std::getline(in, piece, delimiter))
        pieces.push_back(piece);
    return pieces;
}

bool ends_with(std::string value, std::string ending)
{
    // Both strings are taken by value, so lowering them here leaves the caller's copies unchanged.
    auto lower = [](std::string& s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(value);
    lower(ending);
    if (ending.size() > value.size())
        return false;
    // Compares from the ends backwards: "Photo.CUBE" matches ".cube" on its last five characters.
    return std::equal(ending.rbegin(), ending.rend(), value.rbegin());
}

std::vector<std::string> getCurrentFolderAndFilePaths(std::string path, bool isFolder)
{
    // A single '/' anywhere makes '/' the separator, so any backslashes in such a path stay inside
    // the names.
    const char separator = path.find('/') != std::string::npos ? '/' : '\\';
    const std::string separatorText(1, separator);
    const size_t pos = path.rfind(separator);
    // A bare name returns before isFolder is looked at, so even as a folder it comes back as the
    // file name.
    if (pos == std::string::npos)
        return {"", path, "/"};
    if (isFolder) {
        // "/a/b/" as a folder gives {"/a/b", "", "/"}; "C:\LUTs\a.cube" as a file gives
        // {"C:\LUTs", "a.cube", "\"}.
        if (path.back() == separator)
            path.pop_back();
        return {path, "", separatorText};
    }
    return {path.substr(0, pos), path.substr(pos + 1), separatorText};
}

void removeCharsFromString(std::string& text, const char* characters)
{
    if (!characters)
        return;
    // Each character of characters takes its own pass over the whole text.
    for (const char* c = characters; *c; ++c)
        text.erase(std::remove(text.begin(), text.end(), *c), text.end());
}

std::string base64_encode(const unsigned char* bytes, unsigned int length)
{
    std::string out;
    // Four characters for each started group of three bytes: 5 bytes reserve 8.
    out.reserve((length + 2) / 3 * 4);
    unsigned int i = 0;
    for (; i + 3 <= length; i += 3) {
        // Three bytes make 24 bits, read out as four 6-bit indices starting from the top.
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += base64_chars[(v >> 18) & 0x3F];
        out += base64_chars[(v >> 12) & 0x3F];
        out += base64_chars[(v >> 6) & 0x3F];
        out += base64_chars[v & 0x3F];
    }
    const unsigned int rest = length - i;
    if (rest > 0) {
        // One leftover byte gives two characters and "==", two give three characters and "=": the
        // bytes "Ma" encode as "TWE=".
        const unsigned v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += base64_chars[(v >> 18) & 0x3F];
        out += base64_chars[(v >> 12) & 0x3F];
        out += rest == 2 ? base64_chars[(v >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::string base64_decode(const std::string& text)
{
    std::string out;
    unsigned char group[4];
    int filled = 0;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Decoding stops at padding or at any other character, whitespace included, and everything
        // after it is ignored.
        if (c == '=' || !is_base64(c))
            break;
        // is_base64 has just accepted c, so find always locates it, and its index is the 6-bit
        // value.
        group[filled++] = static_cast<unsigned char>(base64_chars.find(static_cast<char>(c)));
        if (filled == 4) {
            unsigned char bytes[3];
            appendGroup(group[0], group[1], group[2], group[3], bytes);
            out.append(reinterpret_cast<char*>(bytes), 3);
            filled = 0;
        }
    }
    // A last group of two characters gives one byte and three give two; a single leftover
    // character holds fewer than eight bits and yields nothing.
    if (filled > 1) {
        for (int k = filled; k < 4; ++k)
            group[k] = 0;
        unsigned char bytes[3];
        appendGroup(group[0], group[1], group[2], group[3], bytes);
        out.append(reinterpret_cast<char*>(bytes), size_t(filled - 1));
    }
    return out;
}

std::vector<unsigned char> base64_decodeu(std::string text)
{
    std::vector<unsigned char> out;
    // Three bytes for every four characters, plus room for a short last group.
    out.reserve(text.size() * 3 / 4 + 3);
    auto valueAt = [&text](size_t i) -> unsigned char {
        return i < text.size() ? valueOfU(static_cast<unsigned char>(text[i])) : 0;
    };
    for (size_t i = 0; i < text.size(); i += 4) {
        unsigned char bytes[3];
        appendGroup(valueAt(i), valueAt(i + 1), valueAt(i + 2), valueAt(i + 3), bytes);
        // Every group appends all three bytes, so "TWE=" gives 77, 97 and 63; the last comes from
        // '=' read as 255 and cut to its low six bits.
        out.insert(out.end(), bytes, bytes + 3);
    }
    return out;
}

bool is_base64(unsigned char c)
{
    // Plain ranges rather than isalnum, so the answer does not depend on the locale.
    const bool asciiAlnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    return asciiAlnum || c == '+' || c == '/';
}
