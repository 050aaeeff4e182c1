#pragma once

#include <cstddef>

namespace cocos2d {

// What receives the platform's text input while attached to it through the
// IMEDispatcher. A delegate detaches itself before it goes.
class IMEDelegate {
public:
    virtual ~IMEDelegate();

    // Asks the dispatcher for the input; true once attached.
    virtual bool attachWithIME();
    // Gives the input back; true when it was attached.
    virtual bool detachWithIME();

protected:
    friend class IMEDispatcher;

    IMEDelegate() = default;

    // Whether the delegate takes the input (or lets it go) now.
    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    // UTF-8 text typed; `len` bytes.
    virtual void insertText(const char* text, std::size_t len) { (void)text, (void)len; }
    // The character before the caret.
    virtual void deleteBackward() {}
};

} // namespace cocos2d
