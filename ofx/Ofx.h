#pragma once

// The whole C++ OFX layer in one include.
#include "ofx/ActionArguments.h"
#include "ofx/Clip.h"
#include "ofx/ClipDescriptor.h"
#include "ofx/Enums.h"
#include "ofx/Exceptions.h"
#include "ofx/HostDescription.h"
#include "ofx/Image.h"
#include "ofx/ImageEffect.h"
#include "ofx/ImageEffectDescriptor.h"
#include "ofx/ImageProcessor.h"
#include "ofx/MultiThread.h"
#include "ofx/ParamDescriptors.h"
#include "ofx/Params.h"
#include "ofx/PluginFactory.h"
#include "ofx/PropertySet.h"
#include "ofx/api/OfxApi.h"
