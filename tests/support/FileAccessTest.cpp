/*
 * Checks that isPathAccessible and isPathAccessibleFunc give the expected answer for each path and
 * access kind. Existing files and the folder pass. Missing paths, the Latin-1 name, the other
 * raw-byte name and the empty path fail, and a null pointer fails for the first function.
 */
#include "support/FileAccess.h"
#include "tests/testutil/ScratchDir.h"

#include <gtest/gtest.h>

namespace {

TEST(FileAccess, ReadableExistingUtf8PathsOnly)
{
    ScratchDir dir;
    writeFile(dir.file("reg.xml"), "x");
    writeFile(dir.file("caf\xc3\xa9.cube"), "x");
    writeFile(dir.file("caf\xe9.cube"), "x");  // exists, but its name is Latin-1
    const struct {
        std::string path;
        AccessKind kind;
        bool expected;
    } cases[] = {
        {dir.file("reg.xml"), ReadAccess, true},
        {dir.file("reg.xml"), ExistsAccess, true},
        {dir.file("caf\xc3\xa9.cube"), ReadAccess, true},
        {dir.path(), ReadAccess, true},
        {dir.file("missing.xml"), ReadAccess, false},
        {dir.file("missing.xml"), ExistsAccess, false},
        {dir.file("caf\xe9.cube"), ReadAccess, false},
        {dir.file("over\xc0\xafong"), ExistsAccess, false},
        {"", ReadAccess, false},
    };
    for (const auto& c : cases) {
        // Both functions must give the same expected answer in every case.
        EXPECT_EQ(isPathAccessible(c.path.c_str(), c.kind), c.expected) << c.path;
        EXPECT_EQ(isPathAccessibleFunc(c.path.c_str(), c.kind), c.expected) << c.path;
    }
    EXPECT_FALSE(isPathAccessible(nullptr, ReadAccess));
}

} // namespace
