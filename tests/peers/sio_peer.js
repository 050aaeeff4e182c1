#!/usr/bin/env node
// Socket.IO peer of the network tests (Socket.IO 4: protocol 5 over
// Engine.IO 4), on 127.0.0.1 at a free port.
//
// Its first line of output is the port. It serves the namespaces "/" and
// "/chat" alike, and refuses a connection whose query has deny=1 with a
// connect error {"message":"denied"}. On connection it emits "welcome" with
// the text "welcome to <namespace>" and "empty" with no argument. Then it
// answers:
//   "echo"     emits "echo" with the same data
//   a send     (the event "message") sends a message "got <data as JSON>"
//   "query"    emits "query" with the connection's query, an object
//   "bye"      disconnects the socket
//   "tally"    nothing: counts one (across connections)
//   "count"    emits "count" with the number of tallies, a number
// It pings every half second and drops a client that has not answered a
// ping for 1.5 s more. It stops by itself after --lifetime seconds.
"use strict";
const http = require("http");
const { Server } = require("./require_package")("socket.io");

let lifetime = 7200;
const at = process.argv.indexOf("--lifetime");
if (at > 0) lifetime = Number(process.argv[at + 1]);

const httpServer = http.createServer();
const io = new Server(httpServer, { pingInterval: 500, pingTimeout: 1500, serveClient: false });

let tallies = 0;

function serve(namespace) {
    namespace.use((socket, next) => {
        if (socket.handshake.query.deny === "1") next(new Error("denied"));
        else next();
    });
    namespace.on("connection", (socket) => {
        socket.emit("welcome", "welcome to " + namespace.name);
        socket.emit("empty");
        socket.on("echo", (data) => socket.emit("echo", data));
        socket.on("message", (data) => socket.send("got " + JSON.stringify(data)));
        socket.on("query", () => socket.emit("query", socket.handshake.query));
        socket.on("bye", () => socket.disconnect(true));
        socket.on("tally", () => ++tallies);
        socket.on("count", () => socket.emit("count", tallies));
    });
}
serve(io.of("/"));
serve(io.of("/chat"));

httpServer.listen(0, "127.0.0.1", () => {
    process.stdout.write(httpServer.address().port + "\n");
});

setTimeout(() => process.exit(0), lifetime * 1000).unref();
process.on("SIGTERM", () => process.exit(0));
