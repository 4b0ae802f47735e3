#pragma once

#include <sys/types.h>

#include <string>

// Files at fixed names in the shared temporary folder (the trace log, the files shared with the
// desktop application, preset files). Every account on the machine may create files there, so a
// file standing at such a name may be another account's. It is used only when, checked on the
// opened descriptor, it is a regular file of the effective user with no other name. A symbolic
// link is never followed, opening never waits on a FIFO, and nothing is emptied before it has
// passed the checks.
// A file of ours that others may read or write (left by an earlier version) is replaced by a
// fresh private file (0600) before anything is written: an account that opened the old one while
// it could keeps only that. For ReadWrite the new file is layoutSize bytes long and keeps the old
// content within them; what others added beyond is neither read nor kept. Only reading it, or
// when the caller asks to keep the file because a program of the user's may have it open,
// narrows it to 0600 in place.
enum class OwnFileAccess {
    Read,       // read only; a missing file is an ordinary failure and is not reported
    ReadWrite,  // created 0600 when missing; the content stays
    Rewrite,    // read and write, created 0600 when missing, emptied once it has passed the checks
};

enum class RefusalReport {
    TraceLogAndStandardError,
    StandardErrorOnly,  // for the trace log's own file
};

enum class WideFile {
    Replace,
    NarrowInPlace,
};

// The open descriptor (close-on-exec, blocking), or -1 when the file cannot be opened or is
// refused. Each refusal is told once per file and reason as "Refused to use PATH: WHY".
// layoutSize: the size of the caller's own layout of the file, used only when a file others may
// reach is replaced for ReadWrite.
int openOwnFile(const std::string& path, OwnFileAccess access,
                RefusalReport report = RefusalReport::TraceLogAndStandardError,
                WideFile keep = WideFile::Replace, off_t layoutSize = 0);

// Whether a file of ours that others may read or write stands at path (not followed): one that
// openOwnFile replaces or narrows. A hint for choosing keep only; the opened file is checked again.
bool othersMayReachOwnFile(const std::string& path);

// Writes all size bytes of data at offset, going on after interruptions: false when the file
// took fewer (errno tells why). Nothing is written when the end would pass the file-size limit.
bool writeAllAt(int fd, const void* data, size_t size, off_t offset);

// Whether a file may be `size` bytes long under the process's file-size limit. A write or growth
// past it ends the process (SIGXFSZ) unless the host ignores that signal, so every file that grows
// is looked at first.
bool fileSizeLimitAllows(off_t size);
// The largest size a file may have under that limit; the largest off_t when there is none.
off_t fileSizeLimit();

// Copies the first size bytes of from into to, leaving holes where from holds zeros (the shared
// files are mostly unwritten), and makes to length bytes long. Empty when done; otherwise why not.
std::string copyFileContent(int from, int to, off_t size, off_t length);
