#include "tests/testutil/UnusualEntries.h"

#include <fcntl.h>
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
    check(path.size() < sizeof(address.sun_path), path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    check(fd >= 0, path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);  // the name stays
    check(bound, path);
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

void makeLinelessFile(const std::string& path, std::uint64_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, path);
    const bool sized = ::ftruncate(fd, off_t(size)) == 0;
    ::close(fd);
    check(sized, path);
}
