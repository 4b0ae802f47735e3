/*
 * Holds a test image's bytes either in a std::vector or inside an anonymous mmap whose first and
 * last pages stay PROT_NONE, with the bytes pushed against one of those two guard pages. The
 * constructor sets every byte to fill. release unmaps the mapping and clears the pointers, and the
 * destructor calls it. A copy builds a new buffer of the same size and placement and then copies
 * the bytes. A move hands over the vector or the mapping and re-aims data_ at the new owner's
 * storage.
 */
#include "tests/host/ImageMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <utility>

namespace testhost {

ImageMemory::ImageMemory(std::size_t size, Placement placement, uint8_t fill) : placement_(placement), size_(size)
{
    if (placement == Placement::Heap) {
        heap_.assign(size, fill);
        data_ = heap_.data();
        return;
    }
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: size 5000 with 4096-byte pages gives 2.
    const std::size_t pages = (size + page - 1) / page;
    // Adds one guard page at each end, so 5000 bytes map 4 pages, 16384 bytes.
    mappingSize_ = (pages + 2) * page;
    mapping_ = mmap(nullptr, mappingSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) {
        mapping_ = nullptr;
        throw std::bad_alloc();
    }
    uint8_t* const first = static_cast<uint8_t*>(mapping_) + page;
    // With size 0 there are no pages to open, and the mapping is just the two inaccessible guard
    // pages.
    if (pages > 0 && mprotect(first, pages * page, PROT_READ | PROT_WRITE) != 0) {
        // A constructor that throws never runs the destructor, so the mapping is unmapped here.
        release();
        throw std::bad_alloc();
    }
    // For the end placement, 5000 bytes start at offset 8192 - 5000 = 3192 of the open pages, so
    // the byte after the last one is in the trailing guard page.
    data_ = placement == Placement::StartAtGuardPage ? first : first + pages * page - size;
    std::memset(data_, fill, size);
}

ImageMemory::~ImageMemory() { release(); }

void ImageMemory::release()
{
    if (mapping_)
        munmap(mapping_, mappingSize_);
    mapping_ = nullptr;
    mappingSize_ = 0;
    data_ = nullptr;
}

ImageMemory::ImageMemory(const ImageMemory& other) : ImageMemory(other.size_, other.placement_, 0)
{
    if (size_ > 0)
        std::memcpy(data_, other.data_, size_);
}

ImageMemory& ImageMemory::operator=(const ImageMemory& other)
{
    if (this != &other)
        *this = ImageMemory(other);
    return *this;
}

ImageMemory::ImageMemory(ImageMemory&& other) noexcept
    : placement_(other.placement_),
      size_(other.size_),
      heap_(std::move(other.heap_)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(std::exchange(other.mappingSize_, 0)),
      data_(placement_ == Placement::Heap ? heap_.data() : other.data_)
{
    other.data_ = nullptr;
    other.size_ = 0;
}

ImageMemory& ImageMemory::operator=(ImageMemory&& other) noexcept
{
    if (this != &other) {
        // Unmaps this object's own mapping before taking over the other's, so it is not lost.
        release();
        placement_ = other.placement_;
        size_ = std::exchange(other.size_, 0);
        heap_ = std::move(other.heap_);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappingSize_ = std::exchange(other.mappingSize_, 0);
        // For heap placement the pointer is taken from the moved-in vector, not copied from other.
        data_ = placement_ == Placement::Heap ? heap_.data() : other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

}  // namespace testhost
