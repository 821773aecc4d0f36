#ifndef LANTERN_TESTS_MENU_NODES_MENUFIXTURE_H
#define LANTERN_TESTS_MENU_NODES_MENUFIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "menu_nodes/CCMenuItem.h"
#include "support/RecordingScriptEngine.h"
#include "tests/lantern/layers_scenes_transitions_nodes/WindowSize.h"

namespace lantern {
namespace test {

/** A selector target that logs "<name>:<item tag>" for every activation, with the log shared
 *  with the script listeners' calls. */
class MenuCallee : public CCObject
{
public:
    explicit MenuCallee(std::vector<std::string>& log) : m_log(log) {}
    void clicked(CCObject* sender)
    {
        m_log.push_back("selector:" + std::to_string(static_cast<CCNode*>(sender)->getTag()));
        if (onClick)
            onClick(static_cast<CCMenuItem*>(sender));
    }
    std::function<void(CCMenuItem*)> onClick;

private:
    std::vector<std::string>& m_log;
};

/** A 480 x 320 window, a recording script engine whose menu-item calls join the log, and items
 *  that call the callee and have one script listener. */
class MenuFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useWindow(480, 320);
        engine = RecordingScriptEngine::install();
        engine->acceptAsserts = true;
        engine->onCall = [this](const RecordingScriptEngine::Call& c) {
            if (c.name == "executeMenuItemEvent")
            {
                log.push_back("script:" + std::to_string(reinterpret_cast<CCNode*>(c.object)->getTag()));
                if (onScript)
                    onScript(reinterpret_cast<CCMenuItem*>(c.object));
            }
        };
    }
    void TearDown() override
    {
        CCDirector::sharedDirector()->getActionManager()->removeAllActions();
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    /** A plain item of that tag and size, at a position in its menu. */
    CCMenuItem* item(int tag, float x, float y, float w = 40, float h = 20)
    {
        CCMenuItem* i = CCMenuItem::create(&callee, menu_selector(MenuCallee::clicked));
        i->setTag(tag);
        i->setContentSize(CCSize(w, h));
        i->setPosition(CCPoint(x, y));
        i->addScriptEventListener(MENU_ITEM_CLICKED_EVENT, 1);
        return i;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    RecordingScriptEngine* engine = nullptr;
    std::vector<std::string> log;
    MenuCallee callee{log};
    std::function<void(CCMenuItem*)> onScript;
};

typedef std::vector<std::string> Log;

}  // namespace test
}  // namespace lantern

#endif
