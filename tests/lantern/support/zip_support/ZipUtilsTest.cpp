/*
 * Exercises the inflating helpers for memory blocks, gzip files and CCZ containers, then the
 * cipher for CCZ files and the in-memory stream for zip archives. Input is built here: a byte
 * pattern is deflated with zlib, given a CCZ header where needed, and cut or altered to make the
 * bad cases. The failure tables expect 0 or -1, a null output pointer and a logged line, read from
 * captured stdout. Buffers from successful calls are released with free. The key parts are static
 * state in ZipUtils, so tests that set them share a fixture that clears them afterwards.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/ScopedDecodeLimits.h"
#include "platform/CCFileUtils.h"
#include "support/TestHelpers.h"
#include "support/zip_support/ZipUtils.h"
#include "support/zip_support/ioapi_mem.h"

using namespace lantern;
using lantern::test::ScopedDecodeLimits;
using lantern::test::StdoutCapture;
using lantern::test::TempDir;

namespace {

typedef std::vector<unsigned char> Bytes;

// The second term shifts the sequence by one every 251 bytes, so it does not simply repeat every
// 256 and a misplaced chunk shows up in a comparison. Byte 1 is 7, and byte 251 is (1757 + 1) &
// 0xFF = 222.
Bytes pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
    {
        b[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
    }
    return b;
}

// windowBits 15: zlib wrapper, 31: gzip wrapper.
Bytes deflateBytes(const Bytes& in, int windowBits = 15)
{
    z_stream s;
    // Null allocator fields make zlib use its default allocation functions.
    memset(&s, 0, sizeof(s));
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // Leaves room for the worst case, so the single deflate call with Z_FINISH can end the stream
    // without a loop.
    Bytes out(deflateBound(&s, in.size()) + 64);
    s.next_in = const_cast<unsigned char*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Starts from the defaults so that a test changes the inflate cap and no other limit.
ccDecodeLimits limitsWithInflateCap(size_t cap)
{
    ccDecodeLimits l = ccDefaultDecodeLimits();
    l.maxInflatedBytes = cap;
    return l;
}

// Lays out 16 bytes: signature, 16-bit compression and version, four zero bytes where the checksum
// goes, and a 32-bit length, with the numbers big-endian. A length of 1000 (0x3E8) becomes 00 00
// 03 E8. Nothing is validated, so tests can write headers that must be refused.
Bytes cczHeader(const char* sig, unsigned compression, unsigned version, unsigned length)
{
    Bytes h = {static_cast<unsigned char>(sig[0]), static_cast<unsigned char>(sig[1]),
               static_cast<unsigned char>(sig[2]), static_cast<unsigned char>(sig[3]),
               static_cast<unsigned char>(compression >> 8), static_cast<unsigned char>(compression),
               static_cast<unsigned char>(version >> 8), static_cast<unsigned char>(version),
               0, 0, 0, 0,
               static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
               static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    return h;
}

// Here 0xFFFFFFFF in declared stands for the real size of plain, so a header that truly claims
// that length has to be built with cczHeader.
Bytes cczFile(const Bytes& plain, unsigned version = 0, unsigned declared = 0xFFFFFFFF)
{
    Bytes f = cczHeader("CCZ!", 0, version, declared == 0xFFFFFFFF ? static_cast<unsigned>(plain.size()) : declared);
    Bytes body = deflateBytes(plain);
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

}  // namespace

TEST(ZipUtilsInflateTest, ZlibAndGzipStreamsInflateWithAnyHint)
{
    struct Case { size_t size; int windowBits; unsigned hint; };
    // The hint is a guess at the output size and must not affect the result. A hint of 1 for 1000
    // bytes is far too small, 5000 fits exactly, 262144 is one byte short, and 0 gives no help at
    // all.
    const Case cases[] = {
        {0, 15, 16}, {1000, 15, 1}, {1000, 31, 1}, {5000, 15, 5000}, {262145, 15, 262144}, {262145, 31, 0},
    };
    for (const Case& c : cases)
    {
        Bytes plain = pattern(c.size);
        Bytes packed = deflateBytes(plain, c.windowBits);
        unsigned char* out = nullptr;
        unsigned int len = ZipUtils::ccInflateMemoryWithHint(packed.data(), static_cast<unsigned>(packed.size()),
                                                             &out, c.hint);
        ASSERT_EQ(len, c.size) << "size " << c.size << " bits " << c.windowBits;
        // Empty output still comes with a buffer, since a null pointer marks failure.
        ASSERT_NE(out, nullptr);
        // Size 0 skips memcmp because plain.data() may be null for an empty vector.
        EXPECT_TRUE(c.size == 0 || memcmp(out, plain.data(), c.size) == 0);
        free(out);
    }
    // The variant without a hint gets an output one byte longer than 256 KiB.
    Bytes plain = pattern(262145);
    Bytes packed = deflateBytes(plain);
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::ccInflateMemory(packed.data(), static_cast<unsigned>(packed.size()), &out), 262145u);
    free(out);
}

TEST(ZipUtilsInflateTest, BadTruncatedAndOversizedStreamsFailWithNullBuffer)
{
    Bytes big = deflateBytes(pattern(100000));
    Bytes truncated(big.begin(), big.begin() + big.size() / 2);
    // A gzip trailer has eight bytes, the CRC and the length. Cutting six leaves the compressed
    // data whole, so this checks that a stream which never reaches its end fails even when its
    // content could be decoded.
    Bytes gzipTruncated = deflateBytes(pattern(100000), 31);
    gzipTruncated.resize(gzipTruncated.size() - 6);  // drops the trailer
    Bytes garbage = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0x00, 0x12};
    Bytes notCompressed = pattern(64);
    // Such a stream asks for a preset dictionary, and as none is supplied it cannot be completed.
    Bytes dictionary = {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00};  // FDICT set

    struct Case { const char* name; Bytes input; size_t cap; const char* log; };
    // 256u << 20 is 268435456 bytes, far more than the 100000 these streams could yield, so the
    // cap plays a part in the last case alone: 100000 is over 65536. That case has its own
    // message, which tells a limit apart from bad data.
    const Case cases[] = {
        {"truncated", truncated, 256u << 20, "Lantern: ZipUtils: Incorrect zlib compressed data!"},
        {"gzip without trailer", gzipTruncated, 256u << 20, "Lantern: ZipUtils: Incorrect zlib compressed data!"},
        {"garbage", garbage, 256u << 20, "Lantern: ZipUtils: Incorrect zlib compressed data!"},
        {"plain bytes", notCompressed, 256u << 20, "Lantern: ZipUtils: Incorrect zlib compressed data!"},
        {"empty", Bytes(), 256u << 20, "Lantern: ZipUtils: Incorrect zlib compressed data!"},
        {"dictionary", dictionary, 256u << 20, "Lantern: ZipUtils: Incorrect zlib compressed data!"},
        {"over the cap", big, 65536, "Lantern: ZipUtils: Out of memory while decompressing map data!"},
    };
    for (const Case& c : cases)
    {
        ScopedDecodeLimits limits(limitsWithInflateCap(c.cap));
        StdoutCapture cap;
        // A non-null start value proves that the failing call itself resets the pointer.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        unsigned int len = ZipUtils::ccInflateMemoryWithHint(const_cast<unsigned char*>(c.input.data()),
                                                             static_cast<unsigned>(c.input.size()), &out, 1024);
        std::vector<std::string> lines = cap.lines();
        EXPECT_EQ(len, 0u) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
        ASSERT_FALSE(lines.empty()) << c.name;
        // Compares the last line alone, so other messages may come before it.
        EXPECT_EQ(lines.back(), c.log) << c.name;
    }
}

TEST(ZipUtilsInflateTest, OutputExactlyAtTheCapSucceeds)
{
    // The cap is inclusive: 4096 bytes pass under a cap of 4096, although the hint of 100 makes
    // the first guess too small.
    ScopedDecodeLimits limits(limitsWithInflateCap(4096));
    Bytes plain = pattern(4096);
    Bytes packed = deflateBytes(plain);
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::ccInflateMemoryWithHint(packed.data(), static_cast<unsigned>(packed.size()), &out, 100),
              4096u);
    free(out);
}

static std::string writeGzip(const TempDir& dir, const char* name, const Bytes& plain)
{
    std::string path = dir.file(name);
    gzFile f = gzopen(path.c_str(), "wb");
    gzwrite(f, plain.data(), static_cast<unsigned>(plain.size()));
    // Closing flushes the remaining data and writes the trailer, so the file is complete before
    // its path is returned.
    gzclose(f);
    return path;
}

TEST(ZipUtilsGZipFileTest, InflatesWholeFilesAcrossChunkBoundaries)
{
    TempDir dir;
    // 524288 is 512 KiB and 524289 spills one byte past it, while 2000000 takes almost four pieces
    // of that size.
    for (size_t size : {size_t(0), size_t(10), size_t(524288), size_t(524289), size_t(2000000)})
    {
        Bytes plain = pattern(size);
        std::string path = writeGzip(dir, "data.gz", plain);
        unsigned char* out = nullptr;
        int len = ZipUtils::ccInflateGZipFile(path.c_str(), &out);
        // For files a length of 0 is a success, as failure is reported as -1.
        ASSERT_EQ(len, static_cast<int>(size));
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(size == 0 || memcmp(out, plain.data(), size) == 0);
        free(out);
    }
}

TEST(ZipUtilsGZipFileTest, MissingTruncatedCorruptAndOversizedFilesFail)
{
    TempDir dir;
    std::string whole = lantern::test::readFile(writeGzip(dir, "whole.gz", pattern(300000)));
    std::string truncated = dir.write("truncated.gz", whole.substr(0, whole.size() / 2));
    std::string badCrc = whole;
    // The last eight bytes are the CRC and then the length, so the sixth from the end lies in the
    // CRC. The data still decodes, and the mismatch can be noticed only at the end of the file.
    badCrc[badCrc.size() - 6] ^= 0x55;
    std::string corrupt = dir.write("crc.gz", badCrc);
    std::string big = writeGzip(dir, "big.gz", pattern(200000));

    struct Case { std::string path; size_t cap; const char* log; };
    // A null log means that some message is required but its text is left open. The last file
    // holds 200000 bytes against a cap of 100000.
    const Case cases[] = {
        {dir.file("missing.gz"), 256u << 20, nullptr},
        {truncated, 256u << 20, "Lantern: ZipUtils: error in gzread"},
        {corrupt, 256u << 20, "Lantern: ZipUtils: error in gzread"},
        {big, 100000, nullptr},
    };
    for (const Case& c : cases)
    {
        ScopedDecodeLimits limits(limitsWithInflateCap(c.cap));
        StdoutCapture cap;
        unsigned char* out = nullptr;
        EXPECT_EQ(ZipUtils::ccInflateGZipFile(c.path.c_str(), &out), -1) << c.path;
        EXPECT_EQ(out, nullptr);
        std::vector<std::string> lines = cap.lines();
        ASSERT_FALSE(lines.empty()) << c.path;
        if (c.log)
        {
            EXPECT_EQ(lines.back(), c.log);
        }
    }
}

TEST(ZipUtilsCCZTest, PlainCCZOfVersionsZeroToTwoInflatesToTheHeaderLength)
{
    // 70000 is 0x11170, too large for 16 bits, so the upper half of the length field has to be
    // read as well.
    Bytes plain = pattern(70000);
    for (unsigned version = 0; version <= 2; version++)
    {
        Bytes file = cczFile(plain, version);
        unsigned char* out = nullptr;
        ASSERT_EQ(ZipUtils::ccInflateCCZBuffer(file.data(), static_cast<long>(file.size()), &out), 70000);
        EXPECT_EQ(memcmp(out, plain.data(), plain.size()), 0);
        free(out);
    }
}

TEST(ZipUtilsCCZTest, BadHeadersAndBodiesAreRefusedWithTheirMessages)
{
    Bytes plain = pattern(1000);
    Bytes body = deflateBytes(plain);
    // Takes the header by value, so the body is appended to a copy and can be reused for each
    // case.
    auto with = [&](Bytes header) {
        header.insert(header.end(), body.begin(), body.end());
        return header;
    };
    Bytes cut = cczFile(plain);
    // Removes the four-byte zlib checksum and the last six bytes of compressed data before it.
    cut.resize(cut.size() - 10);
    // The header is honest here; its 5000 bytes are refused because the case sets a cap of 4096.
    Bytes bigCap = cczFile(pattern(5000));

    struct Case { const char* name; Bytes file; size_t cap; const char* log; };
    // The first case has both a bad version and a bad method, and its message shows that the
    // version is judged first. Enciphered files are stricter: version 1 is refused for CCZp though
    // it is accepted for CCZ!. The declared length must match the output exactly, so for 1000 real
    // bytes both 999 and 1001 fail.
    const Case cases[] = {
        {"version 3 with bad method", with(cczHeader("CCZ!", 1, 3, 1000)), 256u << 20,
         "Lantern: Unsupported CCZ header format"},
        {"compression 1", with(cczHeader("CCZ!", 1, 0, 1000)), 256u << 20,
         "Lantern: CCZ Unsupported compression method"},
        {"enciphered version 1", with(cczHeader("CCZp", 0, 1, 1000)), 256u << 20,
         "Lantern: Unsupported CCZ header format"},
        {"enciphered method 1", with(cczHeader("CCZp", 1, 0, 1000)), 256u << 20,
         "Lantern: CCZ Unsupported compression method"},
        {"bad signature", with(cczHeader("CCZ?", 0, 0, 1000)), 256u << 20, "Lantern: Invalid CCZ file"},
        {"shorter than the header", Bytes{'C', 'C', 'Z', '!', 0, 0, 0}, 256u << 20,
         "Lantern: Invalid CCZ file"},
        {"empty", Bytes(), 256u << 20, "Lantern: Error loading CCZ compressed file"},
        {"header says more", with(cczHeader("CCZ!", 0, 0, 1001)), 256u << 20,
         "Lantern: CCZ: Failed to uncompress data"},
        {"header says less", with(cczHeader("CCZ!", 0, 0, 999)), 256u << 20,
         "Lantern: CCZ: Failed to uncompress data"},
        {"truncated body", cut, 256u << 20, "Lantern: CCZ: Failed to uncompress data"},
        {"length over the cap", bigCap, 4096, nullptr},
        {"length 4 GiB - 1", with(cczHeader("CCZ!", 0, 0, 0xFFFFFFFF)), 256u << 20, nullptr},
    };
    for (const Case& c : cases)
    {
        ScopedDecodeLimits limits(limitsWithInflateCap(c.cap));
        StdoutCapture cap;
        unsigned char* out = nullptr;
        // An empty vector may return any pointer from data(), so null is passed explicitly for
        // that case.
        EXPECT_EQ(ZipUtils::ccInflateCCZBuffer(c.file.empty() ? nullptr : c.file.data(),
                                               static_cast<long>(c.file.size()), &out), -1) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
        std::vector<std::string> lines = cap.lines();
        ASSERT_FALSE(lines.empty()) << c.name;
        if (c.log)
        {
            EXPECT_EQ(lines.back(), c.log) << c.name;
        }
    }
}

// Relies on no key part being set, which is why the key fixture below must clear the static parts
// when it is done.
TEST(ZipUtilsCCZTest, EncipheredFileWithoutKeyReportsTheMissingPartAndFails)
{
    Bytes file = cczHeader("CCZp", 0, 0, 0);
    Bytes body = deflateBytes(pattern(100));
    file.insert(file.end(), body.begin(), body.end());
    StdoutCapture cap;
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::ccInflateCCZBuffer(file.data(), static_cast<long>(file.size()), &out), -1);
    EXPECT_EQ(out, nullptr);
    std::vector<std::string> lines = cap.lines();
    // Exactly two lines: the first unset part ends the search, so parts 1 to 3 are not reported
    // too, and then the caller adds its own message.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Lantern: Assert failed: Lantern: CCZ file is encrypted but key part 0 is not set. "
                        "Did you call ZipUtils::ccSetPvrEncryptionKeyPart(...)?");
    EXPECT_EQ(lines[1], "Lantern: Can't decrypt image file. Is the decryption key valid?");
}

// Sets the static key parts directly before each test and wipes them after it. The validity flag
// is cleared along with every change of the parts, so nothing derived from earlier parts stays in
// force.
class ZipUtilsKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const unsigned int parts[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
        memcpy(ZipUtils::s_uEncryptedPvrKeyParts, parts, sizeof(parts));
        ZipUtils::s_bEncryptionKeyIsValid = false;
    }
    void TearDown() override
    {
        memset(ZipUtils::s_uEncryptedPvrKeyParts, 0, sizeof(ZipUtils::s_uEncryptedPvrKeyParts));
        ZipUtils::s_bEncryptionKeyIsValid = false;
    }
};

TEST_F(ZipUtilsKeyTest, DecipheringIsItsOwnInverseAndSkipsWordsPastTheFirst512)
{
    std::vector<unsigned int> words(1200);
    for (size_t i = 0; i < words.size(); i++)
    {
        // The multiplier is odd, so the products stay distinct after being cut to 32 bits.
        words[i] = static_cast<unsigned int>(i * 2654435761u);
    }
    std::vector<unsigned int> original = words;
    ZipUtils::ccDecodeEncodedPvr(words.data(), static_cast<int>(words.size()));
    EXPECT_NE(words[0], original[0]);
    // Words 0 to 511 belong to the dense range. After it one word in 64 is changed, so 512 and 576
    // differ while 513 stays as it was.
    EXPECT_NE(words[512], original[512]);
    EXPECT_EQ(words[513], original[513]);
    EXPECT_NE(words[576], original[576]);
    // A second pass restores the input, which lets the next test encipher a file with the decoding
    // function.
    ZipUtils::ccDecodeEncodedPvr(words.data(), static_cast<int>(words.size()));
    EXPECT_EQ(words, original);

    EXPECT_EQ(ZipUtils::ccChecksumPvr(words.data(), 0), 0u);
    unsigned int expect = 0;
    // The checksum is the XOR of at most 128 words, so a count of 1200 gives the same value as the
    // first 128.
    for (int i = 0; i < 128; i++)
    {
        expect ^= words[i];
    }
    EXPECT_EQ(ZipUtils::ccChecksumPvr(words.data(), 1200), expect);
}

TEST_F(ZipUtilsKeyTest, EncipheredFileWithTheKeyInflatesAndAWrongChecksumFails)
{
    Bytes plain = pattern(3000);
    Bytes file = cczHeader("CCZp", 0, 0, static_cast<unsigned>(plain.size()));
    Bytes body = deflateBytes(plain);
    file.insert(file.end(), body.begin(), body.end());
    // The enciphered region starts at byte 12 and so includes the length field, which can be read
    // only after deciphering. Up to three bytes left over after the last whole word stay as they
    // are.
    int words = static_cast<int>((file.size() - 12) / 4);
    std::vector<unsigned int> w(words);
    // Copies into a real word array, as the byte buffer should not be accessed as integers
    // directly.
    memcpy(w.data(), file.data() + 12, words * 4);
    // The checksum has to be taken before enciphering, because the reader compares it with the
    // deciphered words.
    unsigned int checksum = ZipUtils::ccChecksumPvr(w.data(), words);
    ZipUtils::ccDecodeEncodedPvr(w.data(), words);
    memcpy(file.data() + 12, w.data(), words * 4);
    // Bytes 8 to 11 lie before the enciphered region and hold the checksum in big-endian order.
    file[8] = static_cast<unsigned char>(checksum >> 24);
    file[9] = static_cast<unsigned char>(checksum >> 16);
    file[10] = static_cast<unsigned char>(checksum >> 8);
    file[11] = static_cast<unsigned char>(checksum);

    unsigned char* out = nullptr;
    ASSERT_EQ(ZipUtils::ccInflateCCZBuffer(file.data(), static_cast<long>(file.size()), &out), 3000);
    EXPECT_EQ(memcmp(out, plain.data(), plain.size()), 0);
    free(out);

    // Alters the stored checksum alone, which is enough for the file to be refused.
    file[11] ^= 1;
    StdoutCapture cap;
    EXPECT_EQ(ZipUtils::ccInflateCCZBuffer(file.data(), static_cast<long>(file.size()), &out), -1);
    EXPECT_EQ(cap.lines().back(), "Lantern: Can't decrypt image file. Is the decryption key valid?");
}

TEST(ZipMemoryStreamTest, SeeksWithinTheRegionAndRefusesBeyondIt)
{
    char region[100] = {0};
    char name[48];
    // The stream is opened by a name made of the region's address and size in hex without a
    // prefix, so 100 bytes are written as 64. Two 16-digit numbers, the space and the terminator
    // need 34 characters, which fit in 48.
    snprintf(name, sizeof(name), "%llx %lx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(region)),
             static_cast<unsigned long>(sizeof(region)));
    voidpf stream = fopen_mem_func(nullptr, name, ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
    ASSERT_NE(stream, nullptr);
    // The position just past the last byte is valid; one further is refused with 1, and an unknown
    // origin gives -1.
    EXPECT_EQ(fseek_mem_func(nullptr, stream, 100, ZLIB_FILEFUNC_SEEK_SET), 0);
    EXPECT_EQ(ftell_mem_func(nullptr, stream), 100);
    EXPECT_EQ(fseek_mem_func(nullptr, stream, 101, ZLIB_FILEFUNC_SEEK_SET), 1);
    EXPECT_EQ(fseek_mem_func(nullptr, stream, 0, 7), -1);
    EXPECT_EQ(fseek_mem_func(nullptr, stream, 90, ZLIB_FILEFUNC_SEEK_SET), 0);
    char buf[20];
    // Just 10 bytes remain after position 90, so a request for 20 is cut short.
    EXPECT_EQ(fread_mem_func(nullptr, stream, buf, sizeof(buf)), 10u);
    EXPECT_EQ(fclose_mem_func(nullptr, stream), 0);

    // An address of 0 is refused even with a nonzero size.
    EXPECT_EQ(fopen_mem_func(nullptr, "0 10", 0), nullptr);
    EXPECT_EQ(unzOpenBuffer(region, 0), nullptr);
    EXPECT_EQ(unzOpenBuffer(nullptr, 10), nullptr);
    // The region is all zeros and has no zip directory, so opening it as an archive fails.
    EXPECT_EQ(unzOpenBuffer(region, sizeof(region)), nullptr);
}

TEST(ZipUtilsCCZTest, CCZFilesAreReadThroughTheFileUtilities)
{
    TempDir dir;
    Bytes plain = pattern(2000);
    Bytes file = cczFile(plain);
    std::string path = dir.write("data.ccz", std::string(file.begin(), file.end()));
    unsigned char* out = nullptr;
    ASSERT_EQ(ZipUtils::ccInflateCCZFile(path.c_str(), &out), 2000);
    EXPECT_EQ(memcmp(out, plain.data(), plain.size()), 0);
    free(out);

    std::string empty = dir.write("empty.ccz", "");
    // A file that does not exist and one with no content end in the same message.
    for (const std::string& bad : {dir.file("missing.ccz"), empty})
    {
        StdoutCapture cap;
        // The pointer still holds the address freed above, so it is reset before the null check.
        out = nullptr;
        EXPECT_EQ(ZipUtils::ccInflateCCZFile(bad.c_str(), &out), -1);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(cap.lines().back(), "Lantern: Error loading CCZ compressed file");
    }
    // Drops the shared file utilities so that they do not carry over into later tests.
    CCFileUtils::purgeFileUtils();
}
