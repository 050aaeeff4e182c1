#!/usr/bin/env bash
# Runs one script test inside the real host, with a data home of its own.
#   run_script_test.sh <quillomar> <framework script dir> <prelude.js> <test.js>
# The test becomes main.js of a temporary game whose boot script ends with the
# prelude, then the globals of the test peers it talks to (HTTP, CLOSED, ...:
# <name>.js in $QUILLOMAR_TEST_PEERS, which the peer's fixture writes, for
# each name in $QUILLOMAR_TEST_PEER_NAMES, a comma-separated list); files
# under <test>.files/ are copied into the game folder.
# Directives in the test file:
#   // expect-stderr: TEXT   standard error must contain TEXT (else it must be empty)
#   // expect-stdout: TEXT   standard output must contain TEXT; consecutive
#                            directives must match consecutive output lines
#                            (what a native logs, line after line)
#   // forbid-stdout: TEXT   standard output must not contain TEXT
#   // no-done               the test prints no closing line; the host must still
#                            be running after it has started
#   // expect-exit: N        the host's exit status (else it must be 0)
#   // reads-pixels          CTest also runs it without a display (offscreen)
#   // gc-each-frame         the host runs a minor and a shrinking collection
#                            at every frame (QUILLOMAR_TEST_GC_EACH_FRAME)
#   // gc-each-frame-too     CTest runs it both ways: as is, and again as
#                            gc.script.<name> with that collection (which
#                            sets QUILLOMAR_TEST_GC_EACH_FRAME for this runner)
#   // fixture: NAME         the files of tests/fixtures/NAME/ are copied into
#                            the game folder too
#   // generated: NAME       so are the files the build generated into
#                            $QUILLOMAR_TEST_GENERATED/NAME/
set -u
bin=$1 framework=$2 prelude=$3 test_file=$4
game=$(mktemp -d)
out=$game/.stdout err=$game/.stderr
pid=
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    rm -rf "$game"
}
trap cleanup EXIT

mkdir -p "$game/script"
cp "$framework/jsb_prepare.js" "$game/script/"
peer_globals=()
peer_names=${QUILLOMAR_TEST_PEER_NAMES:-}
for name in ${peer_names//,/ }; do
    peer_globals+=("${QUILLOMAR_TEST_PEERS:?}/$name.js")
done
cat "$framework/jsb_boot.js" "$prelude" "${peer_globals[@]}" > "$game/script/jsb_boot.js"
cp "$test_file" "$game/main.js"
extra=${test_file%.js}.files
[ -d "$extra" ] && cp -r "$extra/." "$game/"
for fixture in $(sed -n 's|^// fixture: \([A-Za-z0-9_-]*\)$|\1|p' "$test_file"); do
    cp -r "$(dirname "$prelude")/fixtures/$fixture/." "$game/"
done
for generated in $(sed -n 's|^// generated: \([A-Za-z0-9_-]*\)$|\1|p' "$test_file"); do
    cp -r "${QUILLOMAR_TEST_GENERATED:?}/$generated/." "$game/"
done

# A data home of its own: what the test writes (local storage, files under
# the writable path) stays in its game folder, never in the user's.
mkdir -p "$game/.data-home"
gc_each_frame=${QUILLOMAR_TEST_GC_EACH_FRAME:-}
grep -q '^// gc-each-frame$' "$test_file" && gc_each_frame=1
# Sound goes to OpenAL Soft's null output unless the caller picks a driver.
(cd "$game" && XDG_DATA_HOME="$game/.data-home" ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} \
    QUILLOMAR_TEST_GC_EACH_FRAME=$gc_each_frame exec "$bin" >"$out" 2>"$err") &
pid=$!

closing='^[0-9]+ passed, [0-9]+ failed$'
no_done=0
grep -q '^// no-done' "$test_file" && no_done=1
expected=$(sed -n 's|^// expect-stderr: ||p' "$test_file")
expected_code=$(sed -n 's|^// expect-exit: ||p' "$test_file")
expected_code=${expected_code:-0}
# Whether standard error holds every expected text yet.
all_expected() {
    [ -z "$expected" ] && return 0
    while IFS= read -r text; do
        grep -qF -- "$text" "$err" || return 1
    done <<< "$expected"
}
# $QUILLOMAR_SLOWDOWN stretches the wait for slow (sanitized) builds. The
# wait ends a little before ctest's own timeout (120 s per slowdown), so that
# a test slowed by a busy machine still gets to say what it printed.
deadline=$((SECONDS + 110 * ${QUILLOMAR_SLOWDOWN:-1}))
while kill -0 "$pid" 2>/dev/null; do
    # A test without a closing line has started once it said what it must
    # (a slow build, such as a sanitized one, takes longer to get there);
    # it must then still be running a moment later.
    if [ $no_done = 1 ] && { all_expected || [ $SECONDS -ge $deadline ]; }; then
        sleep 2
        break
    fi
    [ $no_done = 0 ] && grep -Eq "$closing" "$out" && break
    if [ $no_done = 0 ] && [ $SECONDS -ge $deadline ]; then
        echo "timed out waiting for the closing line"
        cat "$out" "$err"
        exit 1
    fi
    sleep 0.05
done

status=0
if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    wait "$pid"; code=$?
    pid=
elif [ $no_done = 1 ]; then
    wait "$pid"; code=$?
    pid=
    echo "the host stopped running (exit code $code)"
    status=1
else
    wait "$pid"; code=$?
    pid=
fi

cat "$out"
[ -s "$err" ] && { echo "--- stderr"; cat "$err"; }

if [ "$code" != "$expected_code" ]; then
    echo "exit code $code (expected $expected_code)"
    status=1
fi
if [ $no_done = 0 ]; then
    line=$(grep -E "$closing" "$out" | tail -n 1)
    if [ -z "$line" ]; then
        echo "no closing line"
        status=1
    elif ! [[ $line =~ ^[0-9]+\ passed,\ 0\ failed$ ]]; then
        status=1
    fi
fi
if [ -n "$expected" ]; then
    while IFS= read -r text; do
        grep -qF -- "$text" "$err" || { echo "standard error lacks: $text"; status=1; }
    done <<< "$expected"
elif [ -s "$err" ]; then
    echo "unexpected output on standard error"
    status=1
fi
while IFS= read -r text; do
    grep -qF -- "$text" "$out" && { echo "standard output holds: $text"; status=1; }
done < <(sed -n 's|^// forbid-stdout: ||p' "$test_file")
awk -v out="$out" '
    BEGIN { n = 0; while ((getline line < out) > 0) lines[++n] = line }
    /^\/\/ expect-stdout: / {
        if (!inBlock) { ++blocks; size[blocks] = 0; inBlock = 1 }
        want[blocks, ++size[blocks]] = substr($0, 19)
        next
    }
    { inBlock = 0 }
    END {
        missing = 0
        for (b = 1; b <= blocks; ++b) {
            found = 0
            for (i = 1; i + size[b] - 1 <= n && !found; ++i) {
                found = 1
                for (j = 1; j <= size[b] && found; ++j)
                    if (index(lines[i + j - 1], want[b, j]) == 0) found = 0
            }
            if (!found) {
                missing = 1
                print "standard output lacks these lines:"
                for (j = 1; j <= size[b]; ++j) print "  " want[b, j]
            }
        }
        exit missing
    }' "$test_file" || status=1
exit $status
