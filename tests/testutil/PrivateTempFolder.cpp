/*
 * Gives the calling thread its own mount namespace with private propagation and mounts a fresh
 * tmpfs over the shared temporary folder. It then bind-mounts back the entry the running program
 * sits in, and returns why it failed, or empty.
 */
#include "tests/testutil/PrivateTempFolder.h"

#include "platform/TempDir.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

std::string programEntryInTempFolder()
{
    std::error_code error;
    const std::string program = std::filesystem::canonical("/proc/self/exe", error).string();
    const std::string folder = std::filesystem::canonical(huemillTempDir(), error).string() + "/";
    if (error || program.compare(0, folder.size(), folder) != 0)
        return {};
    // For a program at F/ckout/build/test under the folder F/, the entry is ckout.
    return program.substr(folder.size(), program.find('/', folder.size()) - folder.size());
}

std::string privateTempFolder(const std::string& size)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(errno);
    // Without making the mounts private, the tmpfs mounted next would propagate back to the parent
    // namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mount --make-rprivate /: ") + std::strerror(errno);
    const std::string entry = programEntryInTempFolder();
    const std::string kept = entry.empty() ? std::string() : huemillTempDir() + entry;
    // The folder is opened before the tmpfs hides it, so the bind mount can still reach the old
    // folder through this descriptor.
    const int keptFolder = kept.empty() ? -1 : ::open(kept.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::string options = "mode=1777" + (size.empty() ? std::string() : ",size=" + size);
    std::string why;
    if (::mount("huemill-test", huemillTempDir(), "tmpfs", 0, options.c_str()) != 0)
        why = std::string("mount tmpfs: ") + std::strerror(errno);
    else if (keptFolder >= 0 &&
             (::mkdir(kept.c_str(), 0755) != 0 ||
              ::mount(("/proc/self/fd/" + std::to_string(keptFolder)).c_str(), kept.c_str(), nullptr, MS_BIND,
                      nullptr) != 0))
        why = "keeping " + kept + " in sight: " + std::strerror(errno);
    if (keptFolder >= 0)
        ::close(keptFolder);
    return why;
}
