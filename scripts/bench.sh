#!/usr/bin/env bash
# Builds and runs every benchmark, one after the other, under a virtual
# display where there is none (some draw), then lists the goals missed.
#   scripts/bench.sh [--short] [name ...]
# Names pick benchmarks (render_bench or render); --short runs each once
# through with few iterations, which only shows that they run. Set
# BENCH_CPUS (say "2,3") to pin them to those cores with taskset: figures
# are steadier on cores that nothing else uses.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
args=()
names=()
for arg in "$@"; do
    case $arg in
        --*) args+=("$arg") ;;
        *) names+=("${arg%_bench}_bench") ;;
    esac
done
"$root/scripts/build.sh" --target benchmarks >/dev/null
if [ ${#names[@]} -eq 0 ]; then
    for program in "$build"/bench/*_bench; do names+=("$(basename "$program")"); done
fi
run=()
[ -n "${BENCH_CPUS:-}" ] && run=(taskset -c "$BENCH_CPUS")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    run=(xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}")
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for name in "${names[@]}"; do
    echo "== $name"
    "${run[@]}" "$build/bench/$name" "${args[@]}" 2>&1 | tee -a "$log"
done
echo "== goals missed"
grep '^goal .* missed$' "$log" || echo "none"
