/*
 * Builds CCScrollView nodes from records and translates stored properties into calls on the view.
 * Some names do not mean what they say: "contentSize" sets the visible window, and "container"
 * carries a whole node read from a nested document. Names that a handler does not match, and nodes
 * that are not scroll views, go to the same handler of CCNodeLoader.
 */
#include "extensions/CCBReader/CCScrollViewLoader.h"

#include <cstring>

#include "extensions/GUI/CCScrollView/CCScrollView.h"

NS_CC_EXT_BEGIN

CCScrollViewLoader* CCScrollViewLoader::loader()
{
    CCScrollViewLoader* pRet = new CCScrollViewLoader();
    // Autoreleased, so the caller retains it if it must live beyond the current pool.
    pRet->autorelease();
    return pRet;
}

CCNode* CCScrollViewLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCScrollView::create();
}

void CCScrollViewLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              CCSize pSize, CCBReader* pCCBReader)
{
    CCScrollView* pView = dynamic_cast<CCScrollView*>(pNode);
    // The stored size is that of the viewport through which the container is seen. It is not
    // applied as the size of the scrolled content and does not reach the base handler.
    if (pView && std::strcmp(pPropertyName, "contentSize") == 0)
        pView->setViewSize(pSize);
    else
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

// Two independent switches: clipping hides content outside the view, bouncing lets it be dragged
// past its edge. A false value is applied too, so a record can turn either off.
void CCScrollViewLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               bool pCheck, CCBReader* pCCBReader)
{
    CCScrollView* pView = dynamic_cast<CCScrollView*>(pNode);
    if (pView && std::strcmp(pPropertyName, "clipsToBounds") == 0)
        pView->setClippingToBounds(pCheck);
    else if (pView && std::strcmp(pPropertyName, "bounces") == 0)
        pView->setBounceable(pCheck);
    else
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
}

void CCScrollViewLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCNode* pCCBFileNode, CCBReader* pCCBReader)
{
    CCScrollView* pView = dynamic_cast<CCScrollView*>(pNode);
    if (pView && std::strcmp(pPropertyName, "container") == 0)
    {
        // A nested document that was not read leaves the container as it is.
        if (pCCBFileNode)
        {
            // The container is replaced first, because updateInset works out the scroll limits
            // from the container the view holds at that moment.
            pView->setContainer(pCCBFileNode);
            pView->updateInset();
        }
    }
    else
    {
        CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
    }
}

void CCScrollViewLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               float pFloat, CCBReader* pCCBReader)
{
    CCScrollView* pView = dynamic_cast<CCScrollView*>(pNode);
    // Intercepted so that the call goes to setScale of CCScrollView with this one factor, instead
    // of to the base handler.
    if (pView && std::strcmp(pPropertyName, "scale") == 0)
        pView->setScale(pFloat);
    else
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
}

// A value such as 3 is logged and consumed, and the view keeps its direction. The range check
// comes before the cast, so only values from None to Both are turned into the enumeration.
void CCScrollViewLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        int pIntegerLabeled, CCBReader* pCCBReader)
{
    CCScrollView* pView = dynamic_cast<CCScrollView*>(pNode);
    if (pView && std::strcmp(pPropertyName, "direction") == 0)
    {
        // The direction enumeration holds -1 to 2; other values cannot be represented.
        if (pIntegerLabeled >= kCCScrollViewDirectionNone && pIntegerLabeled <= kCCScrollViewDirectionBoth)
            pView->setDirection(static_cast<CCScrollViewDirection>(pIntegerLabeled));
        else
            CCLog("CCScrollViewLoader: direction %d is out of range", pIntegerLabeled);
    }
    else
    {
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
    }
}

NS_CC_EXT_END
