/*
 * Declares the loader for single-image sprites, which overrides the node factory of CCNodeLoader
 * and the handlers for the property types a CCSprite uses. Names those handlers do not match are
 * left to the base class.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCSPRITELOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCSPRITELOADER_H

#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCSprite" records: frame, flips, colour, opacity and blend function. */
class CCSpriteLoader : public CCNodeLoader
{
public:
    /* Returns an autoreleased instance; retain it to keep it past the pool. */
    static CCSpriteLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    /* Takes "displayFrame"; a null frame is logged and not set. */
    virtual void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    /* pFlip holds two flags, the X flip and then the Y flip. */
    virtual void onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                      CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        ccColor3B pCCColor3B, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                                      CCBReader* pCCBReader) override;
    /* Unlike the loader of CCScale9Sprite, this one applies the stored blend function. */
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
