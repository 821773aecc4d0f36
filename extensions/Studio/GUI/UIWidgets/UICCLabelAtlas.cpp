/*
 * Lets a char-map label exist before its image is known, using the inherited texture atlas pointer
 * as the switch between the two states. While it is null, setString only keeps the text and draw
 * does nothing; once setProperty has checked the image and handed it to initWithString, both pass
 * straight to the base class. Opacity takes a separate path that works in either state.
 */
#include "extensions/Studio/GUI/UIWidgets/UICCLabelAtlas.h"

#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace ui {

UICCLabelAtlas::UICCLabelAtlas() {}

UICCLabelAtlas::~UICCLabelAtlas() {}

UICCLabelAtlas* UICCLabelAtlas::create()
{
    UICCLabelAtlas* renderer = new UICCLabelAtlas();
    renderer->autorelease();
    return renderer;
}

// All checks come before initWithString, so a refused call leaves the old char map working. A text
// stored earlier by setString is not picked up here: the caller passes the text to show.
bool UICCLabelAtlas::setProperty(const std::string& string, const std::string& charMapFile, unsigned int itemWidth,
                                 unsigned int itemHeight, unsigned int startCharMap)
{
    if (charMapFile.empty())
    {
        CCLog("lantern: LabelAtlas: no char map file given");
        return false;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(charMapFile.c_str());
    if (!texture)
    {
        CCLog("lantern: LabelAtlas: cannot load the char map %s", charMapFile.c_str());
        return false;
    }
    const CCSize size = texture->getContentSize();
    if (itemWidth == 0 || itemHeight == 0 || itemWidth > size.width || itemHeight > size.height)
    {
        CCLog("lantern: LabelAtlas: the char map %s holds no %u x %u cell", charMapFile.c_str(), itemWidth,
              itemHeight);
        return false;
    }
    return initWithString(string.c_str(), texture, itemWidth, itemHeight, startCharMap);
}

void UICCLabelAtlas::setString(const char* label)
{
    if (!m_pTextureAtlas)
    {
        // Null becomes an empty text, since a std::string cannot be built from null.
        m_sString = label ? label : "";
        return;
    }
    CCLabelAtlas::setString(label);
}

void UICCLabelAtlas::draw()
{
    if (!m_pTextureAtlas)
        return;
    CCLabelAtlas::draw();
}

void UICCLabelAtlas::updateDisplayedOpacity(uint8_t opacity)
{
    // The atlas node's own opacity operation, without passing it on: the widget's value as it is.
    m_uDisplayedOpacity = m_uRealOpacity = opacity;
    // This must follow the opacity assignment, so that the colour is worked out again from its
    // unmodified value with the new opacity.
    if (m_bIsOpacityModifyRGB)
        setColor(m_tColorUnmodified);
}

}  // namespace ui
}  // namespace lantern
