/*
 * Reads a text atlas, in which page lines name images and region lines name pixel rectangles on
 * the page last given, into a lookup by region name. createFromFile finds and reads the file, then
 * leaves the parsing to createFromText. The first bad line is logged with its number and the whole
 * result is null, so a caller gets no partly read atlas. The atlas holds a reference to the
 * texture of each page until it is destroyed.
 */
#include "spine/Atlas.h"

#include <charconv>
#include <sstream>

#include "base/Console.h"
#include "2d/Director.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace spine {

namespace {

// A whole token as a non-negative int.
bool readCount(const std::string& token, int& out) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    // The whole token must be used up, so "12px" fails although 12 was read. A number too large
    // for int fails through ec, and "-3" through the sign test.
    return ec == std::errc() && ptr == end && out >= 0;
}

} // namespace

std::shared_ptr<Atlas> Atlas::createFromFile(const std::string& path) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        cocos2d::log("Spine: atlas file not found: %s", path.c_str());
        return nullptr;
    }
    return createFromText(files->getStringFromFile(fullPath), fullPath);
}

std::shared_ptr<Atlas> Atlas::createFromText(const std::string& text, const std::string& path) {
    std::shared_ptr<Atlas> atlas(new Atlas());
    // Returning through this drops the half-built atlas, whose destructor releases the textures
    // retained so far.
    auto fail = [&](int line, const std::string& why) {
        cocos2d::log("Spine: %s:%d: %s", path.c_str(), line, why.c_str());
        return nullptr;
    };
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string word;
        // A carriage return counts as white space here, so blank lines with Windows endings are
        // skipped as well.
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "page") {
            std::string name;
            // Takes the rest of the line, so an image name may contain spaces; a region name is a
            // single word.
            std::getline(words >> std::ws, name);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\t'))
                name.pop_back();
            if (name.empty()) return fail(number, "a page names no image");
            const std::string imagePath = cocos2d::FileUtils::getInstance()->fullPathFromRelativeFile(name, path);
            cocos2d::Texture2D* texture = cocos2d::Director::getInstance()->getTextureCache()->addImage(imagePath);
            if (!texture) return fail(number, "page image does not load: " + name);
            auto page = std::make_unique<AtlasPage>();
            page->name = name;
            page->texture = texture;
            // Paired with the release in the destructor.
            texture->retain();
            page->width = texture->getPixelsWide();
            page->height = texture->getPixelsHigh();
            atlas->_pages.push_back(std::move(page));
        } else if (word == "region") {
            if (atlas->_pages.empty()) return fail(number, "a region before any page");
            AtlasRegion region;
            std::string x, y, width, height, extra;
            if (!(words >> region.name >> x >> y >> width >> height) || (words >> extra))
                return fail(number, "a region is: region NAME X Y WIDTH HEIGHT");
            if (!readCount(x, region.x) || !readCount(y, region.y) || !readCount(width, region.width) ||
                !readCount(height, region.height) || region.width == 0 || region.height == 0)
                return fail(number, "region " + region.name + ": not a size in whole pixels");
            const AtlasPage& page = *atlas->_pages.back();
            // Subtracting avoids the overflow that x + width could reach. On a page 64 wide, a
            // region 16 wide may start at 48 at most; one 100 wide gives -36, which no x meets.
            if (region.x > page.width - region.width || region.y > page.height - region.height)
                return fail(number, "region " + region.name + " leaves its page");
            if (atlas->findRegion(region.name)) return fail(number, "region " + region.name + " named twice");
            region.page = &page;
            // Pixels become fractions of the page: x 16 and width 16 on a page 64 wide give u 0.25
            // and u2 0.5.
            region.u = static_cast<float>(region.x) / static_cast<float>(page.width);
            region.v = static_cast<float>(region.y) / static_cast<float>(page.height);
            region.u2 = static_cast<float>(region.x + region.width) / static_cast<float>(page.width);
            region.v2 = static_cast<float>(region.y + region.height) / static_cast<float>(page.height);
            // The size before the push is the slot the region will get. This has to come first, as
            // the move below may empty region.name.
            atlas->_regionIndex.emplace(region.name, atlas->_regions.size());
            atlas->_regions.push_back(std::move(region));
        } else {
            return fail(number, "unknown line: " + word);
        }
    }
    return atlas;
}

Atlas::~Atlas() {
    for (const auto& page : _pages) page->texture->release();
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto found = _regionIndex.find(name);
    // The pointer leads into the atlas's own storage, so it must not outlive the atlas.
    return found == _regionIndex.end() ? nullptr : &_regions[found->second];
}

} // namespace spine
