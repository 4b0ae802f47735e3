/* The memory suite: host-managed allocation. */
#ifndef HUEMILL_OFX_API_MEMORY_H
#define HUEMILL_OFX_API_MEMORY_H

#include "ofx/api/OfxCore.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOfxMemorySuite "OfxMemorySuite"

typedef struct OfxMemorySuiteV1 {
    /* The result arrives through allocatedData, and that same pointer is later given to
       memoryFree. */
    OfxStatus (*memoryAlloc)(void* handle, size_t nBytes, void** allocatedData);
    OfxStatus (*memoryFree)(void* allocatedData);
} OfxMemorySuiteV1;

#ifdef __cplusplus
}
#endif

#endif
