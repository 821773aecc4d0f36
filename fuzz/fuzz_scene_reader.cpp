// Scene files from bytes: the first byte picks the form (bit 0: binary, else JSON), the attach
// type (bit 1: render node) and whether a script engine takes the triggers (bit 2); the rest is
// the file. Without an engine the triggers become native trigger objects. The environment
// variable FUZZ_SCENE_SCRIPT_ENGINE set to 0 or 1 fixes the engine choice for a whole run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Reader/SceneReader.h"
#include "extensions/Studio/Trigger/TriggerMng.h"
#include "fuzz/FuzzScratchFile.h"
#include "script_support/CCScriptSupport.h"

namespace {

using namespace lantern;

// Takes assertions and trigger text and does nothing else.
class QuietScriptEngine : public CCScriptEngineProtocol
{
public:
    void removeScriptObjectByCCObject(CCObject*) override {}
    int executeString(const char*) override { return 0; }
    int executeScriptFile(const char*) override { return 0; }
    int executeGlobalFunction(const char*, int) override { return 0; }
    int executeNodeEvent(CCNode*, int) override { return 0; }
    int executeNodeEnterFrameEvent(CCNode*, float) override { return 0; }
    int executeMenuItemEvent(CCMenuItem*) override { return 0; }
    int executeNotificationEvent(CCNotificationCenter*, const char*, CCObject*) override { return 0; }
    int executeCallFuncActionEvent(CCCallFunc*, CCObject*) override { return 0; }
    int executeSchedule(int, float, CCNode*) override { return 0; }
    int executeNodeTouchesEvent(CCNode*, int, CCSet*, int) override { return 0; }
    int executeNodeTouchEvent(CCNode*, int, CCTouch*, int) override { return 0; }
    int executeLayerKeypadEvent(CCLayer*, int) override { return 0; }
    int executeAccelerometerEvent(CCLayer*, CCAcceleration*) override { return 0; }
    int executeEvent(int, const char*, CCObject*, const char*) override { return 0; }
    bool handleAssert(const char*) override { return true; }
    bool parseConfig(ConfigType, const std::string& str) override
    {
        volatile size_t n = str.size();
        (void)n;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lantern::extension;
    if (size == 0)
        return 0;
    static const std::string binary = fuzz::scratchPath("fuzz_scene_reader", ".csb");
    static const std::string json = fuzz::scratchPath("fuzz_scene_reader", ".json");
    const std::string& path = (data[0] & 1) ? binary : json;
    if (!fuzz::writeScratchFile(path, data + 1, size - 1))
        return 0;
    static SceneReader* reader = new SceneReader();
    static const char* forced = std::getenv("FUZZ_SCENE_SCRIPT_ENGINE");
    const bool withEngine = forced != nullptr ? forced[0] == '1' : (data[0] & 4) != 0;
    CCScriptEngineManager* scripts = CCScriptEngineManager::sharedManager();
    if (withEngine)
        scripts->setScriptEngine(new QuietScriptEngine());
    CCNode* root = reader->createNodeWithSceneFile(path.c_str(), (data[0] & 2) ? ATTACH_RENDER_NODE : ATTACH_EMPTY_NODE);
    if (root != nullptr)
    {
        volatile CCNode* found = reader->getNodeByTag(7);
        (void)found;
    }
    scripts->removeScriptEngine();
    // The native triggers of each input go with it.
    TriggerMng::destroyInstance();
    CCPoolManager::sharedPoolManager()->pop();
    std::remove(path.c_str());
    return 0;
}
