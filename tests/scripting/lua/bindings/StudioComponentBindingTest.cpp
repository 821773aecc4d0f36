// The Studio components from Lua: the attribute store's kinds and fixed defaults, the audio
// component's overloads over its stored file and loop flag, the controller's input-delegate
// part and the render component's node.

#include <gtest/gtest.h>

#include <AL/al.h>

#include "LanternAudio/SimpleAudioEngine.h"
#include "DirectorBindingFixture.h"
#include "support/AudioTestSupport.h"
#include "support/TestHelpers.h"

namespace lantern {
namespace test {
namespace {

class StudioComponentBindingTest : public DirectorBindingTest
{
};

TEST_F(StudioComponentBindingTest, AttributeKindsAndFixedDefaults)
{
    run("attr = CCComAttribute:create()\n"
        "attr:setInt('i', 7) attr:setFloat('f', 1.5) attr:setBool('b', true) attr:setCString('s', 'text')");
    const Case cases[] = {
        {"attr:getInt('i'), attr:getFloat('f'), attr:getBool('b'), attr:getCString('s')", "7,1.5,true,text"},
        // A value of another kind counts as absent.
        {"attr:getInt('s'), attr:getFloat('b'), attr:getBool('i'), attr:getCString('i')", "0,0,false,nil"},
        {"attr:getInt('none'), attr:getFloat('none'), attr:getBool('none'), attr:getCString('none')", "0,0,false,nil"},
        // The default is not the script's to choose.
        {"attr:getInt('none', 5)", argError("getInt", 3, "number", "[no object]")},
        {"attr:setInt('i', -2.7), attr:getInt('i')", "nil,-2"},
        {"CCComAttribute.getInt(CCComAudio:create(), 'i')", argError("getInt", 1, "CCComAudio", "const CCComAttribute")},
        {"luab.type(attr), attr.new, attr.delete", "CCComAttribute,nil,nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(StudioComponentBindingTest, AudioPlaysItsStoredFileWithItsLoopFlag)
{
    auto engine = makeEngine();  // the null device for this process
    TempDir dir;
    const std::string boom = dir.write("boom.wav", readFile(writeMusic("boom.wav", 0.1, false)));
    lua_pushstring(L, boom.c_str());
    lua_setglobal(L, "boom");
    run("audio = CCComAudio:create() audio:setFile(boom) audio:setLoop(true) effect = audio:playEffect()");
    lua_getglobal(L, "effect");
    const ALuint effect = static_cast<ALuint>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(AL_PLAYING, sourceInt(effect, AL_SOURCE_STATE));
    EXPECT_EQ(AL_TRUE, sourceInt(effect, AL_LOOPING));
    const Case cases[] = {
        {"audio:getFile() == boom, audio:isLoop()", "true,true"},
        // Preloading keeps the file and clears the loop flag.
        {"audio:preloadEffect(boom), audio:getFile() == boom, audio:isLoop()", "nil,true,false"},
        {"audio:stopEffect(effect + 0.9), audio:stopAllEffects()", "nil"},
        {"audio:playBackgroundMusic(boom, false, 1)", argError("playBackgroundMusic", 4, "number", "[no object]")},
        // A number passes as a file name.
        {"audio:playEffect(1, 2)", argError("playEffect", 3, "number", "boolean")},
        {"audio:stopBackgroundMusic('x')", argError("stopBackgroundMusic", 2, "string", "boolean")},
        {"audio:stopBackgroundMusic(true), audio:isBackgroundMusicPlaying()", "nil,false"},
    };
    expectCases(std::begin(cases), std::end(cases));
    run("audio = nil collectgarbage()");
    LanternAudio::SimpleAudioEngine::end();
}

TEST_F(StudioComponentBindingTest, ControllerAndRenderComponents)
{
    run("ctl = CCComController:create() node = CCSprite:create() render = CCComRender:create(node, 'r')");
    const Case cases[] = {
        {"ctl:isEnabled(), ctl:setEnabled(false), ctl:isEnabled()", "true,nil,false"},
        {"luab.type(ctl.__CCInputDelegate__), type(CCComController.new_local)", "CCInputDelegate,function"},
        {"CCComController:new():delete()", ""},
        {"luab.type(render:getNode()), render:getNode() == node", "CCSprite,true"},
        {"render:setNode(nil), render:getNode()", "nil,nil"},
        {"luab.type(CCComRender:create(nil, 'r')), CCComRender.new", "CCComRender,nil"},
        {"type(ctl.getOwner), ctl:getName()", "function,CCComController"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // A null self in the base-cast variable.
    run("dead = CCComController:new() dead:delete()");
    EXPECT_EQ("error: invalid 'self' in accessing variable '__CCInputDelegate__'", eval("dead.__CCInputDelegate__"));
}

}  // namespace
}  // namespace test
}  // namespace lantern
