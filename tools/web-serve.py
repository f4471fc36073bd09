#!/usr/bin/env python3
"""Serves the browser build's folder as a real static host would (tools/web.sh):

    tools/web-serve.py DIR PORT [--bind ADDRESS] [--log]

  - a file's brotli (.br) or gzip (.gz) copy made at build time is sent in its place when the
    request's Accept-Encoding takes it (brotli first), with Content-Encoding and
    "Vary: Accept-Encoding";
  - the types a page needs: application/wasm (so the code compiles as it streams in),
    application/manifest+json for the manifest, text/javascript, image/x-icon;
  - "Cache-Control: no-cache" with an ETag on everything: a browser may keep any file but asks
    each time whether it is still current (a 304 costs no body), so the service worker sees a
    new build as soon as there is one. The file names carry no version, so nothing may be
    kept unasked.

Folders are not listed; "/" is the folder's index.html. GET and HEAD only.
"""

import argparse
import hashlib
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".svg": "image/svg+xml",
    ".css": "text/css; charset=utf-8",
}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header):
    """The codings an Accept-Encoding header takes (q > 0)."""
    taken = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            key, _, value = p.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    log = False
    _etags = {}  # (path, size, mtime) -> etag

    def log_message(self, format, *args):
        if self.log:
            super().log_message(format, *args)

    def do_GET(self):
        self.serve(body=True)

    def do_HEAD(self):
        self.serve(body=False)

    def local_path(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in posixpath.normpath(path).split("/") if p and p not in (".", "..")]
        local = os.path.join(self.root, *parts)
        if os.path.isdir(local):
            local = os.path.join(local, "index.html")
        return local

    def etag(self, path):
        info = os.stat(path)
        key = (path, info.st_size, info.st_mtime_ns)
        if key not in self._etags:
            with open(path, "rb") as f:
                self._etags[key] = '"' + hashlib.sha1(f.read()).hexdigest()[:20] + '"'
        return self._etags[key]

    def serve(self, body):
        local = self.local_path()
        if not os.path.isfile(local):
            self.send_error(404, "not found")
            return
        kind = TYPES.get(os.path.splitext(local)[1], "application/octet-stream")
        sent, coding = local, None
        taken = accepted(self.headers.get("Accept-Encoding"))
        compressible = not local.endswith((".br", ".gz"))
        if compressible:
            for name, ending in ENCODINGS:
                if name in taken and os.path.isfile(local + ending):
                    sent, coding = local + ending, name
                    break
        tag = self.etag(sent)
        headers = [("Content-Type", kind), ("Cache-Control", "no-cache"), ("ETag", tag)]
        if compressible:
            headers.append(("Vary", "Accept-Encoding"))
        if coding:
            headers.append(("Content-Encoding", coding))
        if tag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            for k, v in headers:
                self.send_header(k, v)
            self.end_headers()
            return
        size = os.path.getsize(sent)
        self.send_response(200)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A page that stops a download (or is closed) mid-way is no fault of the server's.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build's folder.")
    parser.add_argument("dir")
    parser.add_argument("port", type=int)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--log", action="store_true", help="a line per request on stderr")
    args = parser.parse_args()
    Handler.root = os.path.abspath(args.dir)
    Handler.log = args.log
    server = Server((args.bind, args.port), Handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
