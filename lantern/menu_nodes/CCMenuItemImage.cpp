/*
 * Feeds a sprite item with images made from files or sprite frames. The create overloads lead to
 * initWithNormalImage, which turns each path into a sprite or null and passes the three on to
 * initWithNormalSprite. The frame setters each replace one image later through the setters of the
 * sprite item.
 */
#include "menu_nodes/CCMenuItemImage.h"

#include "actions/ActionHelpers.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

namespace {

// A null path means no image, so CCSprite is never asked to load one. This lets the shorter create
// overloads pass null for the images they do not take.
CCNode* spriteOf(const char* file)
{
    return file ? CCSprite::create(file) : nullptr;
}

}  // namespace

CCMenuItemImage* CCMenuItemImage::create()
{
    return ccCreateIfInit<CCMenuItemImage>([&](CCMenuItemImage* pRet) { return pRet->init(); });
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage)
{
    return create(normalImage, selectedImage, nullptr, nullptr, nullptr);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage)
{
    return create(normalImage, selectedImage, disabledImage, nullptr, nullptr);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage, CCObject* target, SEL_MenuHandler selector)
{
    return ccCreateIfInit<CCMenuItemImage>([&](CCMenuItemImage* pRet) { return pRet->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector); });
}

bool CCMenuItemImage::init()
{
    // With everything null the item starts without images or target; the frame setters and
    // setTarget can supply them afterwards.
    return initWithNormalImage(nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool CCMenuItemImage::initWithNormalImage(const char* normalImage, const char* selectedImage,
                                          const char* disabledImage, CCObject* target, SEL_MenuHandler selector)
{
    return initWithNormalSprite(spriteOf(normalImage), spriteOf(selectedImage), spriteOf(disabledImage), target,
                                selector);
}

void CCMenuItemImage::setNormalSpriteFrame(CCSpriteFrame* frame)
{
    // A new sprite is made for each call, so items given the same frame do not share a node, which
    // could have only one parent.
    setNormalImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setSelectedSpriteFrame(CCSpriteFrame* frame)
{
    setSelectedImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setDisabledSpriteFrame(CCSpriteFrame* frame)
{
    setDisabledImage(CCSprite::createWithSpriteFrame(frame));
}

NS_CC_END
