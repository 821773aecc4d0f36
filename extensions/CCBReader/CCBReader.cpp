/*
 * Reads a binary ccbi document and builds its node tree. A read installs the bytes and the owner,
 * then takes header, string table, sequences and node records strictly in file order from one
 * cursor. Node records recurse: a loader makes each node and parses its properties, then the
 * children follow. Sequences and keyframes go to the animation manager, which is tied to the root
 * node at the end. The first failure sets a flag that makes later reads return zero or empty
 * values, so callers test the flag before they use a result.
 */
#include "extensions/CCBReader/CCBReader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/CCBReader/CCBMemberVariableAssigner.h"
#include "extensions/CCBReader/CCBSelectorResolver.h"
#include "extensions/CCBReader/CCBSequenceProperty.h"
#include "extensions/CCBReader/CCBValue.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/CCBReader/CCNodeLoaderListener.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_EXT_BEGIN

namespace {

const uint32_t kMagic = 0x63636269;  // "ibcc", read little-endian
const int kVersion = 5;

// One value for the whole process, shared by all readers.
float s_ccbResolutionScale = 1.0f;

// These numbers are compared with the property type read from the document, so they belong to the
// file format and cannot be renumbered.
enum
{
    kPropTypePosition = 0,
    kPropTypeScaleLock = 4,
    kPropTypeDegrees = 5,
    kPropTypeCheck = 9,
    kPropTypeSpriteFrame = 10,
    kPropTypeByte = 12,
    kPropTypeColor3 = 13,
    kPropTypeFloatXY = 27
};

// The caller takes over the reference, as the adopt calls do; CCArray::create would give an
// autoreleased array instead.
CCArray* newOwnedArray()
{
    return ccNewIfInit<CCArray>([](CCArray* p) { return p->init(); });
}

// Clears the user object of the node and of its whole subtree. It has to run before
// readNodeGraphFromData stores the managers as user objects, or it would wipe them out.
void cleanUpNodeGraph(CCNode* pNode)
{
    pNode->setUserObject(nullptr);
    CCObject* pChild = nullptr;
    CCARRAY_FOREACH(pNode->getChildren(), pChild)
    {
        cleanUpNodeGraph(static_cast<CCNode*>(pChild));
    }
}

// Builds a new autoreleased array on each call, so changing the result does not change the
// recorded names.
CCArray* stringsOf(const std::vector<std::string>& names)
{
    CCArray* pRet = CCArray::create();
    for (const std::string& name : names)
    {
        pRet->addObject(CCString::create(name));
    }
    return pRet;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CCBFile::CCBFile() {}

CCBFile::~CCBFile() {}

CCBFile* CCBFile::create()
{
    CCBFile* pRet = new CCBFile();
    pRet->autorelease();
    return pRet;
}

// Passing null lets go of the nested root; readNodeRecord does so once it has taken the root out.
void CCBFile::setCCBFileNode(CCNode* pNode)
{
    m_pCCBFileNode.set(this, pNode, "CCBFile::setCCBFileNode");
}

// ---------------------------------------------------------------------------------------------

CCBReader::CCBReader(CCNodeLoaderLibrary* pCCNodeLoaderLibrary, CCBMemberVariableAssigner* pCCBMemberVariableAssigner,
                     CCBSelectorResolver* pCCBSelectorResolver, CCNodeLoaderListener* pCCNodeLoaderListener)
{
    // Comes first because it nulls the raw pointers and would undo the assignments below.
    initReader();
    m_pCCNodeLoaderLibrary.set(this, pCCNodeLoaderLibrary, "CCBReader::CCBReader");
    m_pCCBMemberVariableAssigner = pCCBMemberVariableAssigner;
    m_pCCBSelectorResolver = pCCBSelectorResolver;
    m_pCCNodeLoaderListener = pCCNodeLoaderListener;
}

// Makes a reader for a document nested in the one pCCBReader is reading. Loaders, assigner,
// resolver, listener, root path, open document paths and depths carry over; the data, owner,
// string table and animation manager do not. The set of loaded sheets is a copy, so sheets added
// by the nested reader are not seen by the outer one.
CCBReader::CCBReader(CCBReader* pCCBReader)
{
    initReader();
    m_loadedSpriteSheets = pCCBReader->m_loadedSpriteSheets;
    m_pCCNodeLoaderLibrary.set(this, pCCBReader->m_pCCNodeLoaderLibrary, "CCBReader::CCBReader");
    m_pCCBMemberVariableAssigner = pCCBReader->m_pCCBMemberVariableAssigner;
    m_pCCBSelectorResolver = pCCBReader->m_pCCBSelectorResolver;
    m_pCCNodeLoaderListener = pCCBReader->m_pCCNodeLoaderListener;
    m_sCCBRootPath = pCCBReader->m_sCCBRootPath;
    m_documentPaths = pCCBReader->m_documentPaths;
    m_nNestingDepth = pCCBReader->m_nNestingDepth + 1;
    // Node depth goes on counting from the outer document, so the limit in readNodeGraph covers
    // the nested levels together.
    m_nNodeDepth = pCCBReader->m_nNodeDepth;
}

CCBReader::CCBReader()
{
    initReader();
}

void CCBReader::initReader()
{
    m_pBytes = nullptr;
    // A negative cursor makes canRead refuse until installData sets it to 0.
    m_nCurrentByte = -1;
    m_nCurrentBit = -1;
    m_bReadFailed = false;
    m_pAnimationManagers = nullptr;
    m_pAnimatedProps = nullptr;
    m_pCCNodeLoaderListener = nullptr;
    m_pCCBMemberVariableAssigner = nullptr;
    m_pCCBSelectorResolver = nullptr;
    m_bJSControlled = false;
    m_nNestingDepth = 0;
    m_nNodeDepth = 0;

    // New objects close no ring: each is taken over as made.
    const char* const setter = "CCBReader::CCBReader";
    m_pOwnerOutletNodes.adopt(this, newOwnedArray(), setter);
    m_pOwnerCallbackNodes.adopt(this, newOwnedArray(), setter);
    m_pOwnerCallbackControlEvents.adopt(this, newOwnedArray(), setter);
    m_pAnimationManager.adopt(this, new CCBAnimationManager(), setter);
    // Default container size; readNodeGraphFromData replaces it with the parent size it is given.
    m_pAnimationManager->setRootContainerSize(CCDirector::sharedDirector()->getWinSize());
}

CCBReader::~CCBReader()
{
    // This set is a plain pointer, so it is freed by hand. readNodeGraph normally leaves it null.
    delete m_pAnimatedProps;
}

void CCBReader::setAnimationManager(CCBAnimationManager* pAnimationManager)
{
    m_pAnimationManager.set(this, pAnimationManager, "CCBReader::setAnimationManager");
}

void CCBReader::setCCBRootPath(const char* pCCBRootPath)
{
    CCAssertOrReturn(pCCBRootPath != nullptr, "CCBReader::setCCBRootPath: the path is nil; the root path is kept");
    m_sCCBRootPath = pCCBRootPath;
}

// ---------------------------------------------------------------------------------------------
// Reading

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName)
{
    return readNodeGraphFromFile(pCCBFileName, nullptr);
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner)
{
    return readNodeGraphFromFile(pCCBFileName, pOwner, CCDirector::sharedDirector()->getWinSize());
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner, const CCSize& parentSize)
{
    // A null or empty name gives no node, before any file is looked up.
    if (!pCCBFileName || !*pCCBFileName)
        return nullptr;
    std::string fileName = pCCBFileName;
    // The extension is added only when it is absent: "menu" and "menu.ccbi" both look up
    // "menu.ccbi".
    if (!endsWith(pCCBFileName, ".ccbi"))
        fileName += ".ccbi";

    CCFileUtils* pFileUtils = CCFileUtils::sharedFileUtils();
    std::string fullPath = pFileUtils->fullPathForFilename(fileName.c_str());
    unsigned long size = 0;
    unsigned char* pBytes = pFileUtils->getFileData(fullPath.c_str(), "rb", &size);
    // A file that could not be read has been named by getFileData; no bytes are installed.
    CCData* pData = pBytes ? new CCData(pBytes, size) : nullptr;
    // The buffer goes right after pData is made, so pData must hold bytes of its own. When nothing
    // was read the pointer is null and this does nothing.
    delete[] pBytes;

    // The path stays listed while the document is read, so that mayNestDocument can recognise a
    // document that nests itself. The pop afterwards runs for a failed read too.
    m_documentPaths.push_back(fullPath);
    CCNode* pRet = readNodeGraphFromData(pData, pOwner, parentSize);
    m_documentPaths.pop_back();
    // Drops the reference from new; the reader holds the data through m_pData.
    CC_SAFE_RELEASE(pData);
    return pRet;
}

void CCBReader::installData(CCData* pData, CCObject* pOwner)
{
    // Points the cursor at the start of new data and clears the failure flag, the one place where
    // a failed reader becomes usable again. Null data leaves m_pBytes null, which readHeader turns
    // into a failed read.
    m_pData.set(this, pData, "CCBReader::installData");
    m_pBytes = pData ? pData->getBytes() : nullptr;
    m_nCurrentByte = 0;
    m_nCurrentBit = 0;
    m_bReadFailed = false;

    // The reader keeps its owner: one that owns the reader (the reader itself) would never be
    // freed.
    if (!m_pOwner.set(this, pOwner, "CCBReader: an owner (read without one)"))
        m_pOwner.reset();
}

CCNode* CCBReader::readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize)
{
    installData(pData, pOwner);
    m_pAnimationManager->setRootContainerSize(parentSize);
    // Takes the owner from m_pOwner rather than the argument, because installData may have refused
    // it.
    m_pAnimationManager->setOwner(m_pOwner);

    // Maps the address of each document root to its animation manager, for this document and those
    // nested in it.
    CCDictionary* pAnimationManagers = CCDictionary::create();
    CCNode* pNodeGraph = readFileWithCleanUp(true, pAnimationManagers);

    // An auto-play id of -1 means no sequence starts by itself. JS-controlled documents are not
    // started here either.
    if (pNodeGraph && m_pAnimationManager->getAutoPlaySequenceId() != -1 && !m_bJSControlled)
    {
        m_pAnimationManager->runAnimationsForSequenceIdTweenDuration(m_pAnimationManager->getAutoPlaySequenceId(),
                                                                     0.0f);
    }

    // Both lists are made anew for every JS-controlled read, so they are empty, not stale, after a
    // read that fails past the header.
    if (m_bJSControlled)
    {
        const char* const setter = "CCBReader::readNodeGraphFromData";
        m_pNodesWithAnimationManagers.adopt(this, newOwnedArray(), setter);
        m_pAnimationManagersForNodes.adopt(this, newOwnedArray(), setter);
    }

    if (pNodeGraph)
    {
        CCDictElement* pElement = nullptr;
        CCDICT_FOREACH(pAnimationManagers, pElement)
        {
            // The integer key is the node's address, as stored by readFileWithCleanUp.
            CCNode* pNode = reinterpret_cast<CCNode*>(pElement->getIntKey());
            CCBAnimationManager* pManager = static_cast<CCBAnimationManager*>(pElement->getObject());
            pNode->setUserObject(pManager);
            if (m_bJSControlled)
            {
                // The two lists are filled in step: the manager at an index belongs to the node at
                // the same index.
                m_pNodesWithAnimationManagers->addObject(pNode);
                m_pAnimationManagersForNodes->addObject(pManager);
            }
        }
    }
    return pNodeGraph;
}

CCNode* CCBReader::readFileWithCleanUp(bool bCleanUp, CCDictionary* am)
{
    // The header, string table and sequences must be read in this order: later records name
    // strings by index, and the header decides whether JS-only fields are present.
    if (!readHeader())
        return nullptr;
    readStringCache();
    if (!readSequences())
        return nullptr;
    // Made available before the node records are read, because nested documents are read in the
    // middle of them.
    setAnimationManagers(am);

    // The managers that documents nested in this one register while it is read; a failed
    // read takes them out again, since their nodes go with it.
    std::set<intptr_t> knownRoots;
    if (am)
    {
        CCDictElement* pElement = nullptr;
        CCDICT_FOREACH(am, pElement)
        {
            // Roots already present belong to documents outside this one and must survive a
            // failure here.
            knownRoots.insert(pElement->getIntKey());
        }
    }

    CCNode* pNodeGraph = readNodeGraph(nullptr);
    if (!pNodeGraph || m_bReadFailed)
    {
        if (am)
        {
            CCDictElement* pElement = nullptr;
            CCDICT_FOREACH(am, pElement)
            {
                // Only entries added during this read go. If the map held A before and B was added
                // by a nested document, B is removed and A stays.
                if (knownRoots.count(pElement->getIntKey()) == 0)
                    am->removeObjectForElememt(pElement);
            }
        }
        // The records of the failed document refer to nodes that are going away.
        CCBAnimationManager* pFresh = new CCBAnimationManager();
        // The replacement keeps the container size, owner and JS flag, but has no root node,
        // sequences or animated nodes.
        pFresh->setRootContainerSize(m_pAnimationManager->getRootContainerSize());
        pFresh->setOwner(m_pAnimationManager->getOwner());
        pFresh->setJSControlled(m_pAnimationManager->isJSControlled());
        setAnimationManager(pFresh);
        // The reader now holds the new manager, so the reference from new is given up.
        pFresh->release();
        return nullptr;
    }

    // Registered only after success, so the map never gains the root of a failed document here.
    if (am)
        am->setObject(m_pAnimationManager, reinterpret_cast<intptr_t>(pNodeGraph));
    if (bCleanUp)
        cleanUpNodeGraph(pNodeGraph);
    return pNodeGraph;
}

bool CCBReader::mayNestDocument(const std::string& fullPath) const
{
    // Compares full paths with every document now open, so a cycle is caught at any distance: if A
    // nests B and B nests A, the second A is refused. The same document may still appear twice
    // side by side, once the first has been closed.
    if (std::find(m_documentPaths.begin(), m_documentPaths.end(), fullPath) != m_documentPaths.end())
    {
        CCLog("CCBReader: %s is already being read; the nested document is not read again", fullPath.c_str());
        return false;
    }
    // The outermost reader has depth 0 and the nested one would have this depth plus 1. A refusal
    // only logs and does not set the failure flag, so the outer document can go on.
    if (m_nNestingDepth + 1 > kMaxNestingDepth)
    {
        CCLog("CCBReader: %s is nested deeper than %d documents; not read", fullPath.c_str(), kMaxNestingDepth);
        return false;
    }
    return true;
}

void CCBReader::startNestedDocument(const std::string& fullPath, CCData* pData, CCObject* pOwner)
{
    // Meant for a reader made by the nesting constructor: m_documentPaths is its own copy, so the
    // path is not popped here and the outer reader's list is unaffected.
    m_documentPaths.push_back(fullPath);
    installData(pData, pOwner);
    m_pAnimationManager->setOwner(m_pOwner);
}

// ---------------------------------------------------------------------------------------------
// The cursor

void CCBReader::failRead(const char* pReason)
{
    // Only the first reason is logged, since later failures tend to follow from it. The flag stays
    // set until installData.
    if (!m_bReadFailed)
        CCLog("CCBReader: %s; the document is not read", pReason);
    m_bReadFailed = true;
}

bool CCBReader::canRead(uint64_t count)
{
    // Tells whether count more bytes lie ahead and fails the read if not. The cursor is compared
    // with the size first, so the subtraction cannot wrap. With 10 bytes and the cursor at 8, a
    // count of 2 passes and 3 fails; a count of 0 passes even at the end.
    if (m_bReadFailed)
        return false;
    uint64_t size = m_pData ? m_pData->getSize() : 0;
    if (m_nCurrentByte < 0 || static_cast<uint64_t>(m_nCurrentByte) > size || count > size - m_nCurrentByte)
    {
        failRead("the document ends inside its data");
        return false;
    }
    return true;
}

bool CCBReader::getBit()
{
    if (!canRead(1))
        return false;
    // Bits are taken from the lowest to the highest of each byte, and the cursor moves to the next
    // byte after the eighth.
    bool bit = (m_pBytes[m_nCurrentByte] & (1 << m_nCurrentBit)) != 0;
    m_nCurrentBit++;
    if (m_nCurrentBit >= 8)
    {
        m_nCurrentBit = 0;
        m_nCurrentByte++;
    }
    return bit;
}

void CCBReader::alignBits()
{
    // Skips the unused rest of a partly read byte. At bit 0 nothing is skipped, because getBit has
    // already moved on after a full byte.
    if (m_nCurrentBit)
    {
        m_nCurrentBit = 0;
        m_nCurrentByte++;
    }
}

// Reads a variable-length code: n zero bits, a one, then n bits with the highest first, which
// together with the leading one form a number of n + 1 bits. The byte 0x14 gives the bits 0, 0, 1,
// 0, 1, so n is 2 and the number is 5; that is 4 unsigned and 2 signed. A single 1 bit is 0 either
// way.
int CCBReader::readInt(bool bSigned)
{
    int numBits = 0;
    while (!getBit())
    {
        // getBit also returns false on failure, so without this test the end of the data would
        // look like more zeros.
        if (m_bReadFailed)
            return 0;
        if (++numBits > 32)
        {
            failRead("an integer code is longer than 32 bits");
            return 0;
        }
    }
    uint64_t current = 0;
    for (int a = numBits - 1; a >= 0; a--)
    {
        if (getBit())
            current |= uint64_t(1) << a;
    }
    if (m_bReadFailed)
        return 0;
    // Puts back the leading one that ended the run of zeros.
    current |= uint64_t(1) << numBits;
    // The next value starts on a whole byte, which readByte, readFloat and readUTF8 rely on since
    // they ignore the bit position.
    alignBits();

    int64_t num;
    if (bSigned)
    {
        // Odd numbers are zero or positive and even ones negative: 1, 2, 3, 4, 5 become 0, -1, 1,
        // -2, 2.
        num = (current % 2) ? static_cast<int64_t>((current - 1) / 2) : -static_cast<int64_t>(current / 2);
    }
    else
    {
        num = static_cast<int64_t>(current - 1);
    }
    // Keeps the low 32 bits. An unsigned 4294967295 therefore comes back as -1, and callers must
    // cast it back or test for a negative value.
    return static_cast<int>(static_cast<uint32_t>(num));
}

unsigned int CCBReader::readCount()
{
    // Reads the number of items that follow. Every counted item takes at least one byte, so a
    // count larger than the bytes left cannot be right and fails the read before a loop or
    // allocation grows with it. The result is then 0, so loops over it do not run.
    const unsigned int count = static_cast<unsigned int>(readInt(false));
    return canRead(count) ? count : 0;
}

unsigned char CCBReader::readByte()
{
    if (!canRead(1))
        return 0;
    return m_pBytes[m_nCurrentByte++];
}

bool CCBReader::readBool()
{
    return readByte() != 0;
}

float CCBReader::readFloat()
{
    // The first byte picks the form: 0 to 3 are constants with no further data, 4 is followed by a
    // signed integer code, and any other value by four bytes.
    unsigned char type = readByte();
    if (m_bReadFailed)
        return 0.0f;
    switch (type)
    {
    case 0:
        return 0.0f;
    case 1:
        return 1.0f;
    case 2:
        return -1.0f;
    case 3:
        return 0.5f;
    case 4:
        return static_cast<float>(readInt(true));
    default:
        break;
    }
    if (!canRead(4))
        return 0.0f;
    const unsigned char* p = m_pBytes + m_nCurrentByte;
    // Four bytes with the lowest first, put together by shifts so that the byte order of the
    // machine does not matter. The bytes 00 00 00 40 give 0x40000000, which is 2.0.
    uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    m_nCurrentByte += 4;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string CCBReader::readUTF8()
{
    if (!canRead(2))
        return std::string();
    // The length is two bytes with the highest first, unlike the floats: 00 03 announces three
    // bytes, and the cursor then moves five in all.
    int size = m_pBytes[m_nCurrentByte] << 8 | m_pBytes[m_nCurrentByte + 1];
    // A string that does not fit leaves the cursor where it was.
    if (!canRead(2 + uint64_t(size)))
        return std::string();
    m_nCurrentByte += 2;
    const char* pStart = reinterpret_cast<const char*>(m_pBytes + m_nCurrentByte);
    // The text stops at the first zero byte, if there is one, but the cursor still passes the full
    // length so that the next record starts in the right place.
    std::string ret(pStart, strnlen(pStart, size));
    m_nCurrentByte += size;
    return ret;
}

std::string CCBReader::readCachedString()
{
    int n = readInt(false);
    if (m_bReadFailed)
        return std::string();
    // An index above INT_MAX arrives here as a negative number, so both ends are tested.
    if (n < 0 || static_cast<size_t>(n) >= m_stringCache.size())
    {
        failRead("a string index is outside the string table");
        return std::string();
    }
    return m_stringCache[n];
}

// ---------------------------------------------------------------------------------------------
// Header, string table and sequences

bool CCBReader::readHeader()
{
    if (!m_pBytes || !m_pData)
        return false;
    // The cursor is an int, so a larger document could not be addressed.
    if (m_pData->getSize() > static_cast<uint64_t>(INT_MAX))
    {
        CCLog("CCBReader: the document is too large to read");
        return false;
    }
    if (!canRead(4))
        return false;
    const unsigned char* p = m_pBytes + m_nCurrentByte;
    uint32_t magic = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    m_nCurrentByte += 4;
    // Data that does not start with the magic number is turned down without a log line.
    if (magic != kMagic)
        return false;

    // The version must match exactly; older and newer files are both refused.
    int version = readInt(false);
    if (m_bReadFailed)
        return false;
    if (version != kVersion)
    {
        CCLog("WARNING! Incompatible ccbi file version (file: %d reader: %d)", version, kVersion);
        return false;
    }
    m_bJSControlled = readBool();
    // Set before the sequences and nodes are read, which take different paths for JS-controlled
    // documents.
    m_pAnimationManager->setJSControlled(m_bJSControlled);
    return !m_bReadFailed;
}

void CCBReader::readStringCache()
{
    // Has no result of its own; a failure here is caught by the test at the start of
    // readSequences.
    const unsigned int numStrings = readCount();
    for (unsigned int i = 0; i < numStrings && !m_bReadFailed; i++)
    {
        m_stringCache.push_back(readUTF8());
    }
}

bool CCBReader::readSequences()
{
    if (m_bReadFailed)
        return false;
    CCArray* pSequences = m_pAnimationManager->getSequences();
    const unsigned int numSeqs = readCount();
    for (unsigned int i = 0; i < numSeqs && !m_bReadFailed; i++)
    {
        CCBSequence* pSeq = new CCBSequence();
        pSeq->autorelease();
        // Each field moves the cursor, so the order of these calls is the layout of the file:
        // duration, name, id, chained id, callback channel, sound channel.
        pSeq->setDuration(readFloat());
        pSeq->setName(readCachedString().c_str());
        pSeq->setSequenceId(readInt(false));
        pSeq->setChainedSequenceId(readInt(true));
        if (!readChannel(pSeq, false) || !readChannel(pSeq, true))
            return false;
        pSequences->addObject(pSeq);
    }
    // Signed, because -1 stands for no auto-play sequence.
    m_pAnimationManager->setAutoPlaySequenceId(readInt(true));
    return !m_bReadFailed;
}

bool CCBReader::readChannel(CCBSequence* seq, bool isSound)
{
    const unsigned int numKeyframes = readCount();
    if (m_bReadFailed)
        return false;
    // An empty channel is valid: the sequence simply gets no channel object.
    if (!numKeyframes)
        return true;
    CCBSequenceProperty* pChannel = new CCBSequenceProperty();
    pChannel->autorelease();
    for (unsigned int i = 0; i < numKeyframes; i++)
    {
        float time = readFloat();
        CCArray* pValue = CCArray::create();
        if (isSound)
        {
            // The sound file, then pitch, pan and gain as text.
            pValue->addObject(CCString::create(readCachedString()));
            for (int j = 0; j < 3; j++)
                pValue->addObject(CCString::createWithFormat("%f", readFloat()));
        }
        else
        {
            std::string callbackName = readCachedString();
            int callbackType = readInt(false);
            pValue->addObject(CCString::create(callbackName));
            pValue->addObject(CCString::createWithFormat("%d", callbackType));
            if (m_bJSControlled && !m_bReadFailed)
            {
                // JS-controlled documents also list each callback as type and name, so type 1 with
                // the name "onDone" is recorded as "1:onDone".
                m_pAnimationManager->getKeyframeCallbacks()->addObject(
                    CCString::createWithFormat("%d:%s", callbackType, callbackName.c_str()));
            }
        }
        // Tested before the keyframe is made, so zero values from a failed read never reach the
        // channel.
        if (m_bReadFailed)
            return false;

        CCBKeyframe* pKeyframe = new CCBKeyframe();
        pKeyframe->autorelease();
        pKeyframe->setTime(time);
        pKeyframe->setValue(pValue);
        pChannel->getKeyframes()->addObject(pKeyframe);
    }
    if (isSound)
        seq->setSoundChannel(pChannel);
    else
        seq->setCallbackChannel(pChannel);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Node records

CCBKeyframe* CCBReader::readKeyframe(int type)
{
    CCBKeyframe* pKeyframe = new CCBKeyframe();
    pKeyframe->autorelease();
    pKeyframe->setTime(readFloat());
    int easingType = readInt(false);
    float easingOpt = 0.0f;
    // Only easing types 2 to 7 store an option after the type. Reading one for another type would
    // shift everything after it.
    if (easingType >= 2 && easingType <= 7)
        easingOpt = readFloat();
    pKeyframe->setEasingType(easingType);
    pKeyframe->setEasingOpt(easingOpt);

    CCObject* pValue = nullptr;
    switch (type)
    {
    case kPropTypePosition:
    case kPropTypeScaleLock:
    case kPropTypeFloatXY:
    {
        float a = readFloat();
        float b = readFloat();
        // Two-number properties keep their value as an array of two, in file order.
        pValue = CCArray::create(CCBValue::create(a), CCBValue::create(b), nullptr);
        break;
    }
    case kPropTypeDegrees:
        pValue = CCBValue::create(readFloat());
        break;
    case kPropTypeCheck:
        pValue = CCBValue::create(readBool());
        break;
    case kPropTypeByte:
        pValue = CCBValue::create(readByte());
        break;
    case kPropTypeColor3:
    {
        unsigned char r = readByte();
        unsigned char g = readByte();
        unsigned char b = readByte();
        pValue = ccColor3BWapper::create(ccc3(r, g, b));
        break;
    }
    case kPropTypeSpriteFrame:
    {
        std::string spriteSheet = readCachedString();
        std::string spriteFile = readCachedString();
        // After a failure the names are empty, and no texture or sheet should be loaded for them.
        if (!m_bReadFailed)
            pValue = loadSpriteFrame(spriteSheet, spriteFile);
        break;
    }
    default:
        break;
    }
    // Null means the read failed. A keyframe whose sprite frame was not found is still returned,
    // with a null value.
    if (m_bReadFailed)
        return nullptr;
    pKeyframe->setValue(pValue);
    return pKeyframe;
}

CCSpriteFrame* CCBReader::loadSpriteFrame(const std::string& spriteSheet, const std::string& spriteFile)
{
    // Without a sheet name the sprite file is an image of its own, and the frame covers the whole
    // texture.
    if (spriteSheet.empty())
    {
        std::string path = m_sCCBRootPath + spriteFile;
        CCTexture2D* pTexture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
        if (!pTexture)
            return nullptr;
        CCSize size = pTexture->getContentSize();
        return CCSpriteFrame::createWithTexture(pTexture, CCRect(0, 0, size.width, size.height));
    }
    std::string sheetPath = m_sCCBRootPath + spriteSheet;
    CCSpriteFrameCache* pFrameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // insert reports whether the path is new, so this reader asks the cache to load each sheet
    // only once, however many frames come from it.
    if (m_loadedSpriteSheets.insert(sheetPath).second)
        pFrameCache->addSpriteFramesWithFile(sheetPath.c_str());
    return pFrameCache->spriteFrameByName(spriteFile.c_str());
}

// Builds a dictionary from sequence id to a dictionary from property name to its keyframes, and
// gives it to the manager for this node. Needs m_pAnimatedProps to exist, as readNodeRecord
// arranges.
bool CCBReader::readAnimatedSequences(CCNode* pNode)
{
    CCDictionary* pSeqs = CCDictionary::create();
    const unsigned int numSequences = readCount();
    for (unsigned int i = 0; i < numSequences && !m_bReadFailed; i++)
    {
        int seqId = readInt(false);
        CCDictionary* pSeqNodeProps = CCDictionary::create();
        const unsigned int numProps = readCount();
        for (unsigned int j = 0; j < numProps && !m_bReadFailed; j++)
        {
            CCBSequenceProperty* pSeqProp = new CCBSequenceProperty();
            pSeqProp->autorelease();
            pSeqProp->setName(readCachedString().c_str());
            pSeqProp->setType(readInt(false));
            // Collects the animated names over all sequences; the set stays available while the
            // loader parses the node's properties.
            m_pAnimatedProps->insert(pSeqProp->getName());

            const unsigned int numKeyframes = readCount();
            for (unsigned int k = 0; k < numKeyframes && !m_bReadFailed; k++)
            {
                CCBKeyframe* pKeyframe = readKeyframe(pSeqProp->getType());
                if (pKeyframe)
                    pSeqProp->getKeyframes()->addObject(pKeyframe);
            }
            if (m_bReadFailed)
                return false;
            // A dictionary key cannot be empty; such a property names nothing to animate.
            if (*pSeqProp->getName())
                pSeqNodeProps->setObject(pSeqProp, std::string(pSeqProp->getName()));
        }
        pSeqs->setObject(pSeqNodeProps, seqId);
    }
    if (m_bReadFailed)
        return false;
    // A node without sequences is not registered with the manager.
    if (pSeqs->count() > 0)
        m_pAnimationManager->addNode(pNode, pSeqs);
    return true;
}

CCNode* CCBReader::readNodeGraph(CCNode* pParent)
{
    // Limits the recursion, so that a deeply nested document ends in a failed read rather than an
    // exhausted stack.
    if (m_nNodeDepth >= kMaxNodeDepth)
    {
        failRead(("nodes are nested deeper than " + std::to_string(kMaxNodeDepth) + " levels").c_str());
        return nullptr;
    }
    m_nNodeDepth++;
    // Each record works with its own set. The outer one is put back on every path, and a set left
    // behind by an early return of readNodeRecord is freed here.
    std::set<std::string>* pSavedProps = m_pAnimatedProps;
    m_pAnimatedProps = nullptr;
    CCNode* pNode = readNodeRecord(pParent);
    delete m_pAnimatedProps;
    m_pAnimatedProps = pSavedProps;
    m_nNodeDepth--;
    return m_bReadFailed ? nullptr : pNode;
}

CCNode* CCBReader::readNodeRecord(CCNode* pParent)
{
    std::string className = readCachedString();
    std::string jsControlledName;
    if (m_bJSControlled)
        jsControlledName = readCachedString();
    // 0 means no outlet and then no name follows; 1 aims at the document root and 2 at the owner.
    int memberVarAssignmentType = readInt(false);
    std::string memberVarAssignmentName;
    if (memberVarAssignmentType != 0)
        memberVarAssignmentName = readCachedString();
    if (m_bReadFailed)
        return nullptr;

    CCNodeLoader* pLoader = m_pCCNodeLoaderLibrary ? m_pCCNodeLoaderLibrary->getCCNodeLoader(className.c_str()) : nullptr;
    if (!pLoader)
    {
        CCLog("no corresponding node loader for %s", className.c_str());
        failRead("a node record has no loader");
        return nullptr;
    }

    CCNode* pNode = pLoader->loadCCNode(pParent, this);
    if (!pNode)
    {
        failRead("a loader made no node");
        return nullptr;
    }

    // The first node loaded in a document becomes its root. This precedes the children and the
    // outlets, since outlets of type 1 are assigned to the root.
    if (!m_pAnimationManager->getRootNode())
        m_pAnimationManager->setRootNode(pNode);
    if (m_bJSControlled && pNode == m_pAnimationManager->getRootNode())
        m_pAnimationManager->setDocumentControllerName(jsControlledName);

    // Has to exist before readAnimatedSequences inserts into it. The sequences come before the
    // properties in the file.
    m_pAnimatedProps = new std::set<std::string>();
    if (!readAnimatedSequences(pNode))
        return nullptr;

    pLoader->parseProperties(pNode, pParent, this);
    if (m_bReadFailed)
        return nullptr;

    bool isCCBFileNode = dynamic_cast<CCBFile*>(pNode) != nullptr;
    if (isCCBFileNode)
    {
        CCBFile* pCCBFileNode = static_cast<CCBFile*>(pNode);
        CCNode* pEmbeddedNode = pCCBFileNode->getCCBFileNode();
        if (pEmbeddedNode)
        {
            // The nested root takes the placeholder's place in the tree, so it also takes over the
            // position, rotation, scale and tag parsed for the placeholder.
            pEmbeddedNode->setPosition(pCCBFileNode->getPosition());
            pEmbeddedNode->setRotation(pCCBFileNode->getRotation());
            pEmbeddedNode->setScaleX(pCCBFileNode->getScaleX());
            pEmbeddedNode->setScaleY(pCCBFileNode->getScaleY());
            pEmbeddedNode->setTag(pCCBFileNode->getTag());
            pEmbeddedNode->setVisible(true);
            // The animations were registered under the placeholder, which will not be in the tree,
            // so they are moved to the node that will.
            m_pAnimationManager->moveAnimationsFromNode(pCCBFileNode, pEmbeddedNode);
            if (m_pAnimationManager->getRootNode() == pCCBFileNode)
                m_pAnimationManager->setRootNode(pEmbeddedNode);

            // The placeholder may hold the last reference. Retaining first keeps the node alive
            // when the placeholder lets go, and autorelease then balances the retain.
            pEmbeddedNode->retain();
            pCCBFileNode->setCCBFileNode(nullptr);
            pEmbeddedNode->autorelease();
            pNode = pEmbeddedNode;
        }
        else
        {
            CCLog("CCBReader: the nested document was not read; the empty placeholder stays in its place");
        }
    }

    if (memberVarAssignmentType != 0)
    {
        if (!m_bJSControlled)
        {
            CCObject* pTarget = nullptr;
            if (memberVarAssignmentType == 1)
                pTarget = m_pAnimationManager->getRootNode();
            else if (memberVarAssignmentType == 2)
                pTarget = m_pOwner;
            if (pTarget)
            {
                bool assigned = false;
                CCBMemberVariableAssigner* pTargetAssigner = dynamic_cast<CCBMemberVariableAssigner*>(pTarget);
                // The target gets the first chance to store the node; the reader's assigner is
                // asked only if the target is no assigner or declines.
                if (pTargetAssigner)
                    assigned = pTargetAssigner->assignMemberVariable(pTarget, memberVarAssignmentName.c_str(), pNode);
                if (!assigned && m_pCCBMemberVariableAssigner)
                    m_pCCBMemberVariableAssigner->assignMemberVariable(pTarget, memberVarAssignmentName.c_str(), pNode);
            }
        }
        else if (memberVarAssignmentType == 1)
        {
            // JS-controlled documents assign nothing here: the name and node are recorded, with
            // the document for type 1 and with the owner for the others.
            m_pAnimationManager->addDocumentOutletName(memberVarAssignmentName);
            m_pAnimationManager->addDocumentOutletNode(pNode);
        }
        else
        {
            addOwnerOutletName(memberVarAssignmentName);
            addOwnerOutletNode(pNode);
        }
    }

    CCDictionary* pCustomProperties = pLoader->getCustomProperties();
    if (pCustomProperties->count() > 0 && !m_bJSControlled)
    {
        CCBMemberVariableAssigner* pNodeAssigner = dynamic_cast<CCBMemberVariableAssigner*>(pNode);
        // Custom properties are offered only to a node that is itself an assigner; the reader's
        // assigner then serves as the fallback for those it declines.
        if (pNodeAssigner)
        {
            CCDictElement* pElement = nullptr;
            CCDICT_FOREACH(pCustomProperties, pElement)
            {
                CCBValue* pValue = static_cast<CCBValue*>(pElement->getObject());
                bool customAssigned = pNodeAssigner->assignCustomProperty(pNode, pElement->getStrKey(), pValue);
                if (!customAssigned && m_pCCBMemberVariableAssigner)
                    m_pCCBMemberVariableAssigner->assignCustomProperty(pNode, pElement->getStrKey(), pValue);
            }
        }
    }

    delete m_pAnimatedProps;
    m_pAnimatedProps = nullptr;

    const unsigned int numChildren = readCount();
    for (unsigned int i = 0; i < numChildren && !m_bReadFailed; i++)
    {
        // The child comes back with its own subtree complete and is only then added. Null means
        // the read has failed, so the whole chain of callers gives up.
        CCNode* pChild = readNodeGraph(pNode);
        if (!pChild)
            return nullptr;
        pNode->addChild(pChild);
    }
    if (m_bReadFailed)
        return nullptr;

    // Runs after the children are added, so a listener sees a complete subtree. A node that
    // listens for itself is told in place of the reader's listener. CCBFile records are left out,
    // whether or not their nested document was read.
    if (!isCCBFileNode)
    {
        CCNodeLoaderListener* pNodeListener = dynamic_cast<CCNodeLoaderListener*>(pNode);
        if (pNodeListener)
            pNodeListener->nodeDidLoad(pNode, pLoader);
        else if (m_pCCNodeLoaderListener)
            m_pCCNodeLoaderListener->nodeDidLoad(pNode, pLoader);
    }
    return pNode;
}

// ---------------------------------------------------------------------------------------------
// Recording of JS-controlled documents

void CCBReader::addOwnerCallbackName(const std::string& name)
{
    m_ownerCallbackNames.push_back(name);
}

void CCBReader::addOwnerCallbackNode(CCNode* pNode)
{
    if (pNode)
        m_pOwnerCallbackNodes->addObject(pNode);
}

void CCBReader::addOwnerCallbackControlEvents(unsigned int type)
{
    // The event bits are stored as a signed integer, so a reader of the list casts them back to
    // unsigned.
    m_pOwnerCallbackControlEvents->addObject(CCInteger::create(static_cast<int>(type)));
}

void CCBReader::addDocumentCallbackName(const std::string& name)
{
    // Document callbacks live in the animation manager rather than in the reader, unlike the owner
    // callbacks above.
    m_pAnimationManager->addDocumentCallbackName(name);
}

void CCBReader::addDocumentCallbackNode(CCNode* pNode)
{
    m_pAnimationManager->addDocumentCallbackNode(pNode);
}

void CCBReader::addDocumentCallbackControlEvents(unsigned int eventType)
{
    m_pAnimationManager->addDocumentCallbackControlEvents(eventType);
}

void CCBReader::addOwnerOutletName(const std::string& name)
{
    m_ownerOutletNames.push_back(name);
}

void CCBReader::addOwnerOutletNode(CCNode* pNode)
{
    if (pNode)
        m_pOwnerOutletNodes->addObject(pNode);
}

CCArray* CCBReader::getOwnerCallbackNames()
{
    return stringsOf(m_ownerCallbackNames);
}

CCArray* CCBReader::getOwnerOutletNames()
{
    return stringsOf(m_ownerOutletNames);
}

// ---------------------------------------------------------------------------------------------
// Static helpers

float CCBReader::getResolutionScale()
{
    return s_ccbResolutionScale;
}

void CCBReader::setResolutionScale(float scale)
{
    s_ccbResolutionScale = scale;
}

std::string CCBReader::lastPathComponent(const char* pPath)
{
    std::string path(pPath ? pPath : "");
    // "ui/menu.ccbi" gives "menu.ccbi"; a path without a slash is returned whole, and null gives
    // an empty string.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CCBReader::deletePathExtension(const char* pPath)
{
    std::string path(pPath ? pPath : "");
    size_t dot = path.find_last_of('.');
    // "menu.ccbi" gives "menu"; a path without a dot is returned unchanged.
    return dot == std::string::npos ? path : path.substr(0, dot);
}

bool CCBReader::endsWith(const char* pString, const char* pEnding)
{
    if (!pString || !pEnding)
        return false;
    size_t len = std::strlen(pString);
    size_t endLen = std::strlen(pEnding);
    // The lengths are compared first, so the start of the comparison cannot lie before the string.
    // An empty ending matches every string, and case matters.
    return len >= endLen && std::memcmp(pString + len - endLen, pEnding, endLen) == 0;
}

NS_CC_EXT_END
