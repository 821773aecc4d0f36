#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBREADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBREADER_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBKeyframe.h"
#include "extensions/CCBReader/CCData.h"

NS_CC_BEGIN
class CCSpriteFrame;
NS_CC_END

NS_CC_EXT_BEGIN

class CCBMemberVariableAssigner;
class CCBSelectorResolver;
class CCNodeLoader;
class CCNodeLoaderLibrary;
class CCNodeLoaderListener;

/** The node of a nested document while it is read: holds the nested root until the reader
 *  moves it into the tree in the placeholder's stead. */
class CCBFile : public CCNode
{
public:
    CCBFile();
    virtual ~CCBFile();

    static CCBFile* create();

    CCNode* getCCBFileNode() const { return m_pCCBFileNode; }
    void setCCBFileNode(CCNode* pNode);

private:
    CCOwned<CCNode> m_pCCBFileNode{this};
};

/** Reads one binary scene document (".ccbi") into a tree of nodes, through the class loaders
 *  of a loader library, and fills the document's animation manager. Every read of the
 *  document goes through one bounds-checked cursor: running past the end, an integer code
 *  longer than 32 bits or a string index outside the table fails the whole read, which then
 *  yields no node. */
class CCBReader : public CCObject
{
public:
    /** Documents nested deeper than this are refused. */
    static constexpr int kMaxNestingDepth = 16;
    /** Node records nested deeper than this, counted through nested documents, fail the read. */
    static constexpr int kMaxNodeDepth = 1000;

    CCBReader(CCNodeLoaderLibrary* pCCNodeLoaderLibrary, CCBMemberVariableAssigner* pCCBMemberVariableAssigner = nullptr,
              CCBSelectorResolver* pCCBSelectorResolver = nullptr, CCNodeLoaderListener* pCCNodeLoaderListener = nullptr);
    /** A reader for a document nested in the other reader's document. */
    explicit CCBReader(CCBReader* pCCBReader);
    CCBReader();
    virtual ~CCBReader();

    CCNode* readNodeGraphFromFile(const char* pCCBFileName);
    CCNode* readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner);
    CCNode* readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner, const CCSize& parentSize);
    CCNode* readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize);
    CCNode* readFileWithCleanUp(bool bCleanUp, CCDictionary* am);

    // Primitives of the document, read at the cursor.
    int readInt(bool bSigned);
    float readFloat();
    bool readBool();
    unsigned char readByte();
    std::string readUTF8();
    std::string readCachedString();

    /** Whether the read has failed; every primitive then reads 0 or an empty string. */
    bool hasReadFailed() const { return m_bReadFailed; }
    /** Fails the read, logging the reason (once per read). */
    void failRead(const char* pReason);

    CCObject* getOwner() const { return m_pOwner; }
    CCBAnimationManager* getAnimationManager() const { return m_pAnimationManager; }
    void setAnimationManager(CCBAnimationManager* pAnimationManager);
    CCDictionary* getAnimationManagers() const { return m_pAnimationManagers.get(); }
    void setAnimationManagers(CCDictionary* x) { m_pAnimationManagers = x; }
    std::set<std::string>* getAnimatedProperties() const { return m_pAnimatedProps; }
    std::set<std::string>& getLoadedSpriteSheet() { return m_loadedSpriteSheets; }
    CCBMemberVariableAssigner* getCCBMemberVariableAssigner() const { return m_pCCBMemberVariableAssigner; }
    CCBSelectorResolver* getCCBSelectorResolver() const { return m_pCCBSelectorResolver; }
    CCNodeLoaderListener* getCCNodeLoaderListener() const { return m_pCCNodeLoaderListener; }
    CCNodeLoaderLibrary* getCCNodeLoaderLibrary() const { return m_pCCNodeLoaderLibrary; }
    const std::string& getCCBRootPath() const { return m_sCCBRootPath; }
    void setCCBRootPath(const char* pCCBRootPath);
    bool isJSControlled() const { return m_bJSControlled; }
    CCArray* getNodesWithAnimationManagers() const { return m_pNodesWithAnimationManagers; }
    CCArray* getAnimationManagersForNodes() const { return m_pAnimationManagersForNodes; }

    // What a JS-controlled document binds to its owner.
    void addOwnerCallbackName(const std::string& name);
    void addOwnerCallbackNode(CCNode* pNode);
    void addOwnerCallbackControlEvents(unsigned int type);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(CCNode* pNode);
    void addDocumentCallbackControlEvents(unsigned int eventType);
    void addOwnerOutletName(const std::string& name);
    void addOwnerOutletNode(CCNode* pNode);
    CCArray* getOwnerCallbackNames();
    CCArray* getOwnerCallbackNodes() const { return m_pOwnerCallbackNodes; }
    CCArray* getOwnerCallbackControlEvents() const { return m_pOwnerCallbackControlEvents; }
    CCArray* getOwnerOutletNames();
    CCArray* getOwnerOutletNodes() const { return m_pOwnerOutletNodes; }

    static float getResolutionScale();
    static void setResolutionScale(float scale);
    static std::string lastPathComponent(const char* pString);
    static std::string deletePathExtension(const char* pString);
    static bool endsWith(const char* pString, const char* pEnding);

    /** The frame named in a sprite sheet (loaded once per reader), or, without a sheet, the
     *  whole of the named image; null when it cannot be loaded. Both names are taken under
     *  the root path. */
    CCSpriteFrame* loadSpriteFrame(const std::string& spriteSheet, const std::string& spriteFile);

    /** Whether a document at that full path may be read nested in this one: not when it is
     *  already being read in this chain of documents, nor deeper than kMaxNestingDepth
     *  (logged). */
    bool mayNestDocument(const std::string& fullPath) const;
    /** Installs the bytes and owner of a nested document in a reader made from the outer
     *  one, the cursor at the first bit. */
    void startNestedDocument(const std::string& fullPath, CCData* pData, CCObject* pOwner);

private:
    CCBReader(const CCBReader&) = delete;
    CCBReader& operator=(const CCBReader&) = delete;

    void initReader();
    void installData(CCData* pData, CCObject* pOwner);
    bool readHeader();
    void readStringCache();
    bool readSequences();
    /** The callback or sound keyframes of a sequence; false when the read failed. */
    bool readChannel(CCBSequence* seq, bool isSound);
    CCBKeyframe* readKeyframe(int type);
    CCNode* readNodeGraph(CCNode* pParent);
    CCNode* readNodeRecord(CCNode* pParent);
    bool readAnimatedSequences(CCNode* pNode);
    bool getBit();
    void alignBits();
    bool canRead(uint64_t count);
    /** An element count: every element takes at least one byte, so a count past the bytes
     *  left fails the read and gives 0. */
    unsigned int readCount();

    CCOwned<CCData> m_pData{this};
    unsigned char* m_pBytes;
    int m_nCurrentByte;
    int m_nCurrentBit;
    bool m_bReadFailed;
    std::vector<std::string> m_stringCache;
    std::set<std::string> m_loadedSpriteSheets;
    CCOwned<CCObject> m_pOwner{this};
    CCOwned<CCBAnimationManager> m_pAnimationManager{this};
    CCWeakRef<CCDictionary> m_pAnimationManagers;  // the read's list of managers, which may end first
    std::set<std::string>* m_pAnimatedProps;
    CCOwned<CCNodeLoaderLibrary> m_pCCNodeLoaderLibrary{this};
    CCNodeLoaderListener* m_pCCNodeLoaderListener;  // weak: a native listener for the read call
    CCBMemberVariableAssigner* m_pCCBMemberVariableAssigner;  // weak: a native assigner for the read call
    CCBSelectorResolver* m_pCCBSelectorResolver;  // weak: a native resolver for the read call
    std::vector<std::string> m_ownerOutletNames;
    CCOwned<CCArray> m_pOwnerOutletNodes{this};
    CCOwned<CCArray> m_pNodesWithAnimationManagers{this};
    CCOwned<CCArray> m_pAnimationManagersForNodes{this};
    std::vector<std::string> m_ownerCallbackNames;
    CCOwned<CCArray> m_pOwnerCallbackNodes{this};
    CCOwned<CCArray> m_pOwnerCallbackControlEvents{this};
    std::string m_sCCBRootPath;
    bool m_bJSControlled;
    /** Full paths of the documents being read, outermost first, for the nesting checks. */
    std::vector<std::string> m_documentPaths;
    int m_nNestingDepth;
    /** Node records being read, outer documents' included. */
    int m_nNodeDepth;
};

NS_CC_EXT_END

#endif
