#pragma once

// Property lists for scripts: the engine's XML parse events become JSON text,
// which the script engine's JSON parser turns into JS values.

#include <jsapi.h>

#include <cstddef>
#include <string>

#include "cocos2d/cocos2d_specifics.h"
#include "platform/SAXParser.h"

class __JSPlistDelegator : public cocos2d::SAXDelegator {
public:
    // The single delegator, made on first use and never destroyed.
    static __JSPlistDelegator* getInstance();

    // The parser scripts see as the plist-parser instance; parsing never uses
    // it (each parse makes a parser of its own).
    cocos2d::SAXParser* getParser() { return &_parser; }

    // The JSON text of a plist document. `complete`, when given, tells whether
    // the whole document was read and every value in it has a JSON form; when
    // it is false the text is what was built up to the failure.
    std::string parseText(const std::string& text, bool* complete = nullptr);
    // The same for the file that fullPathForFilename finds for `filename`.
    std::string parse(const std::string& filename, bool* complete = nullptr);

    void startElement(const char* name, const char** atts) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, std::size_t length) override;

private:
    __JSPlistDelegator() = default;
    template <class Parse>
    std::string run(bool* complete, Parse parse);

    cocos2d::SAXParser _parser;
    // Character data is collected from an element's start to the next end.
    bool _isStoringCharacters = false;
    std::string _result;
    std::string _currentValue;
    // A value without a JSON form was met (a date, data, an unknown element or
    // a number JSON cannot read).
    bool _unconvertible = false;
};

// cc.PlistParser.getInstance(): the JS object of the delegator's parser, the
// same on every call while its pairing lives.
bool js_PlistParser_getInstance(JSContext* cx, unsigned argc, JS::Value* vp);
// cc.PlistParser.prototype.parse(text): the plist document as a JS value;
// undefined, with the parse error reported, when it cannot be read.
bool js_PlistParser_parse(JSContext* cx, unsigned argc, JS::Value* vp);
