#!/usr/bin/env python3
"""Serves the web build (build-web/) as a static site, as a production server would:

- the isolation headers (Cross-Origin-Opener-Policy, Cross-Origin-Embedder-Policy) that give the
  page the shared memory its threads need;
- the pre-compressed .br or .gz beside a file when the browser accepts it;
- no caching of its own: the service worker keeps the offline copy and checks for a new build.

    serve-web.py [--bind ADDRESS] [--port N] [--root DIR] [--cert FILE --key FILE]

--port 0 takes a free port; the first line printed is the address being served (the tests read
it). Only the site's own files are served: no listing, nothing outside the root.
"""
import argparse
import http.server
import os
import socket
import ssl
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".json": "application/json",
}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        if os.environ.get("ZORBLENT_SERVE_QUIET") != "1":
            sys.stderr.write("serve-web: " + fmt % args + "\n")

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        parts = [p for p in path.split("/") if p]
        if any(p in (".", "..") or p.startswith(".") for p in parts):
            return None
        full = os.path.join(self.root, *parts)
        return full if os.path.isfile(full) else None

    def send_file(self, head):
        full = self.resolve()
        if full is None:
            body = b"not found\n"
            self.send_response(404)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if not head:
                self.wfile.write(body)
            return
        accepted = self.headers.get("Accept-Encoding", "")
        encoding, chosen = None, full
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in accepted and os.path.isfile(full + suffix):
                encoding, chosen = name, full + suffix
                break
        with open(chosen, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if not head:
            self.wfile.write(body)

    def do_GET(self):
        self.send_file(False)

    def do_HEAD(self):
        self.send_file(True)


def lan_address():
    # The address other machines on the network reach this one by (no packet is sent).
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))
            return s.getsockname()[0]
    except OSError:
        return None


def main():
    parser = argparse.ArgumentParser(description="Serve the web build of Zorblent.")
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (0.0.0.0: every network)")
    parser.add_argument("--port", type=int, default=8080, help="port (0: a free one)")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build-web"))
    parser.add_argument("--cert", help="TLS certificate (PEM) to serve HTTPS")
    parser.add_argument("--key", help="its private key (PEM)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit("serve-web: %s has no index.html: build it first with make web" % args.root)
    Handler.root = os.path.abspath(args.root)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    scheme = "http"
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    host, port = server.server_address[:2]
    print("%s://%s:%d/" % (scheme, host, port), flush=True)
    quiet = os.environ.get("ZORBLENT_SERVE_QUIET") == "1"
    if quiet:
        pass
    elif host == "127.0.0.1":
        print("serve-web: only this machine can reach it; for a phone on the same network: "
              "make serve BIND=0.0.0.0 (see the README's 'On a phone')", file=sys.stderr, flush=True)
    elif host == "0.0.0.0":
        lan = lan_address()
        if lan:
            print("serve-web: a phone on the same network opens %s://%s:%d/" % (scheme, lan, port), file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
