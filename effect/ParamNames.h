/*
 * Compile-time constants only: the plug-in's identity, its clip and page names, and each
 * parameter's name, label and default, read wherever the effect is described, built or dispatched.
 */
#pragma once

// The effect's identity and its parameter vocabulary: names, labels and
// defaults used by describe, the instance and the commands alike.

inline constexpr const char* kPluginIdentifier = "openfx.HuemillPlugin";
// OFX hosts tell plug-ins apart by identifier and major version, so changing either makes saved
// projects stop finding this effect.
inline constexpr unsigned int kPluginVersionMajor = 1;
inline constexpr unsigned int kPluginVersionMinor = 0;
inline constexpr const char* kPluginLabel = "HUEMILL OFX Plugin";
// Hosts list the effect under this group in their effect menus.
inline constexpr const char* kPluginGrouping = "Color";
inline constexpr const char* kPluginDescription = "desk";

// These are the standard OFX names for a filter's single input and its output.
inline constexpr const char* kClipSource = "Source";
inline constexpr const char* kClipOutput = "Output";

inline constexpr const char* kPageControls = "Controls";

// The stored LUT and preset (hidden).
inline constexpr const char* kParamLut = "lut";
inline constexpr const char* kParamPreset = "preset";
// paramCommand runs no command for dimSize, ir0 or ir1, and it checks them before the LUT Manager
// test.
inline constexpr const char* kParamDimSize = "dimSize";
inline constexpr int kParamDimSizeMax = 500;
inline constexpr const char* kParamInputRange0 = "ir0";
inline constexpr const char* kParamInputRange1 = "ir1";
inline constexpr double kParamInputRangeMax = 10.0;
// Re-render trigger set by the desktop-application link (hidden).
inline constexpr const char* kParamError = "error";

// Buttons.
inline constexpr const char* kParamLutManager = "lutmanagerbutton";
// The LUT Manager button is the one button whose command paramCommand runs even while that window
// is open.
inline constexpr const char* kParamLutManagerLabel = "LUT Manager";
inline constexpr const char* kParamOpenHuemill = "open3dlut";
inline constexpr const char* kParamOpenHuemillLabel = "Open Huemill";
inline constexpr const char* kParamChooseFile = "filebutton";
inline constexpr const char* kParamChooseFileLabel = "Choose file";
inline constexpr const char* kParamUpdateLut = "update3dlut";
inline constexpr const char* kParamUpdateLutLabel = "Get LUT from Huemill";
inline constexpr const char* kParamPrev = "prev";
inline constexpr const char* kParamPrevLabel = "Previous";
inline constexpr const char* kParamNext = "next";
inline constexpr const char* kParamNextLabel = "Next";
// paramCommand compares against the names, and the user sees only the labels, so a name may differ
// from its label, as "lutbutton" does for Reset.
inline constexpr const char* kParamReset = "lutbutton";
inline constexpr const char* kParamResetLabel = "Reset";

// Visible values.
inline constexpr const char* kParamLutFile = "lutedittext";
inline constexpr const char* kParamLutFileLabel = "LUT file";
inline constexpr const char* kParamLutFileDefault = "No LUT loaded";
inline constexpr const char* kParamBlend = "lutblend";
inline constexpr const char* kParamBlendLabel = "Blend";
inline constexpr double kParamBlendDefault = 1.0;
inline constexpr double kParamBlendIncrement = 0.01;
inline constexpr const char* kParamPresetInfo = "presetInfo";
inline constexpr const char* kParamPresetInfoLabel = "Preset";
// resetLutNow writes this back into presetInfo when the LUT is reset.
inline constexpr const char* kParamPresetInfoDefault = "No preset";
inline constexpr const char* kParamDeviceName = "devicename";
inline constexpr const char* kParamDeviceNameLabel = "Device status";
inline constexpr const char* kParamDeviceNameDefault = "OK";

// Hosts whose name ends with this (any case) get no Metal render flag.
inline constexpr const char* kHostWithoutMetal = "Natron";
