#include "scripting/lua/bindings/Lantern/CCDictionary_manual.h"

#include "cocoa/CCDictionary.h"
#include "cocoa/ccCreateIfInit.h"

using namespace lantern;

CCDictionary* luab_Lantern_copyOfDictionary(CCDictionary* dictionary)
{
    if (!dictionary)
        return nullptr;
    return ccCreateIfInit<CCDictionary>([&](CCDictionary* copy) {
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(dictionary, element)
        {
            if (dictionary->m_eDictType == kCCDictInt)
                copy->setObject(element->getObject(), element->getIntKey());
            else
                copy->setObject(element->getObject(), element->getStrKey());
        }
        return true;
    });
}
