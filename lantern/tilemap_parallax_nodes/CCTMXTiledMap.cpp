/*
 * Builds a node with one child per visible layer from a parsed map. Both init functions get a
 * CCTMXMapInfo, and buildWithMapInfo then takes over its sizes, object groups and properties and
 * goes through its layers. For each visible one, tilesetForLayer picks a tileset and parseLayer
 * creates the layer and sets up its tiles. The lookup functions search the children, groups and
 * dictionaries set up this way, so layerNamed does not find a layer that was hidden in the map.
 */
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

#include <cstdlib>
#include <cstring>

#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXXMLParser.h"

NS_CC_BEGIN

CCTMXTiledMap* CCTMXTiledMap::create(const char* tmxFile)
{
    return ccCreateIfInit<CCTMXTiledMap>([&](CCTMXTiledMap* map) { return map->initWithTMXFile(tmxFile); });
}

CCTMXTiledMap* CCTMXTiledMap::createWithXML(const char* tmxString, const char* resourcePath)
{
    return ccCreateIfInit<CCTMXTiledMap>([&](CCTMXTiledMap* map) { return map->initWithXML(tmxString, resourcePath); });
}

CCTMXTiledMap::CCTMXTiledMap()
    : m_tMapSize(CCSizeZero)
    , m_tTileSize(CCSizeZero)
    , m_nMapOrientation(CCTMXOrientationOrtho)
{
}

CCTMXTiledMap::~CCTMXTiledMap()
{
    m_pProperties.reset();
    m_pObjectGroups.reset();
    m_pTileProperties.reset();
}

bool CCTMXTiledMap::initWithTMXFile(const char* tmxFile)
{
    CCAssertOrReturn(tmxFile && *tmxFile, "TMXTiledMap: tmx file should not bi NULL", false);
    // The size starts at zero because buildWithMapInfo only grows it to fit the layers.
    setContentSize(CCSizeZero);
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::formatWithTMXFile(tmxFile);
    if (!mapInfo) {
        return false;
    }
    buildWithMapInfo(mapInfo);
    return true;
}

bool CCTMXTiledMap::initWithXML(const char* tmxString, const char* resourcePath)
{
    setContentSize(CCSizeZero);
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::formatWithXML(tmxString, resourcePath);
    if (!mapInfo) {
        return false;
    }
    buildWithMapInfo(mapInfo);
    return true;
}

void CCTMXTiledMap::buildWithMapInfo(CCTMXMapInfo* mapInfo)
{
    // Without tilesets the layers are built empty; objects and properties still load.
    CCAssert(mapInfo->getTilesets() && mapInfo->getTilesets()->count() > 0,
             "TMXTiledMap: Map not found. Please check the filename.");
    m_tMapSize = mapInfo->getMapSize();
    m_tTileSize = mapInfo->getTileSize();
    m_nMapOrientation = mapInfo->getOrientation();
    setObjectGroups(mapInfo->getObjectGroups());
    setProperties(mapInfo->getProperties());
    setTileProperties(mapInfo->getTileProperties());

    CCArray* layers = mapInfo->getLayers();
    if (!layers || layers->count() == 0) {
        return;
    }
    // Advances only when a child was added, so skipped and failed layers leave no gap in z order
    // and tags. With layers A, hidden B and C, A gets 0 and C gets 1.
    int idx = 0;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(layers, object)
    {
        CCTMXLayerInfo* layerInfo = dynamic_cast<CCTMXLayerInfo*>(object);
        if (!layerInfo || !layerInfo->m_bVisible) {
            continue;
        }
        CCTMXLayer* child = parseLayer(layerInfo, mapInfo);
        // The layer holds its own copy of the cells: the map's own info lets its copy go.
        if (layerInfo->m_bOwnTiles && layerInfo->m_pTiles) {
            free(layerInfo->m_pTiles);
            layerInfo->m_pTiles = nullptr;
            layerInfo->m_uTilesCount = 0;
        }
        if (!child) {
            continue;
        }
        addChild(child, idx, idx);
        const CCSize& childSize = child->getContentSize();
        // Width and height grow separately: layers of 320 x 100 and 200 x 240 give a map of 320 x
        // 240.
        CCSize currentSize = getContentSize();
        currentSize.width = currentSize.width > childSize.width ? currentSize.width : childSize.width;
        currentSize.height = currentSize.height > childSize.height ? currentSize.height : childSize.height;
        setContentSize(currentSize);
        idx++;
    }
}

CCTMXLayer* CCTMXTiledMap::parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo)
{
    // A null tileset is passed on as it is, so CCTMXLayer::create decides whether a layer without
    // tiles still gets a child.
    CCTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    CCTMXLayer* layer = CCTMXLayer::create(tileset, layerInfo, mapInfo);
    if (!layer) {
        CCLog("lantern: TMXTiledMap: layer '%s' could not be made", layerInfo->m_sName.c_str());
        return nullptr;
    }
    // This runs while the info still has its cells; buildWithMapInfo frees those it owns as soon
    // as this function returns.
    layer->setupTiles();
    return layer;
}

CCTMXTilesetInfo* CCTMXTiledMap::tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo)
{
    CCArray* tilesets = mapInfo->getTilesets();
    const unsigned int width = static_cast<unsigned int>(layerInfo->m_tLayerSize.width);
    const unsigned int height = static_cast<unsigned int>(layerInfo->m_tLayerSize.height);
    const unsigned int* tiles = layerInfo->tilesOfItsSize();
    if (tilesets && tiles)
    {
        // Tilesets are tried from last to first, and the first one that has a cell at or above its
        // first GID serves the whole layer. With first GIDs 1 and 101, a layer holding 5 and 120
        // gets the second tileset, and one holding only 5 gets the first. This relies on tilesets
        // being in ascending order of first GID.
        for (unsigned int i = tilesets->count(); i-- > 0;) {
            CCTMXTilesetInfo* tileset = dynamic_cast<CCTMXTilesetInfo*>(tilesets->objectAtIndex(i));
            if (!tileset) {
                continue;
            }
            for (unsigned int y = 0; y < height; ++y) {
                for (unsigned int x = 0; x < width; ++x) {
                    const unsigned int gid = tiles[x + static_cast<size_t>(width) * y];
                    // Zero marks an empty cell. The flip bits are masked off first, or a
                    // horizontally flipped tile 5 would compare as 0x80000005 and match the last
                    // tileset.
                    if (gid != 0 && (gid & kCCFlippedMask) >= tileset->m_uFirstGid) {
                        return tileset;
                    }
                }
            }
        }
    }
    CCLog("lantern: Warning: TMX Layer '%s' has no tiles", layerInfo->m_sName.c_str());
    CCLog("lantern: TMXTiledMap: layer '%s' of %s draws nothing", layerInfo->m_sName.c_str(),
          mapInfo->sourceName().c_str());
    return nullptr;
}

CCTMXLayer* CCTMXTiledMap::layerNamed(const char* layerName)
{
    CCAssertOrReturn(layerName && *layerName, "Invalid layer name!", nullptr);
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pChildren, object)
    {
        // The cast skips children that are not tile layers, which may have been added to this node
        // as well.
        CCTMXLayer* layer = dynamic_cast<CCTMXLayer*>(object);
        if (layer && strcmp(layer->getLayerName(), layerName) == 0) {
            return layer;
        }
    }
    return nullptr;
}

CCTMXObjectGroup* CCTMXTiledMap::objectGroupNamed(const char* groupName)
{
    CCAssertOrReturn(groupName && *groupName, "Invalid group name!", nullptr);
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pObjectGroups, object)
    {
        CCTMXObjectGroup* group = dynamic_cast<CCTMXObjectGroup*>(object);
        if (group && strcmp(group->getGroupName(), groupName) == 0) {
            return group;
        }
    }
    return nullptr;
}

CCString* CCTMXTiledMap::propertyNamed(const char* propertyName)
{
    if (!m_pProperties || !propertyName) {
        return nullptr;
    }
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(std::string(propertyName)));
}

CCDictionary* CCTMXTiledMap::propertiesForGID(int GID)
{
    if (!m_pTileProperties) {
        return nullptr;
    }
    // The key is the one startTile stored, the tileset's first GID plus the tile's id. Flip bits
    // are not masked here, so the GID has to come without them.
    return dynamic_cast<CCDictionary*>(m_pTileProperties->objectForKey(static_cast<intptr_t>(GID)));
}

NS_CC_END
