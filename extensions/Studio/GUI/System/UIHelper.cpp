/*
 * Finds widgets by walking the child lists. Three of the searches share one recursive template and
 * differ only in the test they hand it; the search by relative name is a flat loop, since it
 * compares a value held in each child's layout parameter. A search without a match gives null.
 */
#include "extensions/Studio/GUI/System/UIHelper.h"

#include <cstring>

#include "cocoa/CCArray.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UIRelativeLayoutParameter.h"

namespace lantern {
namespace ui {

namespace {

/** The first widget of the tree, in pre-order, that matches. */
template <typename Match>
Widget* seek(Widget* root, const Match& match)
{
    if (!root)
        return nullptr;
    if (match(root))
        return root;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(root->getChildren(), obj)
    {
        // A child's whole subtree is searched before its next sibling: with children B and C under
        // A, and D under B, the order is A, B, D, C.
        if (Widget* found = seek(static_cast<Widget*>(obj), match))
            return found;
    }
    return nullptr;
}

}  // namespace

Widget* UIHelper::seekWidgetByTag(Widget* root, int tag)
{
    return seek(root, [tag](Widget* w) { return w->getTag() == tag; });
}

Widget* UIHelper::seekWidgetByName(Widget* root, const char* name)
{
    // strcmp must not be given a null pointer.
    if (!name)
        return nullptr;
    return seek(root, [name](Widget* w) { return std::strcmp(w->getName(), name) == 0; });
}

Widget* UIHelper::seekActionWidgetByActionTag(Widget* root, int tag)
{
    return seek(root, [tag](Widget* w) { return w->getActionTag() == tag; });
}

Widget* UIHelper::seekWidgetByRelativeName(Widget* root, const char* name)
{
    if (!root || !name)
        return nullptr;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(root->getChildren(), obj)
    {
        Widget* child = static_cast<Widget*>(obj);
        RelativeLayoutParameter* parameter =
            dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
        // A child without a relative parameter is passed over.
        if (parameter && std::strcmp(parameter->getRelativeName(), name) == 0)
            return child;
    }
    return nullptr;
}

}  // namespace ui
}  // namespace lantern
