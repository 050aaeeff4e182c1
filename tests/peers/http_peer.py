#!/usr/bin/env python3
"""HTTP peer of the network tests, on 127.0.0.1 at a free port.

Its first line of output is the port. Routes:
  /text              200 "hello" (text/plain)
  /missing           404 Not Found, body "nf"
  /err               500, body "err"
  /data.json         200 {"n":1} (application/json)
  /slow?ms=N         200 "slow" after N milliseconds (at most a minute)
  /echo              200, JSON of the method, the body's length and the
                     request headers (names in lower case); any method
  /nul               200, body "ab", NUL, "cd"
  /redirect?to=URL   302 to URL
  /fixtures/NAME     200, the file NAME of tests/peers/fixtures (images)
  /bytes?n=N         200, N bytes (at most 1 GiB) of a repeating pattern, sent
                     in 64 KiB writes, with their Content-Length (chunked
                     instead, without it, with &chunked=1)
  /store/KEY         PUT keeps the body under KEY (any path), GET answers it
                     (404 while there is none); in what GET answers,
                     {{base}} stands for http://127.0.0.1:PORT and
                     {{size:K}} and {{sha256:K}} for the size and SHA-256 (hex)
                     of what is kept under K
Anything else is 404. It stops by itself after --lifetime seconds.
"""
import argparse
import hashlib
import json
import os
import re
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
STORE = {}
STORE_LOCK = threading.Lock()
PATTERN = bytes(range(256)) * 256  # 64 KiB


def expand(body, base):
    """What GET /store answers: the placeholders filled in."""
    def fill(match):
        kind, key = match.group(1).decode(), match.group(2).decode()
        if kind == "base":
            return base.encode()
        with STORE_LOCK:
            kept = STORE.get(key, b"")
        if kind == "size":
            return str(len(kept)).encode()
        return hashlib.sha256(kept).hexdigest().encode()
    return re.sub(rb"\{\{(base|size|sha256):?([^}]*)\}\}", fill, body)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out in separate writes: with Nagle's algorithm the
    # body would wait for the client's delayed ACK (some 40 ms a response).
    disable_nagle_algorithm = True

    def reply(self, code, body, content_type="text/plain; charset=utf-8", headers=()):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def handle_any(self):
        url = urlsplit(self.path)
        query = parse_qs(url.query)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        route = url.path
        if route == "/text":
            self.reply(200, b"hello")
        elif route == "/missing":
            self.reply(404, b"nf")
        elif route == "/err":
            self.reply(500, b"err")
        elif route == "/data.json":
            self.reply(200, b'{"n":1}', "application/json")
        elif route == "/slow":
            ms = min(int(query.get("ms", ["0"])[0]), 60000)
            time.sleep(ms / 1000)
            self.reply(200, b"slow")
        elif route == "/echo":
            echo = {
                "method": self.command,
                "length": len(body),
                "headers": {name.lower(): value for name, value in self.headers.items()},
            }
            self.reply(200, json.dumps(echo).encode(), "application/json")
        elif route == "/nul":
            self.reply(200, b"ab\0cd", "application/octet-stream")
        elif route == "/redirect":
            self.reply(302, b"", headers=[("Location", query.get("to", ["/"])[0])])
        elif route.startswith("/fixtures/"):
            name = os.path.basename(route)
            path = os.path.join(FIXTURES, name)
            if name and os.path.isfile(path):
                with open(path, "rb") as f:
                    self.reply(200, f.read(), "application/octet-stream")
            else:
                self.reply(404, b"no such fixture")
        elif route == "/bytes":
            self.send_bytes(min(int(query.get("n", ["0"])[0]), 1 << 30), query.get("chunked", ["0"])[0] == "1")
        elif route.startswith("/store/"):
            key = route[len("/store/"):]
            if self.command == "PUT":
                with STORE_LOCK:
                    STORE[key] = body
                self.reply(200, b"kept")
            else:
                with STORE_LOCK:
                    kept = STORE.get(key)
                if kept is None:
                    self.reply(404, b"nothing kept")
                else:
                    base = "http://127.0.0.1:%d" % self.server.server_address[1]
                    self.reply(200, expand(kept, base), "application/octet-stream")
        else:
            self.reply(404, b"no such route")

    def send_bytes(self, n, chunked):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(n))
        self.end_headers()
        left = n
        while left > 0:
            piece = PATTERN[:min(left, len(PATTERN))]
            if chunked:
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            else:
                self.wfile.write(piece)
            left -= len(piece)
        if chunked:
            self.wfile.write(b"0\r\n\r\n")

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = do_OPTIONS = handle_any

    def handle(self):
        # A client that gave up (a time-out test) is no error of the peer's.
        try:
            super().handle()
        except (BrokenPipeError, ConnectionResetError):
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lifetime", type=float, default=7200)
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Timer(args.lifetime, server.shutdown).start()
    server.serve_forever()
    sys.exit(0)


if __name__ == "__main__":
    main()
