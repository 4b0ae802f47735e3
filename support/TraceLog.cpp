#include "support/TraceLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <utility>

#include "support/OwnFile.h"

TraceLog::TraceLog(std::string path, std::string previousPath, off_t fileLimit)
    : fileName(std::move(path)), previousName(std::move(previousPath)), fileLimit(std::max<off_t>(fileLimit, 1))
{
}

TraceLog::~TraceLog()
{
    if (fd >= 0)
        ::close(fd);
}

bool TraceLog::open()
{
    std::lock_guard<std::mutex> lock(mutex);
    return openLocked();
}

bool TraceLog::openLocked()
{
    if (fd >= 0)
        return true;
    // The folder is shared by every user: only a file of ours is written. A refusal cannot be
    // told in the log itself.
    fd = openOwnFile(fileName, OwnFileAccess::Rewrite, RefusalReport::StandardErrorOnly);
    written = 0;
    return fd >= 0;
}

// Other processes of the user write the same file through descriptors of their own, each at its
// own place. So the file is copied aside and emptied rather than renamed: a renamed file would
// stay theirs, and take room, until each of them found out. Whatever fails, the file starts
// over: the previous file is a convenience, the limit is not.
void TraceLog::startOverLocked()
{
    const int previous = openOwnFile(previousName, OwnFileAccess::Rewrite, RefusalReport::StandardErrorOnly);
    struct stat info;
    if (previous >= 0 && ::fstat(fd, &info) == 0) {
        const off_t size = std::min(info.st_size, fileLimit);
        copyFileContent(fd, previous, size, size);
    }
    if (previous >= 0)
        ::close(previous);
    (void)::ftruncate(fd, 0);
    written = 0;
}

namespace {

const char* prefixOf(TraceLog::Kind kind)
{
    switch (kind) {
    case TraceLog::Kind::Warning: return "WARNING : ";
    case TraceLog::Kind::Error: return "ERROR : ";
    case TraceLog::Kind::Plain: break;
    }
    return "";
}

// Appends the printf-style text; nothing when it cannot be formatted.
void appendFormatted(std::string& out, const char* format, va_list args)
{
    const size_t start = out.size();
    out.resize(std::max(out.capacity(), start + 256));
    va_list attempt;
    va_copy(attempt, args);
    const int length = std::vsnprintf(&out[start], out.size() - start, format, attempt);
    va_end(attempt);
    if (length < 0) {
        out.resize(start);
        return;
    }
    if (size_t(length) >= out.size() - start) {
        out.resize(start + size_t(length) + 1);
        std::vsnprintf(&out[start], size_t(length) + 1, format, args);
    }
    out.resize(start + size_t(length));
}

} // namespace

void TraceLog::writeLine(Kind kind, const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!openLocked())
        return;
    // A line that cannot be written is dropped: the log never stops its caller.
    try {
        line.assign(size_t(std::max(level, 0)) * 4, ' ');
        line += prefixOf(kind);
        if (format)
            appendFormatted(line, format, args);
        if (off_t(line.size()) >= fileLimit)
            line.resize(size_t(fileLimit) - 1);
        line += '\n';
        if (written > 0 && written + off_t(line.size()) > fileLimit)
            startOverLocked();
    } catch (const std::bad_alloc&) {
        return;
    }
    if (writeAllAt(fd, line.data(), line.size(), written)) {
        written += off_t(line.size());
        return;
    }
    // The process's file-size limit is below the log's own: it is the limit while it stands.
    const off_t sizeLimit = fileSizeLimit();
    if (errno != EFBIG || sizeLimit < 1)
        return;
    if (off_t(line.size()) > sizeLimit) {
        line.resize(size_t(sizeLimit) - 1);
        line += '\n';
    }
    if (written > 0)
        startOverLocked();
    if (writeAllAt(fd, line.data(), line.size(), 0))
        written = off_t(line.size());
}

void TraceLog::indent()
{
    std::lock_guard<std::mutex> lock(mutex);
    ++level;
}

void TraceLog::outdent()
{
    std::lock_guard<std::mutex> lock(mutex);
    --level;
}
