#ifndef LANTERN_EXTENSIONS_STUDIO_READER_SERDATA_H
#define LANTERN_EXTENSIONS_STUDIO_READER_SERDATA_H

#include <rapidjson/document.h>

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CocoLoader;
struct stExpCocoNode;

/** What a component's serialize reads: the component entry's JSON object, or the first of
 *  its members in a binary file with the member count and the loader holding that file.
 *  Valid during the call only. */
struct SerData
{
    const rapidjson::Value* _jsonValue = nullptr;
    stExpCocoNode* _cocoNode = nullptr;
    CocoLoader* _cocoLoader = nullptr;
    /** The number of members from _cocoNode on; positions at or past it are never read. */
    int _cocoCount = 0;
};

NS_CC_EXT_END

#endif
