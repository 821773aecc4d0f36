#ifndef LANTERN_SOURCES_APPDELEGATE_H
#define LANTERN_SOURCES_APPDELEGATE_H

#include <string>

#include "extensions/ProjectConfig/ProjectConfig.h"
#include "platform/CCApplication.h"

NS_CC_BEGIN
class CCLuaStack;
NS_CC_END

/** The game's application object: connects the director to the GL view, starts Lua and runs
 *  "scripts/main.lua". */
class AppDelegate : public lantern::CCApplication
{
public:
    AppDelegate();
    virtual ~AppDelegate();

    virtual bool applicationDidFinishLaunching() override;
    virtual void applicationDidEnterBackground() override;
    virtual void applicationWillEnterForeground() override;

    /** The start path as given to Lua: backslashes turned into "/". */
    static std::string normalizeStartPath(const std::string& path);
    /** The start script could not be found, or raised an error. */
    bool startScriptFailed() const { return m_startFailed; }
    lantern::CCLuaStack* luaStack() const { return m_stack; }

private:
    void runStartScript(lantern::CCLuaStack* stack, const std::string& path);

    lantern::CCLuaStack* m_stack = nullptr;
    ProjectConfig m_projectConfig;
    bool m_startFailed = false;
};

#endif
