#ifndef LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBATLASNODE_H
#define LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBATLASNODE_H

#include <cstdint>

#include "CCTextureProtocol.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCGeometry.h"
#include "extensions/BoneKit/core/Object.h"

NS_CC_BEGIN

class CCTextureAtlas;

/** An image display of a skeleton: draws one quad of an atlas shared by every display cut
 *  from the same image, with its own colour, opacity and blend function. */
class CCDBAtlasNode : public CCNode, public CCTextureProtocol, public boneKit::Object
{
public:
    CCDBAtlasNode();
    virtual ~CCDBAtlasNode();

    /** Autoreleased, or null without an atlas. */
    static CCDBAtlasNode* create(CCTextureAtlas* textureAtlas, unsigned int quadIndex, const CCRect& rect);
    bool initWithTextureAtlas(CCTextureAtlas* textureAtlas, unsigned int quadIndex, const CCRect& rect);

    void draw() override;
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual CCTextureAtlas* getTextureAtlas();
    virtual void setTextureAtlas(CCTextureAtlas* value);
    ccBlendFunc getBlendFunc() override;
    void setBlendFunc(ccBlendFunc value) override;
    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;

    unsigned int getQuadIndex() const { return quadIndex; }

private:
    void updateBlendFunc();
    void updateOpacityModifyRGB();

    ccColor3B colorUnmodified;
    CCOwned<CCTextureAtlas> textureAtlas{this};
    bool opacityModifyRGB;
    ccBlendFunc blendFunc;
    GLint uniformColor;
    uint32_t quadIndex;
};

NS_CC_END

#endif
