#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCNODEREADER_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCNODEREADER_H

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"

namespace lantern {
class CCDictionary;
class CCNode;
}  // namespace lantern

namespace studio {
namespace timeline {

/**
 * Builds the node tree of a timeline node file: plain nodes, sprites, particle systems,
 * nested node files and UI widgets, each set up from its options and given a
 * `TimelineActionData` with its action tag. Reading a file also loads its action into the
 * action timeline cache.
 */
class NodeReader : public lantern::CCObject
{
public:
    static const char* TEXTURES;
    static const char* TEXTURES_PNG;
    static const char* NODE;
    static const char* NODETYPE;
    static const char* OPTIONS;
    static const char* CHILDREN;
    static const char* X;
    static const char* Y;
    static const char* SCALE_X;
    static const char* SCALE_Y;
    static const char* ROTATION;
    static const char* ROTATION_SKEW_X;
    static const char* SKEW_X;
    static const char* SKEW_Y;
    static const char* ANCHOR_X;
    static const char* ANCHOR_Y;
    static const char* ALPHA;
    static const char* RED;
    static const char* GREEN;
    static const char* BLUE;
    static const char* ZORDER;
    static const char* TAG;
    static const char* ACTION_TAG;
    static const char* VISIBLE;
    static const char* FILE_PATH;
    static const char* FLIPX;
    static const char* FLIPY;
    static const char* PLIST_FILE;

    static const char* ClassName_Node;
    static const char* ClassName_Sprite;
    static const char* ClassName_Particle;
    static const char* ClassName_Button;
    static const char* ClassName_CheckBox;
    static const char* ClassName_ImageView;
    static const char* ClassName_LabelAtlas;
    static const char* ClassName_LabelBMFont;
    static const char* ClassName_Text;
    static const char* ClassName_LoadingBar;
    static const char* ClassName_Slider;
    static const char* ClassName_Layout;
    static const char* ClassName_ScrollView;
    static const char* ClassName_ListView;
    static const char* ClassName_PageView;
    static const char* ClassName_Widget;
    static const char* ClassName_Panel;
    static const char* ClassName_Label;
    static const char* ClassName_TextField;

    static NodeReader* getInstance();
    static void destroyInstance();
    /** The shared instance when one exists, without making one. */
    static NodeReader* existingInstance() { return _sharedNodeReader; }

    NodeReader();
    virtual ~NodeReader();

    void purge();
    void init();

    /** The root node of the file, or null. The file's directory becomes the JSON path when
     *  recording is on. */
    lantern::CCNode* createNode(const std::string& fileName);
    lantern::CCNode* loadNodeWithFile(const std::string& fileName);
    /** Null when the document does not parse. */
    lantern::CCNode* loadNodeWithContent(const std::string& content);
    lantern::CCNode* loadNode(const rapidjson::Value& json, lantern::CCNode* parent = nullptr);
    /** Applies the options common to every node. */
    void initNode(lantern::CCNode* node, const rapidjson::Value& json);
    bool isUiWidget(const std::string& type);

    void setRecordJsonPath(bool record) { m_bRecordJsonPath = record; }
    bool isRecordJsonPath() const { return m_bRecordJsonPath; }
    void setJsonPath(const std::string& jsonPath) { m_sJsonPath = jsonPath; }
    std::string getJsonPath() const { return m_sJsonPath; }

    lantern::CCNode* loadSimpleNode(const rapidjson::Value& json, lantern::CCNode* parent);
    lantern::CCNode* loadSprite(const rapidjson::Value& json, lantern::CCNode* parent);
    lantern::CCNode* loadParticle(const rapidjson::Value& json, lantern::CCNode* parent);
    lantern::CCNode* loadWidget(const rapidjson::Value& json, lantern::CCNode* parent);

protected:

    static NodeReader* _sharedNodeReader;

    lantern::CCOwned<lantern::CCDictionary> m_pFuncs{this};
    bool m_bRecordJsonPath;
    std::string m_sJsonPath;
    /** Full paths of the node files being read, outermost first. */
    std::vector<std::string> m_vFilesBeingRead;
};

}  // namespace timeline
}  // namespace studio

#endif
