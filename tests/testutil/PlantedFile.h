#pragma once
// What another account (or an accident) may leave at a fixed name in the shared temporary folder
// before the plug-in opens it.

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/testutil/ScratchDir.h"

enum class Plant {
    ForeignFile,  // another account's file, open to everyone (0666)
    OwnOpenFile,  // a file of ours that others may read (0644)
    Folder,
    Fifo,
    Link,  // a symbolic link to a file of ours elsewhere
};
const char* describe(Plant plant);
// Every kind, in the order above.
const std::vector<Plant>& everyPlant();

// Plants kind at path. Whatever stood there is moved aside and put back by the destructor; one
// left aside by a run that crashed is put back first.
class PlantedFile {
public:
    PlantedFile(std::string path, Plant kind, std::string content = "planted text\n");
    ~PlantedFile();
    PlantedFile(const PlantedFile&) = delete;
    PlantedFile& operator=(const PlantedFile&) = delete;

    // Empty when planted; otherwise why not (handing a file to another account needs root).
    const std::string& notPlanted() const { return failure; }
    // Empty when the plant is as it was planted: the same kind of entry, owner, mode, size and
    // bytes (a link's target included); otherwise what changed.
    std::string changes() const;
    // The mode bits the entry at path has now (0 when there is none).
    mode_t permissionsNow() const;

    const std::string& path() const { return where; }
    Plant kind() const { return plant; }
    const std::string& content() const { return text; }

private:
    void plantIt();
    void removePlant();

    std::string where, aside, text;
    Plant plant;
    bool hadOriginal = false;
    std::string failure;
    ScratchDir linkTargets;
    struct stat planted {};
};

// True, after saying so on standard output, when the plant could not be made: the test skips it.
bool skipUnplanted(const PlantedFile& plant);

// Plants every kind in turn at path and calls check with each plant that could be made.
void forEveryPlant(const std::string& path, const std::string& content,
                   const std::function<void(const PlantedFile&)>& check);
