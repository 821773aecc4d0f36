/*
 * Draws small sprites through the filter classes and compares framebuffer pixels with the same
 * formulas worked out on the CPU. kinds() pairs a creator for each filter with a formula over a
 * Fragment; the first test draws each kind on a single-filter and on a multi-filter sprite, and
 * expectFormula() reads the pixels back. The remaining tests look at what pixels alone do not
 * show: programs shared through the shader cache, clamped parameters, uniforms derived from the
 * sprite's size, and programs that cannot be made. Uniforms are read from the shared program, so
 * they show what the latest draw uploaded.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../FilterFixture.h"
#include "cocoa/CCString.h"
#include "extensions/filters/filters/CCBlurFilter.h"
#include "extensions/filters/filters/CCBrightnessFilter.h"
#include "extensions/filters/filters/CCContrastFilter.h"
#include "extensions/filters/filters/CCDropShadowFilter.h"
#include "extensions/filters/filters/CCExposureFilter.h"
#include "extensions/filters/filters/CCGammaFilter.h"
#include "extensions/filters/filters/CCGrayFilter.h"
#include "extensions/filters/filters/CCHazeFilter.h"
#include "extensions/filters/filters/CCHueFilter.h"
#include "extensions/filters/filters/CCMaskFilter.h"
#include "extensions/filters/filters/CCRGBFilter.h"
#include "extensions/filters/filters/CCSaturationFilter.h"
#include "extensions/filters/filters/CCSharpenFilter.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;
using lantern::test::Texels;
using lantern::test::Vec4;

namespace {

const float kPi = 3.14159265358979f;

// A gradient in red and green, a step edge in blue, alpha falling towards the bottom, and
// one white texel at (8, 8).
const Texels& pattern()
{
    // Red and green run from 8 to 248 and alpha from 255 down to 135, so outside the white texel
    // these channels stay clear of zero and a filter's change remains visible.
    static const Texels texels(16, 16, [](int x, int y) -> Vec4 {
        // The white texel lies right at the blue step, where a blur or sharpen with a wrong
        // direction or weight gives a clearly different colour.
        if (x == 8 && y == 8)
            return {1, 1, 1, 1};
        return {(16 * x + 8) / 255.0f, (16 * y + 8) / 255.0f, x < 8 ? 40 / 255.0f : 220 / 255.0f,
                (255 - 8 * y) / 255.0f};
    });
    return texels;
}

// A mask whose alpha rises from left to right.
const Texels& maskTexels()
{
    // Alpha runs from 15 to 255. The mask formula uses only this alpha, so a filter that mixed in
    // the mask's colours would miss the expected pixels.
    static const Texels texels(16, 16, [](int x, int) -> Vec4 { return {0.2f, 0.9f, 0.4f, (16 * x + 15) / 255.0f}; });
    return texels;
}

// Applies f to the three colour channels and leaves alpha as it is.
Vec4 rgbMap(Vec4 c, const std::function<float(float)>& f) { return {f(c.r), f(c.g), f(c.b), c.a}; }

// What a fragment sees: the texels, its texture coordinates and its framebuffer position.
struct Fragment
{
    // Held by reference, so the texels must outlive the fragment; the static pattern() does.
    const Texels& t;
    // Texture coordinates with v = 0 at the top row, as Texels::sample() takes them.
    float u, v;
    // Framebuffer position at the pixel's centre, counted from the bottom left. Of the formulas,
    // only the drop shadow uses it.
    float fx, fy;
    Vec4 colour;
    Vec4 c() const { return t.sample(u, v); }
};

Vec4 ninetap(const Fragment& f, float du, float dv, float centre)
{
    static const float w[] = {0.15f, 0.12f, 0.09f, 0.05f};
    Vec4 sum = f.c() * centre;
    for (int k = 1; k <= 4; ++k)
        sum = sum + (f.t.sample(f.u + k * du, f.v + k * dv) + f.t.sample(f.u - k * du, f.v - k * dv)) * w[k - 1];
    return sum;
}

// Samples the centre and seven pairs. Here du and dv are the full reach, split into seven steps:
// 0.2 on a 16-texel image puts the farthest tap 3.2 texels away. The weights add up to about 1, so
// flat areas keep their colour.
Vec4 fifteentap(const Fragment& f, float du, float dv)
{
    static const float w[] = {0.159576912161f, 0.147308056121f,  0.115876621105f,  0.0776744219933f,
                              0.0443683338718f, 0.0215963866053f, 0.00895781211794f, 0.0044299121055113265f};
    Vec4 sum = f.c() * w[0];
    for (int k = 1; k <= 7; ++k)
        sum = sum + (f.t.sample(f.u + k * du / 7, f.v + k * dv / 7) + f.t.sample(f.u - k * du / 7, f.v - k * dv / 7)) * w[k];
    return sum;
}

struct Kind
{
    std::string name;
    // Called anew for each sprite, so the single and the multi-filter sprite never share a filter
    // object.
    std::function<CCFilter*()> make;
    // Gives the unclamped result; stored() clamps and rounds it the way the framebuffer does.
    std::function<Vec4(const Fragment&)> formula;
    ccColor3B colour = ccc3(255, 255, 255);
    // Where the sprite is drawn. It matters to a formula only if that uses the framebuffer
    // position.
    CCPoint at = CCPoint(0, 0);
};

// A tinted sprite, for the kinds that apply the vertex colour.
const ccColor3B kTint = ccc3(255, 128, 255);

// Multiplies channel by channel; with kTint only green changes, to about half.
Vec4 tinted(Vec4 c, Vec4 colour) { return {c.r * colour.r, c.g * colour.g, c.b * colour.b, c.a * colour.a}; }

std::vector<Kind> kinds()
{
    // The lambdas capture these angles by value, because they are called after this function has
    // returned.
    const float hueAdjust = 100 * kPi / 180;
    const float stepAngle = 30 * kPi / 180;
    // The clamped parameters here lie inside their ranges, so each formula can use the creator's
    // number directly. Exposure scales by a power of two, so 0.5 means a factor of sqrt(2).
    // Contrast 1.5 spreads values around the middle: 0.2 becomes (0.2 - 0.5) * 1.5 + 0.5 = 0.05.
    return {
        {"brightness", [] { return CCBrightnessFilter::create(0.25f); },
         [](const Fragment& f) { return rgbMap(f.c(), [](float x) { return x + 0.25f; }); }},
        {"contrast", [] { return CCContrastFilter::create(1.5f); },
         [](const Fragment& f) { return rgbMap(f.c(), [](float x) { return (x - 0.5f) * 1.5f + 0.5f; }); }},
        {"exposure", [] { return CCExposureFilter::create(0.5f); },
         [](const Fragment& f) { return rgbMap(f.c(), [](float x) { return x * std::sqrt(2.0f); }); }},
        {"gamma", [] { return CCGammaFilter::create(2); },
         [](const Fragment& f) { return rgbMap(f.c(), [](float x) { return x * x; }); }},
        {"hue", [] { return CCHueFilter::create(100); },
         [=](const Fragment& f) {
             const Vec4 c = f.c();
             // The colour is split into brightness y and the two colour axes i and q. Only the
             // direction of (i, q) is turned, by 100 degrees, so brightness and strength of colour
             // stay the same up to the rounding of the matrices.
             const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
             float i = 0.595716f * c.r - 0.274453f * c.g - 0.321263f * c.b;
             float q = 0.211456f * c.r - 0.522591f * c.g + 0.31135f * c.b;
             const float hue = std::atan2(q, i) - hueAdjust;
             const float chroma = std::sqrt(i * i + q * q);
             i = chroma * std::cos(hue);
             q = chroma * std::sin(hue);
             return Vec4{y + 0.9563f * i + 0.6210f * q, y - 0.2721f * i - 0.6474f * q, y - 1.1070f * i + 1.7046f * q, c.a};
         }},
        {"saturation", [] { return CCSaturationFilter::create(0.4f); },
         [](const Fragment& f) {
             const Vec4 c = f.c();
             const float l = 0.2125f * c.r + 0.7154f * c.g + 0.0721f * c.b;
             // Moves each channel towards the brightness l: a factor of 0 would give grey, 1
             // leaves the colour alone, and 0.4 keeps two fifths of the distance.
             return rgbMap(c, [=](float x) { return l + (x - l) * 0.4f; });
         }},
        {"rgb", [] { return CCRGBFilter::create(0.5f, 1.5f, 0.25f); },
         [](const Fragment& f) {
             const Vec4 c = f.c();
             return Vec4{c.r * 0.5f, c.g * 1.5f, c.b * 0.25f, c.a};
         }},
        {"haze", [] { return CCHazeFilter::create(0.2f, 0.3f); },
         [](const Fragment& f) {
             // The haze grows down the image, from 0.2 at v = 0 to 0.5 at v = 1. Dividing by 1 - d
             // keeps white at white, since (1 - d) / (1 - d) is 1. Alpha goes through the same sum
             // as the colours.
             const float d = f.v * 0.3f + 0.2f;
             const Vec4 c = f.c();
             return Vec4{c.r - d, c.g - d, c.b - d, c.a - d} * (1 / (1 - d));
         }},
        {"gray, times the vertex colour", [] { return CCGrayFilter::create(0.5f, 0.3f, 0.1f, 0.1f); },
         [](const Fragment& f) {
             const Vec4 c = f.c();
             // Alpha counts towards the grey value, so with these weights opaque white gives 0.5 +
             // 0.3 + 0.1 + 0.1 = 1.
             const float g = 0.5f * c.r + 0.3f * c.g + 0.1f * c.b + 0.1f * c.a;
             return tinted(Vec4{g, g, g, c.a}, f.colour);
         },
         kTint},
        {"hblur", [] { return CCHBlurFilter::create(0.2f); },
         [](const Fragment& f) { return fifteentap(f, 0.2f, 0); }},
        {"vblur", [] { return CCVBlurFilter::create(0.2f); },
         [](const Fragment& f) { return fifteentap(f, 0, 0.2f); }},
        {"gaussian hblur at resolution 1024", [] { return CCGaussianHBlurFilter::create(20); },
         [](const Fragment& f) { return tinted(ninetap(f, 20 / 1024.0f, 0, 0.16f), f.colour); },
         kTint},
        {"gaussian vblur at resolution 1024", [] { return CCGaussianVBlurFilter::create(20); },
         [](const Fragment& f) { return tinted(ninetap(f, 0, 20 / 1024.0f, 0.16f), f.colour); },
         kTint},
        {"zoom blur", [] { return CCZoomBlurFilter::create(3, 0.3f, 0.6f); },
         [](const Fragment& f) { return ninetap(f, (0.3f - f.u) * 0.03f, (0.6f - f.v) * 0.03f, 0.18f); }},
        {"motion blur, steps over the width", [] { return CCMotionBlurFilter::create(2, 30); },
         [=](const Fragment& f) {
             // Each tap moves two texels along the 30 degree direction, about 1.73 in u and 1 in
             // v, so the fourth lies eight texels from the centre. Both parts are divided by the
             // width, 16.
             return ninetap(f, 2 * std::cos(stepAngle) / 16, 2 * std::sin(stepAngle) / 16, 0.18f);
         }},
        {"sharpen, alpha of the bottom neighbour", [] { return CCSharpenFilter::create(0.5f, 1); },
         [](const Fragment& f) {
             const float s = 1 / 16.0f;
             // The sample one texel towards v = 0. It is kept apart because the result takes its
             // alpha from here and not from the centre.
             const Vec4 bottom = f.t.sample(f.u, f.v - s);
             const Vec4 edges = f.t.sample(f.u - s, f.v) + f.t.sample(f.u + s, f.v) + f.t.sample(f.u, f.v + s) + bottom;
             // The centre weight is 1 + 4 * 0.5 = 3 and the four neighbours take away 4 * 0.5 = 2,
             // so a flat area keeps its colour and only differences grow.
             const Vec4 c = f.c() * 3 + edges * -0.5f;
             return Vec4{c.r, c.g, c.b, bottom.a};
         }},
        {"drop shadow, a sepia vignette of a fixed 480 x 320 frame", [] { return CCDropShadowFilter::create(5); },
         [](const Fragment& f) {
             const Vec4 c = f.c();
             // The factor 1.5 is 480 / 320; it makes horizontal distances comparable with vertical
             // ones, so the vignette is round.
             const float px = (f.fx / 480 - 0.5f) * 1.5f;
             const float py = f.fy / 320 - 0.5f;
             // A smoothstep with its edges reversed: 1 inside radius 0.30 and 0 beyond 0.75. Drawn
             // at (360, 152), the middle of the sprite is about 0.40 from the centre, so t is
             // about 0.77 and the vignette about 0.87, on the slope where an error shows.
             const float t = std::clamp((std::sqrt(px * px + py * py) - 0.75f) / (0.30f - 0.75f), 0.0f, 1.0f);
             const float vignette = t * t * (3 - 2 * t);
             // Half strength: even where the vignette is 0, half of the colour remains.
             const Vec4 colour = rgbMap(c, [=](float x) { return x + (x * vignette - x) * 0.5f; });
             const float grey = 0.299f * colour.r + 0.587f * colour.g + 0.144f * colour.b;
             auto toned = [](float x, float sepia) { return x + (sepia - x) * 0.75f; };
             return Vec4{toned(colour.r, grey * 1.2f), toned(colour.g, grey), toned(colour.b, grey * 0.8f), 1};
         },
         ccc3(255, 255, 255), CCPoint(360, 152)},
        {"mask, over the sprite's own texture",
         [] { return CCMaskFilter::createWithSpriteFrameName(CCString::create("mask.png")); },
         [](const Fragment& f) { return f.c() * maskTexels().sample(f.u, f.v).a; }},
    };
}

class FilterKindTest : public lantern::test::FilterFixture
{
protected:
    void SetUp() override
    {
        FilterFixture::SetUp();
        // The mask kind looks this frame up by name when its filter is created, so it has to be in
        // the cache before the kinds are made.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::createWithTexture(maskTexels().texture(), CCRect(0, 0, 16, 16)), "mask.png");
    }
    void TearDown() override
    {
        // The cache keeps the frame and through it the mask texture, so it is emptied before the
        // base class takes the director down.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        FilterFixture::TearDown();
    }

    // The sprite's pixels against the formula at a few places, around the white texel and
    // further out.
    void expectFormula(const Kind& kind, const CCPoint& drawnAt, const CCPoint& bakedAt, const ccColor3B& colour)
    {
        // Counted from the bottom left, so the white texel, row 8 from the top, is at (8, 7) here.
        // The two corners make blurs read past the edge, where sampling clamps.
        static const int places[][2] = {{8, 7}, {7, 7}, {8, 8}, {9, 7}, {6, 9}, {3, 12}, {12, 3}, {0, 0}, {15, 15}};
        for (const auto& p : places)
        {
            const int x = p[0];
            const int y = p[1];
            // Adds half a pixel to hit texel centres and flips y: for y = 7, v is 1 - 7.5 / 16 =
            // 0.53125, the middle of row 8. The baked position feeds only the fragment; the pixel
            // is read where the sprite was drawn.
            const Fragment f{pattern(), (x + 0.5f) / 16, 1 - (y + 0.5f) / 16, bakedAt.x + x + 0.5f, bakedAt.y + y + 0.5f,
                             Vec4{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1}};
            const Rgba want = lantern::test::stored(kind.formula(f));
            const Rgba got = HeadlessGL::pixel(static_cast<int>(drawnAt.x) + x, static_cast<int>(drawnAt.y) + y);
            // Two levels of slack allow for differences between the shader's arithmetic and the
            // CPU's.
            EXPECT_TRUE(got.near(want, 2)) << "at (" << x << ", " << y << "): " << got << " want " << want;
        }
    }
};

TEST_F(FilterKindTest, EveryKindDrawsItsFormulaOnSingleAndMultiFilterSprites)
{
    for (const Kind& kind : kinds())
    {
        SCOPED_TRACE(kind.name);
        {
            SCOPED_TRACE("single");
            clear();
            CCFilteredSpriteWithOne* sprite = CCFilteredSpriteWithOne::createWithTexture(pattern().texture());
            sprite->setColor(kind.colour);
            sprite->setFilter(kind.make());
            drawCopied(sprite, kind.at);
            // The filter runs directly where the sprite is drawn, so both positions are the same
            // and the sprite's own colour applies.
            expectFormula(kind, kind.at, kind.at, kind.colour);
        }
        {
            SCOPED_TRACE("multi");
            clear();
            CCFilteredSpriteWithMulti* sprite = CCFilteredSpriteWithMulti::createWithTexture(pattern().texture());
            // Each pass is drawn untinted at the bottom left of the bake.
            sprite->setFilters(CCArray::create(kind.make(), nullptr));
            drawCopied(sprite, kind.at);
            // The final draw is at kind.at, but the filter saw the bake's origin. For the drop
            // shadow this means more than 0.75 from the centre, so the vignette is 0 here, unlike
            // in the single case.
            expectFormula(kind, kind.at, CCPoint(0, 0), ccc3(255, 255, 255));
        }
    }
    EXPECT_TRUE(engine->asserts.empty());
}

// Reads a float uniform of the program (up to four components).
std::vector<float> uniform(CCGLProgram* program, const char* name, int count)
{
    // Room for four components, since GL writes as many as the uniform has. If the name is not
    // found GL leaves the buffer alone, and the -1 shows up in the comparison.
    std::vector<float> v(4, -1);
    glGetUniformfv(program->getProgram(), glGetUniformLocation(program->getProgram(), name), v.data());
    v.resize(static_cast<size_t>(count));
    return v;
}

using FilterProgramTest = lantern::test::FilterFixture;

TEST_F(FilterProgramTest, OneProgramPerKindKeptByTheCacheAndNeverRebuilt)
{
    CCBrightnessFilter* first = CCBrightnessFilter::create(0.5f);
    // Keeps the filter alive until the explicit release below, which shows that the cached program
    // does not depend on it.
    first->retain();
    CCGLProgram* program = first->getProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey("ccFilterShader_brightness"), program);
    CCBrightnessFilter* second = CCBrightnessFilter::create(-0.5f);
    EXPECT_EQ(second->getProgram(), program);
    // Changing the parameter only alters a value to upload; it must not make another program.
    for (float v : {0.1f, 0.2f, 0.3f})
        first->setParameter(v);
    EXPECT_EQ(first->getProgram(), program);
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey("ccFilterShader_brightness"), program);
    first->release();
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey("ccFilterShader_brightness"), program);
    EXPECT_EQ(CCBrightnessFilter::create()->getProgram(), program);

    // Two sprites through the shared program each get their own filter's value.
    const Texels grey(4, 4, [](int, int) { return Vec4{0.5f, 0.5f, 0.5f, 1}; });
    CCFilteredSpriteWithOne* dark = CCFilteredSpriteWithOne::createWithTexture(grey.texture());
    dark->setFilter(second);
    CCFilteredSpriteWithOne* light = CCFilteredSpriteWithOne::createWithTexture(grey.texture());
    light->setFilter(CCBrightnessFilter::create(0.25f));
    // Both draws use one program, so each has to upload its own value: 0.5 - 0.5 gives 0, and 0.5
    // + 0.25 gives 0.75 * 255, stored as 191.
    drawCopied(dark, CCPoint(0, 0));
    drawCopied(light, CCPoint(10, 0));
    EXPECT_TRUE(HeadlessGL::pixel(1, 1).near({0, 0, 0, 255})) << HeadlessGL::pixel(1, 1);
    EXPECT_TRUE(HeadlessGL::pixel(11, 1).near({191, 191, 191, 255})) << HeadlessGL::pixel(11, 1);

    // A change of parameter shows at the next draw.
    second->setParameter(0.5f);
    drawCopied(dark, CCPoint(0, 0));
    EXPECT_TRUE(HeadlessGL::pixel(1, 1).near({255, 255, 255, 255})) << HeadlessGL::pixel(1, 1);

    // A filter without a program uploads nothing.
    CCMaskFilter::create()->draw();
    // GL keeps an error until it is asked for, so this also covers the earlier draws of the test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Stored values after the creators, clamps and conversions of the setters.
TEST_F(FilterProgramTest, SettersStoreTheirClampedValues)
{
    struct Case
    {
        const char* what;
        // A function, so the filter is created only when its case runs and is read at once, with
        // no pointer kept.
        std::function<float()> stored;
        float want;
    };
    // Most clamped kinds are pushed past both ends, giving ranges such as -1 to 1 for brightness
    // and 0 to 4 for contrast. Hue is wrapped instead and stored in radians: 390 degrees becomes
    // 30, or 0.5235988, and -30 keeps its sign.
    const Case cases[] = {
        {"brightness 2", [] { return CCBrightnessFilter::create(2)->_param; }, 1},
        {"brightness -3", [] { return CCBrightnessFilter::create(-3)->_param; }, -1},
        {"contrast -1", [] { return CCContrastFilter::create(-1)->_param; }, 0},
        {"contrast 5", [] { return CCContrastFilter::create(5)->_param; }, 4},
        {"exposure 11", [] { return CCExposureFilter::create(11)->_param; }, 10},
        {"exposure -11", [] { return CCExposureFilter::create(-11)->_param; }, -10},
        {"gamma -1", [] { return CCGammaFilter::create(-1)->_param; }, 0},
        {"gamma 4", [] { return CCGammaFilter::create(4)->_param; }, 3},
        {"saturation -1", [] { return CCSaturationFilter::create(-1)->_param; }, 0},
        {"saturation 3", [] { return CCSaturationFilter::create(3)->_param; }, 2},
        {"haze distance 1", [] { return CCHazeFilter::create(1, 0)->_hazeDistance; }, 0.5f},
        {"haze slope -1", [] { return CCHazeFilter::create(0, -1)->_slope; }, -0.5f},
        {"hue 390", [] { return CCHueFilter::create(390)->_param; }, 0.5235988f},
        {"hue -30", [] { return CCHueFilter::create(-30)->_param; }, -0.5235988f},
        {"hue 360", [] { return CCHueFilter::create(360)->_param; }, 0},
        {"rgb unclamped", [] { return CCRGBFilter::create(-2, 1, 9)->_blueAdj; }, 9},
        {"blur radius unclamped", [] { return CCHBlurFilter::create(-0.3f)->_radius; }, -0.3f},
        {"zoom size -1", [] { return CCZoomBlurFilter::create(-1, 0.5f, 0.5f)->_blurSize; }, 0},
        {"motion size -2", [] { return CCMotionBlurFilter::create(-2, 45)->_blurSize; }, 0},
        {"motion angle 45", [] { return CCMotionBlurFilter::create(-2, 45)->_blurAngle; }, 45},
        {"defaults: contrast", [] { return CCContrastFilter::create()->_param; }, 1},
        {"defaults: gaussian resolution", [] { return CCGaussianVBlurFilter::create(3)->_resolution; }, 800},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.stored(), c.want) << c.what;
}

TEST_F(FilterProgramTest, SpriteSizedUniformsAreDerivedWhenTheFilterIsApplied)
{
    const Texels texels(4, 4, [](int, int) { return Vec4{1, 1, 1, 1}; });
    // The content size differs from the 4 x 4 texture, so a factor derived from the texture would
    // give other numbers.
    auto spriteOf = [&](float w, float h) {
        CCFilteredSpriteWithOne* sprite = CCFilteredSpriteWithOne::createWithTexture(texels.texture());
        sprite->setContentSize(CCSize(w, h));
        return sprite;
    };
    // Uniforms reach the program during the visit, so the returned program can be read straight
    // afterwards.
    auto drawnWith = [&](CCFilteredSpriteWithOne* sprite, CCFilter* filter) {
        sprite->setFilter(filter);
        sprite->visit();
        return filter->getProgram();
    };

    CCSharpenFilter* byAmount = CCSharpenFilter::create(0.5f, 2);
    CCGLProgram* sharpen = drawnWith(spriteOf(100, 50), byAmount);
    // The amount is divided by the sprite's size: 2 / 100 across and 2 / 50 up.
    EXPECT_EQ(uniform(sharpen, "u_widthFactor", 1)[0], 0.02f);
    EXPECT_EQ(uniform(sharpen, "u_heightFactor", 1)[0], 0.04f);
    // Given two factors instead of one amount, the filter uploads them as they are. The filter is
    // new but the program is the shared one, so `sharpen` can still be read.
    drawnWith(spriteOf(100, 50), CCSharpenFilter::create(0.5f, 0.01f, 0.02f));
    EXPECT_EQ(uniform(sharpen, "u_widthFactor", 1)[0], 0.01f);
    EXPECT_EQ(uniform(sharpen, "u_heightFactor", 1)[0], 0.02f);
    // The amount survives the three-float setter and wins at the next application.
    byAmount->setParameter(0.5f, 0.01f, 0.01f);
    drawnWith(spriteOf(100, 50), byAmount);
    EXPECT_EQ(uniform(sharpen, "u_widthFactor", 1)[0], 0.02f);

    CCGLProgram* motion = drawnWith(spriteOf(200, 100), CCMotionBlurFilter::create(1, 90));
    const std::vector<float> step = uniform(motion, "u_directionalTexelStep", 2);
    // The cosine of 90 degrees in float is not exactly zero, hence a tolerance.
    EXPECT_NEAR(step[0], 0, 1e-9);
    // 1 / 200: the vertical step is divided by the width too; the height would have given 0.01.
    EXPECT_FLOAT_EQ(step[1], 0.005f);

    CCGaussianHBlurFilter* gaussian = CCGaussianHBlurFilter::create(2);
    gaussian->retain();
    EXPECT_EQ(gaussian->_resolution, 800);
    CCGLProgram* gaussianProgram = drawnWith(spriteOf(10, 10), gaussian);
    // Once applied, the filter uploads 1024 although 800 was stored and the sprite is 10 wide.
    EXPECT_EQ(uniform(gaussianProgram, "u_resolution", 1)[0], 1024);
    EXPECT_EQ(uniform(gaussianProgram, "u_radius", 1)[0], 2);
    gaussian->release();

    CCGLProgram* sepia = drawnWith(spriteOf(10, 10), CCDropShadowFilter::create(3));
    EXPECT_EQ(uniform(sepia, "u_resolution", 2), (std::vector<float>{480, 320}));

    // An empty sprite counts as one pixel wide and high: the steps stay finite.
    drawnWith(spriteOf(0, 0), CCSharpenFilter::create(0.5f, 3));
    EXPECT_EQ(uniform(sharpen, "u_widthFactor", 1)[0], 3);
    EXPECT_EQ(uniform(sharpen, "u_heightFactor", 1)[0], 3);
    drawnWith(spriteOf(0, 0), CCMotionBlurFilter::create(2, 0));
    // At angle 0 the sine is exactly 0 and the cosine 1, so 2 / 1 can be compared without a
    // tolerance.
    EXPECT_EQ(uniform(motion, "u_directionalTexelStep", 2), (std::vector<float>{2, 0}));
}

// A filter whose program cannot be made: by its shaders, or by a link that fails.
class BrokenFilter : public CCFilter
{
public:
    // The name set here is the cache key that the test below expects to stay empty.
    explicit BrokenFilter(bool compiles) : m_compiles(compiles) { shaderName = "ccFilterShader_broken"; }

protected:
    CCGLProgram* loadShader() override
    {
        // The fragment shader reads a varying the vertex shader never writes.
        return m_compiles ? newProgram("attribute vec4 a_position;\n"
                                       "void main() { gl_Position = a_position; }\n",
                                       "varying vec4 v_missing;\n"
                                       "void main() { gl_FragColor = v_missing; }\n")
                          : nullptr;
    }
    void setAttributes(CCGLProgram* program) override { bindAttributes(program, false); }

private:
    bool m_compiles;
};

TEST_F(FilterProgramTest, AProgramThatCannotBeMadeIsNotCachedAndTheSpriteKeepsItsOwn)
{
    for (bool compiles : {true, false})
    {
        SCOPED_TRACE(compiles ? "link fails" : "shaders fail");
        clear();
        BrokenFilter* filter = new BrokenFilter(compiles);
        filter->autorelease();
        // Called on the finished object, so the virtual functions resolve to the overrides of
        // BrokenFilter.
        filter->initProgram();
        EXPECT_EQ(filter->getProgram(), nullptr);
        // A program left under this key would be handed to the next filter of the same name,
        // including the one in the second round.
        EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey("ccFilterShader_broken"), nullptr);

        const Texels red(4, 4, [](int, int) { return Vec4{1, 0, 0, 1}; });
        CCFilteredSpriteWithOne* sprite = CCFilteredSpriteWithOne::createWithTexture(red.texture());
        // Remembered before setFilter(), to show that a filter without a program does not replace
        // it.
        CCGLProgram* own = sprite->getShaderProgram();
        sprite->setFilter(filter);
        EXPECT_EQ(sprite->getShaderProgram(), own);
        drawCopied(sprite);
        EXPECT_TRUE(HeadlessGL::pixel(1, 1).near({255, 0, 0, 255})) << HeadlessGL::pixel(1, 1);
    }
}

}  // namespace
