// Cannot run to its end.
throw new Error("thrown while a script component's file runs");
