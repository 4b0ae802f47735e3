// The LUT over 2-D images (8-bit normalised or float channels), one work-item per pixel.
// Every channel, alpha included, is blended with the source.
__constant sampler_t sampler = CLK_NORMALIZED_COORDS_FALSE | CLK_ADDRESS_CLAMP_TO_EDGE | CLK_FILTER_NEAREST;

__kernel void apply_lut(int p_Width, int p_Height, float inputRange0, float inputRange1m0, int lutSize,
                        float p_Blend, __global const float4* p_LUT, __read_only image2d_t src_image,
                        __write_only image2d_t dst_image)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= p_Width || y >= p_Height)
        return;

    const float4 in = read_imagef(src_image, sampler, (int2)(x, y));
    const float4 mapped = (in - inputRange0) * inputRange1m0;
    const float4 c = lutTetrahedral(p_LUT, lutSize, mapped.z, mapped.y, mapped.x);
    write_imagef(dst_image, (int2)(x, y), c * p_Blend + in * (1.0f - p_Blend));
}
