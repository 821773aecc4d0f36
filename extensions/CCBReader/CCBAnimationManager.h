#ifndef LANTERN_EXTENSIONS_CCBREADER_CCBANIMATIONMANAGER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCBANIMATIONMANAGER_H

#include <set>
#include <string>

#include "actions/ActionHelpers.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/CCBReader/CCBAnimationManagerDelegate.h"
#include "extensions/CCBReader/CCBKeyframe.h"
#include "extensions/CCBReader/CCBSequence.h"

NS_CC_BEGIN
class CCCallFunc;
class CCOwnedObjects;
class CCSpriteFrame;
NS_CC_END

NS_CC_EXT_BEGIN

/** The animation records of one document: its sequences, the animated properties and base
 *  values of its nodes, its root node and the size the root is laid out against, and the
 *  script-side records of a JS-controlled document; and the playing of its sequences as
 *  actions on those nodes. Nodes are keyed by address. Every node with animation records
 *  and every node of the outlet and callback lists is retained, except the root, whose user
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

    /** The root is not held (it holds the manager as its user object): it reads null once
     *  the root is gone, and its entries in the document node lists go with it. */
    CCNode* getRootNode() const { return m_pRootNode.get(); }
    void setRootNode(CCNode* pRootNode);

    const CCSize& getRootContainerSize() const { return m_rootContainerSize; }
    void setRootContainerSize(const CCSize& size) { m_rootContainerSize = size; }

    /** The owner is not held; it reads null once gone. */
    CCObject* getOwner() const { return m_pOwner.get(); }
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
    CCArray* getDocumentOutletNodes()
    {
        forgetLostRoot();
        return m_pDocumentOutletNodes;
    }
    CCArray* getDocumentCallbackNames() { return m_pDocumentCallbackNames; }
    CCArray* getDocumentCallbackNodes()
    {
        forgetLostRoot();
        return m_pDocumentCallbackNodes;
    }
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
    const CCSize& getContainerSize(CCNode* pNode);

    int getSequenceId(const char* pSequenceName);
    CCBSequence* getSequence(int nSequenceId);

    /** Starts a sequence; an id that names none is refused with a log line, and so is any
     *  sequence while the manager has no root node. */
    void runAnimationsForSequenceIdTweenDuration(int nSeqId, float fTweenDuration);
    void runAnimationsForSequenceNamedTweenDuration(const char* pName, float fTweenDuration);
    void runAnimationsForSequenceNamed(const char* pName);
    /** The name of the sequence started last, or null when idle. */
    const char* getRunningSequenceName();
    std::string getLastCompletedSequenceName() const { return m_sLastCompletedSequenceName; }

    CCBAnimationManagerDelegate* getDelegate() const { return m_pDelegate; }
    /** Retains the delegate when it is a CCObject, releasing the previous one; one that owns
     *  this manager is refused (logged), the previous one kept. */
    void setDelegate(CCBAnimationManagerDelegate* pDelegate);

    /** Registers the call function a JS-controlled document's callback keyframe of that key
     *  ("%d:%s", target type and selector name) runs a copy of. */
    void setCallFunc(CCCallFunc* pCallFunc, const std::string& callbackNamed);
    CCDictionary* getKeyframeCallFuncs() { return m_pKeyframeCallFuncs; }

    void debug() {}

    /** The retained entries of the node lists, for the walk of owning references
     *  (CCOwnershipWalk): the root's entries are not retained, which no member can say. */
    static void listOwned(CCBAnimationManager* manager, CCOwnedObjects& owned);

private:
    /** True, logged, when an object given to a setter owns this manager (and is not the root,
     *  which holds the manager and is not held by it). */
    bool refusesRing(CCObject* pOwned, const char* setter);
    void addNodeEntry(CCArray* pArray, CCNode* pNode);
    void dropUnretainedRootEntries();
    /** Drops the root's entries from the node lists once the root is gone. */
    void forgetLostRoot();
    /** Takes a reference to an animated node, once, unless it is the root. */
    void holdAnimatedNode(CCNode* pNode);
    void releaseAnimatedNode(CCNode* pNode);

    CCActionInterval* getAction(CCBKeyframe* pKeyframe0, CCBKeyframe* pKeyframe1, const char* pPropName,
                                CCNode* pNode);
    CCActionInterval* getEaseAction(CCActionInterval* pAction, int nEasingType, float fEasingOpt);
    void setAnimatedProperty(const char* pPropName, CCNode* pNode, CCObject* pValue, float fTweenDuration);
    void setFirstFrame(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration);
    void runAction(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration);
    CCActionInterval* actionForCallbackChannel(CCBSequenceProperty* pChannel);
    CCActionInterval* actionForSoundChannel(CCBSequenceProperty* pChannel);
    void sequenceCompleted();
    /** The position or scale type stored with the node's base value of that name; false,
     *  logged, when there is no such base value. */
    bool storedType(CCNode* pNode, const char* pPropName, int& nType);

    CCOwned<CCArray> m_pSequences{this};
    CCOwned<CCDictionary> m_pNodeSequences{this};
    CCOwned<CCDictionary> m_pBaseValues{this};
    int m_nAutoPlaySequenceId;
    CCWeakRef<CCNode> m_pRootNode;
    /** The root the unretained entries are of, compared and never followed: it may be gone. */
    CCNode* m_pEntriesRoot;  // back-pointer: cleared by forgetLostRoot (the root's unretained entries)
    CCSize m_rootContainerSize;
    CCBSequence* m_pRunningSequence;  // weak: one of m_pSequences, which the manager owns
    CCOwned<CCArray> m_pDocumentOutletNames{this};
    CCArray* m_pDocumentOutletNodes;  // owning
    CCOwned<CCArray> m_pDocumentCallbackNames{this};
    CCArray* m_pDocumentCallbackNodes;  // owning
    CCOwned<CCArray> m_pDocumentCallbackControlEvents{this};
    CCOwned<CCArray> m_pKeyframeCallbacks{this};
    std::string m_sDocumentControllerName;
    bool m_bJSControlled;
    CCWeakRef<CCObject> m_pOwner;
    /** Entries of the root node in the document outlet and callback nodes, which do not
     *  retain it. */
    int m_nUnretainedRootEntries;
    CCBAnimationManagerDelegate* m_pDelegate;  // weak: m_pDelegateObject retains it when it is an object
    /** The delegate as the CCObject it is, or null. */
    CCOwned<CCObject> m_pDelegateObject{this};
    std::string m_sLastCompletedSequenceName;
    CCOwned<CCDictionary> m_pKeyframeCallFuncs{this};
    /** Animated nodes this manager holds a reference to. */
    CCOwned<CCSet> m_heldNodes{this};
};

/** Turns one angle of its target (read and written through the node's getter and setter)
 *  to an absolute value, without normalising either angle. T is the action class. */
template <class T, float (CCNode::*Get)(), void (CCNode::*Set)(float)>
class CCBRotateAxisTo : public CCActionInterval
{
public:
    static T* create(float fDuration, float fAngle) { return ccCreateInterval<T>(fDuration, fAngle); }

    bool initWithDuration(float fDuration, float fAngle)
    {
        if (!CCActionInterval::initWithDuration(fDuration))
            return false;
        mDstAngle = fAngle;
        return true;
    }

    virtual CCObject* copyWithZone(CCZone* pZone) override
    {
        ActionCopy<T> copy(pZone);
        CCActionInterval::copyWithZone(copy.zone());
        copy->initWithDuration(m_fDuration, mDstAngle);
        return copy.get();
    }

    virtual void startWithTarget(CCNode* pNode) override
    {
        CCActionInterval::startWithTarget(pNode);
        mStartAngle = pNode ? (pNode->*Get)() : 0;
        mDiffAngle = mDstAngle - mStartAngle;
    }

    virtual void update(float time) override
    {
        if (m_pTarget)
            (m_pTarget.get()->*Set)(mStartAngle + mDiffAngle * time);
    }

private:
    float mStartAngle = 0;
    float mDstAngle = 0;
    float mDiffAngle = 0;
};

/** Turns its target's rotation to an absolute angle. */
class CCBRotateTo : public CCBRotateAxisTo<CCBRotateTo, &CCNode::getRotation, &CCNode::setRotation>
{
};

/** Turns its target's x rotation to an absolute angle. */
class CCBRotateXTo : public CCBRotateAxisTo<CCBRotateXTo, &CCNode::getRotationX, &CCNode::setRotationX>
{
};

/** Turns its target's y rotation to an absolute angle. */
class CCBRotateYTo : public CCBRotateAxisTo<CCBRotateYTo, &CCNode::getRotationY, &CCNode::setRotationY>
{
};

/** Shows a sprite frame on its target, when the target is a sprite. */
class CCBSetSpriteFrame : public CCActionInstant
{
public:
    static CCBSetSpriteFrame* create(CCSpriteFrame* pSpriteFrame);
    bool initWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual ~CCBSetSpriteFrame();
    virtual void update(float time) override;

private:
    CCOwned<CCSpriteFrame> mSpriteFrame{this};
};

/** Plays a sound file once through the audio engine; pitch, pan and gain travel along. */
class CCBSoundEffect : public CCActionInstant
{
public:
    static CCBSoundEffect* actionWithSoundFile(const std::string& file, float pitch, float pan, float gain);
    bool initWithSoundFile(const std::string& file, float pitch, float pan, float gain);
    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual ~CCBSoundEffect() {}
    virtual void update(float time) override;

    const std::string& getSoundFile() const { return mSoundFile; }
    float getPitch() const { return mPitch; }
    float getPan() const { return mPan; }
    float getGain() const { return mGain; }

private:
    std::string mSoundFile;
    float mPitch = 0;
    float mPan = 0;
    float mGain = 0;
};

/** Jumps its inner action to the end as soon as its interval starts. */
class CCBEaseInstant : public CCActionEase
{
public:
    static CCBEaseInstant* create(CCActionInterval* pAction);
    virtual ~CCBEaseInstant() {}
    virtual void update(float dt) override;
};

NS_CC_EXT_END

#endif
