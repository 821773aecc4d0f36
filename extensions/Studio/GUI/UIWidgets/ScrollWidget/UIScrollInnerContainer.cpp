/*
 * Builds the container that a scroll view moves, and looks its layout size up afresh on each call,
 * so a resized parent counts at once and nothing is stored.
 */
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollInnerContainer.h"

#include "cocoa/ccCreateIfInit.h"

namespace lantern {
namespace ui {

ScrollInnerContainer::ScrollInnerContainer() {}

ScrollInnerContainer::~ScrollInnerContainer() {}

ScrollInnerContainer* ScrollInnerContainer::create()
{
    return ccCreateIfInit<ScrollInnerContainer>([](ScrollInnerContainer* c) { return c->init(); });
}

const CCSize& ScrollInnerContainer::getLayoutSize()
{
    if (Widget* parent = getWidgetParent())
        return parent->getSize();
    return getSize();
}

}  // namespace ui
}  // namespace lantern
