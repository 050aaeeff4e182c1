#include "platform/GLView.h"

namespace cocos2d {

static GLContextAttrs s_contextAttrs = {8, 8, 8, 8, 24, 8};

void GLView::setGLContextAttrs(GLContextAttrs& attrs) { s_contextAttrs = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return s_contextAttrs; }

} // namespace cocos2d
