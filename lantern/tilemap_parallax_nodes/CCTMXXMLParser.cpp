/*
 * Reads a tile map from XML into tileset, layer and object group records and property
 * dictionaries. The SAX parser calls startElement, textHandler and endElement in document order,
 * and the state between calls lives in members. The last record in a container is the one being
 * filled, and the parent element says where a property goes. Base64 text is gathered inside a data
 * element and decoded at its end for the last layer. An external tileset is read by a nested
 * parser that reports to the same object. internalInit has to run before parsing, as it makes the
 * containers and resets the state.
 */
#include "tilemap_parallax_nodes/CCTMXXMLParser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostSettings.h"
#include "support/ccUtils.h"
#include "tilemap_parallax_nodes/CCTMXTileData.h"

NS_CC_BEGIN

const char* const CCTMXMapInfo::kMaxMapCellsKey = "tmx.max_cells";
const char* const CCTMXMapInfo::kMaxMapTilesKey = "tmx.max_tiles";

namespace {

// The first value with that key, or an empty string, so that callers can pass it straight to atoi
// or strcmp. A missing attribute cannot be told from an empty one. The pointer belongs to atts.
const char* valueForKey(const char* key, const std::vector<std::pair<std::string, std::string>>& atts)
{
    for (const auto& att : atts) {
        if (att.first == key) {
            return att.second.c_str();
        }
    }
    return "";
}

/** Integer text plus an offset, the sum kept within the int range. */
int offsetInt(const char* text, float offset)
{
    // Added in 64 bits, so two values near the int limit cannot overflow before the sum is
    // clamped. Text "10" with an offset of 32 gives 42; text that is not a number counts as 0.
    const long long sum = static_cast<long long>(atoi(text)) + ccSaturatingInt(offset);
    return ccSaturatingInt(static_cast<double>(sum));
}

CCString* intString(long long value)
{
    char buffer[32];
    snprintf(buffer, sizeof(buffer), "%d", ccSaturatingInt(static_cast<double>(value)));
    return CCString::create(buffer);
}

/** A map or layer size from its width and height text: whole numbers, not negative, at most
 *  kCCTMXMaxCells cells. Anything else is logged and gives 0 x 0. */
CCSize cellSize(const char* element, const char* widthText, const char* heightText)
{
    const double w = atof(widthText);
    const double h = atof(heightText);
    const bool whole = std::isfinite(w) && std::isfinite(h) && w >= 0 && h >= 0 && std::floor(w) == w
                       && std::floor(h) == h;
    // Each side is checked before the product, which keeps the casts in range and the product at
    // most 2^48. 4096 x 4096 is exactly 2^24 cells and passes, 4097 x 4096 does not. A missing
    // attribute reads as 0 and passes without a log.
    if (whole && w <= kCCTMXMaxCells && h <= kCCTMXMaxCells
        && static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h) <= kCCTMXMaxCells) {
        // A float holds whole numbers up to 2^24 exactly, so startLayer and endData can cast the
        // sides back to integers without loss.
        return CCSize(static_cast<float>(w), static_cast<float>(h));
    }
    CCLog("lantern: TMXFormat: <%s> size '%s' x '%s' is not a whole size of at most %llu cells; taken as 0 x 0",
          element, widthText, heightText, kCCTMXMaxCells);
    return CCSizeZero;
}

// Null when the array is missing or empty, or when its last entry is of another type. The element
// handlers use this to find the record they are filling, so new records have to be added at the
// end.
template <class T>
T* lastOf(CCArray* array)
{
    return array && array->count() > 0 ? dynamic_cast<T*>(array->lastObject()) : nullptr;
}

}  // namespace

// ---- records

CCTMXMapInfo::CCTMXMapInfo()
    : m_nOrientation(CCTMXOrientationOrtho)
    , m_tMapSize(CCSizeZero)
    , m_tTileSize(CCSizeZero)
    , m_nParentElement(TMXPropertyNone)
    , m_uParentGID(0)
    , m_nLayerAttribs(0)
    , m_bStoringCharacters(false)
    , m_uCurrentFirstGID(0)
    , m_bInData(false)
    , m_nTilesetDepth(0)
    , m_uMapCells(0)
    , m_uMapTiles(0)
    , m_uMaxMapCells(kDefaultMaxMapCells)
    , m_uMaxMapTiles(kDefaultMaxMapTiles)
{
}

CCTMXMapInfo::~CCTMXMapInfo()
{
    m_pTilesets.reset();
    m_pLayers.reset();
    m_pProperties.reset();
    m_pTileProperties.reset();
    m_pObjectGroups.reset();
}

// ---- reading

CCTMXMapInfo* CCTMXMapInfo::formatWithTMXFile(const char* tmxFile)
{
    return ccCreateIfInit<CCTMXMapInfo>([&](CCTMXMapInfo* info) { return info->initWithTMXFile(tmxFile); });
}

CCTMXMapInfo* CCTMXMapInfo::formatWithXML(const char* tmxString, const char* resourcePath)
{
    return ccCreateIfInit<CCTMXMapInfo>([&](CCTMXMapInfo* info) { return info->initWithXML(tmxString, resourcePath); });
}

// Shared by both ways of loading: one passes a file name, the other a resource path, and
// resolvePath looks at the file name first. The containers made here are what hasContainers asks
// for before an element is read, and the counts set to 0 are those checked against the two
// budgets.
void CCTMXMapInfo::internalInit(const char* tmxFileName, const char* resourcePath)
{
    setTilesets(CCArray::create());
    setLayers(CCArray::create());
    if (tmxFileName) {
        m_sTMXFileName = CCFileUtils::sharedFileUtils()->fullPathForFilename(tmxFileName);
    }
    if (resourcePath) {
        m_sResources = resourcePath;
    }
    setObjectGroups(CCArray::createWithCapacity(4));
    setProperties(CCDictionary::create());
    setTileProperties(CCDictionary::create());

    m_sCurrentString.clear();
    m_bStoringCharacters = false;
    m_nLayerAttribs = TMXLayerAttribNone;
    m_nParentElement = TMXPropertyNone;
    m_uCurrentFirstGID = 0;
    m_bInData = false;
    m_uMapCells = 0;
    m_uMapTiles = 0;
    const host::HostSettings& settings = host::HostSettings::shared();
    m_uMaxMapCells = settings.getCount(kMaxMapCellsKey, kDefaultMaxMapCells);
    m_uMaxMapTiles = settings.getCount(kMaxMapTilesKey, kDefaultMaxMapTiles);
}

bool CCTMXMapInfo::initWithTMXFile(const char* tmxFile)
{
    if (!tmxFile || !*tmxFile) {
        return false;
    }
    internalInit(tmxFile, nullptr);
    if (!parseXMLFile(m_sTMXFileName.c_str())) {
        CCLog("lantern: TMXFormat: cannot read map file %s", m_sTMXFileName.c_str());
        return false;
    }
    return true;
}

bool CCTMXMapInfo::initWithXML(const char* tmxString, const char* resourcePath)
{
    internalInit(nullptr, resourcePath);
    return parseXMLString(tmxString);
}

bool CCTMXMapInfo::parseXMLFile(const char* xmlFilename)
{
    // The parser is local because this function is entered again, from within a running parse, for
    // an external tileset. Both parsers report to this object.
    CCSAXParser parser;
    if (!xmlFilename || !parser.init("UTF-8")) {
        return false;
    }
    parser.setDelegator(this);
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(xmlFilename);
    // The last entry is the file being parsed. startExternalTileset searches the list for files
    // still open, and sourceName names the last one in logs, so the entry has to be removed
    // whether or not the parse succeeds.
    m_vParsing.push_back(fullPath);
    const bool ok = parser.parse(fullPath.c_str());
    m_vParsing.pop_back();
    return ok;
}

bool CCTMXMapInfo::parseXMLString(const char* xmlString)
{
    if (!xmlString || !*xmlString) {
        return false;
    }
    CCSAXParser parser;
    if (!parser.init("UTF-8")) {
        return false;
    }
    parser.setDelegator(this);
    return parser.parse(xmlString, static_cast<unsigned int>(strlen(xmlString)));
}

// For logs, not for use as a path: the file being parsed, which may be an external tileset, then
// the map file, or a fixed phrase for a map given as text.
std::string CCTMXMapInfo::sourceName() const
{
    if (!m_vParsing.empty()) {
        return m_vParsing.back();
    }
    return m_sTMXFileName.empty() ? std::string("the map's XML text") : m_sTMXFileName;
}

// Takes the directory from the map's file name: "maps/a.tmx" and source "t.png" give "maps/t.png".
// Without a slash in that name, the resource path is put in front, so "res" gives "res/t.png". If
// that is empty too, the source is returned unchanged unless alwaysSlash is set.
std::string CCTMXMapInfo::resolvePath(const std::string& source, bool alwaysSlash) const
{
    const size_t slash = m_sTMXFileName.rfind('/');
    if (slash != std::string::npos) {
        return m_sTMXFileName.substr(0, slash + 1) + source;
    }
    if (alwaysSlash || !m_sResources.empty()) {
        return m_sResources + "/" + source;
    }
    return source;
}

bool CCTMXMapInfo::hasContainers()
{
    // Set by internalInit; a parse without them (or after a script cleared one) reads nothing.
    return m_pTilesets && m_pLayers && m_pObjectGroups && m_pProperties && m_pTileProperties;
}

CCTMXObjectGroup* CCTMXMapInfo::lastGroup(const char* element)
{
    CCTMXObjectGroup* group = lastOf<CCTMXObjectGroup>(m_pObjectGroups);
    if (!group) {
        CCLog("lantern: TMXFormat: <%s> outside an <objectgroup>, ignored", element);
    }
    return group;
}

void CCTMXMapInfo::startElement(void* ctx, const char* name, const char** atts)
{
    CC_UNUSED_PARAM(ctx);
    if (!name || !hasContainers()) {
        return;
    }
    Attributes attributes;
    // The list holds names and values in turn and ends with a null name: "id", "3", null becomes
    // one pair. The strings are copied, with a null value stored as an empty string.
    for (const char** a = atts; a && a[0]; a += 2) {
        attributes.emplace_back(a[0], a[1] ? a[1] : "");
    }
    const std::string element = name;
    if (element == "map") {
        startMap(attributes);
    } else if (element == "tileset") {
        startTileset(attributes);
    } else if (element == "tile") {
        startTile(attributes);
    } else if (element == "layer") {
        startLayer(attributes);
    } else if (element == "objectgroup") {
        startObjectGroup(attributes);
    } else if (element == "image") {
        startImage(attributes);
    } else if (element == "data") {
        startData(attributes);
    } else if (element == "object") {
        startObject(attributes);
    } else if (element == "property") {
        startProperty(attributes);
    } else if (element == "polygon") {
        startPolygon(attributes);
    }
}

void CCTMXMapInfo::startMap(const Attributes& atts)
{
    const char* version = valueForKey("version", atts);
    if (strcmp(version, "1.0") != 0) {
        // The reading does not depend on the version: a line about normal operation.
        CCLOGINFO("lantern: TMXFormat: Unsupported TMX version: %s", version);
    }
    const char* orientation = valueForKey("orientation", atts);
    if (strcmp(orientation, "orthogonal") == 0) {
        setOrientation(CCTMXOrientationOrtho);
    } else if (strcmp(orientation, "isometric") == 0) {
        setOrientation(CCTMXOrientationIso);
    } else if (strcmp(orientation, "hexagonal") == 0) {
        setOrientation(CCTMXOrientationHex);
    } else {
        CCLog("lantern: TMXFomat: Unsupported orientation: %d", getOrientation());
    }
    setMapSize(cellSize("map", valueForKey("width", atts), valueForKey("height", atts)));
    setTileSize(CCSize(static_cast<float>(atof(valueForKey("tilewidth", atts))),
                       static_cast<float>(atof(valueForKey("tileheight", atts)))));
    setParentElement(TMXPropertyMap);
}

void CCTMXMapInfo::startTileset(const Attributes& atts)
{
    const std::string source = valueForKey("source", atts);
    // Such an element only points to another file. Its first GID is used, and the rest of the
    // tileset comes from that file.
    if (!source.empty()) {
        startExternalTileset(source, atts);
        return;
    }
    CCTMXTilesetInfo* tileset = new CCTMXTilesetInfo();
    tileset->m_sName = valueForKey("name", atts);
    // Not zero means that startExternalTileset left the first GID given by the referring element,
    // which wins over the one in the file. It is cleared once used, so a second tileset in the
    // same file reads its own "firstgid".
    if (m_uCurrentFirstGID == 0) {
        tileset->m_uFirstGid = static_cast<unsigned int>(atoi(valueForKey("firstgid", atts)));
    } else {
        tileset->m_uFirstGid = m_uCurrentFirstGID;
        m_uCurrentFirstGID = 0;
    }
    tileset->m_uSpacing = static_cast<unsigned int>(atoi(valueForKey("spacing", atts)));
    tileset->m_uMargin = static_cast<unsigned int>(atoi(valueForKey("margin", atts)));
    tileset->m_tTileSize = CCSize(static_cast<float>(atof(valueForKey("tilewidth", atts))),
                                  static_cast<float>(atof(valueForKey("tileheight", atts))));
    m_pTilesets->addObject(tileset);
    // The array holds its own reference, so the one from new is given up here. Layers, groups and
    // objects are handed over in the same way.
    tileset->release();
}

void CCTMXMapInfo::startExternalTileset(const std::string& source, const Attributes& atts)
{
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(resolvePath(source, true).c_str());
    // Catches a file that refers to itself, directly or through others, which would otherwise be
    // read again and again down to the nesting limit.
    for (const std::string& open : m_vParsing) {
        if (open == path) {
            CCLog("lantern: TMXFormat: tileset file %s is already being read, ignored", path.c_str());
            return;
        }
    }
    // The check above does not stop a long chain of different files, and each level keeps another
    // parser open on the stack.
    if (m_nTilesetDepth >= kMaxTilesetNesting) {
        CCLog("lantern: TMXFormat: tileset files nest more than %d deep, %s ignored", kMaxTilesetNesting,
              path.c_str());
        return;
    }
    m_uCurrentFirstGID = static_cast<unsigned int>(atoi(valueForKey("firstgid", atts)));
    ++m_nTilesetDepth;
    const bool ok = parseXMLFile(path.c_str());
    --m_nTilesetDepth;
    if (!ok) {
        CCLog("lantern: TMXFormat: cannot read tileset file %s", path.c_str());
    }
    // A file that held no tileset must not hand its first GID to the next one.
    m_uCurrentFirstGID = 0;
}

void CCTMXMapInfo::startTile(const Attributes& atts)
{
    if (m_bInData) {
        // A cell of a layer stored as XML elements: that encoding is refused at <data>.
        return;
    }
    CCTMXTilesetInfo* tileset = lastOf<CCTMXTilesetInfo>(m_pTilesets);
    if (!tileset) {
        CCLog("lantern: TMXFormat: <tile> before any <tileset>, ignored");
        return;
    }
    // Tile ids count from 0 within their tileset: with a first GID of 101, id 4 gives 105, the key
    // under which propertiesForGID finds the dictionary.
    setParentGID(tileset->m_uFirstGid + static_cast<unsigned int>(atoi(valueForKey("id", atts))));
    // Held: a script's tile properties may be keyed by text, which refuses an integer key.
    CCScopedRef<CCDictionary> dict(new CCDictionary());
    m_pTileProperties->setObject(dict.get(), static_cast<intptr_t>(getParentGID()));
    setParentElement(TMXPropertyTile);
}

void CCTMXMapInfo::startLayer(const Attributes& atts)
{
    CCTMXLayerInfo* layer = new CCTMXLayerInfo();
    layer->m_sName = valueForKey("name", atts);
    layer->m_tLayerSize = cellSize("layer", valueForKey("width", atts), valueForKey("height", atts));
    // Refused from its size alone, before any of its data is decoded.
    const unsigned long long cells = static_cast<unsigned long long>(layer->m_tLayerSize.width)
                                     * static_cast<unsigned long long>(layer->m_tLayerSize.height);
    // Compared with what is left, so that no sum can overflow; only layers that fit are added to
    // the count. With a budget of 1000 and 900 used, a layer of 100 cells passes, while one of 101
    // becomes 0 x 0 and uses up nothing.
    if (cells > m_uMaxMapCells - m_uMapCells) {
        CCLog("lantern: TMXFormat: layer '%s' of %llu cells passes the map's budget of %llu cells (%llu used); "
              "taken as 0 x 0", layer->m_sName.c_str(), cells, m_uMaxMapCells, m_uMapCells);
        layer->m_tLayerSize = CCSizeZero;
    } else {
        m_uMapCells += cells;
    }
    // Only the exact text "0" hides a layer; a missing attribute leaves it visible.
    layer->m_bVisible = strcmp(valueForKey("visible", atts), "0") != 0;
    const char* opacity = valueForKey("opacity", atts);
    if (!*opacity) {
        layer->m_cOpacity = 255;
    } else {
        double value = atof(opacity);
        // NaN is tested first because it would fail both comparisons and reach the cast to int.
        // The rest is clamped to 0 to 1 and the fraction is cut off below: "0.5" gives 127 and "2"
        // gives 255.
        value = std::isnan(value) ? 1.0 : value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
        layer->m_cOpacity = static_cast<unsigned char>(static_cast<int>(255.0 * value));
    }
    layer->m_tOffset = CCPoint(static_cast<float>(atof(valueForKey("x", atts))),
                               static_cast<float>(atof(valueForKey("y", atts))));
    m_pLayers->addObject(layer);
    layer->release();
    setParentElement(TMXPropertyLayer);
}

void CCTMXMapInfo::startObjectGroup(const Attributes& atts)
{
    CCTMXObjectGroup* group = new CCTMXObjectGroup();
    group->setGroupName(valueForKey("name", atts));
    // The file gives the offset in tiles and the group keeps pixels: an x of 2 with tiles 32 wide
    // gives 64. The map element has to be read first, as it sets the tile size.
    group->setPositionOffset(CCPoint(static_cast<float>(atof(valueForKey("x", atts))) * getTileSize().width,
                                     static_cast<float>(atof(valueForKey("y", atts))) * getTileSize().height));
    m_pObjectGroups->addObject(group);
    group->release();
    setParentElement(TMXPropertyObjectGroup);
}

void CCTMXMapInfo::startImage(const Attributes& atts)
{
    CCTMXTilesetInfo* tileset = lastOf<CCTMXTilesetInfo>(m_pTilesets);
    if (!tileset) {
        CCLog("lantern: TMXFormat: <image> before any <tileset>, ignored");
        return;
    }
    tileset->m_sImageSource = resolvePath(valueForKey("source", atts), false);
}

void CCTMXMapInfo::startData(const Attributes& atts)
{
    // Each data element is decoded by its own encoding and compression.
    m_sCurrentString.clear();
    // Storing stays off until the encoding is known to be readable. The text of a refused element
    // is not gathered, and endData returns early because the base64 flag is missing.
    m_bStoringCharacters = false;
    m_nLayerAttribs = TMXLayerAttribNone;
    // Set even when the encoding is refused below, so that startTile takes the tile elements
    // inside for cells and not for tiles of the last tileset.
    m_bInData = true;
    if (strcmp(valueForKey("encoding", atts), "base64") == 0) {
        const char* compression = valueForKey("compression", atts);
        if (strcmp(compression, "gzip") == 0) {
            m_nLayerAttribs = TMXLayerAttribBase64 | TMXLayerAttribGzip;
        } else if (strcmp(compression, "zlib") == 0) {
            m_nLayerAttribs = TMXLayerAttribBase64 | TMXLayerAttribZlib;
        } else if (!*compression) {
            m_nLayerAttribs = TMXLayerAttribBase64;
        } else {
            ccAssertFailed("TMX: unsupported compression method");
            return;
        }
        m_bStoringCharacters = true;
    }
    if (m_nLayerAttribs == TMXLayerAttribNone) {
        ccAssertFailed("TMX tile map: Only base64 and/or gzip/zlib maps are supported");
    }
}

void CCTMXMapInfo::startObject(const Attributes& atts)
{
    CCTMXObjectGroup* group = lastGroup("object");
    if (!group) {
        return;
    }
    CCDictionary* dict = new CCDictionary();
    // Copied as text, empty when missing. x and y are worked out below, as they need the group's
    // offset and the map's height.
    static const char* const kCopied[] = {"name", "type", "width", "height", "gid"};
    for (const char* key : kCopied) {
        dict->setObject(CCString::create(valueForKey(key, atts)), std::string(key));
    }
    const CCPoint& offset = group->getPositionOffset();
    dict->setObject(intString(offsetInt(valueForKey("x", atts), offset.x)), std::string("x"));
    const long long y = offsetInt(valueForKey("y", atts), offset.y);
    // The file counts y downwards from the top, while the dictionary keeps the object's lower edge
    // counted upwards from the bottom. In a map 320 pixels high, y 100 and height 32 give 320 -
    // 100 - 32 = 188.
    const long long mapHeight = ccSaturatingInt(getMapSize().height * getTileSize().height);
    dict->setObject(intString(mapHeight - y - atoi(valueForKey("height", atts))), std::string("y"));
    group->getObjects()->addObject(dict);
    dict->release();
    setParentElement(TMXPropertyObject);
}

void CCTMXMapInfo::startProperty(const Attributes& atts)
{
    const char* name = valueForKey("name", atts);
    const char* value = valueForKey("value", atts);
    CCDictionary* target = nullptr;
    // The start handlers set the parent element, and the target is then the last record of that
    // kind. A tile is looked up by its GID instead.
    switch (getParentElement()) {
    case TMXPropertyMap:
        target = getProperties();
        break;
    case TMXPropertyLayer:
        if (CCTMXLayerInfo* layer = lastOf<CCTMXLayerInfo>(m_pLayers)) {
            target = layer->getProperties();
        }
        break;
    case TMXPropertyObjectGroup:
        if (CCTMXObjectGroup* group = lastOf<CCTMXObjectGroup>(m_pObjectGroups)) {
            target = group->getProperties();
        }
        break;
    case TMXPropertyObject:
        if (CCTMXObjectGroup* group = lastOf<CCTMXObjectGroup>(m_pObjectGroups)) {
            target = lastOf<CCDictionary>(group->getObjects());
        }
        break;
    case TMXPropertyTile:
        target = dynamic_cast<CCDictionary*>(m_pTileProperties->objectForKey(static_cast<intptr_t>(getParentGID())));
        break;
    default:
        break;
    }
    if (!target) {
        CCLog("TMX tile map: Parent element is unsupported. Cannot add property named '%s' with value '%s'", name,
              value);
        return;
    }
    // A property of the same name replaces the earlier value. An object's properties share the
    // dictionary startObject filled, so one named "x" replaces the computed x.
    target->setObject(CCString::create(value), std::string(name));
}

void CCTMXMapInfo::startPolygon(const Attributes& atts)
{
    CCTMXObjectGroup* group = lastGroup("polygon");
    CCDictionary* object = group ? lastOf<CCDictionary>(group->getObjects()) : nullptr;
    if (!object) {
        // lastGroup has already logged a missing group, so only a missing object is logged here.
        if (group) {
            CCLog("lantern: TMXFormat: <polygon> outside an <object>, ignored");
        }
        return;
    }
    const CCPoint& offset = group->getPositionOffset();
    CCArray* points = CCArray::create();
    const std::string text = valueForKey("points", atts);
    size_t start = 0;
    // Splits the text at spaces and each token at its first comma: "0,0 32,16" without an offset
    // gives the points 0, 0 and 32, 16. Two spaces in a row make an empty token, which adds a
    // point with neither x nor y. A token without a comma gets x only, and text after a second
    // comma is dropped.
    while (start < text.size()) {
        const size_t end = text.find(' ', start);
        const std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        CCDictionary* point = new CCDictionary();
        if (!token.empty()) {
            const size_t comma = token.find(',');
            point->setObject(intString(offsetInt(token.substr(0, comma).c_str(), offset.x)), std::string("x"));
            if (comma != std::string::npos && comma + 1 < token.size()) {
                const size_t next = token.find(',', comma + 1);
                const std::string yText =
                    token.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
                point->setObject(intString(offsetInt(yText.c_str(), offset.y)), std::string("y"));
            }
        }
        points->addObject(point);
        point->release();
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    object->setObject(points, std::string("points"));
}

void CCTMXMapInfo::endElement(void* ctx, const char* name)
{
    CC_UNUSED_PARAM(ctx);
    if (!name || !hasContainers()) {
        return;
    }
    const std::string element = name;
    if (element == "data") {
        endData();
    } else if (element == "map" || element == "layer" || element == "objectgroup" || element == "object") {
        // A property that follows before another parent starts finds no target, and startProperty
        // logs and drops it.
        setParentElement(TMXPropertyNone);
    }
}

void CCTMXMapInfo::endData()
{
    m_bInData = false;
    if (!(m_nLayerAttribs & TMXLayerAttribBase64)) {
        return;
    }
    m_bStoringCharacters = false;
    CCTMXLayerInfo* layer = lastOf<CCTMXLayerInfo>(m_pLayers);
    if (!layer) {
        CCLog("lantern: TMXFormat: <data> outside a <layer>, ignored");
    } else {
        const unsigned long long cells = static_cast<unsigned long long>(layer->m_tLayerSize.width)
                                         * static_cast<unsigned long long>(layer->m_tLayerSize.height);
        const bool compressed = (m_nLayerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) != 0;
        unsigned int* tiles = ccTMXDecodeTileData(m_sCurrentString, compressed, cells, layer->m_sName.c_str());
        if (!tiles && cells > 0) {
            CCLog("lantern: TMXFormat: layer '%s' of %s keeps no tile data", layer->m_sName.c_str(),
                  sourceName().c_str());
        }
        // Counts the cells that hold a tile. The loop relies on the decoder returning exactly as
        // many entries as there are cells; null counts as 0 tiles.
        unsigned long long used = 0;
        for (unsigned long long i = 0; tiles && i < cells; ++i) {
            used += tiles[i] != 0;
        }
        // This budget is separate from the one for cells: a large, nearly empty layer uses many
        // cells but few tiles. A layer that is dropped adds nothing to the count.
        if (used > m_uMaxMapTiles - m_uMapTiles) {
            CCLog("lantern: TMXFormat: layer '%s' has %llu tiles, more than the %llu left of the map's budget of "
                  "%llu tiles; its data is dropped", layer->m_sName.c_str(), used, m_uMaxMapTiles - m_uMapTiles,
                  m_uMaxMapTiles);
            free(tiles);
            tiles = nullptr;
        } else {
            m_uMapTiles += used;
        }
        // A second data element in the same layer replaces the cells of the first, so the old
        // array is freed before its pointer is overwritten.
        if (layer->m_bOwnTiles && layer->m_pTiles) {
            free(layer->m_pTiles);
        }
        layer->m_pTiles = tiles;
        layer->m_uTilesCount = tiles ? cells : 0;
        // Marks the malloc'ed array as the layer info's own; buildWithMapInfo checks this flag
        // before it frees the cells.
        layer->m_bOwnTiles = true;
    }
    m_sCurrentString.clear();
}

void CCTMXMapInfo::textHandler(void* ctx, const char* ch, int len)
{
    CC_UNUSED_PARAM(ctx);
    // The parser may deliver the text of one element in several pieces, so they are appended. ch
    // need not end with a null, which is why len is used.
    if (m_bStoringCharacters && ch && len > 0) {
        m_sCurrentString.append(ch, static_cast<size_t>(len));
    }
}

NS_CC_END
