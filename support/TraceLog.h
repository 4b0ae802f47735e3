#pragma once

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

// A trace file: lines indented by four blanks per level, flushed one by one. The file is opened
// (emptied) at the first line written and kept open; a failed or refused open (a file that is not
// our own, see OwnFile.h) is retried at the next line.
// Safe to use from several threads: each line and the first open happen under one lock.
class TraceLog
{
public:
    explicit TraceLog(std::string path);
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

    std::mutex mutex;
    const std::string fileName;
    FILE* fp = nullptr;
    int level = 0;
};
