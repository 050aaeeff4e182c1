#pragma once

#include <cstddef>

namespace cocos2d {

class IMEDelegate;

// Hands the platform's text input to the one attached delegate. The view
// calls dispatchInsertText for typed characters and dispatchDeleteBackward
// for backspace; with no delegate attached they do nothing. Opens and closes
// the view's keyboard state as a delegate attaches and detaches.
class IMEDispatcher {
public:
    static IMEDispatcher* sharedDispatcher();

    void dispatchInsertText(const char* text, std::size_t len);
    void dispatchDeleteBackward();
    bool isAnyDelegateAttachedWithIME() const { return _attached != nullptr; }
    IMEDelegate* getAttachedDelegate() const { return _attached; }

private:
    friend class IMEDelegate;

    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    // A delegate going away is forgotten without being asked.
    void removeDelegate(IMEDelegate* delegate);

    IMEDelegate* _attached = nullptr;
};

} // namespace cocos2d
