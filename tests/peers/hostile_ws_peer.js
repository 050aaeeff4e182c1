#!/usr/bin/env node
// A hostile WebSocket peer, on 127.0.0.1 at a free port, for the tests and
// benchmarks that start it themselves.
//
// Its first line of output is the port. It speaks the protocol by hand (no
// library would send what it sends), and what it does depends on the path
// the client asks for:
//   /oversized   one binary frame whose header claims 1 GiB, its bytes
//                streamed for as long as the client reads them
//   /flood       one-byte text messages, as fast as the client reads them
//   /quiet       nothing: the connection stays open (a floor for the flood)
//   /mute        no answer to the handshake: the connection stays open
//   /reserved, /opcode, /long-ping, /fragmented-ping, /continuation
//                a frame that breaks the protocol (see `breaks` below)
//   /reset       half a frame, then a TCP reset
//   /drop        the TCP connection closed, no close frame
//   /close       a close frame (1000), then the TCP connection closed
//   /socket.io/?...&mode=pingstorm
//                a Socket.IO server that opens and joins the namespace,
//                then sends Engine.IO pings ("2") as fast as the client
//                reads them
//   /socket.io/?...&mode=deep&depth=N
//                a Socket.IO server that opens and joins the namespace,
//                then emits "deep" with an array nested N deep, then
//                "after" with the text "ok"
//   /socket.io/?...&mode=NAME
//                NAME one of the paths above from /mute on: a Socket.IO
//                server that opens and joins the namespace, then does what
//                the path does (/mute: does not answer the handshake)
// Whatever the client sends is read and dropped. A stream stops when the
// client goes, or after a minute; the peer stops by itself after --lifetime
// seconds.
"use strict";
const http = require("http");
const crypto = require("crypto");

let lifetime = 600;
const at = process.argv.indexOf("--lifetime");
if (at > 0) lifetime = Number(process.argv[at + 1]);
const kStreamSeconds = 60;

// One unmasked frame (server to client) of `opcode` holding `payload`.
function frame(opcode, payload) {
    const length = payload.length;
    let header;
    if (length < 126) {
        header = Buffer.from([0x80 | opcode, length]);
    } else if (length < 65536) {
        header = Buffer.alloc(4);
        header[0] = 0x80 | opcode;
        header[1] = 126;
        header.writeUInt16BE(length, 2);
    } else {
        header = Buffer.alloc(10);
        header[0] = 0x80 | opcode;
        header[1] = 127;
        header.writeBigUInt64BE(BigInt(length), 2);
    }
    return Buffer.concat([header, payload]);
}
const text = (s) => frame(0x1, Buffer.from(s));

// What the peer does once the connection is open, to end it.
const breaks = {
    // RSV1 set, with no extension agreed.
    reserved: (socket) => socket.write(Buffer.from([0xc1, 0x02, 0x68, 0x69])),
    // Opcode 3 is reserved.
    opcode: (socket) => socket.write(Buffer.from([0x83, 0x00])),
    // Control frames hold at most 125 bytes, and are never fragmented.
    "long-ping": (socket) => socket.write(frame(0x9, Buffer.alloc(126, 0x70))),
    "fragmented-ping": (socket) => socket.write(Buffer.from([0x09, 0x00])),
    // A last fragment of a message that never started.
    continuation: (socket) => socket.write(Buffer.from([0x80, 0x02, 0x68, 0x69])),
    reset: (socket) => {
        socket.write(Buffer.concat([Buffer.from([0x82, 100]), Buffer.alloc(10)]));
        setTimeout(() => socket.resetAndDestroy(), 500);
    },
    drop: (socket) => socket.end(),
    close: (socket) => {
        const code = Buffer.alloc(2);
        code.writeUInt16BE(1000);
        socket.write(frame(0x8, code));
        socket.end();
    },
};

// Writes `chunk()` again and again while the client reads, until it goes or
// the stream's time is up.
function stream(socket, chunk) {
    const end = Date.now() + kStreamSeconds * 1000;
    const pump = () => {
        while (!socket.destroyed && Date.now() < end) {
            if (!socket.write(chunk())) return socket.once("drain", pump);
        }
        if (!socket.destroyed) socket.destroy();
    };
    pump();
}

function serve(socket, url) {
    const query = url.searchParams;
    if (url.pathname === "/oversized") {
        const header = Buffer.alloc(10);
        header[0] = 0x82;
        header[1] = 127;
        header.writeBigUInt64BE(1n << 30n, 2);
        socket.write(header);
        const bytes = Buffer.alloc(1 << 20, 0x61);
        stream(socket, () => bytes);
    } else if (url.pathname === "/flood") {
        const burst = Buffer.concat(Array(16384).fill(text("x")));
        stream(socket, () => burst);
    } else if (url.pathname === "/quiet") {
        // Stays open until the client goes.
    } else if (Object.hasOwn(breaks, url.pathname.slice(1))) {
        breaks[url.pathname.slice(1)](socket);
    } else if (url.pathname.startsWith("/socket.io")) {
        socket.write(text('0{"sid":"hostile","upgrades":[],"pingInterval":25000,"pingTimeout":20000}'));
        socket.write(text('40{"sid":"hostile"}'));
        if (query.get("mode") === "pingstorm") {
            const burst = Buffer.concat(Array(16384).fill(text("2")));
            stream(socket, () => burst);
        } else if (query.get("mode") === "deep") {
            const depth = Number(query.get("depth"));
            socket.write(text('42["deep",' + "[".repeat(depth) + "]".repeat(depth) + "]"));
            socket.write(text('42["after","ok"]'));
        } else if (Object.hasOwn(breaks, query.get("mode"))) {
            breaks[query.get("mode")](socket);
        }
    } else {
        socket.destroy();
    }
}

const server = http.createServer((request, response) => {
    response.writeHead(404);
    response.end();
});

server.on("upgrade", (request, socket) => {
    // A client that went away is no error of the peer's.
    socket.on("error", () => {});
    const url = new URL(request.url, "http://127.0.0.1");
    if (url.pathname === "/mute" || url.searchParams.get("mode") === "mute") return;
    const key = request.headers["sec-websocket-key"] || "";
    const accept = crypto
        .createHash("sha1")
        .update(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11")
        .digest("base64");
    socket.write(
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" +
            "Sec-WebSocket-Accept: " + accept + "\r\n\r\n"
    );
    socket.setNoDelay(true);
    // What the client sends (pongs, its close) is read and dropped.
    socket.on("data", () => {});
    serve(socket, url);
});

server.listen(0, "127.0.0.1", () => {
    process.stdout.write(server.address().port + "\n");
});

setTimeout(() => process.exit(0), lifetime * 1000).unref();
process.on("SIGTERM", () => process.exit(0));
