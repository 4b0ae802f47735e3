/*
 * Builds fixtures for tests of a LUT reader in a folder the caller gives: entries that are not
 * regular files, files too long for one line, and tiny files that declare large tables. Each
 * function creates its entries with system calls or writeFile. makeLutsDeclaringTables returns
 * bare names; the others return full paths. A failing call throws runtime_error with the path and
 * the errno text, and entries that already exist make the calls fail, so each folder takes one
 * run.
 */
#include "tests/testutil/UnusualEntries.h"

#include "tests/testutil/ScratchDir.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

void check(bool made, const std::string& path)
{
    if (!made)
        throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
}

void makeSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, so a path of its full size or longer throws
    // here instead of being cut short.
    check(path.size() < sizeof(address.sun_path), path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    check(fd >= 0, path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);  // the name stays
    check(bound, path);
}

// A "#64BLOB" line, then '#' lines of 63 characters up to at least `bytes`.
std::string blockOfShortLines(std::uint64_t bytes)
{
    std::string text = "#64BLOB\n";
    // Each line is '#', 62 'Q's and a newline, so 64 bytes are added per line.
    const std::string line = "#" + std::string(62, 'Q') + "\n";
    // Whole lines are added until bytes is reached, so the size rounds up: bytes 100 gives two
    // lines, 128 bytes after the 8-byte marker line.
    for (std::uint64_t written = 0; written < bytes; written += line.size())
        text += line;
    return text;
}

}  // namespace

std::vector<std::string> makeUnusualLutEntries(const std::string& folder)
{
    const std::string fifo = folder + "/fifo.cube", zero = folder + "/zero.cube",
                      random = folder + "/random.3dl", socket = folder + "/socket.cube",
                      directory = folder + "/folder.3dl";
    check(::mkfifo(fifo.c_str(), 0600) == 0, fifo);
    check(::symlink("/dev/zero", zero.c_str()) == 0, zero);
    check(::symlink("/dev/urandom", random.c_str()) == 0, random);
    makeSocket(socket);
    check(::mkdir(directory.c_str(), 0700) == 0, directory);
    return {fifo, zero, random, socket, directory};
}

std::vector<std::string> makeOversizedLutFiles(const std::string& folder, std::uint64_t lineLength)
{
    const std::string cube = folder + "/lineless.cube", dl = folder + "/lineless.3dl",
                      block = folder + "/block.cube", cubeAfter = folder + "/block-first.cube",
                      dlAfter = folder + "/block-first.3dl";
    // Zeros without a line end.
    writeSparseFile(cube, off_t(lineLength));
    writeSparseFile(dl, off_t(lineLength));
    const std::string lines = blockOfShortLines(lineLength);
    writeFile(block, lines);
    // A table of edge 2 needs 2*2*2 = 8 entries.
    std::string cubeTable = "LUT_3D_SIZE 2\n";
    for (int i = 0; i < 8; ++i)
        cubeTable += "0.5 0.5 0.5\n";
    writeFile(cubeAfter, lines + cubeTable);
    // Six mesh values give a 6x6x6 table, so 216 entries follow.
    std::string dlTable = "0 204 409 614 818 1023\n";
    for (int i = 0; i < 6 * 6 * 6; ++i)
        dlTable += "512 512 512\n";
    writeFile(dlAfter, lines + dlTable);
    return {cube, dl, block, cubeAfter, dlAfter};
}

std::vector<std::string> makeLutsDeclaringTables(const std::string& folder, int count, int edge)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // Even indexes make .cube files and odd ones .3dl: count 3 gives declared0.cube,
        // declared1.3dl and declared2.cube.
        const bool cube = i % 2 == 0;
        names.push_back("declared" + std::to_string(i) + (cube ? ".cube" : ".3dl"));
        std::string text;
        if (cube) {
            text = "LUT_3D_SIZE " + std::to_string(edge) + "\n";
        } else {
            // The mesh values step by 4: edge 3 gives "0 4 8".
            for (int v = 0; v < edge; ++v)
                text += (v ? " " : "") + std::to_string(v * 4);
            text += "\n";
        }
        // Only one entry follows, however large the declared table is.
        writeFile(folder + "/" + names.back(), text + "1 0 0\n");
    }
    return names;
}
