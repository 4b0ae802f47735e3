// The LUT over 2-D images (8-bit or 16-bit normalised, or float channels). Each work-item takes
// eight pixels along a row, from x = 8 × its first index on, and works out their tetrahedra as
// one vector: on a CPU device that is what lets the arithmetic use the processor's vector units.
// Pixels at x = p_Width or beyond are not written, so any launch that reaches the last pixel
// gives the same image. Every channel, alpha included, is blended with the source.
__constant sampler_t sampler = CLK_NORMALIZED_COORDS_FALSE | CLK_ADDRESS_CLAMP_TO_EDGE | CLK_FILTER_NEAREST;

__kernel void apply_lut(int p_Width, int p_Height, float inputRange0, float inputRange1m0, int lutSize,
                        float p_Blend, __global const float4* p_LUT, __read_only image2d_t src_image,
                        __write_only image2d_t dst_image)
{
    const int x0 = get_global_id(0) * 8;
    const int y = get_global_id(1);
    if (x0 >= p_Width || y >= p_Height)
        return;

    // Past the right edge the sampler repeats the last pixel; those lanes are not written.
    float4 in[8];
    for (int i = 0; i < 8; ++i)
        in[i] = read_imagef(src_image, sampler, (int2)(x0 + i, y));
    const float8 red = (float8)(in[0].x, in[1].x, in[2].x, in[3].x, in[4].x, in[5].x, in[6].x, in[7].x);
    const float8 green = (float8)(in[0].y, in[1].y, in[2].y, in[3].y, in[4].y, in[5].y, in[6].y, in[7].y);
    const float8 blue = (float8)(in[0].z, in[1].z, in[2].z, in[3].z, in[4].z, in[5].z, in[6].z, in[7].z);
    int8 corner[4];
    float8 weight[4];
    lutTetrahedron_float8(lutSize, (blue - inputRange0) * inputRange1m0, (green - inputRange0) * inputRange1m0,
                          (red - inputRange0) * inputRange1m0, corner, weight);

    int c[4][8];
    float w[4][8];
    for (int k = 0; k < 4; ++k) {
        vstore8(corner[k], 0, c[k]);
        vstore8(weight[k], 0, w[k]);
    }
    for (int i = 0; i < 8 && x0 + i < p_Width; ++i) {
        const float4 lut = lutBlendCorners(p_LUT, c[0][i], c[1][i], c[2][i], c[3][i], w[0][i], w[1][i], w[2][i],
                                           w[3][i]);
        write_imagef(dst_image, (int2)(x0 + i, y), lut * p_Blend + in[i] * (1.0f - p_Blend));
    }
}
