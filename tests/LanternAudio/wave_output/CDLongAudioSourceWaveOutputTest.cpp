/*
 * Plays music for 400 ms muted and 400 ms unmuted through the wave device, then reads the written
 * mix back and looks for its first audible window. The engine lives in an inner scope so that it
 * is destroyed before the mix is read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LanternAudio/CDLongAudioSource.h"
#include "WaveOutput.h"
#include "support/AudioTestSupport.h"

using namespace LanternAudio;

namespace {

TEST(LongAudioSourceWaveOutputTest, MusicLoadedWhileMutedIsSilentUntilUnmuted)
{
    const std::string music = lantern::test::writeMusic("music.ogg", 0.5);
    {
        lantern::test::EnginePtr engine(new CDSoundEngine());
        engine->init();
        ASSERT_TRUE(engine->functioning());
        CDLongAudioSource* source = new CDLongAudioSource();
        source->setMute(true);
        source->load(music);
        source->setNumberOfLoops(-1);
        ASSERT_TRUE(source->play());
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        source->setMute(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        source->stop();
        source->release();
    }  // closing the device completes the file

    const std::vector<lantern::test::Window> mix = lantern::test::readMix(lantern::test::device().output());
    int firstLoud = -1;
    int loud = 0;
    for (size_t i = 0; i < mix.size(); ++i)
    {
        if (mix[i].left + mix[i].right < 1.0)
            continue;
        if (firstLoud < 0)
            firstLoud = static_cast<int>(i);
        ++loud;
    }
    // At 10 ms a window the muted part spans about 40 windows; 35 leaves some slack. A mix with no
    // loud window fails as well, since firstLoud stays -1.
    EXPECT_GE(firstLoud, 35);  // nothing in the muted first 400 ms
    EXPECT_GT(loud, 20);
}

}  // namespace
