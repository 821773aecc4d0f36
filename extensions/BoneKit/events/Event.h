#ifndef LANTERN_EXTENSIONS_BONEKIT_EVENTS_EVENT_H
#define LANTERN_EXTENSIONS_BONEKIT_EVENTS_EVENT_H

#include <string>

#include "cocoa/CCObject.h"

namespace boneKit {

/** Something that happened while a skeleton played, identified by its type name. */
class Event : public lantern::CCObject
{
public:
    std::string type;

    explicit Event(const std::string& type);
    virtual ~Event();

    const std::string& getType() const { return type; }
};

}  // namespace boneKit

#endif
