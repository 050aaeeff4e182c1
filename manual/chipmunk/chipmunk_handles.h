#pragma once

// The handles of live Chipmunk objects. Scripts hold a Chipmunk object as a
// number: a positive int32 id given to the object when it is made (0 stands
// for no object) and never given to another object in the same run. An id
// names one object of one kind; a number that names no live object, or one of
// another kind, finds nothing, so a number from a script is never taken for
// an address.
//
// Main thread only.

#include <cstddef>
#include <cstdint>

struct cpSpace;
struct cpBody;
struct cpShape;
struct cpConstraint;
struct cpArbiter;

namespace cp62 {
struct cpSegmentQueryInfo;
struct cpNearestPointQueryInfo;
struct cpSplittingPlane;
}  // namespace cp62

enum class CPKind : uint8_t {
    None,
    Space,
    Body,
    CircleShape,
    SegmentShape,
    PolyShape,
    PinJoint,
    SlideJoint,
    PivotJoint,
    GrooveJoint,
    DampedSpring,
    DampedRotarySpring,
    RotaryLimitJoint,
    RatchetJoint,
    GearJoint,
    SimpleMotor,
    Arbiter,
    SegmentQueryInfo,
    NearestPointQueryInfo,
    SplittingPlane,
};

// A set of kinds, one bit per kind.
using CPKinds = uint32_t;
constexpr CPKinds cpKindBit(CPKind kind) { return CPKinds{1} << static_cast<unsigned>(kind); }
constexpr CPKinds cpKindRange(CPKind first, CPKind last) {
    CPKinds set = 0;
    for (unsigned k = static_cast<unsigned>(first); k <= static_cast<unsigned>(last); ++k) set |= CPKinds{1} << k;
    return set;
}
constexpr CPKinds kCPShapeKinds = cpKindRange(CPKind::CircleShape, CPKind::PolyShape);
constexpr CPKinds kCPConstraintKinds = cpKindRange(CPKind::PinJoint, CPKind::SimpleMotor);
constexpr CPKinds kCPAnyKind = cpKindRange(CPKind::Space, CPKind::SplittingPlane);

// The kinds a pointer of type T may point to.
template <class T>
struct CPKindsOf {
    static constexpr CPKinds value = kCPAnyKind;
};
template <>
struct CPKindsOf<cpSpace> {
    static constexpr CPKinds value = cpKindBit(CPKind::Space);
};
template <>
struct CPKindsOf<cpBody> {
    static constexpr CPKinds value = cpKindBit(CPKind::Body);
};
template <>
struct CPKindsOf<cpShape> {
    static constexpr CPKinds value = kCPShapeKinds;
};
template <>
struct CPKindsOf<cpConstraint> {
    static constexpr CPKinds value = kCPConstraintKinds;
};
template <>
struct CPKindsOf<cpArbiter> {
    static constexpr CPKinds value = cpKindBit(CPKind::Arbiter);
};
template <>
struct CPKindsOf<cp62::cpSegmentQueryInfo> {
    static constexpr CPKinds value = cpKindBit(CPKind::SegmentQueryInfo);
};
template <>
struct CPKindsOf<cp62::cpNearestPointQueryInfo> {
    static constexpr CPKinds value = cpKindBit(CPKind::NearestPointQueryInfo);
};
template <>
struct CPKindsOf<cp62::cpSplittingPlane> {
    static constexpr CPKinds value = cpKindBit(CPKind::SplittingPlane);
};

namespace cpHandles {

// Gives `object` the next id, as an object of `kind`; its id if it has one
// already. 0 (and nothing entered) for a null object, or once every id of the
// run has been given.
int32_t add(const void* object, CPKind kind);
// Takes the id away, then tells the observers; nothing for an object
// without one.
void remove(const void* object);

// The object that `id` names when it is of one of `kinds`, else null.
void* find(int32_t id, CPKinds kinds);
template <class T>
T* find(int32_t id) {
    return static_cast<T*>(find(id, CPKindsOf<T>::value));
}
// The id of `object`, 0 when it has none.
int32_t idOf(const void* object);
// The kind of `object`, None when it has no id.
CPKind kindOf(const void* object);
std::size_t size();

// Called after each removal with the object and the kind it had: whatever
// still refers to the object lets go of it there.
using Observer = void (*)(const void* object, CPKind kind);
void addObserver(Observer observer);
void removeObserver(Observer observer);

}  // namespace cpHandles
