#include "effect/PresetFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "effect/PresetText.h"
#include "support/MessageBox.h"

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }
    bool ok() const { return fd >= 0; }

private:
    int fd;
};

int openForReading(const char* path)
{
    return ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

uint32_t filesize(const char* path)
{
    Descriptor file(openForReading(path));
    if (!file.ok())
        return 0xFFFFFFFFu;
    const off_t end = ::lseek(file.get(), 0, SEEK_END);
    return end < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(end);
}

char* ReadAllBytes(const char* path, uint32_t* size)
{
    Descriptor file(openForReading(path));
    if (!file.ok())
        return nullptr;
    struct stat info;
    if (::fstat(file.get(), &info) != 0 || info.st_size < 0 || info.st_size >= 0xFFFFFFFFLL)
        return nullptr;
    const size_t wanted = static_cast<size_t>(info.st_size);
    // Zero-filled, so a file that shrinks meanwhile leaves no unread memory behind.
    char* buffer = new (std::nothrow) char[wanted == 0 ? 1 : wanted]();
    if (!buffer)
        return nullptr;
    size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(file.get(), buffer + got, wanted - got);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    std::printf("%zu\n", got);
    std::fflush(stdout);
    if (size)
        *size = static_cast<uint32_t>(got);
    return buffer;
}

bool writePrivateFile(const std::string& path, const void* data, size_t size)
{
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.ok())
        return false;
    const char* from = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(file.get(), from + written, size - written);
        if (n > 0)
            written += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return false;
    }
    return true;
}

void writePresetHandOff(const std::string& text, const std::string& savePath,
                        const std::string& diagnosticPath)
{
    ::unlink(savePath.c_str());
    writePrivateFile(diagnosticPath, text.data(), text.size());
    const PresetBytes preset = readPresetText(text);
    if (preset.corrupt)
        showMessage("Error!", "Huemill Preset corrupt: data truncated");
    writePrivateFile(savePath, preset.bytes.data(), preset.bytes.size());
}
