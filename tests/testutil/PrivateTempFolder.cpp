#include "tests/testutil/PrivateTempFolder.h"

#include "platform/TempDir.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

std::string privateTempFolder(const std::string& size)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mount --make-rprivate /: ") + std::strerror(errno);
    const std::string options = "mode=1777" + (size.empty() ? std::string() : ",size=" + size);
    if (::mount("huemill-test", huemillTempDir(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("mount tmpfs: ") + std::strerror(errno);
    return {};
}
