#pragma once

#include <string>

// Files at fixed names in the shared temporary folder (the trace log, the files shared with the
// desktop application, preset files). Every account on the machine may create files there, so a
// file standing at such a name may be another account's. It is used only when, checked on the
// opened descriptor, it is a regular file of the effective user with no other name; a file of
// ours that others may read or write is narrowed to 0600. A symbolic link is never followed,
// opening never waits on a FIFO, and nothing is emptied before it has passed the checks.
enum class OwnFileAccess {
    Read,       // read only; a missing file is an ordinary failure and is not reported
    ReadWrite,  // created 0600 when missing; the content stays
    Rewrite,    // write only, created 0600 when missing, emptied once it has passed the checks
};

enum class RefusalReport {
    TraceLogAndStandardError,
    StandardErrorOnly,  // for the trace log's own file
};

// The open descriptor (close-on-exec, blocking), or -1 when the file cannot be opened or is
// refused. Each refusal is told once per file and reason as "Refused to use PATH: WHY".
int openOwnFile(const std::string& path, OwnFileAccess access,
                RefusalReport report = RefusalReport::TraceLogAndStandardError);
