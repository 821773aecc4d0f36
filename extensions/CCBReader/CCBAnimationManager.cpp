#include "extensions/CCBReader/CCBAnimationManager.h"

#include <cstring>

#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"

NS_CC_EXT_BEGIN

namespace {

CCArray* newArray()
{
    CCArray* pArray = new CCArray();
    pArray->init();
    return pArray;
}

CCDictionary* newDictionary()
{
    return new CCDictionary();
}

intptr_t keyOf(CCNode* pNode)
{
    return reinterpret_cast<intptr_t>(pNode);
}

}  // namespace

CCBAnimationManager::CCBAnimationManager()
    : m_pSequences(nullptr), m_pNodeSequences(nullptr), m_pBaseValues(nullptr), m_nAutoPlaySequenceId(0),
      m_pRootNode(nullptr), m_rootContainerSize(CCSizeZero), m_pRunningSequence(nullptr),
      m_pDocumentOutletNames(nullptr), m_pDocumentOutletNodes(nullptr), m_pDocumentCallbackNames(nullptr),
      m_pDocumentCallbackNodes(nullptr), m_pDocumentCallbackControlEvents(nullptr),
      m_pKeyframeCallbacks(nullptr), m_bJSControlled(false), m_pOwner(nullptr), m_nUnretainedRootEntries(0)
{
    init();
}

CCBAnimationManager::~CCBAnimationManager()
{
    dropUnretainedRootEntries();
    CC_SAFE_RELEASE(m_pSequences);
    CC_SAFE_RELEASE(m_pNodeSequences);
    CC_SAFE_RELEASE(m_pBaseValues);
    CC_SAFE_RELEASE(m_pDocumentOutletNames);
    CC_SAFE_RELEASE(m_pDocumentOutletNodes);
    CC_SAFE_RELEASE(m_pDocumentCallbackNames);
    CC_SAFE_RELEASE(m_pDocumentCallbackNodes);
    CC_SAFE_RELEASE(m_pDocumentCallbackControlEvents);
    CC_SAFE_RELEASE(m_pKeyframeCallbacks);
    m_pRootNode = nullptr;
}

bool CCBAnimationManager::init()
{
    if (m_pSequences)
        return true;
    m_pSequences = newArray();
    m_pNodeSequences = newDictionary();
    m_pBaseValues = newDictionary();
    m_pDocumentOutletNames = newArray();
    m_pDocumentOutletNodes = newArray();
    m_pDocumentCallbackNames = newArray();
    m_pDocumentCallbackNodes = newArray();
    m_pDocumentCallbackControlEvents = newArray();
    m_pKeyframeCallbacks = newArray();
    return true;
}

void CCBAnimationManager::setSequences(CCArray* pSequences)
{
    CC_SAFE_RETAIN(pSequences);
    CC_SAFE_RELEASE(m_pSequences);
    m_pSequences = pSequences;
}

void CCBAnimationManager::addDocumentOutletName(const std::string& name)
{
    m_pDocumentOutletNames->addObject(CCString::create(name));
}

void CCBAnimationManager::addNodeEntry(CCArray* pArray, CCNode* pNode)
{
    if (!pNode)
        return;
    pArray->addObject(pNode);
    // The root holds this manager as its user object: holding the root as well would keep
    // both alive for good.
    if (pNode == m_pRootNode)
    {
        pNode->release();
        m_nUnretainedRootEntries++;
    }
}

void CCBAnimationManager::setRootNode(CCNode* pRootNode)
{
    // Entries of a former root become ordinary retained ones.
    for (; m_nUnretainedRootEntries > 0; m_nUnretainedRootEntries--)
        m_pRootNode->retain();
    m_pRootNode = pRootNode;
}

void CCBAnimationManager::dropUnretainedRootEntries()
{
    CCArray* arrays[] = {m_pDocumentOutletNodes, m_pDocumentCallbackNodes};
    for (CCArray* pArray : arrays)
    {
        while (m_nUnretainedRootEntries > 0 && pArray->containsObject(m_pRootNode))
        {
            pArray->removeObject(m_pRootNode, false);
            m_nUnretainedRootEntries--;
        }
    }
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
    m_pNodeSequences->setObject(pSeq, keyOf(pNode));
}

CCDictionary* CCBAnimationManager::getNodeSequences(CCNode* pNode)
{
    return static_cast<CCDictionary*>(m_pNodeSequences->objectForKey(keyOf(pNode)));
}

void CCBAnimationManager::setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName)
{
    if (!pValue || !pPropName || !*pPropName)
        return;
    CCDictionary* pProps = static_cast<CCDictionary*>(m_pBaseValues->objectForKey(keyOf(pNode)));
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
    CCDictionary* dictionaries[] = {m_pBaseValues, m_pNodeSequences};
    for (CCDictionary* pDict : dictionaries)
    {
        CCObject* pEntry = pDict->objectForKey(keyOf(pFromNode));
        if (!pEntry)
            continue;
        pEntry->retain();
        pDict->removeObjectForKey(keyOf(pFromNode));
        pDict->setObject(pEntry, keyOf(pToNode));
        pEntry->release();
    }
}

CCSize CCBAnimationManager::getContainerSize(CCNode* pNode)
{
    return pNode ? pNode->getContentSize() : m_rootContainerSize;
}

int CCBAnimationManager::getSequenceId(const char* pSequenceName)
{
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pSequences, pObj)
    {
        CCBSequence* pSeq = static_cast<CCBSequence*>(pObj);
        if (pSequenceName && std::strcmp(pSeq->getName(), pSequenceName) == 0)
            return pSeq->getSequenceId();
    }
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
    CCBSequence* pSeq = getSequence(nSeqId);
    if (!pSeq)
    {
        CCLog("Sequence id couldn't be found");
        return;
    }
    m_pRunningSequence = pSeq;
}

const char* CCBAnimationManager::getRunningSequenceName()
{
    return m_pRunningSequence ? m_pRunningSequence->getName() : nullptr;
}

NS_CC_EXT_END
