/*
 * Makes a uniquely named folder under the system temporary folder and removes it with its contents
 * on destruction, ignoring errors. The free functions read, write and test files by path, and
 * writeSparseFile throws when it fails.
 */
#include "tests/testutil/ScratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "huemill-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the string then holds the folder it made.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    root = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string ScratchDir::file(const std::string& name) const
{
    return root + "/" + name;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

void writeSparseFile(const std::string& path, off_t size,
                     const std::vector<std::pair<off_t, std::string>>& pieces, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    // fchmod sets the mode even when the file already existed, which the mode given to open would
    // not do.
    bool made = fd >= 0 && ::fchmod(fd, mode) == 0 && ::ftruncate(fd, size) == 0;
    for (const auto& [offset, text] : pieces)
        made = made && ::pwrite(fd, text.data(), text.size(), offset) == ssize_t(text.size());
    const std::string why = std::strerror(errno);
    if (fd >= 0)
        ::close(fd);
    if (!made)
        throw std::runtime_error("cannot make " + path + ": " + why);
}

bool fileExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}
