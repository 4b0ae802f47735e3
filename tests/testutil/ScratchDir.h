#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return root; }
    // root + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string root;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
// A new file (replacing one at path) of `size` bytes with `mode` permissions: sparse, so it takes no
// disk space but for each piece's text at its offset. Throws when it cannot be made.
void writeSparseFile(const std::string& path, off_t size,
                     const std::vector<std::pair<off_t, std::string>>& pieces = {}, mode_t mode = 0600);
bool fileExists(const std::string& path);
