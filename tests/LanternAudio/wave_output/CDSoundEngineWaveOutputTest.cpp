/*
 * Plays tones through the wave device and judges the engine by the samples in the resulting file:
 * panning first, then silence at zero master gain. One helper builds an engine with a tone in
 * buffer 0, the other plays it for a set time, and the engine must be destroyed before the mix is
 * read. The last test makes the device fail to open and checks that the engine refuses to load or
 * play.
 */
#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "WaveOutput.h"
#include "support/AudioTestSupport.h"
#include "LanternAudio/CDSoundEngine.h"

using namespace LanternAudio;
namespace fs = std::filesystem;

namespace {

using lantern::test::device;
using lantern::test::readMix;
using lantern::test::Window;

// Uses EXPECT because the fatal ASSERT macros need a function returning void; after a failed step
// the engine is still returned.
lantern::test::EnginePtr toneEngine(const std::string& name)
{
    const std::string tone = device().file(name);
    EXPECT_TRUE(lantern::test::writeTone(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 44100, 1000.0));
    lantern::test::EnginePtr engine(new CDSoundEngine());
    engine->init();
    EXPECT_TRUE(engine->functioning());
    EXPECT_TRUE(engine->loadBuffer(0, tone.c_str()));
    return engine;
}

// Blocks the calling thread until the sound is stopped, so successive calls land one after the
// other in the mix.
void playFor(CDSoundEngine* engine, float pan, int milliseconds)
{
    const ALuint source = engine->playSound(0, 0, 1, pan, 1, true);
    EXPECT_NE(source, kCDPlayRefused);
    EXPECT_NE(source, kCDNoFreeSource);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    engine->stopSound(source);
}

TEST(SoundEngineWaveOutputTest, PannedToneLandsLeftThenRight)
{
    auto engine = toneEngine("pan.wav");
    playFor(engine.get(), -1, 300);
    playFor(engine.get(), 1, 300);
    engine.reset();  // closing the device completes the file

    int left = 0, right = 0, leftAfterRight = 0;
    for (const Window& w : readMix(device().output()))
    {
        if (w.left + w.right < 1.0)
            continue;  // silence, or the edge of a sound
        // The windows hold squared samples, so four times the energy is twice the amplitude. A
        // window nearer to balance counts for neither side.
        if (w.left > 4 * w.right)
        {
            ++left;
            if (right > 0)
                ++leftAfterRight;
        }
        else if (w.right > 4 * w.left)
        {
            ++right;
        }
    }
    // 300 ms is about 30 windows, of which more than half must be clearly on one side.
    EXPECT_GT(left, 15);
    EXPECT_GT(right, 15);
    EXPECT_EQ(leftAfterRight, 0);
}

TEST(SoundEngineWaveOutputTest, MasterGainZeroIsSilent)
{
    auto engine = toneEngine("quiet.wav");
    engine->setMasterGain(0);
    playFor(engine.get(), 0, 300);
    engine.reset();

    const std::vector<Window> mix = readMix(device().output());
    // An unreadable or empty mix would add up to zero energy and pass the check below, so its
    // length is checked first.
    EXPECT_GT(mix.size(), 20u);
    double energy = 0;
    for (const Window& w : mix)
        energy += w.left + w.right;
    EXPECT_LT(energy, 1e-6);
}

TEST(SoundEngineWaveOutputTest, WithoutADeviceTheEngineRefusesEverything)
{
    // The wave device cannot open when its output directory is missing.
    fs::remove_all(device().outputDir());
    CDSoundEngine* engine = new CDSoundEngine();
    engine->init();
    // Restored as soon as init has failed, so that the directory exists again for whatever runs
    // later in this process.
    fs::create_directories(device().outputDir());

    EXPECT_FALSE(engine->functioning());
    EXPECT_FALSE(engine->enabled());
    EXPECT_EQ(engine->sourceTotal(), 0);
    EXPECT_EQ(engine->openALContext(), nullptr);
    short samples[16] = {};
    EXPECT_FALSE(engine->loadBufferFromData(0, samples, AL_FORMAT_MONO16, sizeof samples, 44100));
    EXPECT_FALSE(engine->loadBuffer(0, device().file("pan.wav").c_str()));
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDPlayRefused);
    // Enabling the engine by hand must not get round the missing device.
    engine->setEnabled(true);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDPlayRefused);
    EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
    EXPECT_FALSE(engine->unloadBuffer(0));
    engine->stopAllSounds();
    engine->pauseAllSounds();
    engine->resumeAllSounds();
    engine->setMute(true);
    engine->setMute(false);
    const int groups[] = {4};
    engine->defineSourceGroups(groups, 1);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kCDPlayRefused);
    engine->release();
}

}  // namespace
