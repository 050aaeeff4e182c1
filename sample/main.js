// The sample game's entry script.
cc.log("Quillomar sample: scripts are running");
