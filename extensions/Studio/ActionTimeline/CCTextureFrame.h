#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCTEXTUREFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCTEXTUREFRAME_H

#include <string>

#include "extensions/Studio/ActionTimeline/CCFrame.h"

namespace lantern {
class CCSprite;
}

namespace studio {
namespace timeline {

/** Re-initialises a sprite node from a cached sprite frame or an image file on entry. */
class TextureFrame : public Frame
{
public:
    static TextureFrame* create();

    TextureFrame();

    virtual void setNode(lantern::CCNode* node) override;
    virtual void onEnter(Frame* nextFrame) override;
    virtual Frame* clone() override;

    void setTextureName(const std::string& textureName) { m_sTextureName = textureName; }
    const std::string& getTextureName() const { return m_sTextureName; }

protected:
    lantern::CCSprite* m_pSprite;  // weak: the frame's node, m_pNode, which the frame retains
    std::string m_sTextureName;
};

}  // namespace timeline
}  // namespace studio

#endif
