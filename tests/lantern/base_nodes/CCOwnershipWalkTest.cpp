/*
 * Tests the walk that follows owning references between objects, and the setters that consult it
 * before keeping one. Tables of small cases build an object graph, then check that a reference
 * closing a ring is refused with one log line, that the walk reaches what each owner holds, and
 * that its depth, count and cost stay bounded. Most cases go through expectEachLeavesNothing,
 * which drains the autorelease pool after each case and compares object counts at the end. A case
 * that makes process-wide objects therefore has to run once before those counts are taken.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionEase.h"
#include "actions/CCAnimate.h"
#include "actions/CCCallFunc.h"
#include "actions/CCCardinalSplineTo.h"
#include "actions/CCDelayTime.h"
#include "actions/CCRepeat.h"
#include "actions/CCRepeatForever.h"
#include "actions/CCReverseTime.h"
#include "actions/CCSequence.h"
#include "actions/CCSpawn.h"
#include "actions/CCSpeed.h"
#include "actions/CCTargetedAction.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObjectCensus.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCPointArray.h"
#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBKeyframe.h"
#include "extensions/CCBReader/CCBSequence.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCControlExtension/CCControlSlider.h"
#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"
#include "extensions/Studio/Action/ActionNode.h"
#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCTimeLine.h"
#include "extensions/Studio/ActionTimeline/CCVisibleFrame.h"
#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/CCBone.h"
#include "extensions/Studio/Armature/animation/CCTween.h"
#include "extensions/Studio/Armature/display/CCDecorativeDisplay.h"
#include "extensions/Studio/Armature/display/CCDisplayManager.h"
#include "extensions/Studio/Components/CCComRender.h"
#include "extensions/Studio/GUI/System/UITouchGroup.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichElementCustomNode.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichText.h"
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/CCPhysicsShape.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "layers_scenes_transitions_nodes/CCLayerMultiplex.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransitionFade.h"
#include "menu_nodes/CCMenuItemToggle.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCProgressTimer.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::extension::CCArmature;
using lantern::extension::CCArmatureAnimation;
using lantern::extension::CCBone;
using lantern::extension::CCDisplayManager;
using studio::timeline::ActionTimeline;
using studio::timeline::Timeline;

namespace {

// The tail of the line a setter logs. The tests put the setter's name and ": " in front of it, so
// the text has to match the log word for word.
const char* const kRingLine = "refused, it would close a ring of owning references";

// Picks the captured lines that contain "refused", which covers the ring line as well as the lines
// that name a bound. Other log output is passed over, so a case may log something else without
// upsetting the count of refusals.
std::vector<std::string> refusalsIn(test::StdoutCapture& out)
{
    std::vector<std::string> refusals;
    for (const std::string& line : out.lines())
    {
        if (line.find("refused") != std::string::npos)
            refusals.push_back(line);
    }
    return refusals;
}

// A chain of `nodes` nodes, each the user object of the one before, built from its head (each
// link's walk starts at a node that owns nothing); its head.
CCNode* userObjectChain(int nodes)
{
    // A chain of n nodes has n - 1 references, so userObjectChain(1) is a lone node. The nodes are
    // autoreleased: until the pool drains it holds them too, afterwards each lives only through
    // the one before it.
    CCNode* head = CCNode::create();
    CCNode* last = head;
    for (int i = 1; i < nodes; ++i)
    {
        CCNode* next = CCNode::create();
        last->setUserObject(next);
        last = next;
    }
    return head;
}

// A sequence folded from an array of `actions` delays: `actions` - 1 levels of inner actions.
CCSequence* foldedSequence(unsigned int actions)
{
    // With 200 actions the result is 199 levels deep. The delays last no time, as the tests look
    // at how the actions nest and never run them.
    CCArray* delays = CCArray::createWithCapacity(actions);
    for (unsigned int i = 0; i < actions; ++i)
        delays->addObject(CCDelayTime::create(0.0f));
    return CCSequence::create(delays);
}

// The frame of a new animation of one frame (the animation keeps a copy of the frame it is
// given).
CCAnimationFrame* frameOfNewAnimation(CCAnimation** animation)
{
    // Made with no sprite frame, one delay unit and no user info, so a test that later finds the
    // user info null knows that its own setter call was refused.
    CCAnimationFrame* made = new CCAnimationFrame();
    made->autorelease();
    made->initWithSpriteFrame(nullptr, 1, nullptr);
    *animation = CCAnimation::create(CCArray::createWithObject(made), 0.1f, 1);
    // The frame is read back from the animation because `made` is not the object the animation
    // owns. User info set on `made` would lie outside the animation and could close no ring
    // through it.
    return static_cast<CCAnimationFrame*>((*animation)->getFrames()->objectAtIndex(0));
}

// A frame of a new animation, and a sequence that runs the animation after a delay: the
// sequence owns the frame through its inner actions.
CCAnimationFrame* frameUnder(CCSequence** sequence)
{
    // The path from the sequence to the returned frame runs sequence, animate, animation, array of
    // frames, frame. The tests close rings by giving that frame user info which leads back to an
    // object above it.
    CCAnimation* animation = nullptr;
    CCAnimationFrame* frame = frameOfNewAnimation(&animation);
    *sequence = CCSequence::createWithTwoActions(CCDelayTime::create(1.0f), CCAnimate::create(animation));
    return frame;
}

// A dictionary of one object.
CCDictionary* dictionaryOf(CCObject* object)
{
    // A reference held through this dictionary is two steps long, owner to dictionary to object,
    // so a test that uses it also shows that the walk goes through containers.
    CCDictionary* dictionary = CCDictionary::create();
    dictionary->setObject(object, "object");
    return dictionary;
}

// Whether a new node refuses `object` as its user object.
bool refusesUserObject(CCObject* object)
{
    // The holder is new and nothing refers to it, so no ring can be closed here. A refusal can
    // then only come from what `object` itself owns, which is what the bound tests need.
    CCNode* holder = CCNode::create();
    holder->setUserObject(object);
    return holder->getUserObject() == nullptr;
}

// Gives each test an autorelease pool of its own, so that objects from create() live until the
// test drains or pops it, and holds the loop the table tests share.
class OwnershipWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The census is turned on ahead of any count a test takes, as the leak check compares two
        // sets of counts.
        CCObjectCensus::enable();
        CCPoolManager::sharedPoolManager()->push();
    }
    void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }
    // Empties the current pool without popping it, so a test can drain many times. An autoreleased
    // object that nobody retained is gone afterwards, so pointers to it must not be used past this
    // call.
    static void drain() { CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear(); }

    // Runs each case within a trace and a capture of the log, draining the pool after it; the
    // census ends where it began.
    template <typename Case, size_t N, typename Run>
    static void expectEachLeavesNothing(const Case (&cases)[N], Run run)
    {
        // Taken once before the first case. Whatever a case creates for the life of the process
        // has to exist by now, or it would show up as a difference at the end.
        const std::map<std::string, int> before = CCObjectCensus::counts();
        for (const Case& each : cases)
        {
            SCOPED_TRACE(each.what);
            // A capture for each case keeps the lines of one case out of the count of the next. It
            // lives until after the drain, so what destructors log is swallowed too.
            test::StdoutCapture out;
            // A fatal assertion inside `run` returns from that callable only, so the drain below
            // still happens and the next case starts with an empty pool.
            run(each, out);
            drain();
        }
        // The counts are compared once after the last case and outside the trace, so a leak is
        // reported by the census's own text and not by the name of a case. An empty string means
        // that the counts agree.
        EXPECT_EQ("", CCObjectCensus::difference(before, CCObjectCensus::counts()));
    }
};

// Every ring the setters used to let through (two kinds of owning reference in one ring) and a
// few more: the setter that would close it refuses it with one line of the one form, nothing
// changes, and once the pool drains every object made has gone again.
TEST_F(OwnershipWalkTest, EverySetterRefusesTheReferenceThatWouldCloseARing)
{
    // One row of the table. `setter` is the name expected in front of the ring line. `close` makes
    // all its objects anew on each call, because it runs twice: once to warm up and once under the
    // checks.
    struct Ring
    {
        const char* what;
        const char* setter;
        // Builds the objects, closes the ring and answers whether the closing reference was
        // refused (the state the setter would have changed is as it was).
        std::function<bool()> close;
    };
    // Each row first builds the part of the ring that is allowed and then makes the one call that
    // would close it. The earlier calls have to be accepted silently, since exactly one refusal is
    // expected for the whole row.
    const Ring rings[] = {
        {"a user object that takes its owner as a child", "CCNode::addChild",
         [] {
             // The two references are of different kinds: n owns m as its user object and m would
             // own n as a child. A check that looked at parents alone would not see this ring.
             CCNode* m = CCNode::create();
             CCNode* n = CCNode::create();
             n->setUserObject(m);
             m->addChild(n);
             return n->getParent() == nullptr && m->getChildrenCount() == 0;
         }},
        {"three user objects", "CCNode::setUserObject",
         [] {
             // The walk for the last call starts at a and goes through b to c, the node being set.
             // The first two calls start at nodes that own nothing and pass.
             CCNode* a = CCNode::create();
             CCNode* b = CCNode::create();
             CCNode* c = CCNode::create();
             a->setUserObject(b);
             b->setUserObject(c);
             c->setUserObject(a);
             return c->getUserObject() == nullptr;
         }},
        {"a bone shows the node whose user object it is", "CCDisplayManager::addDisplay",
         [] {
             // The ring would run bone, display manager, decorative display, n, bone. An empty
             // display list shows that no display was left behind for the refused node.
             CCBone* bone = CCBone::create("hand");
             CCNode* n = CCNode::create();
             n->setUserObject(bone);
             bone->addDisplay(n, 0);
             return bone->getDisplayManager()->getDecorativeDisplayList()->count() == 0;
         }},
        {"an armature's animation keeps the armature", "CCArmatureAnimation::setUserObject",
         [] {
             // An armature already owns its animation from create(), so one more reference from
             // the animation back is enough for a ring of two.
             CCArmature* a = CCArmature::create();
             a->getAnimation()->setUserObject(a);
             return a->getAnimation()->getUserObject() == nullptr;
         }},
        {"an animation keeping the armature it is given to", "CCArmature::setAnimation",
         [] {
             // This second animation is not yet owned by the armature, so it may keep the
             // armature. Only handing it over closes the ring, and the armature goes on with the
             // animation it had.
             CCArmature* a = CCArmature::create();
             CCArmatureAnimation* animation = CCArmatureAnimation::create(a);
             animation->setUserObject(a);
             a->setAnimation(animation);
             return a->getAnimation() != animation;
         }},
        {"a display manager showing the armature of the bone it is given to", "CCBone::setDisplayManager",
         [] {
             // The manager is made apart from the bone's own one, so showing the armature in it is
             // still allowed. Once the bone took it, the ring would be bone, manager, armature,
             // bone.
             CCArmature* a = CCArmature::create();
             CCBone* bone = CCBone::create("hand");
             a->addBone(bone, nullptr);
             CCDisplayManager* manager = CCDisplayManager::create(bone);
             manager->addDisplay(a, 0);
             bone->setDisplayManager(manager);
             return bone->getDisplayManager() != manager;
         }},
        {"a container holding a node above", "CCNode::setUserObject",
         [] {
             // The path back is child, dictionary, array, parent, child. The containers accept
             // their contents without a check of their own, so it is the setter on the node that
             // has to look through both of them.
             CCNode* parent = CCNode::create();
             CCNode* child = CCNode::create();
             parent->addChild(child);
             CCDictionary* box = CCDictionary::create();
             box->setObject(CCArray::createWithObject(parent), "list");
             child->setUserObject(box);
             return child->getUserObject() == nullptr;
         }},
        {"a stencil whose user object is its clipping node", "CCClippingNode::setStencil",
         [] {
             // The stencil owns the clipping node through its user object, so taking it as the
             // stencil would make a ring of two, although neither is a child of the other.
             CCClippingNode* clip = CCClippingNode::create();
             CCNode* stencil = CCNode::create();
             stencil->setUserObject(clip);
             clip->setStencil(stencil);
             return clip->getStencil() == nullptr;
         }},
        {"a sub-item whose child keeps the toggle", "CCMenuItemToggle::addSubItem",
         [] {
             // The way back to the toggle is two steps inside the item: the item owns `inner` as a
             // child, and `inner` owns the toggle. The refused item must not stay in the list of
             // sub-items.
             CCMenuItemToggle* toggle = CCMenuItemToggle::create();
             CCMenuItem* item = CCMenuItem::create();
             CCNode* inner = CCNode::create();
             item->addChild(inner);
             inner->setUserObject(toggle);
             toggle->addSubItem(item);
             return toggle->getSubItems()->count() == 0;
         }},
        {"a child armature whose animation keeps the bone", "CCBone::setChildArmature",
         [] {
             // The ring would be bone, sword, the sword's animation, bone. The walk from the sword
             // has to follow the animation, not just the sword's children.
             CCBone* bone = CCBone::create("hand");
             CCArmature* sword = CCArmature::create();
             sword->getAnimation()->setUserObject(bone);
             bone->setChildArmature(sword);
             return bone->getChildArmature() == nullptr;
         }},
        {"an armature shown by a bone taken out of its tree, still in its dictionary", "CCBone::setChildArmature",
         [] {
             CCArmature* armature = CCArmature::create();
             CCBone* bone = CCBone::create("hand");
             armature->addBone(bone, nullptr);
             // Leaving the tree does not take the bone out of the armature's dictionary, so the
             // armature still owns it. A walk over children alone would miss that reference and
             // let the ring close.
             bone->removeFromParentAndCleanup(true);
             bone->setChildArmature(armature);
             return bone->getChildArmature() == nullptr;
         }},
        {"a body bound to the world that takes it", "CCPhysicsWorld::addBody",
         [] {
             // The body holds the world as the node bound to it, and the world would hold the body
             // in its list.
             CCPhysicsWorld* world = CCPhysicsWorld::create(0, 0);
             CCPhysicsBody* body = CCPhysicsBody::create(world, 1, 1);
             body->bind(world);
             world->addBody(body);
             return world->getAllBodies()->count() == 0;
         }},
        {"a user object of the scene a transition goes to that keeps the transition", "CCNode::setUserObject",
         [] {
             // The transition owns the scene it goes to, the scene owns `inside` as a child, and
             // `inside` would own the transition. The walk begins at the transition and has to
             // read its scene member to get back.
             CCScene* scene = CCScene::create();
             CCNode* inside = CCNode::create();
             scene->addChild(inside);
             CCTransitionFade* fade = CCTransitionFade::create(1, scene);
             inside->setUserObject(fade);
             return inside->getUserObject() == nullptr;
         }},
        {"a node above, through a child's user object", "CCNode::addChild",
         [] {
             // The ring would be top, below, branch, twig, top. Branch does not lead back to
             // `below`, its new parent, but to a node further up, so the setter has to check
             // against the ancestors of the new parent as well.
             CCNode* top = CCNode::create();
             CCNode* below = CCNode::create();
             top->addChild(below);
             CCNode* branch = CCNode::create();
             CCNode* twig = CCNode::create();
             branch->addChild(twig);
             twig->setUserObject(top);
             below->addChild(branch);
             return branch->getParent() == nullptr;
         }},
        {"a rich text's element showing a node that keeps the rich text", "RichText::pushBackElement",
         [] {
             ui::RichText* text = ui::RichText::create();
             CCNode* shown = CCNode::create();
             shown->setUserObject(text);
             text->pushBackElement(ui::RichElementCustomNode::create(0, ccWHITE, 255, shown));
             // The answer comes from the walk itself: had the element been kept, the text would
             // reach the node through it.
             return !CCOwnershipWalk::owns(text, shown);
         }},
        {"a list view's item model that keeps the view", "ListView::setItemModel",
         [] {
             ui::ListView* view = ui::ListView::create();
             ui::Widget* model = ui::Widget::create();
             model->setUserObject(view);
             view->setItemModel(model);
             return view->getItemModel() == nullptr;
         }},
        // The setters of CCOwned members, and rings those members close from the other side.
        {"a progress timer whose sprite would be its parent", "CCProgressTimer::setSprite",
         [] {
             // The timer is a child of the sprite it is given, so the sprite owns it. The timer
             // has a sprite from create(), hence the check for "not the new one" and not for null.
             CCProgressTimer* timer = CCProgressTimer::create(CCSprite::create());
             CCSprite* parent = CCSprite::create();
             parent->addChild(timer);
             timer->setSprite(parent);
             return timer->getSprite() != parent;
         }},
        {"a render texture's sprite that keeps it", "CCRenderTexture::setSprite",
         [] {
             // Made with new and autorelease, so the sprite member starts out null and a null
             // after the call means the refusal left it alone.
             CCRenderTexture* texture = new CCRenderTexture();
             texture->autorelease();
             CCSprite* sprite = CCSprite::create();
             sprite->setUserObject(texture);
             texture->setSprite(sprite);
             return texture->getSprite() == nullptr;
         }},
        {"an animation frame's user info holding the frame", "CCAnimationFrame::setUserInfo",
         [] {
             CCAnimationFrame* frame = new CCAnimationFrame();
             frame->autorelease();
             // The dictionary takes the frame freely, since it is not yet tied to it. The ring of
             // frame, dictionary, frame would come about when the frame keeps the dictionary.
             CCDictionary* info = CCDictionary::create();
             info->setObject(frame, "frame");
             frame->setUserInfo(info);
             return frame->getUserInfo() == nullptr;
         }},
        {"an animation's frames holding the animation", "CCAnimation::setFrames",
         [] {
             // The array holds the very animation it is given to. The animation may have frames of
             // its own already, so the row compares with the offered array and not with null.
             CCAnimation* animation = CCAnimation::create();
             CCArray* frames = CCArray::createWithObject(animation);
             animation->setFrames(frames);
             return animation->getFrames() != frames;
         }},
        {"an animation frame's user info holding an animate of the frame's animation", "CCAnimationFrame::setUserInfo",
         [] {
             // The ring would be frame, dictionary, animate, animation, array of frames, frame. It
             // depends on `frame` being the copy the animation owns.
             CCAnimation* animation = nullptr;
             CCAnimationFrame* frame = frameOfNewAnimation(&animation);
             frame->setUserInfo(dictionaryOf(CCAnimate::create(animation)));
             return frame->getUserInfo() == nullptr;
         }},
        {"a node's user object, a sequence whose animate's frame keeps the node in its user info",
         "CCNode::setUserObject",
         [] {
             // The longest way round in the table: node, sequence, animate, animation, frames,
             // frame, dictionary, node. The next row closes the same ring from the frame's end, so
             // both setters are shown to find it.
             CCSequence* sequence = nullptr;
             CCAnimationFrame* frame = frameUnder(&sequence);
             CCNode* node = CCNode::create();
             frame->setUserInfo(dictionaryOf(node));
             node->setUserObject(sequence);
             return node->getUserObject() == nullptr;
         }},
        {"a frame's user info keeping a node whose user object is a sequence of the frame's animate",
         "CCAnimationFrame::setUserInfo",
         [] {
             CCSequence* sequence = nullptr;
             CCAnimationFrame* frame = frameUnder(&sequence);
             CCNode* node = CCNode::create();
             node->setUserObject(sequence);
             frame->setUserInfo(dictionaryOf(node));
             return frame->getUserInfo() == nullptr;
         }},
        {"a repeat given an inner action whose animate's frame keeps the repeat", "setInnerAction",
         [] {
             CCSequence* sequence = nullptr;
             CCAnimationFrame* frame = frameUnder(&sequence);
             CCRepeat* repeat = CCRepeat::create(CCDelayTime::create(1.0f), 2);
             frame->setUserInfo(dictionaryOf(repeat));
             // A repeat is never without an inner action here, so the old one is noted first and
             // must still be in place after the refusal.
             CCFiniteTimeAction* before = repeat->getInnerAction();
             repeat->setInnerAction(sequence);
             return repeat->getInnerAction() == before;
         }},
        {"a multiplex's layer, not shown, keeping the multiplex", "CCNode::setUserObject",
         [] {
             // The hidden layer is not the one on show, so the walk can reach it only through the
             // multiplex's list of layers. The closing nullptr ends the variable argument list.
             CCLayer* hidden = CCLayer::create();
             CCLayerMultiplex* multiplex = CCLayerMultiplex::create(CCLayer::create(), hidden, nullptr);
             hidden->setUserObject(multiplex);
             return hidden->getUserObject() == nullptr;
         }},
        {"a layer keeping the multiplex it is added to", "CCLayerMultiplex::addLayer",
         [] {
             CCLayerMultiplex* multiplex = CCLayerMultiplex::createWithLayer(CCLayer::create());
             CCLayer* layer = CCLayer::create();
             layer->setUserObject(multiplex);
             multiplex->addLayer(layer);
             // The count of one is the layer from createWithLayer; the refused layer has not been
             // added.
             return multiplex->getLayers()->count() == 1;
         }},
        {"a scene keeping the director it is pushed on", "CCDirector::pushScene",
         [] {
             CCDirector* director = CCDirector::sharedDirector();
             // The director is shared by the whole process and may already hold scenes, so the row
             // compares with the count from before and not with zero.
             const unsigned int scenes = director->getSceneStack()->count();
             CCScene* scene = CCScene::create();
             scene->setUserObject(director);
             director->pushScene(scene);
             return director->getSceneStack()->count() == scenes;
         }},
        {"a notification node keeping the director", "CCDirector::setNotificationNode",
         [] {
             CCDirector* director = CCDirector::sharedDirector();
             // As with the scene stack, the shared director may have a notification node from
             // elsewhere, and the refusal has to leave that one in place.
             CCNode* before = director->getNotificationNode();
             CCNode* node = CCNode::create();
             node->setUserObject(director);
             director->setNotificationNode(node);
             return director->getNotificationNode() == before;
         }},
        {"a widget's script dictionary holding the widget", "Widget::setScriptObjectDict",
         [] {
             // The dictionary names the widget itself, so the ring would be widget, dictionary,
             // widget.
             ui::Widget* widget = ui::Widget::create();
             CCDictionary* dict = CCDictionary::create();
             dict->setObject(widget, "self");
             widget->setScriptObjectDict(dict);
             return widget->getScriptObjectDict() == nullptr;
         }},
        {"an action timeline's script dictionary holding the timeline", "ActionTimeline::setScriptObjectDict",
         [] {
             ActionTimeline* action = ActionTimeline::create();
             CCDictionary* dict = CCDictionary::create();
             dict->setObject(action, "self");
             action->setScriptObjectDict(dict);
             return action->getScriptObjectDict() == nullptr;
         }},
        {"a render component's node that keeps the component", "CCComRender::setNode",
         [] {
             // The component would own the node, which already owns it. Two later rows turn this
             // round and put the component on a node.
             extension::CCComRender* render = extension::CCComRender::create();
             CCNode* node = CCNode::create();
             node->setUserObject(render);
             render->setNode(node);
             return render->getNode() == nullptr;
         }},
        {"a timeline's node that keeps the timeline", "Timeline::setNode",
         [] {
             Timeline* timeline = Timeline::create();
             CCNode* node = CCNode::create();
             node->setUserObject(timeline);
             timeline->setNode(node);
             return timeline->getNode() == nullptr;
         }},
        {"a frame's node that keeps the frame", "Frame::setNode",
         [] {
             studio::timeline::VisibleFrame* frame = studio::timeline::VisibleFrame::create();
             CCNode* node = CCNode::create();
             node->setUserObject(frame);
             frame->setNode(node);
             return frame->getNode() == nullptr;
         }},
        {"a touch group's root widget, out of its children, keeping the group", "CCNode::setUserObject",
         [] {
             ui::TouchGroup* group = ui::TouchGroup::create();
             ui::Widget* root = group->getRootWidget();
             // While the root is a child of the group the walk would reach it through the
             // children. Taking it out leaves the group's own member as the only way, and that is
             // what the row tests.
             root->removeFromParent();
             root->setUserObject(group);
             return root->getUserObject() == nullptr;
         }},
        {"a render component's node keeping the component", "CCNode::setUserObject",
         [] {
             // The opposite order to the earlier row: the component holds the node first, so now
             // it is the node's setter that has to find the ring by reading the component's
             // member.
             extension::CCComRender* render = extension::CCComRender::create();
             CCNode* node = CCNode::create();
             render->setNode(node);
             node->setUserObject(render);
             return node->getUserObject() == nullptr;
         }},
        {"a child's render component whose node is the child's parent", "CCNode::addComponent",
         [] {
             CCNode* parent = CCNode::create();
             CCNode* child = CCNode::create();
             parent->addChild(child);
             // The ring would be parent, child, component, parent. The second half of the answer
             // checks that the component's node was not hung below the child either before the
             // refusal took effect.
             child->addComponent(extension::CCComRender::create(parent, "render"));
             return child->getComponent("render") == nullptr && parent->getParent() == nullptr;
         }},
        {"a render component given a node above the node that has it", "CCComRender::setNode",
         [] {
             // The component sits on `node`, and the node it is offered is the parent of that. The
             // ring top, node, component, top is seen only if the setter takes into account who
             // owns the component.
             CCNode* top = CCNode::create();
             CCNode* node = CCNode::create();
             top->addChild(node);
             extension::CCComRender* render = extension::CCComRender::create();
             node->addComponent(render);
             render->setNode(top);
             // The answer is read while the component is still attached. The components are then
             // removed by hand, because a drain alone would not let go of them and the census
             // would not return to its start.
             const bool refused = render->getNode() == nullptr;
             node->removeAllComponents();
             return refused;
         }},
        {"a render component's node, out of its node's children, keeping the node", "CCNode::setUserObject",
         [] {
             CCNode* shown = CCNode::create();
             CCNode* node = CCNode::create();
             node->addComponent(extension::CCComRender::create(shown, "render"));
             // Attaching the component puts its node among the children of `node`. It is taken out
             // again so that the walk can reach it only through the component.
             shown->removeFromParent();
             shown->setUserObject(node);
             const bool refused = shown->getUserObject() == nullptr;
             node->removeAllComponents();
             return refused;
         }},
        {"an action node's object keeping the action node", "CCNode::setUserObject",
         [] {
             // The action node holds its object through a member, so the walk from the action node
             // has to find the node there. The next row closes this ring from the other side.
             extension::ActionNode* action = new extension::ActionNode();
             action->autorelease();
             CCNode* node = CCNode::create();
             action->setObject(node);
             node->setUserObject(action);
             return node->getUserObject() == nullptr;
         }},
        {"an action node's object that keeps the action node", "ActionNode::setObject",
         [] {
             extension::ActionNode* action = new extension::ActionNode();
             action->autorelease();
             CCNode* node = CCNode::create();
             node->setUserObject(action);
             action->setObject(node);
             return action->getActionNode() == nullptr;
         }},
        {"a property macro's member: a slider's thumb sprite that keeps the slider", "setThumbSprite",
         [] {
             // Made with new and without an init, so there is no thumb sprite yet and a null
             // afterwards shows that the offered one was refused.
             extension::CCControlSlider* slider = new extension::CCControlSlider();
             slider->autorelease();
             CCSprite* thumb = CCSprite::create();
             thumb->setUserObject(slider);
             slider->setThumbSprite(thumb);
             return slider->getThumbSprite() == nullptr;
         }},
        {"a button's label, out of its children, keeping the button", "CCNode::setUserObject",
         [] {
             extension::CCControlButton* button = extension::CCControlButton::create();
             CCNode* label = button->getTitleLabel();
             // Taken out of the children so that the walk from the button has to read the label
             // member. The background row below does the same for a sprite kept by state.
             label->removeFromParent();
             label->setUserObject(button);
             return label->getUserObject() == nullptr;
         }},
        {"a button's background for a state, out of its children, keeping the button", "CCNode::setUserObject",
         [] {
             extension::CCControlButton* button = extension::CCControlButton::create();
             CCNode* background = button->getBackgroundSpriteForState(extension::CCControlStateNormal);
             background->removeFromParent();
             background->setUserObject(button);
             return background->getUserObject() == nullptr;
         }},
        {"a nine-part sprite's part, out of its batch node, keeping the sprite", "CCNode::setUserObject",
         [] {
             CCTexture2D* texture = new CCTexture2D();
             texture->autorelease();
             extension::CCScale9Sprite* nine = new extension::CCScale9Sprite();
             nine->autorelease();
             nine->initWithBatchNode(CCSpriteBatchNode::createWithTexture(texture, 9), CCRect(0, 0, 3, 3), CCRectZero);
             // The parts sit below the batch node, so the first one is fetched from its children.
             // Once removed it is still held by the nine-part sprite's own member, and the walk
             // has to find it there.
             CCNode* part = static_cast<CCNode*>(nine->getBatchNode()->getChildren()->objectAtIndex(0));
             part->removeFromParent();
             part->setUserObject(nine);
             return part->getUserObject() == nullptr;
         }},
        {"a scene file's animation manager given sequences that hold it", "CCBAnimationManager::setSequences",
         [] {
             extension::CCBAnimationManager* manager = new extension::CCBAnimationManager();
             manager->autorelease();
             // The manager has its own array of sequences from the start. It is noted so the row
             // can tell that the refused array did not replace it.
             CCArray* before = manager->getSequences();
             manager->setSequences(CCArray::createWithObject(manager));
             return manager->getSequences() == before;
         }},
        {"a timeline's node keeping the timeline", "CCNode::setUserObject",
         [] {
             Timeline* timeline = Timeline::create();
             CCNode* node = CCNode::create();
             timeline->setNode(node);
             node->setUserObject(timeline);
             return node->getUserObject() == nullptr;
         }},
    };
    // A first round makes the singletons the objects use (the director, caches, the data manager).
    {
        // Without this round, objects made once for the whole process would be missing from the
        // first count and present in the second, and the census would report them as leaks. The
        // capture only keeps the refusals out of the test's output.
        test::StdoutCapture quiet;
        for (const Ring& ring : rings)
            ring.close();
        drain();
    }
    // Runs each ring again with the process-wide objects in place, and looks at both the state and
    // the log: a setter that refuses silently fails the row, and so does one that logs and keeps
    // the reference.
    expectEachLeavesNothing(rings, [](const Ring& ring, test::StdoutCapture& out) {
        EXPECT_TRUE(ring.close());
        // One refusal (a clipping node made without a GL stencil buffer says so too).
        const std::vector<std::string> refusals = refusalsIn(out);
        // Fatal, because the next line reads refusals[0], which does not exist if nothing was
        // refused.
        ASSERT_EQ(refusals.size(), 1u);
        // Looked up as a part of the line, so a row may name a setter without its class, as the
        // "setInnerAction" and "setThumbSprite" rows do.
        EXPECT_NE(refusals[0].find(std::string(ring.setter) + ": " + kRingLine), std::string::npos) << refusals[0];
    });
}

// Each class's CCOwned members, read from the owner's side: the owner holds an object through
// a member, the walk from the owner reaches it, and a node so held does not take the owner as
// its user object. The ring rows close most rings from the setter's side, whose walk starts at
// the object given and never reads the setter's own members.
TEST_F(OwnershipWalkTest, EachOwnersMembersAreWalkedFromTheOwner)
{
    // The two ends of one owning path. The pointers own nothing: the objects live through the pool
    // or a cache, so a Held is of use only until the next drain.
    struct Held
    {
        CCObject* owner;
        CCObject* held;
        std::function<void()> after;  // lets go of what a drain alone would not (attached components)
    };
    // A row whose `make` builds a fresh owner and what it holds. It is called once in the warm-up
    // round and once under the checks.
    struct Member
    {
        const char* what;
        std::function<Held()> make;
    };
    // `held` need not be the direct value of the member. Where the member is a container, the row
    // names an object inside it, so the walk has to go through the container as well.
    const Member members[] = {
        {"a node's user object",
         [] {
             CCNode* owner = CCNode::create();
             CCNode* held = CCNode::create();
             owner->setUserObject(held);
             return Held{owner, held, nullptr};
         }},
        {"a node's components",
         [] {
             CCNode* owner = CCNode::create();
             CCNode* shown = CCNode::create();
             owner->addComponent(extension::CCComRender::create(shown, "render"));
             // Out of the children, `shown` can be reached from the owner only through the
             // component.
             shown->removeFromParent();
             // `after` runs before the drain, while the pool still keeps the owner alive, so
             // capturing the plain pointer is enough.
             return Held{owner, shown, [owner] { owner->removeAllComponents(); }};
         }},
        {"a progress timer's sprite",
         [] {
             CCSprite* sprite = CCSprite::create();
             return Held{CCProgressTimer::create(sprite), sprite, nullptr};
         }},
        {"a render texture's sprite",
         [] {
             CCRenderTexture* texture = new CCRenderTexture();
             texture->autorelease();
             CCSprite* sprite = CCSprite::create();
             texture->setSprite(sprite);
             return Held{texture, sprite, nullptr};
         }},
        {"a clipping node's stencil",
         [] {
             CCClippingNode* clip = CCClippingNode::create();
             CCNode* stencil = CCNode::create();
             clip->setStencil(stencil);
             return Held{clip, stencil, nullptr};
         }},
        {"an animation frame's user info",
         [] {
             CCAnimationFrame* frame = new CCAnimationFrame();
             frame->autorelease();
             CCNode* node = CCNode::create();
             frame->setUserInfo(dictionaryOf(node));
             return Held{frame, node, nullptr};
         }},
        {"an animation's frames",
         [] {
             CCAnimation* animation = nullptr;
             // The frame is the animation's copy, since the one passed in at creation is not what
             // the animation holds.
             CCAnimationFrame* frame = frameOfNewAnimation(&animation);
             return Held{animation, frame, nullptr};
         }},
        {"an animate's animation",
         [] {
             CCAnimation* animation = CCAnimation::create();
             return Held{CCAnimate::create(animation), animation, nullptr};
         }},
        {"a call's target",
         [] {
             CCNode* target = CCNode::create();
             // The selector is there because a call needs one; the action is never run, and only
             // its hold on the target matters.
             return Held{CCCallFunc::create(target, callfunc_selector(CCNode::cleanup)), target, nullptr};
         }},
        {"a sequence's actions",
         [] {
             // The row looks for the second action, so a walk that followed only the first of the
             // pair would fail it. The spawn row does the same.
             CCDelayTime* second = CCDelayTime::create(1.0f);
             return Held{CCSequence::createWithTwoActions(CCDelayTime::create(1.0f), second), second, nullptr};
         }},
        {"a repeat's inner action",
         [] {
             CCDelayTime* inner = CCDelayTime::create(1.0f);
             return Held{CCRepeat::create(inner, 2), inner, nullptr};
         }},
        {"a menu toggle's sub-items",
         [] {
             CCMenuItemToggle* toggle = CCMenuItemToggle::create();
             CCMenuItem* item = CCMenuItem::create();
             toggle->addSubItem(item);
             return Held{toggle, item, nullptr};
         }},
        {"a multiplex's layers",
         [] {
             CCLayer* hidden = CCLayer::create();
             return Held{CCLayerMultiplex::create(CCLayer::create(), hidden, nullptr), hidden, nullptr};
         }},
        {"a transition's scene",
         [] {
             CCScene* scene = CCScene::create();
             return Held{CCTransitionFade::create(1, scene), scene, nullptr};
         }},
        {"a render component's node",
         [] {
             extension::CCComRender* render = extension::CCComRender::create();
             CCNode* node = CCNode::create();
             render->setNode(node);
             return Held{render, node, nullptr};
         }},
        {"a button's label",
         [] {
             extension::CCControlButton* button = extension::CCControlButton::create();
             CCNode* label = button->getTitleLabel();
             // As in the ring table, the label leaves the children so that only the member leads
             // to it.
             label->removeFromParent();
             return Held{button, label, nullptr};
         }},
        {"a slider's thumb sprite",
         [] {
             extension::CCControlSlider* slider = new extension::CCControlSlider();
             slider->autorelease();
             CCSprite* thumb = CCSprite::create();
             slider->setThumbSprite(thumb);
             return Held{slider, thumb, nullptr};
         }},
        {"a scene file's animation manager's sequences",
         [] {
             extension::CCBAnimationManager* manager = new extension::CCBAnimationManager();
             manager->autorelease();
             CCNode* node = CCNode::create();
             manager->setSequences(CCArray::createWithObject(node));
             return Held{manager, node, nullptr};
         }},
        {"an action node's object",
         [] {
             extension::ActionNode* action = new extension::ActionNode();
             action->autorelease();
             CCNode* node = CCNode::create();
             action->setObject(node);
             return Held{action, node, nullptr};
         }},
        {"a timeline's node",
         [] {
             Timeline* timeline = Timeline::create();
             CCNode* node = CCNode::create();
             timeline->setNode(node);
             return Held{timeline, node, nullptr};
         }},
        {"a timeline frame's node",
         [] {
             studio::timeline::VisibleFrame* frame = studio::timeline::VisibleFrame::create();
             CCNode* node = CCNode::create();
             frame->setNode(node);
             return Held{frame, node, nullptr};
         }},
        {"a widget's script dictionary",
         [] {
             ui::Widget* widget = ui::Widget::create();
             CCNode* node = CCNode::create();
             widget->setScriptObjectDict(dictionaryOf(node));
             return Held{widget, node, nullptr};
         }},
        {"an action timeline's script dictionary",
         [] {
             ActionTimeline* action = ActionTimeline::create();
             CCNode* node = CCNode::create();
             action->setScriptObjectDict(dictionaryOf(node));
             return Held{action, node, nullptr};
         }},
        {"a rich text's elements",
         [] {
             ui::RichText* text = ui::RichText::create();
             CCNode* shown = CCNode::create();
             // The node is two steps away: the text holds the element and the element holds the
             // node.
             text->pushBackElement(ui::RichElementCustomNode::create(0, ccWHITE, 255, shown));
             return Held{text, shown, nullptr};
         }},
        {"a list view's item model",
         [] {
             ui::ListView* view = ui::ListView::create();
             ui::Widget* model = ui::Widget::create();
             view->setItemModel(model);
             return Held{view, model, nullptr};
         }},
        {"an armature's animation",
         [] {
             CCArmature* armature = CCArmature::create();
             return Held{armature, armature->getAnimation(), nullptr};
         }},
        {"a bone's child armature",
         [] {
             CCBone* bone = CCBone::create("hand");
             CCArmature* sword = CCArmature::create();
             bone->setChildArmature(sword);
             return Held{bone, sword, nullptr};
         }},
        {"a display manager's displays",
         [] {
             CCBone* bone = CCBone::create("hand");
             CCNode* shown = CCNode::create();
             bone->addDisplay(shown, 0);
             // The owner here is the display manager and not the bone, so the path under test is
             // manager, decorative display, shown node.
             return Held{bone->getDisplayManager(), shown, nullptr};
         }},
        {"a physics body's node",
         [] {
             CCPhysicsWorld* world = CCPhysicsWorld::create(0, 0);
             CCPhysicsBody* body = CCPhysicsBody::create(world, 1, 1);
             CCNode* node = CCNode::create();
             body->bind(node);
             return Held{body, node, nullptr};
         }},
        {"an ease's inner action",
         [] {
             CCDelayTime* inner = CCDelayTime::create(1.0f);
             return Held{CCActionEase::create(inner), inner, nullptr};
         }},
        {"a speed's inner action",
         [] {
             CCDelayTime* inner = CCDelayTime::create(1.0f);
             return Held{CCSpeed::create(inner, 2.0f), inner, nullptr};
         }},
        {"a spawn's actions",
         [] {
             CCDelayTime* second = CCDelayTime::create(1.0f);
             return Held{CCSpawn::createWithTwoActions(CCDelayTime::create(1.0f), second), second, nullptr};
         }},
        {"a reverse's inner action",
         [] {
             CCDelayTime* inner = CCDelayTime::create(1.0f);
             return Held{CCReverseTime::create(inner), inner, nullptr};
         }},
        {"a targeted action's inner action",
         [] {
             CCDelayTime* inner = CCDelayTime::create(1.0f);
             // The target is a node of its own, so reaching `inner` shows that the action's inner
             // action is followed and not just its target.
             return Held{CCTargetedAction::create(CCNode::create(), inner), inner, nullptr};
         }},
        {"a repeat-forever's inner action",
         [] {
             CCDelayTime* inner = CCDelayTime::create(1.0f);
             return Held{CCRepeatForever::create(inner), inner, nullptr};
         }},
        {"a spline's points",
         [] {
             CCPointArray* points = CCPointArray::create(2);
             points->add(CCPointZero);
             points->add(CCPoint(1, 1));
             CCCardinalSplineTo* spline = CCCardinalSplineTo::create(1.0f, points, 0.0f);
             // The points are asked of the spline and not taken from the local array, so the row
             // holds whichever array object the spline keeps.
             return Held{spline, spline->getPoints(), nullptr};
         }},
        {"a sprite's texture",
         [] {
             // A texture with no image loaded is enough, as only the reference to it is looked at.
             CCTexture2D* texture = new CCTexture2D();
             texture->autorelease();
             return Held{CCSprite::createWithTexture(texture), texture, nullptr};
         }},
        {"a sprite frame's texture",
         [] {
             CCTexture2D* texture = new CCTexture2D();
             texture->autorelease();
             return Held{CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 1, 1)), texture, nullptr};
         }},
        {"an animation frame's sprite frame",
         [] {
             CCTexture2D* texture = new CCTexture2D();
             texture->autorelease();
             CCSpriteFrame* spriteFrame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 1, 1));
             CCAnimationFrame* frame = new CCAnimationFrame();
             frame->autorelease();
             // The sprite frame is passed at initialisation, so the row covers a member filled
             // there and not by a later setter call.
             frame->initWithSpriteFrame(spriteFrame, 1, nullptr);
             return Held{frame, spriteFrame, nullptr};
         }},
        {"the animation cache's animations",
         [] {
             // The cache lives as long as the process and keeps the animation past a drain. That
             // is why `after` removes it, under the same name it was added with; otherwise the
             // census would count it as left over.
             CCAnimation* animation = CCAnimation::create();
             CCAnimationCache::sharedAnimationCache()->addAnimation(animation, "walked from the cache");
             return Held{CCAnimationCache::sharedAnimationCache(), animation,
                         [] { CCAnimationCache::sharedAnimationCache()->removeAnimationByName("walked from the cache"); }};
         }},
        {"the sprite frame cache's frames",
         [] {
             CCTexture2D* texture = new CCTexture2D();
             texture->autorelease();
             // Like the animation, this frame would outlive the drain inside a shared cache, so it
             // is removed by name. The frame also holds the texture, which would otherwise stay
             // with it.
             CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 1, 1));
             CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, "walked from the cache");
             return Held{CCSpriteFrameCache::sharedSpriteFrameCache(), frame, [] {
                             CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName("walked from the cache");
                         }};
         }},
        {"the director's notification node",
         [] {
             CCDirector* director = CCDirector::sharedDirector();
             CCNode* before = director->getNotificationNode();
             // The director may hold the last reference to the old notification node, so the row
             // keeps one of its own until it has put the node back.
             if (before)
                 before->retain();
             CCNode* node = CCNode::create();
             director->setNotificationNode(node);
             // The old node is set again before the row's own reference goes, so it is owned
             // throughout. This also takes the new node out of the shared director, which would
             // otherwise keep it past the drain.
             return Held{director, node, [director, before] {
                             director->setNotificationNode(before);
                             if (before)
                                 before->release();
                         }};
         }},
        {"an armature's bone dictionary",
         [] {
             CCArmature* armature = CCArmature::create();
             return Held{armature, armature->getBoneDic(), nullptr};
         }},
        {"a bone's display manager",
         [] {
             CCBone* bone = CCBone::create("hand");
             return Held{bone, bone->getDisplayManager(), nullptr};
         }},
        {"a bone's tween",
         [] {
             CCBone* bone = CCBone::create("hand");
             return Held{bone, bone->getTween(), nullptr};
         }},
        {"a decorative display's node",
         [] {
             CCBone* bone = CCBone::create("hand");
             CCNode* shown = CCNode::create();
             bone->addDisplay(shown, 0);
             // One display was added, so index 0 is the object that wraps the node. It is the
             // owner here, which tests its own member apart from the manager's list.
             CCObject* display = bone->getDisplayManager()->getDecorativeDisplayList()->objectAtIndex(0);
             return Held{display, shown, nullptr};
         }},
        {"a button's label table",
         [] {
             extension::CCControlButton* button = extension::CCControlButton::create();
             return Held{button, button->getTitleLabelDispatchTable(), nullptr};
         }},
        {"a scene-file sequence's callback channel",
         [] {
             extension::CCBSequence* sequence = new extension::CCBSequence();
             sequence->autorelease();
             extension::CCBSequenceProperty* channel = new extension::CCBSequenceProperty();
             channel->autorelease();
             // The channel hangs on the sequence by this call alone, so the walk finds it only if
             // it reads that member.
             sequence->setCallbackChannel(channel);
             return Held{sequence, channel, nullptr};
         }},
        {"a scene-file keyframe's value",
         [] {
             extension::CCBKeyframe* keyframe = new extension::CCBKeyframe();
             keyframe->autorelease();
             CCNode* node = CCNode::create();
             keyframe->setValue(node);
             return Held{keyframe, node, nullptr};
         }},
        {"a physics body's shapes",
         [] {
             CCPhysicsWorld* world = CCPhysicsWorld::create(0, 0);
             CCPhysicsBody* body = CCPhysicsBody::create(world, 1, 1);
             // The shape is the object the call returns; the body is left out of the world, so
             // nothing but the body leads to it in this row.
             return Held{body, body->addCircleShape(1, 0, 0), nullptr};
         }},
        {"a physics world's bodies",
         [] {
             CCPhysicsWorld* world = CCPhysicsWorld::create(0, 0);
             CCPhysicsBody* body = CCPhysicsBody::create(world, 1, 1);
             world->addBody(body);
             return Held{world, body, nullptr};
         }},
    };
    {
        // Runs each row once before the census starts, for the same reason as in the ring test.
        // `after` has to run here too, or the shared caches and the director would enter the first
        // count with the rows' objects in them.
        test::StdoutCapture quiet;
        for (const Member& member : members)
        {
            const Held made = member.make();
            if (made.after)
                made.after();
        }
        drain();
    }
    expectEachLeavesNothing(members, [](const Member& member, test::StdoutCapture& out) {
        // Two checks for each row: the walk started at the owner reaches the held object and,
        // where that object is a node, a real setter refuses to close the ring.
        const Held made = member.make();
        EXPECT_TRUE(CCOwnershipWalk::owns(made.owner, made.held));
        // Only a node has the setter used here. For other held objects, such as a texture or a
        // sprite frame, the walk alone is tested.
        if (CCNode* node = dynamic_cast<CCNode*>(made.held))
        {
            // The setter's walk starts at the owner and has to pass through the member under test
            // to get back to the node, so a member the walk does not know would let this reference
            // in.
            node->setUserObject(made.owner);
            EXPECT_EQ(node->getUserObject(), nullptr);
            const std::vector<std::string> refusals = refusalsIn(out);
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_NE(refusals[0].find(std::string("CCNode::setUserObject: ") + kRingLine), std::string::npos)
                << refusals[0];
        }
        // Comes last because it undoes the very reference the checks above rely on.
        if (made.after)
            made.after();
    });
}

// Owners whose CCOwned member lies outside them (a plain object apart from the owner it names):
// the member is refused with an assertion and never registered, so that no walk of an owner reads
// past it.
template <int N> class Apart : public CCObject
{
};

// The number in Apart makes a separate class of each instance. What is registered counts for a
// class, so each row needs a class that the other row has not touched.
TEST_F(OwnershipWalkTest, AMemberOutsideItsOwnerIsNotRegistered)
{
    struct Before
    {
        // The order of these two declarations is the point of the struct: the member lies at a
        // lower address than the object it names as its owner.
        CCOwned<CCObject> member;
        Apart<0> owner;
        // Members are initialised in the order they are declared, so the CCOwned receives the
        // address of an owner that is not yet constructed. In After the owner is complete by then.
        Before() : member(&owner) {}
    };
    struct After
    {
        // Declared first, so the member that follows begins at or past the end of this object.
        Apart<1> owner;
        CCOwned<CCObject> member;
        After() : member(&owner) {}
    };
    struct Row
    {
        const char* what;
        std::function<void()> make;
        // Called after `make`, so that it shows what the misplaced member left behind for the
        // class as a whole.
        std::function<CCObject*()> alone;  // an owner of the class made on its own
    };
    const Row rows[] = {
        {"before its owner", [] { Before(); }, [] { return new Apart<0>(); }},
        {"past its owner's end", [] { After(); }, [] { return new Apart<1>(); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        test::StdoutCapture out;
        row.make();
        // The failed assertion logs its text and the run goes on, so the test can read the message
        // from the capture.
        EXPECT_NE(out.finish().find("CCOwned: the member does not lie inside its owner"), std::string::npos);
        CCObject* alone = row.alone();
        // Had the offset been registered for the class, the walk of this object would read memory
        // beside it. An empty list shows that the class has no member on record.
        EXPECT_TRUE(CCOwnershipWalk::ownedBy(alone).empty());
        // Made with new and never autoreleased, so the test gives up the one reference itself.
        alone->release();
    }
}

// A class's member is registered before any object of the class counts it as known: an object
// made on another thread while the first one registers waits for the register, so that a walk
// of it always follows the member.
class Blocking : public CCObject
{
};
// Constructing one of these passes `this` to the CCOwned, which is when the member is registered.
// The test needs the first objects of the class to be its own, so nothing else in the tests makes
// one.
class MadeOnThreads : public CCObject
{
public:
    CCOwned<CCObject> m_pHeld{this};
};

// Three threads with a planned order. At about 0 ms a walk takes the lock and holds it; at 50 ms
// the first object starts to register and has to wait; at 150 ms a second object is made. It must
// come out only after the walk has ended at about 300 ms and the first has registered.
TEST_F(OwnershipWalkTest, AMemberIsRegisteredBeforeItsOffsetIsKnown)
{
    // Guards `second` and `released`, which the walking thread and the making thread share. It is
    // separate from the walk's own lock.
    std::mutex mutex;
    std::condition_variable wake;
    bool second = false;
    bool released = false;
    // A walk that holds the walk's lock until the second object is made or a while has passed.
    static std::function<void()> s_inWalk;
    s_inWalk = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        // Waits until the second object is made, for at most 300 ms. If objects wait as they
        // should, the time runs out; if the second object does not wait, it wakes the walk early.
        // Either way the walk ends and no thread is stuck.
        wake.wait_for(lock, std::chrono::milliseconds(300), [&] { return second; });
        // Set while the walk's lock is still held, so an object finished after the lock was let go
        // is bound to see it.
        released = true;
    };
    // A static, so that the kind is added once in a process. The callback takes no captures and
    // reaches the current test's state through the static function.
    static const bool listed =
        CCOwnershipWalk::addKind<Blocking>([](Blocking*, CCOwnedObjects&) { s_inWalk(); });
    ASSERT_TRUE(listed);
    Blocking* blocking = new Blocking();
    std::thread walker([blocking] { CCOwnershipWalk::ownedBy(blocking); });
    // Time for the walker to get into the callback and hold the lock before the first object asks
    // for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Written on another thread and read here only after that thread has been joined.
    MadeOnThreads* first = nullptr;
    std::thread registering([&first] { first = new MadeOnThreads(); });
    // Time for the first object to reach its registration and stop there. Together with the 50 ms
    // before, that is 150 ms, well inside the 300 ms the walk holds out.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MadeOnThreads* made = nullptr;
    bool madeAfterRelease = false;
    std::thread making([&] {
        made = new MadeOnThreads();
        // Taken only once the object is constructed, so `released` is read as it stood after the
        // constructor returned. Taking it earlier would say nothing about whether the constructor
        // had waited.
        std::lock_guard<std::mutex> lock(mutex);
        madeAfterRelease = released;
        second = true;
        wake.notify_all();
    });
    // The joins also make `made` and `first`, written on the other threads, readable here.
    making.join();
    registering.join();
    walker.join();
    // False means that the second object was finished while the first was still waiting to
    // register, so a walk of it at that time would have missed its member.
    EXPECT_TRUE(madeAfterRelease);
    CCNode* held = CCNode::create();
    // The member of the second object is filled, and the walk has to find it, which shows that the
    // class's one registration serves this object too.
    made->m_pHeld.set(made, held, "test");
    EXPECT_TRUE(CCOwnershipWalk::owns(made, held));
    made->release();
    first->release();
    blocking->release();
    // The function refers to locals of this test, so it is emptied before they go. No Blocking
    // object may be walked after this.
    s_inWalk = nullptr;
}

// A setter's walk stops at its bounds, and the setter is refused with a line naming the bound,
// not the ring line: what it would keep owns objects past kMaxDepth references down, more than
// kMaxObjects objects, or (at addChild) a tree deeper than the room below the parent.
TEST_F(OwnershipWalkTest, ASetterPastTheWalksBoundsIsRefusedWithItsOwnLine)
{
    struct Bound
    {
        const char* what;
        // An empty string marks a row where the setter has to accept; otherwise it is the text
        // expected in the one refusal.
        const char* line;
        // Builds what the setter would keep and answers whether the setter refused it.
        std::function<bool()> refused;
    };
    // The lines spell the bounds out as figures while the builders use the constants, so both have
    // to be changed together. In the first row, 256 + 2 nodes put the last one 257 references
    // below the head, past the bound; in the second, 256 nodes put it 255 below, which is allowed.
    const Bound bounds[] = {
        {"a chain of user objects past the depth bound",
         "CCNode::setUserObject: refused, what it would keep owns "
         "objects more than 256 references deep",
         [] { return refusesUserObject(userObjectChain(CCOwnershipWalk::kMaxDepth + 2)); }},
        {"a chain within the depth bound", "",
         [] { return refusesUserObject(userObjectChain(CCOwnershipWalk::kMaxDepth)); }},
        {"an array of more objects than the count bound",
         "CCNode::setUserObject: refused, what it would keep owns more than 1048576 objects",
         [] {
             CCArray* many = CCArray::createWithCapacity(CCOwnershipWalk::kMaxObjects + 1);
             // The loop includes the bound itself, so the array holds 1048576 + 1 objects, one
             // more than the walk may visit even before the array is counted.
             for (int i = 0; i <= CCOwnershipWalk::kMaxObjects; ++i)
                 many->addObject(CCInteger::create(i));
             return refusesUserObject(many);
         }},
        // An action's inner actions are parts of it, as a node's children: a sequence nests
        // past the depth bound, and a node's user object starts off its tree.
        {"a sequence folded from as many actions as actions nest", "",
         [] { return refusesUserObject(foldedSequence(kCCActionMaxNesting)); }},
        {"a sequence of 20,000 actions, folded from sequences of 200", "",
         [] {
             // 100 sequences of 200 actions make 20,000. The outer fold adds 99 levels to the 199
             // of a part, so the actions nest about 298 deep, past 256, while the count stays far
             // below its own bound.
             CCArray* parts = CCArray::create();
             for (int i = 0; i < 100; ++i)
                 parts->addObject(foldedSequence(200));
             CCSequence* sequence = CCSequence::create(parts);
             // It nests past the depth bound (else the row shows nothing: it fails).
             return sequence->getNesting() <= CCOwnershipWalk::kMaxDepth || refusesUserObject(sequence);
         }},
        {"the deepest tree a parent has room for, its last node keeping a folded sequence", "",
         [] {
             CCNode* root = CCNode::create();
             CCNode* last = root;
             // Counting from 2 leaves room for the parent: with a limit of 1000 the loop adds 998
             // nodes to the root, the tree is 999 deep, and the parent makes it exactly 1000.
             for (int i = 2; i < CCNode::kMaxTreeDepth; ++i)
             {
                 CCNode* next = CCNode::create();
                 last->addChild(next);
                 last = next;
             }
             // Hung on the deepest node, so the walk is already far down when it meets the
             // sequence. Neither the tree's levels nor the nesting of 2000 actions may count as
             // references deep, or addChild would refuse.
             last->setUserObject(foldedSequence(2000));
             CCNode* parent = CCNode::create();
             parent->addChild(root);
             return root->getParent() == nullptr;
         }},
        {"a tree deeper than the room below the parent",
         "CCNode::addChild: refused, the tree would be deeper than 1000 nodes",
         [] {
             CCNode* root = CCNode::create();
             CCNode* last = root;
             // Counting from 1 makes the tree one node deeper than in the row above: 999 nodes and
             // the root are 1000, and the parent would make 1001.
             for (int i = 1; i < CCNode::kMaxTreeDepth; ++i)
             {
                 CCNode* next = CCNode::create();
                 last->addChild(next);
                 last = next;
             }
             CCNode* parent = CCNode::create();
             parent->addChild(root);
             return root->getParent() == nullptr;
         }},
    };
    expectEachLeavesNothing(bounds, [](const Bound& bound, test::StdoutCapture& out) {
        // The answer has to be true exactly when the row names a line: the first character of an
        // empty string is the terminating zero.
        EXPECT_EQ(bound.refused(), *bound.line != 0);
        const std::vector<std::string> refusals = refusalsIn(out);
        if (!*bound.line)
        {
            // Checked for the whole row, so an accepted row fails as well if any step of building
            // its objects was refused.
            EXPECT_TRUE(refusals.empty());
            return;
        }
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_NE(refusals[0].find(bound.line), std::string::npos) << refusals[0];
    });
}

// A chain of user objects built from its tail (each new node takes the chain so far): a link's
// walk is bounded by the depth bound, not by the links made before.
TEST_F(OwnershipWalkTest, AChainOfUserObjectsCostsTheSameALinkWhateverItsLength)
{
    // Swallows the refusals this test provokes: once the chain is deeper than the bound, the
    // setter no longer takes it.
    test::StdoutCapture quiet;
    auto stepsPerLink = [](int links) {
        CCNode* head = CCNode::create();
        // The builder holds one reference of its own to the current head and hands it on from node
        // to node, so the head does not depend on the pool.
        head->retain();
        // The counter runs on for the whole process, so only the difference is of use.
        const unsigned long long before = CCOwnershipWalk::steps();
        for (int i = 1; i < links; ++i)
        {
            CCNode* next = CCNode::create();
            next->retain();
            // Here the walk starts at a head that already owns the whole chain, so each link costs
            // more than the last until the bound is met. The setter then refuses, `next` owns
            // nothing, and the chain starts to grow again from it.
            next->setUserObject(head);
            head->release();
            head = next;
        }
        const double steps = double(CCOwnershipWalk::steps() - before) / links;
        head->release();
        // Frees this chain before the next measurement, so the longer run does not begin with the
        // shorter one's objects in the pool.
        drain();
        return steps;
    };
    const double small = stepsPerLink(1000);
    const double large = stepsPerLink(5000);
    // No link may cost more on average than one walk down to the depth bound and a step or two
    // around it.
    EXPECT_LE(large, CCOwnershipWalk::kMaxDepth + 2);
    // Without a bound the average walk would be about half the chain, near 500 steps for 1000
    // links and 2500 for 5000, five times as much. A factor of 1.5 leaves room for noise at the
    // ends and still tells the two apart.
    EXPECT_LT(large, small * 1.5) << small << " " << large;
}

// addChild walks the child's tree once: its depth and its rings in one walk, a step a node.
TEST_F(OwnershipWalkTest, AddChildWalksTheChildsTreeOnce)
{
    CCNode* layer = CCNode::create();
    for (int i = 0; i < 1000; ++i)
        layer->addChild(CCNode::create());
    CCNode* parent = CCNode::create();
    // Read after the layer is filled, because each addChild in the loop walks too and would be
    // counted.
    const unsigned long long before = CCOwnershipWalk::steps();
    parent->addChild(layer);
    // The layer and its children, and the parent on the way up.
    EXPECT_EQ(1002u, CCOwnershipWalk::steps() - before);
    EXPECT_EQ(parent, layer->getParent());
}

// What closes no ring is kept: a user object below the node or shared by two nodes, a child
// whose user object is beside the tree, a stencil below the clipping node.
TEST_F(OwnershipWalkTest, WhatClosesNoRingIsKept)
{
    // Made before the capture: the first clipping node logs, once, that it has no stencil buffer.
    CCClippingNode* clip = CCClippingNode::create();
    // From here on the log has to stay empty, so that a refusal in any of the steps below is
    // noticed at the end even if its own check did not catch it.
    test::StdoutCapture out;
    CCNode* top = CCNode::create();
    CCNode* child = CCNode::create();
    top->addChild(child);
    // The child is now owned twice by the same node, once as a child and once as its user object.
    // Both references point downwards, so there is no way back to the top.
    top->setUserObject(child);
    EXPECT_EQ(top->getUserObject(), child);
    CCNode* shared = CCNode::create();
    CCNode* other = CCNode::create();
    child->setUserObject(shared);
    // Two owners of one object are not a ring. The walk must not take meeting an object a second
    // time for a way back to where it started.
    other->setUserObject(shared);
    EXPECT_EQ(other->getUserObject(), shared);
    CCNode* beside = CCNode::create();
    // The new child brings a path beside, other, shared. `child` already owns `shared`, so after
    // addChild it is reached in two ways, and the setter still has to accept.
    beside->setUserObject(other);
    child->addChild(beside);
    EXPECT_EQ(beside->getParent(), child);
    CCNode* inside = CCNode::create();
    clip->addChild(inside);
    // The node is both a child and the stencil of the same clipping node, which is once more two
    // references in one direction.
    clip->setStencil(inside);
    EXPECT_EQ(clip->getStencil(), inside);
    EXPECT_TRUE(out.lines().empty());

    // Found over two kinds of reference: top to child, then child to its user object. The reverse
    // question below has to be answered with false, as `shared` owns nothing.
    EXPECT_TRUE(CCOwnershipWalk::owns(top, shared));
    EXPECT_TRUE(CCOwnershipWalk::owns(clip, inside));
    EXPECT_FALSE(CCOwnershipWalk::owns(shared, top));
    // A null owner is allowed and owns nothing.
    EXPECT_FALSE(CCOwnershipWalk::owns(nullptr, top));
    top->setUserObject(nullptr);
}

// Runs fn on a thread whose stack holds `bytes`.
void runOnStackOf(size_t bytes, void (*fn)(void*), void* arg)
{
    // Carries the function and its argument through the one pointer a thread start accepts. It
    // lies on the caller's stack, which is fine because the caller joins the thread before it
    // returns.
    struct Call
    {
        void (*fn)(void*);
        void* arg;
    } call{fn, arg};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Has to be set before the thread is created, as the attributes are read at that point.
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    // A fatal assertion leaves only this helper, not the test that called it, and needs the helper
    // to return void.
    ASSERT_EQ(0, pthread_create(
                     &thread, &attr,
                     [](void* p) -> void* {
                         static_cast<Call*>(p)->fn(static_cast<Call*>(p)->arg);
                         return nullptr;
                     },
                     &call));
    // Waits for fn to finish, so its effects are complete when the caller goes on to look at them.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// A chain of owning references no bound limits (each object the user object, stencil or
// animation user object of the one before) ends without one stack frame per link: its first
// object's last release, on a stack of 256 KB, frees all of it.
TEST_F(OwnershipWalkTest, LongChainsEndWithoutAFramePerLink)
{
    // `make` gives a new autoreleased object and `link` lets the first argument own the second.
    // The casts in a link rely on both objects coming from the `make` of the same row.
    struct Chain
    {
        const char* what;
        std::function<CCObject*()> make;
        std::function<void(CCObject*, CCObject*)> link;
    };
    // The rows differ in the member that carries the chain. In the last one each link is two
    // references, armature to animation to the next armature, so releasing it passes through two
    // classes in turn.
    const Chain chains[] = {
        {"user objects", [] { return CCNode::create(); },
         [](CCObject* a, CCObject* b) { static_cast<CCNode*>(a)->setUserObject(b); }},
        {"stencils", [] { return CCClippingNode::create(); },
         [](CCObject* a, CCObject* b) { static_cast<CCClippingNode*>(a)->setStencil(static_cast<CCNode*>(b)); }},
        {"animation user objects", [] { return CCArmature::create(); },
         [](CCObject* a, CCObject* b) { static_cast<CCArmature*>(a)->getAnimation()->setUserObject(b); }},
    };
    // The first of each kind makes the process-wide objects it needs.
    for (const Chain& chain : chains)
        chain.make();
    // The warm-up objects have to be gone before the census takes its first count.
    drain();
    expectEachLeavesNothing(chains, [](const Chain& chain, test::StdoutCapture&) {
        CCObject* first = chain.make();
        // The reference that keeps the chain alive over the drain below, and the one the thread
        // gives up at the end.
        first->retain();
        CCObject* last = first;
        // Built from the head down, so each setter walks from a new object that has no chain below
        // it and the depth bound is never met. Built from the tail, the links would be refused
        // after a few hundred.
        for (int i = 0; i < 5000; ++i)
        {
            CCObject* next = chain.make();
            chain.link(last, next);
            last = next;
        }
        // After this the pool holds none of the objects: `first` has our reference and each of the
        // others has the one before it. Without the drain the release would free nothing.
        drain();
        // 256 KB over 5000 links is about 52 bytes a link, too little for nested destructor calls,
        // so freeing by recursion would overrun the stack. The pointer goes to void* and back as a
        // CCObject*, the same type both ways, so it stays valid.
        runOnStackOf(256 * 1024, [](void* object) { static_cast<CCObject*>(object)->release(); }, first);
    });
}

}  // namespace
