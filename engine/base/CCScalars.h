#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Reference-counted scalars: the number and boolean elements of the older
// containers. `create` returns an autoreleased object.

class __Double : public Ref {
public:
    static __Double* create(double v);
    double getValue() const { return _value; }

private:
    explicit __Double(double v) : _value(v) {}
    double _value;
};

class __Float : public Ref {
public:
    static __Float* create(float v);
    float getValue() const { return _value; }

private:
    explicit __Float(float v) : _value(v) {}
    float _value;
};

class __Integer : public Ref {
public:
    static __Integer* create(int v);
    int getValue() const { return _value; }

private:
    explicit __Integer(int v) : _value(v) {}
    int _value;
};

class __Bool : public Ref {
public:
    static __Bool* create(bool v);
    bool getValue() const { return _value; }

private:
    explicit __Bool(bool v) : _value(v) {}
    bool _value;
};

} // namespace cocos2d
