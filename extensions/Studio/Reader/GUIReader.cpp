/*
 * Loads a UI layout file, JSON or binary, and hands it to the properties reader that builds the
 * widget tree. Both loaders fetch the file through readFileOfLoad, which also records its
 * directory in _filePath. The file's version text, turned into a number by getVersionInteger, then
 * decides: JSON goes to the older or the newer reader, while binary is accepted for the newer one
 * only. Design sizes are kept as text under the file name for later lookup.
 */
#include "extensions/Studio/Reader/GUIReader.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <rapidjson/error/en.h>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCNS.h"
#include "cocoa/CCString.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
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
#include "extensions/Studio/Reader/WidgetPropertiesReader0250.h"
#include "extensions/Studio/Reader/WidgetPropertiesReader0300.h"
#include "extensions/Studio/Reader/WidgetReader/ButtonReader/ButtonReader.h"
#include "extensions/Studio/Reader/WidgetReader/CheckBoxReader/CheckBoxReader.h"
#include "extensions/Studio/Reader/WidgetReader/ImageViewReader/ImageViewReader.h"
#include "extensions/Studio/Reader/WidgetReader/LabelReader/LabelReader.h"
#include "extensions/Studio/Reader/WidgetReader/LabelAtlasReader/LabelAtlasReader.h"
#include "extensions/Studio/Reader/WidgetReader/LabelBMFontReader/LabelBMFontReader.h"
#include "extensions/Studio/Reader/WidgetReader/LayoutReader/LayoutReader.h"
#include "extensions/Studio/Reader/WidgetReader/ListViewReader/ListViewReader.h"
#include "extensions/Studio/Reader/WidgetReader/LoadingBarReader/LoadingBarReader.h"
#include "extensions/Studio/Reader/WidgetReader/PageViewReader/PageViewReader.h"
#include "extensions/Studio/Reader/WidgetReader/ScrollViewReader/ScrollViewReader.h"
#include "extensions/Studio/Reader/WidgetReader/SliderReader/SliderReader.h"
#include "extensions/Studio/Reader/WidgetReader/TextFieldReader/TextFieldReader.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

NS_CC_EXT_BEGIN

namespace {

GUIReader* s_sharedReader = nullptr;

const int kFirstNewFormatVersion = 250;

// The leading number of a text like atoi reads it, saturated to the int range.
int64_t pieceValue(const std::string& piece)
{
    // Reading stops at the first character that is no digit, and a piece without digits gives 0.
    // On overflow strtoll returns its own limit, which the tests below then bring into the int
    // range.
    const long long v = std::strtoll(piece.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return v;
}

// Cuts the text up to the first "." off `rest`; without a ".", the rest loses its last character.
std::string cutPiece(std::string& rest)
{
    const size_t dot = rest.find('.');
    if (dot == std::string::npos)
    {
        // With 1.20.30 the third call finds no dot: it returns 30 and leaves 3 as the fourth
        // piece, so the version becomes 1000 + 2000 + 300 + 3 = 3303.
        std::string piece = rest;
        if (!rest.empty())
            rest.erase(rest.size() - 1);
        return piece;
    }
    std::string piece = rest.substr(0, dot);
    rest.erase(0, dot + 1);
    return piece;
}

}  // namespace

GUIReader* GUIReader::shareReader()
{
    if (s_sharedReader == nullptr)
        s_sharedReader = new GUIReader();
    return s_sharedReader;
}

GUIReader* GUIReader::existingInstance()
{
    return s_sharedReader;
}

void GUIReader::purge()
{
    // The reader is deleted directly, not released, so pointers kept from shareReader become
    // invalid. The next shareReader call makes a new one with no stored sizes and an empty file
    // path.
    delete s_sharedReader;
    s_sharedReader = nullptr;
}

GUIReader::GUIReader()
    : _filePath()
{
    _fileDesignSizes.set(this, CCDictionary::create(), "GUIReader::GUIReader");
    // Also registered at start-up; the factory keeps the first registration of a name.
    ObjectFactory::TInfo("ButtonReader", &ButtonReader::createInstance);
    ObjectFactory::TInfo("CheckBoxReader", &CheckBoxReader::createInstance);
    ObjectFactory::TInfo("SliderReader", &SliderReader::createInstance);
    ObjectFactory::TInfo("ImageViewReader", &ImageViewReader::createInstance);
    ObjectFactory::TInfo("LoadingBarReader", &LoadingBarReader::createInstance);
    ObjectFactory::TInfo("LabelAtlasReader", &LabelAtlasReader::createInstance);
    ObjectFactory::TInfo("LabelReader", &LabelReader::createInstance);
    ObjectFactory::TInfo("LabelBMFontReader", &LabelBMFontReader::createInstance);
    ObjectFactory::TInfo("TextFieldReader", &TextFieldReader::createInstance);
    ObjectFactory::TInfo("LayoutReader", &LayoutReader::createInstance);
    ObjectFactory::TInfo("PageViewReader", &PageViewReader::createInstance);
    ObjectFactory::TInfo("ScrollViewReader", &ScrollViewReader::createInstance);
    ObjectFactory::TInfo("ListViewReader", &ListViewReader::createInstance);
    // The widget classes go in under their bare names; each has its reader in the list above under
    // the same name with "Reader" appended, so keep the two lists in step.
    ObjectFactory::TInfo("Button", &ui::Button::createInstance);
    ObjectFactory::TInfo("CheckBox", &ui::CheckBox::createInstance);
    ObjectFactory::TInfo("ImageView", &ui::ImageView::createInstance);
    ObjectFactory::TInfo("Label", &ui::Label::createInstance);
    ObjectFactory::TInfo("LabelAtlas", &ui::LabelAtlas::createInstance);
    ObjectFactory::TInfo("LabelBMFont", &ui::LabelBMFont::createInstance);
    ObjectFactory::TInfo("LoadingBar", &ui::LoadingBar::createInstance);
    ObjectFactory::TInfo("Slider", &ui::Slider::createInstance);
    ObjectFactory::TInfo("TextField", &ui::TextField::createInstance);
    ObjectFactory::TInfo("Layout", &ui::Layout::createInstance);
    ObjectFactory::TInfo("ListView", &ui::ListView::createInstance);
    ObjectFactory::TInfo("PageView", &ui::PageView::createInstance);
    ObjectFactory::TInfo("ScrollView", &ui::ScrollView::createInstance);
}

GUIReader::~GUIReader()
{
    if (_fileDesignSizes != nullptr)
        _fileDesignSizes->removeAllObjects();
}

int GUIReader::getVersionInteger(const char* str)
{
    if (str == nullptr)
        return 0;
    std::string rest = str;
    // Seven characters is the shortest text with four one-digit pieces. A shorter one such as
    // 1.2.0 gives 0 and therefore ranks below every new format version.
    if (rest.length() < 7)
        return 0;
    const std::string first = cutPiece(rest);
    const std::string second = cutPiece(rest);
    const std::string third = cutPiece(rest);
    // Text after a further dot is dropped; when there is none, find returns npos and substr takes
    // the whole rest.
    const std::string fourth = rest.substr(0, rest.find('.'));

    int64_t sum = pieceValue(first) * 1000 + pieceValue(second) * 100 + pieceValue(third) * 10 + pieceValue(fourth);
    if (sum > INT_MAX)
        sum = INT_MAX;
    else if (sum < INT_MIN)
        sum = INT_MIN;
    const int version = static_cast<int>(sum);
    CCLogDebug("iversion %d", version);
    return version;
}

void GUIReader::storeFileDesignSize(const char* fileName, const CCSize& size)
{
    if (_fileDesignSizes == nullptr || fileName == nullptr)
        return;
    // Written in the form CCSizeFromString reads back in getFileDesignSize: 480 by 320 becomes
    // {480.000000,320.000000}. Change the two together.
    CCString* text = CCString::createWithFormat("{%f,%f}", size.width, size.height);
    _fileDesignSizes->setObject(text, fileName);
}

CCSize GUIReader::getFileDesignSize(const char* fileName) const
{
    if (_fileDesignSizes == nullptr || fileName == nullptr)
        return CCSizeZero;
    // The cast passes a null through, so an unknown file and an entry of another type both end as
    // the zero size, which a caller cannot tell from a stored zero.
    CCString* text = dynamic_cast<CCString*>(_fileDesignSizes->objectForKey(fileName));
    if (text == nullptr)
        return CCSizeZero;
    return CCSizeFromString(text->getCString());
}

unsigned char* GUIReader::readFileOfLoad(const char* fileName, const char* mode, unsigned long* size)
{
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(fileName);
    const size_t slash = fullPath.rfind('/');
    // Keeps the trailing slash, so /a/b/ui.json leaves /a/b/; a path without a slash leaves an
    // empty text. This happens before the read, so a failed load changes the directory too.
    _filePath = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    // The caller owns the returned array and must free it with delete[], which both loaders leave
    // to a unique_ptr.
    return files->getFileData(fullPath.c_str(), mode, size);
}

ui::Widget* GUIReader::widgetFromJsonFile(const char* fileName)
{
    if (fileName == nullptr)
        return nullptr;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(readFileOfLoad(fileName, "r", &size));
    // The size is tested before the first byte, so an empty buffer is not read.
    if (!data || size == 0 || data[0] == 0)
    {
        printf("read json file[%s] error!\n", fileName);
        return nullptr;
    }

    rapidjson::Document doc;
    const bool parsed = DictionaryHelper::parseJson(doc, reinterpret_cast<const char*>(data.get()), size);
    // Parse has copied the strings into the document, so the text can be freed before the widgets
    // are built.
    data.reset();
    if (!parsed)
    {
        CCLog("GetParseError %s\n", rapidjson::GetParseError_En(doc.GetParseError()));
        return nullptr;
    }

    const char* version = DictionaryHelper::shareHelper()->getStringValue_json(doc, "version");
    std::unique_ptr<WidgetPropertiesReader> reader;
    // A missing version, or one that is no string, selects the older reader, just as a number
    // below 250 does.
    if (version != nullptr && getVersionInteger(version) >= kFirstNewFormatVersion)
        reader.reset(new WidgetPropertiesReader0300());
    else
        reader.reset(new WidgetPropertiesReader0250());
    // The document and the reader are both destroyed on return, so the finished widgets must not
    // keep references into either.
    return reader->createWidget(doc, _filePath.c_str(), fileName);
}

ui::Widget* GUIReader::widgetFromBinaryFile(const char* fileName)
{
    if (fileName == nullptr)
        return nullptr;
    unsigned long size = 0;
    // The loader works in place on this buffer. Declared before the loader, it is destroyed after
    // it; the nodes must not be used once this method returns.
    std::unique_ptr<unsigned char[]> data(readFileOfLoad(fileName, "rb", &size));
    if (!data || size == 0)
        return nullptr;
    CocoLoader loader;
    if (!loader.ReadCocoBinBuff(reinterpret_cast<char*>(data.get()), size))
        return nullptr;

    stExpCocoNode* root = loader.GetRootCocoNode();
    std::string version;
    const int type = root->GetType(&loader);
    // Only an object (3) or an array (4) has members to search. If none is called version, the
    // text stays empty, counts as 0 and the file is refused below.
    if (type == 3 || type == 4)
    {
        stExpCocoNode* members = root->GetChildArray(&loader);
        const int count = members != nullptr ? root->GetChildNum() : 0;
        for (int i = 0; i < count; ++i)
        {
            if (std::strcmp(members[i].GetName(&loader), "version") == 0)
            {
                // Copied into a string of its own, and the search ends at the first match.
                version = members[i].GetValue(&loader);
                break;
            }
        }
    }
    if (getVersionInteger(version.c_str()) < kFirstNewFormatVersion)
    {
        ccAssertFailed("You current studio doesn't support binary format, please upgrade to the latest version!");
        return nullptr;
    }
    WidgetPropertiesReader0300 reader;
    return reader.createWidgetFromBinary(&loader, root, fileName);
}

NS_CC_EXT_END
