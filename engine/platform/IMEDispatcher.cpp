/*
 * Routes typed text and backspace to one IMEDelegate at a time. A delegate's attach and detach
 * calls land in the shared dispatcher, which asks for consent, moves the _attached pointer,
 * updates the view's keyboard state and then notifies the delegate taking or losing the input.
 * Destroying a delegate takes a shorter path that skips the questions.
 */
#include "platform/IMEDispatcher.h"

#include "2d/Director.h"
#include "platform/GLView.h"
#include "platform/IMEDelegate.h"

namespace cocos2d {

namespace {

void setKeyboardOpen(bool open) {
    Director* director = Director::getInstanceIfAlive();
    GLView* view = director ? director->getOpenGLView() : nullptr;
    if (view) view->setIMEKeyboardState(open);
}

} // namespace

IMEDelegate::~IMEDelegate() { IMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool IMEDelegate::attachWithIME() { return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool IMEDelegate::detachWithIME() { return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

IMEDispatcher* IMEDispatcher::sharedDispatcher() {
    static IMEDispatcher dispatcher;
    return &dispatcher;
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate) return false;
    if (_attached == delegate) return true;
    // Both consents come before any change, so a refusal leaves the current delegate attached and
    // the keyboard state as it was.
    if (_attached && !_attached->canDetachWithIME()) return false;
    if (!delegate->canAttachWithIME()) return false;
    IMEDelegate* previous = _attached;
    _attached = delegate;
    if (previous) previous->didDetachWithIME();
    setKeyboardOpen(true);
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || _attached != delegate || !delegate->canDetachWithIME()) return false;
    _attached = nullptr;
    setKeyboardOpen(false);
    delegate->didDetachWithIME();
    return true;
}

// Runs from the base destructor, when the derived part is already gone, so a virtual call would no
// longer reach its overrides.
void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    if (_attached != delegate) return;
    _attached = nullptr;
    setKeyboardOpen(false);
}

void IMEDispatcher::dispatchInsertText(const char* text, std::size_t len) {
    if (_attached && text && len) _attached->insertText(text, len);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (_attached) _attached->deleteBackward();
}

} // namespace cocos2d
