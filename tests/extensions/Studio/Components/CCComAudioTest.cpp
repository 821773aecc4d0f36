/*
 * Tests the audio component through the scene loader and by direct calls, with sound going to a
 * null device. Reading a background music entry already starts the music on the shared engine,
 * whereas an effect entry starts none. The engine outlives a single case, so the loop stops the
 * music before it loads an entry and detaches the component after the checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "LanternAudio/CDAudioManager.h"
#include "LanternAudio/CDLongAudioSource.h"
#include "LanternAudio/CDSoundEngine.h"
#include "LanternAudio/SimpleAudioEngine.h"
#include "extensions/Studio/Components/CCComAudio.h"
#include "extensions/Studio/Components/ComponentsFixture.h"
#include "platform/linux/HostAudioSession.h"
#include "support/AudioTestSupport.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;
using namespace LanternAudio;

namespace {

class ComAudioTest : public ComponentsFixture
{
protected:
    void SetUp() override
    {
        ComponentsFixture::SetUp();
        makeEngine();  // the null device for this process
        host::HostAudioSession::sharedInstance().reset();
        // Both sounds are copied into the scene's own directory, because the entries name them
        // without a path and getFile() is expected to return the full path there.
        dir.write("song.ogg", readFile(writeMusic("song.ogg", 1.0)));
        dir.write("boom.wav", readFile(writeMusic("boom.wav", 0.1, false)));
    }
    static SimpleAudioEngine* audio() { return SimpleAudioEngine::sharedEngine(); }
};

TEST_F(ComAudioTest, EntriesStartMusicOrPreloadEffectsWhileTheSceneIsRead)
{
    struct Case
    {
        const char* what;
        std::string entry;
        // The two forms disagree on some entries, such as an empty path, which attaches nothing
        // from JSON but a component without music from binary.
        bool jsonRead;
        bool binaryRead;
        bool music;  // playing once read
        // What isLoop() must return. The looping effect entry passes 1 and still expects false:
        // only background music takes its loop flag from the entry.
        bool loop;
    };
    const Case cases[] = {
        {"looping background music", sceneEntry("CCBackgroundAudio", "a", sceneFileData("song.ogg"), 1), true, true,
         true, true},
        {"background music once", sceneEntry("CCBackgroundAudio", "a", sceneFileData("song.ogg"), 0), true, true, true,
         false},
        {"looping effect", sceneEntry("CCComAudio", "a", sceneFileData("boom.wav"), 1), true, true, false, false},
        {"empty path", sceneEntry("CCBackgroundAudio", "a", sceneFileData("")), false, true, false, false},
        {"resource type 1", sceneEntry("CCComAudio", "a", sceneFileData("boom.wav", "", "1")), false, false, false,
         false},
        {"resource type null", sceneEntry("CCComAudio", "a", sceneFileData("boom.wav", "", "")), false, true, false,
         false},
        {"short entry", R"({"__type":"c","classname":"CCComAudio","name":"a","f3":0,"fileData":)"
                            + sceneFileData("boom.wav") + "}",
         true, false, false, false},
    };
    for (const Case& c : cases)
    {
        for (bool binary : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + ", " + form(binary));
            // Music left from the previous round would otherwise make the playing check below
            // meaningless.
            audio()->stopBackgroundMusic(true);
            CCNode* object = loadObject({c.entry}, binary);
            ASSERT_NE(nullptr, object);
            CCComAudio* a = dynamic_cast<CCComAudio*>(object->getComponent("a"));
            const bool read = binary ? c.binaryRead : c.jsonRead;
            EXPECT_EQ(read, a != nullptr);
            EXPECT_EQ(c.music && read, audio()->isBackgroundMusicPlaying());
            if (a == nullptr)
                continue;
            EXPECT_EQ(c.loop, a->isLoop());
            if (c.music)
            {
                // The flag must reach the music source too: -1 repeats without end, 0 plays once.
                EXPECT_EQ(c.loop ? -1 : 0, CDAudioManager::sharedManager()->backgroundMusic()->numberOfLoops());
            }
            const std::string file = a->getFile();
            // A component read from an entry with an empty path may have no file, so there is no
            // path to compare.
            if (!file.empty())
            {
                EXPECT_EQ(dir.path() + (c.music ? "/song.ogg" : "/boom.wav"), file);
            }
            object->removeComponent(a);
        }
    }
}

TEST_F(ComAudioTest, DetachingStopsAllSoundAndPlayingUsesTheOwnFile)
{
    CCNode* object = loadObject({sceneEntry("CCComAudio", "a", sceneFileData("boom.wav"))}, false);
    ASSERT_NE(nullptr, object);
    CCComAudio* a = dynamic_cast<CCComAudio*>(object->getComponent("a"));
    ASSERT_NE(nullptr, a);
    // playEffect() takes no arguments, so the loop flag must be set before it for the source to
    // loop.
    a->setLoop(true);
    const unsigned int effect = a->playEffect();
    EXPECT_NE(kCDPlayRefused, effect);
    EXPECT_EQ(AL_PLAYING, sourceInt(effect, AL_SOURCE_STATE));
    EXPECT_EQ(AL_TRUE, sourceInt(effect, AL_LOOPING));

    // Music that other code started stops too.
    audio()->playBackgroundMusic(dir.file("song.ogg").c_str(), true);
    // The component reports the shared engine's state, so it also sees music it did not start.
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    ASSERT_TRUE(object->removeComponent("a"));
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_NE(AL_PLAYING, sourceInt(effect, AL_SOURCE_STATE));
}

}  // namespace
