#include "extensions/Studio/GUI/Layouts/UILayout.h"

#include "cocoa/ccCreateIfInit.h"

namespace lantern {
namespace ui {

Layout::Layout() : _clippingEnabled(false) { _widgetType = WidgetTypeContainer; }

Layout::~Layout() {}

Layout* Layout::create()
{
    return ccCreateIfInit<Layout>([](Layout* l) { return l->init(); });
}

bool Layout::init()
{
    if (!Widget::init())
        return false;
    ignoreContentAdaptWithSize(false);
    setSize(CCSizeZero);
    setAnchorPoint(CCPointZero);
    return true;
}

bool Layout::hitTest(const CCPoint& pt)
{
    const CCPoint local = convertToNodeSpace(pt);
    return local.x >= 0 && local.x <= _size.width && local.y >= 0 && local.y <= _size.height;
}

std::string Layout::getDescription() const { return "Layout"; }

Widget* Layout::createCloneInstance() { return Layout::create(); }

void Layout::copySpecialProperties(Widget* model)
{
    if (Layout* layout = dynamic_cast<Layout*>(model))
        setClippingEnabled(layout->_clippingEnabled);
}

void Layout::setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }

bool Layout::isClippingEnabled() { return _clippingEnabled; }

}  // namespace ui
}  // namespace lantern
