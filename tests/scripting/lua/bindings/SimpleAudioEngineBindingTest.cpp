// The audio facade driven from Lua, observed on the player side.

#include <gtest/gtest.h>

#include <AL/al.h>

#include <string>

#include "LanternAudio/CDAudioManager.h"
#include "LanternAudio/CDLongAudioSource.h"
#include "LanternAudio/CDSoundEngine.h"
#include "LanternAudio/SimpleAudioEngine.h"
#include "LanternAudio/platform/SimpleAudioEngine.h"
#include "platform/linux/HostAudioSession.h"
#include "support/AudioTestSupport.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"

using namespace lantern;
using LanternAudio::SimpleAudioEngine;

namespace {

// These tests call the audio facade from Lua and check what arrives in C++: AL source states, the
// platform player's volumes and the music's loop count. SetUp gives every test a reset session and
// a Lua global "audio" holding the facade. Tests pass values in and out through Lua globals, and
// compare script results as comma-joined text, where an empty string from statements() means
// success.
class SimpleAudioEngineBindingTest : public test::LuaEngineFixture
{
protected:
    void SetUp() override
    {
        test::makeEngine();  // picks the null device for this process
        host::HostAudioSession::sharedInstance().reset();
        // The base installs Lua, so run() can only follow it.
        LuaEngineFixture::SetUp();
        run("audio = SimpleAudioEngine:sharedEngine()");
    }

    void TearDown() override
    {
        // The base first checks that the Lua stack is empty and uninstalls the engine; the audio
        // ends only afterwards.
        LuaEngineFixture::TearDown();
        SimpleAudioEngine::end();
    }

    /** The effect id a Lua global holds. */
    ALuint idOf(const char* name)
    {
        // The pop keeps the stack balanced, which TearDown checks. A global that is unset or not a
        // number reads as 0.
        lua_getglobal(L, name);
        const ALuint id = static_cast<ALuint>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return id;
    }
};

TEST_F(SimpleAudioEngineBindingTest, OneEngineOwnedFacadeWhateverLuaDrops)
{
    // Taken before any script runs, so the pointer can be compared after the collection below.
    SimpleAudioEngine* facade = SimpleAudioEngine::sharedEngine();
    // Self counts as argument 1, so a dot call without it fails at 1 and the first real argument
    // is 2. "end" is a Lua keyword, hence the bracket form; neither spelling is bound.
    const Case cases[] = {
        {"rawequal(audio, SimpleAudioEngine:sharedEngine()), luab.type(audio)", "true,SimpleAudioEngine"},
        {"SimpleAudioEngine.sharedEngine()", argError("sharedEngine", 1, "[no object]", "SimpleAudioEngine")},
        {"SimpleAudioEngine.pauseAllEffects()", argError("pauseAllEffects", 1, "[no object]", "SimpleAudioEngine")},
        {"audio:stopEffect('x')", argError("stopEffect", 2, "string", "number")},
        {"audio:setEffectsVolume()", argError("setEffectsVolume", 2, "[no object]", "number")},
        {"audio:playEffect('a.wav', 1)", argError("playEffect", 3, "number", "boolean")},
        {"audio.endToLua, audio['end']", "nil,nil"},
    };
    expectCases(std::begin(cases), std::end(cases));

    // Dropped and collected, the userdata takes the facade with it to nowhere: the next call
    // pushes the same facade anew, and it still works.
    run("audio = nil\ncollectgarbage('collect')\naudio = SimpleAudioEngine:sharedEngine()");
    EXPECT_EQ(SimpleAudioEngine::sharedEngine(), facade);
    lua_getglobal(L, "audio");
    EXPECT_EQ(luab_tousertype(L, -1, nullptr), static_cast<void*>(facade));
    lua_pop(L, 1);
    // eval takes an expression, so the statements sit in a function called on the spot.
    EXPECT_EQ("0.5", eval("(function() audio:setEffectsVolume(0.5) return audio:getEffectsVolume() end)()"));
}

TEST_F(SimpleAudioEngineBindingTest, AValueTakenBeforeTheEngineEndedStillWorks)
{
    run("component = CCComAudio:create(); audio:setEffectsVolume(0.25)");
    // Round 0 ends the audio through the component, passing self by hand because a keyword cannot
    // follow a colon. Round 1 ends it from C++, after round 0's volume calls have used the facade
    // again.
    for (int round = 0; round < 2; ++round)
    {
        if (round == 0)
            run("component['end'](component)");
        else
            SimpleAudioEngine::end();
        EXPECT_EQ(nullptr, LanternAudio::CDAudioManager::existingManager());
        // The old userdata must still be the one Lua gets for the facade, and must work. Setting
        // 0.5 differs from the 0.25 set at the start, so a stale volume would show.
        EXPECT_EQ("true,0.5", eval("rawequal(audio, SimpleAudioEngine:sharedEngine()), "
                                   "(function() audio:setEffectsVolume(0.5) return audio:getEffectsVolume() end)()"))
            << "round " << round;
    }
}

TEST_F(SimpleAudioEngineBindingTest, NilPathFailsTheFileLookupAndReachesNoPlayer)
{
    // Nil passes the binding's argument check as a path and fails later, in the file lookup, whose
    // assertion becomes a Lua error.
    const char* const calls[] = {
        "audio:preloadBackgroundMusic(nil)", "audio:playBackgroundMusic(nil, true)", "audio:playEffect(nil)",
        "audio:preloadEffect(nil)",          "audio:unloadEffect(nil)",
    };
    for (const char* call : calls)
        EXPECT_EQ("error: ASSERT FAILED ON LUA EXECUTE: CCFileUtils: Invalid path", statements(call)) << call;
    EXPECT_EQ("false", eval("audio:isBackgroundMusicPlaying()"));
}

TEST_F(SimpleAudioEngineBindingTest, VolumesReachThePlayerClamped)
{
    struct VolumeCase
    {
        const char* given;
        float expected;
    };
    // Values are clamped to 0 through 1: 2 gives 1 and -1 gives 0. The inner quotes make the last
    // one a Lua string, which is converted to a number.
    const VolumeCase cases[] = {{"2", 1.0f}, {"-1", 0.0f}, {"0.25", 0.25f}, {"'0.75'", 0.75f}};
    LanternAudio::platform::SimpleAudioEngine* player = LanternAudio::platform::SimpleAudioEngine::sharedEngine();
    for (const VolumeCase& c : cases)
    {
        const std::string v = c.given;
        EXPECT_EQ("", statements("audio:setBackgroundMusicVolume(" + v + ")\naudio:setEffectsVolume(" + v + ")"));
        EXPECT_FLOAT_EQ(player->backgroundMusicVolume(), c.expected) << v;
        EXPECT_FLOAT_EQ(player->effectsVolume(), c.expected) << v;
        // Both sides go through eval so that they are formatted alike: 0.25 becomes the literal
        // 0.250000, which Lua prints as 0.25 again.
        EXPECT_EQ(eval("audio:getBackgroundMusicVolume(), audio:getEffectsVolume()"),
                  eval(std::to_string(c.expected) + ", " + std::to_string(c.expected)))
            << v;
    }
}

TEST_F(SimpleAudioEngineBindingTest, EffectIdsRoundTripToTheirSources)
{
    const std::string effect = test::writeMusic("binding.wav", 0.5, false);
    // Handing the path over as a global avoids quoting it inside Lua source.
    lua_pushstring(L, effect.c_str());
    lua_setglobal(L, "path");
    // An omitted loop flag and an explicit nil both mean no looping.
    run("looped = audio:playEffect(path, true)\n"
        "once = audio:playEffect(path)\n"
        "plain = audio:playEffect(path, nil)");
    const ALuint looped = idOf("looped");
    // Fatal, because the checks below query this source.
    ASSERT_TRUE(alIsSource(looped));
    EXPECT_EQ(test::sourceInt(looped, AL_LOOPING), AL_TRUE);
    EXPECT_EQ(test::sourceInt(idOf("once"), AL_LOOPING), AL_FALSE);
    EXPECT_EQ(test::sourceInt(idOf("plain"), AL_LOOPING), AL_FALSE);

    struct Step
    {
        const char* call;
        ALint state;
    };
    // The order matters: each call starts from the state the previous one left, so a resume always
    // follows a pause.
    const Step steps[] = {{"audio:pauseEffect(looped)", AL_PAUSED},
                          {"audio:resumeEffect(looped)", AL_PLAYING},
                          {"audio:pauseAllEffects()", AL_PAUSED},
                          {"audio:resumeAllEffects()", AL_PLAYING},
                          {"audio:stopEffect(looped)", AL_STOPPED}};
    for (const Step& s : steps)
    {
        EXPECT_EQ("", statements(s.call)) << s.call;
        EXPECT_EQ(test::sourceInt(looped, AL_SOURCE_STATE), s.state) << s.call;
    }
    // Stopping "looped" by its id leaves "once" playing, resumed by the earlier call for all
    // effects.
    EXPECT_EQ(test::sourceInt(idOf("once"), AL_SOURCE_STATE), AL_PLAYING);
    run("audio:stopAllEffects()");
    EXPECT_EQ(test::sourceInt(idOf("once"), AL_SOURCE_STATE), AL_STOPPED);

    // A refused play gives the refusal id, which the id functions take harmlessly.
    EXPECT_EQ(std::to_string(LanternAudio::kCDPlayRefused),
              eval("(function() local id = audio:playEffect('/nonexistent/boom.wav')\n"
                   "audio:stopEffect(id) audio:pauseEffect(id) audio:resumeEffect(id)\n"
                   "return string.format('%d', id) end)()"));
    run("audio:preloadEffect(path)\naudio:unloadEffect(path)");
}

TEST_F(SimpleAudioEngineBindingTest, MusicLoopsOnlyWithTheFlag)
{
    const std::string music = test::writeMusic("binding.ogg", 1.0);
    lua_pushstring(L, music.c_str());
    lua_setglobal(L, "path");
    run("audio:preloadBackgroundMusic(path)");
    struct PlayCase
    {
        const char* call;
        int loops;
    };
    // A loop count of -1 goes with the true flag; without it, or with nil, the count is 0.
    const PlayCase cases[] = {{"audio:playBackgroundMusic(path)", 0},
                              {"audio:playBackgroundMusic(path, nil)", 0},
                              {"audio:playBackgroundMusic(path, true)", -1}};
    for (const PlayCase& c : cases)
    {
        EXPECT_EQ("", statements(c.call)) << c.call;
        EXPECT_EQ(LanternAudio::CDAudioManager::sharedManager()->backgroundMusic()->numberOfLoops(), c.loops) << c.call;
        EXPECT_EQ("true,true", eval("audio:isBackgroundMusicPlaying(), audio:willPlayBackgroundMusic()")) << c.call;
    }
    // These steps build on the music left playing above. The control calls return nothing, which
    // Lua turns into nil when another value follows, as in "nil,false".
    const Case steps[] = {
        {"audio:pauseBackgroundMusic(), audio:isBackgroundMusicPlaying()", "nil,false"},
        {"audio:resumeBackgroundMusic(), audio:isBackgroundMusicPlaying()", "nil,true"},
        {"audio:rewindBackgroundMusic(), audio:isBackgroundMusicPlaying()", "nil,true"},
        {"audio:stopBackgroundMusic(true), audio:isBackgroundMusicPlaying()", "nil,false"},
    };
    expectCases(std::begin(steps), std::end(steps));
    // The last step stopped the music, so it is started again to test stopping without the flag.
    run("audio:playBackgroundMusic(path)");
    EXPECT_EQ("nil,false", eval("audio:stopBackgroundMusic(), audio:isBackgroundMusicPlaying()"));
}

}  // namespace
