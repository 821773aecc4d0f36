/*
 * Gives particle tests a known starting state and builds their input in memory: property lists,
 * base64 text, zlib streams and PNG bytes. The helpers chain, so an embedded texture is made by
 * passing PNG bytes through compression and then base64 before the text goes into a property list.
 * Setup must run the director's part first, because the clearing calls need its GL context.
 */
#ifndef LANTERN_TESTS_PARTICLE_NODES_PARTICLEFIXTURE_H
#define LANTERN_TESTS_PARTICLE_NODES_PARTICLEFIXTURE_H

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"
#include "particle_nodes/CCParticleSystem.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "shaders/CCShaderCache.h"
#include "support/DirectorFixture.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace test {

/** The director fixture with the surface cleared to black and rand seeded with 7. */
class ParticleFixture : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        // A fatal failure in the base setup only returns from that function, so without this check
        // the GL calls would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // A fixed seed makes every test start from the same random sequence, whatever ran before
        // it.
        srand(7);
    }

    /** Drains the frame's autorelease pool, as the director does after a frame. */
    static void drainPool() { CCPoolManager::sharedPoolManager()->pop(); }

    /** Every pixel of the surface, bottom row first. */
    static std::vector<unsigned char> frame()
    {
        // Four bytes per pixel of a 64 x 64 surface. A row is 256 bytes, a multiple of GL's
        // default pack alignment of 4, so rows follow each other without padding.
        std::vector<unsigned char> out(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    static void clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    /** A property list of string keys; numbers go in as real, everything else as string. */
    static std::string plist(const std::map<std::string, std::string>& values)
    {
        std::string out =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& kv : values)
        {
            char* end = nullptr;
            strtod(kv.second.c_str(), &end);
            // A number only if strtod consumed the whole text: "2.5" and "-1" become real, while
            // "yes" and "A===" stay strings. The empty text is excluded explicitly, since there
            // the end pointer also rests on the terminator.
            bool number = !kv.second.empty() && end && *end == '\0';
            // Keys and values are written without XML escaping, so they must not contain < or &.
            out += "  <key>" + kv.first + "</key><" + (number ? "real" : "string") + ">" + kv.second + "</" +
                   (number ? "real" : "string") + ">\n";
        }
        return out + "</dict>\n</plist>\n";
    }

    static std::string base64(const std::string& bytes)
    {
        static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        size_t i = 0;
        // Three bytes make 24 bits, cut into four digits of six: "Man" gives "TWFu". Adding to i,
        // and not subtracting from the unsigned size, keeps the test right for inputs shorter than
        // two bytes.
        for (; i + 2 < bytes.size(); i += 3)
        {
            // The casts to unsigned char stop bytes above 127 from being sign-extended over their
            // neighbours.
            unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
            out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], digits[v & 63]};
        }
        if (i + 1 == bytes.size())
        {
            // One byte left fills two digits and two pads: "M" gives "TQ==". Two bytes left give
            // three digits and one pad: "Ma" gives "TWE=".
            unsigned v = (unsigned char)bytes[i] << 16;
            out += {digits[v >> 18], digits[(v >> 12) & 63], '=', '='};
        }
        else if (i + 2 == bytes.size())
        {
            unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
            out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], '='};
        }
        return out;
    }

    static std::string zlibCompress(const std::string& bytes)
    {
        // The buffer starts at the worst-case size; compress2 then overwrites size with the length
        // actually used, and the string is cut to it.
        uLongf size = compressBound(bytes.size());
        std::string out(size, '\0');
        compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  bytes.size(), 9);
        out.resize(size);
        return out;
    }

    /** The bytes of a PNG of w x h pixels of one RGBA colour. */
    std::string pngBytes(int w, int h, unsigned int rgba)
    {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < w * h; i++)
        {
            // Red sits in the top byte and alpha in the lowest, so 0xFF8000FF becomes 255, 128, 0,
            // 255.
            pixels.insert(pixels.end(), {(unsigned char)(rgba >> 24), (unsigned char)(rgba >> 16),
                                         (unsigned char)(rgba >> 8), (unsigned char)rgba});
        }
        CCImage image;
        EXPECT_TRUE(image.initWithImageData(pixels.data(), (int)pixels.size(), kFmtRawData, w, h, 8));
        // Encoding goes through a file that each call overwrites, so the bytes are read back
        // before returning. The helper isn't static because it needs the fixture's directory.
        std::string path = dir.file("scratch.png");
        EXPECT_TRUE(image.saveToFile(path.c_str(), false));
        return readFile(path);
    }
};

}  // namespace test
}  // namespace lantern

#endif
