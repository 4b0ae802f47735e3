#pragma once
// What the plug-in puts into and takes out of the two files it shares with the desktop
// application. The application is another process and the watcher another thread, so the
// hand-shake words are read and written atomically: a word set after the data it announces
// (imageReady, lutReady) is seen only after that data.

#include <cstddef>
#include <cstdint>
#include <string>

#include "effect/SharedFileLayouts.h"
#include "lut/Lut.h"

inline int32_t loadWord(const int32_t& word)
{
    return __atomic_load_n(&word, __ATOMIC_ACQUIRE);
}

inline void storeWord(int32_t& word, int32_t value)
{
    __atomic_store_n(&word, value, __ATOMIC_RELEASE);
}

// Holds the image file's word lock at 1, so the application leaves the frame and the preset
// files alone, until release() or the end of the scope, whichever road leaves it.
class SharedFrameLock {
public:
    explicit SharedFrameLock(ImageMapping& mapping) : lock(mapping.lock) { storeWord(lock, 1); }
    ~SharedFrameLock() { release(); }
    SharedFrameLock(const SharedFrameLock&) = delete;
    SharedFrameLock& operator=(const SharedFrameLock&) = delete;

    void release()
    {
        if (held)
            storeWord(lock, 0);
        held = false;
    }

private:
    int32_t& lock;
    bool held = true;
};

// Copies a frame of height rows, each width × bytesPerPixel bytes, into the pixel block without
// gaps, the first row (the bottom edge of the host's image) first. rowStride is the distance
// from one row to the next in the host's memory. A frame larger than the block is not copied
// at all: false.
bool copyFrame(ImageMapping& mapping, const unsigned char* firstRow, long rowStride, int width,
               int height, int bytesPerPixel);

// Whether a frame of that size fits the pixel block.
bool frameFits(int width, int height, int bytesPerPixel);
// The bytes of the pixel block a frame of that size takes (it fits).
size_t frameBytes(int width, int height, int bytesPerPixel);

// The label's first 256 bytes, followed by a NUL when shorter.
void copyClipLabel(ImageMapping& mapping, const std::string& label);

// The LUT the application published: N = lutSize, entry i taken from the three planes with 1.0
// as its fourth float. The empty Lut when lutSize lies outside 1 to 64.
Lut publishedLut(const LutMapping& mapping);
// The same for an edge length n read before (the planes' room is reserved for it).
Lut publishedLut(const LutMapping& mapping, int n);
// The bytes of each plane that a LUT of edge length n (1 to 64) takes.
size_t publishedPlaneBytes(int n);

// The published title, up to its NUL or the end of its 256 bytes.
std::string publishedTitle(const LutMapping& mapping);
