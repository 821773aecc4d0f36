#ifndef LANTERN_LABEL_NODES_CCLABELATLASSTATSFACTORY_H
#define LANTERN_LABEL_NODES_CCLABELATLASSTATSFACTORY_H

#include "CCStatsLabelFactory.h"

NS_CC_BEGIN

/** The director's statistics labels as character-atlas labels over the digits texture. */
class CCLabelAtlasStatsFactory : public CCStatsLabelFactory
{
public:
    static CCLabelAtlasStatsFactory* sharedFactory();

    CCNode* createLabel(const char* text, CCTexture2D* digits) override;
    void setLabelString(CCNode* label, const char* text) override;
};

NS_CC_END

#endif
