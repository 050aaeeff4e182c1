// Constraint natives called from a script loop, each against an empty native
// taking the same arguments: the hinge's setMotorTarget at its first
// signature (two floats) and at its second (a rotation, after the floats
// fail), and a slider's float setter (one signature).
#include <cstdio>
#include <string>

#include "bench_script.h"
#include "binder/binder.h"
#include "jsb_cocos2dx_3d_auto.h"
#include "jsb_cocos2dx_physics3d_auto.h"

namespace physics3d_constraints_bench {

using namespace cocos2d;

namespace {

// A dynamic box body at `x` (the autorelease pool keeps it: no frame runs).
Physics3DRigidBody* box(float x) {
    Physics3DRigidBodyDes des;
    des.mass = 1;
    des.shape = Physics3DShape::createBox(Vec3(1, 1, 1));
    Mat4::createTranslation(Vec3(x, 0, 0), &des.originalTransform);
    return Physics3DRigidBody::create(&des);
}

bool publish(JSContext* cx, JS::HandleObject global, const char* name, Ref* native) {
    JS::RootedValue value(cx, native_to_jsval(cx, native));
    return value.isObject() && JS_SetProperty(cx, global, name, value);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    JSContext* cx = bench::startCoreScripts();
    {
        JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
        JSAutoRealm realm(cx, global);
        // Physics sprites are 3D sprites: the 3d module comes first.
        js_cocos2dx_3d_registerAll(cx, global);
        js_cocos2dx_physics3d_registerAll(cx, global);
        Physics3DRigidBody* a = box(0);
        Physics3DRigidBody* b = box(2);
        Physics3DHingeConstraint* hinge = Physics3DHingeConstraint::create(a, Vec3(-1, 0, 0), Vec3(0, 0, 1));
        Physics3DSliderConstraint* slider = Physics3DSliderConstraint::create(a, b, Mat4(), Mat4(), true);
        if (!hinge || !slider || !publish(cx, global, "hinge", hinge) || !publish(cx, global, "slider", slider))
            return 1;
        const long n = bench::count(5'000'000L, 1'000L);
        const std::string setup = "var N = " + std::to_string(n) +
                                  "; var q = {x: 0, y: 0, z: 0.247404, w: 0.968912};"
                                  "jsb.Physics3DConstraint.prototype";
        JS::RootedValue proto(cx, bench::evalOrAbort(cx, setup.c_str()));
        JS::RootedObject protoObject(cx, &proto.toObject());
        if (!JS_DefineFunction(cx, protoObject, "empty1", bench::emptyNative, 1, 0) ||
            !JS_DefineFunction(cx, protoObject, "empty2", bench::emptyNative, 2, 0))
            return 1;

        std::printf("Constraint natives (%ld calls from a script loop)\n", n);
        const bench::AgainstEmpty angle = {"hinge.setMotorTarget(1, 0.25) (first signature, 2 arguments)",
                                           "for (var i = 0; i < N; i++) hinge.setMotorTarget(1, 0.25);",
                                           "for (var i = 0; i < N; i++) hinge.empty2(1, 0.25);"};
        bench::reportAgainstEmpty(cx, angle, n, "overloaded constraint method", 4);
        // No goal: the rule converts the rotation as a float first, which
        // runs the object's valueOf and toString in the script engine before
        // the rotation's four properties are read.
        const bench::AgainstEmpty rotation = {"hinge.setMotorTarget(q, 0.25) (second signature, 2 arguments)",
                                              "for (var i = 0; i < N; i++) hinge.setMotorTarget(q, 0.25);",
                                              "for (var i = 0; i < N; i++) hinge.empty2(q, 0.25);"};
        bench::reportAgainstEmpty(cx, rotation, n, "overloaded constraint method", 0);
        const bench::AgainstEmpty setter = {"slider.setDampingDirLin(0.5) (1 argument)",
                                            "for (var i = 0; i < N; i++) slider.setDampingDirLin(0.5);",
                                            "for (var i = 0; i < N; i++) slider.empty1(0.5);"};
        bench::reportAgainstEmpty(cx, setter, n, "slider float setter", 3);
    }
    bench::stopCoreScripts();
    return 0;
}

}  // namespace physics3d_constraints_bench
