#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {
class Texture2D;
}

namespace spine {

struct AtlasPage {
    std::string name;
    // Retained by the atlas.
    cocos2d::Texture2D* texture = nullptr;
    int width = 0;
    int height = 0;
};

// A rectangle of a page, in pixels from the page's top-left corner, with its
// texture coordinates.
struct AtlasRegion {
    std::string name;
    const AtlasPage* page = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

// The page images of a skeleton and the regions its attachments show, read
// from the text atlas format (docs/scripting.md):
//
//     # comment
//     page walker.png
//     region body 0 0 8 8
//
// A page names an image beside the atlas file; each region line that
// follows it gives a name, x, y, width and height in pixels of that page.
class Atlas {
public:
    // Null, with one log line saying why, when the file is missing or
    // malformed, a page image does not load or a region leaves its page.
    static std::shared_ptr<Atlas> createFromFile(const std::string& path);
    // The same from the file's text; page images are found beside `path`.
    static std::shared_ptr<Atlas> createFromText(const std::string& text, const std::string& path);

    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return _pages; }
    const std::vector<AtlasRegion>& getRegions() const { return _regions; }

private:
    Atlas() = default;

    std::vector<std::unique_ptr<AtlasPage>> _pages;
    std::vector<AtlasRegion> _regions;
    // Each region's place in _regions, by name: skeleton files look a
    // region up for each attachment.
    std::unordered_map<std::string, std::size_t> _regionIndex;
};

} // namespace spine
