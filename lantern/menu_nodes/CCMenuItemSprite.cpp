#include "menu_nodes/CCMenuItemSprite.h"

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

namespace {

const int kNormalTag = 0x1;
const int kSelectedTag = 0x2;
const int kDisableTag = 0x3;

void show(CCNode* image, bool visible)
{
    if (image)
    {
        image->setVisible(visible);
    }
}

}  // namespace

CCMenuItemSprite::CCMenuItemSprite() : m_pNormalImage(nullptr), m_pSelectedImage(nullptr), m_pDisabledImage(nullptr)
{
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite)
{
    return create(normalSprite, selectedSprite, disabledSprite, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                           CCObject* target, SEL_MenuHandler selector)
{
    return ccCreateIfInit<CCMenuItemSprite>([&](CCMenuItemSprite* pRet) { return pRet->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector); });
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                            CCObject* target, SEL_MenuHandler selector)
{
    CCMenuItem::initWithTarget(target, selector);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (m_pNormalImage)
    {
        setContentSize(m_pNormalImage->getContentSize());
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* pImage, int tag)
{
    if (pImage == slot)
    {
        return false;
    }
    if (pImage)
    {
        addChild(pImage, 0, tag);
        pImage->setAnchorPoint(CCPoint(0, 0));
    }
    if (slot)
    {
        removeChild(slot, true);
    }
    slot = pImage;
    return true;
}

void CCMenuItemSprite::setNormalImage(CCNode* pImage)
{
    if (replaceImage(m_pNormalImage, pImage, kNormalTag))
    {
        if (m_pNormalImage)
        {
            setContentSize(m_pNormalImage->getContentSize());
        }
        updateImagesVisibility();
    }
}

void CCMenuItemSprite::setSelectedImage(CCNode* pImage)
{
    if ((!pImage || pImage != m_pNormalImage) && replaceImage(m_pSelectedImage, pImage, kSelectedTag))
    {
        updateImagesVisibility();
    }
}

void CCMenuItemSprite::setDisabledImage(CCNode* pImage)
{
    if ((!pImage || pImage != m_pNormalImage) && replaceImage(m_pDisabledImage, pImage, kDisableTag))
    {
        updateImagesVisibility();
    }
}

void CCMenuItemSprite::updateImagesVisibility()
{
    if (m_bEnabled || !m_pDisabledImage)
    {
        show(m_pNormalImage, true);
        show(m_pSelectedImage, false);
        show(m_pDisabledImage, false);
    }
    else
    {
        show(m_pNormalImage, false);
        show(m_pSelectedImage, false);
        show(m_pDisabledImage, true);
    }
}

void CCMenuItemSprite::selected()
{
    CCMenuItem::selected();
    if (m_pNormalImage)
    {
        show(m_pDisabledImage, false);
        if (m_pSelectedImage)
        {
            show(m_pNormalImage, false);
            show(m_pSelectedImage, true);
        }
        else
        {
            show(m_pNormalImage, true);
        }
    }
}

void CCMenuItemSprite::unselected()
{
    CCMenuItem::unselected();
    if (m_pNormalImage)
    {
        show(m_pNormalImage, true);
        show(m_pSelectedImage, false);
        show(m_pDisabledImage, false);
    }
}

void CCMenuItemSprite::setEnabled(bool bEnabled)
{
    if (m_bEnabled != bEnabled)
    {
        CCMenuItem::setEnabled(bEnabled);
        updateImagesVisibility();
    }
}

NS_CC_END
