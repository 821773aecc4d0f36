/*
 * Declares the loader for nine-part stretchable sprites. It overrides the node factory and the
 * handlers of CCNodeLoader whose property types such a sprite uses, and names the overrides do not
 * match stay with the base class.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCSCALE9SPRITELOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCSCALE9SPRITELOADER_H

#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCScale9Sprite" records: frame, colour, opacity, preferred size and insets. The
 *  stored content size and blend function are taken and dropped. */
class CCScale9SpriteLoader : public CCNodeLoader
{
public:
    /* Returns an autoreleased instance, to be retained by whoever keeps it. */
    static CCScale9SpriteLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    /* Takes "spriteFrame"; a null frame changes nothing. */
    virtual void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        ccColor3B pCCColor3B, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                                      CCBReader* pCCBReader) override;
    /* Overridden to stop "blendFunc" from reaching the base handler, not to apply it. */
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    /* Applies the preferred size only. Removing the override would hand the stored content size to
       the base class. */
    virtual void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                      CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                                       CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
