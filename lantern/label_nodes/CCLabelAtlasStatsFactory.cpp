#include "label_nodes/CCLabelAtlasStatsFactory.h"

#include "label_nodes/CCLabelAtlas.h"

NS_CC_BEGIN

CCLabelAtlasStatsFactory* CCLabelAtlasStatsFactory::sharedFactory()
{
    static CCLabelAtlasStatsFactory s_factory;
    return &s_factory;
}

CCNode* CCLabelAtlasStatsFactory::createLabel(const char* text, CCTexture2D* digits)
{
    CCLabelAtlas* label = new CCLabelAtlas();
    label->setIgnoreContentScaleFactor(true);
    if (!label->initWithString(text, digits, 12, 32, '.'))
    {
        label->release();
        return nullptr;
    }
    return label;
}

void CCLabelAtlasStatsFactory::setLabelString(CCNode* label, const char* text)
{
    static_cast<CCLabelAtlas*>(label)->setString(text);
}

NS_CC_END
