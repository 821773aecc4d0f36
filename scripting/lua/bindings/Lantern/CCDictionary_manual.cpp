/*
 * Copies a dictionary by walking its entries and storing each one under its old key in a new
 * dictionary. Both public functions share that walk and differ only in the function applied to
 * each element.
 */
#include "scripting/lua/bindings/Lantern/CCDictionary_manual.h"

#include "cocoa/CCDictionary.h"
#include "cocoa/ccCreateIfInit.h"

using namespace lantern;

namespace {

CCDictionary* copyWith(CCDictionary* dictionary, CCObject* (*element)(CCObject*))
{
    if (!dictionary)
        return nullptr;
    return ccCreateIfInit<CCDictionary>([&](CCDictionary* copy) {
        CCDictElement* each = nullptr;
        CCDICT_FOREACH(dictionary, each)
        {
            CCObject* value = element(each->getObject());
            // The source's key type applies to all its entries, so it decides which of the two
            // keys to read.
            if (dictionary->m_eDictType == kCCDictInt)
                copy->setObject(value, each->getIntKey());
            else
                copy->setObject(value, each->getStrKey());
        }
        return true;
    });
}

CCObject* same(CCObject* object)
{
    return object;
}

CCObject* copyIfDictionary(CCObject* object)
{
    CCDictionary* inner = dynamic_cast<CCDictionary*>(object);
    // The inner copy is a plain one, so a dictionary nested deeper still is shared with the
    // source.
    return inner ? luab_Lantern_copyOfDictionary(inner) : object;
}

}  // namespace

CCDictionary* luab_Lantern_copyOfDictionary(CCDictionary* dictionary)
{
    return copyWith(dictionary, &same);
}

CCDictionary* luab_Lantern_copyOfDictionaryOfDictionaries(CCDictionary* dictionary)
{
    return copyWith(dictionary, &copyIfDictionary);
}
