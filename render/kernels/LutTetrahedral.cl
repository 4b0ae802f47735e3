// Tetrahedral lookup shared by the OpenCL programs. The table holds N^3 entries of
// (red, green, blue, 1.0); the entry of lattice cell (red r, green g, blue b) is b*N*N + g*N + r.
// Colours arrive mapped and in lattice order: blue, green, red.
//
// The tetrahedron is chosen by selects rather than branches, so that one body serves a single
// pixel and a vector of pixels (one lane each): the buffer kernel takes one pixel a work-item,
// the image kernel eight. Sorting the fractions gives the same weights as the six cases written
// out: the largest fraction s1 steps along its axis first, the middle one s2 next, and
//   colour = (1 - s1)·E000 + (s1 - s2)·E(first step) + (s2 - s3)·E(two steps) + s3·E111.
// Where fractions are equal the step order follows the strict comparisons below; the weight
// between the equal ones is 0, so either order gives the same colour.

// LUT_TETRAHEDRON(floatn, intn) defines lutTetrahedron_floatn(lutSize, blue, green, red, corner,
// weight): the four table indices of each lane's tetrahedron and their weights, which sum to 1.
#define LUT_TETRAHEDRON(floatn, intn)                                                                               \
    static inline void lutTetrahedron_##floatn(int lutSize, floatn blue, floatn green, floatn red,                  \
                                               intn corner[4], floatn weight[4])                                    \
    {                                                                                                               \
        const float top = (float)(lutSize - 1);                                                                     \
        const floatn vb = min(max(blue, 0.0f), 1.0f) * top;                                                         \
        const floatn vg = min(max(green, 0.0f), 1.0f) * top;                                                        \
        const floatn vr = min(max(red, 0.0f), 1.0f) * top;                                                          \
        /* Clamped, the values are finite and not negative: truncation gives the cell (the floor), */               \
        /* and the fraction is exactly what fract() gives. */                                                       \
        const intn b0 = convert_##intn(vb), g0 = convert_##intn(vg), r0 = convert_##intn(vr);                       \
        const floatn fb = vb - convert_##floatn(b0);                                                                \
        const floatn fg = vg - convert_##floatn(g0);                                                                \
        const floatn fr = vr - convert_##floatn(r0);                                                                \
        /* One step along each axis, 0 where the cell is the last. */                                               \
        const int nn = lutSize * lutSize;                                                                           \
        const intn stepB = (min(b0 + 1, lutSize - 1) - b0) * nn;                                                    \
        const intn stepG = (min(g0 + 1, lutSize - 1) - g0) * lutSize;                                               \
        const intn stepR = min(r0 + 1, lutSize - 1) - r0;                                                           \
        const intn bg = fb > fg, gr = fg > fr, br = fb > fr, rg = fr > fg, rb = fr > fb;                            \
        /* The axis of the largest fraction, and the axis of the smallest (the step not taken). */                  \
        const intn first = select(select(stepG, stepR, rg), select(stepR, stepB, gr | br), bg);                     \
        const intn last = select(select(stepR, stepB, rg | rb), select(stepG, stepR, gr), bg);                      \
        const floatn s1 = max(max(fb, fg), fr);                                                                     \
        const floatn s2 = max(min(fb, fg), min(max(fb, fg), fr));                                                   \
        const floatn s3 = min(min(fb, fg), fr);                                                                     \
        corner[0] = b0 * nn + g0 * lutSize + r0;                                                                    \
        corner[1] = corner[0] + first;                                                                              \
        corner[3] = corner[0] + stepB + stepG + stepR;                                                              \
        corner[2] = corner[3] - last;                                                                               \
        weight[0] = 1.0f - s1;                                                                                      \
        weight[1] = s1 - s2;                                                                                        \
        weight[2] = s2 - s3;                                                                                        \
        weight[3] = s3;                                                                                             \
    }

LUT_TETRAHEDRON(float, int)
LUT_TETRAHEDRON(float8, int8)

// The weighted entries of one tetrahedron.
static inline float4 lutBlendCorners(__global const float4* lut, int c0, int c1, int c2, int c3, float w0, float w1,
                                     float w2, float w3)
{
    return w0 * lut[c0] + w1 * lut[c1] + w2 * lut[c2] + w3 * lut[c3];
}

// One colour through the table.
static inline float4 lutTetrahedral(__global const float4* lut, int lutSize, float blue, float green, float red)
{
    int corner[4];
    float weight[4];
    lutTetrahedron_float(lutSize, blue, green, red, corner, weight);
    return lutBlendCorners(lut, corner[0], corner[1], corner[2], corner[3], weight[0], weight[1], weight[2],
                           weight[3]);
}
