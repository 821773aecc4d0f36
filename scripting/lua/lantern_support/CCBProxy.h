#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCBPROXY_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCBPROXY_H

#include "extensions/CCBReader/CCBReader.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

/** Lets scripts load scene documents: makes readers over the shared loader library, reads a
 *  file with itself as owner, names the Lua type of a loaded node and binds Lua handler ids to
 *  its menu items and controls. A layer, so that it can own a loaded scene. */
class CCBProxy : public lantern::CCLayer
{
public:
    CCBProxy() {}
    virtual ~CCBProxy() {}

    /** Null (the proxy deleted) when the layer cannot be initialised. */
    static CCBProxy* create();

    /** A new autoreleased reader over the shared loader library. */
    lantern::extension::CCBReader* createCCBReader();
    /** The scene's root, or null for a missing reader or file name, or a failed read. */
    lantern::CCNode* readCCBFromFile(const char* pszFileName, lantern::extension::CCBReader* pCCBReader,
                                     bool bSetOwner = false);
    /** The Lua type name of the node's most specific listed class ("CCNode" for the others);
     *  null for no node. */
    const char* getNodeTypeName(lantern::CCNode* pNode);
    /** Binds the handler id to a menu item's clicks, or to each of the nine control events
     *  whose bit is set in the mask; on any other node the id is given back. */
    void setCallback(lantern::CCNode* pNode, int nHandle, int nControlEvents = 1);
};

#endif
