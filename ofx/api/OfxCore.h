/* Core of the OFX C API 1.4: host and plug-in structures, handles, status
   codes, basic geometry, generic actions and properties. Written for Huemill
   from the public API reference; binary layout and string values follow it. */
#ifndef HUEMILL_OFX_API_CORE_H
#define HUEMILL_OFX_API_CORE_H

#include <limits.h>
#include <stddef.h>

#include "ofx/api/OfxGeometry.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
/* OfxExport goes on the symbols a host must find by name in the bundle. On Windows it exports them
   from the DLL. */
#define OfxExport __declspec(dllexport)
#else
/* With GCC or Clang the attribute keeps the symbol visible even when the bundle is built with
   hidden default visibility. */
#define OfxExport __attribute__((visibility("default")))
#endif

/* Compare results against the kOfxStat constants. kOfxStatOK is 0, but a nonzero value is not
   always a failure: the reply codes 12 to 14 are answers, not errors. */
typedef int OfxStatus;
typedef double OfxTime;

/* Incomplete struct type, so plug-in code can only hold the pointer and pass it back to the host's
   suites. */
typedef struct OfxPropertySetStruct* OfxPropertySetHandle;

/* What the host hands to the plug-in's setHost. */
typedef struct OfxHost {
    OfxPropertySetHandle host;
    /* Returns the suite table as const void*. Cast it to the struct that matches both the name and
       the version asked for, because versions differ in layout. For example, kOfxMessageSuite at
       version 2 is an OfxMessageSuiteV2 with three members, not one. */
    const void* (*fetchSuite)(OfxPropertySetHandle host, const char* suiteName, int suiteVersion);
} OfxHost;

/* The meaning of handle and of the two argument sets depends on which action string arrives. */
typedef OfxStatus(OfxPluginEntryPoint)(const char* action, const void* handle,
                                      OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs);

/* One plug-in as returned by OfxGetPlugin. */
typedef struct OfxPlugin {
    /* Holds kOfxImageEffectPluginApi, and apiVersion holds kOfxImageEffectPluginApiVersion, so the
       host knows which API the entry point speaks. */
    const char* pluginApi;
    int apiVersion;
    const char* pluginIdentifier;
    unsigned int pluginVersionMajor;
    unsigned int pluginVersionMinor;
    void (*setHost)(OfxHost* host);
    OfxPluginEntryPoint* mainEntry;
} OfxPlugin;

/* The two symbols a bundle exports. */
typedef int(OfxGetNumberOfPluginsFunc)(void);
/* nth runs from 0 to one less than the count returned by the OfxGetNumberOfPluginsFunc export. */
typedef OfxPlugin*(OfxGetPluginFunc)(int nth);

/* Sentinels at the ends of the int range, standing for an unbounded side of a range. */
#define kOfxFlagInfiniteMax INT_MAX
#define kOfxFlagInfiniteMin INT_MIN

/* Status codes. */
#define kOfxStatOK 0
#define kOfxStatFailed ((int)1)
#define kOfxStatErrFatal ((int)2)
#define kOfxStatErrUnknown ((int)3)
#define kOfxStatErrMissingHostFeature ((int)4)
#define kOfxStatErrUnsupported ((int)5)
#define kOfxStatErrExists ((int)6)
#define kOfxStatErrFormat ((int)7)
#define kOfxStatErrMemory ((int)8)
#define kOfxStatErrBadHandle ((int)9)
#define kOfxStatErrBadIndex ((int)10)
#define kOfxStatErrValue ((int)11)
#define kOfxStatReplyYes ((int)12)
#define kOfxStatReplyNo ((int)13)
/* An action returns this when it did not handle the call, and the host then applies its own
   default. */
#define kOfxStatReplyDefault ((int)14)

/* Generic actions. */
#define kOfxActionLoad "OfxActionLoad"
#define kOfxActionDescribe "OfxActionDescribe"
#define kOfxActionUnload "OfxActionUnload"
#define kOfxActionPurgeCaches "OfxActionPurgeCaches"
#define kOfxActionSyncPrivateData "OfxActionSyncPrivateData"
#define kOfxActionCreateInstance "OfxActionCreateInstance"
#define kOfxActionDestroyInstance "OfxActionDestroyInstance"
#define kOfxActionInstanceChanged "OfxActionInstanceChanged"
/* Begin and End bracket a batch of InstanceChanged calls, one per changed parameter or clip. */
#define kOfxActionBeginInstanceChanged "OfxActionBeginInstanceChanged"
#define kOfxActionEndInstanceChanged "OfxActionEndInstanceChanged"
#define kOfxActionBeginInstanceEdit "OfxActionBeginInstanceEdit"
#define kOfxActionEndInstanceEdit "OfxActionEndInstanceEdit"

/* Generic properties. */
#define kOfxPropAPIVersion "OfxPropAPIVersion"
#define kOfxPropTime "OfxPropTime"
#define kOfxPropIsInteractive "OfxPropIsInteractive"
#define kOfxPluginPropFilePath "OfxPluginPropFilePath"
/* A pointer property where a plug-in keeps its per-instance data, written and read with the
   pointer accessors. */
#define kOfxPropInstanceData "OfxPropInstanceData"
#define kOfxPropType "OfxPropType"
#define kOfxPropName "OfxPropName"
#define kOfxPropVersion "OfxPropVersion"
#define kOfxPropVersionLabel "OfxPropVersionLabel"
#define kOfxPropPluginDescription "OfxPropPluginDescription"
#define kOfxPropLabel "OfxPropLabel"
#define kOfxPropIcon "OfxPropIcon"
#define kOfxPropShortLabel "OfxPropShortLabel"
#define kOfxPropLongLabel "OfxPropLongLabel"
/* Takes one of the three kOfxChange values defined below. */
#define kOfxPropChangeReason "OfxPropChangeReason"
#define kOfxPropEffectInstance "OfxPropEffectInstance"
#define kOfxPropHostOSHandle "OfxPropHostOSHandle"

/* Values of kOfxPropChangeReason. */
#define kOfxChangeUserEdited "OfxChangeUserEdited"
#define kOfxChangePluginEdited "OfxChangePluginEdited"
#define kOfxChangeTime "OfxChangeTime"

#ifdef __cplusplus
}
#endif

#endif
