/* The geometry structures of the OFX C API: plain ranges, points and
   rectangles that carry no names, shared by anything that passes them across
   the binary interface. */
#ifndef HUEMILL_OFX_API_GEOMETRY_H
#define HUEMILL_OFX_API_GEOMETRY_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxRangeI { int min, max; } OfxRangeI;
typedef struct OfxRangeD { double min, max; } OfxRangeD;
typedef struct OfxPointI { int x, y; } OfxPointI;
typedef struct OfxPointD { double x, y; } OfxPointD;
typedef struct OfxRectI { int x1, y1, x2, y2; } OfxRectI;
typedef struct OfxRectD { double x1, y1, x2, y2; } OfxRectD;

#ifdef __cplusplus
}
#endif

#endif
