/*
 * Loads a binary tree of nodes and gives access to it in place, without building a second
 * structure. Behind the header lies a data block, zlib-compressed or plain, with four areas in
 * order: object descriptors, attribute descriptors, nodes and a string pool. ReadCocoBinBuff()
 * inflates the block if needed, has validate() check it and only then publishes the pointers. The
 * record accessors turn stored offsets into addresses without checks of their own, so they may be
 * used only after a successful load. The header, and a plain block too, stay in the caller's
 * buffer, which must outlive the loader's use.
 */
#include "extensions/Studio/Json/CocoLoader.h"

#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

namespace {

const size_t kObjectDescSize = sizeof(stExpCocoObjectDesc);
const size_t kAttribDescSize = sizeof(stExpCocoAttribDesc);
const size_t kNodeSize = sizeof(stExpCocoNode);

// The records are laid over the raw bytes by casts, so each struct must have exactly the size used
// in the file. Padding or an added field stops the build here instead of shifting every record
// after the first.
static_assert(sizeof(stCocoFileHeader) == CocoLoader::kHeaderSize, "header layout");
static_assert(sizeof(stExpCocoObjectDesc) == 12, "object descriptor layout");
static_assert(sizeof(stExpCocoAttribDesc) == 8, "attribute descriptor layout");
static_assert(sizeof(stExpCocoNode) == 16, "node layout");

// Attribute descriptors store these codes as letters counted from 'N', so 'S' is 5, a string.
// Array elements store the code as a plain number in m_ChildNum.
enum { kTypeFalse = 1, kTypeTrue = 2, kTypeObject = 3, kTypeArray = 4, kTypeString = 5 };

void refuse(const char* reason)
{
    // Only logs; the caller still has to return false.
    CCLog("Binary editor file refused: %s", reason);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records

char* stExpCocoAttribDesc::GetName(CocoLoader* pCoco)
{
    return pCoco->GetMemoryAddr_String() + m_szName;
}

char* stExpCocoObjectDesc::GetName(CocoLoader* pCoco)
{
    return pCoco->GetMemoryAddr_String() + m_szName;
}

stExpCocoAttribDesc* stExpCocoObjectDesc::GetAttribDescArray(CocoLoader* pCoco)
{
    // m_pAttribDescArray is a byte offset into the attribute area, not an index: 24 means the
    // fourth record of 8 bytes.
    return reinterpret_cast<stExpCocoAttribDesc*>(pCoco->GetMemoryAddr_AttribDesc() + m_pAttribDescArray);
}

int stExpCocoNode::GetChildNum()
{
    // A node with no class but an attribute index is a plain array element, whose m_ChildNum holds
    // its type code. A string element stores 5 there and still has no children.
    return (m_ObjIndex < 0 && m_AttribIndex >= 0) ? 0 : m_ChildNum;
}

stExpCocoNode* stExpCocoNode::GetChildArray(CocoLoader* pCoco)
{
    // For a plain element m_ChildArray is the offset of its name in the string pool, so it must
    // not be taken for a node address. Otherwise it is a byte offset into the node area: 32 is the
    // third node.
    if (GetChildNum() == 0)
        return nullptr;
    return reinterpret_cast<stExpCocoNode*>(pCoco->GetMemoryAddr_CocoNode() + m_ChildArray);
}

int stExpCocoNode::GetType(CocoLoader* pCoco)
{
    int type;
    // The signs of the two indices tell the kinds apart: class only is an object, neither is an
    // array, both is a member of a class, attribute only is an array element.
    if (m_ObjIndex >= 0 && m_AttribIndex < 0)
        return kTypeObject;
    if (m_ObjIndex < 0 && m_AttribIndex < 0)
        return kTypeArray;
    if (m_ObjIndex >= 0)
    {
        stExpCocoObjectDesc& desc = pCoco->GetCocoObjectDescArray()[m_ObjIndex];
        type = desc.GetAttribDescArray(pCoco)[m_AttribIndex].m_cTypeName - 'N';
    }
    else
        type = m_ChildNum;
    if (type == kTypeFalse || type == kTypeTrue)
    {
        // For booleans the text decides, not the stored code: a leading '0' is false and anything
        // else, even an empty text, is true.
        const char* text = pCoco->GetMemoryAddr_String() + m_szValue;
        type = text[0] == '0' ? kTypeFalse : kTypeTrue;
    }
    return type;
}

char* stExpCocoNode::GetName(CocoLoader* pCoco)
{
    if (m_ObjIndex >= 0)
    {
        stExpCocoObjectDesc& desc = pCoco->GetCocoObjectDescArray()[m_ObjIndex];
        if (m_AttribIndex >= 0)
            return desc.GetAttribDescArray(pCoco)[m_AttribIndex].GetName(pCoco);
        // An object's value text serves as its name, and the class name steps in when that text is
        // empty.
        char* text = GetValue(pCoco);
        return text[0] != '\0' ? text : desc.GetName(pCoco);
    }
    if (m_AttribIndex >= 0)
        return pCoco->GetMemoryAddr_String() + m_ChildArray;
    return GetValue(pCoco);
}

char* stExpCocoNode::GetValue(CocoLoader* pCoco)
{
    char* text = pCoco->GetMemoryAddr_String() + m_szValue;
    // A string "null" is turned into an empty one by writing into the pool itself, so every record
    // sharing that offset then reads empty too. Other types keep the text.
    if (std::strcmp(text, "null") == 0 && GetType(pCoco) == kTypeString)
        text[0] = '\0';
    return text;
}

// ---------------------------------------------------------------------------------------------
// Loader

CocoLoader::CocoLoader()
    : m_pFileHeader(nullptr)
    , m_pRootNode(nullptr)
    , m_pObjectDescArray(nullptr)
    , m_pMemoryBuff(nullptr)
    , m_ownsMemory(false)
    , m_objectCount(0)
    , m_nodeCount(0)
{
}

CocoLoader::~CocoLoader()
{
    // Only an inflated block belongs to the loader; a plain one is part of the caller's buffer.
    if (m_ownsMemory)
        std::free(m_pMemoryBuff);
}

char* CocoLoader::GetMemoryAddr_AttribDesc()
{
    return m_pMemoryBuff + m_pFileHeader->_attribOffset;
}

char* CocoLoader::GetMemoryAddr_CocoNode()
{
    return m_pMemoryBuff + m_pFileHeader->_nodeOffset;
}

char* CocoLoader::GetMemoryAddr_String()
{
    return m_pMemoryBuff + m_pFileHeader->_stringOffset;
}

bool CocoLoader::ReadCocoBinBuff(char* pBinBuff, size_t length)
{
    // One loader serves one file: after a success, further calls return true without looking at
    // their buffer. After a refusal another attempt is possible, as m_pMemoryBuff is still null.
    if (m_pMemoryBuff != nullptr)
        return true;
    if (pBinBuff == nullptr || length < static_cast<size_t>(kHeaderSize))
    {
        refuse("shorter than its header");
        return false;
    }
    stCocoFileHeader* header = reinterpret_cast<stCocoFileHeader*>(pBinBuff);
    char* block = pBinBuff + kHeaderSize;
    size_t blockLength = length - kHeaderSize;
    bool owned = false;
    if (header->_compressSize != 0)
    {
        if (header->_compressSize > blockLength)
        {
            refuse("compressed data runs past the end of the file");
            return false;
        }
        // The size comes from the file, so it is bounded before it is used for an allocation.
        if (header->_dataSize == 0 || header->_dataSize > kMaxDataSize)
        {
            refuse("data size out of range");
            return false;
        }
        char* buffer = static_cast<char*>(std::malloc(header->_dataSize));
        if (buffer == nullptr)
        {
            refuse("out of memory");
            return false;
        }
        // On entry this is the buffer's capacity, on return the number of bytes written. A shorter
        // result is refused as well, since the checks that follow count on _dataSize filled bytes.
        uLongf inflated = header->_dataSize;
        const int rc = uncompress(reinterpret_cast<Bytef*>(buffer), &inflated,
                                  reinterpret_cast<const Bytef*>(block), header->_compressSize);
        if (rc != Z_OK || inflated != header->_dataSize)
        {
            std::free(buffer);
            refuse(rc != Z_OK ? "compressed data does not inflate" : "inflated length differs from the data size");
            return false;
        }
        block = buffer;
        blockLength = header->_dataSize;
        owned = true;
    }

    // validate() reads the area offsets through this member, so it is set beforehand and reset on
    // refusal.
    m_pFileHeader = header;
    if (!validate(block, blockLength))
    {
        if (owned)
            std::free(block);
        m_pFileHeader = nullptr;
        return false;
    }
    m_pMemoryBuff = block;
    m_ownsMemory = owned;
    // The object descriptors start the block, and the first node is the root.
    m_pObjectDescArray = reinterpret_cast<stExpCocoObjectDesc*>(block);
    m_pRootNode = reinterpret_cast<stExpCocoNode*>(block + header->_nodeOffset);
    return true;
}

bool CocoLoader::validate(const char* block, size_t blockLength)
{
    // Offsets are widened to 64 bits so that the sums and products below cannot wrap around and
    // slip under a limit.
    const uint64_t attrOffset = m_pFileHeader->_attribOffset;
    const uint64_t nodeOffset = m_pFileHeader->_nodeOffset;
    const uint64_t stringOffset = m_pFileHeader->_stringOffset;
    if (!(attrOffset <= nodeOffset && nodeOffset <= stringOffset && stringOffset < blockLength))
    {
        refuse("areas out of order or outside the data");
        return false;
    }
    // With a zero as the last byte, a string starting anywhere in the pool ends inside the block.
    // The pool has at least one byte, because stringOffset is below blockLength.
    if (block[blockLength - 1] != '\0')
    {
        refuse("string pool not terminated");
        return false;
    }
    const uint64_t poolSize = blockLength - stringOffset;
    const uint64_t attrAreaSize = nodeOffset - attrOffset;
    // Counts follow from the area sizes: an attribute offset of 36 gives three object descriptors
    // of 12 bytes.
    m_objectCount = static_cast<uint32_t>(attrOffset / kObjectDescSize);
    m_nodeCount = static_cast<uint32_t>((stringOffset - nodeOffset) / kNodeSize);
    if (m_nodeCount == 0)
    {
        refuse("no root node");
        return false;
    }

    const uint64_t attribCount = attrAreaSize / kAttribDescSize;
    const stExpCocoAttribDesc* attribs = reinterpret_cast<const stExpCocoAttribDesc*>(block + attrOffset);
    for (uint64_t i = 0; i < attribCount; ++i)
    {
        if (attribs[i].m_szName >= poolSize)
        {
            refuse("member name outside the string pool");
            return false;
        }
    }
    const stExpCocoObjectDesc* objects = reinterpret_cast<const stExpCocoObjectDesc*>(block);
    for (uint32_t i = 0; i < m_objectCount; ++i)
    {
        if (objects[i].m_szName >= poolSize)
        {
            refuse("class name outside the string pool");
            return false;
        }
        // An offset equal to the area size passes, which suits a class without members; the walk
        // below refuses any member index used with it.
        if (objects[i].m_pAttribDescArray % kAttribDescSize != 0 || objects[i].m_pAttribDescArray > attrAreaSize)
        {
            refuse("member list outside the attribute area");
            return false;
        }
    }

    // Depth-first over everything reachable from the root. A tree visits each record at most
    // once, so more visits than records means shared or cyclic child ranges.
    struct Level
    {
        // One range of siblings still being walked; next is the index of the sibling to visit
        // after the current one.
        const stExpCocoNode* first;
        uint32_t count;
        uint32_t next;
    };
    // An explicit stack bounds the nesting at kMaxDepth and keeps deep input from exhausting the
    // call stack.
    Level stack[kMaxDepth];
    int depth = 0;
    uint64_t visits = 0;
    const stExpCocoNode* nodes = reinterpret_cast<const stExpCocoNode*>(block + nodeOffset);
    const stExpCocoNode* current = nodes;
    const uint64_t nodeAreaSize = stringOffset - nodeOffset;
    const char* reason = nullptr;
    for (;;)
    {
        if (++visits > m_nodeCount)
        {
            refuse("child ranges shared or cyclic");
            return false;
        }
        const stExpCocoNode& node = *current;
        const bool valueElement = node.m_ObjIndex < 0 && node.m_AttribIndex >= 0;
        // The order matters: the class index is checked before the member test reads objects[]
        // with it. That test wants the whole record inside: list offset 16 and member index 2 need
        // 16 + 8 * 3 = 40 bytes of attribute area.
        if (node.m_szValue >= poolSize)
            reason = "value outside the string pool";
        else if (node.m_ObjIndex >= static_cast<int64_t>(m_objectCount))
            reason = "class index out of range";
        else if (node.m_ObjIndex >= 0 && node.m_AttribIndex >= 0
                 && objects[node.m_ObjIndex].m_pAttribDescArray + kAttribDescSize * (uint64_t(node.m_AttribIndex) + 1)
                        > attrAreaSize)
            reason = "member index out of range";
        else if (valueElement && node.m_ChildArray >= poolSize)
            reason = "element name outside the string pool";
        else if (!valueElement && node.m_ChildNum > 0
                 && (node.m_ChildArray % kNodeSize != 0
                     || node.m_ChildArray + kNodeSize * uint64_t(node.m_ChildNum) > nodeAreaSize))
            reason = "child range outside the node area";
        if (reason != nullptr)
        {
            refuse(reason);
            return false;
        }
        if (!valueElement && current->m_ChildNum > 0)
        {
            if (depth == kMaxDepth)
            {
                refuse("nested too deeply");
                return false;
            }
            // The division is exact, because the range test has refused offsets that are not
            // multiples of the node size.
            stack[depth++] = Level{nodes + current->m_ChildArray / kNodeSize, current->m_ChildNum, 0};
        }
        // Finishing a last child may complete several levels at once, hence a loop. An empty stack
        // means that everything reachable has been checked.
        while (depth > 0 && stack[depth - 1].next == stack[depth - 1].count)
            --depth;
        if (depth == 0)
            return true;
        Level& level = stack[depth - 1];
        current = level.first + level.next++;
    }
}

NS_CC_EXT_END
