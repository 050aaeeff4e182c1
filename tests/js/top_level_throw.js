// no-done
// expect-stderr: main.js:5:Error: thrown at top level
// A script error at top level is reported and the host keeps running.
log("before the throw");
throw new Error("thrown at top level");
