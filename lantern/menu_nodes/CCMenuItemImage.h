#ifndef LANTERN_MENU_NODES_CCMENUITEMIMAGE_H
#define LANTERN_MENU_NODES_CCMENUITEMIMAGE_H

#include "menu_nodes/CCMenuItemSprite.h"

NS_CC_BEGIN

class CCSpriteFrame;

/** A sprite item whose images are sprites made from image files or sprite frames. A file that
 *  cannot be loaded leaves that image empty. */
class CCMenuItemImage : public CCMenuItemSprite
{
public:
    static CCMenuItemImage* create();
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage, const char* disabledImage);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage, const char* disabledImage,
                                   CCObject* target, SEL_MenuHandler selector);

    virtual bool init() override;
    bool initWithNormalImage(const char* normalImage, const char* selectedImage, const char* disabledImage,
                             CCObject* target, SEL_MenuHandler selector);

    void setNormalSpriteFrame(CCSpriteFrame* frame);
    void setSelectedSpriteFrame(CCSpriteFrame* frame);
    void setDisabledSpriteFrame(CCSpriteFrame* frame);
};

NS_CC_END

#endif
