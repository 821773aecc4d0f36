#ifndef LANTERN_LABEL_NODES_CCLABELBMFONT_H
#define LANTERN_LABEL_NODES_CCLABELBMFONT_H

#include <string>
#include <vector>

#include "CCLabelProtocol.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "sprite_nodes/CCSpriteBatchNode.h"

NS_CC_BEGIN

#define kCCLabelAutomaticWidth -1

/** A text drawn with a bitmap font, one glyph sprite per character, in one batch. */
class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol
{
public:
    CCLabelBMFont();
    virtual ~CCLabelBMFont();

    static void purgeCachedData();

    static CCLabelBMFont* create();
    static CCLabelBMFont* create(const char* str, const char* fntFile, float width = kCCLabelAutomaticWidth,
                                 CCTextAlignment alignment = kCCTextAlignmentLeft,
                                 CCPoint imageOffset = CCPointZero);

    virtual bool init() override;
    bool initWithString(const char* str, const char* fntFile, float width = kCCLabelAutomaticWidth,
                        CCTextAlignment alignment = kCCTextAlignmentLeft, CCPoint imageOffset = CCPointZero);

    void createFontChars();

    virtual void setString(const char* newString) override;
    virtual void setString(const char* newString, bool needUpdateLabel);
    virtual const char* getString(void) override;
    virtual void setCString(const char* label);
    virtual void updateLabel();
    virtual void setAlignment(CCTextAlignment alignment);
    virtual void setWidth(float width);
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);
    virtual void setString(unsigned short* newString, bool needUpdateLabel);

    using CCNode::setScale;
    virtual void setScale(float scale) override;
    virtual void setScaleX(float scaleX) override;
    virtual void setScaleY(float scaleY) override;
    virtual void setAnchorPoint(const CCPoint& var) override;

    void setFntFile(const char* fntFile);
    const char* getFntFile() { return m_sFntFile.c_str(); }
    CCBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }

    int kerningAmountForFirst(unsigned short first, unsigned short second);

protected:
    /** The glyph sprites of character positions 0 to count - 1, in one walk over the children:
     *  for each position the first sprite child tagged with it, or null (a foreign child is
     *  not one). */
    std::vector<CCSprite*> glyphsUpTo(size_t count);
    /** The texture of the configuration's glyph image, or null with a log line naming the font
     *  file when the configuration names none. */
    static CCTexture2D* atlasTextureOf(CCBMFontConfiguration* configuration, const char* fntFile);

    unsigned short* m_sString;
    std::string m_sFntFile;
    unsigned short* m_sInitialString;
    std::string m_sInitialStringUTF8;
    CCTextAlignment m_pAlignment;
    float m_fWidth;
    CCOwned<CCBMFontConfiguration> m_pConfiguration{this};
    bool m_bLineBreakWithoutSpaces;
    CCPoint m_tImageOffset;
};

NS_CC_END

#endif
