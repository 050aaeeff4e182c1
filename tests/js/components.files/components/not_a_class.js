// Ends with no object.
"no class here";
