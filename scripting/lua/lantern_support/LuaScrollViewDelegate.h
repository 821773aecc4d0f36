#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUASCROLLVIEWDELEGATE_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUASCROLLVIEWDELEGATE_H

#include "cocoa/CCObject.h"
#include "extensions/GUI/CCScrollView/CCScrollViewDelegate.h"

NS_CC_BEGIN

/**
 * Delegate of a plain scroll view driven from Lua: a scroll calls the view's kind 0 handler, a
 * zoom its kind 1 handler, each with the empty string, when the view holds one.
 *
 * It keeps no state (the handler ids live in the view), so one instance serves every view and
 * lives for the process: a script that replaces a view's user object cannot free the delegate
 * that the view still calls.
 */
class LuaScrollViewDelegate : public CCObject, public extension::CCScrollViewDelegate
{
public:
    static LuaScrollViewDelegate* shared();

    virtual void scrollViewDidScroll(extension::CCScrollView* view) override;
    virtual void scrollViewDidZoom(extension::CCScrollView* view) override;
};

NS_CC_END

#endif
