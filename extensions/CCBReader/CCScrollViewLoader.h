/*
 * Declares the loader for scroll view records. Through the overridden factory and handlers,
 * CCNodeLoader's property types are mapped to the settings of a CCScrollView, while unmatched
 * names remain with the base class.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCSCROLLVIEWLOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCSCROLLVIEWLOADER_H

#include "extensions/CCBReader/CCNodeLoader.h"

NS_CC_EXT_BEGIN

/** Loader of "CCScrollView" records: view size, clipping, bouncing, a nested document as the
 *  container, scale and direction. */
class CCScrollViewLoader : public CCNodeLoader
{
public:
    /* Returns an autoreleased instance; retain it to keep it. */
    static CCScrollViewLoader* loader();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    /* Takes "contentSize" as the size of the visible window. */
    virtual void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                      CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                       CCBReader* pCCBReader) override;
    /* pCCBFileNode is the root of the nested document and may be null, which keeps the present
       container. */
    virtual void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCNode* pCCBFileNode, CCBReader* pCCBReader) override;
    virtual void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                                       CCBReader* pCCBReader) override;
    /* Values outside the direction enumeration are logged and ignored. */
    virtual void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                int pIntegerLabeled, CCBReader* pCCBReader) override;
};

NS_CC_EXT_END

#endif
