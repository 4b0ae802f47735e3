#pragma once

// One colour of a LUT lookup. All arithmetic is single precision, evaluated
// in the order written, so the CPU lookups are reproducible bit for bit.
struct ColorLut {
    float r;
    float g;
    float b;

    ColorLut() : r(0.0f), g(0.0f), b(0.0f) {}
    ColorLut(float r, float g, float b) : r(r), g(g), b(b) {}
    ColorLut(const ColorLut& o) : r(o.r), g(o.g), b(o.b) {}

    ColorLut operator*(float x) const { return ColorLut(r * x, g * x, b * x); }
    ColorLut operator+(ColorLut o) const { return ColorLut(r + o.r, g + o.g, b + o.b); }
    ColorLut operator-(ColorLut o) const { return ColorLut(r - o.r, g - o.g, b - o.b); }

    ColorLut operator=(ColorLut o)
    {
        r = o.r;
        g = o.g;
        b = o.b;
        return *this;
    }

    ColorLut operator*=(float x)
    {
        r = x * r;
        g = x * g;
        b = x * b;
        return *this;
    }
};
