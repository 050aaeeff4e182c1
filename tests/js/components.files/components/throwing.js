// Throws on its first frame only.
cc.ComponentJS.extend({
    update: function () {
        journal.push("throwing.update");
        if (!this.threw) {
            this.threw = true;
            throw new Error("thrown by a script component's update");
        }
    }
});
