// Makes a component of itself as it runs: that one must not run it again.
selfMade.push(cc.ComponentJS.create("components/makes_itself.js"));
cc.ComponentJS.extend({
    update: function () {}
});
