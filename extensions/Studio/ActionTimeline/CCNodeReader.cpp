/*
 * Turns the JSON text of a node file into a tree of nodes. createNode sets the directory that
 * relative names are read against, loadNodeWithFile reads the text and refuses a file that is
 * already being read, loadNodeWithContent loads the sprite sheets, and loadNode walks the tree
 * recursively. For a node's type, loadNode finds a creator in a table that init fills, and the
 * creators share initNode for the common options. A nested file goes back through createNode on
 * the same reader, so the JSON path and the list of open files are state shared between nesting
 * levels.
 */
#include "extensions/Studio/ActionTimeline/CCNodeReader.h"

#include <algorithm>

#include <rapidjson/error/en.h>

#include "base_nodes/CCNode.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/ActionTimeline/CCActionTimelineCache.h"
#include "extensions/Studio/ActionTimeline/NodeCreateCallFunc.h"
#include "extensions/Studio/ActionTimeline/TimelineFileContent.h"
#include "extensions/Studio/ActionTimeline/TimelineActionData.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Reader/WidgetPropertiesReader0300.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using lantern::CCLog;
using lantern::CCNode;
using lantern::extension::DictionaryHelper;

namespace studio {
namespace timeline {

// TEXTURES, TEXTURES_PNG and NODE are looked up at the top of the document, while NODETYPE,
// OPTIONS and CHILDREN are looked up on a node's own object.
const char* NodeReader::TEXTURES = "textures";
const char* NodeReader::TEXTURES_PNG = "texturesPng";
const char* NodeReader::NODE = "nodeTree";
const char* NodeReader::NODETYPE = "classname";
const char* NodeReader::OPTIONS = "options";
const char* NodeReader::CHILDREN = "children";
const char* NodeReader::X = "x";
const char* NodeReader::Y = "y";
const char* NodeReader::SCALE_X = "scaleX";
const char* NodeReader::SCALE_Y = "scaleY";
const char* NodeReader::ROTATION = "rotation";
const char* NodeReader::ROTATION_SKEW_X = "rotationSkewX";
const char* NodeReader::SKEW_X = "skewX";
const char* NodeReader::SKEW_Y = "skewY";
const char* NodeReader::ANCHOR_X = "anchorPointX";
const char* NodeReader::ANCHOR_Y = "anchorPointY";
const char* NodeReader::ALPHA = "opacity";
const char* NodeReader::RED = "colorR";
const char* NodeReader::GREEN = "colorG";
const char* NodeReader::BLUE = "colorB";
const char* NodeReader::ZORDER = "ZOrder";
const char* NodeReader::TAG = "tag";
const char* NodeReader::ACTION_TAG = "actionTag";
const char* NodeReader::VISIBLE = "visible";
const char* NodeReader::FILE_PATH = "fileName";
const char* NodeReader::FLIPX = "flipX";
const char* NodeReader::FLIPY = "flipY";
const char* NodeReader::PLIST_FILE = "plistFile";

// These serve both as keys of the creator table and as the texts that a node's class name is
// compared with, so a changed spelling makes existing files unreadable for that type.
const char* NodeReader::ClassName_Node = "Node";
const char* NodeReader::ClassName_Sprite = "Sprite";
const char* NodeReader::ClassName_Particle = "Particle";
const char* NodeReader::ClassName_Button = "Button";
const char* NodeReader::ClassName_CheckBox = "CheckBox";
const char* NodeReader::ClassName_ImageView = "ImageView";
const char* NodeReader::ClassName_LabelAtlas = "LabelAtlas";
const char* NodeReader::ClassName_LabelBMFont = "LabelBMFont";
const char* NodeReader::ClassName_Text = "Text";
const char* NodeReader::ClassName_LoadingBar = "LoadingBar";
const char* NodeReader::ClassName_Slider = "Slider";
const char* NodeReader::ClassName_Layout = "Layout";
const char* NodeReader::ClassName_ScrollView = "ScrollView";
const char* NodeReader::ClassName_ListView = "ListView";
const char* NodeReader::ClassName_PageView = "PageView";
const char* NodeReader::ClassName_Widget = "Widget";
const char* NodeReader::ClassName_Panel = "Panel";
const char* NodeReader::ClassName_Label = "Label";
const char* NodeReader::ClassName_TextField = "TextField";

// Null before the first getInstance and again after destroyInstance, which existingInstance passes
// on to its caller as it is.
NodeReader* NodeReader::_sharedNodeReader = nullptr;

namespace {

DictionaryHelper* helper()
{
    return DictionaryHelper::shareHelper();
}

// Restores the JSON path and the UI file reader's file path when a nested node file is done.
class SavedPaths
{
public:
    // Copies both values, so the guard has to be built before createNode overwrites them.
    explicit SavedPaths(NodeReader* reader)
        : m_pReader(reader)
        , m_sJsonPath(reader->getJsonPath())
        , m_sGuiPath(lantern::extension::GUIReader::shareReader()->getFilePath())
    {
    }
    // Runs on leaving the scope by return or by exception, so a failed nested read does not leave
    // its directory behind for the siblings that follow.
    ~SavedPaths()
    {
        m_pReader->setJsonPath(m_sJsonPath);
        lantern::extension::GUIReader::shareReader()->setFilePath(m_sGuiPath);
    }

private:
    NodeReader* m_pReader;  // weak: a guard on the stack of the object's own call
    std::string m_sJsonPath;
    std::string m_sGuiPath;
};

}  // namespace

// The constructor leaves the creator table unset, so init has to follow it before the reader can
// build any node.
NodeReader* NodeReader::getInstance()
{
    if (_sharedNodeReader == nullptr)
    {
        _sharedNodeReader = new NodeReader();
        _sharedNodeReader->init();
    }
    return _sharedNodeReader;
}

// Deletes the reader outright instead of releasing a reference, so pointers kept from getInstance
// dangle afterwards. Resetting the pointer lets the next getInstance build a new reader.
void NodeReader::destroyInstance()
{
    delete _sharedNodeReader;
    _sharedNodeReader = nullptr;
}

// Path recording starts switched on, so createNode resolves names against the file's own directory
// unless setRecordJsonPath(false) was called.
NodeReader::NodeReader()
    : m_bRecordJsonPath(true)
{
}

NodeReader::~NodeReader() {}

void NodeReader::purge()
{
}

// Fills the table that loadNode consults: 19 type names share four creators, 16 of them
// loadWidget. A new type needs a row here, and also an entry in isUiWidget if its creator expects
// the whole node object instead of the options alone.
void NodeReader::init()
{
    // A new table closes no ring.
    m_pFuncs.adopt(this, new lantern::CCDictionary(), "NodeReader::init");

    // Pairs a class name with the member function that builds it; the loop below binds that
    // function to this reader.
    const struct
    {
        const char* type;
        SEL_NodeCreateCallFunc creator;
    } creators[] = {
        {ClassName_Node, nodeCreate_selector(NodeReader::loadSimpleNode)},
        {ClassName_Sprite, nodeCreate_selector(NodeReader::loadSprite)},
        {ClassName_Particle, nodeCreate_selector(NodeReader::loadParticle)},
        {ClassName_Button, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_CheckBox, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_ImageView, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_LabelAtlas, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_LabelBMFont, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_Text, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_LoadingBar, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_Slider, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_Layout, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_ScrollView, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_ListView, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_PageView, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_Widget, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_Panel, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_Label, nodeCreate_selector(NodeReader::loadWidget)},
        {ClassName_TextField, nodeCreate_selector(NodeReader::loadWidget)},
    };
    for (const auto& entry : creators)
    {
        // Not autoreleased: a pool drained after destroyInstance must not reach the creators.
        lantern::CCScopedRef<NodeCreateCallFunc> func = lantern::ccScopedIfInit<NodeCreateCallFunc>([&](NodeCreateCallFunc* p) {
            p->init(this, entry.creator);
            // Nothing is tested after init, so the step reports success unconditionally.
            return true;
        });
        // The scoped reference lets go at the end of the pass, which leaves the table as the
        // holder of the creator.
        m_pFuncs->setObject(func.get(), entry.type);
    }
}

// Overwrites the JSON path and the UI reader's file path without restoring them. A caller in the
// middle of another file has to save both first, as loadSimpleNode does with SavedPaths.
CCNode* NodeReader::createNode(const std::string& fileName)
{
    lantern::extension::GUIReader* guiReader = lantern::extension::GUIReader::shareReader();
    if (m_bRecordJsonPath)
    {
        // Keeps the text up to and including the last slash: "ui/menu/main.json" has it at index
        // 7, so 8 characters remain, "ui/menu/". Without a slash, npos + 1 wraps to 0 and the path
        // is empty.
        const std::string jsonPath = fileName.substr(0, fileName.find_last_of('/') + 1);
        guiReader->setFilePath(jsonPath);
        m_sJsonPath = jsonPath;
    }
    else
    {
        // With recording off, both paths are cleared, so that a directory from an earlier file is
        // not put before the names in this one.
        guiReader->setFilePath("");
        m_sJsonPath = "";
    }
    return loadNodeWithFile(fileName);
}

// Reads the text once and uses it twice, for the node tree and for the action cache.
CCNode* NodeReader::loadNodeWithFile(const std::string& fileName)
{
    const std::string fullPath = lantern::CCFileUtils::sharedFileUtils()->fullPathForFilename(fileName.c_str());
    // Compares resolved paths, so two spellings that resolve to the same path count as one file.
    // If a.json nests b.json and b.json nests a.json, the list holds both when a.json comes up
    // again, and that inner read yields null.
    if (std::find(m_vFilesBeingRead.begin(), m_vFilesBeingRead.end(), fullPath) != m_vFilesBeingRead.end())
    {
        CCLog("node file %s includes itself: not read again", fileName.c_str());
        return nullptr;
    }

    const std::string content = readTimelineFile(fullPath);
    // Entered before the tree is built, because building it can come back to this method through
    // loadSimpleNode. Taking the entry out afterwards lets one file be nested several times side
    // by side.
    m_vFilesBeingRead.push_back(fullPath);
    CCNode* root = loadNodeWithContent(content);
    m_vFilesBeingRead.pop_back();
    // Comes after the tree, so the actions of nested files are loaded before this one's. It runs
    // even when the root is null, and passes the name as the caller gave it, not the resolved
    // path.
    ActionTimelineCache::getInstance()->loadAnimationActionWithContent(fileName, content);
    return root;
}

// The parsed document lives only for this call, so the creators must take what they need from
// their JSON values before they return.
CCNode* NodeReader::loadNodeWithContent(const std::string& content)
{
    rapidjson::Document doc;
    if (!DictionaryHelper::parseJson(doc, content.data(), content.size()))
    {
        CCLog("GetParseError %s\n", rapidjson::GetParseError_En(doc.GetParseError()));
        return nullptr;
    }

    const int textures = helper()->getArrayCount_json(doc, TEXTURES);
    const int images = helper()->getArrayCount_json(doc, TEXTURES_PNG);
    // Sheets and images are paired by index, so only the shorter length is usable: 3 sheets with 2
    // images give 2 pairs.
    const int sheets = std::min(textures, images);
    if (textures != images)
        CCLog("%d sprite sheets with %d images: the first %d are read", textures, images, sheets);
    // The sheets must be in the frame cache before loadNode runs, because loadSprite looks up its
    // frames there by name.
    lantern::CCSpriteFrameCache* frames = lantern::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = 0; i < sheets; i++)
    {
        const char* plist = helper()->getStringValueFromArray_json(doc, TEXTURES, i);
        const char* png = helper()->getStringValueFromArray_json(doc, TEXTURES_PNG, i);
        // A null name must not reach the string concatenation below; the other pairs are still
        // loaded.
        if (plist == nullptr || png == nullptr)
        {
            CCLog("sprite sheet %d is not named: left out", i);
            continue;
        }
        frames->addSpriteFramesWithFile((m_sJsonPath + plist).c_str(), (m_sJsonPath + png).c_str());
    }

    return loadNode(helper()->getSubDictionary_json(doc, NODE));
}

// Builds one node and, unless it is a widget, its children. A widget built with a parent is
// already attached on return, whereas other nodes come back detached for the caller to add.
CCNode* NodeReader::loadNode(const rapidjson::Value& json, CCNode* parent)
{
    // A std::string cannot be built from null, so a missing class name is replaced by empty text.
    const char* name = helper()->getStringValue_json(json, NODETYPE);
    const std::string nodeType = name != nullptr ? name : "";

    CCNode* node = nullptr;
    // A reader made without init has no creators: every type is unsupported.
    NodeCreateCallFunc* func =
        m_pFuncs != nullptr ? static_cast<NodeCreateCallFunc*>(m_pFuncs->objectForKey(nodeType)) : nullptr;
    if (func != nullptr)
    {
        // Types listed in isUiWidget get the whole node object, because the widget properties
        // reader takes it in that form. Other creators get just the options.
        if (isUiWidget(nodeType))
            node = func->excute(json, parent);
        else
            node = func->excute(helper()->getSubDictionary_json(json, OPTIONS), parent);
    }
    // Reached for an unknown type and also when a known creator failed, for example a particle
    // without a plist, so the message alone does not tell which it was.
    if (node == nullptr)
    {
        CCLog("Not supported NodeType: %s", nodeType.c_str());
        return nullptr;
    }

    lantern::ui::Widget* widget = dynamic_cast<lantern::ui::Widget*>(node);
    if (widget != nullptr)
    {
        // A root widget has no parent to attach to and is returned bare, without a touch group.
        if (parent != nullptr)
        {
            // The group takes the widget's place among the parent's children, so it needs the
            // widget's Z order to be sorted like its siblings.
            lantern::ui::TouchGroup* group = lantern::ui::TouchGroup::create();
            group->setZOrder(widget->getZOrder());
            group->addWidget(widget);
            parent->addChild(group);
        }
        // Returns before the child loop: this method does not walk a widget's children, and the
        // whole object was handed to the properties reader instead.
        return widget;
    }

    const int count = helper()->getArrayCount_json(json, CHILDREN);
    for (int i = 0; i < count; i++)
    {
        // Passing the new node as parent is what makes a widget child attach itself through a
        // touch group.
        CCNode* child = loadNode(helper()->getSubDictionary_json(json, CHILDREN, i), node);
        // A child that failed is skipped and its siblings still load. A widget child already sits
        // in its group, so adding it again here would give it a second parent.
        if (child != nullptr && child->getParent() == nullptr)
            node->addChild(child);
    }
    return node;
}

// Most setters run only when the value differs from the fallback used here, so a node that arrives
// already set up keeps what the options leave out. This matters for the root of a nested file,
// which has been through this method once with its own options.
void NodeReader::initNode(CCNode* node, const rapidjson::Value& json)
{
    DictionaryHelper* dic = helper();
    const float x = dic->getFloatValue_json(json, X);
    const float y = dic->getFloatValue_json(json, Y);
    // Absent scales read as 1, absent anchors as 0.5, and absent opacity and colours as 255; those
    // same values are what the tests below skip.
    const float scaleX = dic->getFloatValue_json(json, SCALE_X, 1);
    const float scaleY = dic->getFloatValue_json(json, SCALE_Y, 1);
    const float rotation = dic->getFloatValue_json(json, ROTATION);
    const float rotationSkewX = dic->getFloatValue_json(json, ROTATION_SKEW_X);
    const float skewX = dic->getFloatValue_json(json, SKEW_X);
    const float skewY = dic->getFloatValue_json(json, SKEW_Y);
    const float anchorX = dic->getFloatValue_json(json, ANCHOR_X, 0.5f);
    const float anchorY = dic->getFloatValue_json(json, ANCHOR_Y, 0.5f);
    const int zOrder = dic->getIntValue_json(json, ZORDER);
    const bool visible = dic->getBooleanValue_json(json, VISIBLE);
    // The cast keeps only the low eight bits, so values belong in 0 to 255; 300 would become 44.
    const uint8_t alpha = static_cast<uint8_t>(dic->getIntValue_json(json, ALPHA, 255));
    const uint8_t red = static_cast<uint8_t>(dic->getIntValue_json(json, RED, 255));
    const uint8_t green = static_cast<uint8_t>(dic->getIntValue_json(json, GREEN, 255));
    const uint8_t blue = static_cast<uint8_t>(dic->getIntValue_json(json, BLUE, 255));
    const int tag = dic->getIntValue_json(json, TAG);
    const int actionTag = dic->getIntValue_json(json, ACTION_TAG);

    if (x != 0 || y != 0)
        node->setPosition(lantern::CCPoint(x, y));
    if (scaleX != 1)
        node->setScaleX(scaleX);
    if (scaleY != 1)
        node->setScaleY(scaleY);
    if (rotation != 0)
        node->setRotation(rotation);
    if (rotationSkewX != 0)
    {
        node->setRotationX(rotationSkewX);
        node->setRotationY(rotationSkewX);
    }
    if (skewX != 0)
        node->setSkewX(skewX);
    if (skewY != 0)
        node->setSkewY(skewY);
    if (anchorX != 0.5f || anchorY != 0.5f)
        node->setAnchorPoint(lantern::CCPoint(anchorX, anchorY));
    if (zOrder != 0)
        node->setZOrder(zOrder);
    if (!visible)
        node->setVisible(false);
    if (alpha != 255)
        node->setOpacity(alpha);
    // The colour is set as a whole, so one differing channel applies all three.
    if (red != 255 || green != 255 || blue != 255)
        node->setColor(lantern::ccc3(red, green, blue));
    // Tag and action data are set without a test, so for a nested file the values of the outer
    // node replace those its root got from its own file.
    node->setTag(tag);
    node->setUserObject(TimelineActionData::create(actionTag));
}

// Decides in loadNode which JSON object a creator receives; it does not decide which creator is
// used.
bool NodeReader::isUiWidget(const std::string& type)
{
    static const char* const widgets[] = {
        ClassName_Button, ClassName_CheckBox,   ClassName_ImageView, ClassName_LabelAtlas, ClassName_LabelBMFont,
        ClassName_LoadingBar, ClassName_TextField, ClassName_Slider, ClassName_Layout,  ClassName_ScrollView,
        ClassName_ListView, ClassName_PageView,  ClassName_Widget,   ClassName_Panel,   ClassName_Label,
    };
    for (const char* widget : widgets)
    {
        // A std::string on the left makes this a comparison of text, not of pointers.
        if (type == widget)
            return true;
    }
    return false;
}

// Makes an empty node, or with a file name the root of that nested file, which then takes this
// node's options on top of its own.
CCNode* NodeReader::loadSimpleNode(const rapidjson::Value& json, CCNode* parent)
{
    (void)parent;
    CCNode* node = nullptr;
    const char* fileName = helper()->getStringValue_json(json, FILE_PATH);
    if (fileName != nullptr)
    {
        // A nested node file reads against its own directory; the rest of this file against ours.
        SavedPaths saved(this);
        node = createNode(fileName);
    }
    else
    {
        node = CCNode::create();
    }
    // The nested file may be unparsable or already being read; loadNode then drops just this node.
    if (node == nullptr)
        return nullptr;
    // The guard's scope has ended by now, so the paths are those of the outer file again.
    initNode(node, json);
    return node;
}

// Looks for the name among the cached frames first, so a frame from a sheet wins over an image
// file of the same name.
CCNode* NodeReader::loadSprite(const rapidjson::Value& json, CCNode* parent)
{
    (void)parent;
    lantern::CCSprite* sprite = nullptr;
    const char* fileName = helper()->getStringValue_json(json, FILE_PATH);
    if (fileName != nullptr)
    {
        // Without such a frame the name is taken as a file beside the JSON: path "ui/" and name
        // "hero.png" give "ui/hero.png".
        lantern::CCSpriteFrame* frame = lantern::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(fileName);
        if (frame != nullptr)
            sprite = lantern::CCSprite::createWithSpriteFrame(frame);
        else
            sprite = lantern::CCSprite::create((m_sJsonPath + fileName).c_str());
        if (sprite == nullptr)
        {
            CCLog("create sprite with file name : %s  failed.", fileName);
            return nullptr;
        }
    }
    else
    {
        sprite = lantern::CCSprite::create();
    }
    initNode(sprite, json);
    // Flipping exists on sprites but not on plain nodes, hence its place here and not in initNode.
    if (helper()->getBooleanValue_json(json, FLIPX))
        sprite->setFlipX(true);
    if (helper()->getBooleanValue_json(json, FLIPY))
        sprite->setFlipY(true);
    return sprite;
}

// A missing plist name or a failed creation gives null, which loadNode reports.
CCNode* NodeReader::loadParticle(const rapidjson::Value& json, CCNode* parent)
{
    (void)parent;
    const char* plist = helper()->getStringValue_json(json, PLIST_FILE);
    if (plist == nullptr)
        return nullptr;
    CCNode* particle = lantern::CCParticleSystemQuad::create(plist);
    if (particle == nullptr)
        return nullptr;
    initNode(particle, json);
    return particle;
}

// Leaves the parent unused, since loadNode wraps the finished widget in a touch group itself.
CCNode* NodeReader::loadWidget(const rapidjson::Value& json, CCNode* parent)
{
    (void)parent;
    // Deleted however the read ends: a damaged file's assertion unwinds.
    std::unique_ptr<lantern::extension::WidgetPropertiesReader0300> reader(
        new lantern::extension::WidgetPropertiesReader0300());
    lantern::ui::Widget* widget = reader->widgetFromJsonDictionary(json);
    // The properties reader is needed for the conversion only and is gone before the common
    // options are applied.
    reader.reset();
    if (widget == nullptr)
        return nullptr;
    initNode(widget, json);
    return widget;
}

}  // namespace timeline
}  // namespace studio
