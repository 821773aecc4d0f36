/*
 * Checks that an atlas label cuts a texture into equal cells, picks a cell by the distance of a
 * character from the start character, and draws one quad per character. Some tests render
 * headlessly and read pixels back, while others inspect the quads, the content size or the result
 * of the init. The last one follows the tint to the shader and shows that its uniform location is
 * settled at init, not at the first draw.
 */
#include "label_nodes/CCLabelAtlas.h"

#include <fstream>

#include "../sprite_nodes/SpriteFixture.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "support/TestHelpers.h"
#include "textures/CCTextureAtlas.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;

namespace {

class LabelAtlasTest : public lantern::test::SpriteFixture
{
protected:
    /** Four 8 x 8 cells side by side: red, green, blue, white, for "0" to "3". */
    CCTexture2D* digits()
    {
        // Red sits in the highest byte and alpha in the lowest. Dividing x by 8 picks the colour:
        // columns 0 to 7 are red and 24 to 31 white.
        const unsigned int colours[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};
        std::vector<unsigned int> pixels;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 32; ++x) {
                pixels.push_back(colours[x / 8]);
            }
        }
        return texture(32, 8, pixels);
    }
};

TEST_F(LabelAtlasTest, ShowsDigitsFromAFourCellImage)
{
    CCLabelAtlas* label = new CCLabelAtlas();
    ASSERT_TRUE(label->initWithString("0123", digits(), 8, 8, '0'));
    label->autorelease();
    EXPECT_EQ(label->getItemsPerRow(), 4u);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(32, 8)));
    // Doubled cells cover 16 x 16 pixels. With anchor and position at the origin, cell i has its
    // centre at x = i * 16 + 8, so the samples fall at 8, 24, 40 and 56, well away from the cell
    // edges.
    label->setScale(2);
    label->setAnchorPoint(CCPoint(0, 0));
    label->setPosition(CCPoint(0, 0));
    label->visit();
    glFinish();
    const Rgba want[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i) {
        const Rgba got = HeadlessGL::pixel(i * 16 + 8, 8);
        EXPECT_TRUE(got.near(want[i])) << "cell " << i << ": " << got;
    }
    EXPECT_TRUE(HeadlessGL::pixel(8, 30).near({0, 0, 0, 255}));

    // A shorter text draws fewer quads; the atlas keeps its quads.
    label->setString("3");
    EXPECT_EQ(label->getQuadsToDraw(), 1u);
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 4u);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(8, 8)));
    // Without this, the pixel at x = 24 would still show the green cell of the first drawing.
    clear();
    label->visit();
    glFinish();
    EXPECT_TRUE(HeadlessGL::pixel(8, 8).near({255, 255, 255, 255})) << HeadlessGL::pixel(8, 8);
    EXPECT_TRUE(HeadlessGL::pixel(24, 8).near({0, 0, 0, 255})) << HeadlessGL::pixel(24, 8);
}

TEST_F(LabelAtlasTest, TextureCoordinatesAndWrappingCharacters)
{
    CCLabelAtlas* label = new CCLabelAtlas();
    // The image holds 16 cells per row. '1' is cell 1, from 16 to 32 pixels across, and '5' is
    // cell 5, starting at 5 * 16 = 80.
    ASSERT_TRUE(label->initWithString("15", texture(256, 256, std::vector<unsigned int>(65536, 0)), 16, 24, '0'));
    label->autorelease();
    ccV3F_C4B_T2F_Quad* q = label->getTextureAtlas()->getQuads();
    EXPECT_FLOAT_EQ(q[0].tl.texCoords.u, 16 / 256.f);
    EXPECT_FLOAT_EQ(q[0].tr.texCoords.u, 32 / 256.f);
    EXPECT_FLOAT_EQ(q[0].bl.texCoords.v, 24 / 256.f);
    EXPECT_FLOAT_EQ(q[0].tr.vertices.x, 16);
    EXPECT_FLOAT_EQ(q[0].tr.vertices.y, 24);
    EXPECT_FLOAT_EQ(q[1].tl.texCoords.u, 80 / 256.f);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(32, 24)));

    // A space below "0" wraps to cell 240: row 0, column 15.
    label->setString(" ");
    q = label->getTextureAtlas()->getQuads();
    // 240 / 16 is 15, so the top edge lies 15 * 24 = 360 pixels down in an image 256 high. The
    // coordinate is kept above 1 and not clamped.
    EXPECT_FLOAT_EQ(q[0].tl.texCoords.v, 15 * 24 / 256.f);
    label->setString("");
    // An empty text has no width but keeps the height of one cell.
    EXPECT_TRUE(label->getContentSize().equals(CCSize(0, 24)));
}

TEST_F(LabelAtlasTest, CellsThatFitNowhereAndBadPlistsFailTheInit)
{
    CCTexture2D* tex = digits();
    struct Case
    {
        // A size of zero cannot divide the image. A width of 40 leaves 32 / 40 = 0 columns, and a
        // height of 9 leaves 8 / 9 = 0 rows.
        unsigned int w, h;
    } cases[] = {{0, 8}, {8, 0}, {40, 8}, {8, 9}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h);
        CCLabelAtlas* label = new CCLabelAtlas();
        EXPECT_FALSE(label->initWithString("0123", tex, k.w, k.h, '0'));
        // The label was never autoreleased, so the test gives up its own reference even though the
        // init failed.
        label->release();
    }

    lantern::test::TempDir dir;
    const std::string plist = dir.path() + "/digits.plist";
    std::ofstream(plist) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<plist version=\"1.0\"><dict>"
                            "<key>version</key><integer>1</integer>"
                            "<key>textureFilename</key><string>digits.png</string>"
                            "<key>itemHeight</key><integer>8</integer>"
                            "<key>firstChar</key><integer>48</integer>"
                            "</dict></plist>\n";
    EXPECT_EQ(CCLabelAtlas::create("0", plist.c_str()), nullptr);  // no "itemWidth", no image
    EXPECT_EQ(CCLabelAtlas::create("0", (dir.path() + "/missing.plist").c_str()), nullptr);
}

/** Shows the colour uniform location the node sends its tint to. */
class ColourLocationLabel : public CCLabelAtlas
{
public:
    GLint colourLocation() const { return m_nUniformColor; }
};

TEST_F(LabelAtlasTest, TheTintGoesToTheColourLocationOfTheProgramSetAtInit)
{
    CCShaderCache::purgeSharedShaderCache();
    CCGLProgram* uColor = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    ASSERT_NE(uColor, nullptr);

    // Tinted red over the white cell "3", drawn for the first time.
    ColourLocationLabel* tinted = new ColourLocationLabel();
    ASSERT_TRUE(tinted->initWithString("3", digits(), 8, 8, '0'));
    tinted->autorelease();
    // White multiplied by the tint gives the tint itself, so the pixel read below shows whether
    // the colour reached the shader.
    tinted->setColor(ccc3(255, 0, 0));
    tinted->setScale(2);
    tinted->setAnchorPoint(CCPoint(0, 0));
    tinted->visit();
    glFinish();
    EXPECT_TRUE(HeadlessGL::pixel(8, 8).near({255, 0, 0, 255})) << HeadlessGL::pixel(8, 8);
    EXPECT_EQ(tinted->colourLocation(), glGetUniformLocation(uColor->getProgram(), "u_color"));

    // A program set before the first draw, with no "u_color" of its own, still gets the
    // tint at the location of the program set at init.
    ColourLocationLabel* other = new ColourLocationLabel();
    ASSERT_TRUE(other->initWithString("3", digits(), 8, 8, '0'));
    other->autorelease();
    // The program is swapped between init and the first draw, which is the moment when a location
    // looked up late would come from the wrong program.
    other->setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    other->visit();
    // Reading the error also clears it, so it does not linger for a later check.
    glGetError();  // the location may name nothing, or another type, in that program
    // OpenGL reports -1 for a name a program lacks, so a value of 0 or more cannot have come from
    // the new program.
    EXPECT_GE(other->colourLocation(), 0);
    EXPECT_EQ(other->colourLocation(), tinted->colourLocation());
}

}  // namespace
