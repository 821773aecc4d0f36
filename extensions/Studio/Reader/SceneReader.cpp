/*
 * Builds a node tree from a scene file, choosing the JSON or binary path by file extension. For a
 * nested object the components are created first, because a render component may supply the node
 * itself; the node then gets its properties and components, and its child objects are built
 * beneath it recursively. Triggers are parsed once the tree stands. The reader remembers the
 * latest root for tag searches without owning it, and root and reader clear their links to each
 * other when either is destroyed.
 */
#include "extensions/Studio/Reader/SceneReader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "LanternAudio/SimpleAudioEngine.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "extensions/Studio/Components/CCComAttribute.h"
#include "extensions/Studio/Components/CCComAudio.h"
#include "extensions/Studio/Components/CCComController.h"
#include "extensions/Studio/Components/CCComRender.h"
#include "extensions/Studio/Components/ComponentEntry.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/SerData.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "extensions/Studio/Trigger/TriggerMng.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "support/component/CCComponent.h"

NS_CC_EXT_BEGIN

namespace {

// Member positions of the binary form.
const int kRootGameObjects = 11;
// Positions count from 0, and the root's lists sit elsewhere than those of a nested object.
// Component lists and class names are also checked by name after the fetch; the game object lists
// are taken by position alone.
const int kRootComponents = 15;
const int kObjectClassName = 1;
const int kObjectGameObjects = 12;
const int kObjectComponents = 13;
const int kComponentClassName = 1;

// The member at that position of a member list, or null past its end.
stExpCocoNode* memberAt(stExpCocoNode* members, int count, int position)
{
    return (members != nullptr && position < count) ? members + position : nullptr;
}

bool isNamed(CocoLoader* loader, stExpCocoNode* node, const char* name)
{
    // Null counts as not named, so a result of memberAt can be passed straight in.
    return node != nullptr && std::strcmp(node->GetName(loader), name) == 0;
}

float toFloat(const char* text)
{
    // Text that does not start with a number gives 0, and anything after the number is ignored.
    return static_cast<float>(std::strtod(text, nullptr));
}

int toInt(const char* text)
{
    return ComponentEntry::toInt(text);
}

// Whole file contents, or null for a missing, empty or NUL-led file.
unsigned char* readWholeFile(const char* fileName, const char* mode, unsigned long* size)
{
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(fileName);
    *size = 0;
    unsigned char* data = files->getFileData(fullPath.c_str(), mode, size);
    // The size is tested first, so that the first byte is read only when there is one. A leading
    // NUL refuses binary scenes as well as JSON ones. The caller owns what is returned and frees
    // it with delete[].
    if (data != nullptr && (*size == 0 || data[0] == 0))
    {
        delete[] data;
        data = nullptr;
    }
    return data;
}

}  // namespace

// A scene's root: tells the reader that built it when it goes away.
class SceneReader::RootNode : public CCNode
{
public:
    SceneReader* owner = nullptr;  // back-pointer: cleared by SceneReader::setRootNode and the reader's destructor
    ~RootNode() override
    {
        // While owner is set, the reader's _rootNode is this very node, because setRootNode clears
        // the owner of a root it replaces. Clearing the pointer here keeps getNodeByTag from
        // reaching a destroyed scene.
        if (owner != nullptr)
            owner->_rootNode = nullptr;
    }
};

SceneReader* SceneReader::_sharedReader = nullptr;

SceneReader::SceneReader()
    : _rootNode(nullptr)
{
    ObjectFactory* factory = ObjectFactory::getInstance();
    factory->registerType(ObjectFactory::TInfo("CCComAttribute", &CCComAttribute::createInstance));
    factory->registerType(ObjectFactory::TInfo("CCComRender", &CCComRender::createInstance));
    factory->registerType(ObjectFactory::TInfo("CCComAudio", &CCComAudio::createInstance));
    factory->registerType(ObjectFactory::TInfo("CCComController", &CCComController::createInstance));
}

SceneReader::~SceneReader()
{
    // A scene may outlive the reader; without this its root would later write into the deleted
    // reader.
    setRootNode(nullptr);
}

SceneReader* SceneReader::sharedSceneReader()
{
    if (_sharedReader == nullptr)
        _sharedReader = new SceneReader();
    return _sharedReader;
}

const char* SceneReader::sceneReaderVersion()
{
    return "1.2.0.0";
}

void SceneReader::setRootNode(CCNode* root)
{
    // The casts hold because the callers pass either null or a node from newRootNode; a plain
    // CCNode here would be undefined behaviour. The old root is unlinked first, or its later
    // destruction would wipe the pointer to the new one.
    if (RootNode* old = static_cast<RootNode*>(_rootNode))
        old->owner = nullptr;
    _rootNode = root;
    if (RootNode* now = static_cast<RootNode*>(_rootNode))
        now->owner = this;
}

CCNode* SceneReader::newRootNode()
{
    // The unique_ptr deletes the node if init fails. After autorelease the pool holds the
    // reference, so release hands out a pointer the caller does not own and must retain, or add to
    // a parent, to keep.
    std::unique_ptr<RootNode> node(new RootNode());
    if (!node->init())
        return nullptr;
    node->autorelease();
    return node.release();
}

CCNode* SceneReader::createNodeWithSceneFile(const char* pszFileName, AttachComponentType attachComponent)
{
    if (pszFileName == nullptr)
        return nullptr;
    // Takes the text from the last dot on, dot included, and upper-cases it: level.json gives
    // .JSON. A name without a dot gives an empty extension and ends at the log line below.
    const char* dot = std::strrchr(pszFileName, '.');
    std::string extension = dot != nullptr ? dot : "";
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    unsigned long size = 0;
    if (extension == ".JSON")
    {
        std::unique_ptr<unsigned char[]> data(readWholeFile(pszFileName, "r", &size));
        if (!data)
            return nullptr;
        rapidjson::Document doc;
        const bool parsed = DictionaryHelper::parseJson(doc, reinterpret_cast<const char*>(data.get()), size);
        data.reset();
        if (!parsed)
            return nullptr;
        // The null parent makes createObject build a RootNode, as setRootNode requires. If the
        // root's class is not CCNode the result is null, and the reader forgets its former root.
        setRootNode(createObject(doc, nullptr, attachComponent));
        // Runs after setRootNode, so getNodeByTag already searches the new scene.
        TriggerMng::getInstance()->parse(doc);
        return _rootNode;
    }
    if (extension == ".CSB")
    {
        std::unique_ptr<unsigned char[]> data(readWholeFile(pszFileName, "rb", &size));
        if (!data)
            return nullptr;
        CocoLoader loader;
        if (!loader.ReadCocoBinBuff(reinterpret_cast<char*>(data.get()), size))
            return nullptr;
        stExpCocoNode* root = loader.GetRootCocoNode();
        // An object with at least one child is required, so the member array taken below is not
        // null. The root's class name is not looked at here, unlike on the JSON path.
        if (root->GetType(&loader) != 3 || root->GetChildNum() == 0)
            return nullptr;
        CCNode* rootNode = newRootNode();
        if (rootNode == nullptr)
            return nullptr;
        // Linked before the children are built, so the reader already knows the root while its
        // objects and components are created.
        setRootNode(rootNode);

        stExpCocoNode* members = root->GetChildArray(&loader);
        const int count = root->GetChildNum();
        Components components;
        CCComRender* render = nullptr;
        stExpCocoNode* list = memberAt(members, count, kRootComponents);
        if (isNamed(&loader, list, "components"))
            createBinaryComponents(&loader, list, components, render);
        setPropertyFromBinary(&loader, root, rootNode);
        for (CCComponent* com : components)
            rootNode->addComponent(com);
        if (stExpCocoNode* objects = memberAt(members, count, kRootGameObjects))
        {
            // Null when the list is empty, but then the child count is 0 and the loop does not
            // run.
            stExpCocoNode* children = objects->GetChildArray(&loader);
            for (int i = 0; i < objects->GetChildNum(); ++i)
                createObject(&loader, children + i, rootNode, attachComponent);
        }
        TriggerMng::getInstance()->parse(&loader, members);
        return rootNode;
    }
    CCLog("read json file extension [%s] error!\n", pszFileName);
    return nullptr;
}

void SceneReader::takeComponent(CCObject* created, const void* serData, Components& components,
                                CCComRender*& render)
{
    // The cast yields null both for no object and for one that is no component. The serialized
    // record lives on the caller's stack, so serialize must not keep its address. A component that
    // fails to read it is left out.
    CCComponent* com = dynamic_cast<CCComponent*>(created);
    if (com == nullptr || !com->serialize(const_cast<void*>(serData)))
        return;
    // A render component is set aside, since nodeForObject decides whether it gives up its node or
    // is attached like the others. If an object lists several, the last one counts.
    if (CCComRender* r = dynamic_cast<CCComRender*>(com))
        render = r;
    else
        components.push_back(com);
}

CCNode* SceneReader::nodeForObject(CCNode* parent, CCComRender* render, AttachComponentType attachComponent,
                                   Components& components)
{
    CCNode* node = nullptr;
    // In this branch the render component's node becomes the object's node and the component
    // itself is not attached. Otherwise, with ATTACH_EMPTY_NODE or no node to take, the object
    // gets an empty node and the render component joins the list, keeping its node.
    if (render != nullptr && render->getNode() != nullptr && attachComponent != ATTACH_EMPTY_NODE)
    {
        // The component may hold the node's last reference: keep it through the hand-over.
        node = render->getNode();
        node->retain();
        render->setNode(nullptr);
        node->autorelease();
    }
    else
    {
        node = CCNode::create();
        if (render != nullptr)
            components.push_back(render);
    }
    // The node joins its parent here, so callers building nested objects need not add the returned
    // node again.
    parent->addChild(node);
    return node;
}

CCNode* SceneReader::createObject(const rapidjson::Value& dict, CCNode* parent, AttachComponentType attachComponent)
{
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    const char* className = helper->getStringValue_json(dict, "classname");
    // An object of another class is skipped together with everything below it.
    if (className == nullptr || std::strcmp(className, "CCNode") != 0)
        return nullptr;

    // Only a root gets its node now; a nested object waits until its components are read, as one
    // of them may bring the node.
    CCNode* gb = parent == nullptr ? newRootNode() : nullptr;
    Components components;
    CCComRender* render = nullptr;
    const int count = helper->getArrayCount_json(dict, "components", 0);
    for (int i = 0; i < count; ++i)
    {
        const rapidjson::Value& entry = helper->getSubDictionary_json(dict, "components", i);
        // The lookup gives the null value for a null entry too, so such an entry ends the list,
        // while one without a classname is merely skipped.
        if (!helper->checkObjectExist_json(entry))
            break;
        const char* comName = helper->getStringValue_json(entry, "classname");
        if (comName == nullptr)
            continue;
        SerData data;
        data._jsonValue = &entry;
        takeComponent(ObjectFactory::getInstance()->createComponent(comName), &data, components, render);
    }

    // Must precede the attaching loop below, because it may append the render component to the
    // list. For a root this step is skipped, so attachComponent takes effect from its children
    // down.
    if (parent != nullptr)
        gb = nodeForObject(parent, render, attachComponent, components);
    if (gb == nullptr)
        return nullptr;
    setPropertyFromJsonDict(dict, gb);
    for (CCComponent* com : components)
        gb->addComponent(com);

    // The children attach themselves to gb through nodeForObject, so their return values are not
    // needed. parseJson's depth limit bounds the recursion.
    const int children = helper->getArrayCount_json(dict, "gameobjects", 0);
    for (int i = 0; i < children; ++i)
    {
        const rapidjson::Value& child = helper->getSubDictionary_json(dict, "gameobjects", i);
        if (!helper->checkObjectExist_json(child))
            break;
        createObject(child, gb, attachComponent);
    }
    return gb;
}

// Writes all these properties, using the default for an absent member. A node taken over from a
// render component therefore loses its own position, scale, tag and so on, whereas
// setPropertyFromBinary leaves alone what the file does not mention.
void SceneReader::setPropertyFromJsonDict(const rapidjson::Value& dict, CCNode* node)
{
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    const float x = helper->getFloatValue_json(dict, "x", 0.0f);
    const float y = helper->getFloatValue_json(dict, "y", 0.0f);
    node->setPosition(ccp(x, y));
    node->setVisible(helper->getIntValue_json(dict, "visible", 1) != 0);
    node->setTag(helper->getIntValue_json(dict, "objecttag", -1));
    node->setZOrder(helper->getIntValue_json(dict, "zorder", 0));
    node->setScaleX(helper->getFloatValue_json(dict, "scalex", 1.0f));
    node->setScaleY(helper->getFloatValue_json(dict, "scaley", 1.0f));
    node->setRotation(helper->getFloatValue_json(dict, "rotation", 0.0f));
}

void SceneReader::createBinaryComponents(CocoLoader* pCocoLoader, stExpCocoNode* pList, Components& components,
                                         CCComRender*& render)
{
    stExpCocoNode* entries = pList->GetChildArray(pCocoLoader);
    for (int i = 0; i < pList->GetChildNum(); ++i)
    {
        stExpCocoNode* members = entries[i].GetChildArray(pCocoLoader);
        const int count = entries[i].GetChildNum();
        // Entries without members are passed over, so members is not null from here on.
        if (count == 0)
            continue;
        stExpCocoNode* classNode = memberAt(members, count, kComponentClassName);
        if (classNode != nullptr)
            CCLogDebug("classname = %s", classNode->GetValue(pCocoLoader));
        if (!isNamed(pCocoLoader, classNode, "classname"))
            continue;
        SerData data;
        // The record gets the entry's member list and its length, not the entry node. All three
        // values point into the loader's data and are good only while it is bound.
        data._cocoNode = members;
        data._cocoCount = count;
        data._cocoLoader = pCocoLoader;
        takeComponent(ObjectFactory::getInstance()->createComponent(classNode->GetValue(pCocoLoader)), &data,
                      components, render);
    }
}

CCNode* SceneReader::createObject(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode, CCNode* parent,
                                  AttachComponentType attachComponent)
{
    stExpCocoNode* members = pCocoNode->GetChildArray(pCocoLoader);
    const int count = pCocoNode->GetChildNum();
    stExpCocoNode* classNode = memberAt(members, count, kObjectClassName);
    // The name test also covers a missing node and comes first, so GetValue is not called on null.
    if (!isNamed(pCocoLoader, classNode, "classname")
        || std::strcmp(classNode->GetValue(pCocoLoader), "CCNode") != 0)
        return nullptr;

    Components components;
    CCComRender* render = nullptr;
    stExpCocoNode* list = memberAt(members, count, kObjectComponents);
    if (isNamed(pCocoLoader, list, "components"))
        createBinaryComponents(pCocoLoader, list, components, render);

    // The parent must not be null, since it is used at once; the root is built in
    // createNodeWithSceneFile instead. As on the JSON path, this comes before the attaching loop
    // because it may add to the list.
    CCNode* gb = nodeForObject(parent, render, attachComponent, components);
    setPropertyFromBinary(pCocoLoader, pCocoNode, gb);
    for (CCComponent* com : components)
        gb->addComponent(com);

    if (stExpCocoNode* objects = memberAt(members, count, kObjectGameObjects))
    {
        stExpCocoNode* children = objects->GetChildArray(pCocoLoader);
        // The depth limit the loader enforces when binding also bounds this recursion.
        for (int i = 0; i < objects->GetChildNum(); ++i)
            createObject(pCocoLoader, children + i, gb, attachComponent);
    }
    return gb;
}

void SceneReader::setPropertyFromBinary(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode, CCNode* node)
{
    stExpCocoNode* members = pCocoNode->GetChildArray(pCocoLoader);
    // Properties are matched by name, so their order in the file is free and a repeated one takes
    // its last value. Members with other names, such as the component list, match no branch and
    // are ignored.
    for (int i = 0; i < pCocoNode->GetChildNum(); ++i)
    {
        const char* key = members[i].GetName(pCocoLoader);
        const char* value = members[i].GetValue(pCocoLoader);
        if (std::strcmp(key, "x") == 0)
            node->setPositionX(toFloat(value));
        else if (std::strcmp(key, "y") == 0)
            node->setPositionY(toFloat(value));
        else if (std::strcmp(key, "visible") == 0)
            node->setVisible(toInt(value) != 0);
        else if (std::strcmp(key, "objecttag") == 0)
            node->setTag(toInt(value));
        else if (std::strcmp(key, "zorder") == 0)
            node->setZOrder(toInt(value));
        else if (std::strcmp(key, "scalex") == 0)
            node->setScaleX(toFloat(value));
        else if (std::strcmp(key, "scaley") == 0)
            node->setScaleY(toFloat(value));
        else if (std::strcmp(key, "rotation") == 0)
            node->setRotation(toFloat(value));
    }
}

CCNode* SceneReader::getNodeByTag(int nTag)
{
    if (_rootNode == nullptr)
        return nullptr;
    // The root is tested here because nodeByTag looks only at descendants of the node it is given.
    if (_rootNode->getTag() == nTag)
        return _rootNode;
    return nodeByTag(_rootNode, nTag);
}

CCNode* SceneReader::nodeByTag(CCNode* parent, int nTag)
{
    CCArray* children = parent->getChildren();
    if (children == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < children->count(); ++i)
    {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (child->getTag() == nTag)
            return child;
        // Searches a child's whole subtree before its next sibling, so with duplicate tags a
        // grandchild under the first child wins over the second child.
        if (CCNode* found = nodeByTag(child, nTag))
            return found;
    }
    return nullptr;
}

void SceneReader::purge()
{
    DictionaryHelper::purgeDictionaryHelper();
    TriggerMng::destroyInstance();
    LanternAudio::SimpleAudioEngine::end();
    // The destructor unlinks the current root, so a scene still in use stays valid. The reader
    // made by the next sharedSceneReader call knows no root, and its getNodeByTag returns null
    // until a scene is loaded.
    delete _sharedReader;
    _sharedReader = nullptr;
}

NS_CC_EXT_END
