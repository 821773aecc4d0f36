/*
 * Declares the loader that turns particle records into CCParticleSystemQuad nodes. It plugs into
 * CCNodeLoader by overriding the node factory and one handler for each property type an emitter
 * needs. The overrides are protected, so outside code obtains an instance from loader() and drives
 * it through the base class.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCPARTICLESYSTEMQUADLOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCPARTICLESYSTEMQUADLOADER_H

#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCParticleSystemQuad" records: the emitter's mode, rates, value and variance
 *  pairs, colours, blend function and texture. */
class CCParticleSystemQuadLoader : public CCNodeLoader
{
public:
    /* Returns an autoreleased instance; whoever stores it has to retain it. */
    static CCParticleSystemQuadLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                int pIntegerLabeled, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                                       CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                                       CCBReader* pCCBReader) override;
    /* A negative particle count is refused and the current one stays. */
    virtual void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                         CCBReader* pCCBReader) override;
    /* pFloatVar holds two elements, value then variance. */
    virtual void onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          float* pFloatVar, CCBReader* pCCBReader) override;
    /* pCCColor4FVar holds two elements, colour then variance. */
    virtual void onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            ccColor4F* pCCColor4FVar, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    /* A null texture leaves the emitter's texture unchanged. */
    virtual void onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCTexture2D* pCCTexture2D, CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
