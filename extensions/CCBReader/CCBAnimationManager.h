#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBANIMATIONMANAGER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBANIMATIONMANAGER_H

#include <string>

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "extensions/CCBReader/CCBSequence.h"

NS_CC_EXT_BEGIN

/** The animation records of one document: its sequences, the animated properties and base
 *  values of its nodes, its root node and the size the root is laid out against, and the
 *  script-side records of a JS-controlled document. Nodes are keyed by address and not
 *  retained; the outlet and callback node lists retain every node but the root, whose user
 *  object the manager is. */
class CCBAnimationManager : public CCObject
{
public:
    CCBAnimationManager();
    virtual ~CCBAnimationManager();

    virtual bool init();

    CCArray* getSequences() { return m_pSequences; }
    void setSequences(CCArray* pSequences);

    int getAutoPlaySequenceId() const { return m_nAutoPlaySequenceId; }
    void setAutoPlaySequenceId(int nId) { m_nAutoPlaySequenceId = nId; }

    CCNode* getRootNode() const { return m_pRootNode; }
    void setRootNode(CCNode* pRootNode);

    const CCSize& getRootContainerSize() const { return m_rootContainerSize; }
    void setRootContainerSize(const CCSize& size) { m_rootContainerSize = size; }

    CCObject* getOwner() const { return m_pOwner; }
    void setOwner(CCObject* pOwner) { m_pOwner = pOwner; }

    bool isJSControlled() const { return m_bJSControlled; }
    void setJSControlled(bool bJSControlled) { m_bJSControlled = bJSControlled; }

    std::string getDocumentControllerName() const { return m_sDocumentControllerName; }
    void setDocumentControllerName(const std::string& name) { m_sDocumentControllerName = name; }

    CCArray* getKeyframeCallbacks() { return m_pKeyframeCallbacks; }

    void addDocumentOutletName(const std::string& name);
    void addDocumentOutletNode(CCNode* pNode);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(CCNode* pNode);
    void addDocumentCallbackControlEvents(unsigned int eventType);
    CCArray* getDocumentOutletNames() { return m_pDocumentOutletNames; }
    CCArray* getDocumentOutletNodes() { return m_pDocumentOutletNodes; }
    CCArray* getDocumentCallbackNames() { return m_pDocumentCallbackNames; }
    CCArray* getDocumentCallbackNodes() { return m_pDocumentCallbackNodes; }
    CCArray* getDocumentCallbackControlEvents() { return m_pDocumentCallbackControlEvents; }

    /** Stores the node's sequences (sequence id to a dictionary of property name to
     *  CCBSequenceProperty), replacing earlier ones. */
    void addNode(CCNode* pNode, CCDictionary* pSeq);
    /** The node's sequences, or null. */
    CCDictionary* getNodeSequences(CCNode* pNode);
    void setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName);
    CCObject* getBaseValue(CCNode* pNode, const char* pPropName);
    /** Moves the sequences and base values of one node onto another, replacing the other's. */
    void moveAnimationsFromNode(CCNode* pFromNode, CCNode* pToNode);

    /** The node's content size, or the root container size for no node. */
    CCSize getContainerSize(CCNode* pNode);

    int getSequenceId(const char* pSequenceName);
    CCBSequence* getSequence(int nSequenceId);

    /** Starts a sequence; an id that names none is refused with a log line. */
    void runAnimationsForSequenceIdTweenDuration(int nSeqId, float fTweenDuration);
    /** The name of the sequence started last, or null when idle. */
    const char* getRunningSequenceName();

private:
    void addNodeEntry(CCArray* pArray, CCNode* pNode);
    void dropUnretainedRootEntries();

    CCArray* m_pSequences;
    CCDictionary* m_pNodeSequences;
    CCDictionary* m_pBaseValues;
    int m_nAutoPlaySequenceId;
    CCNode* m_pRootNode;
    CCSize m_rootContainerSize;
    CCBSequence* m_pRunningSequence;
    CCArray* m_pDocumentOutletNames;
    CCArray* m_pDocumentOutletNodes;
    CCArray* m_pDocumentCallbackNames;
    CCArray* m_pDocumentCallbackNodes;
    CCArray* m_pDocumentCallbackControlEvents;
    CCArray* m_pKeyframeCallbacks;
    std::string m_sDocumentControllerName;
    bool m_bJSControlled;
    CCObject* m_pOwner;
    /** Entries of the root node in the document outlet and callback nodes, which do not
     *  retain it. */
    int m_nUnretainedRootEntries;
};

NS_CC_EXT_END

#endif
