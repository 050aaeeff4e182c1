// Runs after every module has registered its classes, before main.js.
cc.log = function () {
    log(Array.prototype.join.call(arguments, " "));
};
cc.director = cc.Director.getInstance();
