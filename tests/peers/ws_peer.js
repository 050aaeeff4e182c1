#!/usr/bin/env node
// WebSocket peer of the network tests, on 127.0.0.1 at a free port.
//
// Its first line of output is the port. It accepts the first subprotocol a
// client offers, and answers each message:
//   "bye"        closes the connection (code 1000)
//   "nul"        the text "ab", NUL, "cd"
//   "protocols"  the client's Sec-WebSocket-Protocol header ("" without one)
//   "fragments"  the text "fragmented" in three fragments
//   "tally:NAME" nothing: counts one for NAME (across connections)
//   "count:NAME" how many tallies NAME has, as text
//   anything else, text or binary, is sent back as it came
// It stops by itself after --lifetime seconds.
"use strict";
const { WebSocketServer } = require("./require_package")("ws");

let lifetime = 7200;
const at = process.argv.indexOf("--lifetime");
if (at > 0) lifetime = Number(process.argv[at + 1]);

const server = new WebSocketServer({
    host: "127.0.0.1",
    port: 0,
    maxPayload: 64 * 1024 * 1024,
    handleProtocols: (offered) => (offered.size > 0 ? offered.values().next().value : false),
});

const tallies = new Map();

server.on("connection", (socket, request) => {
    const offered = request.headers["sec-websocket-protocol"] || "";
    socket.on("message", (data, isBinary) => {
        const text = isBinary ? null : data.toString();
        if (text === "bye") {
            socket.close(1000);
        } else if (text === "nul") {
            socket.send("ab\0cd");
        } else if (text === "protocols") {
            socket.send(offered);
        } else if (text !== null && text.startsWith("tally:")) {
            tallies.set(text.slice(6), (tallies.get(text.slice(6)) || 0) + 1);
        } else if (text !== null && text.startsWith("count:")) {
            socket.send(String(tallies.get(text.slice(6)) || 0));
        } else if (text === "fragments") {
            socket.send("frag", { fin: false });
            socket.send("ment", { fin: false });
            socket.send("ed", { fin: true });
        } else {
            socket.send(data, { binary: isBinary });
        }
    });
    // A client that went away is no error of the peer's.
    socket.on("error", () => {});
});

server.on("listening", () => {
    process.stdout.write(server.address().port + "\n");
});

setTimeout(() => process.exit(0), lifetime * 1000).unref();
process.on("SIGTERM", () => process.exit(0));
