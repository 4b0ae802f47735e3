#pragma once

// Metal shading language source of "apply_lut".
extern const char* const kMetalKernelSource;
