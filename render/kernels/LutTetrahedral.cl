// Tetrahedral lookup shared by the OpenCL programs. The table holds N^3 entries of
// (red, green, blue, 1.0); the entry of lattice cell (red r, green g, blue b) is b*N*N + g*N + r.
// The colour arrives mapped and in lattice order: blue, green, red.
float4 lutTetrahedral(__global const float4* lut, int lutSize, float blue, float green, float red)
{
    float3 v = min(max((float3)(blue, green, red), 0.0f), 1.0f) * (float)(lutSize - 1);
    float3 cell;
    const float3 f = fract(v, &cell);
    const int3 c0 = max(convert_int3(cell), 0);
    const int3 c1 = min(c0 + 1, lutSize - 1);
    const float fb = f.x, fg = f.y, fr = f.z;

    const int nn = lutSize * lutSize;
    const int b0 = c0.x * nn, b1 = c1.x * nn;
    const int g0 = c0.y * lutSize, g1 = c1.y * lutSize;
    const int r0 = c0.z, r1 = c1.z;
    const float4 e000 = lut[b0 + g0 + r0];
    const float4 e111 = lut[b1 + g1 + r1];

    // Strict comparisons: equal fractions fall to the later branches, where the result is the same.
    if (fb > fg) {
        if (fg > fr)
            return (1.0f - fb) * e000 + (fb - fg) * lut[b1 + g0 + r0] + (fg - fr) * lut[b1 + g1 + r0] + fr * e111;
        if (fb > fr)
            return (1.0f - fb) * e000 + (fb - fr) * lut[b1 + g0 + r0] + (fr - fg) * lut[b1 + g0 + r1] + fg * e111;
        return (1.0f - fr) * e000 + (fr - fb) * lut[b0 + g0 + r1] + (fb - fg) * lut[b1 + g0 + r1] + fg * e111;
    }
    if (fr > fg)
        return (1.0f - fr) * e000 + (fr - fg) * lut[b0 + g0 + r1] + (fg - fb) * lut[b0 + g1 + r1] + fb * e111;
    if (fr > fb)
        return (1.0f - fg) * e000 + (fg - fr) * lut[b0 + g1 + r0] + (fr - fb) * lut[b0 + g1 + r1] + fb * e111;
    return (1.0f - fg) * e000 + (fg - fb) * lut[b0 + g1 + r0] + (fb - fr) * lut[b1 + g1 + r0] + fr * e111;
}
