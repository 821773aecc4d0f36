/*
 * Exercises a particle emitter from emission through motion, reset and removal, then its texture,
 * blend and property list handling. Tests of motion drive a subclass whose rendering hooks store
 * the positions they are handed, while tests of file loading write a property list into the
 * fixture's directory and initialise a system from it. Time advances by explicit update calls of
 * one fixed step, so counts and positions can be worked out by hand. Random terms come from the C
 * generator, which a test can seed twice: once to predict the values and once to let the emitter
 * consume them.
 */
#include "particle_nodes/CCParticleSystem.h"

#include <cmath>
#include <functional>

#include "CCScheduler.h"
#include "ParticleFixture.h"
#include "support/ScopedDecodeLimits.h"

using namespace lantern;
using lantern::test::StdoutCapture;

namespace {

const float kDt = 0.125f;  // exact in binary, so emission counts are exact

/** An emitter whose renderer hooks record what they are handed. */
class RecordingSystem : public CCParticleSystem
{
public:
    // Returns an autoreleased system, so a test that drains the pool must first give it another
    // owner, such as a parent node. The init result is checked with EXPECT because gtest's ASSERT
    // macros can't be used in a function that returns a value.
    static RecordingSystem* make(unsigned int total)
    {
        RecordingSystem* s = new RecordingSystem();
        EXPECT_TRUE(s->initWithTotalParticles(total));
        s->autorelease();
        return s;
    }
    void updateQuadWithParticle(tCCParticle* particle, const CCPoint& position) override
    {
        CC_UNUSED_PARAM(particle);
        // One entry is added for each particle handed over in an update, so with a pool of one the
        // size equals the number of frames in which the particle was drawn, and back() is its
        // latest position.
        positions.push_back(position);
    }
    void postStep() override { postSteps++; }

    // Grows across updates until a test clears it; nothing here empties it between frames.
    std::vector<CCPoint> positions;
    int postSteps = 0;
};

/** One draw of the engine's random term, taken by the test from the same generator. */
float draw()
{
    // Maps rand() from 0..2^31-1 onto -1..1: 0 gives -1 and 2^30 gives 0. Each call consumes one
    // value, so a call whose result is dropped still matters, because it keeps the sequence in
    // step with the emitter's.
    return 2.0f * (static_cast<float>(rand()) / 2147483648.0f) - 1.0f;
}

class ParticleSystemTest : public lantern::test::ParticleFixture
{
protected:
    /** A plist-loaded system over the file written from the values. */
    CCParticleSystem* load(const std::map<std::string, std::string>& values, bool expectOk = true)
    {
        // Every call overwrites the same effect.plist, so a test can load many variants in turn,
        // each being read before the next is written.
        std::string path = dir.write("effect.plist", plist(values));
        CCParticleSystem* s = new CCParticleSystem();
        EXPECT_EQ(s->initWithFile(path.c_str()), expectOk);
        // Runs even when initialisation was expected to fail, so the refused object is still
        // released with the pool and the caller may hold the pointer until then.
        s->autorelease();
        return s;
    }
};

TEST_F(ParticleSystemTest, EmissionCountsFollowTheRateTheDurationAndThePool)
{
    // 64 particles over a life of 4 s: 16 per second, one every 0.0625 s. With steps of
    // 0.125 s the first frame emits one (the counter must pass the period, not reach it) and
    // every later frame two.
    struct Case
    {
        const char* name;
        const char* maxParticles;
        const char* duration;
        int frames;
        unsigned int count;
        // The expected counts follow from one particle in the first frame and two in each later
        // one: ten frames give 1 + 9 * 2 = 19. With a duration of 0.5 s the fourth frame only
        // reaches the limit, so the fifth still emits and the count is 1 + 4 * 2 = 9.
        bool active;
    } cases[] = {
        {"for ever", "64", "-1", 10, 19, true},
        {"stops after half a second", "64", "0.5", 10, 9, false},
        {"pool of none never emits", "0", "-1", 10, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A life of 4 s outlasts the ten frames, 1.25 s in all, so no particle dies and the live
        // count equals the number emitted.
        CCParticleSystem* s = load({{"maxParticles", c.maxParticles}, {"duration", c.duration},
                                    {"particleLifespan", "4"}, {"startParticleSize", "4"}});
        for (int i = 0; i < c.frames; i++)
        {
            s->update(kDt);
        }
        EXPECT_EQ(s->getParticleCount(), c.count);
        EXPECT_EQ(s->isActive(), c.active);
    }
}

TEST_F(ParticleSystemTest, FirstParticleMovesAsTheClosedFormsOfBothModesSay)
{
    const float degToRad = 0.01745329238474369f;
    struct Case
    {
        const char* name;
        int mode;
        // An end size of -1 asks for a size that stays constant. It also changes how many random
        // values a particle takes, which the prediction below has to copy.
        float endSize;
    } cases[] = {{"gravity, shrinking", kCCParticleModeGravity, 2}, {"radius, constant size", kCCParticleModeRadius, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A pool of one keeps the random sequence simple: a single particle takes its values in
        // the first frame, and later frames have no room to emit another.
        RecordingSystem* s = RecordingSystem::make(1);
        // The mode has to be set before the speed or radius values, because the setters of one
        // mode refuse to store anything while the other is active.
        s->setEmitterMode(c.mode);
        s->setLife(10);
        s->setPosVar(CCPoint(4, 3));
        s->setAngle(30);
        s->setAngleVar(10);
        s->setStartSize(8);
        s->setEndSize(c.endSize);
        // At 100 per second the period is 0.01 s, well under one step, so the particle appears in
        // the first update and is moved in that same update.
        s->setEmissionRate(100);
        if (c.mode == kCCParticleModeGravity)
        {
            s->setSpeed(100);
            s->setSpeedVar(20);
            s->setGravity(CCPoint(0, -50));
        }
        else
        {
            s->setStartRadius(10);
            s->setStartRadiusVar(2);
            s->setEndRadius(kCCParticleStartRadiusEqualToEndRadius);
            s->setRotatePerSecond(90);
            s->setRotatePerSecondVar(10);
        }

        // The draws in the order a particle takes them.
        srand(11);
        draw();  // life
        // Separate declarators are evaluated left to right, so x takes its value before y. As two
        // arguments of one call their order would be unspecified. Radius mode consumes both values
        // too, although its expected path doesn't use them.
        const float px = 4 * draw(), py = 3 * draw();
        // Two colours of four channels each take eight values, even with the colour variances left
        // unset.
        for (int i = 0; i < 8; i++)
            draw();  // start and end colour
        draw();      // start size
        if (c.endSize != -1)
            draw();  // end size
        draw();      // start spin
        draw();      // end spin
        const float a = (30 + 10 * draw()) * degToRad;
        std::function<CCPoint(int)> expected;
        if (c.mode == kCCParticleModeGravity)
        {
            const float speed = 100 + 20 * draw();
            expected = [=](int k) {
                float t = k * kDt;
                // Velocity gains gravity before the position moves, so after k steps the fall is g
                // * dt * dt * (1 + 2 + ... + k). With g = 50 that is 0.78125 after one step and
                // 2.34375 after two, more than the continuous g * t * t / 2 would give.
                float drop = 50 * kDt * kDt * k * (k + 1) / 2;
                return CCPoint(px + cosf(a) * speed * t, py + sinf(a) * speed * t - drop);
            };
        }
        else
        {
            const float radius = 10 + 2 * draw();
            draw();  // end radius: drawn although it stays constant
            const float dps = (90 + 10 * draw()) * degToRad;
            expected = [=](int k) {
                // The angle has already turned by one step when the particle is first drawn, hence
                // k and not k - 1. At exactly 90 degrees per second one step is 11.25 degrees.
                float angle = a + k * dps * kDt;
                return CCPoint(-cosf(angle) * radius, -sinf(angle) * radius);
            };
        }

        // Reseeding with the same number replays the sequence predicted above. Any rand() call
        // between here and the first update would shift every value.
        srand(11);
        for (int k = 1; k <= 6; k++)
        {
            s->update(kDt);
            // Checked with ASSERT because back() on an empty vector is undefined.
            ASSERT_EQ(s->positions.size(), static_cast<size_t>(k));
            CCPoint e = expected(k);
            EXPECT_NEAR(s->positions.back().x, e.x, 1e-3) << "frame " << k;
            EXPECT_NEAR(s->positions.back().y, e.y, 1e-3) << "frame " << k;
        }
        EXPECT_EQ(s->postSteps, 6);
    }
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindAMovingEmitterGroupedOnesFollowIt)
{
    struct Case
    {
        tCCPositionType type;
        // The particle is born with the emitter at x = 20 and the emitter then moves to 30. A
        // particle that stays put is therefore drawn at 20 - 30 = -10, and one that follows is
        // drawn at 0.
        float shift;  // where the particle is drawn relative to the emitter, after the move
    } cases[] = {{kCCPositionTypeFree, -10}, {kCCPositionTypeRelative, -10}, {kCCPositionTypeGrouped, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        RecordingSystem* s = RecordingSystem::make(1);
        s->setPositionType(c.type);
        s->setLife(10);
        s->setEmissionRate(100);
        s->setPosition(CCPoint(20, 5));
        s->update(kDt);
        s->setPosition(CCPoint(30, 5));
        s->update(kDt);
        EXPECT_FLOAT_EQ(s->positions.back().x, c.shift);
        EXPECT_FLOAT_EQ(s->positions.back().y, 0);
    }
}

TEST_F(ParticleSystemTest, InvisibleEmitterFillsItsPoolWithoutAgeingOrDrawing)
{
    RecordingSystem* s = RecordingSystem::make(5);
    s->setLife(0.1f);
    s->setEmissionRate(100);
    s->setVisible(false);
    // The first step is enough for twelve periods of 0.01 s, so the pool of five fills at once.
    // The four steps add up to 0.5 s, five times the life, so a count of five shows that hidden
    // particles don't age.
    for (int i = 0; i < 4; i++)
        s->update(kDt);
    EXPECT_EQ(s->getParticleCount(), 5u);
    EXPECT_TRUE(s->positions.empty());
    s->setVisible(true);
    s->update(kDt);  // every particle has outlived its 0.1 s now
    EXPECT_EQ(s->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, EmitCounterBanksNoTimeWhileThePoolIsFull)
{
    // One particle every 0.0625 s into a pool of 8 that fills on the fifth frame with 0.125 s
    // left on the counter; kept full for many frames, then emptied after two frames of ageing.
    RecordingSystem* s = RecordingSystem::make(8);
    // Keeps the emitter active through more than twenty frames, so that it can still refill the
    // pool once it has been emptied.
    s->setDuration(kCCParticleDurationInfinity);
    s->setLife(0.2f);
    s->setEmissionRate(16);
    s->setVisible(false);
    // The pool goes 1, 3, 5, 7, 8. In the fifth frame the counter holds 0.0625 + 0.125 = 0.1875
    // and pays for the last free place, leaving 0.125. The remaining fifteen frames must add
    // nothing to it.
    for (int i = 0; i < 20; i++)
        s->update(kDt);
    EXPECT_EQ(s->getParticleCount(), 8u);
    s->setVisible(true);
    s->update(kDt);
    s->update(kDt);
    EXPECT_EQ(s->getParticleCount(), 0u);
    // This frame's 0.125 s and the 0.125 s left pay for three, not for the whole pool.
    s->update(kDt);
    // The counter stands at 0.25 and drops by 0.0625 per particle to 0.0625, which no longer
    // passes the period: three emitted. Had the full frames been banked, all eight places would
    // have been filled.
    EXPECT_EQ(s->getParticleCount(), 3u);
}

TEST_F(ParticleSystemTest, ResetKillsEveryLiveParticleAtTheNextUpdate)
{
    RecordingSystem* s = RecordingSystem::make(10);
    s->setLife(10);
    s->setEmissionRate(8);  // one per 0.125 s frame
    s->setDuration(0.2f);
    // The first frame only reaches the period and emits nothing; the second emits one particle and
    // takes the elapsed time to 0.25 s, past the 0.2 s duration. The remaining frames run with the
    // emitter stopped.
    for (int i = 0; i < 4; i++)
        s->update(kDt);
    EXPECT_FALSE(s->isActive());
    unsigned int before = s->getParticleCount();
    ASSERT_GT(before, 0u);
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    // Drops the positions of the earlier frames, so that the size compared below counts just the
    // particles drawn after the reset.
    s->positions.clear();
    s->update(kDt);
    // The old particles die; emission starts again from zero elapsed.
    EXPECT_LE(s->getParticleCount(), 1u);
    EXPECT_EQ(s->positions.size(), s->getParticleCount());
}

TEST_F(ParticleSystemTest, AutoRemovedSystemLeavesItsParentInsideItsOwnUpdate)
{
    CCNode* parent = CCNode::create();
    // The extra reference keeps the parent alive across the pool drains; it is given back by the
    // release at the end.
    parent->retain();
    RecordingSystem* s = RecordingSystem::make(3);
    s->setLife(0.2f);
    s->setEmissionRate(100);
    s->setDuration(0.05f);
    s->setAutoRemoveOnFinish(true);
    parent->addChild(s);
    parent->onEnter();  // the scheduler runs the system's update from now on
    drainPool();        // the parent holds the only reference to the system

    CCScheduler* scheduler = director->getScheduler();
    // The duration of 0.05 s is over in the first frame and the life of 0.2 s in the second. Five
    // is just a bound that stops the loop if removal never happens. After removal s may dangle, so
    // only the parent is queried.
    for (int i = 0; i < 5 && parent->getChildrenCount() > 0; i++)
    {
        scheduler->update(kDt);
    }
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    scheduler->update(kDt);  // the freed system is not updated again (AddressSanitizer watches)
    drainPool();
    // The parent was entered by hand and not by a running scene, so it must be exited by hand
    // before its last reference goes.
    parent->onExit();
    parent->release();
}

TEST_F(ParticleSystemTest, SetTotalParticlesBeyondThePoolKeepsTheOldCount)
{
    RecordingSystem* s = RecordingSystem::make(10);
    s->setTotalParticles(4);
    EXPECT_EQ(s->getTotalParticles(), 4u);
    // Lowering the count to 4 leaves the pool at its original 10 places, and a request for 11
    // exceeds that. The failed assertion is recorded and doesn't end the test, so the unchanged
    // count can be checked afterwards.
    s->setTotalParticles(11);
    EXPECT_EQ(s->getTotalParticles(), 4u);
    EXPECT_TRUE(asserted("Particle: resizing particle array only supported for quads"));
}

TEST_F(ParticleSystemTest, ModeAccessorsRefuseTheOtherMode)
{
    RecordingSystem* s = RecordingSystem::make(1);
    s->setStartRadius(5);
    EXPECT_TRUE(asserted("Particle Mode should be Radius"));
    s->setEmitterMode(kCCParticleModeRadius);
    // Read only after the switch, since the start radius belongs to radius mode.
    EXPECT_FLOAT_EQ(s->getStartRadius(), 0);  // the refused value was not stored
    s->setSpeed(3);
    EXPECT_TRUE(asserted("Particle Mode should be Gravity"));
}

TEST_F(ParticleSystemTest, BlendRulesFollowTheTexture)
{
    CCTexture2D* straight = new CCTexture2D();
    unsigned char white[4] = {255, 255, 255, 255};
    ASSERT_TRUE(straight->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1)));
    // The rest of the test depends on this: with colours not multiplied by their alpha, the blend
    // source has to be GL_SRC_ALPHA for transparency to weigh them.
    ASSERT_FALSE(straight->hasPremultipliedAlpha());
    RecordingSystem* s = RecordingSystem::make(1);
    s->setTexture(straight);
    EXPECT_EQ(s->getBlendFunc().src, (GLenum)GL_SRC_ALPHA);
    EXPECT_EQ(s->getBlendFunc().dst, (GLenum)GL_ONE_MINUS_SRC_ALPHA);
    s->setBlendAdditive(true);
    EXPECT_TRUE(s->isBlendAdditive());
    // This is the pair for premultiplied colours, given on purpose to a texture that isn't
    // premultiplied.
    s->setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    EXPECT_EQ(s->getBlendFunc().src, (GLenum)GL_SRC_ALPHA);  // turned into the straight-alpha pair
    s->setBlendAdditive(false);
    EXPECT_EQ(s->getBlendFunc().src, (GLenum)GL_SRC_ALPHA);
    EXPECT_EQ(s->getBlendFunc().dst, (GLenum)GL_ONE_MINUS_SRC_ALPHA);
    straight->release();
}

TEST_F(ParticleSystemTest, PlistKeysReachTheEmitter)
{
    CCParticleSystem* s = load({{"maxParticles", "40"},
                                {"angle", "45"},
                                {"duration", "2.5"},
                                {"blendFuncSource", "770"},
                                {"blendFuncDestination", "1"},
                                {"startColorRed", "0.25"},
                                {"finishColorVarianceAlpha", "0.5"},
                                {"finishParticleSize", "-1"},
                                {"sourcePositionx", "12"},
                                {"sourcePositiony", "-3"},
                                {"sourcePositionVariancex", "7"},
                                {"emitterType", "1"},
                                {"maxRadius", "30"},
                                {"minRadius", "5"},
                                {"rotatePerSecond", "90"},
                                {"speed", "999"},  // a gravity key: not read in radius mode
                                {"particleLifespan", "2"}});
    // Several keys land under other names: maxRadius becomes the start radius, minRadius the end
    // radius, and the finish keys the end values. A variance missing from the file reads as zero.
    EXPECT_EQ(s->getTotalParticles(), 40u);
    EXPECT_FLOAT_EQ(s->getAngle(), 45);
    EXPECT_FLOAT_EQ(s->getDuration(), 2.5f);
    EXPECT_TRUE(s->isBlendAdditive());
    EXPECT_FLOAT_EQ(s->getStartColor().r, 0.25f);
    EXPECT_FLOAT_EQ(s->getEndColorVar().a, 0.5f);
    EXPECT_FLOAT_EQ(s->getEndSize(), -1);
    EXPECT_EQ(s->getPosition().x, 12);  // the node's position, not the source position
    EXPECT_EQ(s->getPosition().y, -3);
    EXPECT_EQ(s->getSourcePosition().x, 0);
    EXPECT_FLOAT_EQ(s->getPosVar().x, 7);
    EXPECT_EQ(s->getEmitterMode(), kCCParticleModeRadius);
    EXPECT_FLOAT_EQ(s->getStartRadius(), 30);
    EXPECT_FLOAT_EQ(s->getEndRadius(), 5);
    EXPECT_FLOAT_EQ(s->getEndRadiusVar(), 0);
    EXPECT_FLOAT_EQ(s->getRotatePerSecond(), 90);
    // The file has no key for the rate; it is derived as 40 particles / 2 s = 20 per second.
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 20);  // total / life
    s->setEmitterMode(kCCParticleModeGravity);
    // Speed can be read only in gravity mode, so the mode is switched first; zero shows that 999
    // was skipped at load time.
    EXPECT_FLOAT_EQ(s->getSpeed(), 0);
    EXPECT_NE(s->getPlistFile().find("effect.plist"), std::string::npos);
    EXPECT_TRUE(asserted("CCParticleSystem: error loading the texture"));  // no texture named
}

TEST_F(ParticleSystemTest, RotationIsDirReadsAsText)
{
    struct Case
    {
        const char* text;
        bool value;
    } cases[] = {{"false", false}, {"0", false}, {"", false}, {"1", true}, {"true", true}, {"yes", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::map<std::string, std::string> values = {{"maxParticles", "1"}, {"particleLifespan", "1"}};
        // The empty text stands for a file without the key, which must read as false. The fixture
        // writes "0" and "1" as real numbers and the words as strings, so both element types are
        // covered.
        if (*c.text)
            values["rotationIsDir"] = c.text;
        EXPECT_EQ(load(values)->getRotationIsDir(), c.value);
    }
}

TEST_F(ParticleSystemTest, NegativeMaxParticlesAreRefusedLargeOnesHeldAndBadBlendFactorsReplaced)
{
    struct Case
    {
        const char* maxParticles;
        bool ok;
        unsigned int allocated;
        // Text the log must contain; null means the log must not mention maxParticles at all, as
        // for 16384, which is exactly at the limit, and for 0.
        const char* log;
    } cases[] = {{"-1", false, 0, "maxParticles -1 is negative"},
                 {"16385", true, 16384, "maxParticles 16385 above the limit of 16384; holding it to 16384"},
                 {"2147483647", true, 16384, "above the limit of 16384"},
                 {"16384", true, 16384, nullptr},
                 {"0", true, 0, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.maxParticles);
        StdoutCapture capture;
        CCParticleSystem* s = load({{"maxParticles", c.maxParticles}, {"particleLifespan", "1"}}, c.ok);
        std::string log = capture.finish();
        if (c.log)
        {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }
        else
        {
            EXPECT_EQ(log.find("maxParticles"), std::string::npos) << log;
        }
        // A refused system never got its pool, so its counts are compared only when loading
        // succeeded.
        if (c.ok)
        {
            EXPECT_EQ(s->getAllocatedParticles(), c.allocated);
            EXPECT_EQ(s->getTotalParticles(), c.allocated);
        }
    }

    StdoutCapture capture;
    // Only the source factor is invalid here. The emitter ends up with GL_ONE and
    // GL_ONE_MINUS_SRC_ALPHA.
    CCParticleSystem* s = load({{"maxParticles", "1"}, {"blendFuncSource", "12345"}, {"blendFuncDestination", "771"}});
    EXPECT_NE(capture.finish().find("not GL blend factors"), std::string::npos);
    EXPECT_EQ(s->getBlendFunc().src, (GLenum)GL_ONE);
    EXPECT_EQ(s->getBlendFunc().dst, (GLenum)GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(ParticleSystemTest, EmbeddedTextureDecodesAndCorruptDataFails)
{
    const std::string png = pngBytes(2, 2, 0xFF8000FF);
    struct Case
    {
        const char* name;
        std::string data;
        bool ok;
        const char* message;
    } cases[] = {
        {"zlib-wrapped PNG", base64(zlibCompress(png)), true, nullptr},
        {"malformed base64", "A===", false, "CCParticleSystem: error decoding textureImageData"},
        {"not compressed", base64("plainly not a zlib stream"), false, "CCParticleSystem: error ungzipping textureImageData"},
        {"not an image", base64(zlibCompress("no image here")), false, "CCParticleSystem: error init image with Data"},
        {"inflates past the limit", base64(zlibCompress(std::string(64 * 1024, 'x'))), false,
         "CCParticleSystem: error ungzipping textureImageData"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears what the previous case recorded, so an old message can't satisfy this one.
        engine->asserts.clear();
        // Starts from the current limits and changes a single field, leaving the others as they
        // were.
        ccDecodeLimits limits = ccGetDecodeLimits();
        limits.maxInflatedBytes = 16 * 1024;
        lantern::test::ScopedDecodeLimits scoped(limits);
        // Each case has its own texture name; with a shared one, the texture cached by the first
        // case would be used and the corrupt data never decoded.
        CCParticleSystem* s = load({{"maxParticles", "1"}, {"textureFileName", std::string("embedded-") + c.name + ".png"},
                                    {"textureImageData", c.data}},
                                   c.ok);
        if (c.ok)
        {
            ASSERT_NE(s->getTexture(), nullptr);
            EXPECT_EQ(s->getTexture()->getPixelsWide(), 2u);
            // Spelled out for the one case that succeeds. The cache key is the full path beside
            // the property list, although no such file exists on disk.
            std::string key = dir.file("embedded-zlib-wrapped PNG.png");
            EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(key.c_str()), s->getTexture());
            EXPECT_TRUE(engine->asserts.empty());
        }
        else
        {
            EXPECT_TRUE(asserted(c.message));
        }
    }
}

TEST_F(ParticleSystemTest, ATextureCachedUnderTheResolvedNameIsUsedWithoutDecoding)
{
    CCImage* image = new CCImage();
    std::string png = pngBytes(1, 1, 0xFFFFFFFF);
    ASSERT_TRUE(image->initWithImageData(&png[0], static_cast<int>(png.size())));
    std::string key = dir.file("cached.png");
    CCTexture2D* cached = CCTextureCache::sharedTextureCache()->addUIImage(image, key.c_str());
    image->release();
    // The embedded data is malformed base64 that fails when decoded, so a load without a recorded
    // assertion shows that the cache was consulted first.
    CCParticleSystem* s = load({{"maxParticles", "1"}, {"textureFileName", "cached.png"}, {"textureImageData", "A==="}});
    EXPECT_EQ(s->getTexture(), cached);
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(ParticleSystemTest, TextureNamesResolveAgainstThePlistDirectory)
{
    const std::string png = pngBytes(1, 1, 0xFFFFFFFF);
    dir.write("particles/fire.png", png);
    // Both directories hold a fire.png, so resolving against the wrong one would still load a
    // texture and is noticed only by comparing it with the expected cache entry.
    dir.write("fire.png", png);
    struct Case
    {
        const char* plistName;
        const char* textureName;
        const char* loaded;
    } cases[] = {
        {"particles/fire.plist", "fire.png", "particles/fire.png"},
        {"particles/fire.plist", "particles/fire.png", "particles/fire.png"},
        {"particles/fire.plist", "images/fire.png", "particles/fire.png"},
        {"fire.plist", "images/fire.png", "fire.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.plistName) + " naming " + c.textureName);
        dir.write(c.plistName, plist({{"maxParticles", "1"}, {"textureFileName", c.textureName}}));
        CCParticleSystem* s = new CCParticleSystem();
        ASSERT_TRUE(s->initWithFile(c.plistName));
        std::string full = CCFileUtils::sharedFileUtils()->fullPathForFilename(c.loaded);
        EXPECT_EQ(s->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey(full.c_str()));
        // The lookup above only queries the cache and gives null for an unknown key, so two nulls
        // would compare equal without this check.
        EXPECT_NE(s->getTexture(), nullptr);
        s->release();
    }

    engine->asserts.clear();
    CCParticleSystem* s = new CCParticleSystem();
    EXPECT_FALSE(s->initWithFile("missing.plist"));
    EXPECT_TRUE(asserted("Particles: file not found"));
    s->release();
}

}  // namespace
