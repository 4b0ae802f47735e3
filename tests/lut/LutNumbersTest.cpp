// Numbers in LUT files are read as the C library's strtof and strtod read them in the "C" locale.
#include "lut/LutNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// libraryRead maps each tested type onto the matching C function, so one helper covers both float
// and double.
template <typename T>
T libraryRead(const char* text, char** end);
template <>
float libraryRead<float>(const char* text, char** end) { return std::strtof(text, end); }
template <>
double libraryRead<double>(const char* text, char** end) { return std::strtod(text, end); }

// The same number of characters used, and the same value to the bit (NaN payloads aside).
template <typename T>
void expectSameAsLibrary(const std::string& text)
{
    char* libraryEnd = nullptr;
    const T expected = libraryRead<T>(text.c_str(), &libraryEnd);
    // −7.25 is a sentinel: after a failed read, readNumber must leave the value untouched.
    T actual = T(-7.25);
    // readNumber takes a begin/end range rather than a NUL-terminated string and returns the
    // position after the last character it used.
    const char* end = readNumber(text.data(), text.data() + text.size(), actual);
    // This is an ASSERT so that a length mismatch stops before any value comparison.
    ASSERT_EQ(end - text.data(), libraryEnd - text.c_str()) << '"' << text << '"';
    if (libraryEnd == text.c_str()) {
        EXPECT_EQ(actual, T(-7.25)) << "a failed read keeps the value: \"" << text << '"';
        return;
    }
    // NaN never compares equal, so only NaN-ness and sign are checked.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
        EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << '"' << text << '"';
        return;
    }
    // memcmp compares bits, so it also catches −0 against +0 and a difference in the last bit.
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(T)), 0) << '"' << text << "\" gave " << actual;
}

TEST(LutNumbers, ReadLikeTheCLibrary)
{
    const std::vector<std::string> texts = {
        "0.5", "-0.25", "+1.5", ".125", "-.75", "5.", "1e-1", "1E+2", "1e", "1e+", "1e-", "  \t0.3 0.4", "\r\v\f7",
        "0.123456789012345678901234567890", "3.4028235e38", "3.40282357e38", "1e39", "-1e39", "1e400", "1e-40",
        "1.4e-45", "7e-46", "1e-50", "0.7e-45", "0.0000000000000000000000000000000000000000000001", "1e-400",
        "0x1p3", "0X1.8P-1", "0x", "0xg", "0x.8", "0x1p200", "0x1p-200", "inf", "-INF", "Infinity", "infin", "nan",
        "-nan", "NaN(12ab)", "nan(", "", " ", "-", "+", "+-1", "--1", "- 1", ".", ".e1", "e1", "x", "1,5", "1.5,2",
        "12abc", "007", "-0", "0.000001e6", "123456789012345678901234567890e-20", std::string("1\0 2", 4),
    };
    for (const std::string& text : texts) {
        expectSameAsLibrary<float>(text);
        expectSameAsLibrary<double>(text);
    }
}

TEST(LutNumbers, RandomTextsReadLikeTheCLibrary)
{
    // Digits repeat four times so that random texts are often number-like. sizeof − 1 keeps the
    // terminating NUL out of the choice.
    const char alphabet[] = "0123456789012345678901234567890123456789..eE+-xXpPaAfFinINnN() \t\r";
    unsigned seed = 2024;
    for (int i = 0; i < 50000; ++i) {
        std::string text;
        seed = seed * 1664525u + 1013904223u;
        // The top 4 bits of the seed give lengths 0..15, so empty texts occur too.
        const int length = int(seed >> 28);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1664525u + 1013904223u;
            text += alphabet[(seed >> 8) % (sizeof alphabet - 1)];
        }
        expectSameAsLibrary<float>(text);
        expectSameAsLibrary<double>(text);
        // The loop stops at the first failing text instead of reporting thousands of them.
        if (HasFailure())
            return;
    }
}

}  // namespace
