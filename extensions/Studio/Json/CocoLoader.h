#ifndef LANTERN_EXTENSIONS_STUDIO_JSON_COCOLOADER_H
#define LANTERN_EXTENSIONS_STUDIO_JSON_COCOLOADER_H

#include <cstddef>
#include <cstdint>

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CocoLoader;

// The records below are views into the loader's data block, which has no alignment of its
// own: they are packed, and every operation that follows an offset takes the bound loader.
#pragma pack(push, 1)

/** The 88-byte header of a binary editor file. */
struct stCocoFileHeader
{
    char _fileDesc[64];
    uint32_t _dataSize;        ///< data block length after inflating
    uint32_t _compressSize;    ///< 0: stored; else the zlib stream length behind the header
    uint32_t _reserved;
    uint32_t _attribOffset;    ///< attribute descriptor area, from the data block start
    uint32_t _nodeOffset;      ///< node area
    uint32_t _stringOffset;    ///< string pool
};

/** A member of a class: its type letter ('N' null ... 'T' number) and name. */
struct stExpCocoAttribDesc
{
    int8_t m_cTypeName;
    uint8_t m_reserved[3];
    uint32_t m_szName;

    char* GetName(CocoLoader* pCoco);
};

/** A class: its name and where its member descriptors start in the attribute area. */
struct stExpCocoObjectDesc
{
    uint32_t m_reserved;
    uint32_t m_szName;
    uint32_t m_pAttribDescArray;

    char* GetName(CocoLoader* pCoco);
    stExpCocoAttribDesc* GetAttribDescArray(CocoLoader* pCoco);
};

/** One node of the stored tree: an object, a member, an array or a value element. */
struct stExpCocoNode
{
    int16_t m_ObjIndex;
    int16_t m_AttribIndex;
    uint8_t m_ChildNum;        ///< child count; the JSON type number in a value element
    uint8_t m_reserved[3];
    uint32_t m_szValue;
    uint32_t m_ChildArray;     ///< first child, from the node area start; a value element's name

    /** The number of children; a value element has none. */
    int GetChildNum();
    /** The first of the consecutive children, or null when there are none. */
    stExpCocoNode* GetChildArray(CocoLoader* pCoco);
    /** JSON type number: 0 null, 1 false, 2 true, 3 object, 4 array, 5 string, 6 number. */
    int GetType(CocoLoader* pCoco);
    /** The node's key: a member's name, an object's value text or else its class name, an
     *  array's value text, a value element's own name. */
    char* GetName(CocoLoader* pCoco);
    /** The value text; a string whose text is "null" is emptied in place. */
    char* GetValue(CocoLoader* pCoco);
};

#pragma pack(pop)

/**
 * Reads a binary editor file in place. Binding checks the whole image once - header, areas,
 * every reachable node's indices, child range and strings, a depth of at most kMaxDepth and
 * no shared or cyclic child ranges - so the nodes handed out afterwards can be followed
 * without further checks. A damaged image is refused with a log line.
 */
class CocoLoader
{
public:
    static const int kHeaderSize = 88;
    static const int kMaxDepth = 256;
    static const uint32_t kMaxDataSize = 64u * 1024u * 1024u;

    CocoLoader();
    ~CocoLoader();

    /** Binds `length` bytes of a file image, which must stay alive and writable while the
     *  loader or its nodes are used. Binding again changes nothing and returns true. */
    bool ReadCocoBinBuff(char* pBinBuff, size_t length);

    stCocoFileHeader* GetFileHeader() { return m_pFileHeader; }
    stExpCocoNode* GetRootCocoNode() { return m_pRootNode; }
    stExpCocoObjectDesc* GetCocoObjectDescArray() { return m_pObjectDescArray; }

    char* GetMemoryAddr_AttribDesc();
    char* GetMemoryAddr_CocoNode();
    char* GetMemoryAddr_String();

private:
    CocoLoader(const CocoLoader&) = delete;
    CocoLoader& operator=(const CocoLoader&) = delete;

    bool validate(const char* block, size_t blockLength);

    stCocoFileHeader* m_pFileHeader;
    stExpCocoNode* m_pRootNode;
    stExpCocoObjectDesc* m_pObjectDescArray;
    char* m_pMemoryBuff;
    bool m_ownsMemory;

    uint32_t m_objectCount;
    uint32_t m_nodeCount;
};

NS_CC_EXT_END

#endif
