#ifndef LANTERN_TESTS_EXTENSIONS_FILTERS_FILTERFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_FILTERS_FILTERFIXTURE_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "extensions/filters/nodes/CCFilteredSprite.h"
#include "support/DirectorFixture.h"
#include "textures/CCTexture2D.h"

namespace lantern {
namespace test {

struct Vec4
{
    float r, g, b, a;
};

inline Vec4 operator+(Vec4 x, Vec4 y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
inline Vec4 operator*(Vec4 x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }

/** Texels of a small RGBA8888 image, the first row at the top, with GL's bilinear sampling
 *  clamped to the edge, so the formulas of a filter can be worked out on the CPU. */
struct Texels
{
    int w = 0;
    int h = 0;
    std::vector<unsigned char> bytes;

    Texels(int width, int height, const std::function<Vec4(int x, int y)>& colour) : w(width), h(height)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const Vec4 c = colour(x, y);
                for (float v : {c.r, c.g, c.b, c.a})
                    bytes.push_back(static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
            }
    }
    Vec4 texel(int x, int y) const
    {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const unsigned char* p = &bytes[static_cast<size_t>((y * w + x) * 4)];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    /** The sample at texture coordinates (u, v), v = 0 being the top row. */
    Vec4 sample(float u, float v) const
    {
        const float x = u * w - 0.5f;
        const float y = v * h - 0.5f;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0;
        const float fy = y - y0;
        const Vec4 top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
        const Vec4 bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
    /** An autoreleased texture of the texels. */
    CCTexture2D* texture() const
    {
        CCTexture2D* t = new CCTexture2D();
        t->initWithData(bytes.data(), kCCTexture2DPixelFormat_RGBA8888, w, h, CCSize(w, h));
        t->autorelease();
        return t;
    }
};

/** A colour of 0..1 floats as the framebuffer stores it. */
inline Rgba stored(Vec4 c)
{
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

/** A director over a 400 x 176 surface: wide enough for a sprite far from the centre of the
 *  fixed 480 x 320 frame of the sepia filter. */
class FilterFixture : public DirectorFixture
{
protected:
    FilterFixture() : DirectorFixture(400, 176) {}

    void SetUp() override
    {
        DirectorFixture::SetUp();
        clear();
    }
    static void clear()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    /** Draws the sprite at the position, anchored at its bottom left and copied over what is
     *  there, so the framebuffer holds exactly what its program gives. */
    static void drawCopied(CCSprite* sprite, const CCPoint& at = CCPoint(0, 0))
    {
        sprite->setAnchorPoint(CCPoint(0, 0));
        sprite->setPosition(at);
        sprite->setBlendFunc(ccBlendFunc{GL_ONE, GL_ZERO});
        sprite->visit();
        glFinish();
    }
};

}  // namespace test
}  // namespace lantern

#endif
