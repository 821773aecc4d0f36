/*
 * Reads and writes typed settings in the host's defaults store while moving old entries out of an
 * XML file, one key at a time. A getter looks for its key in the XML first; a hit is converted,
 * stored, flushed and cut from the file, and otherwise the store answers, or the caller's default
 * does. Setters make the same lookup, so the old element goes when a new value arrives. Both paths
 * keep the order store, flush, remove. The file path is computed once and shared by the static
 * members and the helpers.
 */
#include "support/user_default/CCUserDefault.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>
#include <unistd.h>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostDefaultsStore.h"
#include "platform/linux/HostFiles.h"

NS_CC_BEGIN

using host::HostDefaultsStore;
using host::PlistValue;

#define XML_FILE_NAME "UserDefault.xml"

// Created by sharedUserDefault and dropped by purgeSharedUserDefault; the path and its flag below
// keep their values across a purge.
CCUserDefault* CCUserDefault::m_spUserDefault = nullptr;
std::string CCUserDefault::m_sFilePath = std::string("");
bool CCUserDefault::m_sbIsFilePathInitialized = false;

namespace {

// Finds the legacy element of a key. The document is left in *doc for the caller to release
// (null when none was created).
tinyxml2::XMLElement* getXMLNodeForKey(const char* pKey, tinyxml2::XMLDocument** doc)
{
    *doc = nullptr;
    // Tested before a document is allocated, so once the file is gone a lookup stops here and *doc
    // stays null.
    if (!pKey || !CCUserDefault::isXMLFileExist())
    {
        return nullptr;
    }
    tinyxml2::XMLDocument* xmlDoc = new tinyxml2::XMLDocument();
    *doc = xmlDoc;
    unsigned long nSize = 0;
    unsigned char* pXmlBuffer =
        CCFileUtils::sharedFileUtils()->getFileData(CCUserDefault::getXMLFilePath().c_str(), "rb", &nSize);
    if (!pXmlBuffer)
    {
        CCLog("can not read xml file");
        return nullptr;
    }
    // The length is passed because the buffer need not end in a zero byte. Parse keeps its own
    // copy of the text, so the buffer can be released right after it.
    xmlDoc->Parse(reinterpret_cast<const char*>(pXmlBuffer), nSize);
    delete[] pXmlBuffer;
    tinyxml2::XMLElement* rootNode = xmlDoc->RootElement();
    if (!rootNode)
    {
        CCLog("read root node error");
        return nullptr;
    }
    tinyxml2::XMLElement* curNode = rootNode->FirstChildElement();
    // A root without elements is what deleteNode leaves behind after the last key, so the file
    // disappears on the next lookup and not at that removal.
    if (!curNode)
    {
        // Every key has moved into the store.
        unlink(CCUserDefault::getXMLFilePath().c_str());
        return nullptr;
    }
    for (; curNode; curNode = curNode->NextSiblingElement())
    {
        // Names must match exactly, case included. Of several elements with the same name the
        // first in the file is returned, and deleteNode then removes just that one.
        if (std::strcmp(curNode->Value(), pKey) == 0)
        {
            return curNode;
        }
    }
    return nullptr;
}

// Removes a migrated element and saves the legacy file (atomically), then releases the document.
void deleteNode(tinyxml2::XMLDocument* doc, tinyxml2::XMLNode* node)
{
    // Without a node nothing is rewritten and only the document is released; doc may be null in
    // that case, since deleting null does nothing.
    if (node)
    {
        // This frees the element, so neither node nor any text pointer taken from it may be used
        // afterwards.
        doc->DeleteNode(node);
        tinyxml2::XMLPrinter printer;
        doc->Print(&printer);
        // CStrSize counts the closing zero byte, which must not reach the file: for 120 characters
        // of XML it is 121, and 120 are written. The test for 0 keeps the subtraction from turning
        // into a huge size_t.
        std::string text(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
        if (!host::HostFiles::writeAtomically(CCUserDefault::getXMLFilePath(), text))
        {
            CCLog("cannot rewrite %s", CCUserDefault::getXMLFilePath().c_str());
        }
    }
    delete doc;
}

// Stores a value; a key still in the legacy file is flushed to the store before its element
// is removed, so no crash in between can lose it.
template <typename Put>
void storeReplacingLegacy(const char* pKey, Put put)
{
    tinyxml2::XMLDocument* doc = nullptr;
    tinyxml2::XMLElement* node = getXMLNodeForKey(pKey, &doc);
    // Runs whether or not a legacy element exists. Only the migrating case is flushed below, so an
    // ordinary setter does not request a disk write for each call.
    put(HostDefaultsStore::shared());
    if (node)
    {
        HostDefaultsStore::shared().flush();
    }
    deleteNode(doc, node);
}

// The legacy text of a key, moved out of the file: true with the text when the key was there
// with a value. The caller stores the value and flushes before the element is removed, so the
// value is on disk in one place or the other at every moment.
template <typename Store>
bool migrateLegacyKey(const char* pKey, std::string& text, Store store)
{
    tinyxml2::XMLDocument* doc = nullptr;
    tinyxml2::XMLElement* node = getXMLNodeForKey(pKey, &doc);
    if (!node)
    {
        delete doc;
        return false;
    }
    const tinyxml2::XMLNode* first = node->FirstChild();
    // An element without content counts as not found: nothing is stored, yet the element is still
    // removed, and the false result sends the getter on to the store and then to its default.
    bool found = first != nullptr;
    if (found)
    {
        // Copied into the caller's string because Value() points into the document, which
        // deleteNode releases before the getter uses the text.
        text = first->Value() ? first->Value() : "";
        store(text);
        HostDefaultsStore::shared().flush();
    }
    deleteNode(doc, node);
    return found;
}

// Getters use value only when this returns true; on false they return their default.
bool storedValue(const char* pKey, PlistValue& value)
{
    return HostDefaultsStore::shared().get(pKey, value);
}

}  // namespace

CCUserDefault::CCUserDefault()
{
}

CCUserDefault::~CCUserDefault()
{
}

// Writes nothing to disk: the values belong to HostDefaultsStore and the instance has no fields of
// its own.
void CCUserDefault::purgeSharedUserDefault()
{
    CC_SAFE_DELETE(m_spUserDefault);
}

bool CCUserDefault::getBoolForKey(const char* pKey)
{
    return getBoolForKey(pKey, false);
}

// Only the exact text "true" counts as true. A legacy "1" or "TRUE" is therefore stored and
// returned as false, not as defaultValue.
bool CCUserDefault::getBoolForKey(const char* pKey, bool defaultValue)
{
    CCAssertOrReturn(pKey != nullptr, "CCUserDefault: key must not be null", defaultValue);
    std::string text;
    // The lambda is called inside migrateLegacyKey, before that returns, so capturing pKey by
    // reference is enough.
    if (migrateLegacyKey(pKey, text, [&](const std::string& t) {
            HostDefaultsStore::shared().setBool(pKey, t == "true");
        }))
    {
        return text == "true";
    }
    PlistValue value;
    return storedValue(pKey, value) ? value.boolValue() : defaultValue;
}

int CCUserDefault::getIntegerForKey(const char* pKey)
{
    return getIntegerForKey(pKey, 0);
}

// Legacy text goes through atoi for the store and for the result, so both get the same number:
// "42px" gives 42, and "abc" gives 0 rather than defaultValue.
int CCUserDefault::getIntegerForKey(const char* pKey, int defaultValue)
{
    CCAssertOrReturn(pKey != nullptr, "CCUserDefault: key must not be null", defaultValue);
    std::string text;
    if (migrateLegacyKey(pKey, text, [&](const std::string& t) {
            HostDefaultsStore::shared().setInteger(pKey, std::atoi(t.c_str()));
        }))
    {
        return std::atoi(text.c_str());
    }
    PlistValue value;
    return storedValue(pKey, value) ? static_cast<int>(value.integerValue()) : defaultValue;
}

float CCUserDefault::getFloatForKey(const char* pKey)
{
    return getFloatForKey(pKey, 0.0f);
}

// Legacy text is parsed as a double and narrowed to float, once for the store and once for the
// result. A stored value comes back through realValue and is narrowed here too.
float CCUserDefault::getFloatForKey(const char* pKey, float defaultValue)
{
    CCAssertOrReturn(pKey != nullptr, "CCUserDefault: key must not be null", defaultValue);
    std::string text;
    if (migrateLegacyKey(pKey, text, [&](const std::string& t) {
            HostDefaultsStore::shared().setFloat(pKey, static_cast<float>(std::atof(t.c_str())));
        }))
    {
        return static_cast<float>(std::atof(text.c_str()));
    }
    PlistValue value;
    return storedValue(pKey, value) ? static_cast<float>(value.realValue()) : defaultValue;
}

double CCUserDefault::getDoubleForKey(const char* pKey)
{
    return getDoubleForKey(pKey, 0.0);
}

// Works like getFloatForKey but without narrowing, so a legacy "0.1" keeps double precision.
double CCUserDefault::getDoubleForKey(const char* pKey, double defaultValue)
{
    CCAssertOrReturn(pKey != nullptr, "CCUserDefault: key must not be null", defaultValue);
    std::string text;
    if (migrateLegacyKey(pKey, text, [&](const std::string& t) {
            HostDefaultsStore::shared().setDouble(pKey, std::atof(t.c_str()));
        }))
    {
        return std::atof(text.c_str());
    }
    PlistValue value;
    return storedValue(pKey, value) ? value.realValue() : defaultValue;
}

std::string CCUserDefault::getStringForKey(const char* pKey)
{
    return getStringForKey(pKey, "");
}

std::string CCUserDefault::getStringForKey(const char* pKey, const std::string& defaultValue)
{
    CCAssertOrReturn(pKey != nullptr, "CCUserDefault: key must not be null", defaultValue);
    std::string text;
    if (migrateLegacyKey(pKey, text, [&](const std::string& t) { HostDefaultsStore::shared().setString(pKey, t); }))
    {
        return text;
    }
    PlistValue value;
    if (!storedValue(pKey, value))
    {
        return defaultValue;
    }
    // A key last written by a numeric setter can still be read as text; its kind is not String, so
    // numberText renders it.
    return value.kind() == PlistValue::Kind::String ? value.text() : value.numberText();
}

// Like the other setters, passes storeReplacingLegacy a small function that writes the typed
// value. The legacy element is found by name alone, so its old text is never parsed and need not
// suit the new type.
void CCUserDefault::setBoolForKey(const char* pKey, bool value)
{
    CCAssertOrReturn(pKey != nullptr, "CCUserDefault: key must not be null");
    storeReplacingLegacy(pKey, [&](HostDefaultsStore& store) { store.setBool(pKey, value); });
}

void CCUserDefault::setIntegerForKey(const char* pKey, int value)
{
    CCAssertOrReturn(pKey != nullptr, "CCUserDefault: key must not be null");
    storeReplacingLegacy(pKey, [&](HostDefaultsStore& store) { store.setInteger(pKey, value); });
}

void CCUserDefault::setFloatForKey(const char* pKey, float value)
{
    CCAssertOrReturn(pKey != nullptr, "CCUserDefault: key must not be null");
    storeReplacingLegacy(pKey, [&](HostDefaultsStore& store) { store.setFloat(pKey, value); });
}

void CCUserDefault::setDoubleForKey(const char* pKey, double value)
{
    CCAssertOrReturn(pKey != nullptr, "CCUserDefault: key must not be null");
    storeReplacingLegacy(pKey, [&](HostDefaultsStore& store) { store.setDouble(pKey, value); });
}

void CCUserDefault::setStringForKey(const char* pKey, const std::string& value)
{
    CCAssertOrReturn(pKey != nullptr, "CCUserDefault: key must not be null");
    storeReplacingLegacy(pKey, [&](HostDefaultsStore& store) { store.setString(pKey, value); });
}

void CCUserDefault::flush()
{
    HostDefaultsStore::shared().flush();
}

CCUserDefault* CCUserDefault::sharedUserDefault()
{
    initXMLFilePath();
    if (!m_spUserDefault)
    {
        m_spUserDefault = new CCUserDefault();
        if (isXMLFileExist())
        {
            uint64_t size = 0;
            // Opened once per new instance, just to report an unreadable legacy file early; the
            // descriptor is closed at once, and the instance is returned either way.
            int fd = host::HostFiles::openRegularFile(m_sFilePath, &size);
            if (fd < 0)
            {
                CCLog("legacy user defaults file %s cannot be read; its settings are not migrated",
                      m_sFilePath.c_str());
            }
            else
            {
                ::close(fd);
            }
        }
    }
    return m_spUserDefault;
}

bool CCUserDefault::isXMLFileExist()
{
    initXMLFilePath();
    // Never opened here: a named pipe would block the caller.
    return host::HostFiles::exists(m_sFilePath);
}

// Has to run before m_sFilePath is read, so the accessors call it first. A cache path that changes
// later is not noticed. The file name is appended without a separator, so getCachePath must end
// with one.
void CCUserDefault::initXMLFilePath()
{
    if (!m_sbIsFilePathInitialized)
    {
        m_sFilePath = CCFileUtils::sharedFileUtils()->getCachePath() + XML_FILE_NAME;
        m_sbIsFilePathInitialized = true;
    }
}

const std::string& CCUserDefault::getXMLFilePath()
{
    initXMLFilePath();
    return m_sFilePath;
}

NS_CC_END
