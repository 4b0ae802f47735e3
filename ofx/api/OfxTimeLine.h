/* The time line suite (optional). */
#ifndef HUEMILL_OFX_API_TIMELINE_H
#define HUEMILL_OFX_API_TIMELINE_H

#include "ofx/api/OfxCore.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The name a plug-in asks the host for to get this table. */
#define kOfxTimeLineSuite "OfxTimeLineSuite"

typedef struct OfxTimeLineSuiteV1 {
    /* Writes the instance's current time through the pointer. */
    OfxStatus (*getTime)(void* instance, double* time);
    OfxStatus (*gotoTime)(void* instance, double time);
    /* Writes the first and last time of the time line through the two pointers. */
    OfxStatus (*getTimeBounds)(void* instance, double* firstTime, double* lastTime);
} OfxTimeLineSuiteV1;

#ifdef __cplusplus
}
#endif

#endif
