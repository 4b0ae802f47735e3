// The LUT over float pixels in packed rows, pixelCount (3 or 4) floats a pixel, one work-item
// per pixel. Red, green and blue are blended with the source; alpha is copied.
__kernel void apply_lut(int p_Width, int p_Height, float inputRange0, float inputRange1, int pixelCount,
                        int lutSize, float p_Blend, __global const float4* p_LUT, __global const float* p_Input,
                        __global float* p_Output)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= p_Width || y >= p_Height)
        return;

    const int index = (y * p_Width + x) * pixelCount;
    const float red = p_Input[index];
    const float green = p_Input[index + 1];
    const float blue = p_Input[index + 2];
    // inputRange1 is the input scale.
    const float4 c = lutTetrahedral(p_LUT, lutSize, (blue - inputRange0) * inputRange1,
                                    (green - inputRange0) * inputRange1, (red - inputRange0) * inputRange1);
    p_Output[index] = c.x * p_Blend + red * (1.0f - p_Blend);
    p_Output[index + 1] = c.y * p_Blend + green * (1.0f - p_Blend);
    p_Output[index + 2] = c.z * p_Blend + blue * (1.0f - p_Blend);
    if (pixelCount == 4)
        p_Output[index + 3] = p_Input[index + 3];
}
