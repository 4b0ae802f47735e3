/*
 * Forwards every Log function to one TraceLog, built on the first call of any of them, whose file
 * and older file sit in the shared temporary folder. print always writes a line. warning and error
 * return before va_start when their condition is false, so a false check formats nothing and never
 * reaches the log.
 */
#include "support/Log.h"

#include "platform/TempDir.h"
#include "support/TraceLog.h"

#include <cstdarg>
#include <string>

namespace OFX {
namespace Log {

namespace {

// Never destroyed: render threads may still write while the process exits.
TraceLog& theLog()
{
    // A function-local static is initialized once even when threads make the first call together,
    // so they all share this one log.
    static TraceLog* log = new TraceLog(std::string(huemillTempDir()) + "HuemillofxTestLog.txt",
                                        std::string(huemillTempDir()) + "HuemillofxTestLog.old.txt");
    return *log;
}

} // namespace

bool open()
{
    return theLog().open();
}

void print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    theLog().writeLine(TraceLog::Kind::Plain, format, args);
    va_end(args);
}

void warning(bool condition, const char* format, ...)
{
    if (!condition)
        return;
    va_list args;
    va_start(args, format);
    theLog().writeLine(TraceLog::Kind::Warning, format, args);
    va_end(args);
}

void error(bool condition, const char* format, ...)
{
    if (!condition)
        return;
    va_list args;
    va_start(args, format);
    theLog().writeLine(TraceLog::Kind::Error, format, args);
    va_end(args);
}

void indent()
{
    theLog().indent();
}

void outdent()
{
    theLog().outdent();
}

} // namespace Log
} // namespace OFX
