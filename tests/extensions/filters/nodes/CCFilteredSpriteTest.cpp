/*
 * Draws sprites through filters on a headless GL context and compares the pixels read back with
 * values worked out by hand. The sources are small images computed texel by texel, so the expected
 * colours follow from the filter's arithmetic. The multi-filter sprite takes an array through
 * setFilters and bakes the result into a new texture at that call. The single-filter sprite takes
 * one filter and draws with that filter's program, except that a mask replaces its texture.
 * Several tests therefore compare texture, program and filter pointers before and after a call, to
 * tell a bake from a refusal.
 */
#include "extensions/filters/nodes/CCFilteredSprite.h"

#include "../FilterFixture.h"
#include "cocoa/CCString.h"
#include "extensions/filters/filters/CCBrightnessFilter.h"
#include "extensions/filters/filters/CCContrastFilter.h"
#include "extensions/filters/filters/CCHueFilter.h"
#include "extensions/filters/filters/CCMaskFilter.h"
#include "platform/CCImage.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;
using lantern::test::stored;
using lantern::test::Texels;
using lantern::test::Vec4;

namespace {

// Four opaque colours in the quarters of an 8 x 8 image.
const Texels& quarters()
{
    // Built on the first call and shared by the later ones. Here y = 0 is the top row, while the
    // pixels read back count from the bottom.
    static const Texels texels(8, 8, [](int x, int y) -> Vec4 {
        if (y < 4)
            return x < 4 ? Vec4{0.8f, 0.2f, 0.2f, 1} : Vec4{0.2f, 0.8f, 0.2f, 1};
        return x < 4 ? Vec4{0.2f, 0.2f, 0.8f, 1} : Vec4{0.6f, 0.6f, 0.6f, 1};
    });
    return texels;
}

class FilteredSpriteTest : public lantern::test::FilterFixture
{
protected:
    void TearDown() override
    {
        // Two tests register a "mask.png", one 4 x 4 and one 8 x 8. Emptying the shared cache
        // keeps a frame from being found by the test that runs next.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        FilterFixture::TearDown();
    }
    // The argument list ends at its first null, so leaving b out gives an array of one filter, not
    // one with a null element.
    static CCArray* chain(CCFilter* a, CCFilter* b = nullptr) { return CCArray::create(a, b, nullptr); }
    // The program a sprite has once its filter is cleared; compared by pointer.
    static CCGLProgram* plainProgram()
    {
        return CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    }
};

TEST_F(FilteredSpriteTest, ChainsApplyInArrayOrder)
{
    // Grey 0.4 tells the two orders apart without leaving 0 to 1 at either step. Brightness first
    // gives 0.6, then 0.1 * 2 + 0.5 = 0.7; contrast first gives -0.1 * 2 + 0.5 = 0.3, then 0.5. No
    // clamping between passes can thus blur the result.
    const Texels grey(4, 4, [](int, int) { return Vec4{0.4f, 0.4f, 0.4f, 1}; });
    struct Case
    {
        const char* what;
        bool brightnessFirst;
        float want;
    };
    const Case cases[] = {
        {"brightness then contrast", true, (0.4f + 0.2f - 0.5f) * 2 + 0.5f},
        {"contrast then brightness", false, (0.4f - 0.5f) * 2 + 0.5f + 0.2f},
    };
    for (const Case& c : cases)
    {
        CCFilteredSpriteWithMulti* sprite = CCFilteredSpriteWithMulti::createWithTexture(grey.texture());
        CCFilter* brightness = CCBrightnessFilter::create(0.2f);
        CCFilter* contrast = CCContrastFilter::create(2);
        sprite->setFilters(c.brightnessFirst ? chain(brightness, contrast) : chain(contrast, brightness));
        clear();
        drawCopied(sprite);
        EXPECT_TRUE(HeadlessGL::pixel(1, 1).near(stored({c.want, c.want, c.want, 1})))
            << c.what << ": " << HeadlessGL::pixel(1, 1);
    }
}

TEST_F(FilteredSpriteTest, EachPassStartsFromTransparentBlack)
{
    // Half transparent through two filters that change nothing: the alpha stays, it does
    // not build up pass over pass.
    const Texels half(4, 4, [](int x, int) { return x < 2 ? Vec4{0.6f, 0.3f, 0.9f, 0.5f} : Vec4{0, 0, 0, 0}; });
    CCFilteredSpriteWithMulti* sprite = CCFilteredSpriteWithMulti::createWithTexture(half.texture());
    // Adding 0 and scaling by 1 around the middle both return the colour they got, so a difference
    // in the result comes from the passes themselves.
    sprite->setFilters(chain(CCBrightnessFilter::create(0), CCContrastFilter::create(1)));
    clear();
    drawCopied(sprite);
    // The source times 255, rounded: 0.6 gives 153, 0.3 gives 77, 0.9 gives 230 and 0.5 gives 128.
    // Were a pass blended over an earlier picture of the same alpha, 0.5 would grow to 0.75, about
    // 191.
    EXPECT_TRUE(HeadlessGL::pixel(0, 1).near({153, 77, 230, 128})) << HeadlessGL::pixel(0, 1);
    EXPECT_TRUE(HeadlessGL::pixel(3, 1).near({0, 0, 0, 0})) << HeadlessGL::pixel(3, 1);
}

TEST_F(FilteredSpriteTest, MaskMultipliesTheSpritesOwnRectangleByTheMaskAlpha)
{
    // Only the alpha varies: the left half keeps the sprite as it is, the right half leaves 0.4 of
    // it.
    const Texels mask(4, 4, [](int x, int) { return Vec4{1, 1, 1, x < 2 ? 1.0f : 0.4f}; });
    // The mask filter below is given only a name, so the frame has to be in the shared cache
    // before the filter is made.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::createWithTexture(mask.texture(), CCRect(0, 0, 4, 4)), "mask.png");
    // The top-right quarter of the image; the mask covers it and no more.
    const Texels translucent(8, 8, [](int x, int y) -> Vec4 {
        // Opaque blue outside the sprite's quarter: were the wrong part of the image masked, blue
        // would show.
        return x >= 4 && y < 4 ? Vec4{0.8f, 0.4f, 0.2f, 0.5f} : Vec4{0, 0, 1, 1};
    });
    CCFilteredSpriteWithOne* sprite =
        CCFilteredSpriteWithOne::createWithTexture(translucent.texture(), CCRect(4, 0, 4, 4));
    sprite->setFilter(CCMaskFilter::createWithSpriteFrameName(CCString::create("mask.png")));
    ASSERT_NE(sprite->getTexture(), nullptr);
    // The masked picture is a texture of the rectangle's size, not of the 8 x 8 image, so the
    // texture rectangle starts again at (0, 0).
    EXPECT_TRUE(sprite->getTexture()->getContentSize().equals(CCSize(4, 4)));
    EXPECT_TRUE(sprite->getTextureRect().equals(CCRect(0, 0, 4, 4)));
    clear();
    drawCopied(sprite);
    EXPECT_TRUE(HeadlessGL::pixel(0, 1).near(stored({0.8f, 0.4f, 0.2f, 0.5f}))) << HeadlessGL::pixel(0, 1);
    // The mask's 0.4 multiplies alpha as well as colour: 0.8, 0.4, 0.2 and 0.5 become 0.32, 0.16,
    // 0.08 and 0.2.
    EXPECT_TRUE(HeadlessGL::pixel(3, 1).near(stored({0.32f, 0.16f, 0.08f, 0.2f}))) << HeadlessGL::pixel(3, 1);

    // A mask that cannot be had leaves the sprite as it was.
    CCTexture2D* before = sprite->getTexture();
    // Three ways to have no mask: an unknown frame name, another name that leads nowhere, and no
    // name. Comparing the pointer shows that no new texture was made, not even an equal one.
    sprite->setFilter(CCMaskFilter::createWithSpriteFrameName(CCString::create("absent.png")));
    sprite->setFilter(CCMaskFilter::create(CCString::create("absent.png")));
    sprite->setFilter(CCMaskFilter::create());
    EXPECT_EQ(sprite->getTexture(), before);
}

TEST_F(FilteredSpriteTest, BakesThatCannotBeMadeReportFalseAndChangeNothing)
{
    CCTexture2D* texture = quarters().texture();
    CCFilteredSpriteWithMulti* empty =
        CCFilteredSpriteWithMulti::createWithSpriteFrame(CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 0, 0)));
    // The frame shares its texture with the sprite, so this is the source texture itself. The
    // full-size sprite further down is compared with the same pointer.
    CCTexture2D* blank = empty->getTexture();
    empty->setFilters(chain(CCBrightnessFilter::create(0.1f)));
    // setFilters has no result to check, so updateFilters is called once more for its answer. An
    // area of 0 x 0 leaves nothing to bake into.
    EXPECT_FALSE(empty->updateFilters());
    EXPECT_EQ(empty->getTexture(), blank);

    CCFilteredSpriteWithMulti* sourceless = CCFilteredSpriteWithMulti::create();
    sourceless->setFilters(chain(CCBrightnessFilter::create(0.1f)));
    EXPECT_FALSE(sourceless->updateFilters());

    CCFilteredSpriteWithMulti* sprite = CCFilteredSpriteWithMulti::createWithTexture(texture);
    // An empty array is accepted without an assert but bakes nothing. The refusal does not stick:
    // with a filter in the array the same sprite bakes.
    sprite->setFilters(CCArray::create());
    EXPECT_FALSE(sprite->updateFilters());
    EXPECT_EQ(sprite->getTexture(), blank);
    sprite->setFilters(chain(CCBrightnessFilter::create(0.1f)));
    EXPECT_TRUE(sprite->updateFilters());
    EXPECT_NE(sprite->getTexture(), blank);
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(FilteredSpriteTest, ArraysWithOtherObjectsAreRefused)
{
    CCFilteredSpriteWithMulti* sprite = CCFilteredSpriteWithMulti::createWithTexture(quarters().texture());
    CCArray* filters = chain(CCBrightnessFilter::create(0.1f));
    sprite->setFilters(filters);
    CCTexture2D* baked = sprite->getTexture();
    // The first element is a proper filter, yet the array is refused as a whole. The old array and
    // the old bake both stay, so the sprite never shows a mix of the two.
    sprite->setFilters(CCArray::create(CCBrightnessFilter::create(0.2f), CCString::create("not a filter"), nullptr));
    EXPECT_TRUE(asserted("Invalid CCFilter!"));
    EXPECT_EQ(sprite->getFilters(), filters);
    EXPECT_EQ(sprite->getTexture(), baked);
}

TEST_F(FilteredSpriteTest, ARotatedFrameBakesUpright)
{
    // The frame's 6 x 4 picture lies turned in the texture; the plain sprite shows it upright.
    const Texels stored(8, 8, [](int x, int y) { return Vec4{x / 8.0f, y / 8.0f, (x * y) / 64.0f, 1}; });
    // Turned, the picture takes 4 columns and 6 rows of the 8 x 8 texture from (1, 1) on. Red
    // follows x and green follows y, so a picture left lying would show its colours swapped. In
    // this test the local name stored hides the helper function of that name.
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(stored.texture(), CCRect(1, 1, 6, 4), true,
                                                            CCPoint(0, 0), CCSize(6, 4));
    CCFilteredSpriteWithOne* sprite = CCFilteredSpriteWithOne::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    // No filter is set yet: creating the sprite from the frame is enough to redraw it into an
    // upright texture of its own, 6 x 4.
    EXPECT_FALSE(sprite->isTextureRectRotated());
    EXPECT_TRUE(sprite->getTextureRect().equals(CCRect(0, 0, 6, 4)));
    EXPECT_TRUE(sprite->getTexture()->getContentSize().equals(CCSize(6, 4)));

    CCSprite* plain = CCSprite::createWithSpriteFrame(frame);
    // Drawn side by side with no clear between them: the plain sprite in columns 0 to 5, the other
    // in columns 10 to 15.
    drawCopied(plain, CCPoint(0, 0));
    drawCopied(sprite, CCPoint(10, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_TRUE(HeadlessGL::pixel(10 + x, y).near(HeadlessGL::pixel(x, y)))
                << "(" << x << ", " << y << "): " << HeadlessGL::pixel(10 + x, y) << " want " << HeadlessGL::pixel(x, y);
}

TEST_F(FilteredSpriteTest, SingleFilterSpriteTakesOneFilterAndDropsIt)
{
    CCFilteredSpriteWithOne* sprite = CCFilteredSpriteWithOne::createWithTexture(quarters().texture());
    CCHueFilter* hue = CCHueFilter::create(30);
    sprite->setFilter(hue);
    EXPECT_EQ(sprite->getShaderProgram(), hue->getProgram());
    // With a single filter the index does not matter: 5 returns it too. The multi-filter sprite
    // returns null for an index past its end.
    EXPECT_EQ(sprite->getFilter(5), hue);

    sprite->setFilters(chain(CCBrightnessFilter::create(0.1f)));
    EXPECT_TRUE(asserted("setFilters on CCFilteredSpriteWithOne is forbidden!"));
    EXPECT_EQ(sprite->getFilter(), hue);

    // A mask has no program: the hue program stays, the texture is replaced.
    const Texels mask(8, 8, [](int, int) { return Vec4{1, 1, 1, 1}; });
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::createWithTexture(mask.texture(), CCRect(0, 0, 8, 8)), "mask.png");
    CCTexture2D* original = sprite->getTexture();
    sprite->setFilter(CCMaskFilter::createWithSpriteFrameName(CCString::create("mask.png")));
    EXPECT_EQ(sprite->getShaderProgram(), hue->getProgram());
    CCTexture2D* masked = sprite->getTexture();
    EXPECT_NE(masked, original);

    // Clearing gives back the plain program but not the unmasked texture: the mask was baked in,
    // and nothing here undoes that.
    sprite->clearFilter();
    EXPECT_EQ(sprite->getShaderProgram(), plainProgram());
    EXPECT_EQ(sprite->getTexture(), masked);
    EXPECT_EQ(sprite->getFilter(), nullptr);

    sprite->setFilter(hue);
    // Null is not another way to clear. It asserts and drops the filter, yet leaves the hue
    // program in place, where clearFilter puts the plain one back.
    sprite->setFilter(nullptr);
    EXPECT_TRUE(asserted("Invalid CCFilter!"));
    EXPECT_EQ(sprite->getFilters(), nullptr);
    EXPECT_EQ(sprite->getShaderProgram(), hue->getProgram());
    clear();
    drawCopied(sprite);  // draws with the program it kept, no filter to upload
    EXPECT_NE(HeadlessGL::pixel(1, 1).a, 0);
}

TEST_F(FilteredSpriteTest, MultiFilterSpriteBakesTheWholeTextureAndClearsToTheRectangle)
{
    CCFilteredSpriteWithMulti* sprite =
        CCFilteredSpriteWithMulti::createWithTexture(quarters().texture(), CCRect(4, 0, 4, 4));
    CCBrightnessFilter* brightness = CCBrightnessFilter::create(0.1f);
    CCFilteredSpriteWithMulti* twoFilters = CCFilteredSpriteWithMulti::createWithTexture(quarters().texture());
    twoFilters->setFilters(chain(brightness, CCContrastFilter::create(1)));
    EXPECT_EQ(twoFilters->getFilter(5), nullptr);
    EXPECT_EQ(twoFilters->getFilter(0), brightness);
    EXPECT_EQ(twoFilters->getFilter(), brightness);

    sprite->setFilter(brightness);
    EXPECT_TRUE(asserted("setFilter on CCFilteredSpriteWithMulti is forbidden!"));
    EXPECT_EQ(sprite->getFilters(), nullptr);

    // The bake covers the whole 8 x 8 texture although the sprite was made for a 4 x 4 rectangle,
    // so its content size grows. Code that lays out by that size must expect the change.
    sprite->setFilters(chain(brightness));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(8, 8)));
    clear();
    drawCopied(sprite);
    const Rgba bright = HeadlessGL::pixel(1, 6);  // top-left quarter, brightened
    EXPECT_TRUE(bright.near(stored({0.9f, 0.3f, 0.3f, 1}))) << bright;

    // Later changes of the parameter wait for the next bake.
    brightness->setParameter(0.3f);
    clear();
    drawCopied(sprite);
    EXPECT_TRUE(HeadlessGL::pixel(1, 6).near(bright)) << HeadlessGL::pixel(1, 6);
    // Setting the same array again bakes from the source, not from the last bake: 0.8 + 0.3 is
    // held at 1 and 0.2 + 0.3 gives 0.5. Starting from the baked 0.3 would give 0.6.
    sprite->setFilters(sprite->getFilters());
    clear();
    drawCopied(sprite);
    EXPECT_TRUE(HeadlessGL::pixel(1, 6).near(stored({1, 0.5f, 0.5f, 1}))) << HeadlessGL::pixel(1, 6);

    // Brings back both the source texture and the first rectangle, so the green top-right quarter
    // shows again at 4 x 4.
    sprite->clearFilter();
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(4, 4)));
    clear();
    drawCopied(sprite);
    EXPECT_TRUE(HeadlessGL::pixel(1, 1).near(stored({0.2f, 0.8f, 0.2f, 1}))) << HeadlessGL::pixel(1, 1);
}

TEST_F(FilteredSpriteTest, AMultiFilterBakeOfAPremultipliedImageDrawsLikeIt)
{
    // A PNG fading out to the right, premultiplied as it loads, baked through two filters that
    // change nothing; each is drawn with its own blending over grey.
    const Texels fading(8, 4, [](int x, int) {
        const float alpha[] = {1, 0.99f, 0.96f, 0.8f, 0.5f, 0.2f, 0.05f, 0};
        return Vec4{0.9f, 0.6f, 0.3f, alpha[x]};
    });
    CCImage image;
    const std::vector<unsigned char>& bytes = fading.bytes;
    ASSERT_TRUE(image.initWithImageData(const_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                        kFmtRawData, fading.w, fading.h, 8));
    ASSERT_TRUE(image.saveToFile(dir.file("fading.png").c_str(), false));
    CCTexture2D* source = CCTextureCache::sharedTextureCache()->addImage(dir.file("fading.png").c_str());
    ASSERT_NE(source, nullptr);
    // A precondition: with straight alpha the comparison below would say nothing about
    // premultiplied images.
    ASSERT_TRUE(source->hasPremultipliedAlpha());
    CCFilteredSpriteWithMulti* baked = CCFilteredSpriteWithMulti::createWithTexture(source);
    baked->setFilters(chain(CCBrightnessFilter::create(0), CCContrastFilter::create(1)));

    // Over grey, alpha applied twice shows as darkening. For red 0.9 at alpha 0.5 the right result
    // is 0.45 + 0.25 = 0.7; multiplied once more it would be 0.225 + 0.25 = 0.475.
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (CCSprite* sprite : {static_cast<CCSprite*>(CCSprite::createWithTexture(source)), static_cast<CCSprite*>(baked)})
    {
        sprite->setAnchorPoint(CCPoint(0, 0));
        sprite->setPosition(CCPoint(sprite == baked ? 10 : 0, 0));
        sprite->visit();
    }
    glFinish();
    // Compared column by column, so that a failure names the alpha step at which the two sprites
    // part.
    for (int x = 0; x < 8; ++x)
        EXPECT_TRUE(HeadlessGL::pixel(10 + x, 1).near(HeadlessGL::pixel(x, 1), 1))
            << "column " << x << ": " << HeadlessGL::pixel(10 + x, 1) << " want " << HeadlessGL::pixel(x, 1);
}

TEST_F(FilteredSpriteTest, UnknownFrameNamesAreReported)
{
    EXPECT_EQ(CCFilteredSpriteWithOne::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(CCFilteredSpriteWithMulti::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_TRUE(asserted("Invalid spriteFrameName: nope.png"));
    // A null texture or an absent image gives no sprite at all, unlike create() without arguments,
    // which gives one without a source.
    EXPECT_EQ(CCFilteredSpriteWithMulti::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(CCFilteredSpriteWithMulti::create("absent.png"), nullptr);
}

}  // namespace
