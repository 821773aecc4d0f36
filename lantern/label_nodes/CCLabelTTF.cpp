/*
 * Shows text as a sprite whose texture is the whole string drawn in a named font. The setters
 * store a value and, if it changed, can call updateTexture, which packs the stored values into a
 * font definition in pixels, draws a new texture from it and fits the sprite to the result. The
 * stored values are the source for each redraw; nothing is read back from the old texture. An init
 * method must run before the label is used, because the font name is allocated there.
 */
#include "label_nodes/CCLabelTTF.h"

#include <algorithm>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "platform/CCImage.h"
#include "shaders/CCShaderCache.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

namespace {

const float kDefaultFontSize = 12;

// A size the rasteriser can take: NaN and negatives become the default, the rest at most
// the rasteriser's largest.
float drawableFontSize(float size)
{
    // Comparisons of order with NaN are false, so the negated test catches NaN as well as
    // negatives, where size < 0 would let NaN through. Zero passes unchanged.
    if (!(size >= 0))
    {
        return kDefaultFontSize;
    }
    return std::min(size, static_cast<float>(CCImage::kMaxTextSize));
}

bool sameColor(const ccColor3B& a, const ccColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Builds a label with the initWithString overload that fits the arguments. The create functions
// below that use it pass six, so the fullest one is chosen.
template <typename... Args>
CCLabelTTF* createLabel(Args... args)
{
    return ccCreateIfInit<CCLabelTTF>([&](CCLabelTTF* label) { return label->initWithString(args...); });
}

}  // namespace

// The font name stays null until an init method allocates it. The label owns that string and frees
// it when the name is replaced or the label is destroyed.
CCLabelTTF::CCLabelTTF()
    : m_tDimensions(0, 0), m_hAlignment(kCCTextAlignmentCenter), m_vAlignment(kCCVerticalTextAlignmentTop),
      m_pFontName(nullptr), m_fFontSize(0), m_shadowEnabled(false), m_shadowOffset(0, 0), m_shadowOpacity(0),
      m_shadowBlur(0), m_strokeEnabled(false), m_strokeSize(0)
{
    m_strokeColor.r = m_strokeColor.g = m_strokeColor.b = 0;
    m_textFillColor.r = m_textFillColor.g = m_textFillColor.b = 255;
}

CCLabelTTF::~CCLabelTTF()
{
    CC_SAFE_DELETE(m_pFontName);
}

CCLabelTTF* CCLabelTTF::create()
{
    return ccCreateIfInit<CCLabelTTF>([&](CCLabelTTF* label) { return label->init(); });
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize)
{
    // Labels made this way start centred, while the three-argument initWithString starts
    // left-aligned.
    return createLabel(string, fontName, fontSize, CCSize(0, 0), kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment)
{
    return createLabel(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment)
{
    return createLabel(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

bool CCLabelTTF::init()
{
    // On a new label the empty text equals m_string, so setString returns early and no texture is
    // drawn until a text is set.
    return initWithString("", "Helvetica", kDefaultFontSize);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize)
{
    return initWithString(string, fontName, fontSize, CCSize(0, 0), kCCTextAlignmentLeft,
                          kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment)
{
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment)
{
    if (!CCSprite::init())
    {
        return false;
    }
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    m_tDimensions = CCSize(dimensions.width, dimensions.height);
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    delete m_pFontName;
    m_pFontName = new std::string(fontName ? fontName : "");
    m_fFontSize = drawableFontSize(fontSize);
    // Comes last, because the drawing it starts reads the fields set above.
    setString(string);
    return true;
}

bool CCLabelTTF::initWithStringAndTextDefinition(const char* string, ccFontDefinition& textDefinition)
{
    if (!CCSprite::init())
    {
        return false;
    }
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    // Passing false puts off the drawing, which setString does once the text is known.
    _updateWithTextDefinition(textDefinition, false);
    setString(string);
    return true;
}

void CCLabelTTF::setString(const char* string)
{
    CCAssertOrReturn(string != nullptr, "Invalid string");
    // The same text is not drawn again, which saves building a texture. A change to an empty text
    // does go through updateTexture.
    if (m_string.compare(string) != 0)
    {
        m_string = string;
        updateTexture();
    }
}

const char* CCLabelTTF::getString(void)
{
    return m_string.c_str();
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment)
{
    if (alignment != m_hAlignment)
    {
        m_hAlignment = alignment;
        // An empty label just stores the value, and the next text passed to setString is drawn
        // with it. The four setters below follow the same rule.
        if (!m_string.empty())
        {
            updateTexture();
        }
    }
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment verticalAlignment)
{
    if (verticalAlignment != m_vAlignment)
    {
        m_vAlignment = verticalAlignment;
        if (!m_string.empty())
        {
            updateTexture();
        }
    }
}

void CCLabelTTF::setDimensions(const CCSize& dim)
{
    if (dim.width != m_tDimensions.width || dim.height != m_tDimensions.height)
    {
        m_tDimensions = dim;
        if (!m_string.empty())
        {
            updateTexture();
        }
    }
}

void CCLabelTTF::setFontSize(float fontSize)
{
    // Adjusted before the comparison, as a NaN would differ from the stored size on each call and
    // cause a redraw. A size of -3 becomes 12.
    fontSize = drawableFontSize(fontSize);
    if (m_fFontSize != fontSize)
    {
        m_fFontSize = fontSize;
        if (!m_string.empty())
        {
            updateTexture();
        }
    }
}

void CCLabelTTF::setFontName(const char* fontName)
{
    if (!fontName)
    {
        return;
    }
    // m_pFontName is dereferenced here, so the label must be initialised first.
    if (m_pFontName->compare(fontName) != 0)
    {
        delete m_pFontName;
        m_pFontName = new std::string(fontName);
        if (!m_string.empty())
        {
            updateTexture();
        }
    }
}

bool CCLabelTTF::updateTexture()
{
    ccFontDefinition def = _prepareTextDefinition(true);
    // The lambda always returns true, so the result of drawing the text does not decide whether
    // the texture is kept.
    CCTexture2D* tex = ccCreateIfInit<CCTexture2D>([&](CCTexture2D* p) {
        p->initWithString(m_string.c_str(), &def);
        return true;
    });
    setTexture(tex);
    // The sprite's rectangle has to follow the new texture, or it would keep the size of the
    // previous text.
    CCRect rect(0, 0, 0, 0);
    rect.size = tex->getContentSize();
    setTextureRect(rect);
    return true;
}

void CCLabelTTF::enableShadow(const CCSize& shadowOffset, float shadowOpacity, float shadowBlur,
                              bool mustUpdateTexture)
{
    // Turning the shadow on counts as a change even when its values match the stored ones. With
    // mustUpdateTexture false the values wait for the next updateTexture, which lets a caller
    // change several settings for one drawing.
    bool valueChanged = !m_shadowEnabled;
    m_shadowEnabled = true;
    if (m_shadowOffset.width != shadowOffset.width || m_shadowOffset.height != shadowOffset.height)
    {
        m_shadowOffset = shadowOffset;
        valueChanged = true;
    }
    if (m_shadowOpacity != shadowOpacity)
    {
        m_shadowOpacity = shadowOpacity;
        valueChanged = true;
    }
    if (m_shadowBlur != shadowBlur)
    {
        m_shadowBlur = shadowBlur;
        valueChanged = true;
    }
    if (valueChanged && mustUpdateTexture)
    {
        updateTexture();
    }
}

void CCLabelTTF::disableShadow(bool mustUpdateTexture)
{
    // The offset, opacity and blur are kept, but _prepareTextDefinition leaves them out while the
    // flag is off.
    if (m_shadowEnabled)
    {
        m_shadowEnabled = false;
        if (mustUpdateTexture)
        {
            updateTexture();
        }
    }
}

void CCLabelTTF::enableStroke(const ccColor3B& strokeColor, float strokeSize, bool mustUpdateTexture)
{
    bool valueChanged = !m_strokeEnabled;
    m_strokeEnabled = true;
    if (!sameColor(m_strokeColor, strokeColor))
    {
        m_strokeColor = strokeColor;
        valueChanged = true;
    }
    if (m_strokeSize != strokeSize)
    {
        m_strokeSize = strokeSize;
        valueChanged = true;
    }
    if (valueChanged && mustUpdateTexture)
    {
        updateTexture();
    }
}

void CCLabelTTF::disableStroke(bool mustUpdateTexture)
{
    if (m_strokeEnabled)
    {
        m_strokeEnabled = false;
        if (mustUpdateTexture)
        {
            updateTexture();
        }
    }
}

void CCLabelTTF::setFontFillColor(const ccColor3B& tintColor, bool mustUpdateTexture)
{
    if (!sameColor(m_textFillColor, tintColor))
    {
        m_textFillColor = tintColor;
        if (mustUpdateTexture)
        {
            updateTexture();
        }
    }
}

void CCLabelTTF::setTextDefinition(ccFontDefinition* theDefinition)
{
    if (theDefinition)
    {
        _updateWithTextDefinition(*theDefinition, true);
    }
}

// Returns a new object that the caller must delete. Its sizes are unscaled, so handing it back to
// setTextDefinition does not multiply them by the scale factor.
ccFontDefinition* CCLabelTTF::getTextDefinition()
{
    return new ccFontDefinition(_prepareTextDefinition(false));
}

void CCLabelTTF::_updateWithTextDefinition(ccFontDefinition& textDefinition, bool mustUpdateTexture)
{
    m_tDimensions = CCSize(textDefinition.m_dimensions.width, textDefinition.m_dimensions.height);
    m_hAlignment = textDefinition.m_alignment;
    m_vAlignment = textDefinition.m_vertAlignment;
    delete m_pFontName;
    m_pFontName = new std::string(textDefinition.m_fontName);
    m_fFontSize = drawableFontSize(static_cast<float>(textDefinition.m_fontSize));

    const ccFontShadow& shadow = textDefinition.m_shadow;
    if (shadow.m_shadowEnabled)
    {
        // The helpers get false so that one drawing at the end covers all the changes.
        enableShadow(shadow.m_shadowOffset, shadow.m_shadowOpacity, shadow.m_shadowBlur, false);
    }
    const ccFontStroke& stroke = textDefinition.m_stroke;
    if (stroke.m_strokeEnabled)
    {
        enableStroke(stroke.m_strokeColor, stroke.m_strokeSize, false);
    }
    setFontFillColor(textDefinition.m_fontFillColor, false);

    if (mustUpdateTexture)
    {
        updateTexture();
    }
}

ccFontDefinition CCLabelTTF::_prepareTextDefinition(bool adjustForResolution)
{
    ccFontDefinition def;
    float s = adjustForResolution ? CCDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
    // The limit is applied again because scaling can push the size past it. The cast then drops
    // the fraction: 12.3 at scale 2 is 24.6 and gives 24.
    def.m_fontSize = static_cast<int>(drawableFontSize(m_fFontSize * s));
    def.m_fontName = *m_pFontName;
    def.m_alignment = m_hAlignment;
    def.m_vertAlignment = m_vAlignment;
    def.m_dimensions = CCSize(m_tDimensions.width * s, m_tDimensions.height * s);

    if (m_strokeEnabled)
    {
        def.m_stroke.m_strokeEnabled = true;
        def.m_stroke.m_strokeColor = m_strokeColor;
        def.m_stroke.m_strokeSize = m_strokeSize * s;
    }
    else
    {
        def.m_stroke.m_strokeEnabled = false;
    }

    if (m_shadowEnabled)
    {
        def.m_shadow.m_shadowEnabled = true;
        // Blur and opacity are passed on unscaled, while the offset is a length: 2 by -2 at scale
        // 2 becomes 4 by -4.
        def.m_shadow.m_shadowBlur = m_shadowBlur;
        def.m_shadow.m_shadowOpacity = m_shadowOpacity;
        def.m_shadow.m_shadowOffset = CCSize(m_shadowOffset.width * s, m_shadowOffset.height * s);
    }
    else
    {
        def.m_shadow.m_shadowEnabled = false;
    }

    def.m_fontFillColor = m_textFillColor;
    return def;
}

NS_CC_END
