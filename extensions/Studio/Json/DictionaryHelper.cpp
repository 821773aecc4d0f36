/*
 * Parses JSON text and reads typed values out of the resulting tree. Lookups run through member
 * for a key and element for an index; on a miss both hand back one shared null value, so they can
 * be chained and a getter needs just a type test at the end. References and strings found in the
 * tree belong to the caller's document and die with it.
 */
#include "extensions/Studio/Json/DictionaryHelper.h"

#include <climits>
#include <cmath>

#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

namespace {

const rapidjson::Value& nullValue()
{
    // Built once on first use and never changed, so a reference to it outlives the lookup that
    // returned it.
    static const rapidjson::Value value;
    return value;
}

// The member under the key, or the null value when the root is no object or lacks it.
const rapidjson::Value& member(const rapidjson::Value& root, const char* key)
{
    if (key == nullptr || !root.IsObject())
        return nullValue();
    rapidjson::Value::ConstMemberIterator it = root.FindMember(key);
    return it == root.MemberEnd() ? nullValue() : it->value;
}

const rapidjson::Value& element(const rapidjson::Value& array, int idx)
{
    // In an array of three, 0 to 2 pass and 3 yields the null value. The sign is tested before the
    // cast, which would turn -1 into a huge unsigned index.
    if (!array.IsArray() || idx < 0 || static_cast<rapidjson::SizeType>(idx) >= array.Size())
        return nullValue();
    return array[static_cast<rapidjson::SizeType>(idx)];
}

// Nesting depth of the text's arrays and objects, counted outside strings; stops early once
// the limit is passed. Syntax is left to the parser.
int nestingDepth(const char* text, size_t length, int limit)
{
    // For [[1],{"a":[2]}] the depth climbs 1, 2, 1, 2, 3 and the result is 3. Surplus closing
    // brackets can take it below zero, which does not matter because the parser rejects the text
    // at the first of them.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Steps over the escaped character, so an escaped quote does not end the string and
            // brackets after it stay ignored.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > deepest)
            {
                deepest = depth;
                if (deepest > limit)
                    break;
            }
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

}  // namespace

DictionaryHelper* DictionaryHelper::shareHelper()
{
    static DictionaryHelper helper;
    return &helper;
}

void DictionaryHelper::purgeDictionaryHelper()
{
}

bool DictionaryHelper::parseJson(rapidjson::Document& doc, const char* text, size_t length)
{
    if (text == nullptr)
    {
        doc.SetNull();
        return false;
    }
    // Has to come before Parse: the default parser recurses for each level, so very deep text
    // could exhaust the stack. Depth 256 passes, 257 is refused.
    if (nestingDepth(text, length, kMaxJsonDepth) > kMaxJsonDepth)
    {
        CCLog("JSON text nested deeper than %d levels refused", kMaxJsonDepth);
        doc.SetNull();
        return false;
    }
    doc.Parse(text, length);
    if (doc.HasParseError())
    {
        // Clears the value but not the error code, which the caller can still read from the
        // document.
        doc.SetNull();
        return false;
    }
    return true;
}

const rapidjson::Value& DictionaryHelper::getSubDictionary_json(const rapidjson::Value& root, const char* key)
{
    return member(root, key);
}

const rapidjson::Value& DictionaryHelper::getSubDictionary_json(const rapidjson::Value& root, const char* key, int idx)
{
    return element(member(root, key), idx);
}

const rapidjson::Value& DictionaryHelper::getSubDictionary_json(const rapidjson::Value& root, int idx)
{
    return element(root, idx);
}

const rapidjson::Value& DictionaryHelper::getDictionaryFromArray_json(const rapidjson::Value& root, const char* key,
                                                                      int idx)
{
    return element(member(root, key), idx);
}

int DictionaryHelper::getIntValue_json(const rapidjson::Value& root, const char* key, int def)
{
    const rapidjson::Value& v = member(root, key);
    if (v.IsInt())
        return v.GetInt();
    // A fraction is cut toward zero, so 2.9 gives 2 and -2.9 gives -2. The open bounds lie one
    // beyond the int range: 2147483647.5 still converts to 2147483647, while 2147483648 gives the
    // default, since casting it would be undefined.
    if (v.IsNumber())
    {
        const double d = v.GetDouble();
        if (std::isfinite(d) && d > static_cast<double>(INT_MIN) - 1.0 && d < static_cast<double>(INT_MAX) + 1.0)
            return static_cast<int>(d);
    }
    return def;
}

float DictionaryHelper::getFloatValue_json(const rapidjson::Value& root, const char* key, float def)
{
    const rapidjson::Value& v = member(root, key);
    return v.IsNumber() ? static_cast<float>(v.GetDouble()) : def;
}

bool DictionaryHelper::getBooleanValue_json(const rapidjson::Value& root, const char* key, bool def)
{
    const rapidjson::Value& v = member(root, key);
    // The default stands in for an absent or null member alone; any other value but true, the
    // number 1 included, reads as false.
    return v.IsNull() ? def : v.IsTrue();
}

const char* DictionaryHelper::getStringValue_json(const rapidjson::Value& root, const char* key, const char* def)
{
    const rapidjson::Value& v = member(root, key);
    return v.IsString() ? v.GetString() : def;
}

int DictionaryHelper::getArrayCount_json(const rapidjson::Value& root, const char* key, int def)
{
    const rapidjson::Value& v = member(root, key);
    return v.IsArray() ? static_cast<int>(v.Size()) : def;
}

float DictionaryHelper::getFloatValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx,
                                                    float def)
{
    const rapidjson::Value& v = element(member(root, arrayKey), idx);
    return v.IsNumber() ? static_cast<float>(v.GetDouble()) : def;
}

const char* DictionaryHelper::getStringValueFromArray_json(const rapidjson::Value& root, const char* arrayKey,
                                                           int idx, const char* def)
{
    const rapidjson::Value& v = element(member(root, arrayKey), idx);
    return v.IsString() ? v.GetString() : def;
}

bool DictionaryHelper::checkObjectExist_json(const rapidjson::Value& root)
{
    return !root.IsNull();
}

bool DictionaryHelper::checkObjectExist_json(const rapidjson::Value& root, const char* key)
{
    // A member holding an explicit null counts as present here, while the overload that takes just
    // a value reports false for it.
    return key != nullptr && root.IsObject() && root.HasMember(key);
}

bool DictionaryHelper::checkObjectExist_json(const rapidjson::Value& root, int index)
{
    return root.IsArray() && index >= 0 && static_cast<rapidjson::SizeType>(index) < root.Size();
}

NS_CC_EXT_END
