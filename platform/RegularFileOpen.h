#pragma once

#include <cstdint>
#include <string>

namespace huemill {
namespace platform {

// Opens path for reading (non-blocking, close-on-exec, never as a controlling terminal) when it
// is a regular file, following symbolic links; sets size to its size at opening. Nothing else is
// ever opened: a FIFO or device can act on being opened, even when refused afterwards, and the
// name may be swapped between a look and the opening. The descriptor, or -1.
int openRegularFileToRead(const std::string& path, std::uint64_t& size);

} // namespace platform
} // namespace huemill
