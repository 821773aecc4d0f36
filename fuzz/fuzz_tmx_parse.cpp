// TMX text through the tile map reader; every cell of every decoded layer is read, so a GID
// array shorter than its layer shows up under AddressSanitizer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "tilemap_parallax_nodes/CCTMXXMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    lantern::CCTMXMapInfo* info = lantern::CCTMXMapInfo::formatWithXML(text.c_str(), "fuzz-resources");
    if (info)
    {
        unsigned int sum = 0;
        float extent = 0;
        lantern::CCObject* object = nullptr;
        CCARRAY_FOREACH(info->getLayers(), object)
        {
            lantern::CCTMXLayerInfo* layer = static_cast<lantern::CCTMXLayerInfo*>(object);
            const size_t cells = static_cast<size_t>(layer->m_tLayerSize.width) *
                                 static_cast<size_t>(layer->m_tLayerSize.height);
            for (size_t i = 0; layer->m_pTiles && i < cells; i++)
            {
                sum += layer->m_pTiles[i];
            }
        }
        CCARRAY_FOREACH(info->getTilesets(), object)
        {
            extent += static_cast<lantern::CCTMXTilesetInfo*>(object)->rectForGID(sum).origin.x;
        }
        (void)extent;
    }
    lantern::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
