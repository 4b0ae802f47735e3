#include "support/LineReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kPiece = std::size_t(1) << 18;

}  // namespace

bool LineReader::next(std::string_view& line)
{
    while (!failed()) {
        const void* found = scanned < end ? std::memchr(&buffer[scanned], '\n', end - scanned) : nullptr;
        const std::size_t lineEnd = found ? std::size_t(static_cast<const char*>(found) - buffer.get()) : end;
        // Known too long before its end is read.
        if (lineEnd - start > maxLine) {
            lineTooLong = true;
            break;
        }
        if (found) {
            line = std::string_view(&buffer[start], lineEnd - start);
            start = scanned = lineEnd + 1;
            return true;
        }
        scanned = end;
        if (!readPiece()) {
            if (failed() || start >= end)
                return false;
            line = std::string_view(&buffer[start], end - start);
            start = scanned = end;
            return true;
        }
    }
    return false;
}

bool LineReader::readPiece()
{
    if (file.remaining() == 0)
        return false;
    if (cancellation && cancellation->cancelled()) {
        gaveUp = true;
        return false;
    }
    // The unfinished line moves to the front once; a long line then grows in place.
    const std::size_t kept = end - start;
    if (start > 0) {
        std::memmove(buffer.get(), &buffer[start], kept);
        scanned -= start;
        start = 0;
        end = kept;
    }
    if (capacity - end < kPiece) {
        // Doubling keeps a long line's copies linear in its length. The unfinished line is no
        // longer than maxLine, so the longest line and one piece cap it, as the file's size does.
        const std::uint64_t needed = std::uint64_t(kept) + file.remaining();
        const std::size_t longest = maxLine < kUnboundedLine - kPiece ? maxLine + kPiece : kUnboundedLine;
        const std::size_t wanted = std::min(std::max(kept + kPiece, 2 * capacity), longest);
        const std::size_t grown = std::size_t(std::min<std::uint64_t>(wanted, needed));
        if (grown > capacity) {
            // A line too long to hold fails the file rather than the host.
            std::unique_ptr<char[]> larger(new (std::nothrow) char[grown]);
            if (!larger) {
                lineTooLong = true;
                return false;
            }
            if (kept > 0)
                std::memcpy(larger.get(), buffer.get(), kept);
            buffer = std::move(larger);
            capacity = grown;
        }
    }
    const std::size_t got = file.read(&buffer[end], capacity - end);
    end += got;
    return got > 0;
}
