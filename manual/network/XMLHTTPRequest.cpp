/*
 * The registration call here has an empty body, so it defines no constructor.
 */
#include "XMLHTTPRequest.h"

void js_MinXmlHttpRequest_register(JSContext*, JS::HandleObject) {}
