/*
 * Finds widgets in a tree, cuts UTF-8 text by characters, refreshes layout components and converts
 * rectangles. The functions are independent of each other, save that the three searches share one
 * recursive template and doLayout obeys the class's active flag.
 */
#include "ui/Helper.h"

#include "2d/Director.h"
#include "2d/Node.h"
#include "base/UTF8.h"
#include "platform/GLView.h"
#include "ui/LayoutComponent.h"
#include "ui/Widget.h"

namespace cocos2d {
namespace ui {

namespace {

template <class Matches>
Widget* seek(Widget* root, const Matches& matches) {
    if (!root) return nullptr;
    if (matches(root)) return root;
    // A child that is not a widget casts to null and ends that branch, so widgets beneath a plain
    // node are not found.
    for (Node* child : root->getChildren())
        if (Widget* found = seek(dynamic_cast<Widget*>(child), matches)) return found;
    return nullptr;
}

} // namespace

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return seek(root, [tag](Widget* w) { return w->getTag() == tag; });
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return seek(root, [&name](Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekActionWidgetByActionTag(Widget* root, int tag) {
    return seek(root, [tag](Widget* w) { return w->getActionTag() == tag; });
}

std::string Helper::getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                             std::string::size_type length) {
    // Both steps turn characters into bytes, the second counting from where the first ended. For
    // "aéb" with start 1 and length 1, one byte is skipped and two are taken, giving "é".
    std::size_t from = utf8::bytesOfCharacters(str.data(), str.size(), start);
    return str.substr(from, utf8::bytesOfCharacters(str.data() + from, str.size() - from, length));
}

void Helper::doLayout(Node* rootNode) {
    if (!_activeLayout || !rootNode) return;
    for (Node* child : rootNode->getChildren())
        if (auto* layout = dynamic_cast<LayoutComponent*>(child->getComponent(LayoutComponent::kName)))
            layout->refreshLayout();
}

Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
    float x = capInsets.origin.x, y = capInsets.origin.y;
    float width = capInsets.size.width, height = capInsets.size.height;
    // Each axis is judged alone: an inset 20 wide on a texture 10 wide becomes x 5 and width 1,
    // while a height that fits keeps its y.
    if (textureSize.width < width) {
        x = textureSize.width / 2.0f;
        width = textureSize.width > 0 ? 1.0f : 0.0f;
    }
    if (textureSize.height < height) {
        y = textureSize.height / 2.0f;
        height = textureSize.height > 0 ? 1.0f : 0.0f;
    }
    return Rect(x, y, width, height);
}

Rect Helper::convertBoundingBoxToScreen(Node* node) {
    if (!node) return Rect();
    Director* director = Director::getInstance();
    const Size& winSize = director->getWinSize();
    GLView* view = director->getOpenGLView();
    Size frameSize = view ? view->getFrameSize() : winSize;
    float scaleX = view ? view->getScaleX() : 1.0f, scaleY = view ? view->getScaleY() : 1.0f;
    const Size& size = node->getContentSize();
    Vec2 leftBottom = node->convertToWorldSpace(Vec2(0, 0));
    Vec2 rightTop = node->convertToWorldSpace(Vec2(size.width, size.height));
    // Scaling is done about the centre, and y is flipped because the window counts down from its
    // top. With a 960 x 640 design in a 1920 x 1280 frame at scale 2, a right top corner at y 640
    // gives top 640 - 320 * 2 = 0.
    float left = frameSize.width / 2 + (leftBottom.x - winSize.width / 2) * scaleX;
    float top = frameSize.height / 2 - (rightTop.y - winSize.height / 2) * scaleY;
    return Rect(left, top, (rightTop.x - leftBottom.x) * scaleX, (rightTop.y - leftBottom.y) * scaleY);
}

} // namespace ui
} // namespace cocos2d
