/*
 * Builds action timelines from the JSON of timeline files and stores the built object under its
 * file name. A request for an unknown name reads the file, parses it and passes the document to
 * buildAction, which hands each entry of the timelines array to loadTimeline. There the entry's
 * frame type selects a loader from m_pFuncs, and that loader turns each key frame object into a
 * Frame. createAction returns clones, while the two load methods return the stored object itself.
 * Both dictionaries are created by init, which has to run before any lookup; getInstance takes
 * care of that.
 */
#include "extensions/Studio/ActionTimeline/CCActionTimelineCache.h"

#include <algorithm>
#include <vector>

#include <rapidjson/error/en.h>

#include "cocoa/CCDictionary.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCAnchorPointFrame.h"
#include "extensions/Studio/ActionTimeline/CCColorFrame.h"
#include "extensions/Studio/ActionTimeline/CCEventFrame.h"
#include "extensions/Studio/ActionTimeline/CCInnerActionFrame.h"
#include "extensions/Studio/ActionTimeline/CCPositionFrame.h"
#include "extensions/Studio/ActionTimeline/CCRotationFrame.h"
#include "extensions/Studio/ActionTimeline/CCRotationSkewFrame.h"
#include "extensions/Studio/ActionTimeline/CCScaleFrame.h"
#include "extensions/Studio/ActionTimeline/CCSkewFrame.h"
#include "extensions/Studio/ActionTimeline/CCTextureFrame.h"
#include "extensions/Studio/ActionTimeline/CCTimeLine.h"
#include "extensions/Studio/ActionTimeline/CCVisibleFrame.h"
#include "extensions/Studio/ActionTimeline/CCZOrderFrame.h"
#include "extensions/Studio/ActionTimeline/FrameCreateCallFunc.h"
#include "extensions/Studio/ActionTimeline/TimelineFileContent.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "platform/CCCommon.h"

using lantern::extension::DictionaryHelper;

namespace studio {
namespace timeline {

// Keys looked up in the JSON. They have to match the spelling in the files exactly, since a
// changed string makes the lookup miss the data.
const char* ActionTimelineCache::ACTION = "action";
const char* ActionTimelineCache::DURATION = "duration";
const char* ActionTimelineCache::TIME_SPEED = "speed";
const char* ActionTimelineCache::TIMELINES = "timelines";
const char* ActionTimelineCache::FRAME_TYPE = "frameType";
const char* ActionTimelineCache::ACTION_TAG = "actionTag";
const char* ActionTimelineCache::FRAMES = "frames";
const char* ActionTimelineCache::FRAME_INDEX = "frameIndex";
const char* ActionTimelineCache::TWEEN = "tween";
// Shared by several loaders, each reading it with its own type: a boolean for visibility, a string
// for textures and events, an integer for z order.
const char* ActionTimelineCache::Value = "value";
const char* ActionTimelineCache::X = "x";
const char* ActionTimelineCache::Y = "y";
const char* ActionTimelineCache::ROTATION = "rotation";
const char* ActionTimelineCache::INNER_ACTION = "innerActionType";
const char* ActionTimelineCache::START_FRAME = "startFrame";
const char* ActionTimelineCache::ALPHA = "alpha";
const char* ActionTimelineCache::RED = "red";
const char* ActionTimelineCache::GREEN = "green";
const char* ActionTimelineCache::BLUE = "blue";

// Values expected under the frameType key. The same strings are the keys of m_pFuncs, so one
// constant serves both registering a loader and finding it.
const char* ActionTimelineCache::FrameType_VisibleFrame = "VisibleFrame";
const char* ActionTimelineCache::FrameType_PositionFrame = "PositionFrame";
const char* ActionTimelineCache::FrameType_ScaleFrame = "ScaleFrame";
const char* ActionTimelineCache::FrameType_RotationFrame = "RotationFrame";
const char* ActionTimelineCache::FrameType_SkewFrame = "SkewFrame";
const char* ActionTimelineCache::FrameType_RotationSkewFrame = "RotationSkewFrame";
const char* ActionTimelineCache::FrameType_AnchorFrame = "AnchorFrame";
const char* ActionTimelineCache::FrameType_InnerActionFrame = "InnerActionFrame";
const char* ActionTimelineCache::FrameType_ColorFrame = "ColorFrame";
const char* ActionTimelineCache::FrameType_TextureFrame = "TextureFrame";
const char* ActionTimelineCache::FrameType_EventFrame = "EventFrame";
const char* ActionTimelineCache::FrameType_ZOrderFrame = "ZOrderFrame";

// Null until the first getInstance and again after destroyInstance.
ActionTimelineCache* ActionTimelineCache::_sharedActionCache = nullptr;

namespace {

DictionaryHelper* helper()
{
    return DictionaryHelper::shareHelper();
}

}  // namespace

// Creates the instance on first use. The constructor leaves the dictionaries unset, so init
// follows at once, before the pointer is handed out.
ActionTimelineCache* ActionTimelineCache::getInstance()
{
    if (_sharedActionCache == nullptr)
    {
        _sharedActionCache = new ActionTimelineCache();
        _sharedActionCache->init();
    }
    return _sharedActionCache;
}

// Deletes the object directly instead of releasing a reference, so pointers obtained earlier from
// getInstance are dangling afterwards. Clearing the static pointer lets a later getInstance start
// over with an empty cache; with no instance, the delete does nothing.
void ActionTimelineCache::destroyInstance()
{
    delete _sharedActionCache;
    _sharedActionCache = nullptr;
}

ActionTimelineCache::ActionTimelineCache() {}

ActionTimelineCache::~ActionTimelineCache() {}

// After this the next createAction for a name reads its file again. Clones handed out earlier are
// separate objects and keep working.
void ActionTimelineCache::purge()
{
    m_pAnimationActions->removeAllObjects();
}

// Registers one FrameCreateCallFunc per frame type, each pairing this cache with one of its loader
// methods. loadTimeline depends on this table: a type without a row here has its whole timeline
// left out of the action.
void ActionTimelineCache::init()
{
    // New tables close no ring.
    m_pFuncs.adopt(this, new lantern::CCDictionary(), "ActionTimelineCache::init");
    m_pAnimationActions.adopt(this, new lantern::CCDictionary(), "ActionTimelineCache::init");

    // A new frame type needs a name constant, a loader method with the common signature and a row
    // in this table.
    const struct
    {
        const char* type;
        SEL_FrameCreateCallFunc loader;
    } loaders[] = {
        {FrameType_VisibleFrame, frameCreate_selector(ActionTimelineCache::loadVisibleFrame)},
        {FrameType_PositionFrame, frameCreate_selector(ActionTimelineCache::loadPositionFrame)},
        {FrameType_ScaleFrame, frameCreate_selector(ActionTimelineCache::loadScaleFrame)},
        {FrameType_RotationFrame, frameCreate_selector(ActionTimelineCache::loadRotationFrame)},
        {FrameType_SkewFrame, frameCreate_selector(ActionTimelineCache::loadSkewFrame)},
        {FrameType_RotationSkewFrame, frameCreate_selector(ActionTimelineCache::loadRotationSkewFrame)},
        {FrameType_AnchorFrame, frameCreate_selector(ActionTimelineCache::loadAnchorPointFrame)},
        {FrameType_InnerActionFrame, frameCreate_selector(ActionTimelineCache::loadInnerActionFrame)},
        {FrameType_ColorFrame, frameCreate_selector(ActionTimelineCache::loadColorFrame)},
        {FrameType_TextureFrame, frameCreate_selector(ActionTimelineCache::loadTextureFrame)},
        {FrameType_EventFrame, frameCreate_selector(ActionTimelineCache::loadEventFrame)},
        {FrameType_ZOrderFrame, frameCreate_selector(ActionTimelineCache::loadZOrderFrame)},
    };
    for (const auto& entry : loaders)
    {
        // Not autoreleased: a pool drained after destroyInstance must not reach the loaders.
        lantern::CCScopedRef<FrameCreateCallFunc> func = lantern::ccScopedIfInit<FrameCreateCallFunc>([&](FrameCreateCallFunc* p) {
            p->init(this, entry.loader);
            return true;
        });
        // The dictionary has to hold its own reference, because the scoped one ends with each pass
        // of the loop.
        m_pFuncs->setObject(func.get(), entry.type);
    }
}

// Makes the next request for this name read the file again, for instance after its content has
// changed. Other names stay stored.
void ActionTimelineCache::removeAction(const std::string& fileName)
{
    m_pAnimationActions->removeObjectForKey(fileName);
}

// Hands out a clone because an action timeline carries its own play position and its frames are
// bound to nodes; two node trees running the same object would disturb each other. The result is
// not null even for unreadable JSON, since loading then stores an empty action, which is cloned
// like any other.
ActionTimeline* ActionTimelineCache::createAction(const std::string& fileName)
{
    ActionTimeline* action = static_cast<ActionTimeline*>(m_pAnimationActions->objectForKey(fileName));
    if (action == nullptr)
        action = loadAnimationActionWithFile(fileName);
    return action->clone();
}

// The file is read before the store is consulted, as the content is an argument of the call.
// createAction looks in the store first and so skips the read for a known name.
ActionTimeline* ActionTimelineCache::loadAnimationActionWithFile(const std::string& fileName)
{
    return loadAnimationActionWithContent(fileName, readTimelineFile(fileName));
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithContent(const std::string& fileName,
                                                                    const std::string& content)
{
    // A stored name wins over the content passed in: new content for the same name takes effect
    // only after removeAction or purge. The object returned is the stored one, so changes made to
    // it show up in later clones.
    ActionTimeline* action = static_cast<ActionTimeline*>(m_pAnimationActions->objectForKey(fileName));
    if (action != nullptr)
        return action;

    rapidjson::Document doc;
    if (DictionaryHelper::parseJson(doc, content.data(), content.size()))
    {
        action = buildAction(doc);
    }
    else
    {
        lantern::CCLog("GetParseError %s\n", rapidjson::GetParseError_En(doc.GetParseError()));
        // An empty action stands in for the broken file. It is stored below like a good one, so
        // the error is logged once and the file is not parsed again until its entry is removed.
        action = ActionTimeline::create();
    }
    // The action is autoreleased, so the reference taken by the dictionary is what keeps it beyond
    // the current pool.
    m_pAnimationActions->setObject(action, fileName);
    return action;
}

// Timelines that cannot be loaded are skipped without failing the rest: with three entries, one of
// an unknown type, the action gets two timelines.
ActionTimeline* ActionTimelineCache::buildAction(const rapidjson::Value& root)
{
    ActionTimeline* action = ActionTimeline::create();
    const rapidjson::Value& json = helper()->getSubDictionary_json(root, ACTION);
    if (!json.IsObject())
        return action;

    action->setDuration(helper()->getIntValue_json(json, DURATION));
    // A file without a speed plays at normal speed, 1.0.
    action->setTimeSpeed(helper()->getFloatValue_json(json, TIME_SPEED, 1.0f));
    const int count = helper()->getArrayCount_json(json, TIMELINES);
    for (int i = 0; i < count; i++)
    {
        Timeline* timeline = loadTimeline(helper()->getSubDictionary_json(json, TIMELINES, i));
        if (timeline != nullptr)
            action->addTimeline(timeline);
    }
    return action;
}

// The frame type is a property of the timeline and not of its key frames, so one loader reads the
// entire frames array. Index and tween flag are common to the types and are set here, which leaves
// the loaders only the values of their own type.
Timeline* ActionTimelineCache::loadTimeline(const rapidjson::Value& json)
{
    const char* frameType = helper()->getStringValue_json(json, FRAME_TYPE);
    if (frameType == nullptr)
        return nullptr;
    // Loaders are found by exact string, so a name differing only in case finds none and the
    // timeline is dropped.
    FrameCreateCallFunc* func = static_cast<FrameCreateCallFunc*>(m_pFuncs->objectForKey(frameType));
    if (func == nullptr)
        return nullptr;

    Timeline* timeline = Timeline::create();
    timeline->setActionTag(helper()->getIntValue_json(json, ACTION_TAG));

    // The searches need ascending frame indexes: files out of order are put in order, keeping
    // the file order of equal indexes.
    std::vector<Frame*> frames;
    const int count = helper()->getArrayCount_json(json, FRAMES);
    for (int i = 0; i < count; i++)
    {
        const rapidjson::Value& frameJson = helper()->getSubDictionary_json(json, FRAMES, i);
        Frame* frame = func->excute(frameJson);
        if (frame == nullptr)
            continue;
        // The conversion to unsigned turns a negative index into a very large one: -1 becomes the
        // highest value and sorts to the end.
        frame->setFrameIndex(static_cast<unsigned int>(helper()->getIntValue_json(frameJson, FRAME_INDEX)));
        // A key frame that does not mention tweening holds its values until the next one. This
        // differs from the Frame constructor, which starts with tweening on.
        frame->setTween(helper()->getBooleanValue_json(frameJson, TWEEN, false));
        // The vector holds plain pointers; the frames are autoreleased and stay alive until the
        // timeline receives them below.
        frames.push_back(frame);
    }
    // Indexes read as 10, 0, 10 become 0, 10, 10, with the two tens in file order. A plain sort
    // could swap them and so change which one comes last.
    std::stable_sort(frames.begin(), frames.end(),
                     [](Frame* a, Frame* b) { return a->getFrameIndex() < b->getFrameIndex(); });
    for (Frame* frame : frames)
        timeline->addFrame(frame);
    return timeline;
}

// Like the other loaders, returns an autoreleased frame without index or tween flag, which
// loadTimeline fills in.
Frame* ActionTimelineCache::loadVisibleFrame(const rapidjson::Value& json)
{
    VisibleFrame* frame = VisibleFrame::create();
    frame->setVisible(helper()->getBooleanValue_json(json, Value));
    return frame;
}

Frame* ActionTimelineCache::loadPositionFrame(const rapidjson::Value& json)
{
    PositionFrame* frame = PositionFrame::create();
    frame->setPosition(lantern::CCPoint(helper()->getFloatValue_json(json, X), helper()->getFloatValue_json(json, Y)));
    return frame;
}

Frame* ActionTimelineCache::loadScaleFrame(const rapidjson::Value& json)
{
    ScaleFrame* frame = ScaleFrame::create();
    frame->setScaleX(helper()->getFloatValue_json(json, X));
    frame->setScaleY(helper()->getFloatValue_json(json, Y));
    return frame;
}

// A single angle under its own key, unlike the skew types, which read an x and y pair.
Frame* ActionTimelineCache::loadRotationFrame(const rapidjson::Value& json)
{
    RotationFrame* frame = RotationFrame::create();
    frame->setRotation(helper()->getFloatValue_json(json, ROTATION));
    return frame;
}

Frame* ActionTimelineCache::loadSkewFrame(const rapidjson::Value& json)
{
    SkewFrame* frame = SkewFrame::create();
    frame->setSkewX(helper()->getFloatValue_json(json, X));
    frame->setSkewY(helper()->getFloatValue_json(json, Y));
    return frame;
}

// Reads the same keys as loadSkewFrame; only the class of the frame created differs, and with it
// how the node is moved.
Frame* ActionTimelineCache::loadRotationSkewFrame(const rapidjson::Value& json)
{
    RotationSkewFrame* frame = RotationSkewFrame::create();
    frame->setSkewX(helper()->getFloatValue_json(json, X));
    frame->setSkewY(helper()->getFloatValue_json(json, Y));
    return frame;
}

// The point from the file replaces the centre (0.5, 0.5) set by the frame's constructor.
Frame* ActionTimelineCache::loadAnchorPointFrame(const rapidjson::Value& json)
{
    AnchorPointFrame* frame = AnchorPointFrame::create();
    frame->setAnchorPoint(lantern::CCPoint(helper()->getFloatValue_json(json, X), helper()->getFloatValue_json(json, Y)));
    return frame;
}

// The integer is cast without a range check, so a number outside the named enum values, such as 7,
// is kept as it is.
Frame* ActionTimelineCache::loadInnerActionFrame(const rapidjson::Value& json)
{
    InnerActionFrame* frame = InnerActionFrame::create();
    frame->setInnerActionType(static_cast<InnerActionType>(helper()->getIntValue_json(json, INNER_ACTION)));
    frame->setStartFrameIndex(helper()->getIntValue_json(json, START_FRAME));
    return frame;
}

// Each channel keeps the low 8 bits of its integer: 255 stays 255, while 256 becomes 0.
Frame* ActionTimelineCache::loadColorFrame(const rapidjson::Value& json)
{
    ColorFrame* frame = ColorFrame::create();
    frame->setAlpha(static_cast<uint8_t>(helper()->getIntValue_json(json, ALPHA)));
    frame->setColor(lantern::ccc3(static_cast<uint8_t>(helper()->getIntValue_json(json, RED)),
                                  static_cast<uint8_t>(helper()->getIntValue_json(json, GREEN)),
                                  static_cast<uint8_t>(helper()->getIntValue_json(json, BLUE))));
    return frame;
}

Frame* ActionTimelineCache::loadTextureFrame(const rapidjson::Value& json)
{
    TextureFrame* frame = TextureFrame::create();
    const char* texture = helper()->getStringValue_json(json, Value);
    // Without a string the frame keeps the name it was constructed with; a null pointer must not
    // reach the setter.
    if (texture != nullptr)
        frame->setTextureName(texture);
    return frame;
}

// A missing string still yields a frame, so the event fires on entry with the text left empty.
Frame* ActionTimelineCache::loadEventFrame(const rapidjson::Value& json)
{
    EventFrame* frame = EventFrame::create();
    const char* event = helper()->getStringValue_json(json, Value);
    if (event != nullptr)
        frame->setEvent(event);
    return frame;
}

// The order is read as an integer and may be negative.
Frame* ActionTimelineCache::loadZOrderFrame(const rapidjson::Value& json)
{
    ZOrderFrame* frame = ZOrderFrame::create();
    frame->setZOrder(helper()->getIntValue_json(json, Value));
    return frame;
}

}  // namespace timeline
}  // namespace studio
