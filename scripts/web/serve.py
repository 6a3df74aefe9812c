#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the web page's folder on 127.0.0.1, as a static web server should serve it: each file
with its type (.wasm as application/wasm), the .br or .gz copy of a file to a browser that accepts
it, with Content-Encoding, and the page, its script and the service worker always checked anew.

    serve.py FOLDER [PORT]      (port 0 or none: a free one; the first line printed names it)
"""
import errno
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json; charset=utf-8",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}
# Preferred first: brotli packs the program a quarter tighter than gzip.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
# Files that name the others: a browser asks for them anew on each visit, so a new version is seen.
CHECKED_ANEW = {"/index.html", "/page.js", "/service-worker.js", "/manifest.webmanifest"}


class SiteHandler(http.server.BaseHTTPRequestHandler):
    folder = "."

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        parts = [part for part in path.split("/") if part not in ("", ".")]
        if ".." in parts:
            self.send_error(404)
            return
        name = os.path.join(self.folder, *parts)
        extension = os.path.splitext(name)[1]
        if not os.path.isfile(name) or extension in (".br", ".gz"):
            self.send_error(404)
            return
        accepted = {
            item.split(";")[0].strip() for item in self.headers.get("Accept-Encoding", "").split(",")
        }
        encoding = None
        for coding, suffix in ENCODINGS:
            if coding in accepted and os.path.isfile(name + suffix):
                encoding, name = coding, name + suffix
                break
        with open(name, "rb") as file:
            body = file.read()
        self.send_response_only(200)
        self.log_request(200, len(body))
        self.send_header("Server", "stokes-demo serve.py")
        self.send_header("Date", self.date_time_string())
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache" if "/" + "/".join(parts) in CHECKED_ANEW
                         else "max-age=3600")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def log_message(self, format, *args):
        if os.environ.get("STOKES_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    SiteHandler.folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    if not 0 <= port <= 65535:
        sys.exit(f"Нет такого порта / No such port: {port}")
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), SiteHandler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            sys.exit(f"Порт {port} занят другой программой: укажите другой, например {port + 1}.\n"
                     f"Port {port} is taken by another program: name another, such as {port + 1}.")
        sys.exit(f"Порт {port} не открыть / Port {port} cannot be opened: {error.strerror}")
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
