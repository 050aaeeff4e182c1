// no-done
// expect-exit: 1
// expect-stderr: main.js:7:Error: thrown at top level
// A script error at top level is reported and the host keeps running; when
// the game ends, its exit status says that main.js failed.
log("before the throw");
throw new Error("thrown at top level");
