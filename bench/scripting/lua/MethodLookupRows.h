#ifndef LANTERN_BENCH_SCRIPTING_LUA_METHODLOOKUPROWS_H
#define LANTERN_BENCH_SCRIPTING_LUA_METHODLOOKUPROWS_H

// Engine-side work of the method-lookup benchmark's rows: as little as a setter, so that the
// rows measure what their bindings add.

#include <string>

#include "base_nodes/CCNode.h"

inline void methodLookupPlay(lantern::CCNode* node, const char* name, float x, float y, float loop,
                             unsigned int layer, const char* mode, bool fade)
{
    node->setPosition(x, y);
    node->setTag(static_cast<int>(name[0] + mode[0] + layer + (fade ? 1 : 0) + (loop != loop ? 1 : 0)));
}

inline void methodLookupName(lantern::CCNode* node, const std::string& name)
{
    node->setTag(static_cast<int>(name.size()));
}

inline void methodLookupNames(lantern::CCNode* node, const std::string& a, const std::string& b,
                              const std::string& c)
{
    node->setTag(static_cast<int>(a.size() + b.size() + c.size()));
}

#endif
