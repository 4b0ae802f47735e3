// The OFX test host: loads a bundle and drives its plug-in as a strict host would.
//
//   testhost::TestHost host;                            // one at a time; HostConfig sets name,
//                                                       // GPU support, pages, withheld suites ...
//   auto bundle = testhost::Bundle::open(path);         // X.ofx.bundle folder or X.ofx file
//   testhost::Plugin& plugin = bundle->plugin(0);
//   plugin.load(); plugin.describe(); plugin.describeInContext(ofx::kImageEffectContextFilter);
//   plugin.descriptor().properties().getString(ofx::kPropLabel);   // what describe set
//   plugin.contextDescriptor(ctx).params().params();                // parameters, in order
//   auto instance = plugin.createInstance(ofx::kImageEffectContextFilter);
//   instance->clip("Source").setImage(std::make_shared<testhost::TestImage>(
//       testhost::TestImage::gradient(testhost::Depth::Float, testhost::Components::RGBA, {0, 0, 64, 32})));
//   instance->render();                                 // RenderRequest: time, window, GPU flags
//   instance->clip("Output").image()->samePixels(*source);
//   instance->param("lutblend").setDouble(0.5); instance->changeParam("lutblend");
//   host.journal().refusedCalls();                      // misuse the host refused, with status
//   host.failNextCall("clipGetImage", "Source", ofx::kStatErrMemory);  // one call fails, as hosts' may
//   host.refuseCalls("paramSetValueAtTime", "error", ofx::kStatFailed);  // every such call fails
//   host.holdNextCall("propSetInt", ofx::kParamPropEnabled);  // another thread's call waits inside
//   host.callHeld(); host.releaseHeldCall();                      // ... until let go
//   // HostConfig::writesOnInterfaceThread: other threads' parameter writes wait for this thread
//   host.runInterfaceWork();                            // ... which runs them here
//   instance->destroy(); plugin.unload();
// Names, statuses and suites are the host's own (testhost::ofx, OfxReference.h).
#pragma once

#include "tests/host/Bundle.h"
#include "tests/host/Describe.h"
#include "tests/host/Instance.h"
#include "tests/host/OpenCLImages.h"
#include "tests/host/PngFile.h"
#include "tests/host/TestHost.h"
#include "tests/host/TestImage.h"
