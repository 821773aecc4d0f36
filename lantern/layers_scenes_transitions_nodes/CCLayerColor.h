/*
 * Declares a layer that owns the four corners and four colours it draws, so a subclass changes its
 * look by overriding updateColor() and leaves draw() alone.
 */
#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCLAYERCOLOR_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCLAYERCOLOR_H

#include "CCBlendProtocol.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

NS_CC_BEGIN

/** A layer that fills its content rectangle with one colour and opacity. */
class CCLayerColor : public CCLayer, public CCBlendProtocol
{
public:
    CCLayerColor();
    virtual ~CCLayerColor();

    static CCLayerColor* create();
    static CCLayerColor* create(const ccColor4B& color, float width, float height);
    static CCLayerColor* create(const ccColor4B& color);

    virtual bool init() override;
    virtual void setContentSize(const CCSize& size) override;
    virtual void draw() override;
    virtual void setColor(const ccColor3B& color) override;
    virtual void setOpacity(uint8_t opacity) override;
    /* Ignored, and the getter below answers false: the corner colours are stored without being
       multiplied by the opacity. */
    virtual void setOpacityModifyRGB(bool) override {}
    virtual bool isOpacityModifyRGB() override { return false; }

    virtual bool initWithColor(const ccColor4B& color, float width, float height);
    virtual bool initWithColor(const ccColor4B& color);
    virtual ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    virtual void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }

    void changeWidthAndHeight(float width, float height);
    void changeWidth(float width);
    void changeHeight(float height);

    /* Points at the layer's own four entries, which change with the next resize and go away with
       the layer. */
    const ccVertex2F* getSquareVertices() const { return m_pSquareVertices; }
    const ccColor4F* getSquareColors() const { return m_pSquareColors; }

protected:
    /* Runs during initWithColor() too, so an override must have its own fields ready before that
       call. */
    virtual void updateColor();

    ccVertex2F m_pSquareVertices[4];
    ccColor4F m_pSquareColors[4];
    ccBlendFunc m_tBlendFunc;
};

NS_CC_END

#endif
