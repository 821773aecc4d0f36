#ifndef LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCCOMATTRIBUTE_H
#define LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCCOMATTRIBUTE_H

#include <string>

#include <rapidjson/document.h>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCDictionary.h"
#include "platform/CCPlatformMacros.h"
#include "support/component/CCComponent.h"

NS_CC_BEGIN
class CCDictionary;
NS_CC_END

NS_CC_EXT_BEGIN

/**
 * Named values of a scene object: integers, floats, booleans and strings set by key. A getter
 * returns the value stored under the key when it has the getter's type, else the caller's
 * default; for a key never set it falls back to the member of the JSON defaults file read by
 * serialize or parse. Values are never converted between types.
 */
class CCComAttribute : public CCComponent
{
public:
    CCComAttribute();
    virtual ~CCComAttribute();

    static CCComAttribute* create();
    static CCObject* createInstance();

    virtual bool init() override;
    /** Names the component and reads the JSON file of its scene entry (a SerData record). */
    virtual bool serialize(void* r) override;

    void setInt(const char* key, int value);
    void setFloat(const char* key, float value);
    void setBool(const char* key, bool value);
    /** Stores a copy of the text. */
    void setCString(const char* key, const char* value);

    int getInt(const char* key, int def = 0) const;
    float getFloat(const char* key, float def = 0.0f) const;
    bool getBool(const char* key, bool def = false) const;
    /** Valid while the value is not replaced, or for a file member until the next parse. */
    const char* getCString(const char* key, const char* def = nullptr) const;

    /** Reads a JSON file (the path used as it is) as the defaults, replacing earlier ones. */
    bool parse(const std::string& jsonPath);

private:
    CCObject* stored(const char* key) const;
    /** The defaults file's member of that name, or null. */
    const rapidjson::Value* fileMember(const char* key) const;

    CCOwned<CCDictionary> _dict{this};
    rapidjson::Document _doc;
};

NS_CC_EXT_END

#endif
