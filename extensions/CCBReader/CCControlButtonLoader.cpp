/*
 * Builds control buttons and applies their properties as a document is read. Each handler casts
 * the node to a button and compares the property name; a match calls the button's setter, and
 * anything else goes on to CCControlLoader with its arguments unchanged. Names that carry a state
 * suffix pass through stateOf, whose 0 result means the property is not a per-state one. The
 * handlers keep no state in the loader, so they do not depend on the order of properties.
 */
#include "extensions/CCBReader/CCControlButtonLoader.h"

#include <cstring>

#include "cocoa/CCString.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

NS_CC_EXT_BEGIN

namespace {

/** The control state a property name addresses: the stem followed by "|1", "|2" or "|3"
 *  gives the normal, highlighted or disabled state; any other name gives 0. */
CCControlState stateOf(const char* pPropertyName, const char* pStem)
{
    // The prefix test comes first, so the suffix pointer below stays within the name, at worst on
    // its terminating null.
    size_t stemLength = std::strlen(pStem);
    if (std::strncmp(pPropertyName, pStem, stemLength) != 0)
        return 0;
    // The whole rest of the name must equal a suffix. With the stem "title", "title|2" leaves "|2"
    // and gives the highlighted state, but "titleTTF|2" leaves "TTF|2" and gives 0. A bare "title"
    // leaves an empty suffix and gives 0 too.
    const char* pSuffix = pPropertyName + stemLength;
    if (std::strcmp(pSuffix, "|1") == 0)
        return CCControlStateNormal;
    if (std::strcmp(pSuffix, "|2") == 0)
        return CCControlStateHighlighted;
    if (std::strcmp(pSuffix, "|3") == 0)
        return CCControlStateDisabled;
    return 0;
}

}  // namespace

CCControlButtonLoader* CCControlButtonLoader::loader()
{
    // The autoreleased loader lasts beyond the current pool only if the caller retains it.
    CCControlButtonLoader* pRet = new CCControlButtonLoader();
    pRet->autorelease();
    return pRet;
}

CCNode* CCControlButtonLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    // The handlers below cast back to this type, so a replacement must still be a CCControlButton
    // or its own properties fall through to the base.
    return CCControlButton::create();
}

void CCControlButtonLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  bool pCheck, CCBReader* pCCBReader)
{
    // The cast gives null for a null node or one of another type; the test below then sends the
    // property to the base loader, which also handles "enabled" and "selected".
    CCControlButton* pButton = dynamic_cast<CCControlButton*>(pNode);
    if (pButton && std::strcmp(pPropertyName, "zoomOnTouchDown") == 0)
        pButton->setZoomOnTouchDown(pCheck);
    else
        CCControlLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   const char* pString, CCBReader* pCCBReader)
{
    CCControlButton* pButton = dynamic_cast<CCControlButton*>(pNode);
    // Without a button the state stays 0, so the branch that uses pButton cannot run on null. This
    // relies on the three state constants being nonzero.
    CCControlState state = pButton ? stateOf(pPropertyName, "title") : 0;
    // The button takes a string object here, so the C string is wrapped first.
    if (state)
        pButton->setTitleForState(CCString::create(pString), state);
    else
        CCControlLoader::onHandlePropTypeString(pNode, pParent, pPropertyName, pString, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                    const char* pFontTTF, CCBReader* pCCBReader)
{
    CCControlButton* pButton = dynamic_cast<CCControlButton*>(pNode);
    // The stem "titleTTF" also begins "titleTTFSize|1", but the remainder "Size|1" is no suffix,
    // so a size name never sets the font.
    CCControlState state = pButton ? stateOf(pPropertyName, "titleTTF") : 0;
    if (state)
        pButton->setTitleTTFForState(pFontTTF, state);
    else
        CCControlLoader::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       float pFloatScale, CCBReader* pCCBReader)
{
    CCControlButton* pButton = dynamic_cast<CCControlButton*>(pNode);
    // "titleTTFSize|3" sets the size for the disabled state only; a plain "titleTTFSize" goes to
    // the base loader.
    CCControlState state = pButton ? stateOf(pPropertyName, "titleTTFSize") : 0;
    if (state)
        pButton->setTitleTTFSizeForState(pFloatScale, state);
    else
        CCControlLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  CCPoint pPoint, CCBReader* pCCBReader)
{
    CCControlButton* pButton = dynamic_cast<CCControlButton*>(pNode);
    if (pButton && std::strcmp(pPropertyName, "labelAnchorPoint") == 0)
        pButton->setLabelAnchorPoint(pPoint);
    else
        CCControlLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCSize pSize, CCBReader* pCCBReader)
{
    CCControlButton* pButton = dynamic_cast<CCControlButton*>(pNode);
    // The property name has a single r in "prefered", unlike the setter. The comparison is exact,
    // so respelling it would stop documents that use this name from matching.
    if (pButton && std::strcmp(pPropertyName, "preferedSize") == 0)
        pButton->setPreferredSize(pSize);
    else
        CCControlLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader)
{
    CCControlButton* pButton = dynamic_cast<CCControlButton*>(pNode);
    CCControlState state = pButton ? stateOf(pPropertyName, "backgroundSpriteFrame") : 0;
    // Tests for no state first, so that a matching name with a null frame ends here: the button
    // keeps its background for that state, and the base loader is not asked to handle the name.
    if (!state)
        CCControlLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    else if (pCCSpriteFrame)
        pButton->setBackgroundSpriteFrameForState(pCCSpriteFrame, state);
}

void CCControlButtonLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    CCControlButton* pButton = dynamic_cast<CCControlButton*>(pNode);
    CCControlState state = pButton ? stateOf(pPropertyName, "titleColor") : 0;
    if (state)
        pButton->setTitleColorForState(pCCColor3B, state);
    else
        CCControlLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

NS_CC_EXT_END
