#include "lut/LutNumbers.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// For a number beyond its type's range: whether it is too large (else too small). Decimal: the
// position of the first significant digit plus the exponent; hexadecimal: the sign of the
// binary exponent after the digits. Out-of-range numbers lie far from 1 either way.
bool tooLarge(const char* digits, const char* end, bool hexadecimal)
{
    long position = 0;
    bool point = false, significant = false;
    const char* p = digits;
    for (; p < end && (isDigit(*p) || *p == '.' || (hexadecimal && std::isxdigit(static_cast<unsigned char>(*p))));
         ++p) {
        if (*p == '.') {
            point = true;
        } else if (!significant && *p == '0') {
            position -= point;
        } else {
            significant = true;
            position += !point;
        }
    }
    const char mark = hexadecimal ? 'p' : 'e';
    if (p < end && (*p == mark || *p == mark - 'a' + 'A')) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        long exponent = 0;
        const auto [stop, error] = std::from_chars(p, end, exponent);
        (void)stop;
        if (error == std::errc::result_out_of_range)
            exponent = std::numeric_limits<long>::max() / 2;
        position += negative ? -exponent : exponent;
    }
    return position > 0;
}

// The common case, plain digits with a point and no exponent, when the digits fit T's
// significand exactly and the power of ten is exact too: one division then rounds the exact
// quotient, as the library does. Returns null for anything else.
template <typename T>
const char* readPlainDecimal(const char* p, const char* end, T& magnitude)
{
    constexpr std::uint64_t kLargestExact = std::uint64_t(1) << std::numeric_limits<T>::digits;
    constexpr int kLargestPower = sizeof(T) == sizeof(float) ? 10 : 22;
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t digits = 0;
    int fractionDigits = 0, count = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (isDigit(*p)) {
            digits = digits * 10 + std::uint64_t(*p - '0');
            fractionDigits += point;
            if (++count > 19 || digits > kLargestExact)
                return nullptr;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // An exponent or a hexadecimal prefix goes the long way.
    if (count == 0 || fractionDigits > kLargestPower || (p < end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X')))
        return nullptr;
    magnitude = T(digits) / T(kPowersOfTen[fractionDigits]);
    return p;
}

template <typename T>
const char* read(const char* text, const char* end, T& value)
{
    const char* p = text;
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p == '+' || *p == '-')
        return text;

    T magnitude = 0;
    if (const char* stop = readPlainDecimal(p, end, magnitude)) {
        value = negative ? -magnitude : magnitude;
        return stop;
    }
    std::from_chars_result result{p, std::errc::invalid_argument};
    bool hexadecimal = false;
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        result = std::from_chars(p + 2, end, magnitude, std::chars_format::hex);
        hexadecimal = result.ec != std::errc::invalid_argument;
        if (hexadecimal)
            p += 2;
    }
    if (!hexadecimal)
        result = std::from_chars(p, end, magnitude, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return text;
    if (result.ec == std::errc::result_out_of_range)
        magnitude = tooLarge(p, result.ptr, hexadecimal) ? std::numeric_limits<T>::infinity() : T(0);
    value = negative ? -magnitude : magnitude;
    return result.ptr;
}

}  // namespace

const char* readNumber(const char* text, const char* end, float& value)
{
    return read(text, end, value);
}

const char* readNumber(const char* text, const char* end, double& value)
{
    return read(text, end, value);
}
