#include "lut/LutTextLines.h"

#include <cstdlib>
#include <cstring>

#include "support/StringUtils.h"

std::string unquotedLutPath(std::string path)
{
    removeCharsFromString(path, "\"");
    return path;
}

bool beginsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

bool beginsWithDigit(const std::string& line)
{
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

bool holdsHash(const std::string& line)
{
    return line.find('#') != std::string::npos;
}

int blankCount(const std::string& line)
{
    int count = 0;
    for (char c : line)
        count += c == ' ';
    return count;
}

int readThreeNumbers(const char* text, float values[3])
{
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const float v = std::strtof(text, &end);
        if (end == text)
            return i;
        values[i] = v;
        text = end;
    }
    return 3;
}

bool EmbeddedBlock::openAt(const std::string& line)
{
    if (!beginsWith(line, "#64BLOB"))
        return false;
    open = true;
    return true;
}

void EmbeddedBlock::append(const std::string& line)
{
    if (!line.empty() && line[0] == '#')
        joined.append(line, 1, std::string::npos);
    else
        joined += line;
}
