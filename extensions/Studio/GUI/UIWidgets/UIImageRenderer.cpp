/*
 * Loads, scales, flips and swaps the pictures of widgets without the widgets having to know which
 * kind of sprite they hold. Most helpers find the kind by dynamic cast and skip what does not
 * apply. Children are added and removed through CCNode's own methods, bypassing the widget's
 * overrides, which treat children differently. Two paths can exchange the node itself, a failed
 * frame lookup in load and a call to replace, so callers must keep the pointer they get back.
 */
#include "extensions/Studio/GUI/UIWidgets/UIImageRenderer.h"

#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"

namespace lantern {
namespace ui {
namespace imagerenderer {

using extension::CCScale9Sprite;

namespace {

/** Empties the renderer after a failed frame lookup. */
void clearImage(CCNode*& renderer)
{
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(renderer))
    {
        // The zero rectangle also takes the content size to zero, which scaleToSize answers with
        // scale 1.
        sprite->setTexture(nullptr);
        sprite->setTextureRect(CCRectZero, false, CCSizeZero);
        return;
    }
    // A nine-slice sprite cannot drop its image; one that has one gives way to an empty one.
    if (renderer->getChildrenCount() == 0)
        return;
    CCNode* parent = renderer->getParent();
    CCNode* empty = create(true);
    empty->setPosition(renderer->getPosition());
    empty->setAnchorPoint(renderer->getAnchorPoint());
    empty->setScaleX(renderer->getScaleX());
    empty->setScaleY(renderer->getScaleY());
    empty->setVisible(renderer->isVisible());
    if (parent)
    {
        // Read before the removal, which may destroy the old node. Adding a child gives it a new
        // arrival number, so the old one is put back to keep its drawing place among siblings of
        // equal z.
        const unsigned int arrival = renderer->getOrderOfArrival();
        const int z = renderer->getZOrder();
        const int tag = renderer->getTag();
        parent->CCNode::removeChild(renderer, true);
        parent->CCNode::addChild(empty, z, tag);
        empty->setOrderOfArrival(arrival);
    }
    renderer = empty;
}

}  // namespace

CCNode* create(bool scale9)
{
    if (scale9)
        return CCScale9Sprite::create();
    return CCSprite::create();
}

bool isScale9(CCNode* renderer) { return dynamic_cast<CCScale9Sprite*>(renderer) != nullptr; }

bool load(CCNode*& renderer, const char* name, TextureResType type, std::string& storedName,
          TextureResType& storedType, const CCRect* capInsets)
{
    // A widget made without init has no renderer: nothing is loaded.
    if (!name || !*name || !renderer)
        return false;
    // The name may point into the stored one (reloads pass it back).
    storedName = std::string(name);
    storedType = type;
    // The assignment may have changed or freed the buffer the argument pointed into, so only the
    // stored copy is used from here.
    name = storedName.c_str();
    CCScale9Sprite* nine = dynamic_cast<CCScale9Sprite*>(renderer);
    CCSprite* sprite = dynamic_cast<CCSprite*>(renderer);
    switch (type)
    {
    case UI_TEX_TYPE_LOCAL:
        if (nine)
            nine->initWithFile(name);
        else if (sprite)
            sprite->initWithFile(name);
        break;
    case UI_TEX_TYPE_PLIST:
        // The frame is looked up before either init. After clearImage the function returns at
        // once, because nine may still point to the node that was replaced.
        if (!CCSprite::namedFrame(name))
        {
            clearImage(renderer);
            return true;
        }
        if (nine)
            nine->initWithSpriteFrameName(name);
        else if (sprite)
            sprite->initWithSpriteFrameName(name);
        break;
    default:
        return true;
    }
    if (nine && capInsets)
        nine->setCapInsets(*capInsets);
    return true;
}

bool scaleToSize(CCNode* renderer, const CCSize& size, const CCSize& textureSize)
{
    if (!renderer)
        return false;
    // Guards the divisions below against an empty picture.
    if (textureSize.width <= 0 || textureSize.height <= 0)
    {
        renderer->setScale(1.0f);
        return false;
    }
    // A 100 x 100 picture for a size of 200 x 50 gets scales 2 and 0.5.
    renderer->setScaleX(size.width / textureSize.width);
    renderer->setScaleY(size.height / textureSize.height);
    return true;
}

void setPreferredSize(CCNode* renderer, const CCSize& size)
{
    if (CCScale9Sprite* nine = dynamic_cast<CCScale9Sprite*>(renderer))
        nine->setPreferredSize(size);
}

void setCapInsets(CCNode* renderer, const CCRect& insets)
{
    if (CCScale9Sprite* nine = dynamic_cast<CCScale9Sprite*>(renderer))
        nine->setCapInsets(insets);
}

void setFlipX(CCNode* renderer, bool flip)
{
    // A nine-slice renderer has its X scale overwritten with 1 or -1, so any scale set earlier is
    // lost.
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(renderer))
        sprite->setFlipX(flip);
    else if (renderer)
        renderer->setScaleX(flip ? -1.0f : 1.0f);
}

void setFlipY(CCNode* renderer, bool flip)
{
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(renderer))
        sprite->setFlipY(flip);
    else if (renderer)
        renderer->setScaleY(flip ? -1.0f : 1.0f);
}

void cutWidth(CCSprite* sprite, float width)
{
    if (!sprite)
        return;
    CCRect rect = sprite->getTextureRect();
    // The width is replaced, not multiplied, so a sprite cut from 200 to 50 can later be widened
    // to 200 again.
    rect.size.width = width;
    sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
}

void attach(Widget* owner, CCNode* renderer, int zOrder)
{
    if (renderer)
        owner->CCNode::addChild(renderer, zOrder, -1);
}

CCNode* replace(Widget* owner, CCNode* old, bool scale9, int zOrder)
{
    // No renderer before init, and none made by a switch of mode.
    if (!old)
        return nullptr;
    // The old node may be destroyed here, so the caller must not use its former pointer again.
    if (CCNode* parent = old->getParent())
        parent->CCNode::removeChild(old, true);
    CCNode* renderer = create(scale9);
    attach(owner, renderer, zOrder);
    return renderer;
}

void switchIgnoreSize(Widget* owner, bool scale9, bool& prevIgnoreSize)
{
    if (scale9)
    {
        // The setting is read before it is cleared and stored after the call, so it stands even if
        // the owner writes the same field meanwhile. Call this only on a real change of mode:
        // switching on twice would remember the cleared value.
        const bool ignore = owner->isIgnoreContentAdaptWithSize();
        owner->ignoreContentAdaptWithSize(false);
        prevIgnoreSize = ignore;
    }
    else
    {
        owner->ignoreContentAdaptWithSize(prevIgnoreSize);
    }
}

}  // namespace imagerenderer
}  // namespace ui
}  // namespace lantern
