/*
 * Turns file names into full paths and loads whole files or single zip entries into new[] buffers.
 * A relative name goes through the rename dictionary and is then tried under the search paths and
 * their resolution directories until isFileExist accepts a candidate; hits go into
 * m_fullPathCache. Setters that replace the search paths, root, resolution order or dictionary
 * empty that cache, because an old hit may no longer be the right answer. init has to run before
 * the first lookup: it supplies the default resolution entry and builds m_searchPathArrayCheck,
 * the list that lookups walk.
 */
#include "platform/CCFileUtils.h"

#include "support/ccDecodeLimits.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <minizip/unzip.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCHash.h"
#include "platform/linux/HostFiles.h"

NS_CC_BEGIN

CCFileUtils* CCFileUtils::s_sharedFileUtils = nullptr;
// Kept outside the instance, so the setting survives purgeFileUtils.
static bool s_bPopupNotify = true;

// Takes the path cache, the search lists and the dictionary reference down with the instance, so
// references obtained from getSearchPaths or getSearchResolutionsOrder dangle afterwards.
void CCFileUtils::purgeFileUtils()
{
    CC_SAFE_DELETE(s_sharedFileUtils);
}

CCFileUtils::CCFileUtils() : m_pFilenameLookupDict(nullptr)
{
}

CCFileUtils::~CCFileUtils()
{
    // Balances the retain taken in setFilenameLookupDictionary.
    CC_SAFE_RELEASE(m_pFilenameLookupDict);
}

uint32_t CCFileUtils::getClassTypeInfo()
{
    // A function-local static, so the type name is hashed once and not on each call.
    static const uint32_t id = class_hash_code(typeid(CCFileUtils));
    return id;
}

bool CCFileUtils::init()
{
    m_searchPathArray.push_back(m_strSearchRootPath);
    // The empty entry means "no resolution directory". Without an entry the inner loop of
    // fullPathForFilename would never run and no relative name would be found.
    m_searchResolutionsOrderArray.push_back("");
    updateSearchPathArrayCheck();
    return true;
}

// Forgets resolved paths only; search lists and dictionary stay. Cached hits are returned without
// another existence test, so this is the way to notice files that were moved or deleted.
void CCFileUtils::purgeCachedEntries()
{
    m_fullPathCache.clear();
}

// pszMode is only checked for null; the content is read as raw bytes whatever it says. A name that
// could not be resolved comes back unchanged from fullPathForFilename and is still tried as given.
unsigned char* CCFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize)
{
    CCAssertOrReturn(pszFileName != nullptr && pSize != nullptr && pszMode != nullptr, "Invalid parameters.",
                     nullptr);
    *pSize = 0;
    std::string fullPath = fullPathForFilename(pszFileName);
    unsigned char* pBuffer = nullptr;
    bool ok = false;
    // Regular files only, checked without blocking: pipes, devices and directories have no
    // usable size, and opening a FIFO would wait for a writer.
    uint64_t fileSize = 0;
    int fd = host::HostFiles::openRegularFile(fullPath, &fileSize);
    // errno is saved at once, before later calls can overwrite it. Zero means the open worked, so
    // the failure lies in the size or the allocation.
    const int openError = fd < 0 ? errno : 0;
    if (fd >= 0)
    {
        // Keeps the cast to size_t lossless: with a 32-bit size_t the limit is 2,147,483,647
        // bytes.
        if (fileSize <= static_cast<uint64_t>(SIZE_MAX) / 2)
        {
            size_t size = static_cast<size_t>(fileSize);
            // An empty file still yields a buffer, so callers can tell success with size 0 from
            // the null of a failure.
            pBuffer = new (std::nothrow) unsigned char[size ? size : 1];
            if (pBuffer)
            {
                *pSize = host::HostFiles::readFully(fd, pBuffer, size);
                ok = true;
            }
        }
        ::close(fd);
    }
    if (!ok)
    {
        delete[] pBuffer;
        *pSize = 0;
        std::string msg = "Get data from file(";
        msg.append(pszFileName)
            .append(") failed! (")
            .append(host::HostFiles::readFailureCause(fullPath, openError))
            .append(")");
        CCLog("%s", msg.c_str());
        return nullptr;
    }
    return pBuffer;
}

// The do/while(0) block gives each failure one way out: a break leads to the shared unzClose
// below, with pBuffer null and the size still 0. The name is matched against the archive's entries
// directly, without search paths or renaming.
unsigned char* CCFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize)
{
    unsigned char* pBuffer = nullptr;
    unzFile pFile = nullptr;
    *pSize = 0;
    do
    {
        CC_BREAK_IF(!pszZipFilePath || !pszFileName);
        CC_BREAK_IF(pszZipFilePath[0] == '\0');
        uint64_t archiveSize = 0;
        // The size is not used further; the call keeps paths that are not regular files away from
        // unzOpen.
        CC_BREAK_IF(!host::HostFiles::regularFileSize(pszZipFilePath, &archiveSize));
        pFile = unzOpen(pszZipFilePath);
        CC_BREAK_IF(!pFile);
        // The 1 asks minizip for a case-sensitive comparison.
        CC_BREAK_IF(unzLocateFile(pFile, pszFileName, 1) != UNZ_OK);
        char szFilePathA[260];
        unz_file_info fileInfo;
        CC_BREAK_IF(unzGetCurrentFileInfo(pFile, &fileInfo, szFilePathA, sizeof(szFilePathA), nullptr, 0,
                                          nullptr, 0) != UNZ_OK);
        // The unpacked size comes from the archive's own directory, so it is held to the limit
        // before memory of that size is requested.
        if (fileInfo.uncompressed_size > ccGetDecodeLimits().maxZipEntryBytes)
        {
            CCLog("zip entry %s is too large (%lu bytes)", pszFileName,
                  static_cast<unsigned long>(fileInfo.uncompressed_size));
            break;
        }
        CC_BREAK_IF(unzOpenCurrentFile(pFile) != UNZ_OK);
        unsigned long size = fileInfo.uncompressed_size;
        pBuffer = new (std::nothrow) unsigned char[size];
        unsigned long got = 0;
        int err = 0;
        // A read may deliver less than requested, so the loop continues at the offset reached: for
        // 100 bytes arriving as 60 and 40, got goes 0, 60, 100. Zero means early end of data, a
        // negative value an error. A failed allocation skips the loop but still reaches the close
        // below.
        while (pBuffer && got < size)
        {
            err = unzReadCurrentFile(pFile, pBuffer + got, static_cast<unsigned>(size - got));
            if (err <= 0)
            {
                break;
            }
            got += static_cast<unsigned long>(err);
        }
        // Closing the entry checks its CRC once it has been read to the end.
        int closeErr = unzCloseCurrentFile(pFile);
        // Partial data is never handed out: a short read, a read error or a CRC mismatch discards
        // the whole buffer.
        if (!pBuffer || got != size || err < 0 || closeErr != UNZ_OK)
        {
            CCAssert(false, "the file size is wrong");
            delete[] pBuffer;
            pBuffer = nullptr;
            break;
        }
        *pSize = size;
    } while (0);
    if (pFile)
    {
        unzClose(pFile);
    }
    return pBuffer;
}

// Applies one rename step; the result is not looked up again. A missing key, a value that is not a
// string or an empty string leaves the name as it was.
std::string CCFileUtils::getNewFilename(const char* pszFileName)
{
    std::string newFileName = pszFileName;
    if (m_pFilenameLookupDict)
    {
        CCString* fileNameFound = dynamic_cast<CCString*>(m_pFilenameLookupDict->objectForKey(pszFileName));
        if (fileNameFound && fileNameFound->length() != 0)
        {
            newFileName = fileNameFound->getCString();
        }
    }
    return newFileName;
}

// Puts the resolution directory between the file's own directory and its name: "ui/btn.png" with
// "hd/" and "/data/" gives "/data/ui/hd/btn.png". The parts are joined without separators, so the
// search path and the resolution directory must bring their trailing slash.
std::string CCFileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                            const std::string& searchPath)
{
    std::string file = filename;
    std::string file_path;
    size_t pos = filename.find_last_of('/');
    if (pos != std::string::npos)
    {
        file_path = filename.substr(0, pos + 1);
        file = filename.substr(pos + 1);
    }
    std::string path = searchPath;
    path += file_path;
    path += resolutionDirectory;
    return getFullPathForDirectoryAndFilename(path, file);
}

// An empty result means "not there" and tells the search loop to go on.
std::string CCFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename)
{
    std::string ret = strDirectory + strFilename;
    if (!isFileExist(ret))
    {
        ret = "";
    }
    return ret;
}

// Absolute names return at once, without renaming, caching or an existence test. For the rest, the
// cache is keyed by the name as requested, not by the renamed one, so a hit also saves the
// dictionary lookup.
std::string CCFileUtils::fullPathForFilename(const char* pszFileName)
{
    CCAssertOrReturn(pszFileName != nullptr, "CCFileUtils: Invalid path", std::string());
    std::string strFileName = pszFileName;
    if (isAbsolutePath(strFileName))
    {
        return strFileName;
    }
    auto cacheIter = m_fullPathCache.find(strFileName);
    if (cacheIter != m_fullPathCache.end())
    {
        return cacheIter->second;
    }
    std::string newFilename = getNewFilename(pszFileName);
    // Search paths form the outer loop, so an earlier path wins even with a less preferred
    // resolution. Paths "/a/" and "/b/" with orders "hd/" and "" are tried as /a/hd/, /a/, /b/hd/,
    // /b/.
    for (const std::string& searchPath : m_searchPathArrayCheck)
    {
        for (const std::string& resolution : m_searchResolutionsOrderArray)
        {
            std::string fullpath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullpath.empty())
            {
                // Only hits are stored. A name that was not found is searched again next time, so
                // a file that appears later is picked up.
                m_fullPathCache.insert(std::make_pair(strFileName, fullpath));
                return fullpath;
            }
        }
    }
    return strFileName;
}

// Does not check that the result exists. "a/b/c.plist" with "x.png" gives "a/b/x.png"; without a
// slash rfind returns npos, npos + 1 wraps to 0, and the directory part is empty.
const char* CCFileUtils::fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile)
{
    std::string relativeFile = pszRelativeFile;
    std::string newFileName = relativeFile.substr(0, relativeFile.rfind('/') + 1);
    newFileName += getNewFilename(pszFilename);
    return CCString::create(newFileName)->getCString();
}

// Earlier entries are preferred. {"hd"} is stored as {"hd/", ""}: a missing slash is added, and
// the empty default goes last unless the caller placed it elsewhere.
void CCFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    bool bExistDefault = false;
    m_fullPathCache.clear();
    m_searchResolutionsOrderArray.clear();
    // Iterates by value because the slash is appended to the copy.
    for (std::string resolutionDirectory : searchResolutionsOrder)
    {
        if (!bExistDefault && resolutionDirectory.empty())
        {
            bExistDefault = true;
        }
        if (!resolutionDirectory.empty() && resolutionDirectory.back() != '/')
        {
            resolutionDirectory += "/";
        }
        m_searchResolutionsOrderArray.push_back(resolutionDirectory);
    }
    if (!bExistDefault)
    {
        m_searchResolutionsOrderArray.push_back("");
    }
}

// The new entry is tried after the existing ones, and null counts as the empty default. The text
// is stored as given, so a directory has to end in a slash already.
void CCFileUtils::addSearchResolutionsOrder(const char* order)
{
    m_searchResolutionsOrderArray.push_back(order ? order : "");
}

const std::vector<std::string>& CCFileUtils::getSearchResolutionsOrder()
{
    return m_searchResolutionsOrderArray;
}

// Returns the paths as they were set, not the rooted forms used for searching.
const std::vector<std::string>& CCFileUtils::getSearchPaths()
{
    return m_searchPathArray;
}

void CCFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    m_fullPathCache.clear();
    m_searchPathArray = searchPaths;
    updateSearchPathArrayCheck();
}

// Relative search paths move with the root, while absolute ones stay put. Null means an empty
// root.
void CCFileUtils::setSearchRootPath(const char* path)
{
    m_fullPathCache.clear();
    m_strSearchRootPath = path ? path : "";
    updateSearchPathArrayCheck();
}

// The path ranks behind those already set but ahead of the root fallback.
void CCFileUtils::addSearchPath(const char* path)
{
    if (!path || path[0] == '\0')
    {
        return;
    }
    m_searchPathArray.push_back(path);
    updateSearchPathArrayCheck();
}

// Must run after each change to the root or the search paths, since lookups read only the derived
// list. Root "/data" with paths "res/" and "/mnt/" gives "/data/res/", "/mnt/", "/data/": relative
// paths get the root in front, and the root itself comes last as a fallback.
void CCFileUtils::updateSearchPathArrayCheck()
{
    if (!m_strSearchRootPath.empty() && m_strSearchRootPath.back() != '/' && m_strSearchRootPath.back() != '\\')
    {
        m_strSearchRootPath += "/";
    }
    m_searchPathArrayCheck.clear();
    for (const std::string& path : m_searchPathArray)
    {
        m_searchPathArrayCheck.push_back(isAbsolutePath(path) ? path : m_strSearchRootPath + path);
    }
    if (!m_strSearchRootPath.empty())
    {
        m_searchPathArrayCheck.push_back(m_strSearchRootPath);
    }
}

void CCFileUtils::setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict)
{
    m_fullPathCache.clear();
    // Retain comes before release so that passing the dictionary already held does not destroy it
    // in between. Null switches renaming off.
    CC_SAFE_RETAIN(pFilenameLookupDict);
    CC_SAFE_RELEASE(m_pFilenameLookupDict);
    m_pFilenameLookupDict = pFilenameLookupDict;
}

// The current dictionary stays in force when the file cannot be read or its version is not 1.
void CCFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename)
{
    std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty())
    {
        return;
    }
    CCDictionary* pDict = CCDictionary::createWithContentsOfFile(fullPath.c_str());
    if (!pDict)
    {
        return;
    }
    // A file without "metadata" or its "version" counts as a wrong version.
    long version = 0;
    CCDictionary* pMetadata = dynamic_cast<CCDictionary*>(pDict->objectForKey("metadata"));
    if (pMetadata)
    {
        CCString* pVersion = dynamic_cast<CCString*>(pMetadata->objectForKey("version"));
        if (pVersion)
        {
            version = pVersion->intValue();
        }
    }
    if (version != 1)
    {
        CCLog("lantern: ERROR: Invalid filenameLookup dictionary version: %ld. Filename: %s", version, filename);
        return;
    }
    // The setter retains the inner dictionary, which therefore outlives pDict. If "filenames" is
    // absent or of another type, null is passed and renaming stops.
    setFilenameLookupDictionary(dynamic_cast<CCDictionary*>(pDict->objectForKey("filenames")));
}

// Without a cache path of its own, the cache shares the writable directory.
std::string CCFileUtils::getCachePath()
{
    return m_strCachePath.empty() ? getWritablePath() : m_strCachePath;
}

void CCFileUtils::setWritablePath(const char* path)
{
    m_strWritablePath = path ? path : "";
}

void CCFileUtils::setCachePath(const char* path)
{
    m_strCachePath = path ? path : "";
}

// Only a leading '/' counts; an empty path is relative.
bool CCFileUtils::isAbsolutePath(const std::string& strPath)
{
    return !strPath.empty() && strPath[0] == '/';
}

void CCFileUtils::setPopupNotify(bool bNotify)
{
    s_bPopupNotify = bNotify;
}

bool CCFileUtils::isPopupNotify()
{
    return s_bPopupNotify;
}

// Base answer without property-list support; a platform class overrides it to return a dictionary
// that the caller owns.
CCDictionary* CCFileUtils::createCCDictionaryWithContentsOfFile(const std::string& filename)
{
    return nullptr;
}

// Writes nothing in the base class, and false tells the caller so.
bool CCFileUtils::writeToFile(CCDictionary* dict, const std::string& fullPath)
{
    return false;
}

CCArray* CCFileUtils::createCCArrayWithContentsOfFile(const std::string& filename)
{
    return nullptr;
}

NS_CC_END
