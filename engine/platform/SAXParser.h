#pragma once

#include <cstddef>
#include <string>

namespace cocos2d {

// Receives a document's events from SAXParser, in document order.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    // `atts` holds name, value, name, value ... and ends with a null entry.
    virtual void startElement(const char* name, const char** atts) = 0;
    virtual void endElement(const char* name) = 0;
    // A run of character data, entities decoded and line ends normalised to
    // "\n"; one element's text may come in several runs.
    virtual void textHandler(const char* text, std::size_t length) = 0;
};

// An XML parser (expat) that reports elements and text to a delegate. Not
// reference counted, and has no virtual functions.
//
// Reads UTF-8 XML. Nothing outside the document is ever read: external
// entities and external DTDs are not loaded, and a reference to an external
// entity stands for nothing. Entities declared in the document's own DTD
// expand within expat's amplification limits; attribute defaults declared
// there are not reported, only the attributes an element carries. Events
// already sent stay sent when a later part of the document turns out to be
// malformed: parse then fails.
class SAXParser {
public:
    // Deeper element nesting is refused as malformed.
    static constexpr std::size_t kMaxDepth = 512;

    // Chooses the document encoding; only UTF-8 can be read, so any other
    // name fails.
    bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { _delegator = delegator; }

    // Parses a whole document; false when it is not well-formed (or no
    // delegator is set).
    bool parse(const char* xmlData, std::size_t dataLength);
    // Parses the file at `filename` (a path as fullPathForFilename gives it);
    // false when it cannot be read or is not well-formed.
    bool parse(const std::string& filename);

private:
    SAXDelegator* _delegator = nullptr;
};

} // namespace cocos2d
