/*
 * Line tests, a three-number reader and EmbeddedBlock, which a reader opens on its marker line and
 * then feeds later lines to, gathering them into one string.
 */
#include "lut/LutTextLines.h"

#include <cstring>

#include "lut/LutNumbers.h"
#include "support/StringUtils.h"

std::string unquotedLutPath(std::string path)
{
    removeCharsFromString(path, "\"");
    return path;
}

bool beginsWith(std::string_view line, const char* prefix)
{
    // A line shorter than the prefix compares unequal, so "TITL" does not begin with "TITLE".
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

bool beginsWithDigit(std::string_view line)
{
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

bool holdsHash(std::string_view line)
{
    return line.find('#') != std::string_view::npos;
}

int blankCount(std::string_view line)
{
    int count = 0;
    for (char c : line)
        count += c == ' ';
    return count;
}

int readThreeNumbers(std::string_view text, float values[3])
{
    const char* at = text.data();
    const char* const end = at + text.size();
    for (int i = 0; i < 3; ++i) {
        const char* stop = readNumber(at, end, values[i]);
        // A stop left where it began means nothing was read, so for "1 2 x" this returns 2 and
        // values[2] keeps its old value.
        if (stop == at)
            return i;
        at = stop;
    }
    return 3;
}

bool EmbeddedBlock::openAt(std::string_view line)
{
    if (line.empty() || line[0] != '#' || !beginsWith(line, "#64BLOB"))
        return false;
    open = true;
    return true;
}

void EmbeddedBlock::append(std::string_view line)
{
    // Only one '#' is removed and nothing separates the pieces: "#ab" then "##cd" join to "ab#cd".
    if (!line.empty() && line[0] == '#')
        line.remove_prefix(1);
    joined += line;
}
