#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCTMXXMLPARSER_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCTMXXMLPARSER_H

#include "base_nodes/CCOwned.h"
#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "platform/CCSAXParser.h"
#include "tilemap_parallax_nodes/CCTMXLayerInfo.h"
#include "tilemap_parallax_nodes/CCTMXObjectGroup.h"
#include "tilemap_parallax_nodes/CCTMXTilesetInfo.h"
#include "tilemap_parallax_nodes/CCTMXTypes.h"

NS_CC_BEGIN

/** A parsed tile map, and the reader that fills it from TMX XML. While a parse runs the
 *  object also holds the reader's state. */
class CCTMXMapInfo : public CCObject, public CCSAXDelegator
{
public:
    /** Most external tileset files open inside one another. */
    static const int kMaxTilesetNesting = 8;
    /** Settings: the budget of one map as a whole, the cells of all its layers and their
     *  non-empty tiles. A layer that would pass either is refused, with a log line. */
    static const char* const kMaxMapCellsKey;
    static const char* const kMaxMapTilesKey;
    static const unsigned long long kDefaultMaxMapCells = 1ull << 23;
    static const unsigned long long kDefaultMaxMapTiles = 1ull << 20;

    CCTMXMapInfo();
    virtual ~CCTMXMapInfo();

    /** A map read from a file, autoreleased; null when it cannot be read. */
    static CCTMXMapInfo* formatWithTMXFile(const char* tmxFile);
    /** A map read from text, autoreleased; file names resolve against resourcePath. */
    static CCTMXMapInfo* formatWithXML(const char* tmxString, const char* resourcePath);

    bool initWithTMXFile(const char* tmxFile);
    bool initWithXML(const char* tmxString, const char* resourcePath);
    bool parseXMLFile(const char* xmlFilename);
    bool parseXMLString(const char* xmlString);

    virtual int getOrientation() { return m_nOrientation; }
    virtual void setOrientation(int orientation) { m_nOrientation = orientation; }
    virtual const CCSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const CCSize& size) { m_tMapSize = size; }
    virtual const CCSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const CCSize& size) { m_tTileSize = size; }
    CC_SYNTHESIZE_OWNED(CCArray*, m_pLayers, Layers);
    CC_SYNTHESIZE_OWNED(CCArray*, m_pTilesets, Tilesets);
    CC_SYNTHESIZE_OWNED(CCArray*, m_pObjectGroups, ObjectGroups);

public:
    virtual int getParentElement() { return m_nParentElement; }
    virtual void setParentElement(int element) { m_nParentElement = element; }
    virtual unsigned int getParentGID() { return m_uParentGID; }
    virtual void setParentGID(unsigned int gid) { m_uParentGID = gid; }
    virtual int getLayerAttribs() { return m_nLayerAttribs; }
    virtual void setLayerAttribs(int attribs) { m_nLayerAttribs = attribs; }
    virtual bool getStoringCharacters() { return m_bStoringCharacters; }
    virtual void setStoringCharacters(bool storing) { m_bStoringCharacters = storing; }
    CC_SYNTHESIZE_OWNED(CCDictionary*, m_pProperties, Properties);

public:

    virtual void startElement(void* ctx, const char* name, const char** atts) override;
    virtual void endElement(void* ctx, const char* name) override;
    virtual void textHandler(void* ctx, const char* ch, int len) override;

    CC_SYNTHESIZE_OWNED(CCDictionary*, m_pTileProperties, TileProperties);

public:
    const char* getCurrentString() { return m_sCurrentString.c_str(); }
    void setCurrentString(const char* currentString) { m_sCurrentString = currentString ? currentString : ""; }
    const char* getTMXFileName() { return m_sTMXFileName.c_str(); }
    void setTMXFileName(const char* fileName) { m_sTMXFileName = fileName ? fileName : ""; }
    /** The file being read (a tileset file while its tileset is read), for the log. */
    std::string sourceName() const;

protected:
    void internalInit(const char* tmxFileName, const char* resourcePath);

private:
    typedef std::vector<std::pair<std::string, std::string>> Attributes;

    void startMap(const Attributes& atts);
    void startTileset(const Attributes& atts);
    void startExternalTileset(const std::string& source, const Attributes& atts);
    void startTile(const Attributes& atts);
    void startLayer(const Attributes& atts);
    void startObjectGroup(const Attributes& atts);
    void startImage(const Attributes& atts);
    void startData(const Attributes& atts);
    void startObject(const Attributes& atts);
    void startProperty(const Attributes& atts);
    void startPolygon(const Attributes& atts);
    void endData();
    std::string resolvePath(const std::string& source, bool alwaysSlash) const;
    CCTMXObjectGroup* lastGroup(const char* element);
    bool hasContainers();

    int m_nOrientation;
    CCSize m_tMapSize;
    CCSize m_tTileSize;
    int m_nParentElement;
    unsigned int m_uParentGID;
    int m_nLayerAttribs;
    bool m_bStoringCharacters;
    std::string m_sTMXFileName;
    std::string m_sResources;
    std::string m_sCurrentString;
    unsigned int m_uCurrentFirstGID;
    /** Inside a data element: its child elements belong to the refused encodings. */
    bool m_bInData;
    int m_nTilesetDepth;
    /** Full paths of the files being parsed, outermost first. */
    std::vector<std::string> m_vParsing;
    /** What the layers read so far take of the map's budget, and the budget. */
    unsigned long long m_uMapCells;
    unsigned long long m_uMapTiles;
    unsigned long long m_uMaxMapCells;
    unsigned long long m_uMaxMapTiles;
};

NS_CC_END

#endif
