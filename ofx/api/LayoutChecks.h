/* Compile-time checks that our declarations keep the public binary layout:
   every suite is a plain table of function pointers with the public member
   count, and the geometry structures have no padding. Included from one C
   and one C++ unit so the headers are proven in both languages. */
#ifndef HUEMILL_OFX_API_LAYOUT_CHECKS_H
#define HUEMILL_OFX_API_LAYOUT_CHECKS_H

#include <assert.h>

#include "ofx/api/OfxApi.h"

#define HUEMILL_SUITE_SIZE(type, members) \
    static_assert(sizeof(type) == (members) * sizeof(void (*)(void)), #type " member count")

HUEMILL_SUITE_SIZE(OfxPropertySuiteV1, 18);
HUEMILL_SUITE_SIZE(OfxImageEffectSuiteV1, 13);
HUEMILL_SUITE_SIZE(OfxParameterSuiteV1, 18);
HUEMILL_SUITE_SIZE(OfxMemorySuiteV1, 2);
HUEMILL_SUITE_SIZE(OfxMultiThreadSuiteV1, 9);
HUEMILL_SUITE_SIZE(OfxMessageSuiteV1, 1);
HUEMILL_SUITE_SIZE(OfxMessageSuiteV2, 3);
HUEMILL_SUITE_SIZE(OfxProgressSuiteV1, 3);
HUEMILL_SUITE_SIZE(OfxProgressSuiteV2, 3);
HUEMILL_SUITE_SIZE(OfxTimeLineSuiteV1, 3);
HUEMILL_SUITE_SIZE(OfxHost, 2);

static_assert(sizeof(OfxRectI) == 4 * sizeof(int), "OfxRectI layout");
static_assert(sizeof(OfxRectD) == 4 * sizeof(double), "OfxRectD layout");
static_assert(sizeof(OfxPointD) == 2 * sizeof(double), "OfxPointD layout");
static_assert(sizeof(OfxRangeD) == 2 * sizeof(double), "OfxRangeD layout");
static_assert(sizeof(OfxRGBAColourF) == 4 * sizeof(float), "OfxRGBAColourF layout");
static_assert(sizeof(OfxRGBColourB) == 3, "OfxRGBColourB layout");

#undef HUEMILL_SUITE_SIZE

#endif
