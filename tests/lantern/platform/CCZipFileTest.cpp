/*
 * Builds small zip archives in memory and checks how CCZipFile lists and reads them. buildZip
 * writes the entries with minizip and returns the bytes, which go to CCZipFile::createWithBuffer;
 * text supplies repeatable contents, and patchUncompressedSize falsifies declared sizes for the
 * damage tests. Listing and reading share one current entry inside the CCZipFile, so the order of
 * calls matters to what getNextFilename returns. A null result means failure and comes with size
 * 0, while an empty entry gives a non-null array that the caller must delete[].
 */
#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <cstring>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCHash.h"
#include "platform/CCZipFile.h"
#include "support/ScopedDecodeLimits.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::test::ScopedDecodeLimits;
using lantern::test::StdoutCapture;
using lantern::test::TempDir;

namespace {

struct Entry
{
    std::string name;
    std::string data;
    int method;  // 0 stored, Z_DEFLATED
};

// Entries are written in the order given and names may repeat, which the walking test relies on.
// minizip writes to a file, so the archive goes through a temporary directory. The central
// directory is written by zipClose, so the file can be read back only after that call.
std::string buildZip(const std::vector<Entry>& entries)
{
    TempDir dir;
    std::string path = dir.file("archive.zip");
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    for (const Entry& e : entries)
    {
        zip_fileinfo info;
        memset(&info, 0, sizeof(info));
        zipOpenNewFileInZip(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.method,
                            e.method ? Z_DEFAULT_COMPRESSION : 0);
        if (!e.data.empty())
        {
            zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size()));
        }
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
    return lantern::test::readFile(path);
}

// The step of 13 modulo 26 gives 0, 13, 0, 13, so the result is "anan..." for any length. It never
// contains "PK", so stored contents cannot be taken for a header by patchUncompressedSize.
std::string text(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; i++)
    {
        s += static_cast<char>('a' + (i * 13) % 26);
    }
    return s;
}

// Sets the uncompressed size of every header naming the entry (local and central).
void patchUncompressedSize(std::string* zip, const std::string& name, uint32_t size)
{
    const char local[] = "PK\x03\x04";
    const char central[] = "PK\x01\x02";
    // Steps through each "PK" in the archive; a signature that is neither a local nor a central
    // header, such as the end record, is passed over. Patching replaces bytes without changing the
    // length, so positions stay valid.
    for (size_t pos = 0; (pos = zip->find("PK", pos)) != std::string::npos; pos++)
    {
        size_t field;
        size_t nameAt;
        if (zip->compare(pos, 4, local, 4) == 0)
        {
            // In a local header the uncompressed size is at offset 22 and the name at 30. The
            // central header has more fields before them, which moves them to 24 and 46.
            field = pos + 22;
            nameAt = pos + 30;
        }
        else if (zip->compare(pos, 4, central, 4) == 0)
        {
            field = pos + 24;
            nameAt = pos + 46;
        }
        else
        {
            continue;
        }
        if (zip->compare(nameAt, name.size(), name) != 0)
        {
            continue;
        }
        // Zip stores numbers with the low byte first: 6000 is 0x1770 and is written as 70 17 00
        // 00.
        for (int i = 0; i < 4; i++)
        {
            (*zip)[field + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        }
    }
}

class CCZipFileTest : public ::testing::Test
{
protected:
    // The tests never release the archives they create; purging the pools after each test clears
    // what was left to them.
    void TearDown() override { CCPoolManager::purgePoolManager(); }
};

}  // namespace

TEST_F(CCZipFileTest, ListsNamesInOrderAndReadsEntries)
{
    std::string big = text(100000);
    std::string bytes = buildZip({{"scripts/main.lua", big, Z_DEFLATED},
                                  {"dir/", "", 0},
                                  {"empty.txt", "", Z_DEFLATED},
                                  {"stored.bin", "stored bytes", 0}});
    CCZipFile* zip = CCZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_NE(zip, nullptr);

    EXPECT_EQ(zip->getFirstFilename(), "scripts/main.lua");
    EXPECT_EQ(zip->getNextFilename(), "dir/");
    EXPECT_EQ(zip->getNextFilename(), "empty.txt");
    EXPECT_EQ(zip->getNextFilename(), "stored.bin");
    EXPECT_EQ(zip->getNextFilename(), "");
    // Asking again past the end keeps returning the empty name and does not start over.
    EXPECT_EQ(zip->getNextFilename(), "");

    // The preset 99 shows that the call really writes the size.
    unsigned long size = 99;
    unsigned char* data = zip->getFileData("scripts/main.lua", &size);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, big.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), big);
    delete[] data;
    // Reading made that entry current: listing goes on after it.
    EXPECT_EQ(zip->getNextFilename(), "dir/");

    data = zip->getFileData("empty.txt", &size);
    // An empty entry is a success: the pointer is not null and the size is 0, unlike the missing
    // entry below, which gives null.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] data;

    data = zip->getFileData("stored.bin", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "stored bytes");
    delete[] data;

    size = 99;
    // Names are matched with case, so the upper-case spelling of an existing entry is not found,
    // and the size is set back to 0.
    EXPECT_EQ(zip->getFileData("STORED.BIN", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(zip->getFileData("missing", &size), nullptr);
    // The string is the Itanium ABI mangling of lantern::CCZipFile, with each name preceded by its
    // length, 7 and 9. Renaming the class or its namespace changes it.
    EXPECT_EQ(zip->getClassTypeInfo(), _Hash("N7lantern9CCZipFileE"));
}

TEST_F(CCZipFileTest, WalkReadsEachEntryInPlace)
{
    std::string bytes = buildZip({{"a.lua", "return 'a'", Z_DEFLATED},
                                  {"b.lua", "return 'b'", 0},
                                  {"a.lua", "return 'second a'", Z_DEFLATED}});
    CCZipFile* zip = CCZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_NE(zip, nullptr);
    std::vector<std::string> read;
    // An empty name ends the walk. Reading the current entry must leave the position alone, or the
    // next step would skip or repeat an entry.
    for (std::string name = zip->getFirstFilename(); !name.empty(); name = zip->getNextFilename())
    {
        unsigned long size = 0;
        unsigned char* data = zip->getCurrentFileData(&size);
        ASSERT_NE(data, nullptr) << name;
        read.push_back(name + "=" + std::string(reinterpret_cast<char*>(data), size));
        delete[] data;
    }
    // The current entry is read, not the first of its name.
    EXPECT_EQ(read, (std::vector<std::string>{"a.lua=return 'a'", "b.lua=return 'b'", "a.lua=return 'second a'"}));
}

TEST_F(CCZipFileTest, EmptyArchiveAndNonArchivesAndLongNames)
{
    // The zip library finds no end record at offset 0, so the empty archive gets a leading byte.
    std::string empty = "#" + buildZip({});
    CCZipFile* zip = CCZipFile::createWithBuffer(empty.data(), empty.size());
    ASSERT_NE(zip, nullptr);
    // An archive without entries opens normally, and its first name is already the end mark.
    EXPECT_EQ(zip->getFirstFilename(), "");
    EXPECT_EQ(zip->getNextFilename(), "");

    std::string junk = text(500);
    // These letters contain no end record, so there is nothing to open. A null buffer and a zero
    // length are refused as well.
    EXPECT_EQ(CCZipFile::createWithBuffer(junk.data(), junk.size()), nullptr);
    EXPECT_EQ(CCZipFile::createWithBuffer(nullptr, 10), nullptr);
    EXPECT_EQ(CCZipFile::createWithBuffer(junk.data(), 0), nullptr);

    std::string longName(1500, 'n');
    std::string bytes = buildZip({{longName, "x", Z_DEFLATED}});
    zip = CCZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_NE(zip, nullptr);
    // Listed names are cut at 1024 characters: an entry of 1500 still appears, but under a
    // shortened name.
    EXPECT_EQ(zip->getFirstFilename(), std::string(1024, 'n'));
}

TEST_F(CCZipFileTest, DamagedShortAndOversizedEntriesGiveNull)
{
    std::string good = text(5000);
    std::string bytes = buildZip({{"a.txt", good, Z_DEFLATED}, {"b.bin", good, 0}, {"c.txt", good, Z_DEFLATED}});

    // A flipped byte in the stored entry's data fails its CRC.
    std::string crc = bytes;
    // The search starts at the entry's name in its local header. The contents can be found as
    // plain text because b.bin is stored, not deflated.
    size_t at = crc.find(good, crc.find("b.bin"));
    ASSERT_NE(at, std::string::npos);
    // Position 100 holds 'a', and flipping bit 0x20 makes it 'A'. The length stays right, so the
    // checksum is what has to catch the change.
    crc[at + 100] ^= 0x20;
    // Entries that declare more bytes than their data holds read short.
    std::string longer = bytes;
    patchUncompressedSize(&longer, "b.bin", 6000);
    patchUncompressedSize(&longer, "a.txt", 6000);
    std::string shorter = bytes;
    // With 4000 declared, reading stops 1000 bytes early. The count then matches the header, but
    // the checksum was made over 5000 bytes and does not.
    patchUncompressedSize(&shorter, "a.txt", 4000);

    struct Case { const char* name; std::string archive; const char* entry; const char* log; };
    const Case cases[] = {
        {"crc", crc, "b.bin", "Lantern: CCZipFile: entry b.bin fails its CRC check"},
        {"stored longer", longer, "b.bin", "Lantern: Assert failed: the file size is wrong"},
        {"deflated longer", longer, "a.txt", "Lantern: Assert failed: the file size is wrong"},
        {"deflated shorter", shorter, "a.txt", "Lantern: CCZipFile: entry a.txt fails its CRC check"},
    };
    for (const Case& c : cases)
    {
        CCZipFile* zip = CCZipFile::createWithBuffer(c.archive.data(), c.archive.size());
        ASSERT_NE(zip, nullptr) << c.name;
        StdoutCapture cap;
        unsigned long size = 7;
        EXPECT_EQ(zip->getFileData(c.entry, &size), nullptr) << c.name;
        EXPECT_EQ(size, 0u) << c.name;
        std::vector<std::string> lines = cap.lines();
        ASSERT_FALSE(lines.empty()) << c.name;
        // The last line is compared, so other output may come before it.
        EXPECT_EQ(lines.back(), c.log) << c.name;
        // A failed entry must not spoil the archive: the undamaged c.txt is still readable from
        // the same object.
        unsigned char* other = zip->getFileData("c.txt", &size);
        EXPECT_NE(other, nullptr) << c.name;
        delete[] other;
    }

    ccDecodeLimits limits = ccDefaultDecodeLimits();
    // One byte below the 5000 that a.txt declares, so this otherwise good entry is refused for its
    // size. The limits hold while scoped lives, which covers both the opening and the read.
    limits.maxZipEntryBytes = 4999;
    ScopedDecodeLimits scoped(limits);
    CCZipFile* zip = CCZipFile::createWithBuffer(bytes.data(), bytes.size());
    unsigned long size = 7;
    StdoutCapture cap;
    EXPECT_EQ(zip->getFileData("a.txt", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(cap.lines().back(), "Lantern: CCZipFile: entry a.txt of 5000 bytes exceeds the limit");
}
