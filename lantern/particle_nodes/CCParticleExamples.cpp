/*
 * Builds ready-made particle effects from tables of numbers. The effect classes differ in the
 * PresetValues constant they hand to applyPreset, which does the shared base set-up, copies the
 * values in, works out the emission rate and fits the default texture. init passes on the count
 * stored in the preset, while initWithTotalParticles takes the caller's count, and both end in
 * applyPreset. Positions are worked out from the window size at that moment and are not updated
 * here afterwards.
 */
#include "particle_nodes/CCParticleExamples.h"

#include "cocoa/ccCreateIfInit.h"

#include "CCDirector.h"
#include "particle_nodes/firePngData.h"
#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

const char* const kDefaultTextureKey = "__firePngData";

/** A point as a fraction of the window plus an offset in points. */
struct WinPoint
{
    // The x pair comes first, then the y pair: {0.5f, 0, 0, 60} is the middle of the bottom edge,
    // raised by 60 points.
    float fx, dx, fy, dy;
};

// Picks the formula applyPreset uses for the particles emitted per second. Dividing by life keeps
// about the full count alive; dividing by duration spends the count within the emitter's run, so
// it needs a positive duration.
enum EmissionRule
{
    kEmitTotalOverLife,
    kEmitTotalOverDuration,
    kEmitFixed,
};

/** The fixed values of one effect. Every effect runs in gravity mode with a constant size. */
struct PresetValues
{
    unsigned int count;
    // In seconds; -1 is the cocos2d-x value for an emitter that does not stop by itself.
    float duration;
    CCPoint gravity;
    float speed, speedVar;
    // Positive values push particles away from the emitter, negative ones pull them back.
    float radialAccel, radialAccelVar;
    // When false, the two tangential setters are skipped and the values from the base
    // initialisation stay.
    bool setsTangential;
    float tangentialAccel, tangentialAccelVar;
    float angle, angleVar;
    WinPoint position;
    bool setsPosVar;
    WinPoint posVar;
    float life, lifeVar;
    float startSize, startSizeVar;
    EmissionRule emission;
    float fixedRate;
    ccColor4F startColor, startColorVar, endColor, endColorVar;
    bool additive;
    // Switches additive blending on before the texture is set instead of after; the additive field
    // is then not read.
    bool additiveFirst;
};

const ccColor4F kClear = {0, 0, 0, 0};
const ccColor4F kBlack = {0, 0, 0, 1};
const ccColor4F kGrey = {0.5f, 0.5f, 0.5f, 1};
const WinPoint kCentre = {0.5f, 0, 0.5f, 0};
const WinPoint kNone = {0, 0, 0, 0};

// Rises from 60 points above the bottom edge, spread 40 points to each side; 250 / 3 gives about
// 83 particles a second.
const PresetValues kFire = {
    250, -1, CCPoint(0, 0), 60, 20, 0, 0, false, 0, 0, 90, 10, {0.5f, 0, 0, 60}, true, {0, 40, 0, 20},
    3, 0.25f, 54, 10, kEmitTotalOverLife, 0, {0.76f, 0.25f, 0.12f, 1}, kClear, kBlack, kClear, true, false};
// Shot upwards at 180 against a pull of 90, an average particle stops climbing after 2 seconds and
// falls for the remaining 1.5 of its life.
const PresetValues kFireworks = {
    1500, -1, CCPoint(0, -90), 180, 50, 0, 0, false, 0, 0, 90, 20, kCentre, false, kNone,
    3.5f, 1, 8, 2, kEmitTotalOverLife, 0, kGrey, {0.5f, 0.5f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.1f, 0.2f},
    {0.1f, 0.1f, 0.1f, 0.2f}, false, false};
const PresetValues kSun = {
    350, -1, CCPoint(0, 0), 20, 5, 0, 0, false, 0, 0, 90, 360, kCentre, true, kNone,
    1, 0.5f, 30, 10, kEmitTotalOverLife, 0, {0.76f, 0.25f, 0.12f, 1}, kClear, kBlack, kClear, true, true};
// The inward pull of 80 works against the outward speed of 60, while the tangential push of 80
// bends the paths into a swirl.
const PresetValues kGalaxy = {
    200, -1, CCPoint(0, 0), 60, 10, -80, 0, true, 80, 0, 90, 360, kCentre, true, kNone,
    4, 1, 37, 10, kEmitTotalOverLife, 0, {0.12f, 0.25f, 0.76f, 1}, kClear, kBlack, kClear, true, false};
const PresetValues kFlower = {
    250, -1, CCPoint(0, 0), 80, 10, -60, 0, true, 15, 0, 90, 360, kCentre, true, kNone,
    4, 1, 30, 10, kEmitTotalOverLife, 0, kGrey, {0.5f, 0.5f, 0.5f, 0.5f}, kBlack, kClear, true, false};
const PresetValues kMeteor = {
    150, -1, CCPoint(-200, 200), 15, 5, 0, 0, true, 0, 0, 90, 360, kCentre, true, kNone,
    2, 1, 60, 10, kEmitTotalOverLife, 0, {0.2f, 0.4f, 0.7f, 1}, {0, 0, 0.2f, 0.1f}, kBlack, kClear, true, false};
// With no variance in angle, speed, life or size, successive particles follow the same path and
// line up along one curve.
const PresetValues kSpiral = {
    500, -1, CCPoint(0, 0), 150, 0, -380, 0, true, 45, 0, 90, 0, kCentre, true, kNone,
    12, 0, 20, 0, kEmitTotalOverLife, 0, kGrey, {0.5f, 0.5f, 0.5f, 0}, kGrey, {0.5f, 0.5f, 0.5f, 0}, false, false};
// A single burst: 700 / 0.1 asks for 7000 particles a second, for a tenth of a second.
const PresetValues kExplosion = {
    700, 0.1f, CCPoint(0, 0), 70, 40, 0, 0, true, 0, 0, 90, 360, kCentre, true, kNone,
    5, 2, 15, 10, kEmitTotalOverDuration, 0, {0.7f, 0.1f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0},
    {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}, false, false};
const PresetValues kSmoke = {
    200, -1, CCPoint(0, 0), 25, 10, 0, 0, false, 0, 0, 90, 5, {0.5f, 0, 0, 0}, true, {0, 20, 0, 0},
    4, 1, 60, 10, kEmitTotalOverLife, 0, {0.8f, 0.8f, 0.8f, 1}, {0.02f, 0.02f, 0.02f, 0}, kBlack, kClear, false,
    false};
// Starts 10 points above the top edge across the whole width. At 10 a second and 45 seconds of
// life about 450 flakes are alive, and even the longest life of 60 gives 600, below the count of
// 700.
const PresetValues kSnow = {
    700, -1, CCPoint(0, -1), 5, 1, 0, 1, true, 0, 1, -90, 5, {0.5f, 0, 1, 10}, true, {0.5f, 0, 0, 0},
    45, 15, 10, 5, kEmitFixed, 10, {1, 1, 1, 1}, kClear, {1, 1, 1, 0}, kClear, false, false};
// About 20 * 4.5 = 90 drops are alive at once, far under the count of 1000.
const PresetValues kRain = {
    1000, -1, CCPoint(10, -10), 130, 30, 0, 1, true, 0, 1, -90, 5, {0.5f, 0, 1, 0}, true, {0.5f, 0, 0, 0},
    4.5f, 0, 4, 2, kEmitFixed, 20, {0.7f, 0.8f, 1, 1}, kClear, {0.7f, 0.8f, 1, 0.5f}, kClear, false, false};

// Also used for variances: on a window 480 wide, the {0.5f, 0, 0, 0} of kSnow becomes 240 points
// to each side of the centre, the full width.
CCPoint onWindow(const WinPoint& p, const CCSize& win)
{
    return CCPoint(p.fx * win.width + p.dx, p.fy * win.height + p.dy);
}

}  // namespace

// Returns the cached texture when the key is known, otherwise decodes the embedded PNG and caches
// the result under that key. Null when the image cannot be decoded.
CCTexture2D* getDefaultTexture()
{
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* texture = cache->textureForKey(kDefaultTextureKey);
    if (texture)
    {
        return texture;
    }
    CCScopedRef<CCImage> image = ccScopedIfInit<CCImage>([](CCImage* p) {
        return p->initWithImageData(const_cast<unsigned char*>(__firePngData), static_cast<int>(firePngDataLength()),
                                    kFmtPng, 0, 0, 8);
    });
    if (image)
    {
        texture = cache->addUIImage(image.get(), kDefaultTextureKey);
    }
    return texture;
}

/** Configures a fresh quad system as one of the effects. */
static bool applyPreset(CCParticleSystemQuad* system, unsigned int numberOfParticles, const PresetValues& v)
{
    // The qualified name prevents virtual dispatch, which would land in the effect's own
    // initWithTotalParticles and from there in applyPreset again, without end.
    if (!system->CCParticleSystemQuad::initWithTotalParticles(numberOfParticles))
    {
        return false;
    }
    if (v.additiveFirst)
    {
        system->setBlendAdditive(true);
    }
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    system->setDuration(v.duration);
    // The gravity, speed and acceleration setters belong to gravity mode, so the mode comes first.
    system->setEmitterMode(kCCParticleModeGravity);
    system->setGravity(v.gravity);
    system->setSpeed(v.speed);
    system->setSpeedVar(v.speedVar);
    system->setRadialAccel(v.radialAccel);
    system->setRadialAccelVar(v.radialAccelVar);
    if (v.setsTangential)
    {
        system->setTangentialAccel(v.tangentialAccel);
        system->setTangentialAccelVar(v.tangentialAccelVar);
    }
    system->setAngle(v.angle);
    system->setAngleVar(v.angleVar);
    system->setPosition(onWindow(v.position, win));
    if (v.setsPosVar)
    {
        system->setPosVar(onWindow(v.posVar, win));
    }
    system->setLife(v.life);
    system->setLifeVar(v.lifeVar);
    system->setStartSize(v.startSize);
    system->setStartSizeVar(v.startSizeVar);
    system->setEndSize(kCCParticleStartSizeEqualToEndSize);
    // The rate follows the real count rather than the preset's: fire made with 500 particles emits
    // 500 / 3, about 167 a second.
    const float total = static_cast<float>(system->getTotalParticles());
    switch (v.emission)
    {
    case kEmitTotalOverLife:
        system->setEmissionRate(total / v.life);
        break;
    case kEmitTotalOverDuration:
        system->setEmissionRate(total / v.duration);
        break;
    case kEmitFixed:
        system->setEmissionRate(v.fixedRate);
        break;
    }
    system->setStartColor(v.startColor);
    system->setStartColorVar(v.startColorVar);
    system->setEndColor(v.endColor);
    system->setEndColorVar(v.endColorVar);

    // Without a texture the system is still configured and the call succeeds.
    if (CCTexture2D* texture = getDefaultTexture())
    {
        system->setTexture(texture);
    }
    // In cocos2d-x setting a texture can change the blend pair, so blending is normally chosen
    // after it.
    if (!v.additiveFirst)
    {
        system->setBlendAdditive(v.additive);
    }
    return true;
}

// create goes through init and so uses the preset's own count; createWithTotalParticles skips init
// and uses the caller's. The other effects below work the same way.
CCParticleFire* CCParticleFire::create()
{
    return ccCreateIfInit<CCParticleFire>([&](CCParticleFire* system) { return system->init(); });
}

CCParticleFire* CCParticleFire::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleFire>([&](CCParticleFire* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleFire::init()
{
    return initWithTotalParticles(kFire.count);
}

bool CCParticleFire::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kFire);
}

CCParticleFireworks* CCParticleFireworks::create()
{
    return ccCreateIfInit<CCParticleFireworks>([&](CCParticleFireworks* system) { return system->init(); });
}

CCParticleFireworks* CCParticleFireworks::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleFireworks>([&](CCParticleFireworks* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleFireworks::init()
{
    return initWithTotalParticles(kFireworks.count);
}

bool CCParticleFireworks::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kFireworks);
}

CCParticleSun* CCParticleSun::create()
{
    return ccCreateIfInit<CCParticleSun>([&](CCParticleSun* system) { return system->init(); });
}

CCParticleSun* CCParticleSun::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleSun>([&](CCParticleSun* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleSun::init()
{
    return initWithTotalParticles(kSun.count);
}

bool CCParticleSun::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kSun);
}

CCParticleGalaxy* CCParticleGalaxy::create()
{
    return ccCreateIfInit<CCParticleGalaxy>([&](CCParticleGalaxy* system) { return system->init(); });
}

CCParticleGalaxy* CCParticleGalaxy::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleGalaxy>([&](CCParticleGalaxy* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleGalaxy::init()
{
    return initWithTotalParticles(kGalaxy.count);
}

bool CCParticleGalaxy::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kGalaxy);
}

CCParticleFlower* CCParticleFlower::create()
{
    return ccCreateIfInit<CCParticleFlower>([&](CCParticleFlower* system) { return system->init(); });
}

CCParticleFlower* CCParticleFlower::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleFlower>([&](CCParticleFlower* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleFlower::init()
{
    return initWithTotalParticles(kFlower.count);
}

bool CCParticleFlower::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kFlower);
}

CCParticleMeteor* CCParticleMeteor::create()
{
    return ccCreateIfInit<CCParticleMeteor>([&](CCParticleMeteor* system) { return system->init(); });
}

CCParticleMeteor* CCParticleMeteor::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleMeteor>([&](CCParticleMeteor* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleMeteor::init()
{
    return initWithTotalParticles(kMeteor.count);
}

bool CCParticleMeteor::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kMeteor);
}

CCParticleSpiral* CCParticleSpiral::create()
{
    return ccCreateIfInit<CCParticleSpiral>([&](CCParticleSpiral* system) { return system->init(); });
}

CCParticleSpiral* CCParticleSpiral::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleSpiral>([&](CCParticleSpiral* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleSpiral::init()
{
    return initWithTotalParticles(kSpiral.count);
}

// A count of 1000 doubles the rate from about 42 to about 83 a second, which packs the curve more
// tightly without making it longer.
bool CCParticleSpiral::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kSpiral);
}

CCParticleExplosion* CCParticleExplosion::create()
{
    return ccCreateIfInit<CCParticleExplosion>([&](CCParticleExplosion* system) { return system->init(); });
}

CCParticleExplosion* CCParticleExplosion::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleExplosion>([&](CCParticleExplosion* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleExplosion::init()
{
    return initWithTotalParticles(kExplosion.count);
}

// The rate is the count divided by 0.1, so a larger count makes the burst denser, not longer.
bool CCParticleExplosion::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kExplosion);
}

CCParticleSmoke* CCParticleSmoke::create()
{
    return ccCreateIfInit<CCParticleSmoke>([&](CCParticleSmoke* system) { return system->init(); });
}

CCParticleSmoke* CCParticleSmoke::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleSmoke>([&](CCParticleSmoke* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleSmoke::init()
{
    return initWithTotalParticles(kSmoke.count);
}

bool CCParticleSmoke::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kSmoke);
}

CCParticleSnow* CCParticleSnow::create()
{
    return ccCreateIfInit<CCParticleSnow>([&](CCParticleSnow* system) { return system->init(); });
}

CCParticleSnow* CCParticleSnow::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleSnow>([&](CCParticleSnow* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleSnow::init()
{
    return initWithTotalParticles(kSnow.count);
}

// The rate is fixed at 10 a second, so the count only caps the live flakes; below about 450 it
// starts to hold back emission.
bool CCParticleSnow::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kSnow);
}

CCParticleRain* CCParticleRain::create()
{
    return ccCreateIfInit<CCParticleRain>([&](CCParticleRain* system) { return system->init(); });
}

CCParticleRain* CCParticleRain::createWithTotalParticles(unsigned int numberOfParticles)
{
    return ccCreateIfInit<CCParticleRain>([&](CCParticleRain* system) { return system->initWithTotalParticles(numberOfParticles); });
}

bool CCParticleRain::init()
{
    return initWithTotalParticles(kRain.count);
}

// As the rate stays at 20 a second whatever the count, asking for more particles does not make the
// rain heavier; only a count under about 90 thins it.
bool CCParticleRain::initWithTotalParticles(unsigned int numberOfParticles)
{
    return applyPreset(this, numberOfParticles, kRain);
}

NS_CC_END
