var libRuns = (typeof libRuns === "number" ? libRuns : 0) + 1;
