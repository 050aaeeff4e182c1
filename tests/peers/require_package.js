// Loads one of the peers' npm packages, or ends the peer with one line that
// names the step that installs them.
"use strict";
module.exports = function requirePackage(name) {
  try {
    return require(name);
  } catch (error) {
    if (error.code !== "MODULE_NOT_FOUND") throw error;
    console.error(`the npm package "${name}" is missing from tests/peers: run "npm ci" there (scripts/setup.sh does)`);
    process.exit(1);
  }
};
