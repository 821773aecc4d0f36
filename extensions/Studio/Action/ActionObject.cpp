/*
 * Plays one named animation, made of action nodes that each drive a widget. Loading reads the
 * name, loop flag and unit time, then creates the nodes and gives them the unit time, which makes
 * them build their actions. play stops any earlier run, shows the state at time 0, starts the
 * nodes and schedules a check on every engine frame. That check restarts the animation when
 * looping is on and every node has finished.
 */
#include "extensions/Studio/Action/ActionObject.h"

#include <cmath>
#include <cstring>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/Action/ActionNode.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

ActionObject::ActionObject()
    : m_loop(false)
    , m_bPause(false)
    , m_bPlaying(false)
    , m_fUnitTime(0.1f)
    , m_CurrentTime(0.0f)
    , m_pScheduler(nullptr)
{
    m_ActionNodeList.set(this, CCArray::create(), "ActionObject::ActionObject");
    m_pScheduler = CCDirector::sharedDirector()->getScheduler();
    // Retained so that stop can still unschedule through the same scheduler play used; the
    // destructor gives the reference back.
    CC_SAFE_RETAIN(m_pScheduler);
}

ActionObject::~ActionObject()
{
    CC_SAFE_RELEASE(m_pScheduler);
}

void ActionObject::setUnitTime(float fTime)
{
    // Negative and non-finite values become 0 here too, so getUnitTime returns the value the nodes
    // work with.
    m_fUnitTime = (fTime >= 0 && std::isfinite(fTime)) ? fTime : 0.0f;
    for (unsigned int i = 0; i < m_ActionNodeList->count(); ++i)
        static_cast<ActionNode*>(m_ActionNodeList->objectAtIndex(i))->setUnitTime(m_fUnitTime);
}

void ActionObject::initWithDictionary(const rapidjson::Value& dic, CCObject* root)
{
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    setName(helper->getStringValue_json(dic, "name", ""));
    setLoop(helper->getBooleanValue_json(dic, "loop"));
    setUnitTime(helper->getFloatValue_json(dic, "unittime"));
    const int nodeCount = helper->getArrayCount_json(dic, "actionnodelist");
    for (int i = 0; i < nodeCount; ++i)
    {
        ActionNode* node = ccCreateIfInit<ActionNode>([&](ActionNode* p) {
            p->initWithDictionary(helper->getDictionaryFromArray_json(dic, "actionnodelist", i), root);
            return true;
        });
        // The node's own loading reads frames and binds the widget but builds no actions. This
        // call does, and without it playAction would find no spawn and return.
        node->setUnitTime(getUnitTime());
        m_ActionNodeList->addObject(node);
    }
}

void ActionObject::initWithBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode, CCObject* root)
{
    stExpCocoNode* members = pCocoNode->GetChildArray(cocoLoader);
    const int memberCount = members != nullptr ? pCocoNode->GetChildNum() : 0;
    // The nodes are read after this loop, so they get the right unit time even when "unittime" is
    // stored behind "actionnodelist".
    stExpCocoNode* nodeList = nullptr;
    for (int i = 0; i < memberCount; ++i)
    {
        const char* key = members[i].GetName(cocoLoader);
        const char* value = members[i].GetValue(cocoLoader);
        if (std::strcmp(key, "name") == 0)
            setName(value);
        else if (std::strcmp(key, "loop") == 0)
            setLoop(valueToBool(value));
        else if (std::strcmp(key, "unittime") == 0)
            setUnitTime(valueToFloat(value));
        else if (std::strcmp(key, "actionnodelist") == 0)
            nodeList = members + i;
    }

    stExpCocoNode* entries = nodeList != nullptr ? nodeList->GetChildArray(cocoLoader) : nullptr;
    const int nodeCount = entries != nullptr ? nodeList->GetChildNum() : 0;
    for (int i = 0; i < nodeCount; ++i)
    {
        ActionNode* node = ccCreateIfInit<ActionNode>([&](ActionNode* p) {
            p->initWithBinary(cocoLoader, entries + i, root);
            return true;
        });
        node->setUnitTime(getUnitTime());
        m_ActionNodeList->addObject(node);
    }
}

int ActionObject::valueToInt(const std::string& value)
{
    return WidgetReader::valueToInt(value);
}

float ActionObject::valueToFloat(const std::string& value)
{
    return WidgetReader::valueToFloat(value);
}

bool ActionObject::valueToBool(const std::string& value)
{
    return WidgetReader::valueToBool(value);
}

void ActionObject::addActionNode(ActionNode* node)
{
    if (node == nullptr)
        return;
    m_ActionNodeList->addObject(node);
    // Also builds the node's actions, provided its object is already bound.
    node->setUnitTime(m_fUnitTime);
}

void ActionObject::removeActionNode(ActionNode* node)
{
    if (node == nullptr)
        return;
    m_ActionNodeList->removeObject(node);
}

void ActionObject::play()
{
    // The schedule may hold the last reference (the manager let go on a later load of the
    // file): stopping drops it.
    CCObjectHold self(this);
    // Ends the earlier runs while the nodes still know them, and removes the old schedule so that
    // it can be added anew below.
    stop();
    // Puts the widgets in their starting state at once, before the first scheduled step of the new
    // run.
    updateToFrameByTime(0.0f);
    for (unsigned int i = 0; i < m_ActionNodeList->count(); ++i)
        static_cast<ActionNode*>(m_ActionNodeList->objectAtIndex(i))->playAction();
    // An interval of 0 means a call on every frame.
    m_pScheduler->scheduleSelector(schedule_selector(ActionObject::simulationActionUpdate), this, 0.0f,
                                   kCCRepeatForever, 0.0f, false);
}

void ActionObject::stop()
{
    // Unscheduling may drop the last reference, and m_bPause is still written after that.
    CCObjectHold self(this);
    for (unsigned int i = 0; i < m_ActionNodeList->count(); ++i)
        static_cast<ActionNode*>(m_ActionNodeList->objectAtIndex(i))->stopAction();
    m_pScheduler->unscheduleSelector(schedule_selector(ActionObject::simulationActionUpdate), this);
    m_bPause = false;
}

// Shows the animation at the given time in seconds without starting it; runs already going are not
// stopped.
void ActionObject::updateToFrameByTime(float fTime)
{
    m_CurrentTime = fTime;
    for (unsigned int i = 0; i < m_ActionNodeList->count(); ++i)
        static_cast<ActionNode*>(m_ActionNodeList->objectAtIndex(i))->updateActionToTimeLine(fTime);
}

// The first unfinished node ends the check, so a loop waits for the longest one: nodes of 1.0 and
// 2.5 seconds restart together once 2.5 seconds have passed.
void ActionObject::simulationActionUpdate(float)
{
    for (unsigned int i = 0; i < m_ActionNodeList->count(); ++i)
    {
        if (!static_cast<ActionNode*>(m_ActionNodeList->objectAtIndex(i))->isActionDoneOnce())
            return;
    }
    if (m_loop)
        play();
}

NS_CC_EXT_END
