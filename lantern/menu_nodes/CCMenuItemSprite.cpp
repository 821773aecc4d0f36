/*
 * Switches between up to three image nodes, held as children, as a menu item is pressed, released,
 * enabled or disabled. The slots are weak references read through part(), so an image that has
 * died or moved to another parent counts as absent. The setters go through replaceImage() and then
 * recompute visibility from the enabled state, while selected() and unselected() set the
 * visibility of the images directly.
 */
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

CCMenuItemSprite::CCMenuItemSprite() {}

CCNode* CCMenuItemSprite::part(const CCWeakRef<CCNode>& slot)
{
    CCNode* image = slot.get();
    return image && image->getParent() == this ? image : nullptr;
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
    // Needed when the slot already held this image, as on a second init: setNormalImage() then
    // returns without taking the size.
    if (CCNode* normal = part(m_pNormalImage))
    {
        setContentSize(normal->getContentSize());
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool CCMenuItemSprite::replaceImage(CCWeakRef<CCNode>& slot, CCNode* pImage, int tag)
{
    CCNode* former = part(slot);
    // Null into an empty slot, or one whose image has gone, also counts as unchanged, so the
    // callers skip the visibility update.
    if (pImage == former)
    {
        return false;
    }
    if (pImage)
    {
        addChild(pImage, 0, tag);
        pImage->setAnchorPoint(CCPoint(0, 0));
    }
    slot = pImage;
    // The former image was looked up before the slot was overwritten; part(slot) would now give
    // the new one.
    if (former)
    {
        removeChild(former, true);
    }
    return true;
}

void CCMenuItemSprite::setNormalImage(CCNode* pImage)
{
    if (replaceImage(m_pNormalImage, pImage, kNormalTag))
    {
        if (CCNode* normal = part(m_pNormalImage))
        {
            setContentSize(normal->getContentSize());
        }
        updateImagesVisibility();
    }
}

void CCMenuItemSprite::setSelectedImage(CCNode* pImage)
{
    // One node in both slots would be shown as normal and then hidden as selected, so the normal
    // image is refused here. Null is tested first because with no normal image part() is null too,
    // and the comparison alone would keep the slot from being cleared.
    if ((!pImage || pImage != part(m_pNormalImage)) && replaceImage(m_pSelectedImage, pImage, kSelectedTag))
    {
        updateImagesVisibility();
    }
}

void CCMenuItemSprite::setDisabledImage(CCNode* pImage)
{
    if ((!pImage || pImage != part(m_pNormalImage)) && replaceImage(m_pDisabledImage, pImage, kDisableTag))
    {
        updateImagesVisibility();
    }
}

void CCMenuItemSprite::updateImagesVisibility()
{
    CCNode* normal = part(m_pNormalImage);
    CCNode* selected = part(m_pSelectedImage);
    CCNode* disabled = part(m_pDisabledImage);
    const bool showDisabled = !m_bEnabled && disabled;
    show(normal, !showDisabled);
    // The pressed image is hidden whatever the state, so changing an image during a press drops
    // the pressed look until selected() runs again.
    show(selected, false);
    show(disabled, showDisabled);
}

void CCMenuItemSprite::selected()
{
    CCMenuItem::selected();
    CCNode* normal = part(m_pNormalImage);
    // Without a normal image the visibility of the other two is left alone.
    if (normal)
    {
        CCNode* selectedImage = part(m_pSelectedImage);
        show(part(m_pDisabledImage), false);
        // With no selected image the normal one stays visible, so a pressed item does not vanish.
        show(normal, !selectedImage);
        show(selectedImage, true);
    }
}

void CCMenuItemSprite::unselected()
{
    CCMenuItem::unselected();
    CCNode* normal = part(m_pNormalImage);
    if (normal)
    {
        show(normal, true);
        show(part(m_pSelectedImage), false);
        show(part(m_pDisabledImage), false);
    }
}

void CCMenuItemSprite::setEnabled(bool bEnabled)
{
    if (m_bEnabled != bEnabled)
    {
        CCMenuItem::setEnabled(bEnabled);
        // Has to follow the base call, since it reads m_bEnabled.
        updateImagesVisibility();
    }
}

NS_CC_END
