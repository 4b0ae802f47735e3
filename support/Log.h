#pragma once

// The plug-in's trace log: one fixed file in the shared temporary folder
// ("HuemillofxTestLog.txt"), truncated by the first line a process writes. printf-style.
// At 4 MiB its lines move to "HuemillofxTestLog.old.txt" beside it and it starts over: the two
// hold the latest lines, 8 MiB at most.
namespace OFX {
namespace Log {

#if defined(__GNUC__)
#define HUEMILL_LOG_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define HUEMILL_LOG_FORMAT(fmtIndex, firstArg)
#endif

// True when the log is open after the call.
bool open();
void print(const char* format, ...) HUEMILL_LOG_FORMAT(1, 2);
// One line prefixed "WARNING : " / "ERROR : ", only when condition is true.
void warning(bool condition, const char* format, ...) HUEMILL_LOG_FORMAT(2, 3);
void error(bool condition, const char* format, ...) HUEMILL_LOG_FORMAT(2, 3);
void indent();
void outdent();

} // namespace Log
} // namespace OFX
