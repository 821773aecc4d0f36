#ifndef LANTERN_PLATFORM_CCZIPFILE_H
#define LANTERN_PLATFORM_CCZIPFILE_H

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/**
 * A zip archive held in memory: lists the entry names and hands out whole entries.
 * The bytes are not copied; they must stay valid and unchanged while the object lives.
 */
class CCZipFile : public CCObject
{
public:
    CCZipFile();
    virtual ~CCZipFile();

    /** An autoreleased archive over the bytes, or null when they are not a zip archive. */
    static CCZipFile* createWithBuffer(const void* buffer, unsigned long size);

    virtual uint32_t getClassTypeInfo();

    /** Name of the first entry, or "" when there is none. */
    std::string getFirstFilename();
    /** Name of the entry after the current one, or "" after the last. */
    std::string getNextFilename();

    /** The whole entry as a new array (delete[]) and its size; null with size 0 when the
     *  entry is missing, damaged (short, failed check) or over the entry size limit. */
    unsigned char* getFileData(const char* fileName, unsigned long* pSize);
    /** The bytes of the entry that getFirstFilename/getNextFilename stopped at, without
     *  searching for it by name: a walk over every entry stays linear. */
    unsigned char* getCurrentFileData(unsigned long* pSize);

private:
    bool initWithBuffer(const void* buffer, unsigned long size);
    int getCurrentFileInfo(std::string* filename, void* fileInfo);
    void close();

    void* m_zipFile;
};

NS_CC_END

#endif
