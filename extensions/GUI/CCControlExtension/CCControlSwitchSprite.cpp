/*
 * Composes the switch's moving strip off screen and draws it cut to the shape of a mask. Each
 * change of the slider position is clamped and leads to needsLayout, which places the images,
 * renders them into the strip texture and makes that this sprite's own texture. Later draws
 * combine it with the mask in the shader. The thumb is a real child and is drawn by the normal
 * node traversal, while the on and off images and labels are not children and are visited only
 * during the render.
 */
#include "extensions/GUI/CCControlExtension/CCControlSwitchSprite.h"

#include <cstddef>

#include "misc_nodes/CCRenderTexture.h"
#include "platform/CCGL.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

NS_CC_EXT_BEGIN

CCControlSwitchSprite::CCControlSwitchSprite()
    : m_onPosition(0.0f)
    , m_offPosition(0.0f)
    , m_textureLocation(0)
    , m_maskLocation(0)
    , m_sliderXPosition(0.0f)
{
}

CCControlSwitchSprite::~CCControlSwitchSprite()
{
    m_onSprite.reset();
    m_offSprite.reset();
    m_thumbSprite.reset();
    m_onLabel.reset();
    m_offLabel.reset();
}

void CCControlSwitchSprite::setMaskTexture(CCTexture2D* maskTexture)
{
    if (m_maskTexture == maskTexture)
    {
        return;
    }
    m_maskTexture.set(this, maskTexture, "CCControlSwitchSprite::setMaskTexture");
    // The strip texture has the old mask's size, so it is dropped and needsLayout creates another.
    // No layout is triggered here.
    m_stripTexture.reset();
}

bool CCControlSwitchSprite::initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                               CCSprite* thumbSprite, CCLabelTTF* onLabel, CCLabelTTF* offLabel)
{
    if (!CCSprite::initWithTexture(maskSprite->getTexture()))
    {
        return false;
    }
    m_onPosition = 0;
    // In the off position the boundary between the images, where the thumb is centred, lies half a
    // thumb from the left edge. With an on image 80 wide and a thumb 30 wide this is 15 - 80 =
    // -65, and the thumb's centre is at 80 - 65 = 15.
    m_offPosition = thumbSprite->getContentSize().width / 2 - onSprite->getContentSize().width;
    m_sliderXPosition = m_onPosition;

    setOnSprite(onSprite);
    setOffSprite(offSprite);
    setThumbSprite(thumbSprite);
    setOnLabel(onLabel);
    setOffLabel(offLabel);
    addChild(m_thumbSprite);

    // Must come before the content size and the first layout, which both read the mask's size.
    setMaskTexture(maskSprite->getTexture());

    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_ControlSwitch);
    CCAssertOrReturn(program != nullptr, "The shader cache has no switch mask program", false);
    setShaderProgram(program);

    m_textureLocation = static_cast<GLuint>(program->getUniformLocationForName("u_texture"));
    m_maskLocation = static_cast<GLuint>(program->getUniformLocationForName("u_mask"));
    CHECK_GL_ERROR_DEBUG();

    setContentSize(m_maskTexture->getContentSize());
    needsLayout();
    return true;
}

void CCControlSwitchSprite::updateTweenAction(float value, const char* key)
{
    CCLogDebug("key = %s, value = %f", key, value);
    // The key is not examined: any tween run on this sprite moves the slider, with a clamp and a
    // new render at each step.
    setSliderXPosition(value);
}

void CCControlSwitchSprite::draw()
{
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    getShaderProgram()->use();
    getShaderProgram()->setUniformsForBuiltins();

    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The strip goes to texture unit 0 and the mask to unit 1, matching the sampler uniforms set
    // beside each binding.
    ccGLBindTexture2DN(0, getTexture()->getName());
    glUniform1i(static_cast<GLint>(m_textureLocation), 0);

    ccGLBindTexture2DN(1, m_maskTexture->getName());
    glUniform1i(static_cast<GLint>(m_maskLocation), 1);

    const int stride = sizeof(ccV3F_C4B_T2F);
    const char* base = reinterpret_cast<const char*>(&m_sQuad.tl);
    // With no buffer bound, the attribute pointers below are read as addresses in client memory,
    // here the sprite's own quad.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, texCoords));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccV3F_C4B_T2F, colors));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    // Binding the mask left unit 1 active; later drawing code that binds to the current unit
    // relies on unit 0.
    ccGLActiveTexture(0);
}

void CCControlSwitchSprite::needsLayout()
{
    const CCSize onSize = m_onSprite->getContentSize();
    const CCSize offSize = m_offSprite->getContentSize();
    const float thumbWidth = m_thumbSprite->getContentSize().width;

    // With both images 80 wide and the slider at -65, the on image is centred at -25, the off
    // image at 55 and the thumb at 15.
    m_onSprite->setPosition(CCPoint(onSize.width / 2 + m_sliderXPosition, onSize.height / 2));
    m_offSprite->setPosition(CCPoint(onSize.width + offSize.width / 2 + m_sliderXPosition, offSize.height / 2));
    m_thumbSprite->setPosition(
        CCPoint(onSize.width + m_sliderXPosition, m_maskTexture->getContentSize().height / 2));
    if (m_onLabel)
    {
        // Labels are shifted away from the thumb, which covers the inner edge of both images: a
        // thumb 30 wide moves each by 5.
        m_onLabel->setPosition(CCPoint(m_onSprite->getPosition().x - thumbWidth / 6, onSize.height / 2));
    }
    if (m_offLabel)
    {
        m_offLabel->setPosition(CCPoint(m_offSprite->getPosition().x + thumbWidth / 6, offSize.height / 2));
    }

    if (!m_stripTexture)
    {
        const CCSize maskSize = m_maskTexture->getContentSize();
        m_stripTexture.set(this,
                           CCRenderTexture::create(static_cast<int>(maskSize.width), static_cast<int>(maskSize.height)),
                           "CCControlSwitchSprite::needsLayout");
        if (!m_stripTexture)
        {
            // The nodes have been moved but the sprite keeps its previous texture; the next layout
            // tries to create the strip again.
            return;
        }
    }
    // Cleared to the transparent black a new render texture starts with.
    m_stripTexture->beginWithClear(0, 0, 0, 0);
    // Labels are visited after both images so that they are drawn on top.
    m_onSprite->visit();
    m_offSprite->visit();
    if (m_onLabel)
    {
        m_onLabel->visit();
    }
    if (m_offLabel)
    {
        m_offLabel->visit();
    }
    m_stripTexture->end();

    setTexture(m_stripTexture->getSprite()->getTexture());
    // A render texture's rows run bottom to top, so without the flip the strip would appear upside
    // down.
    setFlipY(true);
}

void CCControlSwitchSprite::setSliderXPosition(float sliderXPosition)
{
    // The off position is the lower bound, as it is normally negative while on is 0. A change to
    // either bound takes effect at the next call.
    if (sliderXPosition <= m_offPosition)
    {
        sliderXPosition = m_offPosition;
    }
    else if (sliderXPosition >= m_onPosition)
    {
        sliderXPosition = m_onPosition;
    }
    m_sliderXPosition = sliderXPosition;
    needsLayout();
}

NS_CC_EXT_END
