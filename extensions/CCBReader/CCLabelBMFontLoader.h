/*
 * Declares the loader that plugs bitmap-font labels into the property loop of CCNodeLoader: the
 * base class decodes a stored value, then calls the handler overridden here for that value's type.
 * It adds no fields, so the state a loader carries between calls is what it inherits.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCLABELBMFONTLOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCLABELBMFONTLOADER_H

#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCLabelBMFont" records: colour, opacity, blend function, font file and text. */
class CCLabelBMFontLoader : public CCNodeLoader
{
public:
    static CCLabelBMFontLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        ccColor3B pCCColor3B, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                                      CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    /* The base loop has already put the reader's root path in front of the stored name, so
       pFntFile is a prefixed path. It points into a string local to that loop and is valid only
       during the call. */
    virtual void onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFntFile, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                                      CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
