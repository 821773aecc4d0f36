/*
 * Passes a scroll view's scroll and zoom notices to the script handler the view holds for that
 * kind. Both go through callHandler, which drops the notice when the view is null, the handler id
 * is 0 or no script engine runs.
 */
#include "scripting/lua/lantern_support/LuaScrollViewDelegate.h"

#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

namespace {

void callHandler(extension::CCScrollView* view, int kind)
{
    if (!view)
        return;
    const int handler = view->getScriptHandler(kind);
    if (handler == 0)
        return;
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
        engine->executeEvent(handler, "", nullptr, nullptr);
}

}  // namespace

LuaScrollViewDelegate* LuaScrollViewDelegate::shared()
{
    // Created on the first call and not deleted at exit.
    static LuaScrollViewDelegate* instance = new LuaScrollViewDelegate();
    return instance;
}

void LuaScrollViewDelegate::scrollViewDidScroll(extension::CCScrollView* view)
{
    callHandler(view, extension::CCScrollView::kScrollViewScroll);
}

void LuaScrollViewDelegate::scrollViewDidZoom(extension::CCScrollView* view)
{
    callHandler(view, extension::CCScrollView::kScrollViewZoom);
}

NS_CC_END
