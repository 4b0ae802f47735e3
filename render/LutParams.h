#pragma once
// What a back-end needs of the current LUT for one render.

struct LutParams {
    const float* table = nullptr;  // N³ entries of (red, green, blue, 1.0)
    int dimSize = 0;               // N; below 1: no LUT, the source is copied
    float blend = 1.0f;            // 0 keeps the source, 1 takes the LUT result
    float inputRange0 = 0.0f;
    float inputRange1 = 1.0f;
};
