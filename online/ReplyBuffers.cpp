/*
 * Collects libcurl replies within fixed bounds, text into a std::string and downloads into a
 * malloc block. A block is kept at blockSizeFor(size) bytes with a 0 after the data, and grows by
 * whole powers of two. One static byte stands for every failed or empty download and is never
 * freed.
 */
#include "online/ReplyBuffers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The block of a buffer holding `size` bytes is the next power of two at or above size + 1, so a
// large body costs a few reallocs rather than one per chunk.
size_t blockSizeFor(size_t size)
{
    // For size 5 it needs 6 and gives 8; for size 0 it gives 1.
    size_t block = 1;
    while (block < size + 1)
        block <<= 1;
    return block;
}

bool fits(size_t held, size_t more, size_t bound)
{
    // Comparing more with bound - held cannot overflow as held + more could.
    return held <= bound && more <= bound - held;
}

// It holds a 0, so memory[0] is a terminator like in any other buffer.
char emptyBlock[1] = {0};

}  // namespace

MemoryStruct newMemoryStruct()
{
    MemoryStruct buffer;
    // One byte holds only the terminator, matching blockSizeFor(0).
    buffer.memory = static_cast<char*>(malloc(1));
    buffer.size = 0;
    if (buffer.memory)
        buffer.memory[0] = 0;
    return buffer;
}

MemoryStruct emptyMemoryStruct()
{
    return MemoryStruct{emptyBlock, 0};
}

void freeMemoryStruct(MemoryStruct& buffer)
{
    // Resetting to the empty buffer makes a second free harmless.
    if (buffer.memory != emptyBlock)
        free(buffer.memory);
    buffer = emptyMemoryStruct();
}

size_t writeCallback(char* contents, size_t size, size_t nmemb, void* userp)
{
    std::string* reply = static_cast<std::string*>(userp);
    const size_t bytes = size * nmemb;
    if (!fits(reply->size(), bytes, kMaxTextReplyBytes))
        return 0;
    reply->append(contents, bytes);
    return bytes;
}

size_t writeCallbackDownload(char* contents, size_t size, size_t nmemb, void* userp)
{
    MemoryStruct* buffer = static_cast<MemoryStruct*>(userp);
    const size_t bytes = size * nmemb;
    // A null block from a failed malloc refuses all data.
    if (!buffer->memory || !fits(buffer->size, bytes, kMaxDownloadBytes))
        return 0;
    const size_t needed = buffer->size + bytes + 1;
    // With size 5 (block 8), 10 more bytes need 16, so the block becomes blockSizeFor(15) = 16.
    if (needed > blockSizeFor(buffer->size)) {
        char* grown = static_cast<char*>(realloc(buffer->memory, blockSizeFor(needed - 1)));
        if (!grown) {
            printf("not enough memory (realloc returned NULL)\n");
            // The old block stays held and valid; the transfer ends.
            return 0;
        }
        buffer->memory = grown;
    }
    memcpy(buffer->memory + buffer->size, contents, bytes);
    buffer->size += bytes;
    buffer->memory[buffer->size] = 0;
    return bytes;
}
