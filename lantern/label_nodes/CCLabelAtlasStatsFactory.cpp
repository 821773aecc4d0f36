/*
 * Builds statistics labels from a digits texture and changes their text later, through one shared
 * factory object.
 */
#include "label_nodes/CCLabelAtlasStatsFactory.h"

#include "cocoa/ccCreateIfInit.h"
#include "label_nodes/CCLabelAtlas.h"

NS_CC_BEGIN

CCLabelAtlasStatsFactory* CCLabelAtlasStatsFactory::sharedFactory()
{
    static CCLabelAtlasStatsFactory s_factory;
    return &s_factory;
}

CCNode* CCLabelAtlasStatsFactory::createLabel(const char* text, CCTexture2D* digits)
{
    return ccNewIfInit<CCLabelAtlas>([&](CCLabelAtlas* label) {
        // Must come before initWithString, which already fills the quads and reads this flag for
        // the cell size.
        label->setIgnoreContentScaleFactor(true);
        return label->initWithString(text, digits, 12, 32, '.');
    });
}

void CCLabelAtlasStatsFactory::setLabelString(CCNode* label, const char* text)
{
    // The cast is unchecked, so label must be a CCLabelAtlas.
    static_cast<CCLabelAtlas*>(label)->setString(text);
}

NS_CC_END
