#ifndef LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCSCROLLVIEWDELEGATE_H
#define LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCSCROLLVIEWDELEGATE_H

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCScrollView;

/** Told by a scroll view after its container moved or was scaled. */
class CCScrollViewDelegate
{
public:
    virtual ~CCScrollViewDelegate() {}
    virtual void scrollViewDidScroll(CCScrollView* view) = 0;
    virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};

NS_CC_EXT_END

#endif
