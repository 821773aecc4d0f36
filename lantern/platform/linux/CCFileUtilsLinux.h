#ifndef LANTERN_PLATFORM_LINUX_CCFILEUTILSLINUX_H
#define LANTERN_PLATFORM_LINUX_CCFILEUTILSLINUX_H

#include "platform/CCFileUtils.h"

NS_CC_BEGIN

/** The file utilities of this host. The game folder ("files.resource_root", HostPaths) stands
 *  for the application bundle: relative names are looked up below it, absolute paths in the
 *  file system. The writable and caches directories are HostPaths'. Property lists are read
 *  in the XML and binary forms and written in the XML form. */
class CCFileUtilsLinux : public CCFileUtils
{
public:
    CCFileUtilsLinux();
    virtual ~CCFileUtilsLinux();

    virtual std::string getWritablePath();
    virtual std::string getCachePath();
    virtual bool isFileExist(const std::string& strFilePath);
    virtual bool isDirectoryExist(const std::string& strDirPath);
    virtual bool isAbsolutePath(const std::string& strPath);

    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    virtual bool writeToFile(CCDictionary* dict, const std::string& fullPath);
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

protected:
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);
};

NS_CC_END

#endif
