// The bytes behind one test image. Besides ordinary heap memory (which AddressSanitizer watches)
// the bytes can be placed against an inaccessible page, so that a plug-in that reads or writes
// past either end of an image's pixels faults at once, with or without a sanitizer, even from a
// library no sanitizer instruments (an OpenCL runtime).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testhost {

enum class Placement {
    Heap,
    EndAtGuardPage,    // the last byte is followed by an inaccessible page
    StartAtGuardPage,  // the first byte follows an inaccessible page
};

class ImageMemory {
public:
    ImageMemory(std::size_t size, Placement placement, uint8_t fill);
    ~ImageMemory();
    ImageMemory(const ImageMemory& other);
    ImageMemory& operator=(const ImageMemory& other);
    ImageMemory(ImageMemory&& other) noexcept;
    ImageMemory& operator=(ImageMemory&& other) noexcept;

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    Placement placement() const { return placement_; }

private:
    void release();

    Placement placement_;
    std::size_t size_;
    std::vector<uint8_t> heap_;
    void* mapping_ = nullptr;  // guard page, pages holding the bytes, guard page
    std::size_t mappingSize_ = 0;
    uint8_t* data_ = nullptr;
};

}  // namespace testhost
