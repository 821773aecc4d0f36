/*
 * Declares the loader for TrueType labels, which overrides one handler for each value type that a
 * label property can have. CCNodeLoader keeps the decoding and the loop, and calls these handlers
 * with finished values.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCLABELTTFLOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCLABELTTFLOADER_H

#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCLabelTTF" records: colour, opacity, blend function, font, text, size,
 *  alignments and dimensions. */
class CCLabelTTFLoader : public CCNodeLoader
{
public:
    static CCLabelTTFLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        ccColor3B pCCColor3B, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                                      CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    /* Unlike the file name of a bitmap font, the font name comes without the reader's root path in
       front: it is the stored string itself. */
    virtual void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         const char* pFontTTF, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                                      CCBReader* pCCBReader) override;
    /* Receives the font size, after the decoder has applied the resolution scale if the record
       asks for it. */
    virtual void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            float pFloatScale, CCBReader* pCCBReader) override;
    /* Handles both alignments, told apart by property name. */
    virtual void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                int pIntegerLabeled, CCBReader* pCCBReader) override;
    /* pSize is already absolute: percentages and container-relative sizes were resolved by the
       decoder. */
    virtual void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                      CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
