#pragma once

#include <string>

#include "2d/Node.h"
#include "base/Types.h"

namespace cocos2d {

class Label;
class Sprite;

// The older bitmap-font label: a Label child with a bitmap font that fills
// the node; the node's content size follows the child's.
class LabelBMFont : public Node {
public:
    static LabelBMFont* create();
    // Null when the font file cannot be read.
    static LabelBMFont* create(const std::string& str, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);

    LabelBMFont();
    ~LabelBMFont() override;

    // An empty font file makes a label without a font.
    bool initWithString(const std::string& str, const std::string& fntFile, float width = 0,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);

    std::string getDescription() const override;

    virtual void setString(const std::string& newString);
    virtual const std::string& getString() const;
    // An unreadable file keeps the font there was.
    void setFntFile(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getFntFile() const { return _fntFile; }
    // The maximum line width.
    void setWidth(float width);
    void setAlignment(TextHAlignment alignment);
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const;
    Sprite* getLetter(int index);

    Label* getRenderLabel() const { return _label; }

private:
    void fit();

    Label* _label = nullptr;
    std::string _fntFile;
};

} // namespace cocos2d
