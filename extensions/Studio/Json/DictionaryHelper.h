#ifndef LANTERN_EXTENSIONS_STUDIO_JSON_DICTIONARYHELPER_H
#define LANTERN_EXTENSIONS_STUDIO_JSON_DICTIONARYHELPER_H

#include <cstddef>

#include <rapidjson/document.h>

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

/**
 * Typed reads of JSON values for the editor-file readers. Every getter takes a default and
 * returns it for a null root, an absent or null member, a member of another JSON type and an
 * index out of range; nothing is logged. The helper holds no state, so the main thread and
 * the armature loading thread share the one instance.
 */
class DictionaryHelper
{
public:
    /** Deepest nesting of arrays and objects that parseJson accepts. */
    static const int kMaxJsonDepth = 256;

    /** The shared instance, made once (thread-safely) on first use. */
    static DictionaryHelper* shareHelper();
    /** Kept for callers that tear the readers down: the instance stays, since another
     *  thread may be reading with it. */
    static void purgeDictionaryHelper();

    /** Parses `length` bytes of text into `doc` with the default flags, refusing (with a log
     *  line) text nested deeper than kMaxJsonDepth. False on any error; `doc` then holds no
     *  usable value. */
    static bool parseJson(rapidjson::Document& doc, const char* text, size_t length);

    const rapidjson::Value& getSubDictionary_json(const rapidjson::Value& root, const char* key);
    const rapidjson::Value& getSubDictionary_json(const rapidjson::Value& root, const char* key, int idx);
    const rapidjson::Value& getSubDictionary_json(const rapidjson::Value& root, int idx);

    int getIntValue_json(const rapidjson::Value& root, const char* key, int def = 0);
    float getFloatValue_json(const rapidjson::Value& root, const char* key, float def = 0.0f);
    bool getBooleanValue_json(const rapidjson::Value& root, const char* key, bool def = false);
    const char* getStringValue_json(const rapidjson::Value& root, const char* key, const char* def = nullptr);
    int getArrayCount_json(const rapidjson::Value& root, const char* key, int def = 0);

    float getFloatValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx, float def = 0.0f);
    const char* getStringValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx,
                                             const char* def = nullptr);
    const rapidjson::Value& getDictionaryFromArray_json(const rapidjson::Value& root, const char* key, int idx);

    bool checkObjectExist_json(const rapidjson::Value& root);
    bool checkObjectExist_json(const rapidjson::Value& root, const char* key);
    bool checkObjectExist_json(const rapidjson::Value& root, int index);

private:
    DictionaryHelper() = default;
};

NS_CC_EXT_END

#endif
