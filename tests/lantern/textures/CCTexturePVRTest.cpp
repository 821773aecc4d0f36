/*
 * Builds small PVR and PKM files byte by byte, some wrapped in CCZ or gzip, and loads them through
 * CCTexture2D or CCTexturePVR. The builders return bytes, a temporary directory turns them into a
 * path, and the loader gets that path. Loaded pictures are drawn and read back by quadrant;
 * refused files are judged by the return value and the text printed meanwhile.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "textures/CCTexture2D.h"
#include "textures/CCTexturePVR.h"
#include "TextureTestSupport.h"

using namespace lantern;
using lantern::test::Rgba;
using lantern::test::StdoutCapture;
using lantern::test::TempDir;

namespace {

// Writes v lowest byte first whatever the host's byte order: 0x12 at offset 16 gives 12 00 00 00.
// The string must already reach at + 4, since indexing does not grow it.
void put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A version 2 file: header, then dataLength declared and the given level bytes.
std::string pvr2(uint32_t code, uint32_t w, uint32_t h, const std::string& levels, uint32_t dataLength,
                 uint32_t alphaMask = 0xFF000000u)
{
    // Header fields not set below stay zero. dataLength is a parameter of its own, so a case can
    // declare a length that disagrees with the bytes in levels.
    std::string s(52, '\0');
    put32(s, 0, 52);
    put32(s, 4, h);
    put32(s, 8, w);
    put32(s, 16, code);
    put32(s, 20, dataLength);
    put32(s, 40, alphaMask);
    s.replace(44, 4, "PVR!");
    return s + levels;
}

std::string pvr3(uint64_t format, uint32_t w, uint32_t h, uint32_t mipmaps, const std::string& levels,
                 uint32_t metadata = 0)
{
    std::string s(52, '\0');
    s[0] = 'P';
    s[1] = 'V';
    s[2] = 'R';
    s[3] = 3;
    // The 64-bit format goes in low word first, so a small code such as 3 leaves the high word at
    // offset 12 zero.
    put32(s, 8, static_cast<uint32_t>(format));
    put32(s, 12, static_cast<uint32_t>(format >> 32));
    put32(s, 24, h);
    put32(s, 28, w);
    put32(s, 44, mipmaps);
    put32(s, 48, metadata);
    return s + levels;
}

std::string ccz(const std::string& plain)
{
    uLongf len = compressBound(plain.size());
    std::string out(len, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &len, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
    out.resize(len);
    std::string header = "CCZ!";
    // The explicit count of 8 is needed because the literal starts with a zero byte and would
    // otherwise end there.
    header += std::string("\0\0\0\2\0\0\0\0", 8);
    // The unpacked size goes highest byte first, unlike put32: 68 bytes (52 of header, 16 of
    // texels) become 00 00 00 44.
    for (int i = 3; i >= 0; --i) header += static_cast<char>((plain.size() >> (8 * i)) & 0xFF);
    return header + out;
}

std::string gzipFile(const std::string& path, const std::string& plain)
{
    gzFile f = gzopen(path.c_str(), "wb");
    gzwrite(f, plain.data(), static_cast<unsigned>(plain.size()));
    // Closing writes out what zlib still buffers, so the file is complete before its path reaches
    // a loader.
    gzclose(f);
    return path;
}

// Four RGBA texels: red, green, blue, white.
const std::string kRGBA2x2("\xFF\0\0\xFF\0\xFF\0\xFF\0\0\xFF\xFF\xFF\xFF\xFF\xFF", 16);
// Four RGB565 texels: the same colours.
const std::string kRGB5652x2("\x00\xF8\xE0\x07\x1F\x00\xFF\xFF", 8);
const uint64_t kV3RGBA8888 = 0x0808080861626772ULL;
const uint64_t kV3RGB565 = 0x0005060500626772ULL;

class TexturePVRTest : public lantern::test::TextureTest
{
protected:
    TempDir dir;
};

TEST_F(TexturePVRTest, UncompressedFilesOfBothVersionsLoadPlainOrWrappedAndDraw)
{
    struct Case
    {
        const char* name;
        std::string path;
        CCTexture2DPixelFormat format;
    };
    std::string v2 = pvr2(0x12, 2, 2, kRGBA2x2, 16);
    std::string v3 = pvr3(kV3RGBA8888, 2, 2, 1, kRGBA2x2);
    const Case cases[] = {
        {"v2", dir.write("a.pvr", v2), kCCTexture2DPixelFormat_RGBA8888},
        {"v3", dir.write("b.pvr", v3), kCCTexture2DPixelFormat_RGBA8888},
        {"v3 565", dir.write("c.pvr", pvr3(kV3RGB565, 2, 2, 1, kRGB5652x2)), kCCTexture2DPixelFormat_RGB565},
        {"v2 in CCZ", dir.write("d.PVR.CCZ", ccz(v2)), kCCTexture2DPixelFormat_RGBA8888},
        {"v3 in gzip", gzipFile(dir.file("e.pvr.gz"), v3), kCCTexture2DPixelFormat_RGBA8888},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCTexture2D* texture = new CCTexture2D();
        ASSERT_TRUE(texture->initWithPVRFile(c.path.c_str()));
        EXPECT_EQ(c.format, texture->getPixelFormat());
        EXPECT_EQ(2u, texture->getPixelsWide());
        EXPECT_FALSE(texture->hasMipmaps());
        EXPECT_FLOAT_EQ(1.0f, texture->getMaxS());
        drawFull(texture);
        // Texels are stored from the top row, while GL counts pixels from the bottom: quadrant(0,
        // 0) reads pixel (4, 12) and must find the first texel, red.
        EXPECT_TRUE(quadrant(0, 0).near({255, 0, 0, 255})) << quadrant(0, 0);
        EXPECT_TRUE(quadrant(1, 0).near({0, 255, 0, 255})) << quadrant(1, 0);
        EXPECT_TRUE(quadrant(0, 1).near({0, 0, 255, 255})) << quadrant(0, 1);
        EXPECT_TRUE(quadrant(1, 1).near({255, 255, 255, 255})) << quadrant(1, 1);
        texture->release();
    }
}

TEST_F(TexturePVRTest, LevelsAreCutFromTheDataAndSurplusBytesAreDropped)
{
    // 4 x 4 RGBA8888: levels of 64, 16 and 16 bytes (two by two at least); 8 bytes more
    // start a fourth level that is short and so dropped.
    std::string levels(64 + 16 + 16 + 8, '\x40');
    // The header's own level count at offset 12 stays 0, so the three levels have to come from the
    // data length: 104 - 64 - 16 - 16 leaves 8, less than the 16 a further level needs.
    std::string path = dir.write("mips.pvr", pvr2(0x12, 4, 4, levels, static_cast<uint32_t>(levels.size())));
    CCTexturePVR* pvr = new CCTexturePVR();
    ASSERT_TRUE(pvr->initWithContentsOfFile(path.c_str()));
    EXPECT_EQ(3u, pvr->getNumberOfMipmaps());
    EXPECT_EQ(kCCTexture2DPixelFormat_RGBA8888, pvr->getFormat());
    GLint minFilter = 0;
    // Reads the texture bound at this moment, so it relies on the load leaving its own texture
    // bound.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(GL_LINEAR_MIPMAP_NEAREST, minFilter);
    pvr->release();

    CCTexture2D texture;
    ASSERT_TRUE(texture.initWithPVRFile(path.c_str()));
    EXPECT_TRUE(texture.hasMipmaps());
    GLuint name = texture.getName();
    EXPECT_TRUE(glIsTexture(name));
}

TEST_F(TexturePVRTest, CorruptAndUnsupportedFilesAreRefused)
{
    struct Case
    {
        const char* name;
        std::string file;
        std::string bytes;
        // Matched letter for letter against the printed text, odd spelling included, so a message
        // changed in the loader has to change here too.
        const char* log;
    };
    std::string big(16, 'x');
    // Some numbers wrap in 32 bits: sides of 0x40000000 give 2^62 bytes, which wraps to 0, and 52
    // + 0xFFFFFFF0 wraps to 36. The short case needs 4 x 4 x 4 = 64 bytes and gets 16. The cut CCZ
    // keeps its 16-byte header and 4 bytes of packed data.
    const Case cases[] = {
        {"v2 data longer than the file", "long.pvr", pvr2(0x12, 2, 2, kRGBA2x2, 0x7FFFFFF0u), "longer than the file"},
        {"v2 level 0 short", "short.pvr", pvr2(0x12, 4, 4, kRGBA2x2, 16), "is short"},
        {"v2 no levels", "empty.pvr", pvr2(0x12, 2, 2, "", 0), "holds no image"},
        {"v2 zero width", "zero.pvr", pvr2(0x12, 0, 2, kRGBA2x2, 16), "is not supported"},
        {"v2 huge sides", "huge.pvr", pvr2(0x12, 0x40000000u, 0x40000000u, kRGBA2x2, 16), "is not supported"},
        {"v2 PVRTC", "pvrtc.pvr", pvr2(0x19, 8, 8, std::string(32, '\0'), 32), "Unsupported PVR Pixel Format: 0x19"},
        {"v2 BGRA", "bgra.pvr", pvr2(0x1A, 2, 2, kRGBA2x2, 16), "BGRA8888 not supported"},
        {"v3 metadata past the end", "meta.pvr", pvr3(kV3RGBA8888, 2, 2, 1, kRGBA2x2, 0xFFFFFFF0u), "Invalid lenght"},
        {"v3 no levels", "v3empty.pvr", pvr3(kV3RGBA8888, 2, 2, 0, kRGBA2x2), "holds no image"},
        {"v3 too many levels", "v3many.pvr", pvr3(kV3RGBA8888, 2, 2, 16, kRGBA2x2), "Maximum number of mimpaps"},
        {"v3 PVRTC", "v3pvrtc.pvr", pvr3(3, 8, 8, 1, std::string(32, '\0')), "unsupported pvr pixelformat: 3"},
        {"not a PVR file", "text.pvr", std::string(60, 'x'), "pvr file version mismatch"},
        {"CCZ of garbage", "bad.pvr.ccz", "CCZ!" + big, "Couldn't load PVR image"},
        {"truncated CCZ", "cut.pvr.ccz", ccz(pvr2(0x12, 2, 2, kRGBA2x2, 16)).substr(0, 20), "Couldn't load PVR image"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = dir.write(c.file, c.bytes);
        StdoutCapture out;
        CCTexture2D texture;
        EXPECT_FALSE(texture.initWithPVRFile(path.c_str()));
        EXPECT_EQ(0u, texture.getName());
        std::string text = out.finish();
        EXPECT_NE(std::string::npos, text.find(c.log)) << text;
        EXPECT_NE(std::string::npos, text.find("Couldn't load PVR image " + path)) << text;
    }
    CCTexture2D missing;
    EXPECT_FALSE(missing.initWithPVRFile(dir.file("missing.pvr").c_str()));
    std::string gz = dir.write("cut.pvr.gz", std::string("\x1f\x8b\x08\x00", 4));
    EXPECT_FALSE(missing.initWithPVRFile(gz.c_str()));
}

TEST_F(TexturePVRTest, EtcFilesLoadWhenTheGpuTakesEtc1)
{
    if (!CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_OES_compressed_ETC1_RGB8_texture"))
    {
        GTEST_SKIP() << "no ETC1 on this GL";
    }
    // One differential block of base colour (31, 0, 16) in five bits, table 0, all indices 0:
    // every texel is the base expanded to eight bits plus 2.
    std::string pkm("PKM 10\0\0\0\4\0\4\0\4\0\4", 16);
    // 0xF8 is 31 << 3 and 0x80 is 16 << 3; the 2 in the fourth byte sets the differential mode.
    // Expanded, 31 gives 255, 0 gives 0 and 16 gives 128 + 4 = 132; adding 2 with a clamp at 255
    // makes (255, 2, 134).
    pkm += std::string("\xF8\x00\x80\x02\0\0\0\0", 8);
    std::string path = dir.write("solid.pkm", pkm);
    CCTexture2D texture;
    ASSERT_TRUE(texture.initWithETCFile(path.c_str()));
    EXPECT_EQ(4u, texture.getPixelsWide());
    drawFull(&texture);
    EXPECT_TRUE(quadrant(0, 0).near({255, 2, 134, 255})) << quadrant(0, 0);

    StdoutCapture out;
    CCTexture2D shortFile;
    // Twenty bytes hold the 16-byte header and half of the single 8-byte block.
    EXPECT_FALSE(shortFile.initWithETCFile(dir.write("short.pkm", pkm.substr(0, 20)).c_str()));
    EXPECT_NE(std::string::npos, out.finish().find("Couldn't load ETC image"));
}

}  // namespace
