/*
 * Keeps a component's attributes in two layers: a dictionary of boxed values filled by the
 * setters, and a JSON document filled by serialize or parse. A getter asks the dictionary first
 * and turns to the document only for a key the dictionary lacks. init creates the dictionary and
 * the setters use it unchecked, so init must run before them, as create ensures; the getters also
 * work without it.
 */
#include "extensions/Studio/Components/CCComAttribute.h"

#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/Components/ComponentEntry.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "platform/CCFileUtils.h"

NS_CC_EXT_BEGIN

namespace {

// Binary positions in an attribute entry.
const int kFileData = 3;
const int kMembers = 4;

// The getter rule: a stored value of the box type, else the caller's default; for a key never
// stored, the defaults file's member when it has one.
template <typename Box, typename T, typename FromFile>
T typed(CCObject* stored, bool inFile, T def, FromFile fromFile)
{
    if (stored != nullptr)
    {
        // A value of another type hides the file's member too: after setInt("hp", 5),
        // getFloat("hp", 1.0f) gives 1.0, even if the file has an "hp".
        Box* v = dynamic_cast<Box*>(stored);
        return v != nullptr ? v->getValue() : def;
    }
    // fromFile runs only for a member that exists, so a missing key yields the caller's def and
    // not the zero passed inside the getters' lambdas.
    return inFile ? fromFile() : def;
}

}  // namespace

CCComAttribute::CCComAttribute()
{
    m_strName = "CCComAttribute";
}

CCComAttribute::~CCComAttribute() {}

CCComAttribute* CCComAttribute::create()
{
    return ccCreateIfInit<CCComAttribute>([](CCComAttribute* p) { return p->init(); });
}

CCObject* CCComAttribute::createInstance()
{
    return create();
}

bool CCComAttribute::init()
{
    // Calling init again keeps the dictionary and the values already set.
    if (_dict == nullptr)
        _dict.set(this, CCDictionary::create(), "CCComAttribute::init");
    return _dict != nullptr;
}

void CCComAttribute::setInt(const char* key, int value)
{
    if (key != nullptr)
        _dict->setObject(CCInteger::create(value), key);
}

void CCComAttribute::setFloat(const char* key, float value)
{
    if (key != nullptr)
        _dict->setObject(CCFloat::create(value), key);
}

void CCComAttribute::setBool(const char* key, bool value)
{
    if (key != nullptr)
        _dict->setObject(CCBool::create(value), key);
}

void CCComAttribute::setCString(const char* key, const char* value)
{
    if (key != nullptr)
        _dict->setObject(CCString::create(value != nullptr ? value : ""), key);
}

CCObject* CCComAttribute::stored(const char* key) const
{
    if (key == nullptr || _dict == nullptr)
        return nullptr;
    return _dict->objectForKey(std::string(key));
}

const rapidjson::Value* CCComAttribute::fileMember(const char* key) const
{
    // The document is null until a file has been read, and FindMember may only be called on an
    // object.
    if (key == nullptr || !_doc.IsObject())
        return nullptr;
    rapidjson::Value::ConstMemberIterator it = _doc.FindMember(key);
    // The pointer leads into _doc, so the next parse invalidates it.
    return it == _doc.MemberEnd() ? nullptr : &it->value;
}

int CCComAttribute::getInt(const char* key, int def) const
{
    return typed<CCInteger>(stored(key), fileMember(key) != nullptr, def,
                            [&] { return DictionaryHelper::shareHelper()->getIntValue_json(_doc, key, 0); });
}

float CCComAttribute::getFloat(const char* key, float def) const
{
    return typed<CCFloat>(stored(key), fileMember(key) != nullptr, def,
                          [&] { return DictionaryHelper::shareHelper()->getFloatValue_json(_doc, key, 0.0f); });
}

bool CCComAttribute::getBool(const char* key, bool def) const
{
    return typed<CCBool>(stored(key), fileMember(key) != nullptr, def,
                         [&] { return DictionaryHelper::shareHelper()->getBooleanValue_json(_doc, key, false); });
}

const char* CCComAttribute::getCString(const char* key, const char* def) const
{
    // The same rule as typed, written out because the text comes from getCString and not from a
    // getValue of the result type.
    if (CCObject* obj = stored(key))
    {
        CCString* v = dynamic_cast<CCString*>(obj);
        return v != nullptr ? v->getCString() : def;
    }
    if (fileMember(key) == nullptr)
        return def;
    return DictionaryHelper::shareHelper()->getStringValue_json(_doc, key, nullptr);
}

bool CCComAttribute::serialize(void* r)
{
    ComponentEntry entry;
    if (!entry.read(static_cast<SerData*>(r), kFileData, kMembers))
        return false;
    if (!entry.hasPath || entry.resourceType != 0)
        return false;
    // The name is set before the file is read, so it stays changed when parse fails; an entry
    // refused above leaves the old name.
    setName(entry.componentName().c_str());
    return parse(CCFileUtils::sharedFileUtils()->fullPathForFilename(entry.path.c_str()));
}

bool CCComAttribute::parse(const std::string& jsonPath)
{
    return ComponentEntry::readJsonFile(jsonPath, _doc);
}

NS_CC_EXT_END
