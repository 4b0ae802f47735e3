/*
 * Stands a chosen kind of entry at a fixed path for a test and then puts back whatever stood
 * there. The constructor moves any original aside, first recovering one left by a crashed run. It
 * then plants the entry and records its lstat, and it stores the reason in failure when a step
 * fails. changes() compares the entry as it is now with that record and with the planted text. The
 * destructor removes the plant and renames the original back.
 */
#include "tests/testutil/PlantedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::string linkTarget(const ScratchDir& dir) { return dir.file("target"); }

bool exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

void removeEntry(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string systemError(const char* call)
{
    return std::string(call) + ": " + std::error_code(errno, std::generic_category()).message();
}

// A uid that is not ours.
uid_t otherUser()
{
    // Picks one of two uids, so the result never equals the effective uid.
    return ::geteuid() == 65534 ? 65533 : 65534;
}

}  // namespace

const char* describe(Plant plant)
{
    switch (plant) {
    case Plant::ForeignFile: return "another account's file, 0666";
    case Plant::OwnOpenFile: return "our own file, 0644";
    case Plant::Folder: return "a folder";
    case Plant::Fifo: return "a FIFO";
    case Plant::Link: return "a symbolic link";
    }
    return "?";
}

const std::vector<Plant>& everyPlant()
{
    static const std::vector<Plant> all = {Plant::ForeignFile, Plant::OwnOpenFile, Plant::Folder, Plant::Fifo,
                                           Plant::Link};
    return all;
}

PlantedFile::PlantedFile(std::string path, Plant kind, std::string content)
    : where(std::move(path)), aside(where + ".huemill-test-aside"), text(std::move(content)), plant(kind)
{
    if (exists(aside)) {
        // A test that crashed left its plant here and the original aside.
        removeEntry(where);
        std::rename(aside.c_str(), where.c_str());
    }
    if (exists(where)) {
        // On this failure nothing is planted and hadOriginal stays false, so the destructor
        // touches neither path.
        if (std::rename(where.c_str(), aside.c_str()) != 0) {
            failure = systemError("rename");
            return;
        }
        hadOriginal = true;
    }
    plantIt();
    if (failure.empty() && ::lstat(where.c_str(), &planted) != 0)
        failure = systemError("lstat");
}

PlantedFile::~PlantedFile()
{
    // Only a plant is removed, never what stood there before.
    if (hadOriginal || failure.empty())
        removeEntry(where);
    if (hadOriginal)
        std::rename(aside.c_str(), where.c_str());
}

void PlantedFile::plantIt()
{
    switch (plant) {
    case Plant::Folder:
        if (::mkdir(where.c_str(), 0700) != 0)
            failure = systemError("mkdir");
        return;
    case Plant::Fifo:
        if (::mkfifo(where.c_str(), 0600) != 0)
            failure = systemError("mkfifo");
        return;
    case Plant::Link:
        // The link's target lives in the object's own ScratchDir, so it goes away with the object.
        writeFile(linkTarget(linkTargets), text);
        if (::symlink(linkTarget(linkTargets).c_str(), where.c_str()) != 0)
            failure = systemError("symlink");
        return;
    case Plant::ForeignFile:
    case Plant::OwnOpenFile: break;
    }

    // O_EXCL makes open fail rather than reuse an entry that appeared at where meanwhile.
    const int fd = ::open(where.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = systemError("open");
        return;
    }
    // fchmod sets the final mode exactly, while the mode given to open is reduced by the umask.
    if (::write(fd, text.data(), text.size()) != ssize_t(text.size()))
        failure = systemError("write");
    else if (plant == Plant::ForeignFile && ::fchown(fd, otherUser(), otherUser()) != 0)
        failure = "handing a file to another account needs root: " + systemError("fchown");
    else if (::fchmod(fd, plant == Plant::ForeignFile ? 0666 : 0644) != 0)
        failure = systemError("fchmod");
    ::close(fd);
    // A half-made file is removed, so a failed plant leaves nothing at where.
    if (!failure.empty())
        removeEntry(where);
}

std::string PlantedFile::changes() const
{
    struct stat now;
    if (::lstat(where.c_str(), &now) != 0)
        return "it is gone";
    // A new inode or a different file type means the entry was swapped. This is checked before
    // owner and mode, so a replacement is reported as such.
    if (now.st_ino != planted.st_ino || (now.st_mode & S_IFMT) != (planted.st_mode & S_IFMT))
        return "it was replaced";
    if (now.st_uid != planted.st_uid)
        return "its owner changed";
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
    if ((now.st_mode & 07777) != (planted.st_mode & 07777))
        return "its permissions changed";
    switch (plant) {
    case Plant::Folder:
        return std::filesystem::is_empty(where) ? "" : "something was made in it";
    case Plant::Fifo: return "";
    case Plant::Link: {
        char target[4096];
        const ssize_t n = ::readlink(where.c_str(), target, sizeof target);
        // readlink does not terminate its result, so only its n bytes are compared.
        if (n < 0 || std::string(target, size_t(n)) != linkTarget(linkTargets))
            return "it points elsewhere";
        return readFile(linkTarget(linkTargets)) == text ? "" : "its target was changed";
    }
    case Plant::ForeignFile:
    case Plant::OwnOpenFile:
        if (now.st_size != planted.st_size)
            return "its size changed";
        return readFile(where) == text ? "" : "its bytes changed";
    }
    return "";
}

bool skipUnplanted(const PlantedFile& plant)
{
    if (plant.notPlanted().empty())
        return false;
    std::printf("skipped %s at %s: %s\n", describe(plant.kind()), plant.path().c_str(), plant.notPlanted().c_str());
    std::fflush(stdout);
    return true;
}

void forEveryPlant(const std::string& path, const std::string& content,
                   const std::function<void(const PlantedFile&)>& check)
{
    for (Plant kind : everyPlant()) {
        // Each plant is destroyed at the end of its turn, which restores the original before the
        // next kind is planted.
        const PlantedFile plant(path, kind, content);
        if (!skipUnplanted(plant))
            check(plant);
    }
}

mode_t PlantedFile::permissionsNow() const
{
    struct stat now;
    return ::lstat(where.c_str(), &now) == 0 ? (now.st_mode & 07777) : 0;
}
