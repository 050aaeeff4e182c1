#include "platform/SAXParser.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

// One parse: the delegate, the nesting depth, and room for an element's
// attributes when defaults have to be cut off.
struct Pass {
    XML_Parser parser;
    SAXDelegator* delegator;
    std::size_t depth = 0;
    std::vector<const char*> attributes;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** atts) {
    Pass* pass = static_cast<Pass*>(data);
    if (++pass->depth > SAXParser::kMaxDepth) {
        XML_StopParser(pass->parser, XML_FALSE);
        return;
    }
    // Expat appends the DTD's defaults after the attributes the element
    // carries; only those are reported.
    int specified = XML_GetSpecifiedAttributeCount(pass->parser);
    if (atts[specified]) {
        pass->attributes.assign(atts, atts + specified);
        pass->attributes.push_back(nullptr);
        atts = pass->attributes.data();
    }
    pass->delegator->startElement(name, atts);
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    Pass* pass = static_cast<Pass*>(data);
    --pass->depth;
    pass->delegator->endElement(name);
}

void XMLCALL onText(void* data, const XML_Char* text, int length) {
    static_cast<Pass*>(data)->delegator->textHandler(text, static_cast<std::size_t>(length));
}

} // namespace

bool SAXParser::init(const char* encoding) {
    if (!encoding) return false;
    std::string name(encoding);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name == "UTF-8" || name == "UTF8";
}

bool SAXParser::parse(const char* xmlData, std::size_t dataLength) {
    if (!_delegator || (!xmlData && dataLength)) return false;
    // The encoding given here overrides whatever the document declares. No
    // external entity handler is set and parameter entities are never
    // parsed, so nothing outside these bytes is read.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return false;
    Pass pass{parser, _delegator};
    XML_SetUserData(parser, &pass);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    bool ok = true;
    const char* p = xmlData ? xmlData : "";
    std::size_t left = dataLength;
    do {
        int chunk = static_cast<int>(std::min<std::size_t>(left, INT_MAX));
        left -= static_cast<std::size_t>(chunk);
        ok = XML_Parse(parser, p, chunk, left == 0) == XML_STATUS_OK;
        p += chunk;
    } while (ok && left > 0);
    XML_ParserFree(parser);
    return ok;
}

bool SAXParser::parse(const std::string& filename) {
    Data data = FileUtils::getInstance()->getDataFromFile(filename);
    if (data.isNull()) return false;
    return parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

} // namespace cocos2d
