// The LUT over float pixels in packed rows of four floats, one thread per pixel. Red, green
// and blue are blended with the source; alpha is copied when the frame has four components.
#include <metal_stdlib>
using namespace metal;

// Below 0 gives 0, else above 1 gives 1.
static float unitClamp(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Table entry of lattice cell (red r, green g, blue b): b*N*N + g*N + r.
static float4 tetrahedral(device const float4* lut, int lutSize, float blue, float green, float red)
{
    const float top = float(lutSize - 1);
    const float sb = unitClamp(blue) * top, sg = unitClamp(green) * top, sr = unitClamp(red) * top;
    const int cb = int(floor(sb)), cg = int(floor(sg)), cr = int(floor(sr));
    const float fb = sb - floor(sb), fg = sg - floor(sg), fr = sr - floor(sr);

    const int nn = lutSize * lutSize;
    const int b0 = cb * nn, b1 = min(cb + 1, lutSize - 1) * nn;
    const int g0 = cg * lutSize, g1 = min(cg + 1, lutSize - 1) * lutSize;
    const int r0 = cr, r1 = min(cr + 1, lutSize - 1);
    const float4 e000 = lut[b0 + g0 + r0];
    const float4 e111 = lut[b1 + g1 + r1];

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

kernel void apply_lut(constant int& p_Width [[buffer(11)]],
                      constant int& p_Height [[buffer(12)]],
                      constant int& p_LutSize [[buffer(13)]],
                      constant float& p_Blend [[buffer(14)]],
                      constant float& p_InputRange0 [[buffer(15)]],
                      constant float& p_InputRange1 [[buffer(16)]],
                      constant int& p_PixelBytes [[buffer(17)]],
                      device const float* p_Input [[buffer(0)]],
                      device float* p_Output [[buffer(8)]],
                      device const float4* p_LUT [[buffer(18)]],
                      uint2 id [[thread_position_in_grid]])
{
    if (int(id.x) >= p_Width || int(id.y) >= p_Height)
        return;

    const int index = (int(id.y) * p_Width + int(id.x)) * 4;
    const float red = p_Input[index];
    const float green = p_Input[index + 1];
    const float blue = p_Input[index + 2];
    if (p_LutSize <= 0) {
        p_Output[index] = red;
        p_Output[index + 1] = green;
        p_Output[index + 2] = blue;
    } else {
        // p_InputRange1 is the input scale.
        const float4 c = tetrahedral(p_LUT, p_LutSize, (blue - p_InputRange0) * p_InputRange1,
                                     (green - p_InputRange0) * p_InputRange1, (red - p_InputRange0) * p_InputRange1);
        p_Output[index] = c.x * p_Blend + red * (1.0f - p_Blend);
        p_Output[index + 1] = c.y * p_Blend + green * (1.0f - p_Blend);
        p_Output[index + 2] = c.z * p_Blend + blue * (1.0f - p_Blend);
    }
    if (p_PixelBytes == 4)
        p_Output[index + 3] = p_Input[index + 3];
}
