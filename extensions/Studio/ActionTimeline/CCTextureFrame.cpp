/*
 * Swaps a sprite's picture when its key frame is entered. Binding a node narrows it to a sprite
 * once; entry then looks the texture name up in the sprite frame cache and, if no frame has that
 * name, loads it as an image file.
 */
#include "extensions/Studio/ActionTimeline/CCTextureFrame.h"

#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace studio {
namespace timeline {

TextureFrame* TextureFrame::create()
{
    TextureFrame* frame = new TextureFrame();
    frame->autorelease();
    return frame;
}

TextureFrame::TextureFrame()
    : m_pSprite(nullptr)
{
}

void TextureFrame::setNode(lantern::CCNode* node)
{
    Frame::setNode(node);
    // Null when the node is not a sprite, which turns onEnter into a no-op.
    m_pSprite = dynamic_cast<lantern::CCSprite*>(node);
}

void TextureFrame::onEnter(Frame* nextFrame)
{
    (void)nextFrame;
    if (m_pSprite == nullptr)
        return;
    lantern::CCSpriteFrame* spriteFrame =
        lantern::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(m_sTextureName.c_str());
    if (spriteFrame != nullptr)
        m_pSprite->initWithSpriteFrame(spriteFrame);
    else
        m_pSprite->initWithFile(m_sTextureName.c_str());
}

Frame* TextureFrame::clone()
{
    TextureFrame* frame = TextureFrame::create();
    frame->setTextureName(m_sTextureName);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
