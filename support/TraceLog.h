#pragma once

#include <sys/types.h>

#include <cstdarg>
#include <mutex>
#include <string>

// A trace file: lines indented by four blanks per level, each written whole at once. The file is
// opened (emptied) at the first line written and kept open; a failed or refused open (a file that
// is not our own, see OwnFile.h) is retried at the next line.
// The file never grows past its limit: before a line would take it there, what it holds is moved
// to the previous file (replacing the one before) and it starts over, so the two hold the latest
// lines, twice the limit at most. A line longer than the limit by itself is cut to it. A lower
// file-size limit of the process counts as the limit.
// Safe to use from several threads: each line and the first open happen under one lock.
class TraceLog
{
public:
    static constexpr off_t kFileLimit = off_t(4) << 20;

    TraceLog(std::string path, std::string previousPath, off_t fileLimit = kFileLimit);
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // True when the file is open after the call.
    bool open();
    enum class Kind { Plain, Warning, Error };

    // One line: indentation, the kind's prefix, the formatted text, "\n".
    void writeLine(Kind kind, const char* format, va_list args);
    void indent();
    void outdent();

    const std::string& path() const { return fileName; }

private:
    bool openLocked();
    void startOverLocked();

    std::mutex mutex;
    const std::string fileName;
    const std::string previousName;
    const off_t fileLimit;
    int fd = -1;
    // Where this process writes its next line: the bytes it wrote since the file was emptied.
    // Counted here, so a line costs one write and no look at the file.
    off_t written = 0;
    std::string line;  // kept to reuse its memory
    int level = 0;
};
