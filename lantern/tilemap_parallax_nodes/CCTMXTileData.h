#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCTMXTILEDATA_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCTMXTILEDATA_H

#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Decodes the base64 tile data of a layer of `cells` cells, inflating it first when
 *  `compressed` (gzip or zlib). The result is a malloc'ed array of exactly `cells` GIDs; data
 *  longer than that is cut, with a log. Null, with the failure logged, when the text does not
 *  decode or inflate, or holds fewer bytes than cells x 4. No more than cells x 4 + 1 bytes are
 *  ever inflated. */
unsigned int* ccTMXDecodeTileData(const std::string& text, bool compressed, unsigned long long cells,
                                  const char* layerName);

NS_CC_END

#endif
