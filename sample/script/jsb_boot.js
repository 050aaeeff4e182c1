// Runs after every module has registered its classes, before main.js.
cc.log = function () {
    log(Array.prototype.join.call(arguments, " "));
};
cc.director = cc.Director.getInstance();

// Key names to the engine's key codes. `new cc.EventKeyboard(key, pressed)`
// asks parseKeyCode(key, pressed) for the code: a number is one already; a
// string is a letter ("a", or "A" for the capital), a digit ("7") or a name
// of cc.KEY, in any case; anything else has none (undefined).
cc.KEY = {
    pause: 1, escape: 6, backspace: 7, tab: 8, "return": 10, shift: 12, ctrl: 14, alt: 16,
    insert: 20, home: 21, pageup: 22, "delete": 23, end: 24, pagedown: 25,
    left: 26, right: 27, up: 28, down: 29, space: 59, enter: 164,
};
(function () {
    for (var i = 1; i <= 12; i++) cc.KEY["f" + i] = 46 + i;
})();
function parseKeyCode(key) {
    if (typeof key === "number") return key;
    if (typeof key !== "string") return undefined;
    if (/^[a-z]$/.test(key)) return 124 + key.charCodeAt(0) - 97;
    if (/^[A-Z]$/.test(key)) return 93 + key.charCodeAt(0) - 65;
    if (/^[0-9]$/.test(key)) return 76 + key.charCodeAt(0) - 48;
    var name = key.toLowerCase();
    return Object.prototype.hasOwnProperty.call(cc.KEY, name) ? cc.KEY[name] : undefined;
}
