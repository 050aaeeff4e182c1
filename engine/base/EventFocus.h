#pragma once

#include "base/Event.h"

namespace cocos2d {

namespace ui {
class Widget;
}

// Focus moving from one widget to another; either may be null.
class EventFocus : public Event {
public:
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)
        : Event(Type::FOCUS), _widgetLoseFocus(widgetLoseFocus), _widgetGetFocus(widgetGetFocus) {}

    ui::Widget* getWidgetLoseFocus() const { return _widgetLoseFocus; }
    ui::Widget* getWidgetGetFocus() const { return _widgetGetFocus; }

private:
    ui::Widget* _widgetLoseFocus;
    ui::Widget* _widgetGetFocus;
};

} // namespace cocos2d
