/*
 * Reads entries from a zip archive in memory through the minizip calls. One archive handle carries
 * a current-entry position that both the name walk and the lookup by name move, and
 * getCurrentFileData reads whatever entry it rests on. Extraction checks the declared size against
 * the limit before allocating, then checks the length and the CRC before handing the array to the
 * caller.
 */
#include "platform/CCZipFile.h"

#include <cstring>
#include <new>

#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "platform/CCHash.h"
#include "support/ccDecodeLimits.h"
#include "support/zip_support/ioapi_mem.h"

NS_CC_BEGIN

// Names are cut at 1,024 bytes.
static const unsigned int kMaxNameLength = 1024;

CCZipFile::CCZipFile()
    : m_zipFile(nullptr)
{
}

CCZipFile::~CCZipFile()
{
    close();
}

CCZipFile* CCZipFile::createWithBuffer(const void* buffer, unsigned long size)
{
    return ccCreateIfInit<CCZipFile>([&](CCZipFile* zip) { return zip->initWithBuffer(buffer, size); });
}

uint32_t CCZipFile::getClassTypeInfo()
{
    static const uint32_t id = class_hash_code(typeid(CCZipFile));
    return id;
}

bool CCZipFile::initWithBuffer(const void* buffer, unsigned long size)
{
    if (!buffer || size == 0)
    {
        return false;
    }
    m_zipFile = unzOpenBuffer(buffer, size);
    return m_zipFile != nullptr;
}

int CCZipFile::getCurrentFileInfo(std::string* filename, void* fileInfo)
{
    // The extra zeroed byte guarantees a terminator when the name fills the buffer: a 1,500-byte
    // name comes back as its first 1,024 bytes.
    char name[kMaxNameLength + 1];
    memset(name, 0, sizeof(name));
    int ret = unzGetCurrentFileInfo(m_zipFile, static_cast<unz_file_info*>(fileInfo), name, kMaxNameLength,
                                    nullptr, 0, nullptr, 0);
    if (ret != UNZ_OK)
    {
        filename->clear();
    }
    else
    {
        filename->assign(name);
    }
    return ret;
}

std::string CCZipFile::getFirstFilename()
{
    std::string name;
    if (!m_zipFile || unzGoToFirstFile(m_zipFile) != UNZ_OK)
    {
        return name;
    }
    unz_file_info info;
    getCurrentFileInfo(&name, &info);
    return name;
}

std::string CCZipFile::getNextFilename()
{
    std::string name;
    if (!m_zipFile || unzGoToNextFile(m_zipFile) != UNZ_OK)
    {
        return name;
    }
    unz_file_info info;
    getCurrentFileInfo(&name, &info);
    return name;
}

unsigned char* CCZipFile::getFileData(const char* fileName, unsigned long* pSize)
{
    unsigned long dummy = 0;
    // Binding to a dummy lets callers pass null for the size. It is zeroed first, so every early
    // return reports 0.
    unsigned long& size = pSize ? *pSize : dummy;
    size = 0;
    if (!m_zipFile || !fileName)
    {
        return nullptr;
    }
    // The last argument asks for a case-sensitive match. A successful lookup moves the current
    // entry, so a later getNextFilename continues from there.
    if (unzLocateFile(m_zipFile, fileName, 1) != UNZ_OK)
    {
        return nullptr;
    }
    return getCurrentFileData(pSize);
}

unsigned char* CCZipFile::getCurrentFileData(unsigned long* pSize)
{
    unsigned long dummy = 0;
    unsigned long& size = pSize ? *pSize : dummy;
    size = 0;
    if (!m_zipFile)
    {
        return nullptr;
    }
    std::string name;
    unz_file_info info;
    if (getCurrentFileInfo(&name, &info) != UNZ_OK)
    {
        return nullptr;
    }
    // The declared size comes from the archive itself, so it is checked before it decides how much
    // memory to allocate.
    if (info.uncompressed_size > ccGetDecodeLimits().maxZipEntryBytes)
    {
        CCLog("CCZipFile: entry %s of %lu bytes exceeds the limit", name.c_str(), info.uncompressed_size);
        return nullptr;
    }
    if (unzOpenCurrentFile(m_zipFile) != UNZ_OK)
    {
        return nullptr;
    }

    unsigned long total = info.uncompressed_size;
    // An empty entry still gets a one-byte array, so success with size 0 differs from failure,
    // which returns null.
    unsigned char* buffer = new (std::nothrow) unsigned char[total ? total : 1];
    if (!buffer)
    {
        unzCloseCurrentFile(m_zipFile);
        return nullptr;
    }
    unsigned long done = 0;
    while (done < total)
    {
        unsigned long step = total - done;
        // Reads are capped at 1 GiB because the call returns its byte count as an int. A 2.5 GiB
        // entry would request 1 GiB, 1 GiB and 0.5 GiB if each read is filled.
        if (step > 0x40000000ul)
        {
            step = 0x40000000ul;
        }
        int got = unzReadCurrentFile(m_zipFile, buffer + done, static_cast<unsigned>(step));
        if (got <= 0)
        {
            break;
        }
        done += static_cast<unsigned long>(got);
    }
    // Closing checks the CRC once the whole declared size was read.
    int closed = unzCloseCurrentFile(m_zipFile);
    // The entry is already closed here, so both failure paths only have to free the buffer.
    if (done != total)
    {
        ccAssertFailed("the file size is wrong");
        delete[] buffer;
        return nullptr;
    }
    if (closed != UNZ_OK)
    {
        CCLog("CCZipFile: entry %s fails its CRC check", name.c_str());
        delete[] buffer;
        return nullptr;
    }
    size = total;
    return buffer;
}

void CCZipFile::close()
{
    if (m_zipFile)
    {
        unzClose(m_zipFile);
        m_zipFile = nullptr;
    }
}

NS_CC_END
