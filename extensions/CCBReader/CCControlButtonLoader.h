/*
 * Declares a loader that sits between the document reader and a button: createCCNode makes the
 * node, and each handler receives one property of a given value type. The handlers override those
 * of CCControlLoader and hand on what they do not recognise, so shared control and node properties
 * still work. A new button property belongs in the handler for its value type.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCCONTROLBUTTONLOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCCONTROLBUTTONLOADER_H

#include "extensions/CCBReader/CCControlLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCControlButton" records. Per-state properties end in "|1" (normal), "|2"
 *  (highlighted) or "|3" (disabled). */
class CCControlButtonLoader : public CCControlLoader
{
public:
    /* Returns an autoreleased loader. */
    static CCControlButtonLoader* loader();

protected:
    /* Implements the method that CCControlLoader leaves pure, which makes this class instantiable. */
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                       CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        const char* pString, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFontTTF, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            float pFloatScale, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                                       CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                      CCBReader* pCCBReader) override;
    /* The frame may be null, in which case a per-state background is left as it was. */
    virtual void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        ccColor3B pCCColor3B, CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
