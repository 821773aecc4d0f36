#ifndef LANTERN_PARTICLE_NODES_CCPARTICLESYSTEM_H
#define LANTERN_PARTICLE_NODES_CCPARTICLESYSTEM_H

#include <string>

#include "CCTextureProtocol.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCWeakRef.h"

NS_CC_BEGIN

class CCDictionary;
class CCParticleBatchNode;

/** The emitter runs for ever. */
static const int kCCParticleDurationInfinity = -1;
/** The end size equals the start size. */
static const int kCCParticleStartSizeEqualToEndSize = -1;
/** The end radius equals the start radius. */
static const int kCCParticleStartRadiusEqualToEndRadius = -1;
static const int kParticleDurationInfinity = kCCParticleDurationInfinity;
static const int kParticleStartSizeEqualToEndSize = kCCParticleStartSizeEqualToEndSize;

/** Particles accelerate under gravity, radially and tangentially. */
static const int kCCParticleModeGravity = 0;
/** Particles circle the emitter origin with a changing radius. */
static const int kCCParticleModeRadius = 1;

/** Most particles one system holds: four vertices per particle must fit 16-bit indices. */
static const unsigned int kCCParticleMaxTotal = 16384;

/** Where particles live when the emitter moves. */
typedef enum {
    /** In world space: moving the emitter leaves earlier particles behind. */
    kCCPositionTypeFree = 0,
    /** Relative to the emitter's position in its parent. */
    kCCPositionTypeRelative = 1,
    /** Attached to the emitter: they move with it. */
    kCCPositionTypeGrouped = 2,
} tCCPositionType;

/** One particle. Both mode parts are always present. */
typedef struct sCCParticle
{
    CCPoint pos;
    CCPoint startPos;
    ccColor4F color;
    ccColor4F deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    unsigned int atlasIndex;

    struct
    {
        CCPoint dir;
        float radialAccel;
        float tangentialAccel;
    } modeA;

    struct
    {
        float angle;
        float degreesPerSecond;
        float radius;
        float deltaRadius;
    } modeB;
} tCCParticle;

/** Emits, ages and kills particles from a fixed pool and hands each live one to the renderer
 *  hooks; draws nothing itself. Main thread only. */
class CCParticleSystem : public CCNode, public CCTextureProtocol
{
public:
    CCParticleSystem();
    virtual ~CCParticleSystem();

    virtual bool init() override;
    bool initWithFile(const char* plistFile);
    bool initWithDictionary(CCDictionary* dictionary);
    bool initWithDictionary(CCDictionary* dictionary, const char* dirname);

    bool addParticle();
    void initParticle(tCCParticle* particle);
    void stopSystem();
    void resetSystem();
    bool isFull();

    virtual void update(float dt) override;
    virtual void setScaleX(float newScaleX) override;
    virtual void setScaleY(float newScaleY) override;
    virtual void setScale(float s) override;
    using CCNode::setScale;
    virtual void setRotation(float newRotation) override;
    virtual void setOpacityModifyRGB(bool bOpacityModifyRGB) override { m_bOpacityModifyRGB = bOpacityModifyRGB; }

    virtual CCParticleBatchNode* getBatchNode();
    virtual void setBatchNode(CCParticleBatchNode* batchNode);
    virtual unsigned int getAtlasIndex() { return m_uAtlasIndex; }
    virtual void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
    virtual unsigned int getParticleCount() { return m_uParticleCount; }
    virtual float getDuration() { return m_fDuration; }
    virtual void setDuration(float duration) { m_fDuration = duration; }
    virtual const CCPoint& getSourcePosition() { return m_tSourcePosition; }
    virtual void setSourcePosition(const CCPoint& pos) { m_tSourcePosition = pos; }
    virtual const CCPoint& getPosVar() { return m_tPosVar; }
    virtual void setPosVar(const CCPoint& pos) { m_tPosVar = pos; }
    virtual float getLife() { return m_fLife; }
    virtual void setLife(float life) { m_fLife = life; }
    virtual float getLifeVar() { return m_fLifeVar; }
    virtual void setLifeVar(float lifeVar) { m_fLifeVar = lifeVar; }
    virtual float getAngle() { return m_fAngle; }
    virtual void setAngle(float angle) { m_fAngle = angle; }
    virtual float getAngleVar() { return m_fAngleVar; }
    virtual void setAngleVar(float angleVar) { m_fAngleVar = angleVar; }

    // Gravity mode.
    virtual const CCPoint& getGravity();
    virtual void setGravity(const CCPoint& g);
    virtual float getSpeed();
    virtual void setSpeed(float speed);
    virtual float getSpeedVar();
    virtual void setSpeedVar(float speed);
    virtual float getTangentialAccel();
    virtual void setTangentialAccel(float t);
    virtual float getTangentialAccelVar();
    virtual void setTangentialAccelVar(float t);
    virtual float getRadialAccel();
    virtual void setRadialAccel(float t);
    virtual float getRadialAccelVar();
    virtual void setRadialAccelVar(float t);
    virtual bool getRotationIsDir();
    virtual void setRotationIsDir(bool t);

    // Radius mode.
    virtual float getStartRadius();
    virtual void setStartRadius(float startRadius);
    virtual float getStartRadiusVar();
    virtual void setStartRadiusVar(float startRadiusVar);
    virtual float getEndRadius();
    virtual void setEndRadius(float endRadius);
    virtual float getEndRadiusVar();
    virtual void setEndRadiusVar(float endRadiusVar);
    virtual float getRotatePerSecond();
    virtual void setRotatePerSecond(float degrees);
    virtual float getRotatePerSecondVar();
    virtual void setRotatePerSecondVar(float degrees);

    virtual bool isActive() { return m_bIsActive; }
    virtual bool isBlendAdditive();
    virtual void setBlendAdditive(bool value);

    virtual float getStartSize() { return m_fStartSize; }
    virtual void setStartSize(float v) { m_fStartSize = v; }
    virtual float getStartSizeVar() { return m_fStartSizeVar; }
    virtual void setStartSizeVar(float v) { m_fStartSizeVar = v; }
    virtual float getEndSize() { return m_fEndSize; }
    virtual void setEndSize(float v) { m_fEndSize = v; }
    virtual float getEndSizeVar() { return m_fEndSizeVar; }
    virtual void setEndSizeVar(float v) { m_fEndSizeVar = v; }
    virtual const ccColor4F& getStartColor() { return m_tStartColor; }
    virtual void setStartColor(const ccColor4F& c) { m_tStartColor = c; }
    virtual const ccColor4F& getStartColorVar() { return m_tStartColorVar; }
    virtual void setStartColorVar(const ccColor4F& c) { m_tStartColorVar = c; }
    virtual const ccColor4F& getEndColor() { return m_tEndColor; }
    virtual void setEndColor(const ccColor4F& c) { m_tEndColor = c; }
    virtual const ccColor4F& getEndColorVar() { return m_tEndColorVar; }
    virtual void setEndColorVar(const ccColor4F& c) { m_tEndColorVar = c; }
    virtual float getStartSpin() { return m_fStartSpin; }
    virtual void setStartSpin(float v) { m_fStartSpin = v; }
    virtual float getStartSpinVar() { return m_fStartSpinVar; }
    virtual void setStartSpinVar(float v) { m_fStartSpinVar = v; }
    virtual float getEndSpin() { return m_fEndSpin; }
    virtual void setEndSpin(float v) { m_fEndSpin = v; }
    virtual float getEndSpinVar() { return m_fEndSpinVar; }
    virtual void setEndSpinVar(float v) { m_fEndSpinVar = v; }
    virtual float getEmissionRate() { return m_fEmissionRate; }
    virtual void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    virtual unsigned int getTotalParticles() { return m_uTotalParticles; }
    /** Only within the pool; a larger count is reported and the old one kept. */
    virtual void setTotalParticles(unsigned int totalParticles);

    virtual CCTexture2D* getTexture() override { return m_pTexture; }
    virtual void setTexture(CCTexture2D* texture) override;
    virtual ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    virtual void setBlendFunc(ccBlendFunc blendFunc) override;
    virtual bool getOpacityModifyRGB() { return m_bOpacityModifyRGB; }
    virtual float getTimeScale() { return m_fTimeScale; }
    virtual void setTimeScale(float scale) { m_fTimeScale = scale; }
    virtual tCCPositionType getPositionType() { return m_ePositionType; }
    virtual void setPositionType(tCCPositionType type) { m_ePositionType = type; }
    virtual bool isAutoRemoveOnFinish() { return m_bIsAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool var) { m_bIsAutoRemoveOnFinish = var; }
    virtual int getEmitterMode() { return m_nEmitterMode; }
    virtual void setEmitterMode(int mode) { m_nEmitterMode = mode; }

    /** Allocates a zero-filled pool of n particles (at most kCCParticleMaxTotal) and schedules
     *  the update; false (logged) when it cannot. */
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    /** Renderer hook: one live particle at its final position. */
    virtual void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition);
    /** Renderer hook: once per update after the live particles, when not batched. */
    virtual void postStep();
    virtual void updateWithNoTime();
    virtual void updateBlendFunc();

    /** Full path of the plist the system was loaded from, or empty. */
    const std::string& getPlistFile() const { return m_sPlistFile; }
    unsigned int getAllocatedParticles() const { return m_uAllocatedParticles; }
    /** Particles handed to the renderer in the last update. */
    unsigned int getParticleIndex() const { return m_uParticleIdx; }
    /** The pool: the live particles are its first getParticleCount() records. */
    tCCParticle* getParticles() { return m_pParticles; }

protected:
    /** Reads the keys of a particle plist; false when the pool or the embedded texture fails. */
    bool applyDictionary(CCDictionary* dictionary, const std::string& dirname);
    /** Loads the texture a plist names or embeds; false when embedded data is corrupt. */
    bool loadTextureFromDictionary(CCDictionary* dictionary, const std::string& dirname);
    /** Resets the pool to n zero-filled records; false (logged) when allocation fails. */
    bool allocateParticles(unsigned int numberOfParticles);
    /** Gives every record its pool index as atlas index. */
    void renumberAtlasIndexes(unsigned int count);
    CCPoint currentPosition();

    std::string m_sPlistFile;
    float m_fElapsed;

    struct
    {
        CCPoint gravity;
        float speed;
        float speedVar;
        float tangentialAccel;
        float tangentialAccelVar;
        float radialAccel;
        float radialAccelVar;
        bool rotationIsDir;
    } modeA;

    struct
    {
        float startRadius;
        float startRadiusVar;
        float endRadius;
        float endRadiusVar;
        float rotatePerSecond;
        float rotatePerSecondVar;
    } modeB;

    tCCParticle* m_pParticles;
    float m_fEmitCounter;
    unsigned int m_uParticleIdx;
    // Weak: the batch node holds the systems it draws; one that has ended reads null.
    CCWeakRef<CCParticleBatchNode> m_pBatchNode;
    /** Given a batch node (which may have ended since): its quads are not its own. */
    bool m_bBatched = false;
    unsigned int m_uAtlasIndex;
    unsigned int m_uAllocatedParticles;
    bool m_bIsActive;
    unsigned int m_uParticleCount;
    float m_fDuration;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife;
    float m_fLifeVar;
    float m_fAngle;
    float m_fAngleVar;
    float m_fStartSize;
    float m_fStartSizeVar;
    float m_fEndSize;
    float m_fEndSizeVar;
    ccColor4F m_tStartColor;
    ccColor4F m_tStartColorVar;
    ccColor4F m_tEndColor;
    ccColor4F m_tEndColorVar;
    float m_fStartSpin;
    float m_fStartSpinVar;
    float m_fEndSpin;
    float m_fEndSpinVar;
    float m_fEmissionRate;
    unsigned int m_uTotalParticles;
    CCOwned<CCTexture2D> m_pTexture{this};
    ccBlendFunc m_tBlendFunc;
    float m_fTimeScale;
    tCCPositionType m_ePositionType;
    bool m_bIsAutoRemoveOnFinish;
    int m_nEmitterMode;
};

NS_CC_END

#endif
