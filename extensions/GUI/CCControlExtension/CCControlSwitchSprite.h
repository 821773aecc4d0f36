#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLSWITCHSPRITE_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLSWITCHSPRITE_H

#include "base_nodes/CCOwned.h"
#include "actions/CCActionTweenDelegate.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN
class CCRenderTexture;
NS_CC_END

NS_CC_EXT_BEGIN

/** The switch's picture: the on and off images (with their labels) side by side, rendered
 *  into a texture the size of the mask at each layout and drawn through the mask's alpha, with
 *  the thumb drawn over the boundary. The strip slides between the off and on positions. */
class CCControlSwitchSprite : public CCSprite, public CCActionTweenDelegate
{
public:
    CCControlSwitchSprite();
    virtual ~CCControlSwitchSprite();

    bool initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite, CCSprite* thumbSprite,
                            CCLabelTTF* onLabel, CCLabelTTF* offLabel);
    virtual void draw() override;
    /** Moves the images and renders the strip again. */
    void needsLayout();
    /** Clamps to offPosition..onPosition. */
    void setSliderXPosition(float sliderXPosition);
    float getSliderXPosition() const { return m_sliderXPosition; }

    virtual void updateTweenAction(float value, const char* key) override;

    CC_SYNTHESIZE(float, m_onPosition, OnPosition)
    CC_SYNTHESIZE(float, m_offPosition, OffPosition)
    virtual CCTexture2D* getMaskTexture() const { return m_maskTexture; }
    /** The strip's texture follows the new mask's size at the next layout. */
    virtual void setMaskTexture(CCTexture2D* maskTexture);
    CC_SYNTHESIZE(GLuint, m_textureLocation, TextureLocation)
    CC_SYNTHESIZE(GLuint, m_maskLocation, MaskLocation)
    CC_SYNTHESIZE_OWNED(CCSprite*, m_onSprite, OnSprite)
    CC_SYNTHESIZE_OWNED(CCSprite*, m_offSprite, OffSprite)
    CC_SYNTHESIZE_OWNED(CCSprite*, m_thumbSprite, ThumbSprite)
    CC_SYNTHESIZE_OWNED(CCLabelTTF*, m_onLabel, OnLabel)
    CC_SYNTHESIZE_OWNED(CCLabelTTF*, m_offLabel, OffLabel)

protected:
    float m_sliderXPosition;

private:
    CCOwned<CCTexture2D> m_maskTexture{this};
    /** Where each layout renders the strip; made at the first layout after a new mask. */
    CCOwned<CCRenderTexture> m_stripTexture{this};
};

NS_CC_EXT_END

#endif
