// A running scene with a fire preset, an effect loaded from a particle plist and a TGA tile
// map, driven frame by frame through the director.
#include "ParticleFixture.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "particle_nodes/CCParticleExamples.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "tilemap_parallax_nodes/CCTileMapAtlas.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;

namespace {

// Prepares the two assets the scene loads from disk. The ground files must exist before
// CCTileMapAtlas::create names them, and the effect before its plist is opened, so the test calls
// both writers first.
class ParticleSceneTest : public lantern::test::ParticleFixture
{
protected:
    /** A 4 x 1 map of 16-point cells along the bottom, every cell showing the blue tile 1. */
    void writeMap()
    {
        std::vector<unsigned char> tiles;
        for (int x = 0; x < 8; x++)
        {
            bool blue = x >= 4;  // tile 0 is black, tile 1 blue
            tiles.insert(tiles.end(), {0, 0, static_cast<unsigned char>(blue ? 200 : 0), 255});
        }
        // The same row is repeated four times, giving an 8 x 4 image that holds two 4 x 4 tiles
        // side by side.
        std::vector<unsigned char> rows;
        for (int y = 0; y < 4; y++)
            rows.insert(rows.end(), tiles.begin(), tiles.end());
        CCImage image;
        ASSERT_TRUE(image.initWithImageData(rows.data(), static_cast<int>(rows.size()), kFmtRawData, 8, 4, 8));
        // The false keeps the alpha channel in the saved PNG instead of reducing it to RGB.
        ASSERT_TRUE(image.saveToFile(dir.file("ground.png").c_str(), false));
        // An uncompressed true-colour TGA starts with an 18-byte header. Only the type, the low
        // bytes of width and height and the 24 bits per pixel are non-zero here, and the
        // three-byte cells follow directly.
        std::string tga(18, '\0');
        tga[2] = 2;
        tga[12] = 4;
        tga[14] = 1;
        tga[16] = 24;
        for (int i = 0; i < 4; i++)
            tga += {0, 0, 1};  // blue, green, red = tile 1
        dir.write("ground.tga", tga);
    }
    /** Green sparks around the emitter, twenty a second, their texture embedded. */
    void writeEffect()
    {
        // With particles living 2 seconds and at most 40 alive, the rate is 40 / 2 = 20 a second.
        // At speed 4 a spark moves only about 3 points in the 0.75 seconds run below, so the
        // emitter's centre stays covered.
        dir.write("effects/sparks.plist",
                  plist({{"maxParticles", "40"},
                         {"duration", "-1"},
                         {"blendFuncSource", "770"},
                         {"blendFuncDestination", "771"},
                         {"angle", "90"},
                         {"angleVariance", "180"},
                         {"speed", "4"},
                         {"startColorGreen", "1"},
                         {"startColorAlpha", "1"},
                         {"finishColorGreen", "1"},
                         {"finishColorAlpha", "1"},
                         {"startParticleSize", "6"},
                         {"finishParticleSize", "-1"},
                         {"sourcePositionx", "48"},
                         {"sourcePositiony", "48"},
                         {"sourcePositionVariancex", "3"},
                         {"sourcePositionVariancey", "3"},
                         {"particleLifespan", "2"},
                         {"textureFileName", "spark.png"},
                         {"textureImageData", base64(zlibCompress(pngBytes(4, 4, 0xFFFFFFFF)))}}));
    }
};

TEST_F(ParticleSceneTest, FirePlistEffectAndTileMapShowInOneScene)
{
    writeMap();
    writeEffect();
    CCScene* scene = CCScene::create();
    CCTileMapAtlas* ground = CCTileMapAtlas::create("ground.png", "ground.tga", 4, 4);
    ASSERT_NE(ground, nullptr);
    // Scaling turns the 4-point tiles into 16-point cells, so the four cells span the 64 points
    // that the pixel reads below assume.
    ground->setScale(4);
    scene->addChild(ground);
    CCParticleFire* fire = CCParticleFire::createWithTotalParticles(60);
    fire->setPosition(CCPoint(16, 20));
    fire->setPosVar(CCPoint(4, 2));
    fire->setStartSize(12);
    fire->setStartSizeVar(2);
    scene->addChild(fire);
    CCParticleSystemQuad* sparks = CCParticleSystemQuad::create("effects/sparks.plist");
    ASSERT_NE(sparks, nullptr);
    scene->addChild(sparks);

    director->runWithScene(scene);
    // 45 frames of 1/60 second make 0.75 seconds, in which the sparks reach about 20 * 0.75 = 15
    // particles, above the 10 required below.
    for (int i = 0; i < 45; i++)
    {
        clock.advance(1 / 60.0);
        director->mainLoop();
    }
    EXPECT_GT(fire->getParticleCount(), 10u);
    EXPECT_GT(sparks->getParticleCount(), 10u);

    // x = 56 lies in the fourth cell (48 to 64) and y = 2 is well below the fire and the sparks,
    // so only the tile colour shows.
    Rgba groundPixel = HeadlessGL::pixel(56, 2);
    EXPECT_TRUE(groundPixel.near({0, 0, 200, 255}, 3)) << groundPixel;
    Rgba spark = HeadlessGL::pixel(48, 48);
    EXPECT_GT(spark.g, 150) << spark;
    EXPECT_LT(spark.r, 60) << spark;
    // The fire glows red above its base.
    int reddest = 0;
    for (int y = 20; y < 40; y++)
    {
        Rgba p = HeadlessGL::pixel(16, y);
        // Red minus blue ignores white or grey light, which would raise both channels alike. The
        // maximum over the column tolerates gaps between the randomly placed particles.
        reddest = std::max(reddest, p.r - p.b);
    }
    EXPECT_GT(reddest, 40);
    EXPECT_TRUE(engine->asserts.empty());
}

}  // namespace
