// Hears every event, each with what it was called with.
(function () {
    function record(event) {
        return function (arg) {
            journal.push("full." + event + ":" + (event === "update" ? typeof arg : arg) + ":" + arguments.length);
        };
    }
    return cc.ComponentJS.extend({
        onEnter: record("onEnter"),
        onExit: record("onExit"),
        onAdd: record("onAdd"),
        onRemove: record("onRemove"),
        update: record("update"),
        kind: "full"
    });
})();
