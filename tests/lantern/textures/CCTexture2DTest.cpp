/*
 * Checks what CCTexture2D passes to GL and reports back: converted texels, unpack alignment,
 * filters, wrap modes and sizes. Pixels enter either through a CCImage, which is converted to the
 * default alpha format, or as raw data in a stated format. Results are read from the drawn
 * picture, from GL queries or from the texture's getters. The default alpha format and the
 * director's scale factor are shared state, so they are set before the step that depends on them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CCDirector.h"
#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"
#include "TextureTestSupport.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;
using lantern::test::StdoutCapture;

namespace {

class Texture2DTest : public lantern::test::TextureTest
{
};

// Texels: orange-ish half alpha, opaque blue, opaque white, transparent black.
const unsigned char kPixels[16] = {0xFF, 0x80, 0x40, 0x7F, 0x00, 0x00, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};

struct FormatCase
{
    CCTexture2DPixelFormat format;
    const char* name;
    // RGB888 is expected to report 32 here, although the alignment test counts its rows at three
    // bytes a texel.
    unsigned int bpp;
    Rgba first;  // the (FF, 80, 40, 7F) texel after conversion
    Rgba second; // the opaque blue texel
};

TEST_F(Texture2DTest, ImagesConvertToTheDefaultAlphaFormatAndDraw)
{
    // Expected channels are the kept bits stretched back to 0..255. In RGB5A1, 0x80 keeps 16 of
    // 31, which gives 132, and 0x40 keeps 8, which gives 66. Green has six bits in RGB565, so 0x80
    // keeps 32 of 63 and gives 130.
    const FormatCase cases[] = {
        {kCCTexture2DPixelFormat_RGBA8888, "RGBA8888", 32, {255, 128, 64, 127}, {0, 0, 255, 255}},
        // 0xF847: each channel keeps its top four bits.
        {kCCTexture2DPixelFormat_RGBA4444, "RGBA4444", 16, {255, 136, 68, 119}, {0, 0, 255, 255}},
        // 0xFC10: alpha 0x7F has its top bit clear.
        {kCCTexture2DPixelFormat_RGB5A1, "RGB5A1", 16, {255, 132, 66, 0}, {0, 0, 255, 255}},
        // 0xFC08.
        {kCCTexture2DPixelFormat_RGB565, "RGB565", 16, {255, 130, 66, 255}, {0, 0, 255, 255}},
        {kCCTexture2DPixelFormat_A8, "A8", 8, {0, 0, 0, 127}, {0, 0, 0, 255}},
        {kCCTexture2DPixelFormat_RGB888, "RGB888", 32, {255, 128, 64, 255}, {0, 0, 255, 255}},
    };
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCImage image;
        std::vector<unsigned char> px(kPixels, kPixels + 16);
        ASSERT_TRUE(image.initWithImageData(px.data(), 16, kFmtRawData, 2, 2, 8));
        CCTexture2D::setDefaultAlphaPixelFormat(c.format);
        CCTexture2D* texture = new CCTexture2D();
        ASSERT_TRUE(texture->initWithImage(&image));
        EXPECT_STREQ(c.name, texture->stringForFormat());
        EXPECT_EQ(c.bpp, texture->bitsPerPixelForFormat());
        EXPECT_NE(0u, texture->getName());
        drawFull(texture);
        EXPECT_TRUE(quadrant(0, 0).near(c.first, 2)) << quadrant(0, 0);
        EXPECT_TRUE(quadrant(1, 0).near(c.second, 2)) << quadrant(1, 0);
        texture->release();
    }
}

TEST_F(Texture2DTest, UnpackAlignmentIsTheLargestDivisorOfTheRow)
{
    // The bytes in a row decide: two RGBA8888 texels make 8 and align to 8, five RGB565 texels
    // make 10 and align to 2, three RGB888 texels make 9 and align to 1.
    struct Case
    {
        CCTexture2DPixelFormat format;
        unsigned int wide;
        int alignment;
    } cases[] = {
        {kCCTexture2DPixelFormat_RGBA8888, 1, 4}, {kCCTexture2DPixelFormat_RGBA8888, 2, 8},
        {kCCTexture2DPixelFormat_RGB888, 3, 1},   {kCCTexture2DPixelFormat_RGB565, 5, 2},
        {kCCTexture2DPixelFormat_A8, 7, 1},
    };
    std::vector<unsigned char> data(64, 0x55);
    for (const Case& c : cases)
    {
        CCTexture2D texture;
        ASSERT_TRUE(texture.initWithData(data.data(), c.format, c.wide, 1, CCSize(c.wide, 1)));
        EXPECT_EQ(c.alignment, HeadlessGL::integer(GL_UNPACK_ALIGNMENT)) << c.wide;
        EXPECT_FLOAT_EQ(1.0f, texture.getMaxS());
    }
}

TEST_F(Texture2DTest, CompressedAndUnknownFormatsAreRefusedByTheRawUpload)
{
    std::vector<unsigned char> data(64, 0);
    for (int format : {8, 9, 12, -1})
    {
        // A refusal shows as a false return, no GL name and the exception's name in the output;
        // the call still returns, so the loop goes on.
        StdoutCapture out;
        CCTexture2D texture;
        EXPECT_FALSE(texture.initWithData(data.data(), static_cast<CCTexture2DPixelFormat>(format), 2, 2, CCSize(2, 2)));
        EXPECT_EQ(0u, texture.getName());
        EXPECT_NE(std::string::npos, out.finish().find("NSInternalInconsistencyException"));
    }
    // An image with such a default alpha format gives no texture either.
    CCImage image;
    std::vector<unsigned char> px(kPixels, kPixels + 16);
    ASSERT_TRUE(image.initWithImageData(px.data(), 16, kFmtRawData, 2, 2, 8));
    // The image itself loaded, so the failure below comes from the format it would be converted
    // to.
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_PVRTC4);
    CCTexture2D texture;
    EXPECT_FALSE(texture.initWithImage(&image));
    EXPECT_FALSE(texture.initWithImage(nullptr));
}

TEST_F(Texture2DTest, MipmapsAndParametersFollowPowerOfTwoRules)
{
    std::vector<unsigned char> data(256 * 128 * 4, 0x40);
    CCTexture2D pot;
    ASSERT_TRUE(pot.initWithData(data.data(), kCCTexture2DPixelFormat_RGBA8888, 256, 128, CCSize(256, 128)));
    pot.generateMipmap();
    EXPECT_TRUE(pot.hasMipmaps());
    pot.setAliasTexParameters();
    // The query answers for the texture bound at the moment, so the setter above must have left
    // pot bound.
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(GL_NEAREST_MIPMAP_NEAREST, minFilter);

    CCTexture2D npot;
    ASSERT_TRUE(npot.initWithData(data.data(), kCCTexture2DPixelFormat_RGBA8888, 64, 30, CCSize(64, 30)));
    npot.generateMipmap();
    EXPECT_FALSE(npot.hasMipmaps());
    ccTexParams repeatT = {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT};
    npot.setTexParameters(&repeatT);
    GLint wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    // GL's own default wrap is GL_REPEAT, so the clamp seen here comes from the texture class.
    EXPECT_EQ(GL_CLAMP_TO_EDGE, wrapT);
    // The rule holds per axis: 64 is a power of two, so S may repeat, while T has 30 rows and is
    // clamped.
    ccTexParams clampT = {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_CLAMP_TO_EDGE};
    npot.setTexParameters(&clampT);
    GLint wrapS = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    EXPECT_EQ(GL_REPEAT, wrapS);
}

TEST_F(Texture2DTest, ContentSizeInPointsFollowsTheScaleFactor)
{
    std::vector<unsigned char> data(100 * 50 * 4, 0);
    CCTexture2D texture;
    ASSERT_TRUE(texture.initWithData(data.data(), kCCTexture2DPixelFormat_RGBA8888, 100, 50, CCSize(100, 50)));
    // The factor changes after the upload, so the size in points must follow the current value:
    // 100 x 50 pixels over 2 gives 50 x 25.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    EXPECT_TRUE(CCSize(50, 25).equals(texture.getContentSize()));
    EXPECT_TRUE(CCSize(100, 50).equals(texture.getContentSizeInPixels()));
    // The director is shared, so later tests would otherwise see the doubled scale.
    CCDirector::sharedDirector()->setContentScaleFactor(1);
}

}  // namespace
