// Hears only the frames.
cc.ComponentJS.extend({
    update: function (dt) {
        journal.push("updateOnly.update:" + typeof dt + ":" + (dt >= 0) + ":" + (this === updateOnlyScript()));
    }
});
