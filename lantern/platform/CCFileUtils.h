#ifndef LANTERN_PLATFORM_CCFILEUTILS_H
#define LANTERN_PLATFORM_CCFILEUTILS_H

#include <map>
#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"
#include "platform/CCTypeInfo.h"

NS_CC_BEGIN

class CCArray;
class CCDictionary;

/** The one place through which files are found and read: relative names are resolved along
 *  the search paths and resolution orders (after an optional rename through the filename
 *  lookup dictionary), and every answer is remembered in the full-path cache. The platform
 *  class supplies existence tests, directories and property-list conversion. */
class CCFileUtils : public TypeInfo
{
public:
    /** The shared instance, always of the platform class; created and initialised on first use. */
    static CCFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    virtual uint32_t getClassTypeInfo();
    virtual ~CCFileUtils();

    virtual void purgeCachedEntries();
    /** The whole file as a new[] buffer owned by the caller, or null (size 0). */
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    /** One entry of a zip archive as a new[] buffer owned by the caller, or null (size 0). */
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                              unsigned long* pSize);
    /** The full path of an existing file, or the name unchanged when none is found. */
    virtual std::string fullPathForFilename(const char* pszFileName);
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    virtual void setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict);
    /** The relative file's directory followed by the looked-up file name; the text lives
     *  until the current autorelease pool is drained. */
    virtual const char* fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile);
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual const std::vector<std::string>& getSearchPaths();
    virtual std::string getWritablePath() = 0;
    virtual std::string getCachePath();
    virtual void setWritablePath(const char* path);
    virtual void setCachePath(const char* path);
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    virtual bool isDirectoryExist(const std::string& strDirPath) = 0;
    virtual bool isAbsolutePath(const std::string& strPath);
    virtual void setPopupNotify(bool bNotify);
    virtual bool isPopupNotify();

    void setSearchRootPath(const char* path);
    void addSearchPath(const char* path);

    /** A dictionary read from a property-list file, owned by the caller, or null. */
    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    /** Writes a dictionary as a property list; true on success. */
    virtual bool writeToFile(CCDictionary* dict, const std::string& fullPath);
    /** An array read from a property-list file, owned by the caller, or null. */
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

protected:
    CCFileUtils();

    virtual bool init();
    virtual std::string getNewFilename(const char* pszFileName);
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);
    void updateSearchPathArrayCheck();

    CCDictionary* m_pFilenameLookupDict;  // owning
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::vector<std::string> m_searchPathArrayCheck;
    std::string m_strSearchRootPath;
    std::map<std::string, std::string> m_fullPathCache;
    std::string m_strWritablePath;
    std::string m_strCachePath;

    static CCFileUtils* s_sharedFileUtils;
};

NS_CC_END

#endif
