#pragma once
// Numbers in LUT text files, read as the C library's strtof and strtod read them in the "C"
// locale: leading white space, a sign, decimal digits with a point and an exponent, hexadecimal
// digits after "0x", "inf", "infinity" or "nan"; a value too large becomes infinity and one too
// small zero. The host's locale never changes the decimal point, and no stream or locale
// machinery is involved.

// Reads the number at the start of [text, end). Returns where it ends, or `text` when there is
// no number there (then `value` is left as it was).
const char* readNumber(const char* text, const char* end, float& value);
const char* readNumber(const char* text, const char* end, double& value);
