#include "support/TraceLog.h"

#include <unistd.h>

#include <utility>

#include "support/OwnFile.h"

TraceLog::TraceLog(std::string path) : fileName(std::move(path)) {}

TraceLog::~TraceLog()
{
    if (fp)
        std::fclose(fp);
}

bool TraceLog::open()
{
    std::lock_guard<std::mutex> lock(mutex);
    return openLocked();
}

bool TraceLog::openLocked()
{
    if (fp)
        return true;
    // The folder is shared by every user: only a file of ours is written. A refusal cannot be
    // told in the log itself.
    const int fd = openOwnFile(fileName, OwnFileAccess::Rewrite, RefusalReport::StandardErrorOnly);
    if (fd < 0)
        return false;
    fp = ::fdopen(fd, "w");
    if (!fp)
        ::close(fd);
    return fp != nullptr;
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

} // namespace

void TraceLog::writeLine(Kind kind, const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!openLocked())
        return;
    for (int i = 0; i < level; ++i)
        std::fputs("    ", fp);
    std::fputs(prefixOf(kind), fp);
    if (format)
        std::vfprintf(fp, format, args);
    std::fputs("\n", fp);
    std::fflush(fp);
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
