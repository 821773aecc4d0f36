/*
 * Shows text as a sprite: the string and its style are kept as fields, and rendering turns them
 * into the sprite's texture. The style covers font, box, alignment, shadow, stroke and fill
 * colour, and can be set piece by piece or passed as one ccFontDefinition. The create() overloads
 * mirror those of initWithString(), from a bare font up to a box with both alignments. The effect
 * setters take a flag that says whether the texture must follow the change.
 */
#ifndef LANTERN_LABEL_NODES_CCLABELTTF_H
#define LANTERN_LABEL_NODES_CCLABELTTF_H

#include <string>

#include "CCLabelProtocol.h"
#include "ccTypes.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

/** A sprite showing a text rendered by the platform's font engine. */
class CCLabelTTF : public CCSprite, public CCLabelProtocol
{
public:
    CCLabelTTF();
    virtual ~CCLabelTTF();

    static CCLabelTTF* create();
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    virtual bool init() override;
    bool initWithString(const char* string, const char* fontName, float fontSize);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    /* The record is taken by non-const reference, so the caller has to pass a named one and not a
       temporary. */
    bool initWithStringAndTextDefinition(const char* string, ccFontDefinition& textDefinition);

    virtual void setString(const char* label) override;
    virtual const char* getString(void) override;

    void setTextDefinition(ccFontDefinition* theDefinition);
    /** A new record of the label's style; the caller deletes it. */
    ccFontDefinition* getTextDefinition();

    /* mustUpdateTexture defaults to true here and in the four calls below, so a caller who sets
       several effects in a row and wants one update has to pass false on the earlier calls. */
    void enableShadow(const CCSize& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);
    void disableShadow(bool mustUpdateTexture = true);
    void enableStroke(const ccColor3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true);
    void setFontFillColor(const ccColor3B& tintColor, bool mustUpdateTexture = true);

    CCTextAlignment getHorizontalAlignment() { return m_hAlignment; }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCVerticalTextAlignment getVerticalAlignment() { return m_vAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment verticalAlignment);
    /* Returns a copy: changing the result does not change the label, which takes setDimensions(). */
    CCSize getDimensions() { return m_tDimensions; }
    void setDimensions(const CCSize& dim);
    float getFontSize() { return m_fFontSize; }
    void setFontSize(float fontSize);
    /* m_pFontName must point to a string by now. The returned text belongs to that string and is
       good until the name changes or the label dies. */
    const char* getFontName() { return m_pFontName->c_str(); }
    void setFontName(const char* fontName);

protected:
    bool updateTexture();
    void _updateWithTextDefinition(ccFontDefinition& textDefinition, bool mustUpdateTexture = true);
    ccFontDefinition _prepareTextDefinition(bool adjustForResolution = false);

    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment;
    CCVerticalTextAlignment m_vAlignment;
    std::string* m_pFontName;
    float m_fFontSize;
    std::string m_string;

    bool m_shadowEnabled;
    CCSize m_shadowOffset;
    float m_shadowOpacity;
    float m_shadowBlur;

    bool m_strokeEnabled;
    ccColor3B m_strokeColor;
    float m_strokeSize;

    ccColor3B m_textFillColor;
};

NS_CC_END

#endif
