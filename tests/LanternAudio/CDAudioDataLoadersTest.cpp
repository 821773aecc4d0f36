/*
 * Writes small sound files into a temporary directory, runs them through the three readers and
 * checks the sample bytes, OpenAL format and rate that come back. The PCM reader is held to a
 * narrow set of layouts, the converting reader to 16-bit output, and CDGetOpenALAudioData to its
 * choice between them by file extension. Most tests go through decode, which frees the samples and
 * keeps only the out-values, so a test that looks at the samples calls the reader itself. The
 * failure tests also capture standard output, because a refused file has to leave exactly one log
 * line that gives its path.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "support/AudioTestSupport.h"
#include "LanternAudio/CDAudioDataLoaders.h"
#include "support/TestHelpers.h"

using namespace LanternAudio;
using lantern::test::writeTone;

namespace {

// What one reader call left behind. The -1 start values are marks: a field still at -1 after a
// failed call shows that the reader did not write to it.
struct Decoded
{
    bool ok = false;
    ALsizei size = -1;
    ALenum format = -1;
    ALsizei rate = -1;
};

using Reader = void* (*)(const char*, ALsizei*, ALenum*, ALsizei*);

// Calls the reader with the addresses of the result's own fields, so its start values stay visible
// wherever the reader writes nothing. The samples belong to the caller and are released with
// std::free, which accepts the null of a failed load. Only whether there was a buffer is kept, not
// the buffer.
Decoded decode(Reader reader, const std::string& path)
{
    Decoded result;
    void* data = reader(path.c_str(), &result.size, &result.format, &result.rate);
    result.ok = data != nullptr;
    std::free(data);
    return result;
}

class AudioDataLoadersTest : public ::testing::Test
{
protected:
    // Creates a tone file in the test's directory and returns its path. It uses EXPECT_TRUE
    // because the fatal ASSERT macros need a function that returns void. A failed write therefore
    // still returns the path, and the test goes on with a file that may be absent.
    std::string tone(const std::string& name, int format, int channels, int rate, long frames)
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(writeTone(path, format, channels, rate, frames)) << name;
        return path;
    }

    // Googletest builds a new fixture object for each test, so each test has its own TempDir
    // object and names such as s24.wav can serve in several tests.
    lantern::test::TempDir dir;
};

TEST_F(AudioDataLoadersTest, PcmReaderTakesOnlyLittleEndianEightAndSixteenBitsUpToStereo)
{
    // The expected size is frames times channels times bytes per sample. With 1000 frames, 8-bit
    // mono gives 1000 bytes, 16-bit mono 2000 and 16-bit stereo 4000. The CAF row succeeds, so
    // this reader goes by the sample layout and not by a WAV container alone. Refused rows carry
    // zeros for format and size, which the loop does not compare.
    const struct
    {
        const char* name;
        int format;
        int channels;
        bool ok;
        ALenum alFormat;
        ALsizei size;
    } cases[] = {
        {"u8-mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, true, AL_FORMAT_MONO8, 1000},
        {"u8-stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, true, AL_FORMAT_STEREO8, 2000},
        {"s16-mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, true, AL_FORMAT_MONO16, 2000},
        {"s16-stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, true, AL_FORMAT_STEREO16, 4000},
        {"s16-stereo.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 2, true, AL_FORMAT_STEREO16, 4000},
        {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, false, 0, 0},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, false, 0, 0},
        {"s16-rifx.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1, false, 0, 0},
        {"s16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, false, 0, 0},
        {"six.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, false, 0, 0},
        {"adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, false, 0, 0},
        {"pcm.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        const Decoded d = decode(CDloadWaveAudioData, tone(c.name, c.format, c.channels, 22050, 1000));
        EXPECT_EQ(d.ok, c.ok) << c.name;
        if (c.ok)
        {
            EXPECT_EQ(d.format, c.alFormat) << c.name;
            EXPECT_EQ(d.size, c.size) << c.name;
            EXPECT_EQ(d.rate, 22050) << c.name;
        }
        else
        {
            EXPECT_EQ(d.size, -1) << c.name << ": out-values stay unwritten";
        }
    }
}

TEST_F(AudioDataLoadersTest, ConvertingReaderDeliversSixteenBitFramesOfAnyDecodableFile)
{
    // The source's sample width does not enter into the expected size, as the output has two bytes
    // per sample: tone.flac gives 44100 * 2 * 2 = 176400 bytes, and the 8-bit stereo file gives
    // 1000 * 2 * 2 = 4000, twice its own data. Six channels are refused, not mixed down.
    const struct
    {
        const char* name;
        int format;
        int channels;
        long frames;
        bool ok;
    } cases[] = {
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, true},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, true},
        {"tone24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 1000, true},
        {"tone.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 1000, true},
        {"tone-u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 1000, true},
        {"six.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 6, 1000, false},
    };
    for (const auto& c : cases)
    {
        const Decoded d = decode(CDloadCafAudioData, tone(c.name, c.format, c.channels, 44100, c.frames));
        EXPECT_EQ(d.ok, c.ok) << c.name;
        // A refused file has no format, size or rate to compare.
        if (!c.ok)
            continue;
        EXPECT_EQ(d.format, c.channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16) << c.name;
        EXPECT_EQ(d.size, c.frames * 2 * c.channels) << c.name;
        EXPECT_EQ(d.rate, 44100) << c.name;
    }
}

TEST_F(AudioDataLoadersTest, ExtensionChoosesTheReader)
{
    // A FLAC file only the converting reader takes; a 24-bit WAV likewise.
    const std::string flac = tone("src.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, 500);
    const std::string wav24 = tone("src24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 22050, 500);
    const std::string flacBytes = lantern::test::readFile(flac);
    const std::string wavBytes = lantern::test::readFile(wav24);
    // The names disagree with the contents on purpose: FLAC bytes go under WAV names or no
    // extension, and WAV bytes under other extensions. The result then shows which reader was
    // picked. Upper and mixed case count as WAV, a missing extension goes the same way, and the
    // dot in dir.d does not count because it belongs to the folder.
    const struct
    {
        const char* name;
        const std::string* bytes;
        bool pcmPath;
    } cases[] = {
        {"x.WAV", &flacBytes, true},
        {"x.Wav", &flacBytes, true},
        {"noextension", &flacBytes, true},
        {"dir.d/noextension", &flacBytes, true},
        {"x.caf", &wavBytes, false},
        {"x.mp3", &wavBytes, false},
        {"x.aif", &wavBytes, false},
    };
    for (const auto& c : cases)
    {
        const std::string path = dir.write(c.name, *c.bytes);
        const Decoded d = decode(CDGetOpenALAudioData, path);
        // The PCM reader refuses both files; the converting reader takes both.
        EXPECT_EQ(d.ok, !c.pcmPath) << c.name;
    }
}

TEST_F(AudioDataLoadersTest, BrokenAndMissingFilesFailCleanly)
{
    const std::string ogg = tone("full.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 44100);
    const std::string bytes = lantern::test::readFile(ogg);
    const std::string wav = tone("full.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 1000);
    const std::string wavBytes = lantern::test::readFile(wav);
    // Cut files have to fail as a whole. Half of the Ogg file still holds its beginning, yet no
    // partial sound is accepted, unlike the shortened WAV data in
    // TruncatedWaveDataGivesTheBytesPresent. The 20 bytes of header.wav end inside the fmt chunk,
    // before the sample rate at offset 24.
    const std::string paths[] = {
        dir.write("half.ogg", bytes.substr(0, bytes.size() / 2)),
        dir.write("head.ogg", bytes.substr(0, 200)),
        dir.write("empty.ogg", ""),
        dir.write("garbage.wav", std::string(300, '\x7f')),
        dir.write("header.wav", wavBytes.substr(0, 20)),
        dir.file("missing.wav"),
        dir.file("missing.ogg"),
    };
    for (const std::string& path : paths)
    {
        const Decoded d = decode(CDGetOpenALAudioData, path);
        EXPECT_FALSE(d.ok) << path;
        EXPECT_EQ(d.size, -1) << path;
    }
    // A null path gives null, and the null out-pointers beside it must not be written through.
    EXPECT_EQ(CDGetOpenALAudioData(nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(AudioDataLoadersTest, WideAndFloatSamplesAreConvertedToSixteenBitsOfTheirSound)
{
    // Samples the PCM reader refuses become 16-bit samples of the same tone, never silence.
    const struct
    {
        const char* name;
        int format;
        int channels;
    } cases[] = {
        {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1},
        {"s32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1},
        {"double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2},
        {"s32.wavex", SF_FORMAT_WAVEX | SF_FORMAT_PCM_32, 1},
        {"s16-rifx.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1},
        {"noextension", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1},
        {"float.caf", SF_FORMAT_CAF | SF_FORMAT_FLOAT, 2},
    };
    for (const auto& c : cases)
    {
        const std::string path = tone(c.name, c.format, c.channels, 22050, 1000);
        ALsizei size = -1;
        ALenum format = -1;
        ALsizei rate = -1;
        void* data = CDGetOpenALAudioData(path.c_str(), &size, &format, &rate);
        // The assertion ends the test on null, since the peak loop below would otherwise read
        // through that pointer.
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(format, c.channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16) << c.name;
        EXPECT_EQ(size, 1000 * 2 * c.channels) << c.name;
        EXPECT_EQ(rate, 22050) << c.name;
        const short* samples = static_cast<const short*>(data);
        int peak = 0;
        // The size counts bytes, so half of it is the number of 16-bit samples, with both channels
        // of a stereo file included. Widening to int before std::abs keeps -32768 in range. The
        // peak should lie near 32768 / 2 = 16384, which rules out both silence and samples whose
        // bytes were taken in the wrong order or width.
        for (ALsizei i = 0; i < size / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        // The tone's amplitude is half of full scale.
        EXPECT_NEAR(peak, 16384, 200) << c.name;
        std::free(data);
    }
}

TEST_F(AudioDataLoadersTest, EveryReaderRefusesPipesAndFoldersAtOnceAndNamesThem)
{
    const std::string fifo = dir.file("pipe.wav");
    // Opening a pipe for reading normally blocks until a writer opens the other end. A reader that
    // opened the path before checking its type would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.file("folder.ogg");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const struct
    {
        const char* name;
        Reader reader;
    } readers[] = {
        {"CDGetOpenALAudioData", CDGetOpenALAudioData},
        {"CDloadWaveAudioData", CDloadWaveAudioData},
        {"CDloadCafAudioData", CDloadCafAudioData},
    };
    const struct
    {
        const std::string* path;
        const char* cause;
    } files[] = {{&fifo, "not a regular file"}, {&folder, "a directory"}};
    for (const auto& r : readers)
    {
        for (const auto& f : files)
        {
            // A new capture for each call keeps the line count to one reader and one file.
            lantern::test::StdoutCapture capture;
            Decoded d;
            // The one-second limit turns a blocked open into a failed expectation. The lambda
            // fills d by reference, so d is declared before it.
            EXPECT_TRUE(lantern::test::returnsWithin(1.0, [&] { d = decode(r.reader, *f.path); }, fifo))
                << r.name << " " << *f.path;
            const std::vector<std::string> lines = capture.lines();
            EXPECT_FALSE(d.ok) << r.name << " " << *f.path;
            ASSERT_EQ(lines.size(), 1u) << r.name << " " << *f.path;
            EXPECT_EQ(lines[0].find("Lantern: cannot load sound " + *f.path + ": "), 0u) << lines[0];
            EXPECT_NE(lines[0].find(f.cause), std::string::npos) << lines[0];
        }
    }
}

TEST_F(AudioDataLoadersTest, EachFileThatCannotBeLoadedIsLoggedOnceWithItsCause)
{
    std::string wav = lantern::test::readFile(tone("ok.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 100));
    std::string zeroRate = wav;
    std::memset(&zeroRate[24], 0, 4);  // the fmt chunk's sample rate
    // The list is built before the loop, so the files are written outside the captures and only
    // the load itself can add to the counted lines.
    const struct
    {
        std::string path;
        const char* cause;
    } cases[] = {
        {dir.file("missing.wav"), "no such file"},
        {dir.write("empty.ogg", ""), ""},
        {dir.write("garbage.wav", std::string(300, '\x7f')), ""},
        {dir.write("zero-rate.wav", zeroRate), ""},
        {tone("six.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 22050, 100), "6 channels"},
        {tone("adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 22050, 1000), "compressed"},
    };
    for (const auto& c : cases)
    {
        lantern::test::StdoutCapture capture;
        EXPECT_FALSE(decode(CDGetOpenALAudioData, c.path).ok) << c.path;
        const std::vector<std::string> lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u) << c.path;
        EXPECT_EQ(lines[0].find("Lantern: cannot load sound " + c.path + ": "), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.cause), std::string::npos) << lines[0];
    }
    // The good file was written under the name ok.wav at the start of the test. Loading it must
    // print nothing at all.
    lantern::test::StdoutCapture quiet;
    EXPECT_TRUE(decode(CDGetOpenALAudioData, dir.file("ok.wav")).ok);
    EXPECT_EQ(quiet.finish(), "");
}

TEST_F(AudioDataLoadersTest, TruncatedWaveDataGivesTheBytesPresent)
{
    const std::string wav = tone("cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 1000);
    const std::string bytes = lantern::test::readFile(wav);
    // 1000 mono 16-bit frames are 2000 bytes of samples at the end of the file. Cutting 600 leaves
    // 1400, or 700 frames, while the header still announces 2000. The reported size has to follow
    // the bytes that are there.
    const std::string cut = dir.write("cut2.wav", bytes.substr(0, bytes.size() - 600));
    const Decoded d = decode(CDloadWaveAudioData, cut);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.size, 2000 - 600);
}

}  // namespace
