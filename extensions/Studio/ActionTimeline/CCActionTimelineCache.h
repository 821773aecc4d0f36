#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCACTIONTIMELINECACHE_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCACTIONTIMELINECACHE_H

#include <string>

#include <rapidjson/document.h>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"

namespace lantern {
class CCDictionary;
}

namespace studio {
namespace timeline {

class ActionTimeline;
class Frame;
class Timeline;

/**
 * Reads the "action" block of timeline files into action timelines, keeps one per file name
 * and hands out clones to run on node trees. Key frames are read by one loader per frame type.
 */
class ActionTimelineCache : public lantern::CCObject
{
public:
    static const char* ACTION;
    static const char* DURATION;
    static const char* TIME_SPEED;
    static const char* TIMELINES;
    static const char* FRAME_TYPE;
    static const char* ACTION_TAG;
    static const char* FRAMES;
    static const char* FRAME_INDEX;
    static const char* TWEEN;
    static const char* Value;
    static const char* X;
    static const char* Y;
    static const char* ROTATION;
    static const char* INNER_ACTION;
    static const char* START_FRAME;
    static const char* ALPHA;
    static const char* RED;
    static const char* GREEN;
    static const char* BLUE;

    static const char* FrameType_VisibleFrame;
    static const char* FrameType_PositionFrame;
    static const char* FrameType_ScaleFrame;
    static const char* FrameType_RotationFrame;
    static const char* FrameType_SkewFrame;
    static const char* FrameType_RotationSkewFrame;
    static const char* FrameType_AnchorFrame;
    static const char* FrameType_InnerActionFrame;
    static const char* FrameType_ColorFrame;
    static const char* FrameType_TextureFrame;
    static const char* FrameType_EventFrame;
    static const char* FrameType_ZOrderFrame;

    static ActionTimelineCache* getInstance();
    static void destroyInstance();
    /** The shared instance when one exists, without making one. */
    static ActionTimelineCache* existingInstance() { return _sharedActionCache; }

    virtual ~ActionTimelineCache();

    /** Forgets every action read; the loaders stay. */
    void purge();
    void init();
    void removeAction(const std::string& fileName);

    /** A fresh clone (autoreleased) of the file's action, read on first use. */
    ActionTimeline* createAction(const std::string& fileName);
    ActionTimeline* loadAnimationActionWithFile(const std::string& fileName);
    /** The action stored under the file name, or the one read from `content` and stored. */
    ActionTimeline* loadAnimationActionWithContent(const std::string& fileName, const std::string& content);

    /** A new autoreleased timeline, or null when the object names no frame type with a loader. */
    Timeline* loadTimeline(const rapidjson::Value& json);

    Frame* loadVisibleFrame(const rapidjson::Value& json);
    Frame* loadPositionFrame(const rapidjson::Value& json);
    Frame* loadScaleFrame(const rapidjson::Value& json);
    Frame* loadRotationFrame(const rapidjson::Value& json);
    Frame* loadSkewFrame(const rapidjson::Value& json);
    Frame* loadRotationSkewFrame(const rapidjson::Value& json);
    Frame* loadAnchorPointFrame(const rapidjson::Value& json);
    Frame* loadInnerActionFrame(const rapidjson::Value& json);
    Frame* loadColorFrame(const rapidjson::Value& json);
    Frame* loadTextureFrame(const rapidjson::Value& json);
    Frame* loadEventFrame(const rapidjson::Value& json);
    Frame* loadZOrderFrame(const rapidjson::Value& json);

protected:
    ActionTimelineCache();

    /** Builds the action of a parsed document: the empty action unless its "action" is an object. */
    ActionTimeline* buildAction(const rapidjson::Value& root);

    static ActionTimelineCache* _sharedActionCache;

    lantern::CCOwned<lantern::CCDictionary> m_pFuncs{this};
    lantern::CCOwned<lantern::CCDictionary> m_pAnimationActions{this};
};

}  // namespace timeline
}  // namespace studio

#endif
