/*
 * Turns property-list files into engine containers and back, and resolves names against the
 * resource root. Reading parses a file into a PlistValue tree, which addValueToCCDict and
 * addItemToCCArray copy recursively, calling each other for nested containers. Writing goes the
 * other way through convertCCDictionary, convertCCArray and addCCObjectToPlistArray, and a false
 * from any depth abandons the write before the file writer is called. The two create methods
 * differ on failure: the dictionary one returns null, the array one an empty array.
 */
#include "platform/linux/CCFileUtilsLinux.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCNestingGuard.h"
#include "cocoa/CCString.h"
#include "external/extra/helper/CZHelperFunc.h"
#include "platform/CCCommon.h"
#include "platform/linux/HostFiles.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/PlistValue.h"
#include "platform/linux/PlistXmlWriter.h"

NS_CC_BEGIN

using host::HostFiles;
using host::HostPaths;
using host::PlistValue;

namespace {

// Declared ahead because it and addValueToCCDict call each other.
void addItemToCCArray(const PlistValue& item, CCArray* pArray);

// Adds one property-list value under a key; kinds without a counterpart are left out.
void addValueToCCDict(const std::string& key, const PlistValue& value, CCDictionary* pDict)
{
    CCObject* pObject = nullptr;
    switch (value.kind())
    {
        case PlistValue::Kind::Dictionary:
        {
            CCDictionary* pSub = new CCDictionary();
            for (size_t i = 0; i < value.count(); i++)
            {
                addValueToCCDict(value.keys()[i], value.values()[i], pSub);
            }
            pObject = pSub;
            break;
        }
        case PlistValue::Kind::String:
            pObject = new CCString(value.text());
            break;
        case PlistValue::Kind::Integer:
        case PlistValue::Kind::Real:
        case PlistValue::Kind::Boolean:
            // Numbers and booleans become strings holding their text, so a dictionary that is read
            // and written back has string entries in their place.
            pObject = new CCString(value.numberText());
            break;
        case PlistValue::Kind::Array:
        {
            CCArray* pArray = new CCArray();
            for (const PlistValue& item : value.items())
            {
                addItemToCCArray(item, pArray);
            }
            pObject = pArray;
            break;
        }
        // Nothing has been allocated yet for an unsupported kind, so there is nothing to release.
        default:
            return;
    }
    // The value is already built when the key is tested, so this path must release the object it
    // drops.
    if (key.empty())
    {
        // Dictionaries cannot hold an empty key.
        pObject->release();
        return;
    }
    pDict->setObject(pObject, key);
    // The dictionary retains what it stores; giving up the creation reference leaves it the owner.
    pObject->release();
}

// Array counterpart of addValueToCCDict. An unsupported item is skipped without a placeholder, so
// later items move up: when the second of three is unsupported, the third lands at index 1.
void addItemToCCArray(const PlistValue& item, CCArray* pArray)
{
    CCObject* pObject = nullptr;
    switch (item.kind())
    {
        case PlistValue::Kind::String:
            pObject = new CCString(item.text());
            break;
        case PlistValue::Kind::Integer:
        case PlistValue::Kind::Real:
        case PlistValue::Kind::Boolean:
            pObject = new CCString(item.numberText());
            break;
        case PlistValue::Kind::Dictionary:
        {
            CCDictionary* pSub = new CCDictionary();
            for (size_t i = 0; i < item.count(); i++)
            {
                addValueToCCDict(item.keys()[i], item.values()[i], pSub);
            }
            pObject = pSub;
            break;
        }
        case PlistValue::Kind::Array:
        {
            CCArray* pSub = new CCArray();
            for (const PlistValue& element : item.items())
            {
                addItemToCCArray(element, pSub);
            }
            pObject = pSub;
            break;
        }
        default:
            return;
    }
    pArray->addObject(pObject);
    pObject->release();
}

bool addCCObjectToPlistArray(CCObject* pObject, PlistValue& target);
bool convertCCArray(CCArray* pArray, PlistValue& target);

// Converts an engine dictionary; false when it (or one below it) has integer keys, or the walk
// goes past the nesting limit.
bool convertCCDictionary(CCDictionary* pDict, PlistValue& target)
{
    // The target is reset before the checks, so after a false result it may hold an empty or
    // half-filled dictionary that the caller must discard.
    target = PlistValue::makeDictionary();
    // The guard lives until the function returns and so spans the recursive calls made in the
    // loop.
    CCNestingGuard guard("writeToFile", pDict, pDict->count());
    // Integer keys are refused before the loop, since getStrKey below needs a dictionary with
    // string keys.
    if (pDict->m_eDictType == kCCDictInt || !guard.entered())
    {
        return false;
    }
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(pDict, pElement)
    {
        const char* key = pElement->getStrKey();
        CCObject* pObject = pElement->getObject();
        PlistValue value;
        if (CCDictionary* pSub = dynamic_cast<CCDictionary*>(pObject))
        {
            if (!convertCCDictionary(pSub, value))
            {
                return false;
            }
        }
        else if (CCString* pStr = dynamic_cast<CCString*>(pObject))
        {
            value = PlistValue::makeString(pStr->getCString());
        }
        else if (CCArray* pArray = dynamic_cast<CCArray*>(pObject))
        {
            if (!convertCCArray(pArray, value))
            {
                return false;
            }
        }
        else
        {
            // An object that is not a dictionary, string or array is left out together with its
            // key, and the conversion still succeeds.
            continue;
        }
        target.appendEntry(key, std::move(value));
    }
    return true;
}

// Converts an engine array in order. It fails when its own nesting is refused or when a container
// somewhere inside it cannot be converted.
bool convertCCArray(CCArray* pArray, PlistValue& target)
{
    target = PlistValue::makeArray();
    CCNestingGuard guard("writeToFile", pArray, pArray->count());
    if (!guard.entered())
    {
        return false;
    }
    CCObject* pItem = nullptr;
    CCARRAY_FOREACH(pArray, pItem)
    {
        if (!addCCObjectToPlistArray(pItem, target))
        {
            return false;
        }
    }
    return true;
}

// Appends one element to target, which must already be an array. An object of another type adds
// nothing yet returns true, so the result can be shorter than the engine array; false comes only
// from a nested container. A nested container is appended only once it has converted completely.
bool addCCObjectToPlistArray(CCObject* pObject, PlistValue& target)
{
    if (CCString* pStr = dynamic_cast<CCString*>(pObject))
    {
        target.append(PlistValue::makeString(pStr->getCString()));
    }
    else if (CCArray* pArray = dynamic_cast<CCArray*>(pObject))
    {
        PlistValue sub;
        if (!convertCCArray(pArray, sub))
        {
            return false;
        }
        target.append(std::move(sub));
    }
    else if (CCDictionary* pDict = dynamic_cast<CCDictionary*>(pObject))
    {
        PlistValue sub;
        if (!convertCCDictionary(pDict, sub))
        {
            return false;
        }
        target.append(std::move(sub));
    }
    return true;
}

// Adds a log line with the path and the parser's message to a failed parse. The array reader calls
// PlistValue::parse directly, so its failures are not logged here.
bool parsePlist(const char* bytes, size_t size, const std::string& path, PlistValue& out)
{
    std::string error;
    if (!PlistValue::parse(bytes, size, out, &error))
    {
        CCLog("cannot read property list %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils()
{
    if (!s_sharedFileUtils)
    {
        s_sharedFileUtils = new CCFileUtilsLinux();
        // The pointer is set before init runs, so a call to sharedFileUtils from within init would
        // get this same object.
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

CCFileUtilsLinux::CCFileUtilsLinux()
{
}

CCFileUtilsLinux::~CCFileUtilsLinux()
{
}

std::string CCFileUtilsLinux::getWritablePath()
{
    return HostPaths::writableDirectory();
}

std::string CCFileUtilsLinux::getCachePath()
{
    return HostPaths::cacheDirectory();
}

bool CCFileUtilsLinux::isFileExist(const std::string& strFilePath)
{
    // An empty name would otherwise resolve to the resource root itself.
    if (strFilePath.empty())
    {
        return false;
    }
    if (strFilePath[0] == '/')
    {
        return HostFiles::exists(strFilePath);
    }
    // Root and name are joined without a separator, so the root has to end in a slash: "/game/"
    // and "a.png" give "/game/a.png".
    return HostFiles::exists(HostPaths::resourceRoot() + strFilePath);
}

// Unlike isFileExist, this does not look below the resource root: a relative path is false even if
// such a folder exists there.
bool CCFileUtilsLinux::isDirectoryExist(const std::string& strDirPath)
{
    if (strDirPath.empty() || strDirPath[0] != '/')
    {
        return false;
    }
    return HostFiles::isDirectory(strDirPath);
}

bool CCFileUtilsLinux::isAbsolutePath(const std::string& strPath)
{
    return CCFileUtils::isAbsolutePath(strPath);
}

// Joins the parts without adding a slash, so the directory must bring its own. With the root
// "/game/", "img/" and "a.png" give "/game/img/a.png", while "/tmp/" and "a.png" give
// "/tmp/a.png". An empty result means that nothing exists at the path.
std::string CCFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename)
{
    std::string path = strDirectory + strFilename;
    if (strDirectory.empty() || strDirectory[0] != '/')
    {
        path = HostPaths::resourceRoot() + path;
    }
    return HostFiles::exists(path) ? path : std::string();
}

// The result still carries its creation reference and is not autoreleased, so the caller has to
// release it.
CCDictionary* CCFileUtilsLinux::createCCDictionaryWithContentsOfFile(const std::string& filename)
{
    std::string fullPath = fullPathForFilename(filename.c_str());
    unsigned long size = 0;
    unsigned char* bytes = CZHelperFunc::getFileData(fullPath.c_str(), "rb", &size);
    if (!bytes)
    {
        return nullptr;
    }
    PlistValue root;
    bool parsed = parsePlist(reinterpret_cast<const char*>(bytes), size, fullPath, root);
    // The buffer is ours to free; doing it before the checks covers the failing and the successful
    // returns alike.
    delete[] bytes;
    if (!parsed)
    {
        return nullptr;
    }
    if (root.kind() != PlistValue::Kind::Dictionary)
    {
        CCLog("property list %s does not hold a dictionary", fullPath.c_str());
        return nullptr;
    }
    CCDictionary* pRet = new CCDictionary();
    for (size_t i = 0; i < root.count(); i++)
    {
        addValueToCCDict(root.keys()[i], root.values()[i], pRet);
    }
    return pRet;
}

// A missing file, a failed parse and a root of another kind all give an empty array, which the
// caller cannot tell from a file holding no items. The caller owns the result.
CCArray* CCFileUtilsLinux::createCCArrayWithContentsOfFile(const std::string& filename)
{
    std::string fullPath = fullPathForFilename(filename.c_str());
    CCArray* pRet = new CCArray();
    std::string bytes;
    PlistValue root;
    // The order matters: the bytes are parsed only after a successful read, and the root's kind is
    // looked at only after a successful parse.
    if (HostFiles::readWhole(fullPath, bytes) && PlistValue::parse(bytes.data(), bytes.size(), root)
        && root.kind() == PlistValue::Kind::Array)
    {
        for (const PlistValue& item : root.items())
        {
            addItemToCCArray(item, pRet);
        }
    }
    return pRet;
}

bool CCFileUtilsLinux::writeToFile(CCDictionary* dict, const std::string& fullPath)
{
    if (!dict)
    {
        return false;
    }
    PlistValue root;
    if (!convertCCDictionary(dict, root))
    {
        // A failed conversion has two causes. The message about integer keys fits only one of
        // them, so a walk stopped by the nesting limit is ruled out first.
        if (!CCNestingGuard::walkWasCut())
        {
            CCLog("cannot write %s: dictionaries with integer keys have no property-list form",
                  fullPath.c_str());
        }
        return false;
    }
    // The path is first touched here, after the whole tree has converted, so a failed conversion
    // leaves an existing file as it was.
    return host::PlistXmlWriter::writeFile(root, fullPath);
}

NS_CC_END
