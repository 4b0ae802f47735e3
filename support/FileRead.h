#pragma once

#include <sys/types.h>

#include <cstddef>

// One read() of up to size bytes, going on after interruptions: the count read, 0 at the file's
// end, or -1 when the read failed (errno tells why). A failure is never the end: a share whose
// server went away, or a bad sector, fails part-way through a file that still has bytes to give.
ssize_t readSome(int fd, void* to, std::size_t size);
