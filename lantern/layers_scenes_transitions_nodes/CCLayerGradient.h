/*
 * Declares a gradient that adds no drawing of its own: it overrides updateColor() to fill the
 * inherited corner colours, and drawing and sizing stay with the base class.
 */
#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCLAYERGRADIENT_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCLAYERGRADIENT_H

#include "layers_scenes_transitions_nodes/CCLayerColor.h"

NS_CC_BEGIN

/** A colour layer whose corners run from the start colour and opacity (the layer's own colour)
 *  to the end colour and opacity along a direction vector. */
class CCLayerGradient : public CCLayerColor
{
public:
    CCLayerGradient();

    static CCLayerGradient* create();
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end);
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);

    virtual bool init() override;
    /* Declaring initWithColor() here hides the base overloads of that name, which is why the
       using-declaration below brings them back. */
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end);
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);

    virtual const ccColor3B& getStartColor();
    virtual void setStartColor(const ccColor3B& color);
    virtual const ccColor3B& getEndColor();
    virtual void setEndColor(const ccColor3B& color);
    virtual uint8_t getStartOpacity();
    virtual void setStartOpacity(uint8_t opacity);
    virtual uint8_t getEndOpacity();
    virtual void setEndOpacity(uint8_t opacity);
    virtual const CCPoint& getVector();
    virtual void setVector(const CCPoint& v);
    virtual void setCompressedInterpolation(bool compress);
    virtual bool isCompressedInterpolation();

    using CCLayerColor::initWithColor;

protected:
    virtual void updateColor() override;

    /* There is no matching start field, as the start colour is the layer's own colour. */
    ccColor3B m_endColor;
    /* Both opacities are multiplied by the layer's displayed opacity: a start of 255 on a layer at
       51 is drawn at 0.2. */
    uint8_t m_cStartOpacity;
    uint8_t m_cEndOpacity;
    CCPoint m_AlongVector;
    bool m_bCompressedInterpolation;
};

NS_CC_END

#endif
