#pragma once

#include <sys/types.h>

namespace huemill {
namespace platform {

// Reserves room on its file system for the bytes [offset, offset + length) of a file open for
// writing, growing the file when it is shorter: once done, writing those bytes, or touching them
// through a shared mapping, never fails for want of room (no SIGBUS). Bytes already there keep
// their content. 0, or why not as an errno value (ENOSPC and EDQUOT: no room; EFBIG: past a
// size the file may have). The caller looks at the process's file-size limit first.
int reserveFileRoom(int fd, off_t offset, off_t length);

} // namespace platform
} // namespace huemill
