/*
 * Turns a scene entry into a visible node and ties that node to the component's owner. serialize
 * resolves the entry's paths, lets nodeFromFile (resource type 0) or frameSprite (type 1) build
 * the node by class name and file kind, and hands the result to setNode. onEnter and onExit then
 * add the held node to the owner and remove it. The node therefore has to be set before onEnter,
 * which does nothing without one.
 */
#include "extensions/Studio/Components/CCComRender.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "base_nodes/CCNode.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/animation/CCArmatureAnimation.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/Components/ComponentEntry.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

NS_CC_EXT_BEGIN

namespace {

// Binary positions in a render entry.
const int kFileData = 4;
const int kSelectedMovement = 6;
const int kMembers = 7;

// The part from the last "." on, upper-cased; the whole path when it has no ".".
std::string upperExtension(const std::string& path)
{
    // "ui/Hero.ExportJson" gives ".EXPORTJSON", so callers can compare extensions whatever case
    // the file name uses.
    const std::string::size_type dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? path : path.substr(dot);
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

bool contains(const std::string& text, const char* part)
{
    // Unlike upperExtension this is case-sensitive: "hero.png" contains ".png", "HERO.PNG" does
    // not.
    return text.find(part) != std::string::npos;
}

}  // namespace

CCComRender::CCComRender() { m_strName = "CCComRender"; }

CCComRender::CCComRender(CCNode* node, const char* comName)
{
    m_pRender.set(this, node, "CCComRender::create");
    setName(comName);
}

CCComRender::~CCComRender() { m_pRender.reset(); }

CCComRender* CCComRender::create()
{
    return ccCreateIfInit<CCComRender>([](CCComRender* p) { return p->init(); });
}

CCComRender* CCComRender::create(CCNode* pNode, const char* comName)
{
    // The unique_ptr deletes the component if init fails. After autorelease the pool owns the
    // reference, so release only gives up the pointer without deleting.
    std::unique_ptr<CCComRender> ret(new CCComRender(pNode, comName));
    if (!ret->init())
        return nullptr;
    ret->autorelease();
    return ret.release();
}

CCObject* CCComRender::createInstance()
{
    return create();
}

void CCComRender::onEnter()
{
    if (m_pOwner && m_pRender != nullptr)
        m_pOwner->addChild(m_pRender);
}

void CCComRender::onExit()
{
    // The node leaves the owner but stays held in m_pRender, so a later onEnter can add the same
    // node again. Cleanup also stops its running actions and scheduled callbacks.
    if (m_pOwner && m_pRender != nullptr)
        m_pOwner->removeChild(m_pRender, true);
}

CCNode* CCComRender::getNode()
{
    return m_pRender;
}

// Changes only the held reference and not the owner's children, so set the node before onEnter
// adds it.
void CCComRender::setNode(CCNode* pNode) { m_pRender.set(this, pNode, "CCComRender::setNode"); }

bool CCComRender::serialize(void* r)
{
    ComponentEntry entry;
    if (!entry.read(static_cast<SerData*>(r), kFileData, kMembers))
        return false;
    // One of the two paths is enough to go on. An entry of type 0 with only a plist still ends in
    // false, since nodeFromFile matches nothing against an empty file path.
    const bool hasPath = entry.hasPath && !entry.path.empty();
    const bool hasPlist = entry.hasPlist && !entry.plist.empty();
    if (!hasPath && !hasPlist)
        return false;
    // Set before the build, so the new name stays even when no node comes out of it.
    setName(entry.componentName().c_str());

    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string filePath = hasPath ? files->fullPathForFilename(entry.path.c_str()) : std::string();
    const std::string plistPath = hasPlist ? files->fullPathForFilename(entry.plist.c_str()) : std::string();

    CCNode* node = nullptr;
    // Any other resource type leaves node null and the entry fails.
    if (entry.resourceType == 0)
        node = nodeFromFile(entry, filePath);
    else if (entry.resourceType == 1)
        node = frameSprite(entry, filePath, plistPath);
    // Returning here keeps the node held so far; only a successful build replaces it.
    if (node == nullptr)
        return false;
    setNode(node);
    return true;
}

CCNode* CCComRender::nodeFromFile(const ComponentEntry& entry, const std::string& filePath)
{
    const std::string& cls = entry.className;
    // Class and file kind must agree. A mismatch falls through to the checks below and ends in
    // null: a "CCSprite" with "hero.jpg" matches none of them.
    if (cls == "CCSprite" && (contains(filePath, ".png") || contains(filePath, ".pvr.ccz")))
        return CCSprite::create(filePath.c_str());
    if (cls == "CCTMXTiledMap" && contains(filePath, ".tmx"))
        return CCTMXTiledMap::create(filePath.c_str());
    if (cls == "CCParticleSystemQuad" && contains(filePath, ".plist"))
    {
        CCParticleSystemQuad* particles = CCParticleSystemQuad::create(filePath.c_str());
        // A particle file can bring its own position; zero puts the system at the owner's origin
        // instead.
        if (particles != nullptr)
            particles->setPosition(ccp(0, 0));
        return particles;
    }
    const std::string ext = upperExtension(filePath);
    const bool json = ext == ".JSON" || ext == ".EXPORTJSON";
    const bool binary = ext == ".CSB";
    if (cls == "CCArmature")
    {
        if (json)
            return armatureFromJson(entry, filePath);
        if (binary)
            return armatureFromBinary(entry, filePath);
        return nullptr;
    }
    if (cls == "GUIComponent" && (json || binary))
        return widgetTree(filePath, binary);
    return nullptr;
}

CCNode* CCComRender::armatureFromJson(const ComponentEntry& entry, const std::string& filePath)
{
    rapidjson::Document doc;
    if (!readJson(filePath.c_str(), doc))
    {
        CCLog("read json file[%s] error!\n", filePath.c_str());
        return nullptr;
    }
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    // Only the first element of "armature_data" is used; without one there is no name to create an
    // armature by.
    if (h->getArrayCount_json(doc, "armature_data", 0) <= 0)
        return nullptr;
    const rapidjson::Value& first = h->getSubDictionary_json(doc, "armature_data", 0);
    const char* name = h->getStringValue_json(first, "name");
    // The file has to be registered first, because create looks the armature up by name in the
    // data manager. The name points into doc, which lives until this method returns.
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(filePath.c_str());
    CCArmature* armature = CCArmature::create(name);
    if (armature != nullptr)
        playSelectedMovement(entry, armature);
    return armature;
}

CCNode* CCComRender::armatureFromBinary(const ComponentEntry& entry, const std::string& filePath)
{
    unsigned long size = 0;
    // The array form of unique_ptr frees the file buffer on every return. Declared before loader,
    // it is also destroyed after it.
    std::unique_ptr<unsigned char[]> bytes(CCFileUtils::sharedFileUtils()->getFileData(filePath.c_str(), "rb", &size));
    // Besides a missing or empty file, one that starts with a zero byte is refused before the
    // loader sees it.
    if (!bytes || size == 0 || bytes[0] == 0)
        return nullptr;
    CocoLoader loader;
    if (!loader.ReadCocoBinBuff(reinterpret_cast<char*>(bytes.get()), size))
        return nullptr;
    stExpCocoNode* root = loader.GetRootCocoNode();
    if (root == nullptr || root->GetType(&loader) != 3)
        return nullptr;
    CCArmature* built = nullptr;
    stExpCocoNode* members = root->GetChildArray(&loader);
    // The binary tree is searched by comparing member names one by one. The loops do not stop at a
    // match, so if several names yield an armature, the last one built is returned.
    for (int i = 0; i < root->GetChildNum(); ++i)
    {
        stExpCocoNode& member = members[i];
        // The check for at least one child guards the access to the first element below.
        if (std::strcmp(member.GetName(&loader), "armature_data") != 0 || member.GetChildNum() < 1)
            continue;
        // Takes the first element only, as the JSON variant does with index 0.
        stExpCocoNode* first = member.GetChildArray(&loader);
        stExpCocoNode* fields = first->GetChildArray(&loader);
        for (int j = 0; j < first->GetChildNum(); ++j)
        {
            if (std::strcmp(fields[j].GetName(&loader), "name") != 0)
                continue;
            const char* name = fields[j].GetValue(&loader);
            if (name[0] == '\0')
                continue;
            // Registration comes before creation here too, and only once a non-empty name has been
            // found.
            CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(filePath.c_str());
            CCArmature* armature = CCArmature::create(name);
            if (armature == nullptr)
                continue;
            playSelectedMovement(entry, armature);
            built = armature;
        }
    }
    return built;
}

void CCComRender::playSelectedMovement(const ComponentEntry& entry, CCArmature* armature)
{
    // Stays empty when the entry names no movement, and the armature is then left without one
    // playing. Binary entries hold the name at a fixed position, JSON entries under a key that may
    // be absent.
    std::string movement;
    if (entry.binary)
    {
        movement = entry.binaryText(kSelectedMovement);
    }
    else if (const char* selected = DictionaryHelper::shareHelper()->getStringValue_json(*entry.json,
                                                                                          "selectedactionname"))
    {
        movement = selected;
    }
    CCArmatureAnimation* animation = armature->getAnimation();
    if (movement.empty() || animation == nullptr)
        return;
    // The last argument, 10000, equals TWEEN_NONE in CCTweenType.
    animation->play(movement.c_str(), -1, -1, -1, 10000);
}

CCNode* CCComRender::widgetTree(const std::string& filePath, bool binary)
{
    // The group is the node that gets returned, with the widget inside it. If the widget file
    // cannot be loaded, the group comes back empty and serialize still counts it as built.
    ui::TouchGroup* group = ui::TouchGroup::create();
    if (group == nullptr)
        return nullptr;
    GUIReader* reader = GUIReader::shareReader();
    ui::Widget* widget =
        binary ? reader->widgetFromBinaryFile(filePath.c_str()) : reader->widgetFromJsonFile(filePath.c_str());
    if (widget != nullptr)
        group->addWidget(widget);
    return group;
}

CCNode* CCComRender::frameSprite(const ComponentEntry& entry, const std::string& filePath,
                                 const std::string& plistPath)
{
    if (entry.className != "CCSprite")
        return nullptr;
    // The image is expected beside the plist under the same base name: "ui/icons.plist" leads to
    // "ui/icons.png".
    const std::string::size_type at = plistPath.find(".plist");
    if (at == std::string::npos)
        return nullptr;
    const std::string imagePath = plistPath.substr(0, at) + ".png";
    // Loads the frames into the shared cache, which must happen before the sprite is created,
    // since the next line finds its frame there by name.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plistPath.c_str(), imagePath.c_str());
    // For this resource type the path serves as the name of a frame, not as an image file to open.
    return CCSprite::createWithSpriteFrameName(filePath.c_str());
}

bool CCComRender::readJson(const char* pszFileName, rapidjson::Document& doc)
{
    // Checked first because the file utilities and the string conversion need a real C string.
    if (pszFileName == nullptr)
        return false;
    return ComponentEntry::readJsonFile(CCFileUtils::sharedFileUtils()->fullPathForFilename(pszFileName), doc);
}

NS_CC_EXT_END
