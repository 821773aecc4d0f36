/*
 * Keeps the properties and objects of one group and looks both up by name. The lookups do not
 * retain what they find, so a caller that keeps a result beyond the group's life has to retain it.
 */
#include "tilemap_parallax_nodes/CCTMXObjectGroup.h"

#include <cstring>

NS_CC_BEGIN

CCTMXObjectGroup::CCTMXObjectGroup()
    : m_tPositionOffset(CCPointZero)
{
    m_pProperties.adopt(this, new CCDictionary(), "CCTMXObjectGroup");
    m_pObjects.set(this, CCArray::create(), "CCTMXObjectGroup");
}

CCTMXObjectGroup::~CCTMXObjectGroup()
{
    m_pObjects.reset();
    m_pProperties.reset();
}

CCString* CCTMXObjectGroup::propertyNamed(const char* propertyName)
{
    if (!m_pProperties || !propertyName) {
        return nullptr;
    }
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(std::string(propertyName)));
}

CCDictionary* CCTMXObjectGroup::objectNamed(const char* objectName)
{
    if (!m_pObjects || !objectName || m_pObjects->count() == 0) {
        return nullptr;
    }
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pObjects, object)
    {
        // Entries that are not dictionaries, or whose "name" is missing or not a string, are
        // passed over and the search goes on.
        CCDictionary* dict = dynamic_cast<CCDictionary*>(object);
        if (!dict) {
            continue;
        }
        CCString* name = dynamic_cast<CCString*>(dict->objectForKey(std::string("name")));
        if (name && strcmp(name->getCString(), objectName) == 0) {
            return dict;
        }
    }
    return nullptr;
}

NS_CC_END
