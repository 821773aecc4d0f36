/*
 * Turns the key frames of one widget into engine actions and runs them or shows them at a chosen
 * time. The loaders read frames from JSON or binary data into one list per kind, sort the lists
 * and bind the widget with the action tag. refreshActionProperty then builds the spawn from these
 * lists, and playAction wraps it in a sequence and runs it on the widget. Loading does not build
 * the spawn; setUnitTime does, so it has to be called after loading and before playing.
 * updateActionToTimeLine skips the spawn and applies single frames directly.
 */
#include "extensions/Studio/Action/ActionNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "actions/ActionHelpers.h"
#include "actions/CCSequence.h"
#include "actions/CCSpawn.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "extensions/Studio/Action/ActionFadeFrame.h"
#include "extensions/Studio/Action/ActionMoveFrame.h"
#include "extensions/Studio/Action/ActionRotationFrame.h"
#include "extensions/Studio/Action/ActionScaleFrame.h"
#include "extensions/Studio/Action/ActionTintFrame.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/System/UIHelper.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"

NS_CC_EXT_BEGIN

namespace {

/** The frame's easing, parameters and index, given before its own value. */
template <typename T>
T* newFrame(int frameIndex, int easingType, const std::vector<float>& parameters)
{
    T* frame = new T();
    // The frame list that takes the frame retains it; this hands the reference from new to the
    // autorelease pool.
    frame->autorelease();
    frame->setEasingType(easingType);
    frame->setEasingParameter(parameters);
    frame->setFrameIndex(frameIndex);
    return frame;
}

ActionFrame* frameAt(CCArray* list, unsigned int i)
{
    return static_cast<ActionFrame*>(list->objectAtIndex(i));
}

/** The time between two frame indices; computed wide so that no index pair overflows. */
float spanOf(ActionFrame* from, ActionFrame* to, float unitTime)
{
    // With a unit time of 0.1, frames 5 and 20 give 15 * 0.1 = 1.5 seconds. The result is not
    // negative as long as the lists are sorted.
    const int64_t frames = static_cast<int64_t>(to->getFrameIndex()) - from->getFrameIndex();
    return static_cast<float>(frames) * unitTime;
}

ccColor3B colorOf(int r, int g, int b)
{
    // Keeps the low eight bits instead of clamping: 300 becomes 44 and -1 becomes 255.
    return ccc3(static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF), static_cast<uint8_t>(b & 0xFF));
}

}  // namespace

ActionNode::ActionNode()
    : m_fUnitTime(0.1f)
    , m_nActionTag(0)
    , m_nFrameArrayNum(kKeyframeMax)
{
    // One empty list per frame kind, added in FrameType order, so that a kind's enum value is also
    // the index of its list.
    m_pFrameArray.set(this, CCArray::create(), "ActionNode::ActionNode");
    for (int i = 0; i < m_nFrameArrayNum; ++i)
        m_pFrameArray->addObject(CCArray::create());
}

ActionNode::~ActionNode()
{
    // The run and its actions end before the object they ran on, the frames last.
    m_pAction.reset();
    m_pActionSpawn.reset();
    m_pObject.reset();
}

void ActionNode::setObject(CCObject* node)
{
    // Binding the same object again returns early, so its current run goes on undisturbed. An
    // object that closesRing reports is refused and the old binding stays.
    if (node == m_pObject || (node && CCOwnershipWalk::closesRing(this, node, "ActionNode::setObject")))
        return;
    // The run made for the old object ends: its actions hold the node they ran on until stopped.
    if (m_pAction)
    {
        // Has to come before the new object is set, because stopAction reaches the node through
        // m_pObject.
        stopAction();
        m_pAction->stop();
    }
    m_pObject.set(this, node, "ActionNode::setObject");
}

void ActionNode::setUnitTime(float fTime)
{
    // A negative or undefined step would give negative or endless durations.
    m_fUnitTime = (fTime >= 0 && std::isfinite(fTime)) ? fTime : 0.0f;
    // The durations are fixed in the spawn's steps when it is built, so a new unit time takes
    // effect through a rebuild. Without a bound object this builds nothing.
    refreshActionProperty();
}

// The index has to be a FrameType below kKeyframeMax; the lists are made in the constructor and
// stay for the node's lifetime.
CCArray* ActionNode::frameList(int listIndex)
{
    return static_cast<CCArray*>(m_pFrameArray->objectAtIndex(static_cast<unsigned int>(listIndex)));
}

// Appends in file order; the loaders call sortFrames once all frames are in.
void ActionNode::addFrame(ActionFrame* frame, int listIndex)
{
    frameList(listIndex)->addObject(frame);
}

void ActionNode::sortFrames()
{
    for (int i = 0; i < m_nFrameArrayNum; ++i)
    {
        ccArray* list = frameList(i)->data;
        // Moves the pointers within the array's own storage, so no reference count changes. Frames
        // read as 10, 0, 5 end up as 0, 5, 10; the spans between neighbours and the search in
        // updateActionToTimeLine rely on that order.
        std::stable_sort(list->arr, list->arr + list->num, [](CCObject* a, CCObject* b) {
            return static_cast<ActionFrame*>(a)->getFrameIndex() < static_cast<ActionFrame*>(b)->getFrameIndex();
        });
    }
}

// One entry of the frame list can carry several kinds at once. Each kind found in it becomes a
// frame of its own in its own list, and all of them share the entry's index, easing and
// parameters.
void ActionNode::initWithDictionary(const rapidjson::Value& dic, CCObject* root)
{
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    setActionTag(helper->getIntValue_json(dic, "ActionTag"));
    const int frameCount = helper->getArrayCount_json(dic, "actionframelist");
    for (int i = 0; i < frameCount; ++i)
    {
        const rapidjson::Value& entry = helper->getDictionaryFromArray_json(dic, "actionframelist", i);
        const int frameIndex = helper->getIntValue_json(entry, "frameid");
        const int easingType = helper->getIntValue_json(entry, "tweenType");
        std::vector<float> parameters;
        const rapidjson::Value& values = helper->getSubDictionary_json(entry, "tweenParameter");
        // Anything but an array leaves the parameters empty. Elements that are not numbers are
        // skipped, so the ones after them move up a place.
        if (values.IsArray())
        {
            for (rapidjson::SizeType j = 0; j < values.Size(); ++j)
            {
                if (values[j].IsNumber())
                    parameters.push_back(static_cast<float>(values[j].GetDouble()));
            }
        }

        // The presence of one key decides for the kind: "positionx" stands for the whole position,
        // "scalex" for both scales and "colorr" for all three colour parts. A kind without its key
        // adds no frame, so this entry leaves that property alone.
        if (helper->checkObjectExist_json(entry, "positionx"))
        {
            ActionMoveFrame* frame = newFrame<ActionMoveFrame>(frameIndex, easingType, parameters);
            frame->setPosition(CCPoint(helper->getFloatValue_json(entry, "positionx"),
                                       helper->getFloatValue_json(entry, "positiony")));
            addFrame(frame, kKeyframeMove);
        }
        if (helper->checkObjectExist_json(entry, "scalex"))
        {
            ActionScaleFrame* frame = newFrame<ActionScaleFrame>(frameIndex, easingType, parameters);
            frame->setScaleX(helper->getFloatValue_json(entry, "scalex"));
            frame->setScaleY(helper->getFloatValue_json(entry, "scaley"));
            addFrame(frame, kKeyframeScale);
        }
        if (helper->checkObjectExist_json(entry, "rotation"))
        {
            ActionRotationFrame* frame = newFrame<ActionRotationFrame>(frameIndex, easingType, parameters);
            frame->setRotation(helper->getFloatValue_json(entry, "rotation"));
            addFrame(frame, kKeyframeRotate);
        }
        if (helper->checkObjectExist_json(entry, "opacity"))
        {
            ActionFadeFrame* frame = newFrame<ActionFadeFrame>(frameIndex, easingType, parameters);
            frame->setOpacity(helper->getIntValue_json(entry, "opacity"));
            addFrame(frame, kKeyframeFade);
        }
        if (helper->checkObjectExist_json(entry, "colorr"))
        {
            ActionTintFrame* frame = newFrame<ActionTintFrame>(frameIndex, easingType, parameters);
            frame->setColor(colorOf(helper->getIntValue_json(entry, "colorr"), helper->getIntValue_json(entry, "colorg"),
                                    helper->getIntValue_json(entry, "colorb")));
            addFrame(frame, kKeyframeTint);
        }
    }
    // Comes before any action is built, since the steps take their durations from neighbouring
    // frames.
    sortFrames();
    // Needs the action tag read above. The spawn is still missing after this; the owner's
    // setUnitTime call builds it.
    initActionNodeFromRoot(root);
}

void ActionNode::initWithBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode, CCObject* root)
{
    stExpCocoNode* members = pCocoNode->GetChildArray(cocoLoader);
    const int memberCount = members != nullptr ? pCocoNode->GetChildNum() : 0;
    // The list is only remembered here and read after the loop, so the tag and the list may come
    // in either order.
    stExpCocoNode* frameListNode = nullptr;
    for (int i = 0; i < memberCount; ++i)
    {
        const char* key = members[i].GetName(cocoLoader);
        if (std::strcmp(key, "ActionTag") == 0)
            setActionTag(valueToInt(members[i].GetValue(cocoLoader)));
        else if (std::strcmp(key, "actionframelist") == 0)
            frameListNode = members + i;
    }

    stExpCocoNode* entries = frameListNode != nullptr ? frameListNode->GetChildArray(cocoLoader) : nullptr;
    const int entryCount = entries != nullptr ? frameListNode->GetChildNum() : 0;
    for (int i = 0; i < entryCount; ++i)
    {
        // Members a frame entry leaves out read as 0, as in the JSON form; the colour starts white.
        int frameIndex = 0;
        int easingType = 0;
        std::vector<float> parameters;
        float positionX = 0;
        float scaleX = 0;
        int red = 255;
        int green = 255;
        int blue = 255;

        stExpCocoNode* fields = entries[i].GetChildArray(cocoLoader);
        const int fieldCount = fields != nullptr ? entries[i].GetChildNum() : 0;
        // Fields are handled in stored order, and a frame is made as soon as the closing field of
        // its kind arrives: "positiony", "scaley", "rotation", "opacity" or "colorr". It takes the
        // index, easing and parameters read up to then, so those have to come earlier in the
        // entry. For example, "frameid" 10, "positionx" 5, "positiony" 7 gives a move frame at
        // index 10 with the point (5, 7).
        for (int j = 0; j < fieldCount; ++j)
        {
            const char* key = fields[j].GetName(cocoLoader);
            const char* value = fields[j].GetValue(cocoLoader);
            if (std::strcmp(key, "frameid") == 0)
            {
                frameIndex = valueToInt(value);
            }
            else if (std::strcmp(key, "tweenType") == 0)
            {
                easingType = valueToInt(value);
            }
            else if (std::strcmp(key, "tweenParameter") == 0)
            {
                // A repeated parameter list replaces the earlier one instead of adding to it.
                parameters.clear();
                stExpCocoNode* items = fields[j].GetChildArray(cocoLoader);
                const int itemCount = items != nullptr ? fields[j].GetChildNum() : 0;
                for (int k = 0; k < itemCount; ++k)
                    parameters.push_back(valueToFloat(items[k].GetValue(cocoLoader)));
            }
            else if (std::strcmp(key, "positionx") == 0)
            {
                positionX = valueToFloat(value);
            }
            else if (std::strcmp(key, "positiony") == 0)
            {
                ActionMoveFrame* frame = newFrame<ActionMoveFrame>(frameIndex, easingType, parameters);
                frame->setPosition(CCPoint(positionX, valueToFloat(value)));
                addFrame(frame, kKeyframeMove);
            }
            else if (std::strcmp(key, "scalex") == 0)
            {
                scaleX = valueToFloat(value);
            }
            else if (std::strcmp(key, "scaley") == 0)
            {
                ActionScaleFrame* frame = newFrame<ActionScaleFrame>(frameIndex, easingType, parameters);
                frame->setScaleX(scaleX);
                frame->setScaleY(valueToFloat(value));
                addFrame(frame, kKeyframeScale);
            }
            else if (std::strcmp(key, "rotation") == 0)
            {
                ActionRotationFrame* frame = newFrame<ActionRotationFrame>(frameIndex, easingType, parameters);
                frame->setRotation(valueToFloat(value));
                addFrame(frame, kKeyframeRotate);
            }
            else if (std::strcmp(key, "opacity") == 0)
            {
                ActionFadeFrame* frame = newFrame<ActionFadeFrame>(frameIndex, easingType, parameters);
                frame->setOpacity(valueToInt(value));
                addFrame(frame, kKeyframeFade);
            }
            else if (std::strcmp(key, "colorb") == 0)
            {
                blue = valueToInt(value);
            }
            else if (std::strcmp(key, "colorg") == 0)
            {
                green = valueToInt(value);
            }
            else if (std::strcmp(key, "colorr") == 0)
            {
                // Red closes the colour, so blue and green have to come before it; a part not yet
                // read counts as 255.
                red = valueToInt(value);
                ActionTintFrame* frame = newFrame<ActionTintFrame>(frameIndex, easingType, parameters);
                frame->setColor(colorOf(red, green, blue));
                addFrame(frame, kKeyframeTint);
            }
        }
    }
    sortFrames();
    initActionNodeFromRoot(root);
}

// When the root is not a widget or no widget has the tag, the binding stays as it was. A node that
// was never bound builds no spawn and its playAction returns at once.
void ActionNode::initActionNodeFromRoot(CCObject* root)
{
    ui::Widget* rootWidget = dynamic_cast<ui::Widget*>(root);
    if (rootWidget == nullptr)
        return;
    ui::Widget* widget = ui::UIHelper::seekActionWidgetByActionTag(rootWidget, getActionTag());
    if (widget != nullptr)
        setObject(widget);
}

// Null both when nothing is bound and when the bound object is not a node; running, stopping and
// easing then do nothing.
CCNode* ActionNode::getActionNode() { return dynamic_cast<CCNode*>(m_pObject.get()); }

CCSpawn* ActionNode::refreshActionProperty()
{
    if (m_pObject == nullptr)
        return nullptr;

    CCArray* sequences = CCArray::create();
    for (int n = 0; n < m_nFrameArrayNum; ++n)
    {
        CCArray* list = frameList(n);
        if (list->count() == 0)
            continue;
        CCArray* steps = CCArray::create();
        for (unsigned int i = 0; i < list->count(); ++i)
        {
            ActionFrame* frame = frameAt(list, i);
            CCActionInterval* step = nullptr;
            if (i == 0)
            {
                // A step of zero length that puts the widget at the first frame's value, so the
                // next step starts from there and not from wherever the widget was.
                step = frame->getAction(0);
            }
            else
            {
                ActionFrame* previous = frameAt(list, i - 1);
                step = frame->getAction(spanOf(previous, frame, m_fUnitTime), previous);
            }
            if (step != nullptr)
                steps->addObject(step);
        }
        CCSequence* sequence = CCSequence::create(steps);
        if (sequence != nullptr)
            sequences->addObject(sequence);
    }

    // The old sequence wraps the spawn that is about to be replaced. Until the next playAction
    // there is no run, and isActionDoneOnce returns true.
    m_pAction.reset();
    m_pActionSpawn.set(this, CCSpawn::create(sequences), "ActionNode::refreshActionProperty");
    return m_pActionSpawn;
}

void ActionNode::playAction()
{
    if (m_pObject == nullptr || m_pActionSpawn == nullptr)
        return;
    // Replaces the sequence of the earlier run, which stopAction can then no longer reach, so a
    // run still going has to be stopped first; ActionObject::play does that. The null ends the
    // argument list.
    m_pAction.set(this, CCSequence::create(m_pActionSpawn, nullptr), "ActionNode::playAction");
    runAction();
}

void ActionNode::runAction()
{
    CCNode* node = getActionNode();
    if (node != nullptr && m_pAction != nullptr)
        node->runAction(m_pAction);
}

void ActionNode::stopAction()
{
    CCNode* node = getActionNode();
    if (node != nullptr && m_pAction != nullptr)
        node->stopAction(m_pAction);
}

// A node with nothing to run counts as done, so it does not hold up the loop of the animation it
// belongs to.
bool ActionNode::isActionDoneOnce()
{
    return m_pAction == nullptr || m_pAction->isDone();
}

void ActionNode::easingToFrame(float duration, float delayTime, ActionFrame* srcFrame, ActionFrame* destFrame)
{
    CCActionInterval* action = destFrame->getAction(duration, srcFrame);
    CCNode* node = getActionNode();
    if (action == nullptr || node == nullptr)
        return;
    // Started by hand instead of through runAction, so the node does not keep the action and it
    // has no effect after this call.
    action->startWithTarget(node);
    // Despite its name, delayTime is the progress from 0 to 1, not a time; 1 sets the end value.
    action->update(delayTime);
}

bool ActionNode::updateActionToTimeLine(float fTime)
{
    bool result = false;
    for (int n = 0; n < m_nFrameArrayNum; ++n)
    {
        CCArray* list = frameList(n);
        if (list == nullptr)
            continue;
        // Looks for the first frame at or after the time. When the time lies past the last frame,
        // the loop ends without touching the widget, and this list leaves the result unchanged.
        for (unsigned int i = 0; i < list->count(); ++i)
        {
            ActionFrame* frame = frameAt(list, i);
            const float frameTime = frame->getFrameIndex() * m_fUnitTime;
            if (frameTime == fTime)
            {
                // On the frame itself no source is needed; full progress of a one-second action
                // sets its value.
                easingToFrame(1.0f, 1.0f, nullptr, frame);
                result = true;
                break;
            }
            if (frameTime > fTime)
            {
                if (i == 0)
                {
                    // Before the first frame there is nothing to blend from, so the widget shows
                    // the first frame's value.
                    easingToFrame(1.0f, 1.0f, nullptr, frame);
                    result = false;
                }
                else
                {
                    ActionFrame* previous = frameAt(list, i - 1);
                    const float duration = spanOf(previous, frame, m_fUnitTime);
                    const float delayTime = fTime - previous->getFrameIndex() * m_fUnitTime;
                    // Sets the previous frame's value first, because an action such as CCMoveTo
                    // starts from the state the widget has at that moment.
                    easingToFrame(duration, 1.0f, nullptr, previous);
                    // With a unit time of 0.1, frames 0 and 10 and a time of 0.4, the duration is
                    // 1.0 and the progress 0.4. The duration cannot be zero here: the previous
                    // frame lies before the time and this one after it.
                    easingToFrame(duration, delayTime / duration, previous, frame);
                    result = true;
                }
                break;
            }
        }
    }
    return result;
}

int ActionNode::valueToInt(const std::string& value)
{
    return WidgetReader::valueToInt(value);
}

float ActionNode::valueToFloat(const std::string& value)
{
    return WidgetReader::valueToFloat(value);
}

NS_CC_EXT_END
