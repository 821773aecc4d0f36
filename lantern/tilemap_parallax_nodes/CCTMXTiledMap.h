#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCTMXTILEDMAP_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCTMXTILEDMAP_H

#include "base_nodes/CCOwned.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "tilemap_parallax_nodes/CCTMXTypes.h"

NS_CC_BEGIN

class CCTMXLayer;
class CCTMXLayerInfo;
class CCTMXMapInfo;
class CCTMXObjectGroup;
class CCTMXTilesetInfo;

/** A tile map built from a TMX map: one CCTMXLayer child per visible layer (z order and tag
 *  counting the visible layers from 0), plus the map's object groups and properties. */
class CCTMXTiledMap : public CCNode
{
public:
    static CCTMXTiledMap* create(const char* tmxFile);
    static CCTMXTiledMap* createWithXML(const char* tmxString, const char* resourcePath);

    CCTMXTiledMap();
    virtual ~CCTMXTiledMap();

    bool initWithTMXFile(const char* tmxFile);
    bool initWithXML(const char* tmxString, const char* resourcePath);

    /** The first child layer of that name, or null. */
    CCTMXLayer* layerNamed(const char* layerName);
    /** The first object group of that name, or null. */
    CCTMXObjectGroup* objectGroupNamed(const char* groupName);
    /** The map property of that name, or null. */
    CCString* propertyNamed(const char* propertyName);
    /** The properties of one tile, or null. */
    CCDictionary* propertiesForGID(int GID);

    virtual const CCSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const CCSize& size) { m_tMapSize = size; }
    virtual const CCSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const CCSize& size) { m_tTileSize = size; }
    virtual int getMapOrientation() { return m_nMapOrientation; }
    virtual void setMapOrientation(int orientation) { m_nMapOrientation = orientation; }
    CC_SYNTHESIZE_OWNED(CCArray*, m_pObjectGroups, ObjectGroups);
    CC_SYNTHESIZE_OWNED(CCDictionary*, m_pProperties, Properties);

private:
    void buildWithMapInfo(CCTMXMapInfo* mapInfo);
    CCTMXLayer* parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    CCTMXTilesetInfo* tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    CC_SYNTHESIZE_OWNED(CCDictionary*, m_pTileProperties, TileProperties);

    CCSize m_tMapSize;
    CCSize m_tTileSize;
    int m_nMapOrientation;
};

NS_CC_END

#endif
