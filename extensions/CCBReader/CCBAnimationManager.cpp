/*
 * Plays the sequences of a node tree by turning stored keyframes into actions on the nodes. Node
 * entries, base values and sequences are filled in first; starting a sequence then stops the old
 * actions, applies or tweens to the first keyframes, queues the remaining segments, returns other
 * properties to their base values and runs completion, callback and sound tracks on the root. The
 * completion action leads back through sequenceCompleted, which tells the delegate and starts a
 * chained sequence. The root owns the manager, so animated nodes are held with the root left out.
 * Small action classes serve the tracks.
 */
#include "extensions/CCBReader/CCBAnimationManager.h"

#include <cstdlib>
#include <cstring>

#include "LanternAudio/SimpleAudioEngine.h"
#include "actions/ActionHelpers.h"
#include "actions/CCCallFunc.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCDelayTime.h"
#include "actions/CCEaseBackIn.h"
#include "actions/CCEaseBackInOut.h"
#include "actions/CCEaseBackOut.h"
#include "actions/CCEaseBounceIn.h"
#include "actions/CCEaseBounceInOut.h"
#include "actions/CCEaseBounceOut.h"
#include "actions/CCEaseElasticIn.h"
#include "actions/CCEaseElasticInOut.h"
#include "actions/CCEaseElasticOut.h"
#include "actions/CCEaseIn.h"
#include "actions/CCEaseInOut.h"
#include "actions/CCEaseOut.h"
#include "actions/CCFadeTo.h"
#include "actions/CCHide.h"
#include "actions/CCMoveTo.h"
#include "actions/CCScaleTo.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "actions/CCSkewTo.h"
#include "actions/CCTintTo.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCScopedRef.h"
#include "cocoa/CCString.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCBSelectorResolver.h"
#include "extensions/CCBReader/CCBValue.h"
#include "extensions/CCBReader/CCNode+CCBRelativePositioning.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

NS_CC_EXT_BEGIN

namespace {

// The caller gets a reference of its own and must hand it to an owner or release it.
CCArray* newArray()
{
    return ccNewIfInit<CCArray>([](CCArray* p) { return p->init(); });
}

CCDictionary* newDictionary()
{
    return new CCDictionary();
}

// Nodes are dictionary keys by address, which does not keep them alive.
// runAnimationsForSequenceIdTweenDuration casts the key back to a pointer, so a node must stay in
// m_heldNodes, or be the root, as long as its key is in use.
intptr_t keyOf(CCNode* pNode)
{
    return reinterpret_cast<intptr_t>(pNode);
}

/** The value as a CCBValue holding that kind, or null. */
CCBValue* valueOfKind(CCObject* pValue, int nKind)
{
    CCBValue* pBoxed = dynamic_cast<CCBValue*>(pValue);
    return pBoxed && pBoxed->getType() == nKind ? pBoxed : nullptr;
}

/** The first two elements of an array value as floats: the x and y of positions, scales and
 *  skews. False when the value has another form. */
bool floatPair(CCObject* pValue, float& x, float& y)
{
    CCArray* pArray = dynamic_cast<CCArray*>(pValue);
    // More than two elements are accepted, since a base value carries its type as a third.
    if (!pArray || pArray->count() < 2)
        return false;
    CCBValue* pX = valueOfKind(pArray->objectAtIndex(0), kFloatValue);
    CCBValue* pY = valueOfKind(pArray->objectAtIndex(1), kFloatValue);
    if (!pX || !pY)
        return false;
    x = pX->getFloatValue();
    y = pY->getFloatValue();
    return true;
}

/** The text of element i of a channel keyframe's value, or null. */
const char* channelText(CCArray* pValue, unsigned int i)
{
    CCString* pText = pValue && i < pValue->count() ? dynamic_cast<CCString*>(pValue->objectAtIndex(i)) : nullptr;
    return pText ? pText->getCString() : nullptr;
}

/** A keyframe's time less the previous one's; never negative (NaN counts as 0). */
float segmentDuration(float from, float to)
{
    float duration = to - from;
    // From 1.0 to 1.5 gives 0.5; keyframes out of order, from 1.5 to 1.0, give 0.
    return duration > 0 ? duration : 0;
}

/** A sequence of the actions, or null for none. */
CCActionInterval* sequenceOf(CCArray* pActions)
{
    // Null tells the caller that there is nothing to run.
    return pActions->count() > 0 ? CCSequence::create(pActions) : nullptr;
}

}  // namespace

CCBAnimationManager::CCBAnimationManager()
    : m_nAutoPlaySequenceId(0)
    , m_pRootNode(nullptr)
    , m_pEntriesRoot(nullptr)
    , m_rootContainerSize(CCSizeZero)
    , m_pRunningSequence(nullptr)
    , m_pDocumentOutletNodes(nullptr)
    , m_pDocumentCallbackNodes(nullptr)
    , m_bJSControlled(false)
    , m_pOwner(nullptr)
    , m_nUnretainedRootEntries(0)
    , m_pDelegate(nullptr)
{
    init();
}

CCBAnimationManager::~CCBAnimationManager()
{
    // Must come before the lists are released: releasing a list releases its elements, and the
    // root's entries have no reference to give back.
    dropUnretainedRootEntries();
    CC_SAFE_RELEASE(m_pDocumentOutletNodes);
    CC_SAFE_RELEASE(m_pDocumentCallbackNodes);
}

bool CCBAnimationManager::init()
{
    // The constructor already calls init, so a later explicit call returns here instead of
    // replacing filled containers.
    if (m_pSequences)
        return true;
    // New containers close no ring: each is taken over as made.
    const char* const setter = "CCBAnimationManager::init";
    m_pSequences.adopt(this, newArray(), setter);
    m_pNodeSequences.adopt(this, newDictionary(), setter);
    m_pBaseValues.adopt(this, newDictionary(), setter);
    m_pDocumentOutletNames.adopt(this, newArray(), setter);
    // The two node lists are plain pointers released in the destructor. Entries for the root can
    // sit in them without a reference, and listOwned has to leave those out when it reports what
    // the manager owns.
    m_pDocumentOutletNodes = newArray();
    m_pDocumentCallbackNames.adopt(this, newArray(), setter);
    m_pDocumentCallbackNodes = newArray();
    m_pDocumentCallbackControlEvents.adopt(this, newArray(), setter);
    m_pKeyframeCallbacks.adopt(this, newArray(), setter);
    m_pKeyframeCallFuncs.adopt(this, newDictionary(), setter);
    m_heldNodes.adopt(this, new CCSet(), setter);
    return true;
}

void CCBAnimationManager::setSequences(CCArray* pSequences)
{
    m_pSequences.set(this, pSequences, "CCBAnimationManager::setSequences");
}

void CCBAnimationManager::addDocumentOutletName(const std::string& name)
{
    m_pDocumentOutletNames->addObject(CCString::create(name));
}

void CCBAnimationManager::addNodeEntry(CCArray* pArray, CCNode* pNode)
{
    if (!pNode
        || refusesRing(pNode, pArray == m_pDocumentOutletNodes ? "CCBAnimationManager::addDocumentOutletNode"
                                                               : "CCBAnimationManager::addDocumentCallbackNode"))
        return;
    // A former root that is gone must leave the lists before the count and m_pEntriesRoot are
    // reused for the present one.
    forgetLostRoot();
    pArray->addObject(pNode);
    // The root holds this manager as its user object: holding the root as well would keep
    // both alive for good.
    if (pNode == m_pRootNode.get())
    {
        // Undoes the reference addObject took. The count and the plain pointer in m_pEntriesRoot
        // record how many entries must later be removed without a release or given their reference
        // back.
        pNode->release();
        m_pEntriesRoot = pNode;
        m_nUnretainedRootEntries++;
    }
}

void CCBAnimationManager::setRootNode(CCNode* pRootNode)
{
    // Runs first because the loop below retains m_pEntriesRoot, which must still exist. A root
    // that is gone has its entries removed here, which leaves the loop nothing to do.
    forgetLostRoot();
    // Entries of a former root become ordinary retained ones.
    for (; m_nUnretainedRootEntries > 0; m_nUnretainedRootEntries--)
        m_pEntriesRoot->retain();
    m_pRootNode = pRootNode;
    // The root holds this manager: a reference the other way would keep both for good.
    releaseAnimatedNode(pRootNode);
}

// True when storing the object would close a chain of owners back to this manager; callers then
// leave without storing anything.
bool CCBAnimationManager::refusesRing(CCObject* pOwned, const char* setter)
{
    // The root owns this manager (its user object) and is not held by it.
    return pOwned != m_pRootNode.get() && CCOwnershipWalk::closesRing(this, pOwned, setter);
}

void CCBAnimationManager::listOwned(CCBAnimationManager* manager, CCOwnedObjects& owned)
{
    // The root's entries in the node lists are not retained.
    CCNode* root = manager->m_nUnretainedRootEntries > 0 ? manager->m_pEntriesRoot : nullptr;
    for (CCArray* list : {manager->m_pDocumentOutletNodes, manager->m_pDocumentCallbackNodes})
    {
        for (unsigned int i = 0; list && i < list->count(); ++i)
        {
            if (list->objectAtIndex(i) != root)
                owned.add(list->objectAtIndex(i));
        }
    }
}

namespace {
// Registered during static initialisation; the variable exists only so that the call runs then.
const bool s_animationManagerOwnedListed = CCOwnershipWalk::addKind(&CCBAnimationManager::listOwned);
}  // namespace

void CCBAnimationManager::holdAnimatedNode(CCNode* pNode)
{
    // The set keeps one reference per node however often it is added. The root is left out, as it
    // holds this manager.
    if (pNode && pNode != m_pRootNode.get())
        m_heldNodes->addObject(pNode);
}

void CCBAnimationManager::releaseAnimatedNode(CCNode* pNode)
{
    m_heldNodes->removeObject(pNode);
}

void CCBAnimationManager::dropUnretainedRootEntries()
{
    CCArray* arrays[] = {m_pDocumentOutletNodes, m_pDocumentCallbackNodes};
    for (CCArray* pArray : arrays)
    {
        // A node can be listed several times and in both lists, so entries are taken out one by
        // one until the count is used up. The false argument keeps removeObject from releasing a
        // reference that is not there.
        while (m_nUnretainedRootEntries > 0 && pArray->containsObject(m_pEntriesRoot))
        {
            pArray->removeObject(m_pEntriesRoot, false);
            m_nUnretainedRootEntries--;
        }
    }
}

void CCBAnimationManager::forgetLostRoot()
{
    // A null m_pRootNode with entries still counted means the root has gone by itself, since
    // setRootNode settles the count before it changes the pointer.
    if (m_nUnretainedRootEntries > 0 && !m_pRootNode)
        dropUnretainedRootEntries();
}

void CCBAnimationManager::addDocumentOutletNode(CCNode* pNode)
{
    addNodeEntry(m_pDocumentOutletNodes, pNode);
}

void CCBAnimationManager::addDocumentCallbackName(const std::string& name)
{
    m_pDocumentCallbackNames->addObject(CCString::create(name));
}

void CCBAnimationManager::addDocumentCallbackNode(CCNode* pNode)
{
    addNodeEntry(m_pDocumentCallbackNodes, pNode);
}

void CCBAnimationManager::addDocumentCallbackControlEvents(unsigned int eventType)
{
    m_pDocumentCallbackControlEvents->addObject(CCInteger::create(static_cast<int>(eventType)));
}

void CCBAnimationManager::addNode(CCNode* pNode, CCDictionary* pSeq)
{
    if (!pNode || !pSeq)
        return;
    // Both objects are checked before either is stored, so a refusal leaves the tables as they
    // were.
    if (refusesRing(pNode, "CCBAnimationManager::addNode") || refusesRing(pSeq, "CCBAnimationManager::addNode"))
        return;
    holdAnimatedNode(pNode);
    // The stored dictionary maps sequence ids to dictionaries of CCBSequenceProperty by property
    // name. Adding the node again replaces its earlier entry.
    m_pNodeSequences->setObject(pSeq, keyOf(pNode));
}

CCDictionary* CCBAnimationManager::getNodeSequences(CCNode* pNode)
{
    return static_cast<CCDictionary*>(m_pNodeSequences->objectForKey(keyOf(pNode)));
}

void CCBAnimationManager::setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName)
{
    if (!pValue || !pNode || !pPropName || !*pPropName)
        return;
    if (refusesRing(pValue, "CCBAnimationManager::setBaseValue")
        || refusesRing(pNode, "CCBAnimationManager::setBaseValue"))
        return;
    holdAnimatedNode(pNode);
    CCDictionary* pProps = static_cast<CCDictionary*>(m_pBaseValues->objectForKey(keyOf(pNode)));
    // Base values are kept two levels deep, node address and then property name; the inner
    // dictionary is made on a node's first value.
    if (!pProps)
    {
        pProps = CCDictionary::create();
        m_pBaseValues->setObject(pProps, keyOf(pNode));
    }
    pProps->setObject(pValue, pPropName);
}

CCObject* CCBAnimationManager::getBaseValue(CCNode* pNode, const char* pPropName)
{
    CCDictionary* pProps = static_cast<CCDictionary*>(m_pBaseValues->objectForKey(keyOf(pNode)));
    if (!pProps || !pPropName)
        return nullptr;
    return pProps->objectForKey(std::string(pPropName));
}

void CCBAnimationManager::moveAnimationsFromNode(CCNode* pFromNode, CCNode* pToNode)
{
    if (!pFromNode || !pToNode || pFromNode == pToNode)
        return;
    if (refusesRing(pToNode, "CCBAnimationManager::moveAnimationsFromNode"))
        return;
    CCDictionary* dictionaries[] = {m_pBaseValues, m_pNodeSequences};
    for (CCDictionary* pDict : dictionaries)
    {
        CCObject* pEntry = pDict->objectForKey(keyOf(pFromNode));
        if (!pEntry)
            continue;
        // The target is held only if there is an entry to move, and before its address becomes a
        // key.
        holdAnimatedNode(pToNode);
        // The dictionary may have the only reference, so the entry is kept alive between removal
        // and insertion; held gives the reference back at the end of each round.
        pEntry->retain();
        const CCScopedRef<CCObject> held(pEntry);
        pDict->removeObjectForKey(keyOf(pFromNode));
        pDict->setObject(pEntry, keyOf(pToNode));
    }
    // Comes after both tables have dropped the address, so no key outlives the reference that
    // backs it.
    releaseAnimatedNode(pFromNode);
}

const CCSize& CCBAnimationManager::getContainerSize(CCNode* pNode)
{
    // Callers pass a node's parent, so a node without one is laid out against m_rootContainerSize.
    return pNode ? pNode->getContentSize() : m_rootContainerSize;
}

int CCBAnimationManager::getSequenceId(const char* pSequenceName)
{
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pSequences, pObj)
    {
        CCBSequence* pSeq = static_cast<CCBSequence*>(pObj);
        // The first sequence with the name wins; a null name matches none.
        if (pSequenceName && std::strcmp(pSeq->getName(), pSequenceName) == 0)
            return pSeq->getSequenceId();
    }
    // No match gives −1, the value sequenceCompleted also reads as having no sequence to follow.
    return -1;
}

CCBSequence* CCBAnimationManager::getSequence(int nSequenceId)
{
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pSequences, pObj)
    {
        CCBSequence* pSeq = static_cast<CCBSequence*>(pObj);
        if (pSeq->getSequenceId() == nSequenceId)
            return pSeq;
    }
    return nullptr;
}

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int nSeqId, float fTweenDuration)
{
    // Sequence and root are checked before anything is stopped, so a failed call leaves the
    // running animation as it is.
    CCBSequence* pSeq = getSequence(nSeqId);
    if (!pSeq)
    {
        CCLog("Sequence id couldn't be found");
        return;
    }
    if (!m_pRootNode)
    {
        CCLog("Sequence id %d couldn't be played: the manager has no root node", nSeqId);
        return;
    }

    CCNode* pRoot = m_pRootNode.get();
    // Also removes the completion, callback and sound tracks of the previous sequence, which run
    // on the root; an interrupted sequence therefore does not report completion.
    pRoot->stopAllActions();

    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(m_pNodeSequences, pElement)
    {
        CCNode* pNode = reinterpret_cast<CCNode*>(pElement->getIntKey());
        pNode->stopAllActions();

        std::set<std::string> seqNodePropNames;
        CCDictionary* pSeqs = static_cast<CCDictionary*>(pElement->getObject());
        // Null when this node is not animated in the sequence; the properties that have a base
        // value then all return to it below.
        CCDictionary* pSeqNodeProps = static_cast<CCDictionary*>(pSeqs->objectForKey(intptr_t(nSeqId)));
        if (pSeqNodeProps)
        {
            CCDictElement* pProp = nullptr;
            CCDICT_FOREACH(pSeqNodeProps, pProp)
            {
                CCBSequenceProperty* pSeqProp = static_cast<CCBSequenceProperty*>(pProp->getObject());
                seqNodePropNames.insert(pProp->getStrKey());
                // setFirstFrame gives the starting value, at once or over the tween, and runAction
                // queues the later segments behind a delay that includes the same tween, so the
                // two do not overlap.
                setFirstFrame(pNode, pSeqProp, fTweenDuration);
                runAction(pNode, pSeqProp, fTweenDuration);
            }
        }

        // Properties animated only in other sequences go back to their base values.
        CCDictionary* pBaseValues = static_cast<CCDictionary*>(m_pBaseValues->objectForKey(pElement->getIntKey()));
        if (pBaseValues)
        {
            CCDictElement* pBase = nullptr;
            CCDICT_FOREACH(pBaseValues, pBase)
            {
                if (!seqNodePropNames.count(pBase->getStrKey()) && pBase->getObject())
                    setAnimatedProperty(pBase->getStrKey(), pNode, pBase->getObject(), fTweenDuration);
            }
        }
    }

    // Started after the loop, because the root may be among the animated nodes and stopAllActions
    // there would remove it. A sequence of 2 s with a tween of 0.5 s completes after 2.5 s.
    CCActionInterval* pCompletion = CCSequence::createWithTwoActions(
        CCDelayTime::create(pSeq->getDuration() + fTweenDuration),
        CCCallFunc::create(this, callfunc_selector(CCBAnimationManager::sequenceCompleted)));
    pRoot->runAction(pCompletion);

    // Callbacks and sounds keep their own times: the tween does not delay them.
    if (pSeq->getCallbackChannel())
    {
        CCActionInterval* pAction = actionForCallbackChannel(pSeq->getCallbackChannel());
        if (pAction)
            pRoot->runAction(pAction);
    }
    if (pSeq->getSoundChannel())
    {
        CCActionInterval* pAction = actionForSoundChannel(pSeq->getSoundChannel());
        if (pAction)
            pRoot->runAction(pAction);
    }

    m_pRunningSequence = pSeq;
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* pName, float fTweenDuration)
{
    // An unknown name becomes id −1, which ends in the log message unless a sequence has that id.
    runAnimationsForSequenceIdTweenDuration(getSequenceId(pName), fTweenDuration);
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* pName)
{
    runAnimationsForSequenceNamedTweenDuration(pName, 0);
}

void CCBAnimationManager::setDelegate(CCBAnimationManagerDelegate* pDelegate)
{
    // Only the object found when the delegate was set is released: a delegate that is no
    // CCObject may be gone by the time it is replaced.
    if (!m_pDelegateObject.set(this, dynamic_cast<CCObject*>(pDelegate), "CCBAnimationManager::setDelegate"))
        return;
    m_pDelegate = pDelegate;
}

void CCBAnimationManager::setCallFunc(CCCallFunc* pCallFunc, const std::string& callbackNamed)
{
    if (!pCallFunc || callbackNamed.empty())
        return;
    // The name must have the form actionForCallbackChannel looks up: target type, colon and
    // selector, as in 1:onHit.
    m_pKeyframeCallFuncs->setObject(pCallFunc, callbackNamed);
}

void CCBAnimationManager::sequenceCompleted()
{
    if (!m_pRunningSequence)
        return;
    // Name and chained id are copied and the running sequence cleared before the delegate is told,
    // because the delegate may start another sequence and so set m_pRunningSequence again.
    std::string name = m_pRunningSequence->getName();
    int nNextSeqId = m_pRunningSequence->getChainedSequenceId();
    m_pRunningSequence = nullptr;

    m_sLastCompletedSequenceName = name;
    if (m_pDelegate)
        m_pDelegate->sequenceDidComplete(name.c_str());
    // Runs after the delegate returns, so a chained sequence replaces one that the delegate
    // started.
    if (nNextSeqId != -1)
        runAnimationsForSequenceIdTweenDuration(nNextSeqId, 0);
}

bool CCBAnimationManager::storedType(CCNode* pNode, const char* pPropName, int& nType)
{
    CCArray* pBase = dynamic_cast<CCArray*>(getBaseValue(pNode, pPropName));
    // Base values of position and scale have the form x, y, type. Keyframe values need only the
    // first two, so the type is taken from the base value for both.
    CCBValue* pType = pBase && pBase->count() > 2 ? valueOfKind(pBase->objectAtIndex(2), kIntValue) : nullptr;
    if (!pType)
    {
        CCLog("CCBReader: No baseValue found for property: %s", pPropName);
        return false;
    }
    nType = pType->getIntValue();
    return true;
}

void CCBAnimationManager::setFirstFrame(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration)
{
    CCArray* pKeyframes = pSeqProp->getKeyframes();
    // Without keyframes the property falls back to its base value; runAction then adds nothing, as
    // it needs at least two.
    if (pKeyframes->count() > 0)
    {
        CCBKeyframe* pKeyframe = static_cast<CCBKeyframe*>(pKeyframes->objectAtIndex(0));
        setAnimatedProperty(pSeqProp->getName(), pNode, pKeyframe->getValue(), fTweenDuration);
        return;
    }
    CCObject* pBaseValue = getBaseValue(pNode, pSeqProp->getName());
    if (!pBaseValue)
    {
        CCLog("CCBReader: No baseValue found for property: %s", pSeqProp->getName());
        return;
    }
    setAnimatedProperty(pSeqProp->getName(), pNode, pBaseValue, fTweenDuration);
}

void CCBAnimationManager::setAnimatedProperty(const char* pPropName, CCNode* pNode, CCObject* pValue,
                                              float fTweenDuration)
{
    if (fTweenDuration > 0)
    {
        // The target is wrapped in a temporary keyframe so that getAction can build the tween.
        // With no start keyframe the duration counts from 0, so a time of 0.3 gives an action of
        // 0.3 s.
        CCBKeyframe* pKeyframe = new CCBKeyframe();
        pKeyframe->autorelease();
        pKeyframe->setValue(pValue);
        pKeyframe->setTime(fTweenDuration);
        pKeyframe->setEasingType(1);
        CCActionInterval* pAction = getAction(nullptr, pKeyframe, pPropName, pNode);
        if (pAction)
            pNode->runAction(pAction);
        return;
    }

    // Turns false for an unknown property or a value of the wrong kind. A missing type is not
    // counted, as storedType logs that itself.
    bool applied = true;
    float x = 0, y = 0;
    int nType = 0;
    if (std::strcmp(pPropName, "position") == 0)
    {
        applied = floatPair(pValue, x, y);
        if (applied && storedType(pNode, pPropName, nType))
            pNode->setPosition(getAbsolutePosition(CCPoint(x, y), nType, getContainerSize(pNode->getParent()), pPropName));
    }
    else if (std::strcmp(pPropName, "scale") == 0)
    {
        applied = floatPair(pValue, x, y);
        if (applied && storedType(pNode, pPropName, nType))
            setRelativeScale(pNode, x, y, nType, pPropName);
    }
    else if (std::strcmp(pPropName, "skew") == 0)
    {
        applied = floatPair(pValue, x, y);
        if (applied)
        {
            pNode->setSkewX(x);
            pNode->setSkewY(y);
        }
    }
    else if (std::strcmp(pPropName, "rotation") == 0 || std::strcmp(pPropName, "rotationX") == 0 ||
             std::strcmp(pPropName, "rotationY") == 0)
    {
        // The name rotation has eight letters, so index 8 is X, Y or the closing zero character;
        // the comparisons above keep the read within the string.
        CCBValue* pAngle = valueOfKind(pValue, kFloatValue);
        applied = pAngle != nullptr;
        if (!applied)
            ;
        else if (pPropName[8] == 'X')
            pNode->setRotationX(pAngle->getFloatValue());
        else if (pPropName[8] == 'Y')
            pNode->setRotationY(pAngle->getFloatValue());
        else
            pNode->setRotation(pAngle->getFloatValue());
    }
    else if (std::strcmp(pPropName, "opacity") == 0)
    {
        CCBValue* pOpacity = valueOfKind(pValue, kUnsignedCharValue);
        applied = pOpacity != nullptr;
        if (applied)
            pNode->setOpacity(pOpacity->getByteValue());
    }
    else if (std::strcmp(pPropName, "displayFrame") == 0)
    {
        // Only sprites show frames; a value without a frame changes nothing.
        CCSprite* pSprite = dynamic_cast<CCSprite*>(pNode);
        CCSpriteFrame* pFrame = dynamic_cast<CCSpriteFrame*>(pValue);
        applied = pFrame || !pValue;
        if (pSprite && pFrame)
            pSprite->setDisplayFrame(pFrame);
    }
    else if (std::strcmp(pPropName, "color") == 0)
    {
        ccColor3BWapper* pColor = dynamic_cast<ccColor3BWapper*>(pValue);
        applied = pColor != nullptr;
        if (applied)
            pNode->setColor(pColor->getColor());
    }
    else if (std::strcmp(pPropName, "visible") == 0)
    {
        CCBValue* pVisible = valueOfKind(pValue, kBoolValue);
        applied = pVisible != nullptr;
        if (applied)
            pNode->setVisible(pVisible->getBoolValue());
    }
    else
    {
        applied = false;
    }
    if (!applied)
        CCLog("unsupported property name is %s", pPropName);
}

CCActionInterval* CCBAnimationManager::getAction(CCBKeyframe* pKeyframe0, CCBKeyframe* pKeyframe1,
                                                 const char* pPropName, CCNode* pNode)
{
    float duration = segmentDuration(pKeyframe0 ? pKeyframe0->getTime() : 0, pKeyframe1->getTime());
    CCObject* pValue = pKeyframe1->getValue();
    CCActionInterval* pAction = nullptr;
    float x = 0, y = 0;
    int nType = 0;

    if (std::strcmp(pPropName, "rotation") == 0 || std::strcmp(pPropName, "rotationX") == 0 ||
        std::strcmp(pPropName, "rotationY") == 0)
    {
        CCBValue* pAngle = valueOfKind(pValue, kFloatValue);
        if (!pAngle)
            ;
        else if (pPropName[8] == 'X')
            pAction = CCBRotateXTo::create(duration, pAngle->getFloatValue());
        else if (pPropName[8] == 'Y')
            pAction = CCBRotateYTo::create(duration, pAngle->getFloatValue());
        else
            pAction = CCBRotateTo::create(duration, pAngle->getFloatValue());
    }
    else if (std::strcmp(pPropName, "opacity") == 0)
    {
        CCBValue* pOpacity = valueOfKind(pValue, kUnsignedCharValue);
        if (pOpacity)
            pAction = CCFadeTo::create(duration, pOpacity->getByteValue());
    }
    else if (std::strcmp(pPropName, "color") == 0)
    {
        ccColor3BWapper* pColor = dynamic_cast<ccColor3BWapper*>(pValue);
        if (pColor)
        {
            ccColor3B c = pColor->getColor();
            pAction = CCTintTo::create(duration, c.r, c.g, c.b);
        }
    }
    else if (std::strcmp(pPropName, "visible") == 0)
    {
        CCBValue* pVisible = valueOfKind(pValue, kBoolValue);
        if (pVisible)
        {
            CCFiniteTimeAction* pSwitch = pVisible->getBoolValue() ? static_cast<CCFiniteTimeAction*>(CCShow::create())
                                                                   : static_cast<CCFiniteTimeAction*>(CCHide::create());
            // The value belongs to the segment's end, so the switch waits for the whole duration.
            // The CCSequence type is also what getEaseAction uses to recognise such a switch and
            // leave it uneased.
            pAction = CCSequence::createWithTwoActions(CCDelayTime::create(duration), pSwitch);
        }
    }
    else if (std::strcmp(pPropName, "displayFrame") == 0)
    {
        CCSpriteFrame* pFrame = dynamic_cast<CCSpriteFrame*>(pValue);
        // A null frame still fills its stretch of time; CCBSetSpriteFrame::update then changes
        // nothing.
        if (pFrame || !pValue)
            pAction = CCSequence::createWithTwoActions(CCDelayTime::create(duration), CCBSetSpriteFrame::create(pFrame));
    }
    else if (std::strcmp(pPropName, "position") == 0)
    {
        if (floatPair(pValue, x, y) && storedType(pNode, pPropName, nType))
        {
            CCPoint target = getAbsolutePosition(CCPoint(x, y), nType, getContainerSize(pNode->getParent()), pPropName);
            pAction = CCMoveTo::create(duration, target);
        }
    }
    else if (std::strcmp(pPropName, "scale") == 0)
    {
        if (floatPair(pValue, x, y) && storedType(pNode, pPropName, nType))
        {
            // CCScaleTo needs final factors, so this type is multiplied out here: 0.5 at a
            // resolution scale of 2 becomes 1.0.
            if (nType == kCCBScaleTypeMultiplyResolution)
            {
                x *= CCBReader::getResolutionScale();
                y *= CCBReader::getResolutionScale();
            }
            pAction = CCScaleTo::create(duration, x, y);
        }
    }
    else if (std::strcmp(pPropName, "skew") == 0)
    {
        if (floatPair(pValue, x, y))
            pAction = CCSkewTo::create(duration, x, y);
    }

    // Reached with null for an unknown name, a wrong kind of value or a missing type; callers skip
    // such a segment.
    if (!pAction)
        CCLog("CCBReader: Failed to create animation for property: %s", pPropName);
    return pAction;
}

CCActionInterval* CCBAnimationManager::getEaseAction(CCActionInterval* pAction, int nEasingType, float fEasingOpt)
{
    // Visibility and frame switches are never eased.
    if (dynamic_cast<CCSequence*>(pAction))
        return pAction;

    // Types 2 to 7 use the option value; the others ignore it. Type 0 jumps to the end value, 1 is
    // linear, and an unknown type is logged and plays without easing.
    switch (nEasingType)
    {
    case 0:
        return CCBEaseInstant::create(pAction);
    case 1:
        return pAction;
    case 2:
        return CCEaseIn::create(pAction, fEasingOpt);
    case 3:
        return CCEaseOut::create(pAction, fEasingOpt);
    case 4:
        return CCEaseInOut::create(pAction, fEasingOpt);
    case 5:
        return CCEaseElasticIn::create(pAction, fEasingOpt);
    case 6:
        return CCEaseElasticOut::create(pAction, fEasingOpt);
    case 7:
        return CCEaseElasticInOut::create(pAction, fEasingOpt);
    case 8:
        return CCEaseBounceIn::create(pAction);
    case 9:
        return CCEaseBounceOut::create(pAction);
    case 10:
        return CCEaseBounceInOut::create(pAction);
    case 11:
        return CCEaseBackIn::create(pAction);
    case 12:
        return CCEaseBackOut::create(pAction);
    case 13:
        return CCEaseBackInOut::create(pAction);
    default:
        CCLog("CCBReader: Unkown easing type %d", nEasingType);
        return pAction;
    }
}

void CCBAnimationManager::runAction(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration)
{
    CCArray* pKeyframes = pSeqProp->getKeyframes();
    unsigned int numKeyframes = pKeyframes->count();
    // A single keyframe has no segment to play: setFirstFrame has already applied it.
    if (numKeyframes < 2)
        return;

    CCArray* pActions = CCArray::create();
    CCBKeyframe* pFirst = static_cast<CCBKeyframe*>(pKeyframes->objectAtIndex(0));
    // setFirstFrame covers the time up to here: a first keyframe at 0.5 s with a tween of 0.2 s
    // delays the first segment by 0.7 s.
    float timeFirst = pFirst->getTime() + fTweenDuration;
    if (timeFirst > 0)
        pActions->addObject(CCDelayTime::create(timeFirst));

    for (unsigned int i = 0; i + 1 < numKeyframes; i++)
    {
        CCBKeyframe* pKeyframe0 = static_cast<CCBKeyframe*>(pKeyframes->objectAtIndex(i));
        CCBKeyframe* pKeyframe1 = static_cast<CCBKeyframe*>(pKeyframes->objectAtIndex(i + 1));
        CCActionInterval* pAction = getAction(pKeyframe0, pKeyframe1, pSeqProp->getName(), pNode);
        if (!pAction)
            continue;
        // Easing is taken from the keyframe that starts the segment, so that of the last keyframe
        // has no effect.
        pAction = getEaseAction(pAction, pKeyframe0->getEasingType(), pKeyframe0->getEasingOpt());
        if (pAction)
            pActions->addObject(pAction);
    }
    CCActionInterval* pTrack = sequenceOf(pActions);
    if (pTrack)
        pNode->runAction(pTrack);
}

CCActionInterval* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* pChannel)
{
    float lastKeyframeTime = 0;
    CCArray* pActions = CCArray::create();
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pChannel->getKeyframes(), pObj)
    {
        CCBKeyframe* pKeyframe = static_cast<CCBKeyframe*>(pObj);
        // Sequence steps run one after another, so absolute times become gaps: keyframes at 0.5,
        // 0.5 and 2.0 give a delay of 0.5, none, then 1.5.
        float timeSinceLastKeyframe = pKeyframe->getTime() - lastKeyframeTime;
        // Updated before the checks below can skip the keyframe: its delay is queued either way,
        // so the following keyframes keep their times.
        lastKeyframeTime = pKeyframe->getTime();
        if (timeSinceLastKeyframe > 0)
            pActions->addObject(CCDelayTime::create(timeSinceLastKeyframe));

        CCArray* pValue = dynamic_cast<CCArray*>(pKeyframe->getValue());
        const char* pSelectorName = channelText(pValue, 0);
        const char* pTargetType = channelText(pValue, 1);
        if (!pSelectorName || !pTargetType)
            continue;
        // Text that is no number gives 0, which selects neither the root nor the owner below.
        int nTargetType = std::atoi(pTargetType);

        // Under JS control the selector is only part of a key, such as 1:onHit, for the functions
        // registered with setCallFunc. Root and owner are not consulted, and a key without a
        // function is skipped.
        if (m_bJSControlled)
        {
            CCString* pKey = CCString::createWithFormat("%d:%s", nTargetType, pSelectorName);
            CCCallFunc* pCallFunc = static_cast<CCCallFunc*>(m_pKeyframeCallFuncs->objectForKey(pKey->getCString()));
            // Each keyframe gets its own copy, since one registered function can occur at several
            // keyframes or in several runs and a running action keeps state.
            if (pCallFunc)
                pActions->addObject(static_cast<CCCallFunc*>(pCallFunc->copy()->autorelease()));
            continue;
        }

        // Type 1 is the root and 2 the owner. Any other type, or an owner that is not set, leaves
        // the target null, and the keyframe keeps only its delay.
        CCObject* pTarget = nullptr;
        if (nTargetType == 1)
            pTarget = m_pRootNode.get();
        else if (nTargetType == 2)
            pTarget = m_pOwner.get();
        if (!pTarget)
            continue;
        if (!*pSelectorName)
        {
            CCLog("Unexpected empty selector.");
            continue;
        }
        CCBSelectorResolver* pResolver = dynamic_cast<CCBSelectorResolver*>(pTarget);
        SEL_CallFuncN selCallFunc = pResolver ? pResolver->resolveCallFuncSelector(pTarget, pSelectorName) : nullptr;
        if (selCallFunc)
            pActions->addObject(CCCallFuncN::create(pTarget, selCallFunc));
        else
            CCLog("Skipping selector '%s' since no CCBSelectorResolver is present.", pSelectorName);
    }
    return sequenceOf(pActions);
}

CCActionInterval* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* pChannel)
{
    float lastKeyframeTime = 0;
    CCArray* pActions = CCArray::create();
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pChannel->getKeyframes(), pObj)
    {
        CCBKeyframe* pKeyframe = static_cast<CCBKeyframe*>(pObj);
        float timeSinceLastKeyframe = pKeyframe->getTime() - lastKeyframeTime;
        lastKeyframeTime = pKeyframe->getTime();
        if (timeSinceLastKeyframe > 0)
            pActions->addObject(CCDelayTime::create(timeSinceLastKeyframe));

        CCArray* pValue = dynamic_cast<CCArray*>(pKeyframe->getValue());
        const char* pFile = channelText(pValue, 0);
        // The delay above stays queued, so a keyframe without a file does not shift later sounds.
        if (!pFile)
            continue;
        float params[3] = {0, 0, 0};
        // Elements 1 to 3 are pitch, pan and gain in that order; a missing or non-numeric one
        // counts as 0.
        for (unsigned int i = 0; i < 3; i++)
        {
            const char* pText = channelText(pValue, i + 1);
            params[i] = pText ? static_cast<float>(std::atof(pText)) : 0.0f;
        }
        pActions->addObject(CCBSoundEffect::actionWithSoundFile(pFile, params[0], params[1], params[2]));
    }
    return sequenceOf(pActions);
}

const char* CCBAnimationManager::getRunningSequenceName()
{
    // Null while nothing runs, which includes the time of the delegate's completion call, since
    // the pointer is cleared before it.
    return m_pRunningSequence ? m_pRunningSequence->getName() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Actions of the manager

CCBSetSpriteFrame* CCBSetSpriteFrame::create(CCSpriteFrame* pSpriteFrame)
{
    return ccCreateIfInit<CCBSetSpriteFrame>([&](CCBSetSpriteFrame* p) { return p->initWithSpriteFrame(pSpriteFrame); });
}

// A null frame is accepted here and ignored in update, so creation does not fail for a keyframe
// without one.
bool CCBSetSpriteFrame::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame)
{
    mSpriteFrame.set(this, pSpriteFrame, "CCBSetSpriteFrame::initWithSpriteFrame");
    return true;
}

CCBSetSpriteFrame::~CCBSetSpriteFrame() {}

CCObject* CCBSetSpriteFrame::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCBSetSpriteFrame> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    copy->initWithSpriteFrame(mSpriteFrame);
    return copy.get();
}

void CCBSetSpriteFrame::update(float time)
{
    // Frames belong to sprites: any other target is left alone.
    CCSprite* pSprite = dynamic_cast<CCSprite*>(m_pTarget.get());
    if (pSprite && mSpriteFrame)
        pSprite->setDisplayFrame(mSpriteFrame);
}

CCBSoundEffect* CCBSoundEffect::actionWithSoundFile(const std::string& file, float pitch, float pan, float gain)
{
    CCBSoundEffect* pRet = ccCreateIfInit<CCBSoundEffect>([&](CCBSoundEffect* p) { return p->initWithSoundFile(file, pitch, pan, gain); });
    return pRet;
}

bool CCBSoundEffect::initWithSoundFile(const std::string& file, float pitch, float pan, float gain)
{
    mSoundFile = file;
    mPitch = pitch;
    mPan = pan;
    mGain = gain;
    return true;
}

CCObject* CCBSoundEffect::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCBSoundEffect> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    copy->initWithSoundFile(mSoundFile, mPitch, mPan, mGain);
    return copy.get();
}

void CCBSoundEffect::update(float time)
{
    // The false argument plays the sound once instead of looping it.
    LanternAudio::SimpleAudioEngine::sharedEngine()->playEffect(mSoundFile.c_str(), false);
}

CCBEaseInstant* CCBEaseInstant::create(CCActionInterval* pAction)
{
    CCBEaseInstant* pRet = ccCreateIfInit<CCBEaseInstant>([&](CCBEaseInstant* p) { return p->initWithAction(pAction); });
    return pRet;
}

void CCBEaseInstant::update(float dt)
{
    // Progress 0 already counts as 1, so the target has the segment's end value from the first
    // update on, not only when the time is up: a fade to 255 over 1 s shows 255 at once.
    m_pInner->update(dt < 0 ? 0 : 1);
}

NS_CC_EXT_END
