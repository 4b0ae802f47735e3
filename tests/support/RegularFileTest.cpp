// Files that a user names or a folder holds are read only when they are regular files; a link
// to one reads as the file itself.
#include "support/RegularFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/UnusualEntries.h"

namespace {

// Reads in 8-byte pieces until read gives 0, so the 20-character table takes reads of 8, 8 and 4,
// and each read must continue where the last one stopped.
std::string readAll(RegularFileReader& reader)
{
    std::string text;
    char piece[8];
    while (const std::size_t got = reader.read(piece, sizeof piece))
        text.append(piece, got);
    return text;
}

TEST(RegularFileReader, OpensRegularFilesAndLinksToThemOnly)
{
    ScratchDir dir;
    const std::string table = "LUT_3D_SIZE 2\n0 0 0\n";
    writeFile(dir.file("table.cube"), table);
    ASSERT_EQ(::symlink("table.cube", dir.file("relative.cube").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("table.cube").c_str(), dir.file("absolute.cube").c_str()), 0);
    // A link to a link must also resolve to the regular file.
    ASSERT_EQ(::symlink("relative.cube", dir.file("chained.cube").c_str()), 0);
    for (const char* name : {"table.cube", "relative.cube", "absolute.cube", "chained.cube"}) {
        SCOPED_TRACE(name);
        RegularFileReader reader(dir.file(name));
        ASSERT_TRUE(reader.isOpen());
        // Before any read, remaining reports the whole file size.
        EXPECT_EQ(reader.remaining(), table.size());
        EXPECT_EQ(readAll(reader), table);
    }

    std::vector<std::string> refused = makeUnusualLutEntries(dir.path());
    ASSERT_EQ(::symlink("missing.cube", dir.file("dangling.cube").c_str()), 0);
    ASSERT_EQ(::symlink("fifo.cube", dir.file("to-fifo.cube").c_str()), 0);
    for (const char* name : {"dangling.cube", "to-fifo.cube", "missing.cube"})
        refused.push_back(dir.file(name));
    // The empty path must leave the reader closed, like a dangling link, a link to fifo.cube and a
    // name never created.
    refused.push_back("");
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        RegularFileReader reader(path);
        EXPECT_FALSE(reader.isOpen());
        // A closed reader reports nothing remaining and reads 0 bytes, so a loop like readAll ends
        // at once without checking isOpen.
        EXPECT_EQ(reader.remaining(), 0u);
        char piece[8];
        EXPECT_EQ(reader.read(piece, sizeof piece), 0u);
    }
}

}  // namespace
