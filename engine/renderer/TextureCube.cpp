#include "renderer/TextureCube.h"

#include "platform/Image.h"

namespace cocos2d {

TextureCube* TextureCube::create(const std::string& positiveX, const std::string& negativeX,
                                 const std::string& positiveY, const std::string& negativeY,
                                 const std::string& positiveZ, const std::string& negativeZ) {
    return createAutoreleased<TextureCube>([&](TextureCube* cube) {
        return cube->init({positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ});
    });
}

bool TextureCube::init(const std::array<std::string, 6>& paths) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Image image;
        if (paths[i].empty() || !image.initWithImageFile(paths[i])) return false;
        _paths[i] = paths[i];
        _sizes[i] = Size(static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight()));
    }
    return true;
}

}  // namespace cocos2d
