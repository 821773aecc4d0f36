/*
 * Fills a particle emitter from the named properties of a node record. createCCNode supplies a
 * bare CCParticleSystemQuad, and each handler takes one type of property, compares its name and
 * calls the matching setter. A handler casts the node first, so a node of another class, or a name
 * it does not know, goes on to the same handler of CCNodeLoader. Pairs of value and variance
 * floats are looked up in a table of setters instead of a chain of comparisons. The class adds no
 * fields, so nothing is remembered from one property to the next.
 */
#include "extensions/CCBReader/CCParticleSystemQuadLoader.h"

#include <cstring>

#include "particle_nodes/CCParticleSystemQuad.h"

NS_CC_EXT_BEGIN

namespace {

// Pointer to a setter that takes one float and returns nothing. A setter with another signature
// cannot go in the table and needs a branch in a handler.
typedef void (CCParticleSystem::*FloatSetter)(float);

/** A value-and-variance property and the two setters it feeds. */
struct FloatVarSetters
{
    // Matched with strcmp, so it has to equal the stored property name exactly, case included.
    const char* name;
    // Receives element 0 of the pair.
    FloatSetter value;
    // Receives element 1 of the pair, right after the value is set.
    FloatSetter variance;
};

// A new value-and-variance property needs only a row here. The names are distinct, so the order of
// the rows does not affect the result.
const FloatVarSetters kFloatVarSetters[] = {
    {"life", &CCParticleSystem::setLife, &CCParticleSystem::setLifeVar},
    {"startSize", &CCParticleSystem::setStartSize, &CCParticleSystem::setStartSizeVar},
    {"endSize", &CCParticleSystem::setEndSize, &CCParticleSystem::setEndSizeVar},
    {"startSpin", &CCParticleSystem::setStartSpin, &CCParticleSystem::setStartSpinVar},
    {"endSpin", &CCParticleSystem::setEndSpin, &CCParticleSystem::setEndSpinVar},
    {"angle", &CCParticleSystem::setAngle, &CCParticleSystem::setAngleVar},
    {"speed", &CCParticleSystem::setSpeed, &CCParticleSystem::setSpeedVar},
    {"tangentialAccel", &CCParticleSystem::setTangentialAccel, &CCParticleSystem::setTangentialAccelVar},
    {"radialAccel", &CCParticleSystem::setRadialAccel, &CCParticleSystem::setRadialAccelVar},
    {"startRadius", &CCParticleSystem::setStartRadius, &CCParticleSystem::setStartRadiusVar},
    {"endRadius", &CCParticleSystem::setEndRadius, &CCParticleSystem::setEndRadiusVar},
    {"rotatePerSecond", &CCParticleSystem::setRotatePerSecond, &CCParticleSystem::setRotatePerSecondVar},
};

}  // namespace

CCParticleSystemQuadLoader* CCParticleSystemQuadLoader::loader()
{
    // The new object's own reference is handed to the autorelease pool, so a caller that wants the
    // loader to outlive the pool must retain it.
    CCParticleSystemQuadLoader* pRet = new CCParticleSystemQuadLoader();
    pRet->autorelease();
    return pRet;
}

// Neither the parent nor the reader is used: the emitter starts with the defaults of create() and
// is configured only through the handlers below.
CCNode* CCParticleSystemQuadLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCParticleSystemQuad::create();
}

void CCParticleSystemQuadLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                                                const char* pPropertyName, int pIntegerLabeled,
                                                                CCBReader* pCCBReader)
{
    // The cast gives null for a null node as well as for one of another class. The test of pSystem
    // comes first in each condition, so the branch that uses the pointer is not entered then.
    CCParticleSystemQuad* pSystem = dynamic_cast<CCParticleSystemQuad*>(pNode);
    if (pSystem && std::strcmp(pPropertyName, "emitterMode") == 0)
        pSystem->setEmitterMode(pIntegerLabeled);
    else
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
}

// Both properties are plain points. "posVar" is the spread around the emitter's position, while
// the position itself is not matched here and goes to the base handler.
void CCParticleSystemQuadLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       CCPoint pPoint, CCBReader* pCCBReader)
{
    CCParticleSystemQuad* pSystem = dynamic_cast<CCParticleSystemQuad*>(pNode);
    if (pSystem && std::strcmp(pPropertyName, "posVar") == 0)
        pSystem->setPosVar(pPoint);
    else if (pSystem && std::strcmp(pPropertyName, "gravity") == 0)
        pSystem->setGravity(pPoint);
    else
        CCNodeLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

// Takes the floats that come without a variance. Those with one, such as "life", arrive as a pair
// in onHandlePropTypeFloatVar.
void CCParticleSystemQuadLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       float pFloat, CCBReader* pCCBReader)
{
    CCParticleSystemQuad* pSystem = dynamic_cast<CCParticleSystemQuad*>(pNode);
    if (pSystem && std::strcmp(pPropertyName, "emissionRate") == 0)
        pSystem->setEmissionRate(pFloat);
    else if (pSystem && std::strcmp(pPropertyName, "duration") == 0)
        pSystem->setDuration(pFloat);
    else
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                         int pInteger, CCBReader* pCCBReader)
{
    CCParticleSystemQuad* pSystem = dynamic_cast<CCParticleSystemQuad*>(pNode);
    // A negative count is still consumed here: it is logged and not passed to the base handler.
    // Cast to a 32-bit unsigned int, -1 would become 4294967295.
    if (pSystem && std::strcmp(pPropertyName, "totalParticles") == 0)
    {
        // The setter takes an unsigned count: a negative one would ask for billions.
        if (pInteger >= 0)
            pSystem->setTotalParticles(static_cast<unsigned int>(pInteger));
        else
            CCLog("CCParticleSystemQuadLoader: totalParticles %d is negative, keeping %u", pInteger,
                  pSystem->getTotalParticles());
    }
    else
    {
        CCNodeLoader::onHandlePropTypeInteger(pNode, pParent, pPropertyName, pInteger, pCCBReader);
    }
}

// pFloatVar must point to two floats, the value and then the variance. For "angle" with {90, 10}
// the loop stops at the "angle" row and calls setAngle(90), then setAngleVar(10).
void CCParticleSystemQuadLoader::onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                          float* pFloatVar, CCBReader* pCCBReader)
{
    CCParticleSystemQuad* pSystem = dynamic_cast<CCParticleSystemQuad*>(pNode);
    for (const FloatVarSetters& setters : kFloatVarSetters)
    {
        // With a null pSystem no row can match, so the loop runs out and the property reaches the
        // base handler below.
        if (pSystem && std::strcmp(pPropertyName, setters.name) == 0)
        {
            (pSystem->*setters.value)(pFloatVar[0]);
            (pSystem->*setters.variance)(pFloatVar[1]);
            // Returning here keeps a matched property from also being sent to the base handler.
            return;
        }
    }
    CCNodeLoader::onHandlePropTypeFloatVar(pNode, pParent, pPropertyName, pFloatVar, pCCBReader);
}

// pCCColor4FVar must point to two colours: element 0 is the colour and element 1 its variance, the
// same layout as the float pairs.
void CCParticleSystemQuadLoader::onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent,
                                                            const char* pPropertyName, ccColor4F* pCCColor4FVar,
                                                            CCBReader* pCCBReader)
{
    CCParticleSystemQuad* pSystem = dynamic_cast<CCParticleSystemQuad*>(pNode);
    if (pSystem && std::strcmp(pPropertyName, "startColor") == 0)
    {
        pSystem->setStartColor(pCCColor4FVar[0]);
        pSystem->setStartColorVar(pCCColor4FVar[1]);
    }
    else if (pSystem && std::strcmp(pPropertyName, "endColor") == 0)
    {
        pSystem->setEndColor(pCCColor4FVar[0]);
        pSystem->setEndColorVar(pCCColor4FVar[1]);
    }
    else
    {
        CCNodeLoader::onHandlePropTypeColor4FVar(pNode, pParent, pPropertyName, pCCColor4FVar, pCCBReader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                                           const char* pPropertyName, ccBlendFunc pCCBlendFunc,
                                                           CCBReader* pCCBReader)
{
    CCParticleSystemQuad* pSystem = dynamic_cast<CCParticleSystemQuad*>(pNode);
    if (pSystem && std::strcmp(pPropertyName, "blendFunc") == 0)
        pSystem->setBlendFunc(pCCBlendFunc);
    else
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                         CCTexture2D* pCCTexture2D, CCBReader* pCCBReader)
{
    CCParticleSystemQuad* pSystem = dynamic_cast<CCParticleSystemQuad*>(pNode);
    // The test is inverted compared with the other handlers, so that a null texture for "texture"
    // ends here: it is neither set nor passed to the base handler, and the emitter keeps the
    // texture it had.
    if (!pSystem || std::strcmp(pPropertyName, "texture") != 0)
        CCNodeLoader::onHandlePropTypeTexture(pNode, pParent, pPropertyName, pCCTexture2D, pCCBReader);
    else if (pCCTexture2D)
        pSystem->setTexture(pCCTexture2D);
}

NS_CC_EXT_END
