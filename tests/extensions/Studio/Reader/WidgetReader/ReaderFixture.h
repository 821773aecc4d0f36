/*
 * Test support that builds widgets from option text through the kind readers and prints widgets
 * back as text for comparison. Options reach a reader either as a parsed JSON document or through
 * Binary, which converts the same text to a binary image and loads it. The reader is looked up in
 * the object factory under the widget's class name plus "Reader". The finished widget is printed
 * by dumpCommon and dumpKind as space-separated "key=value" words, which expectWords searches and
 * dumpTree lays out as an indented tree. SetUp has to run first, because it writes the image and
 * font files and sets the file path of the shared GUI reader, which TearDown purges again.
 */
#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_READER_WIDGETREADER_READERFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_READER_WIDGETREADER_READERFIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cocoa/CCArray.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"
#include "extensions/Studio/GUI/Layouts/UIRelativeLayoutParameter.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIPageView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"
#include "extensions/Studio/GUI/UIWidgets/UIButton.h"
#include "extensions/Studio/GUI/UIWidgets/UICheckBox.h"
#include "extensions/Studio/GUI/UIWidgets/UIImageView.h"
#include "extensions/Studio/GUI/UIWidgets/UILabel.h"
#include "extensions/Studio/GUI/UIWidgets/UILabelAtlas.h"
#include "extensions/Studio/GUI/UIWidgets/UILabelBMFont.h"
#include "extensions/Studio/GUI/UIWidgets/UILoadingBar.h"
#include "extensions/Studio/GUI/UIWidgets/UISlider.h"
#include "extensions/Studio/GUI/UIWidgets/UITextField.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReaderProtocol.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "label_nodes/CCLabelBMFont.h"
#include "support/CsbWriter.h"
#include "tests/extensions/Studio/GUI/UIWidgets/ImageWidgetFixture.h"
#include "tests/extensions/Studio/GUI/UIWidgets/WhiteImage.h"

namespace lantern {
namespace test {

// The value of a protected field of a widget class, read without a cast.
#define LANTERN_PEEK(Type, widget, field)                                  \
    ([](Type* peeked) {                                                     \
        struct Access : Type                                                \
        {                                                                   \
            static auto member() { return &Access::field; }                 \
        };                                                                  \
        return peeked->*Access::member();                                   \
    }(widget))

/** A bound binary image of a JSON object, kept alive with its loader. */
struct Binary
{
    // Converts the text and loads it at once, so a Binary is either ready to read or has ok set to
    // false. Check ok before calling root() or member().
    explicit Binary(const std::string& json) : image(CsbWriter::fromJson(json))
    {
        // The loader works on the buffer owned by image, so that string must not be changed or
        // resized while the loader is in use.
        ok = loader.ReadCocoBinBuff(&image[0], image.size());
    }
    extension::stExpCocoNode* root() { return loader.GetRootCocoNode(); }
    /** The member of the root object with that name. */
    extension::stExpCocoNode* member(const char* name)
    {
        // The children form one contiguous array, so they are reached by index and the count has
        // to come from the same root node.
        extension::stExpCocoNode* children = root()->GetChildArray(&loader);
        for (int i = 0; i < root()->GetChildNum(); ++i)
        {
            // Names are compared as whole strings, and the first match wins if a name occurs
            // twice.
            if (std::string(children[i].GetName(&loader)) == name)
                return children + i;
        }
        // An unknown name gives null, so a misspelled name in a test reaches the reader as a null
        // node.
        return nullptr;
    }
    // Declared before loader on purpose: members are built in this order and destroyed in reverse,
    // so the buffer exists before the loader and outlives it.
    std::string image;
    extension::CocoLoader loader;
    bool ok = false;
};

// Prints a float with up to six significant digits and no trailing zeros: 40 gives "40", 0.5 gives
// "0.5" and 1234567 gives "1.23457e+06". Expected words must be written in this short form.
inline std::string fmt(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
// Gives x, y, width and height without spaces, as in "[1,2,3,4]", so that a rectangle stays one
// word of the dump.
inline std::string fmt(const CCRect& r)
{
    return "[" + fmt(r.origin.x) + "," + fmt(r.origin.y) + "," + fmt(r.size.width) + "," + fmt(r.size.height) + "]";
}
// Joins a texture file and its numeric resource type, so "a.png" with type 0 gives "a.png@0". A
// texture that was not set still prints, with nothing before the "@".
inline std::string image(const std::string& file, int type) { return file + "@" + std::to_string(type); }

/** The properties a widget's kind reads from a file, as "key=value" words. */
inline std::string dumpKind(ui::Widget* w)
{
    std::string d;
    // Puts the space in front of the word, so the result can be appended directly to the output of
    // dumpCommon.
    auto add = [&d](const char* key, const std::string& value) { d += std::string(" ") + key + "=" + value; };
    // The kinds are tested one after another without else, so a widget gets the words of each
    // listed class it derives from. A key such as "direction" or "text" is used by more than one
    // kind.
    if (auto* p = dynamic_cast<ui::Layout*>(w))
    {
        add("clip", std::to_string(p->isClippingEnabled()));
        add("bg9", std::to_string(p->isBackGroundImageScale9Enabled()));
        add("colorType", std::to_string(p->getBackGroundColorType()));
        add("bg", str(p->getBackGroundColor()));
        add("start", str(p->getBackGroundStartColor()));
        add("end", str(p->getBackGroundEndColor()));
        add("vector", str(p->getBackGroundColorVector()));
        add("bgOpacity", std::to_string(p->getBackGroundColorOpacity()));
        // LANTERN_PEEK forms the member pointer inside a derived struct, where protected access is
        // allowed, and then applies it to the plain widget pointer. It works for protected fields
        // but does not compile for private ones.
        add("image", image(LANTERN_PEEK(ui::Layout, p, _backGroundImageFile), LANTERN_PEEK(ui::Layout, p, _backGroundImageTexType)));
        add("imageCaps", fmt(p->getBackGroundImageCapInsets()));
        add("imageColor", str(p->getBackGroundImageColor()));
        add("imageOpacity", std::to_string(p->getBackGroundImageOpacity()));
        add("layoutType", std::to_string(p->getLayoutType()));
    }
    if (auto* s = dynamic_cast<ui::ScrollView*>(w))
    {
        add("inner", str(s->getInnerContainerSize()));
        add("direction", std::to_string(s->getDirection()));
        add("bounce", std::to_string(s->isBounceEnabled()));
    }
    if (auto* l = dynamic_cast<ui::ListView*>(w))
    {
        add("gravity", std::to_string(LANTERN_PEEK(ui::ListView, l, _gravity)));
        add("margin", fmt(LANTERN_PEEK(ui::ListView, l, _itemsMargin)));
        // Records how many items the list holds, not what they are; dumpTree shows the child
        // widgets themselves.
        add("items", std::to_string(l->getItems()->count()));
    }
    if (auto* pv = dynamic_cast<ui::PageView*>(w))
        add("pages", std::to_string(pv->getPages()->count()));
    if (auto* b = dynamic_cast<ui::LoadingBar*>(w))
    {
        add("texture", image(LANTERN_PEEK(ui::LoadingBar, b, _textureFile), LANTERN_PEEK(ui::LoadingBar, b, _barTexType)));
        add("scale9", std::to_string(b->isScale9Enabled()));
        add("caps", fmt(LANTERN_PEEK(ui::LoadingBar, b, _capInsets)));
        add("direction", std::to_string(b->getDirection()));
        add("percent", std::to_string(b->getPercent()));
    }
    if (auto* b = dynamic_cast<ui::Button*>(w))
    {
        add("scale9", std::to_string(b->isScale9Enabled()));
        add("normal", image(LANTERN_PEEK(ui::Button, b, _normalTextureFile), LANTERN_PEEK(ui::Button, b, _normalTexType)));
        add("pressed", image(LANTERN_PEEK(ui::Button, b, _pressedTextureFile), LANTERN_PEEK(ui::Button, b, _pressedTexType)));
        add("disabled",
            image(LANTERN_PEEK(ui::Button, b, _disabledTextureFile), LANTERN_PEEK(ui::Button, b, _disabledTexType)));
        add("caps", fmt(b->getCapInsetNormalRenderer()));
        // Text goes in unescaped, so a title with spaces spreads over several words. It can still
        // be expected whole, because expectWords splits at "|" and not at spaces.
        add("title", b->getTitleText());
        add("titleColor", str(b->getTitleColor()));
        add("fontSize", fmt(b->getTitleFontSize()));
        add("fontName", b->getTitleFontName());
    }
    if (auto* v = dynamic_cast<ui::ImageView*>(w))
    {
        add("texture", image(LANTERN_PEEK(ui::ImageView, v, _textureFile), LANTERN_PEEK(ui::ImageView, v, _imageTexType)));
        add("scale9", std::to_string(v->isScale9Enabled()));
        add("caps", fmt(LANTERN_PEEK(ui::ImageView, v, _capInsets)));
    }
    if (auto* s = dynamic_cast<ui::Slider*>(w))
    {
        add("scale9", std::to_string(s->isScale9Enabled()));
        add("bar", image(LANTERN_PEEK(ui::Slider, s, _barTextureFile), LANTERN_PEEK(ui::Slider, s, _barTexType)));
        add("ball", image(LANTERN_PEEK(ui::Slider, s, _slidBallNormalTextureFile),
                          LANTERN_PEEK(ui::Slider, s, _slidBallNormalTexType)));
        add("ballPressed", image(LANTERN_PEEK(ui::Slider, s, _slidBallPressedTextureFile),
                                 LANTERN_PEEK(ui::Slider, s, _slidBallPressedTexType)));
        add("ballDisabled", image(LANTERN_PEEK(ui::Slider, s, _slidBallDisabledTextureFile),
                                  LANTERN_PEEK(ui::Slider, s, _slidBallDisabledTexType)));
        add("progress", image(LANTERN_PEEK(ui::Slider, s, _progressBarTextureFile),
                              LANTERN_PEEK(ui::Slider, s, _progressBarTexType)));
        add("percent", std::to_string(s->getPercent()));
    }
    if (auto* l = dynamic_cast<ui::Label*>(w))
    {
        add("text", l->getStringValue());
        add("fontSize", std::to_string(l->getFontSize()));
        add("fontName", l->getFontName());
        add("touchScale", std::to_string(l->isTouchScaleChangeEnabled()));
        add("area", str(l->getTextAreaSize()));
        // Horizontal alignment comes first, then vertical, as two enum numbers joined by a comma.
        add("align", std::to_string(l->getTextHorizontalAlignment()) + "," +
                         std::to_string(l->getTextVerticalAlignment()));
    }
    if (auto* a = dynamic_cast<ui::LabelAtlas*>(w))
    {
        add("text", LANTERN_PEEK(ui::LabelAtlas, a, _stringValue));
        add("charMap", LANTERN_PEEK(ui::LabelAtlas, a, _charMapFile));
        // Cell width and height are joined by "x": a 12 by 20 cell prints as "cell=12x20".
        add("cell", std::to_string(LANTERN_PEEK(ui::LabelAtlas, a, _itemWidth)) + "x" +
                        std::to_string(LANTERN_PEEK(ui::LabelAtlas, a, _itemHeight)));
        add("start", LANTERN_PEEK(ui::LabelAtlas, a, _startCharMap));
    }
    if (auto* f = dynamic_cast<ui::LabelBMFont*>(w))
    {
        add("font", LANTERN_PEEK(ui::LabelBMFont, f, _fntFile));
        add("text", f->getStringValue());
    }
    if (auto* t = dynamic_cast<ui::TextField*>(w))
    {
        add("placeHolder", t->getPlaceHolder());
        add("text", t->getStringValue());
        add("fontSize", std::to_string(t->getFontSize()));
        add("fontName", t->getFontName());
        add("touchSize", str(t->getTouchSize()));
        // The enabled flag comes before the limit, so a limit of 10 that is switched on prints as
        // "max=1,10" and the same limit switched off as "max=0,10".
        add("max", std::to_string(t->isMaxLengthEnabled()) + "," + std::to_string(t->getMaxLength()));
        add("password", std::to_string(t->isPasswordEnabled()) + "," + t->getPasswordStyleText());
    }
    if (auto* c = dynamic_cast<ui::CheckBox*>(w))
    {
        add("box", image(LANTERN_PEEK(ui::CheckBox, c, _backGroundFileName), LANTERN_PEEK(ui::CheckBox, c, _backGroundTexType)));
        add("boxSelected", image(LANTERN_PEEK(ui::CheckBox, c, _backGroundSelectedFileName),
                                 LANTERN_PEEK(ui::CheckBox, c, _backGroundSelectedTexType)));
        add("cross", image(LANTERN_PEEK(ui::CheckBox, c, _frontCrossFileName), LANTERN_PEEK(ui::CheckBox, c, _frontCrossTexType)));
        add("boxDisabled", image(LANTERN_PEEK(ui::CheckBox, c, _backGroundDisabledFileName),
                                 LANTERN_PEEK(ui::CheckBox, c, _backGroundDisabledTexType)));
        add("crossDisabled", image(LANTERN_PEEK(ui::CheckBox, c, _frontCrossDisabledFileName),
                                   LANTERN_PEEK(ui::CheckBox, c, _frontCrossDisabledTexType)));
        add("selected", std::to_string(c->getSelectedState()));
    }
    return d;
}

/** The common properties of a widget, as "key=value" words. */
inline std::string dumpCommon(ui::Widget* w)
{
    // Starts with the bare description and no leading space, which expectWords adds itself.
    // Several words pack two values: "types" is the size type and then the position type, and
    // "flip" is the X and then the Y digit, so a widget flipped on X alone prints "flip=10".
    std::string d = w->getDescription() + " name=" + w->getName() + " tag=" + std::to_string(w->getTag()) +
                    " actionTag=" + std::to_string(w->getActionTag()) + " size=" + str(w->getSize()) +
                    " custom=" + str(w->getCustomSize()) + " types=" + std::to_string(w->getSizeType()) + "," +
                    std::to_string(w->getPositionType()) + " sizePercent=" + str(w->getSizePercent()) +
                    " positionPercent=" + str(w->getPositionPercent()) + " position=" + str(w->getPosition()) +
                    " anchor=" + str(w->getAnchorPoint()) + " scale=" + str(w->getScaleX(), w->getScaleY()) +
                    " rotation=" + fmt(w->getRotation()) + " visible=" + std::to_string(w->isVisible()) +
                    " z=" + std::to_string(w->getZOrder()) + " touch=" + std::to_string(w->isTouchEnabled()) +
                    " color=" + str(w->getColor()) + " opacity=" + std::to_string(w->getOpacity()) +
                    " flip=" + std::to_string(w->isFlipX()) + std::to_string(w->isFlipY());
    // The cast of a null lookup result is null too, so a widget without this layout parameter gets
    // no "linear" word. Margins are printed as left, top, right, bottom: gravity 5 with left 3 and
    // bottom 4 gives "linear=5[3,0,0,4]".
    if (auto* l = dynamic_cast<ui::LinearLayoutParameter*>(w->getLayoutParameter(ui::LAYOUT_PARAMETER_LINEAR)))
    {
        const ui::Margin& m = l->getMargin();
        d += " linear=" + std::to_string(l->getGravity()) + "[" + fmt(m.left) + "," + fmt(m.top) + "," +
             fmt(m.right) + "," + fmt(m.bottom) + "]";
    }
    // Prints the alignment, the widget's own relative name and the name it is placed against, then
    // the margins. Align 5 with names a and b and a top margin of 2 gives
    // "relative=5,a,b[0,2,0,0]"; empty names leave the commas in place.
    if (auto* r = dynamic_cast<ui::RelativeLayoutParameter*>(w->getLayoutParameter(ui::LAYOUT_PARAMETER_RELATIVE)))
    {
        const ui::Margin& m = r->getMargin();
        d += " relative=" + std::to_string(r->getAlign()) + "," + r->getRelativeName() + "," +
             r->getRelativeToWidgetName() + "[" + fmt(m.left) + "," + fmt(m.top) + "," + fmt(m.right) + "," +
             fmt(m.bottom) + "]";
    }
    return d;
}

/** The whole tree, one widget a line, children indented. */
inline std::string dumpTree(ui::Widget* w, const std::string& indent = "")
{
    // The parent's line is written before its children, and the recursion adds two spaces of
    // indent per level, so the order of lines is the order of the child arrays.
    std::string d = indent + dumpCommon(w) + dumpKind(w) + "\n";
    // The array may be null for a widget without children; the loop condition tests that before it
    // asks for the count.
    CCArray* children = w->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
    {
        // Child nodes that are not widgets are skipped together with whatever lies below them.
        if (auto* child = dynamic_cast<ui::Widget*>(children->objectAtIndex(i)))
            d += dumpTree(child, indent + "  ");
    }
    return d;
}

/**
 * The image fixture with a char map ("digits.png", twelve 12 x 20 cells; "cells.png" ten 24 x 32), a one-glyph bitmap
 * font ("one.fnt") and the GUI reader's file path set to the fixture directory.
 */
class ReaderFixture : public ImageWidgetFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before the files are written into dir. A failed ASSERT
        // below ends SetUp, and googletest then skips the test body but still runs TearDown.
        ImageWidgetFixture::SetUp();
        // The sheet sizes follow from the cells: 12 cells of 12 pixels make 144 by 20, and 10
        // cells of 24 pixels make 240 by 32. Change them together with the cell sizes the tests
        // use.
        ASSERT_TRUE(writeWhitePng(dir.file("digits.png"), 144, 20));
        ASSERT_TRUE(writeWhitePng(dir.file("cells.png"), 240, 32));
        // This is the page image named in one.fnt, so its 16 by 16 size has to agree with scaleW
        // and scaleH there. The single glyph, id 65 for "A", takes 10 by 12 pixels of it.
        ASSERT_TRUE(writeWhitePng(dir.file("one.png"), 16, 16));
        dir.write("one.fnt",
                  "info face=\"One\" size=12 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=0,0\n"
                  "common lineHeight=14 base=12 scaleW=16 scaleH=16 pages=1 packed=0\n"
                  "page id=0 file=\"one.png\"\n"
                  "chars count=1\n"
                  "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=0\n");
        // The trailing slash is needed because the reader puts the path directly in front of a
        // file name.
        prefix = dir.path() + "/";
        extension::GUIReader::shareReader()->setFilePath(prefix);
    }
    void TearDown() override
    {
        // Drops the shared reader along with the path set in SetUp, so the next test does not
        // inherit it. The bitmap font cache is emptied for the same reason: "one.fnt" would
        // otherwise be answered from data loaded by an earlier test. The base fixture goes last,
        // in reverse of SetUp.
        extension::GUIReader::purge();
        CCLabelBMFont::purgeCachedData();
        ImageWidgetFixture::TearDown();
    }

    /** A new widget of the class, made by the factory. */
    static ui::Widget* make(const std::string& classname)
    {
        // The result is null if the created object is not a widget. The helpers below use it
        // unchecked, so pass the name of a registered widget class.
        return dynamic_cast<ui::Widget*>(extension::ObjectFactory::getInstance()->createObject(classname));
    }
    // Finds the reader by name, so "Button" asks the factory for "ButtonReader". The result is
    // null if that object does not implement the reader protocol.
    static extension::WidgetReaderProtocol* readerOf(const std::string& classname)
    {
        return dynamic_cast<extension::WidgetReaderProtocol*>(
            extension::ObjectFactory::getInstance()->createObject(classname + "Reader"));
    }
    /** A new widget of the class with the JSON options read by its kind's reader. */
    static ui::Widget* fromJson(const std::string& classname, const std::string& options)
    {
        rapidjson::Document doc;
        // EXPECT is used because a fatal ASSERT needs a function returning void, and this one
        // returns a widget. A parse error is therefore reported with the options text and the test
        // goes on.
        EXPECT_TRUE(extension::DictionaryHelper::parseJson(doc, options.data(), options.size())) << options;
        ui::Widget* w = make(classname);
        readerOf(classname)->setPropsFromJsonDictionary(w, doc);
        return w;
    }
    /** The same options written in the binary form and read from it. */
    static ui::Widget* fromBinary(const std::string& classname, const std::string& options)
    {
        // The image and its loader live until this function returns, which covers the whole read.
        Binary b(options);
        EXPECT_TRUE(b.ok) << options;
        ui::Widget* w = make(classname);
        // If loading failed, the nodes are not touched and the widget comes back as the factory
        // made it, with the failure already recorded.
        if (b.ok)
            readerOf(classname)->setPropsFromBinary(w, &b.loader, b.root());
        return w;
    }

    /** Expects each word of `expect` ("|" between words; "P/" stands for the UI file's
     *  directory) in the widget's dump. */
    void expectWords(ui::Widget* w, const std::string& words, const std::string& label) const
    {
        // The added spaces at both ends let the first and last words match by the same rule as
        // those in the middle.
        const std::string dump = " " + dumpCommon(w) + dumpKind(w) + " ";
        std::string expect = words;
        // The search resumes after the inserted directory, so a "P/" inside the directory's own
        // path is not expanded again and the loop ends. The pair is replaced wherever it occurs,
        // as in "normal=P/a.png@0".
        for (size_t p = expect.find("P/"); p != std::string::npos; p = expect.find("P/", p + prefix.size()))
            expect.replace(p, 2, prefix);
        size_t start = 0;
        for (;;)
        {
            const size_t bar = expect.find('|', start);
            // Takes the text up to the next bar, or the rest if there is none. For "tag=1|z=2" the
            // bar is at 5, so the first word is "tag=1", start moves to 6 and the second word is
            // "z=2".
            const std::string word = expect.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            // The spaces around the word force a whole match, so "tag=1" is not found in "tag=12".
            // Failures do not stop the loop, and one run reports all the missing words.
            EXPECT_NE(std::string::npos, dump.find(" " + word + " "))
                << label << "\n  wants: " << word << "\n  dump: " << dump;
            // The end is tested after the lookup so that the last word, which has no bar behind
            // it, is checked too.
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
    }

    // The fixture directory with its trailing slash. The reader's file path and the "P/" expansion
    // share it, so both sides of a comparison name the same files.
    std::string prefix;
};

}  // namespace test
}  // namespace lantern

#endif
