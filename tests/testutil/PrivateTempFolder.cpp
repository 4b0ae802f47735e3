#include "tests/testutil/PrivateTempFolder.h"

#include "platform/TempDir.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

std::string privateTempFolder()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mount --make-rprivate /: ") + std::strerror(errno);
    if (::mount("huemill-test", huemillTempDir(), "tmpfs", 0, "mode=1777") != 0)
        return std::string("mount tmpfs: ") + std::strerror(errno);
    return {};
}
