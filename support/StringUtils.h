#pragma once

#include <string>
#include <vector>

// Pieces of text between delimiters; a delimiter at the very end gives no empty last piece,
// an empty text gives none.
std::vector<std::string> split(const std::string& text, char delimiter);

// Whether value ends with ending, ignoring the case of ASCII letters.
bool ends_with(std::string value, std::string ending);

// [folder, file name, separator]. The separator is '/' unless the path has none, then '\'.
// A path without any separator gives ["", path, "/"]. As a folder, one trailing separator is
// dropped and the file name is empty.
std::vector<std::string> getCurrentFolderAndFilePaths(std::string path, bool isFolder);

// Removes, in place, every occurrence of each character of characters.
void removeCharsFromString(std::string& text, const char* characters);

// Standard base64 with "=" padding, no line breaks.
std::string base64_encode(const unsigned char* bytes, unsigned int length);
// Decodes up to the first "=" or character outside the standard alphabet.
std::string base64_decode(const std::string& text);
// Decodes every group of four, "=" included (as 255), reading '-' as '+' and '_' as '/';
// the caller cuts the result to the byte count it knows. Missing characters of a last short
// group count as 'A' (zero bits).
std::vector<unsigned char> base64_decodeu(std::string text);
// An ASCII letter or digit, '+' or '/'.
bool is_base64(unsigned char c);
