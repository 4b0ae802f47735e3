/* Everything of the OFX C API that Huemill uses, in one include. */
#ifndef HUEMILL_OFX_API_H
#define HUEMILL_OFX_API_H

#include "ofx/api/OfxCore.h"
#include "ofx/api/OfxProperty.h"
#include "ofx/api/OfxParam.h"
#include "ofx/api/OfxImageEffect.h"
#include "ofx/api/OfxGpuRender.h"
#include "ofx/api/OfxMemory.h"
#include "ofx/api/OfxMultiThread.h"
#include "ofx/api/OfxMessage.h"
#include "ofx/api/OfxProgress.h"
#include "ofx/api/OfxTimeLine.h"
#include "ofx/api/OfxPixels.h"

#endif
