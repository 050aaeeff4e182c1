// The assets manager against the HTTP peer: an update from an old local
// manifest to a new remote one, already up to date (by manifest and by
// version file), no local manifest, an unreachable server, asset paths that
// would leave the storage folder, a hash mismatch mended through
// downloadFailedAssets, a throwing listener, a round of 50 000 refused
// assets and its retry, remote manifests over the size and search-path caps,
// what failed going with the manifest replaced; and the messages of the
// four classes.
// gc-each-frame
// expect-stderr: thrown by a listener on purpose

var scene = new cc.Scene();
cc.director.runWithScene(scene);
var files = cc.FileUtils.getInstance();
var dispatcher = cc.director.getEventDispatcher();
var writable = files.getWritablePath();
// The peer's store is shared by every test run at the same time.
var key = "am" + Math.floor(Math.random() * 1e9) + "/";
var STORE = HTTP + "/store/" + key;

var CODES = ["ERROR_NO_LOCAL_MANIFEST", "ERROR_DOWNLOAD_MANIFEST", "ERROR_PARSE_MANIFEST", "NEW_VERSION_FOUND",
             "ALREADY_UP_TO_DATE", "UPDATE_PROGRESSION", "ASSET_UPDATED", "ERROR_UPDATING", "UPDATE_FINISHED",
             "UPDATE_FAILED", "ERROR_DECOMPRESS"];
var STATES = ["UNCHECKED", "PREDOWNLOAD_VERSION", "DOWNLOADING_VERSION", "VERSION_LOADED", "PREDOWNLOAD_MANIFEST",
              "DOWNLOADING_MANIFEST", "MANIFEST_LOADED", "NEED_UPDATE", "UPDATING", "UP_TO_DATE", "FAIL_TO_UPDATE"];

function http(method, url, body, done) {
    var xhr = new XMLHttpRequest();
    xhr.retain();
    xhr.onloadend = function () {
        var status = xhr.status, text = xhr.responseText;
        xhr.release();
        done(status, text);
    };
    xhr.open(method, url);
    if (body === null) xhr.send(); else xhr.send(body);
}

// Keeps each [name, text] in the peer's store, then calls done.
function putAll(entries, done) {
    var left = entries.length;
    entries.forEach(function (e) {
        http("PUT", STORE + e[0], e[1], function (status) {
            if (status !== 200) throw new Error("the peer kept no " + e[0]);
            if (--left === 0) done();
        });
    });
}

// A manifest's text with its assets, each [path, stored key] (size and hash
// from the store), or [path, stored key, key whose hash it claims].
function manifest(version, assets, extra) {
    var m = { packageUrl: "{{base}}/store/" + key + "pkg/", version: version, assets: {} };
    for (var k in extra || {}) m[k] = extra[k];
    var text = JSON.stringify(m);
    var list = assets.map(function (a) {
        return JSON.stringify(a[0]) + ':{"size":{{size:' + key + a[1] + '}},"sha256":"{{sha256:' + key + (a[2] || a[1]) + '}}"}';
    });
    return text.replace('"assets":{}', '"assets":{' + list.join(",") + "}");
}

// A manager for `local` (a stored manifest, fetched expanded and written as
// the game's local manifest file) and a storage folder, retained, with a
// listener recording every event as "CODE[:asset]"; then done(manager, events).
function managerFor(local, storage, done) {
    http("GET", STORE + local, null, function (status, text) {
        var path = writable + key.slice(0, -1) + "-" + local;  // beside the folders, which may not exist yet
        if (status === 200) files.writeStringToFile(text, path);
        var am = cc.AssetsManager.create(path, writable + key + storage);
        am.retain();
        var events = [];
        events.percents = [];
        var listener = cc.EventListenerAssetsManager.create(am, function (event) {
            var code = CODES[event.getEventCode()];
            var id = event.getAssetId();
            events.push(code + (id ? ":" + id : ""));
            events.percents.push([event.getPercent(), event.getPercentByFile()]);
            if (events.onEvent) events.onEvent(event, code);
        });
        dispatcher.addEventListenerWithFixedPriority(listener, 1);
        am.dispose = function () {
            dispatcher.removeListener(listener);
            am.release();
        };
        done(am, events);
    });
}

function stored(storage, path) { return writable + key + storage + path; }

// A manifest's text of `count` assets whose paths are all refused.
function refusedManifest(version, count) {
    var list = [];
    for (var i = 0; i < count; ++i) list.push('"../r' + i + '":{"size":' + (i % 7 + 1) + "}");
    return '{"version":"' + version + '","assets":{' + list.join(",") + "}}";
}

// A manifest's text with `paths` search paths, padded with spaces to `bytes`.
function paddedManifest(version, paths, bytes) {
    var list = [];
    for (var i = 0; i < paths; ++i) list.push('"p' + i + '"');
    var text = '{"version":"' + version + '","searchPaths":[' + list.join(",") + '],"assets":{}}';
    return text + " ".repeat(Math.max(0, bytes - text.length));
}

// The local manifest of a remote one kept under `name`.
function localOf(name) {
    return manifest("1", [], { remoteManifestUrl: "{{base}}/store/" + key + name });
}

var MAX_BYTES = 4 << 20, MAX_SEARCH_PATHS = 64, MANY = 50000;

asyncStep("the peer keeps the update's files", function (finish) {
    putAll([
        ["pkg/a.txt", "alpha two"], ["pkg/sub/b.txt", "beta"], ["pkg/res/c.txt", "gamma"],
        ["pkg/ok.txt", "fine"], ["pkg/m.txt", "bad!"], ["good-m.txt", "good"], ["old-a.txt", "alpha one"],
        ["old.manifest", manifest("1.9.0", [["a.txt", "old-a.txt"], ["sub/b.txt", "pkg/sub/b.txt"]],
                                  { remoteManifestUrl: "{{base}}/store/" + key + "new.manifest" })],
        ["new.manifest", manifest("1.10.0", [["a.txt", "pkg/a.txt"], ["sub/b.txt", "pkg/sub/b.txt"],
                                             ["res/c.txt", "pkg/res/c.txt"]],
                                 { searchPaths: ["res"], remoteManifestUrl: "{{base}}/store/" + key + "new.manifest" })],
        ["versioned.manifest", manifest("1.10.0", [], { remoteManifestUrl: "{{base}}/store/" + key + "missing",
                                                        remoteVersionUrl: "{{base}}/store/" + key + "version" })],
        ["version", '{"version": "1.10.0"}'],
        ["unreachable.manifest", manifest("1.0", [], { remoteManifestUrl: "http://127.0.0.1:" + CLOSED + "/m" })],
        ["evil-local.manifest", manifest("1", [], { remoteManifestUrl: "{{base}}/store/" + key + "evil.manifest" })],
        ["evil.manifest", manifest("2", [["../x", "pkg/ok.txt"], ["/abs/x", "pkg/ok.txt"], ["ok.txt", "pkg/ok.txt"],
                                         ["a/../../x", "pkg/ok.txt"]])],
        ["mismatch-local.manifest", manifest("1", [], { remoteManifestUrl: "{{base}}/store/" + key + "mismatch.manifest" })],
        ["mismatch.manifest", manifest("2", [["m.txt", "pkg/m.txt", "good-m.txt"]])],
        ["many-local.manifest", localOf("many.manifest")],
        ["many.manifest", refusedManifest("2", MANY)],
        ["big-local.manifest", localOf("big.manifest")],
        ["big.manifest", paddedManifest("2", 0, MAX_BYTES + 1)],
        ["paths-local.manifest", localOf("paths.manifest")],
        ["paths.manifest", paddedManifest("2", MAX_SEARCH_PATHS + 1, 0)],
        ["capped-local.manifest", localOf("capped.manifest")],
        ["capped.manifest", paddedManifest("2", MAX_SEARCH_PATHS, MAX_BYTES)],
        ["swap-local.manifest", localOf("swap.manifest")],
        ["swap.manifest", refusedManifest("2", 1)]
    ], function () { finish(function () {}); });
});

asyncStep("an update from an old local manifest to a new remote one", function (finish) {
    managerFor("old.manifest", "update/", function (am, events) {
        var storage = writable + key + "update/";
        events.onEvent = function (event, code) {
            if (code === "NEW_VERSION_FOUND") {
                assertEq(STATES[am.getState()], "NEED_UPDATE");
                am.update();
            }
            if (code !== "UPDATE_FINISHED" && code !== "UPDATE_FAILED") return;
            var seen = {
                state: STATES[am.getState()],
                a: files.getStringFromFile(storage + "a.txt"),
                c: files.getStringFromFile(storage + "res/c.txt"),
                b: files.isFileExist(storage + "sub/b.txt"),
                saved: files.isFileExist(storage + "project.manifest"),
                leftovers: files.isDirectoryExist(storage + ".assets-download"),
                paths: files.getSearchPaths().slice(0, 2),
                version: am.getLocalManifest().getVersion(),
                remote: am.getRemoteManifest().getVersion(),
                found: files.fullPathForFilename("c.txt")
            };
            am.dispose();
            finish(function () {
                // The downloads run side by side: they end in any order.
                var order = events.filter(function (e) { return e.indexOf("UPDATE_PROGRESSION") !== 0; });
                assertEq(order.length, 4, order.join());
                assertEq(order[0], "NEW_VERSION_FOUND");
                assertEq(order.slice(1, 3).sort().join(), "ASSET_UPDATED:a.txt,ASSET_UPDATED:res/c.txt");
                assertEq(order[3], "UPDATE_FINISHED");
                assert(events.indexOf("UPDATE_PROGRESSION:a.txt") >= 0, events.join());
                for (var i = 1; i < events.percents.length; ++i) {
                    assert(events.percents[i][0] >= events.percents[i - 1][0], "percent falls at " + i);
                    assert(events.percents[i][1] >= events.percents[i - 1][1], "percent by file falls at " + i);
                }
                assertEq(events.percents[events.percents.length - 1].join(), "100,100");
                assertEq(seen.state, "UP_TO_DATE");
                assertEq(seen.a, "alpha two");
                assertEq(seen.c, "gamma");
                assertEq(seen.b, false, "an unchanged asset is not downloaded");
                assertEq(seen.saved, true);
                assertEq(seen.leftovers, false);
                assertEq(seen.paths.join(), [storage, storage + "res/"].join());
                assertEq(seen.found, storage + "res/c.txt");
                assertEq(seen.version, "1.10.0");
                assertEq(seen.remote, "1.10.0");
            });
        };
        assertEq(STATES[am.getState()], "UNCHECKED");
        assertEq(am.getLocalManifest().getVersion(), "1.9.0");
        assertEq(am.getRemoteManifest(), null);
        am.checkUpdate();
    });
});

asyncStep("a manager on the updated folder is already up to date", function (finish) {
    managerFor("old.manifest", "update/", function (am, events) {
        events.onEvent = function () {
            var state = STATES[am.getState()], version = am.getLocalManifest().getVersion();
            am.dispose();
            finish(function () {
                assertEq(events.join(), "ALREADY_UP_TO_DATE");
                assertEq(state, "UP_TO_DATE");
                assertEq(version, "1.10.0", "the saved manifest is the local one");
            });
        };
        am.checkUpdate();
    });
});

asyncStep("a version file that is not newer ends the check without the manifest", function (finish) {
    managerFor("versioned.manifest", "versioned/", function (am, events) {
        events.onEvent = function () {
            am.dispose();
            finish(function () { assertEq(events.join(), "ALREADY_UP_TO_DATE"); });
        };
        am.update();
    });
});

asyncStep("without a local manifest", function (finish) {
    managerFor("none.manifest", "none/", function (am, events) {
        am.checkUpdate();
        am.update();
        var loaded = am.getLocalManifest().isLoaded();
        am.dispose();
        finish(function () {
            assertEq(events.join(), "ERROR_NO_LOCAL_MANIFEST,ERROR_NO_LOCAL_MANIFEST", "told at once, each time");
            assertEq(loaded, false);
        });
    });
});

asyncStep("an unreachable server", function (finish) {
    managerFor("unreachable.manifest", "unreachable/", function (am, events) {
        events.onEvent = function (event) {
            var curle = event.getCURLECode(), curlm = event.getCURLMCode(), message = event.getMessage();
            var state = STATES[am.getState()];
            am.dispose();
            finish(function () {
                assertEq(events.join(), "ERROR_DOWNLOAD_MANIFEST");
                assertEq(curle, 7, "couldn't connect");
                assertEq(curlm, 0);
                assert(message.length > 0, "a message");
                assertEq(state, "FAIL_TO_UPDATE");
            });
        };
        am.update();
    });
});

asyncStep("asset paths that would leave the storage folder are refused", function (finish) {
    managerFor("evil-local.manifest", "evil/", function (am, events) {
        var messages = [];
        events.onEvent = function (event, code) {
            if (code === "ERROR_UPDATING") messages.push(event.getMessage());
            if (code !== "UPDATE_FAILED") return;
            var seen = {
                ok: files.getStringFromFile(stored("evil/", "ok.txt")),
                outside: files.isFileExist(writable + key + "x") || files.isFileExist("/abs/x"),
                state: STATES[am.getState()]
            };
            am.dispose();
            finish(function () {
                var refused = events.filter(function (e) { return e.indexOf("ERROR_UPDATING") === 0; }).sort();
                assertEq(refused.join(), "ERROR_UPDATING:../x,ERROR_UPDATING:/abs/x,ERROR_UPDATING:a/../../x");
                assert(events.indexOf("ASSET_UPDATED:ok.txt") >= 0, events.join());
                assertEq(events[events.length - 1], "UPDATE_FAILED");
                messages.forEach(function (m) { assertEq(m, "the asset's path leaves the storage folder"); });
                assertEq(seen.ok, "fine");
                assertEq(seen.outside, false, "nothing written outside");
                assertEq(seen.state, "FAIL_TO_UPDATE");
            });
        };
        am.update();
    });
});

asyncStep("a hash mismatch fails; once the file is mended downloadFailedAssets succeeds, past a throwing listener", function (finish) {
    managerFor("mismatch-local.manifest", "mismatch/", function (am, events) {
        var thrower = cc.EventListenerAssetsManager.create(am, function () {
            throw new Error("thrown by a listener on purpose");
        });
        dispatcher.addEventListenerWithFixedPriority(thrower, 2);
        var firstRound = null;
        events.onEvent = function (event, code) {
            if (code === "ERROR_UPDATING") firstRound = firstRound || { message: event.getMessage(),
                                                                       there: files.isFileExist(stored("mismatch/", "m.txt")) };
            if (code === "UPDATE_FAILED") {
                http("PUT", STORE + "pkg/m.txt", "good", function () { am.downloadFailedAssets(); });
            }
            if (code !== "UPDATE_FINISHED") return;
            var content = files.getStringFromFile(stored("mismatch/", "m.txt"));
            dispatcher.removeListener(thrower);
            am.dispose();
            finish(function () {
                var order = events.filter(function (e) { return e.indexOf("UPDATE_PROGRESSION") !== 0; });
                assertEq(order.join(), "ERROR_UPDATING:m.txt,UPDATE_FAILED,ASSET_UPDATED:m.txt,UPDATE_FINISHED");
                assertEq(firstRound.message, "the download's SHA-256 differs from the manifest's");
                assertEq(firstRound.there, false, "a mismatched file is not stored");
                assertEq(content, "good");
            });
        };
        am.update();
    });
});

asyncStep("an update of 50 000 refused assets fails each once, and so does its retry", function (finish) {
    managerFor("many-local.manifest", "many/", function (am, events) {
        var rounds = [];
        events.onEvent = function (event, code) {
            if (code !== "UPDATE_FAILED") return;
            var failed = events.filter(function (e) { return e.indexOf("ERROR_UPDATING:") === 0; });
            var distinct = {};
            failed.forEach(function (e) { distinct[e] = true; });
            rounds.push({ failed: failed.length, distinct: Object.keys(distinct).length, others: events.length - failed.length,
                          message: event.getMessage(), state: STATES[am.getState()],
                          last: events.percents[events.percents.length - 1].join() });
            events.length = 0;
            events.percents.length = 0;
            if (rounds.length === 1) {
                // From a frame of its own, not inside this event.
                scene.scheduleOnce(function () { am.downloadFailedAssets(); }, 0);
                return;
            }
            am.dispose();
            finish(function () {
                rounds.forEach(function (r, i) {
                    assertEq(r.failed, MANY, "round " + i);
                    assertEq(r.distinct, MANY, "round " + i + ": each once");
                    assertEq(r.others, 1, "round " + i + ": and the end");
                    assertEq(r.message, MANY + " of the assets failed", "round " + i);
                    assertEq(r.state, "FAIL_TO_UPDATE", "round " + i);
                    assertEq(r.last, "100,100", "round " + i);
                });
            });
        };
        am.update();
    });
});

asyncStep("a remote manifest over the size or search-path cap is no manifest; one at both caps is", function (finish) {
    var cases = [["big", "ERROR_PARSE_MANIFEST", "the remote manifest is larger than " + MAX_BYTES + " bytes"],
                 ["paths", "ERROR_PARSE_MANIFEST", "the remote manifest is no manifest"],
                 ["capped", "NEW_VERSION_FOUND", ""]];
    var seen = [];
    (function next() {
        if (seen.length === cases.length) {
            return finish(function () {
                cases.forEach(function (c, i) { assertEq(seen[i], [c[1], c[2]].join("|") + "|" + (c[1] !== "NEW_VERSION_FOUND"), c[0]); });
            });
        }
        var name = cases[seen.length][0];
        managerFor(name + "-local.manifest", name + "/", function (am, events) {
            events.onEvent = function (event, code) {
                seen.push([code, event.getMessage(), am.getRemoteManifest() === null].join("|"));
                am.dispose();
                next();
            };
            am.checkUpdate();
        });
    })();
});

asyncStep("what failed goes with the remote manifest replaced", function (finish) {
    managerFor("swap-local.manifest", "swap/", function (am, events) {
        var retried = null;
        events.onEvent = function (event, code) {
            if (code === "UPDATE_FAILED") {
                // A newer manifest without the failed asset replaces the first.
                http("PUT", STORE + "swap.manifest", refusedManifest("3", 0), function () { am.checkUpdate(); });
            } else if (code === "NEW_VERSION_FOUND") {
                // A check that fails leaves the manager failed, with nothing to retry.
                http("PUT", STORE + "swap.manifest", "no manifest", function () { am.checkUpdate(); });
            } else if (code === "ERROR_PARSE_MANIFEST") {
                var before = events.length;
                am.downloadFailedAssets();
                retried = events.slice(before).join();
                var state = STATES[am.getState()], remote = am.getRemoteManifest().getVersion();
                am.dispose();
                finish(function () {
                    assertEq(events.join(), "ERROR_UPDATING:../r0,UPDATE_FAILED,NEW_VERSION_FOUND,ERROR_PARSE_MANIFEST");
                    assertEq(retried, "", "nothing to retry");
                    assertEq(state, "FAIL_TO_UPDATE");
                    assertEq(remote, "3");
                });
            }
        };
        am.update();
    });
});

test("the four classes' messages", function () {
    var am = cc.AssetsManager.create("none.manifest", "messages/");
    var f = function () {};
    [[function () { new cc.AssetsManager(); }, "js_cocos2dx_extension_AssetsManagerEx_constructor : Error processing arguments"],
     [function () { cc.AssetsManager.create("a"); }, "js_cocos2dx_extension_AssetsManagerEx_create : wrong number of arguments"],
     [function () { cc.AssetsManager.create({}, "b"); }, "js_cocos2dx_extension_AssetsManagerEx_create : Error processing arguments"],
     [function () { am.checkUpdate(1); }, "js_cocos2dx_extension_AssetsManagerEx_checkUpdate : wrong number of arguments: 1, was expecting 0"],
     [function () { cc.AssetsManager.prototype.getState.call({}); }, "js_cocos2dx_extension_AssetsManagerEx_getState : Invalid Native Object"],
     [function () { cc.Manifest.prototype.getVersion.call(am); }, "js_cocos2dx_extension_Manifest_getVersion : Invalid Native Object"],
     [function () { am.getLocalManifest().getSearchPaths(0); }, "js_cocos2dx_extension_Manifest_getSearchPaths : wrong number of arguments: 1, was expecting 0"],
     [function () { new cc.EventAssetsManager("e", {}, 1); }, "Invalid Native Object"],
     [function () { new cc.EventAssetsManager("e", null, "x"); }, "js_cocos2dx_extension_EventAssetsManagerEx_constructor : Error processing arguments"],
     [function () { new cc.EventAssetsManager("e", am, 1).getPercent(2); }, "js_cocos2dx_extension_EventAssetsManagerEx_getPercent : wrong number of arguments: 1, was expecting 0"],
     [function () { cc.EventListenerAssetsManager.create(am); }, "js_cocos2dx_extension_EventListenerAssetsManagerEx_create : wrong number of arguments"],
     [function () { cc.EventListenerAssetsManager.create(5, f); }, "js_cocos2dx_extension_EventListenerAssetsManagerEx_create : Error processing arguments"],
     [function () { cc.EventListenerAssetsManager.create({}, f); }, "Invalid Native Object"],
     [function () { new cc.EventListenerAssetsManager().init(am); }, "js_cocos2dx_extension_EventListenerAssetsManagerEx_init : wrong number of arguments: 1, was expecting 2"],
     [function () { new cc.EventListenerAssetsManager().init("am", f); }, "js_cocos2dx_extension_EventListenerAssetsManagerEx_init : Error processing arguments"]
    ].forEach(function (c, i) { assertThrows(c[0], c[1], "case " + i); });
});

test("what the getters give", function () {
    var am = cc.AssetsManager.create("none.manifest", "getters/");
    assertEq(am.getStoragePath(), writable + "getters/");
    assert(am.getLocalManifest() === am.getLocalManifest(), "the same cc.Manifest object");
    var m = am.getLocalManifest();
    assert(m instanceof cc.Manifest);
    assertEq([m.isLoaded(), m.isVersionLoaded(), m.getVersion(), m.getPackageUrl(), m.getManifestFileUrl(),
              m.getVersionFileUrl(), m.getSearchPaths().length].join(), "false,false,,,,,0");
    var e = new cc.EventAssetsManager("e", am, 6);
    assertEq([e.getEventName(), e.getEventCode(), e.getAssetId(), e.getMessage(), e.getPercent(), e.getPercentByFile(),
              e.getCURLECode(), e.getCURLMCode()].join(), "e,6,,,0,0,0,0");
    assert(e.getAssetsManagerEx() === am);
    assertEq(new cc.EventAssetsManager("e", null, 0).getAssetsManagerEx(), null);
    var quiet = cc.EventListenerAssetsManager.create(am, 5);
    assert(quiet instanceof cc.EventListenerAssetsManager, "a listener that calls nothing");
    assert(cc.EventListenerAssetsManager.create(null, function () {}) instanceof cc.EventListenerCustom);
    var made = new cc.EventListenerAssetsManager();
    assertEq(made.init(am, function () {}), true);
});

runAsyncSteps(scene);
