#pragma once

// The cp namespace: its classes in the order they are registered (parents
// before children), where each class's record lives, and the callback that
// publishes it all.

#include <jsapi.h>

#include <span>

#include "bridge/type_registry.h"

// The cp classes, in the order of their registration.
enum class CPClass : int {
    Base,
    Constraint,
    GrooveJoint,
    SimpleMotor,
    PivotJoint,
    PinJoint,
    SlideJoint,
    GearJoint,
    DampedRotarySpring,
    DampedSpring,
    RatchetJoint,
    RotaryLimitJoint,
    Arbiter,
    Space,
    Body,
    Shape,
    CircleShape,
    SegmentShape,
    PolyShape,
    SegmentQueryInfo,
    NearestPointQueryInfo,
    SplittingPlane,
};
constexpr int kCPClassCount = static_cast<int>(CPClass::SplittingPlane) + 1;

// One cp class: the class it extends (itself for Base and the three
// classes without a parent), its JS class (named as scripts see it, with its
// finalizer), its constructor (null: `cp` holds the prototype itself) and its
// method and property tables.
struct CPClassRow {
    CPClass cls;
    CPClass parent;
    const JSClass* jsClass;
    JSNative constructor;
    const JSFunctionSpec* methods;
    const JSPropertySpec* properties;
};
// The cp classes in the order of their registration, one row per CPClass
// (class_natives.cpp).
std::span<const CPClassRow> cpClassRows();

// The class a cp class extends: Base for the five roots below it, Constraint
// for the joints, Shape for the shape kinds; `c` itself for Base and the
// three classes without a parent.
CPClass cpParentClass(CPClass c);

// The record (JS class and prototype) of a cp class in this runtime, kept in
// the JSTypeRegistry, so the prototype follows moving GCs and goes with the
// runtime; null until the class is registered.
const JSTypeRecord* cpClassRecord(CPClass c);

// Initialises a cp class on `cp` with its parent's prototype (the ordinary
// object prototype for the classes without a parent) and enters its record.
// Returns the prototype, null when the engine could not make the class.
JSObject* initCPClass(JSContext* cx, JS::HandleObject cp, CPClass c, const char* name, const JSClass* jsClass,
                      JSNative constructor, const JSPropertySpec* properties, const JSFunctionSpec* methods);

// Publishes the Chipmunk classes and functions in a fresh `cp`.
void JSB_cp_registerAll(JSContext* cx, JS::HandleObject global);
