#pragma once

#include <cstddef>
#include <string>

// The largest replies the client takes from the service, so a hostile or broken reply cannot
// exhaust memory. A download of 64 MiB still holds a 256-point cube (50 MB) and keeps a body's
// length within int, the width the LUT body decoder takes; login replies and listings are text
// of a few kilobytes.
constexpr size_t kMaxDownloadBytes = size_t(64) << 20;
constexpr size_t kMaxTextReplyBytes = size_t(8) << 20;

// A downloaded body: one malloc block holding `size` bytes and a 0 byte after them.
// Copies share the block; holders never free, grow or write it.
struct MemoryStruct {
    char* memory;
    size_t size;
};

// A new, empty buffer (a fresh block; size 0).
MemoryStruct newMemoryStruct();

// A buffer of no bytes that needs no freeing: what a failed download hands back.
MemoryStruct emptyMemoryStruct();

// Gives back the block of a buffer that nobody else holds.
void freeMemoryStruct(MemoryStruct& buffer);

// libcurl write callbacks. Each refuses data (returns 0, which ends the transfer with a write
// error) once the reply would pass its bound above.
size_t writeCallback(char* contents, size_t size, size_t nmemb, void* userp);          // std::string*
size_t writeCallbackDownload(char* contents, size_t size, size_t nmemb, void* userp);  // MemoryStruct*
