/*
 * Runs a particle emitter: it holds the emitter's settings, a fixed pool of particles and the
 * per-frame simulation. Settings come from setters or from a dictionary, and
 * initWithTotalParticles() must build the pool and schedule update() before anything is emitted.
 * Each update() spawns particles through initParticle(), ages and moves the living ones, and
 * passes each survivor to updateQuadWithParticle(), a hook for drawing subclasses. Live particles
 * always fill the front of the pool, from index 0 up to m_uParticleCount. When a batch node is
 * set, each particle also carries the index of its quad in the shared atlas.
 */
#include "particle_nodes/CCParticleSystem.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "cocoa/ccCreateIfInit.h"
#include "particle_nodes/CCParticleBatchNode.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "support/CCPointExtension.h"
#include "support/base64.h"
#include "support/zip_support/ZipUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// pi / 180 and 180 / pi as 32-bit floats.
const float kDegreesToRadians = 0.01745329238474369f;
const float kRadiansToDegrees = 57.295780181884766f;

/** A draw from the C library's generator in [-1, 1]; RAND_MAX + 1 is 2^31 as a float. */
inline float randomMinus1To1()
{
    // A raw draw of 0 gives -1 and one of 2^30 gives 0. The largest draws round up to 2^31 when
    // converted to float, so exactly 1 can come out and the range is closed at both ends.
    return 2.0f * (static_cast<float>(rand()) / 2147483648.0f) - 1.0f;
}

// Guards the casts to GLenum in applyDictionary(), where the numbers come from a file. GL_ZERO is
// 0, so a value that reads as 0 counts as a valid factor.
bool isBlendFactor(int value)
{
    switch (value)
    {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA:
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA_SATURATE:
    case GL_CONSTANT_COLOR:
    case GL_ONE_MINUS_CONSTANT_COLOR:
    case GL_CONSTANT_ALPHA:
    case GL_ONE_MINUS_CONSTANT_ALPHA:
        return true;
    default:
        return false;
    }
}

// The looked-up value is dereferenced at once, so this relies on valueForKey() returning an object
// for absent keys too.
float floatFor(CCDictionary* dict, const char* key)
{
    return dict->valueForKey(key)->floatValue();
}

/** The part of a path up to and including its last '/', or empty. */
std::string directoryOf(const std::string& path)
{
    // The slash is kept so that a file name can be appended directly: "fx/fire.plist" gives "fx/",
    // while "fire.plist" gives an empty string.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Leaves the emitter active but inert: there is no pool, the emission rate is 0 and no update is
// scheduled until initWithTotalParticles() runs.
CCParticleSystem::CCParticleSystem()
    : m_fElapsed(0)
    , m_pParticles(nullptr)
    , m_fEmitCounter(0)
    , m_uParticleIdx(0)
    , m_uAtlasIndex(0)
    , m_uAllocatedParticles(0)
    , m_bIsActive(true)
    , m_uParticleCount(0)
    , m_fDuration(0)
    , m_tSourcePosition(CCPointZero)
    , m_tPosVar(CCPointZero)
    , m_fLife(0)
    , m_fLifeVar(0)
    , m_fAngle(0)
    , m_fAngleVar(0)
    , m_fStartSize(0)
    , m_fStartSizeVar(0)
    , m_fEndSize(0)
    , m_fEndSizeVar(0)
    , m_tStartColor{0, 0, 0, 0}
    , m_tStartColorVar{0, 0, 0, 0}
    , m_tEndColor{0, 0, 0, 0}
    , m_tEndColorVar{0, 0, 0, 0}
    , m_fStartSpin(0)
    , m_fStartSpinVar(0)
    , m_fEndSpin(0)
    , m_fEndSpinVar(0)
    , m_fEmissionRate(0)
    , m_uTotalParticles(0)
    , m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
    , m_fTimeScale(1)
    , m_ePositionType(kCCPositionTypeFree)
    , m_bIsAutoRemoveOnFinish(false)
    , m_nEmitterMode(kCCParticleModeGravity)
{
    // Both parameter sets are cleared whatever the mode, so changing the emitter mode later never
    // reads an unset value.
    modeA.gravity = CCPointZero;
    modeA.speed = 0;
    modeA.speedVar = 0;
    modeA.tangentialAccel = 0;
    modeA.tangentialAccelVar = 0;
    modeA.radialAccel = 0;
    modeA.radialAccelVar = 0;
    modeA.rotationIsDir = false;
    modeB.startRadius = 0;
    modeB.startRadiusVar = 0;
    modeB.endRadius = 0;
    modeB.endRadiusVar = 0;
    modeB.rotatePerSecond = 0;
    modeB.rotatePerSecondVar = 0;
    m_bOpacityModifyRGB = false;
}

CCParticleSystem::~CCParticleSystem()
{
    // The pool comes from calloc(), hence free() and not delete; a system that was never
    // initialised passes null, which free() ignores.
    free(m_pParticles);
    m_pParticles = nullptr;
}

CCParticleBatchNode* CCParticleSystem::getBatchNode()
{
    return m_pBatchNode.get();
}

bool CCParticleSystem::init()
{
    return initWithTotalParticles(150);
}

// Keeps the resolved path in m_sPlistFile, but takes the texture directory from the path as the
// caller gave it, so texture names are built relative to that and go through the texture cache's
// own lookup.
bool CCParticleSystem::initWithFile(const char* plistFile)
{
    CCAssertOrReturn(plistFile != nullptr, "Particles: file not found", false);
    m_sPlistFile = CCFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe(m_sPlistFile.c_str());
    CCAssertOrReturn(dict != nullptr, "Particles: file not found", false);
    // Released on the way out, an assertion that unwinds included.
    CCScopedRef<CCDictionary> held(dict);
    return applyDictionary(dict, directoryOf(plistFile));
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary)
{
    return initWithDictionary(dictionary, "");
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary, const char* dirname)
{
    CCAssertOrReturn(dictionary != nullptr, "Particles: file not found", false);
    return applyDictionary(dictionary, dirname ? dirname : "");
}

// Builds the pool first and reads the settings second. That order is required, because
// initWithTotalParticles() resets the blend function, position type and emitter mode, and would
// wipe values read before it. When the count is refused or the pool cannot be allocated, no
// setting has been touched yet.
bool CCParticleSystem::applyDictionary(CCDictionary* dict, const std::string& dirname)
{
    // The count comes from outside: a negative one is refused, an oversized one is held to the
    // limit the 16-bit quad indices allow.
    int maxParticles = dict->valueForKey("maxParticles")->intValue();
    if (maxParticles < 0)
    {
        CCLog("Particle system: maxParticles %d is negative", maxParticles);
        return false;
    }
    // The cast cannot wrap, since negative counts have already returned.
    if (static_cast<unsigned int>(maxParticles) > kCCParticleMaxTotal)
    {
        CCLog("Particle system: maxParticles %d above the limit of %u; holding it to %u", maxParticles,
              kCCParticleMaxTotal, kCCParticleMaxTotal);
        maxParticles = static_cast<int>(kCCParticleMaxTotal);
    }
    if (!initWithTotalParticles(static_cast<unsigned int>(maxParticles)))
    {
        return false;
    }

    m_fAngle = floatFor(dict, "angle");
    m_fAngleVar = floatFor(dict, "angleVariance");
    m_fDuration = floatFor(dict, "duration");

    int src = dict->valueForKey("blendFuncSource")->intValue();
    int dst = dict->valueForKey("blendFuncDestination")->intValue();
    // The factors are accepted or replaced as a pair; mixing one from the file with one default
    // would give a blend that neither side intended.
    if (isBlendFactor(src) && isBlendFactor(dst))
    {
        m_tBlendFunc.src = static_cast<GLenum>(src);
        m_tBlendFunc.dst = static_cast<GLenum>(dst);
    }
    else
    {
        CCLog("Particle system: blend factors %d, %d are not GL blend factors; using the default pair",
              src, dst);
        m_tBlendFunc.src = GL_ONE;
        m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    }

    m_tStartColor = ccc4f(floatFor(dict, "startColorRed"), floatFor(dict, "startColorGreen"),
                          floatFor(dict, "startColorBlue"), floatFor(dict, "startColorAlpha"));
    m_tStartColorVar = ccc4f(floatFor(dict, "startColorVarianceRed"), floatFor(dict, "startColorVarianceGreen"),
                             floatFor(dict, "startColorVarianceBlue"), floatFor(dict, "startColorVarianceAlpha"));
    m_tEndColor = ccc4f(floatFor(dict, "finishColorRed"), floatFor(dict, "finishColorGreen"),
                        floatFor(dict, "finishColorBlue"), floatFor(dict, "finishColorAlpha"));
    m_tEndColorVar = ccc4f(floatFor(dict, "finishColorVarianceRed"), floatFor(dict, "finishColorVarianceGreen"),
                           floatFor(dict, "finishColorVarianceBlue"), floatFor(dict, "finishColorVarianceAlpha"));

    m_fStartSize = floatFor(dict, "startParticleSize");
    m_fStartSizeVar = floatFor(dict, "startParticleSizeVariance");
    m_fEndSize = floatFor(dict, "finishParticleSize");
    m_fEndSizeVar = floatFor(dict, "finishParticleSizeVariance");

    float x = floatFor(dict, "sourcePositionx");
    float y = floatFor(dict, "sourcePositiony");
    // The file's source position moves the node itself. Particles are spawned around
    // m_tSourcePosition, an offset inside the node, which this method leaves as it was.
    setPosition(CCPoint(x, y));
    m_tPosVar.x = floatFor(dict, "sourcePositionVariancex");
    m_tPosVar.y = floatFor(dict, "sourcePositionVariancey");

    m_fStartSpin = floatFor(dict, "rotationStart");
    m_fStartSpinVar = floatFor(dict, "rotationStartVariance");
    m_fEndSpin = floatFor(dict, "rotationEnd");
    m_fEndSpinVar = floatFor(dict, "rotationEndVariance");

    m_nEmitterMode = dict->valueForKey("emitterType")->intValue();
    if (m_nEmitterMode == kCCParticleModeGravity)
    {
        modeA.gravity.x = floatFor(dict, "gravityx");
        modeA.gravity.y = floatFor(dict, "gravityy");
        modeA.speed = floatFor(dict, "speed");
        modeA.speedVar = floatFor(dict, "speedVariance");
        modeA.radialAccel = floatFor(dict, "radialAcceleration");
        modeA.radialAccelVar = floatFor(dict, "radialAccelVariance");
        modeA.tangentialAccel = floatFor(dict, "tangentialAcceleration");
        modeA.tangentialAccelVar = floatFor(dict, "tangentialAccelVariance");
        modeA.rotationIsDir = dict->valueForKey("rotationIsDir")->boolValue();
    }
    else if (m_nEmitterMode == kCCParticleModeRadius)
    {
        // The file's names describe size and the fields describe time: a particle starts at
        // maxRadius and travels to minRadius over its life. The end radius gets no variance from
        // the file.
        modeB.startRadius = floatFor(dict, "maxRadius");
        modeB.startRadiusVar = floatFor(dict, "maxRadiusVariance");
        modeB.endRadius = floatFor(dict, "minRadius");
        modeB.endRadiusVar = 0;
        modeB.rotatePerSecond = floatFor(dict, "rotatePerSecond");
        modeB.rotatePerSecondVar = floatFor(dict, "rotatePerSecondVariance");
    }
    else
    {
        CCAssert(false, "Invalid emitterType in config file");
    }

    m_fLife = floatFor(dict, "particleLifespan");
    m_fLifeVar = floatFor(dict, "particleLifespanVariance");
    // Chosen so that births balance deaths with the pool full: 100 particles living 2 seconds each
    // need 50 births per second. It uses the held count, not the raw number from the file, and is
    // not recomputed when the life or total changes later.
    m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;

    // A batched system draws with its batch node's texture, and updateBlendFunc() refuses to work
    // while batched, so the texture step is skipped.
    if (m_pBatchNode)
    {
        return true;
    }
    m_bOpacityModifyRGB = false;
    return loadTextureFromDictionary(dict, dirname);
}

// Tries the named image file first and falls back to image data embedded in the dictionary as
// base64 text around a compressed image. The embedded data is not even decoded when the file
// loads.
bool CCParticleSystem::loadTextureFromDictionary(CCDictionary* dict, const std::string& dirname)
{
    std::string name = dict->valueForKey("textureFileName")->getCString();
    size_t slash = name.rfind('/');
    if (slash != std::string::npos)
    {
        // The texture is looked for beside the plist, whatever directory its name carries. With
        // dirname "fx/", both "fire.png" and "art/fire.png" become "fx/fire.png", and
        // "fx/fire.png" stays as it is.
        if (dirname != name.substr(0, slash + 1))
        {
            name = dirname + name.substr(slash + 1);
        }
    }
    else
    {
        name = dirname + name;
    }

    CCTexture2D* texture = nullptr;
    if (!name.empty())
    {
        texture = CCTextureCache::sharedTextureCache()->addImage(name.c_str());
    }
    if (texture)
    {
        setTexture(texture);
    }
    else
    {
        const char* data = dict->valueForKey("textureImageData")->getCString();
        size_t length = strlen(data);
        if (length > 0)
        {
            unsigned char* decoded = nullptr;
            int decodedLen = base64Decode(reinterpret_cast<const unsigned char*>(data),
                                          static_cast<unsigned int>(length), &decoded);
            if (!decoded || decodedLen <= 0)
            {
                // The two buffers have different allocators: the base64 result is released with
                // delete[], the inflated one with free(). Swapping them is undefined behaviour.
                delete[] decoded;
                CCAssert(false, "CCParticleSystem: error decoding textureImageData");
                return false;
            }
            // Inflated output is capped by the decode limits.
            unsigned char* inflated = nullptr;
            unsigned int inflatedLen =
                ZipUtils::ccInflateMemory(decoded, static_cast<unsigned int>(decodedLen), &inflated);
            delete[] decoded;
            if (!inflated || inflatedLen == 0)
            {
                free(inflated);
                CCAssert(false, "CCParticleSystem: error ungzipping textureImageData");
                return false;
            }
            // Owns the buffer while the image is being built, so it is released even if that step
            // unwinds. It is let go only after initWithImageData() has finished reading it.
            std::unique_ptr<unsigned char, decltype(&free)> inflatedOwner(inflated, &free);
            CCScopedRef<CCImage> image = ccScopedIfInit<CCImage>([&](CCImage* p) {
                return p->initWithImageData(inflated, static_cast<int>(inflatedLen), kFmtUnKnown, 0, 0, 8);
            });
            inflatedOwner.reset();
            if (!image)
            {
                CCAssert(false, "CCParticleSystem: error init image with Data");
                return false;
            }
            setTexture(CCTextureCache::sharedTextureCache()->addUIImage(image.get(), name.c_str()));
        }
    }
    CCAssert(m_pTexture != nullptr, "CCParticleSystem: error loading the texture");
    return true;
}

// Swaps in a zeroed pool of the given size. Old particles are not copied over, so a caller must
// also bring m_uParticleCount in line with the new pool.
bool CCParticleSystem::allocateParticles(unsigned int numberOfParticles)
{
    // Refused or failed, the pool the system had stays.
    if (numberOfParticles > kCCParticleMaxTotal)
    {
        CCLog("lantern: Particle system: %u particles exceed the limit of %u", numberOfParticles, kCCParticleMaxTotal);
        return false;
    }
    // Zero particles is a valid request and leaves a null pool. It skips calloc(), which may
    // return null for a size of 0 and would then look like an out-of-memory failure.
    tCCParticle* particles = nullptr;
    if (numberOfParticles > 0)
    {
        particles = static_cast<tCCParticle*>(calloc(numberOfParticles, sizeof(tCCParticle)));
        if (!particles)
        {
            CCLog("Particle system: not enough memory");
            return false;
        }
    }
    // The old pool is freed only once the new one exists, which is what lets the failure paths
    // above return with the system unchanged.
    free(m_pParticles);
    m_pParticles = particles;
    m_uAllocatedParticles = numberOfParticles;
    return true;
}

// Can be called again on a live system: it empties the pool and puts the blend function, position
// type, emitter mode and auto-removal back to their defaults, so custom values must be set after
// it.
bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles)
{
    if (!allocateParticles(numberOfParticles))
    {
        return false;
    }
    m_uTotalParticles = numberOfParticles;
    m_uParticleCount = 0;
    // The fresh pool is zeroed, so without this every particle would claim quad 0 of the batch.
    if (m_pBatchNode)
    {
        renumberAtlasIndexes(m_uTotalParticles);
    }
    m_bIsActive = true;
    m_tBlendFunc.src = GL_ONE;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    // Initialised again, a system keeps one update: the one it has goes first, so the schedule
    // never refuses this one, a refusal that would unwind past the pool and count set above.
    unscheduleUpdate();
    // The scheduler runs lower priorities first, so this update comes after nodes scheduled at the
    // default 0 and sees the positions they set in the same frame.
    scheduleUpdateWithPriority(1);
    return true;
}

// Restores the plain mapping of slot i to quad i. The second bound keeps a count larger than the
// pool from writing past its end.
void CCParticleSystem::renumberAtlasIndexes(unsigned int count)
{
    for (unsigned int i = 0; i < count && i < m_uAllocatedParticles; i++)
    {
        m_pParticles[i].atlasIndex = i;
    }
}

bool CCParticleSystem::addParticle()
{
    if (isFull())
    {
        return false;
    }
    // The first slot past the live range is filled before the count grows to include it. Returns
    // false, with nothing changed, when the pool is full.
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

// Gives a particle its starting values, each as a base plus its variance times a fresh draw in
// [-1, 1]; a life of 2 with variance 0.5 lands between 1.5 and 2.5 seconds. It leaves atlasIndex
// alone, because that number belongs to the slot and says which batch quad is free for it.
void CCParticleSystem::initParticle(tCCParticle* particle)
{
    particle->timeToLive = m_fLife + m_fLifeVar * randomMinus1To1();
    particle->timeToLive = std::max(0.0f, particle->timeToLive);

    particle->pos.x = m_tSourcePosition.x + m_tPosVar.x * randomMinus1To1();
    particle->pos.y = m_tSourcePosition.y + m_tPosVar.y * randomMinus1To1();

    ccColor4F start;
    start.r = clampf(m_tStartColor.r + m_tStartColorVar.r * randomMinus1To1(), 0, 1);
    start.g = clampf(m_tStartColor.g + m_tStartColorVar.g * randomMinus1To1(), 0, 1);
    start.b = clampf(m_tStartColor.b + m_tStartColorVar.b * randomMinus1To1(), 0, 1);
    start.a = clampf(m_tStartColor.a + m_tStartColorVar.a * randomMinus1To1(), 0, 1);
    ccColor4F end;
    end.r = clampf(m_tEndColor.r + m_tEndColorVar.r * randomMinus1To1(), 0, 1);
    end.g = clampf(m_tEndColor.g + m_tEndColorVar.g * randomMinus1To1(), 0, 1);
    end.b = clampf(m_tEndColor.b + m_tEndColorVar.b * randomMinus1To1(), 0, 1);
    end.a = clampf(m_tEndColor.a + m_tEndColorVar.a * randomMinus1To1(), 0, 1);

    // Changes are stored per second, so alpha going from 1 to 0 over 2 seconds gets -0.5. A life
    // of 0 makes these divisions infinite or NaN, but for a dt of zero or more update() finds such
    // a particle expired before it applies them.
    const float life = particle->timeToLive;
    particle->color = start;
    particle->deltaColor.r = (end.r - start.r) / life;
    particle->deltaColor.g = (end.g - start.g) / life;
    particle->deltaColor.b = (end.b - start.b) / life;
    particle->deltaColor.a = (end.a - start.a) / life;

    float startSize = std::max(0.0f, m_fStartSize + m_fStartSizeVar * randomMinus1To1());
    particle->size = startSize;
    // The end size can hold a marker meaning "same as the start". It is compared before any
    // variance is added, so the particle keeps its own randomised start size.
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize)
    {
        particle->deltaSize = 0;
    }
    else
    {
        float endSize = std::max(0.0f, m_fEndSize + m_fEndSizeVar * randomMinus1To1());
        particle->deltaSize = (endSize - startSize) / life;
    }

    float startAngle = m_fStartSpin + m_fStartSpinVar * randomMinus1To1();
    float endAngle = m_fEndSpin + m_fEndSpinVar * randomMinus1To1();
    particle->rotation = startAngle;
    particle->deltaRotation = (endAngle - startAngle) / life;

    // Records where the emitter was at birth, in the same space that currentPosition() uses for
    // this position type; update() subtracts one from the other. For the remaining type startPos
    // is left unset, and update() does not read it.
    if (m_ePositionType == kCCPositionTypeFree)
    {
        particle->startPos = convertToWorldSpace(CCPointZero);
    }
    else if (m_ePositionType == kCCPositionTypeRelative)
    {
        particle->startPos = m_obPosition;
    }

    // Settings are in degrees and cosf() and sinf() want radians: 90 becomes about 1.571, a
    // direction of (0, 1), straight up.
    float a = (m_fAngle + m_fAngleVar * randomMinus1To1()) * kDegreesToRadians;

    if (m_nEmitterMode == kCCParticleModeGravity)
    {
        CCPoint v(cosf(a), sinf(a));
        float s = modeA.speed + modeA.speedVar * randomMinus1To1();
        particle->modeA.dir = ccpMult(v, s);
        particle->modeA.radialAccel = modeA.radialAccel + modeA.radialAccelVar * randomMinus1To1();
        particle->modeA.tangentialAccel = modeA.tangentialAccel + modeA.tangentialAccelVar * randomMinus1To1();
        if (modeA.rotationIsDir)
        {
            // Replaces the start spin with the direction of travel. The sign flips because
            // ccpToAngle() measures counter-clockwise while cocos2d rotations run clockwise: a
            // particle heading straight up gets -90. The spin rate computed above still applies
            // afterwards.
            particle->rotation = -(ccpToAngle(particle->modeA.dir) * kRadiansToDegrees);
        }
    }
    else
    {
        float startRadius = modeB.startRadius + modeB.startRadiusVar * randomMinus1To1();
        float endRadius = modeB.endRadius + modeB.endRadiusVar * randomMinus1To1();
        particle->modeB.radius = startRadius;
        // As with the size, the marker is tested on the setting itself and holds the radius
        // constant. Otherwise going from 100 to 0 in 2 seconds gives -50 per second.
        particle->modeB.deltaRadius =
            modeB.endRadius == kCCParticleStartRadiusEqualToEndRadius ? 0 : (endRadius - startRadius) / life;
        particle->modeB.angle = a;
        // Despite the field's name, the stored value is in radians per second, ready to be added
        // to the angle, which is also in radians.
        particle->modeB.degreesPerSecond =
            (modeB.rotatePerSecond + modeB.rotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
    }
}

// Ends emission only. Particles already alive keep moving in update() until their time runs out.
void CCParticleSystem::stopSystem()
{
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

void CCParticleSystem::resetSystem()
{
    m_bIsActive = true;
    m_fElapsed = 0;
    for (m_uParticleIdx = 0; m_uParticleIdx < m_uParticleCount; ++m_uParticleIdx)
    {
        // Particles are only marked as expired here; the next update() that runs while the node is
        // visible removes them, which also returns their batch quads. The loop uses the member
        // index, which update() sets back to 0 before its own pass.
        m_pParticles[m_uParticleIdx].timeToLive = 0;
    }
}

bool CCParticleSystem::isFull()
{
    return m_uParticleCount == m_uTotalParticles;
}

// The reference point for this frame, matching the startPos that initParticle() stored. Both must
// use the same space for each position type, or their difference in update() means nothing.
CCPoint CCParticleSystem::currentPosition()
{
    if (m_ePositionType == kCCPositionTypeFree)
    {
        return convertToWorldSpace(CCPointZero);
    }
    if (m_ePositionType == kCCPositionTypeRelative)
    {
        return m_obPosition;
    }
    return CCPointZero;
}

// Works in three stages: emit what is due, then age, move or remove each live particle, then call
// postStep() unless a batch node does the drawing. Particles emitted in this call are simulated in
// the same call.
void CCParticleSystem::update(float dt)
{
    dt *= m_fTimeScale;

    if (m_bIsActive && m_fEmissionRate != 0)
    {
        // Despite the name, this is the time between births in seconds: 50 per second gives 0.02.
        // A frame of 0.05 then emits two particles and carries the remaining 0.01 over, so the
        // average rate does not depend on the frame rate.
        float rate = 1.0f / m_fEmissionRate;
        // Time does not build up while the pool is full; otherwise a burst of owed particles would
        // follow as soon as slots came free.
        if (m_uParticleCount < m_uTotalParticles)
        {
            m_fEmitCounter += dt;
        }
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate)
        {
            addParticle();
            m_fEmitCounter -= rate;
        }
        m_fElapsed += dt;
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed)
        {
            stopSystem();
        }
    }

    m_uParticleIdx = 0;
    // Read once before the loop, since the emitter does not move between particles and the world
    // conversion need not be repeated for each.
    const CCPoint current = currentPosition();

    // While hidden, particles neither age nor die, though the emission above goes on until the
    // pool is full.
    if (m_bVisible)
    {
        while (m_uParticleIdx < m_uParticleCount)
        {
            tCCParticle* p = &m_pParticles[m_uParticleIdx];
            p->timeToLive -= dt;

            if (p->timeToLive > 0)
            {
                if (m_nEmitterMode == kCCParticleModeGravity)
                {
                    CCPoint radial = CCPointZero;
                    // Radial and tangential pulls are measured from the emitter's local origin. A
                    // particle exactly there has no outward direction, so both stay zero and only
                    // gravity acts on it.
                    if (p->pos.x != 0 || p->pos.y != 0)
                    {
                        radial = ccpNormalize(p->pos);
                    }
                    // The radial vector turned 90 degrees counter-clockwise: (1, 0) becomes (0,
                    // 1).
                    CCPoint tangential(-radial.y, radial.x);
                    radial = ccpMult(radial, p->modeA.radialAccel);
                    tangential = ccpMult(tangential, p->modeA.tangentialAccel);
                    CCPoint accel = ccpAdd(ccpAdd(radial, tangential), modeA.gravity);
                    // Velocity is updated first and the new velocity moves the particle. With
                    // velocity (0, 100), gravity (0, -200) and dt 0.1, the velocity becomes (0,
                    // 80) and the particle rises by 8.
                    p->modeA.dir = ccpAdd(p->modeA.dir, ccpMult(accel, dt));
                    p->pos = ccpAdd(p->pos, ccpMult(p->modeA.dir, dt));
                }
                else
                {
                    p->modeB.angle += p->modeB.degreesPerSecond * dt;
                    p->modeB.radius += p->modeB.deltaRadius * dt;
                    // The position is rebuilt from angle and radius, so the spawn position and its
                    // variance have no effect in this mode. The minus signs put angle 0 on the
                    // left, at (-radius, 0).
                    p->pos.x = -cosf(p->modeB.angle) * p->modeB.radius;
                    p->pos.y = -sinf(p->modeB.angle) * p->modeB.radius;
                }

                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                p->size += p->deltaSize * dt;
                // The last step can overshoot an end size of 0, and a negative size would turn the
                // quad inside out.
                p->size = p->size > 0 ? p->size : 0;
                p->rotation += p->deltaRotation * dt;

                CCPoint newPos = p->pos;
                if (m_ePositionType == kCCPositionTypeFree || m_ePositionType == kCCPositionTypeRelative)
                {
                    // Cancels the emitter's own movement so that particles stay where they were
                    // born. If the emitter went from x = 100 to x = 130, a particle at local x = 5
                    // is drawn at 5 - 30 = -25, the same place as before.
                    newPos = ccpSub(p->pos, ccpSub(current, p->startPos));
                }
                // Batched quads are drawn in the batch node's space without this node's transform,
                // so its position has to be added by hand.
                if (m_pBatchNode)
                {
                    newPos.x += m_obPosition.x;
                    newPos.y += m_obPosition.y;
                }
                updateQuadWithParticle(p, newPos);
                ++m_uParticleIdx;
            }
            else
            {
                // Removal copies the last live particle into the gap and shortens the range, so
                // order is not kept. The index is not advanced, because the moved particle still
                // needs its turn. The dead particle's quad index has to be saved before the copy
                // overwrites it.
                unsigned int freedIndex = p->atlasIndex;
                unsigned int last = m_uParticleCount - 1;
                if (m_uParticleIdx != last)
                {
                    m_pParticles[m_uParticleIdx] = m_pParticles[last];
                }
                if (m_pBatchNode)
                {
                    m_pBatchNode->disableParticle(m_uAtlasIndex + freedIndex);
                    // Hands the freed quad to the slot that just became spare. With quads 0, 1, 2
                    // and particle 0 dying, slot 0 now holds quad 2, so slot 2 must get quad 0;
                    // otherwise the next particle born there would share quad 2.
                    m_pParticles[last].atlasIndex = freedIndex;
                }
                --m_uParticleCount;

                if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish)
                {
                    unscheduleUpdate();
                    // The parent may hold the last reference: keep this system alive until the
                    // frame's pool drains, after the scheduler is done with it.
                    retain();
                    autorelease();
                    if (m_pParent)
                    {
                        m_pParent->removeChild(this, true);
                    }
                    // Leaves at once, skipping postStep(), since the system has been taken off its
                    // parent and has nothing left to draw.
                    return;
                }
            }
        }
    }

    if (!m_pBatchNode)
    {
        postStep();
    }
}

void CCParticleSystem::updateWithNoTime()
{
    // Rewrites the quads from the current state without ageing anything, although particles
    // already at zero time are still removed.
    update(0.0f);
}

// Does nothing here. A drawing subclass overrides it to turn the particle and its adjusted
// position into vertices.
void CCParticleSystem::updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition)
{
    CC_UNUSED_PARAM(particle);
    CC_UNUSED_PARAM(newPosition);
}

void CCParticleSystem::postStep()
{
}

// Changes how much of the existing pool may be used and never enlarges it; a total above the
// allocated size is refused. The emission rate stays as it was.
void CCParticleSystem::setTotalParticles(unsigned int totalParticles)
{
    CCAssertOrReturn(totalParticles <= m_uAllocatedParticles,
                     "Particle: resizing particle array only supported for quads");
    m_uTotalParticles = totalParticles;
}

void CCParticleSystem::setBatchNode(CCParticleBatchNode* batchNode)
{
    m_bBatched = batchNode != nullptr;
    if (m_pBatchNode.get() != batchNode)
    {
        m_pBatchNode = batchNode;
        if (batchNode)
        {
            // Entering a batch starts from the plain slot-to-quad mapping, since the indexes are
            // not maintained while the system draws on its own.
            renumberAtlasIndexes(m_uTotalParticles);
        }
    }
}

void CCParticleSystem::setTexture(CCTexture2D* texture)
{
    // The blend function depends on the texture's alpha format, so it is worked out again, but
    // only when the texture really changed and the holder accepted it.
    if (m_pTexture != texture && m_pTexture.set(this, texture, "CCParticleSystem::setTexture"))
    {
        updateBlendFunc();
    }
}

void CCParticleSystem::setBlendFunc(ccBlendFunc blendFunc)
{
    if (m_tBlendFunc.src != blendFunc.src || m_tBlendFunc.dst != blendFunc.dst)
    {
        m_tBlendFunc = blendFunc;
        // This may alter the pair just stored: the default premultiplied pair becomes
        // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA when the texture has straight alpha.
        updateBlendFunc();
    }
}

// Fits the default blend pair to the texture. With premultiplied alpha the pair stays and opacity
// must scale the colour too, hence the flag; with straight alpha the source factor changes so that
// the GPU does the multiplying. Any other pair, such as additive, is kept. Without a texture
// nothing is decided until setTexture() calls this again.
void CCParticleSystem::updateBlendFunc()
{
    CCAssertOrReturn(!m_pBatchNode, "Can't change blending functions when the particle is being batched");
    if (m_pTexture)
    {
        bool premultiplied = m_pTexture->hasPremultipliedAlpha();
        m_bOpacityModifyRGB = false;
        if (m_tBlendFunc.src == GL_ONE && m_tBlendFunc.dst == GL_ONE_MINUS_SRC_ALPHA)
        {
            if (premultiplied)
            {
                m_bOpacityModifyRGB = true;
            }
            else
            {
                m_tBlendFunc.src = GL_SRC_ALPHA;
                m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
            }
        }
    }
}

bool CCParticleSystem::isBlendAdditive()
{
    return m_tBlendFunc.src == GL_SRC_ALPHA && m_tBlendFunc.dst == GL_ONE;
}

void CCParticleSystem::setBlendAdditive(bool additive)
{
    if (additive)
    {
        m_tBlendFunc.src = GL_SRC_ALPHA;
        m_tBlendFunc.dst = GL_ONE;
    }
    else if (m_pTexture && !m_pTexture->hasPremultipliedAlpha())
    {
        m_tBlendFunc.src = GL_SRC_ALPHA;
        m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    }
    else
    {
        m_tBlendFunc.src = GL_ONE;
        m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    }
}

void CCParticleSystem::setScaleX(float newScaleX) { CCNode::setScaleX(newScaleX); }
void CCParticleSystem::setScaleY(float newScaleY) { CCNode::setScaleY(newScaleY); }
void CCParticleSystem::setScale(float s) { CCNode::setScale(s); }
void CCParticleSystem::setRotation(float newRotation) { CCNode::setRotation(newRotation); }

// Gravity-mode accessors.
#define PARTICLE_MODE_CHECK(mode, message, ...) CCAssertOrReturn(m_nEmitterMode == (mode), message, ##__VA_ARGS__)
// The argument is what the accessor returns when the mode does not match. Getters pass their
// field, so they still yield the stored value, while setters pass nothing and leave the field
// unchanged. The emitter mode must therefore be set before these settings.
#define GRAVITY_ONLY(...) PARTICLE_MODE_CHECK(kCCParticleModeGravity, "Particle Mode should be Gravity", ##__VA_ARGS__)
#define RADIUS_ONLY(...) PARTICLE_MODE_CHECK(kCCParticleModeRadius, "Particle Mode should be Radius", ##__VA_ARGS__)

// Returns a reference to the member, so a caller that keeps it sees later changes.
const CCPoint& CCParticleSystem::getGravity() { GRAVITY_ONLY(modeA.gravity); return modeA.gravity; }
// Gravity is read on every update, so a change bends the path of particles already in flight.
void CCParticleSystem::setGravity(const CCPoint& g) { GRAVITY_ONLY(); modeA.gravity = g; }
float CCParticleSystem::getSpeed() { GRAVITY_ONLY(modeA.speed); return modeA.speed; }
// Speed is turned into a velocity at birth, so a change reaches only particles emitted afterwards.
// The same holds for the radial and tangential accelerations below.
void CCParticleSystem::setSpeed(float speed) { GRAVITY_ONLY(); modeA.speed = speed; }
float CCParticleSystem::getSpeedVar() { GRAVITY_ONLY(modeA.speedVar); return modeA.speedVar; }
void CCParticleSystem::setSpeedVar(float speedVar) { GRAVITY_ONLY(); modeA.speedVar = speedVar; }
float CCParticleSystem::getTangentialAccel() { GRAVITY_ONLY(modeA.tangentialAccel); return modeA.tangentialAccel; }
void CCParticleSystem::setTangentialAccel(float t) { GRAVITY_ONLY(); modeA.tangentialAccel = t; }
float CCParticleSystem::getTangentialAccelVar() { GRAVITY_ONLY(modeA.tangentialAccelVar); return modeA.tangentialAccelVar; }
void CCParticleSystem::setTangentialAccelVar(float t) { GRAVITY_ONLY(); modeA.tangentialAccelVar = t; }
float CCParticleSystem::getRadialAccel() { GRAVITY_ONLY(modeA.radialAccel); return modeA.radialAccel; }
void CCParticleSystem::setRadialAccel(float t) { GRAVITY_ONLY(); modeA.radialAccel = t; }
float CCParticleSystem::getRadialAccelVar() { GRAVITY_ONLY(modeA.radialAccelVar); return modeA.radialAccelVar; }
void CCParticleSystem::setRadialAccelVar(float t) { GRAVITY_ONLY(); modeA.radialAccelVar = t; }
bool CCParticleSystem::getRotationIsDir() { GRAVITY_ONLY(modeA.rotationIsDir); return modeA.rotationIsDir; }
void CCParticleSystem::setRotationIsDir(bool t) { GRAVITY_ONLY(); modeA.rotationIsDir = t; }

// Radius-mode accessors.
float CCParticleSystem::getStartRadius() { RADIUS_ONLY(modeB.startRadius); return modeB.startRadius; }
void CCParticleSystem::setStartRadius(float v) { RADIUS_ONLY(); modeB.startRadius = v; }
float CCParticleSystem::getStartRadiusVar() { RADIUS_ONLY(modeB.startRadiusVar); return modeB.startRadiusVar; }
void CCParticleSystem::setStartRadiusVar(float v) { RADIUS_ONLY(); modeB.startRadiusVar = v; }
float CCParticleSystem::getEndRadius() { RADIUS_ONLY(modeB.endRadius); return modeB.endRadius; }
// Passing kCCParticleStartRadiusEqualToEndRadius makes each new particle keep its starting radius
// for life.
void CCParticleSystem::setEndRadius(float v) { RADIUS_ONLY(); modeB.endRadius = v; }
float CCParticleSystem::getEndRadiusVar() { RADIUS_ONLY(modeB.endRadiusVar); return modeB.endRadiusVar; }
void CCParticleSystem::setEndRadiusVar(float v) { RADIUS_ONLY(); modeB.endRadiusVar = v; }
float CCParticleSystem::getRotatePerSecond() { RADIUS_ONLY(modeB.rotatePerSecond); return modeB.rotatePerSecond; }
// Given in degrees; initParticle() converts it to radians at birth, so particles already circling
// keep their speed.
void CCParticleSystem::setRotatePerSecond(float v) { RADIUS_ONLY(); modeB.rotatePerSecond = v; }
float CCParticleSystem::getRotatePerSecondVar() { RADIUS_ONLY(modeB.rotatePerSecondVar); return modeB.rotatePerSecondVar; }
void CCParticleSystem::setRotatePerSecondVar(float v) { RADIUS_ONLY(); modeB.rotatePerSecondVar = v; }

NS_CC_END
