// Runs before any engine class exists: the namespace and the class system
// that bound classes and game code share.
var cc = cc || {};

(function () {
    "use strict";
    var callsSuper = /\b_super\b/;

    // Wraps a method that calls this._super() so that _super is the parent's
    // method of the same name for the duration of the call.
    function withSuper(parentMethod, method) {
        return function () {
            var saved = this._super;
            this._super = parentMethod;
            try {
                return method.apply(this, arguments);
            } finally {
                this._super = saved;
            }
        };
    }

    // Makes a subclass of `this` whose instances run `ctor` on construction.
    function extend(props) {
        var parent = this.prototype;
        var prototype = Object.create(parent);
        for (var name in props) {
            var value = props[name];
            if (typeof value === "function" && typeof parent[name] === "function" && callsSuper.test(value))
                prototype[name] = withSuper(parent[name], value);
            else
                prototype[name] = value;
        }
        function Class() {
            if (typeof this.ctor === "function") this.ctor.apply(this, arguments);
        }
        Class.prototype = prototype;
        Object.defineProperty(prototype, "constructor", { value: Class, writable: true, configurable: true });
        Class.extend = extend;
        return Class;
    }

    cc.Class = function () {};
    // The root's ctor does nothing; it is there so that any ctor may call _super.
    cc.Class.prototype.ctor = function () {};
    cc.Class.extend = extend;
})();
