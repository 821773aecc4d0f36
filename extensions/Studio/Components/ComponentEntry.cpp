/*
 * Turns one component entry of a scene into plain fields, whether it arrives as a JSON object or
 * as an array of binary nodes. The JSON form is tried first and looked up by key; the binary form
 * is read by position, after the member counts have been checked. When read returns false, fields
 * filled before the failure keep their values, so a caller must check the result before using
 * them.
 */
#include "extensions/Studio/Components/ComponentEntry.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/SerData.h"
#include "platform/CCFileUtils.h"

NS_CC_EXT_BEGIN

namespace {

const int kClassName = 1;
const int kComponentName = 2;
const int kFileDataMembers = 3;

}  // namespace

int ComponentEntry::toInt(const char* text)
{
    if (text == nullptr)
        return 0;
    // strtol stops at the first character that is no digit, so "12px" gives 12, and it saturates
    // at the limits of long. Where long is wider than int, the tests below narrow that:
    // "3000000000" becomes INT_MAX.
    const long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

bool ComponentEntry::read(const SerData* data, int fileDataPosition, int minMembers)
{
    if (data == nullptr)
        return false;
    if (data->_jsonValue != nullptr)
    {
        DictionaryHelper* h = DictionaryHelper::shareHelper();
        json = data->_jsonValue;
        const char* cls = h->getStringValue_json(*json, "classname");
        if (cls == nullptr)
            return false;
        className = cls;
        const char* n = h->getStringValue_json(*json, "name");
        // A missing name is not an error; componentName then falls back to the class name.
        name = n != nullptr ? n : "";
        if (!json->IsObject() || !json->HasMember("fileData") || !(*json)["fileData"].IsObject())
            return false;
        const rapidjson::Value& fileData = (*json)["fileData"];
        const char* p = h->getStringValue_json(fileData, "path");
        const char* plistFile = h->getStringValue_json(fileData, "plistFile");
        hasPath = p != nullptr;
        path = hasPath ? p : "";
        hasPlist = plistFile != nullptr;
        plist = hasPlist ? plistFile : "";
        // A JSON entry without a resource type gets -1, while in a binary entry text that is no
        // number gives 0.
        resourceType = h->getIntValue_json(fileData, "resourceType", -1);
        return true;
    }
    if (data->_cocoNode == nullptr || data->_cocoLoader == nullptr)
        return false;
    // These fields must be set before binaryText is called, as it depends on all of them.
    binary = true;
    members = data->_cocoNode;
    count = data->_cocoCount;
    loader = data->_cocoLoader;
    if (count < minMembers || count <= fileDataPosition)
        return false;
    className = binaryText(kClassName);
    if (className.empty())
        return false;
    name = binaryText(kComponentName);
    stExpCocoNode* fileData = members + fileDataPosition;
    if (fileData->GetChildNum() < kFileDataMembers)
        return false;
    // The three fields are positional: path, plist file, resource type.
    stExpCocoNode* fields = fileData->GetChildArray(loader);
    path = fields[0].GetValue(loader);
    hasPath = true;
    plist = fields[1].GetValue(loader);
    hasPlist = true;
    resourceType = toInt(fields[2].GetValue(loader));
    return true;
}

const char* ComponentEntry::binaryText(int position) const
{
    if (!binary || position < 0 || position >= count)
        return nullptr;
    return members[position].GetValue(loader);
}

bool ComponentEntry::readJsonFile(const std::string& path, rapidjson::Document& doc)
{
    unsigned long size = 0;
    // getFileData hands over a new[] buffer, hence the array form of unique_ptr.
    std::unique_ptr<unsigned char[]> bytes(CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "r", &size));
    if (!bytes || size == 0 || bytes[0] == 0)
        return false;
    const std::string text(reinterpret_cast<const char*>(bytes.get()), size);
    // The text is already copied, so the raw buffer is freed before parsing rather than held
    // alongside the document.
    bytes.reset();
    return DictionaryHelper::parseJson(doc, text.c_str(), text.size());
}

NS_CC_EXT_END
