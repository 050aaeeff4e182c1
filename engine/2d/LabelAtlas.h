#pragma once

#include <string>

#include "2d/AtlasNode.h"
#include "base/Protocols.h"

namespace cocos2d {

// A label drawn from a character atlas: one quad per byte of the text, the
// item of (byte - start character), items row after row from the texture's
// top-left. Bytes without an item give an empty quad.
class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    static LabelAtlas* create();
    // Null when the image cannot be loaded or the sizes are refused.
    static LabelAtlas* create(const std::string& string, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);
    // A plist of "textureFilename", "itemWidth", "itemHeight" and "firstChar".
    static LabelAtlas* create(const std::string& string, const std::string& fntFile);

    LabelAtlas() = default;

    bool initWithString(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
    bool initWithString(const std::string& string, const std::string& fntFile);
    // False for a null texture.
    bool initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                        int startCharMap);

    std::string getDescription() const override;

    // A text longer than an atlas may hold is kept but drawn as nothing.
    virtual void setString(const std::string& label);
    virtual const std::string& getString() const { return _string; }
    void updateAtlasValues() override;

private:
    std::string _string;
    int _mapStartChar = 0;
};

} // namespace cocos2d
