"""Serves a folder of static files, the web page's, on 127.0.0.1 (GET, and
HEAD with the same headers and no body): each file with its media type,
compressed for a browser that takes it (the build's brotli copy, name.br,
where there is one, else gzip), with a validator (ETag) so that a browser
that has the file is answered "not modified", and told to check back before
it uses a copy it keeps (the service worker keeps the page for offline use;
this keeps a reload cheap).

    python3 serve-site.py <folder> <port>
"""

import gzip
import hashlib
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8", ".wasm": "application/wasm",
    ".svg": "image/svg+xml", ".png": "image/png", ".txt": "text/plain; charset=iso-8859-1",
    ".webmanifest": "application/manifest+json",
}
COMPRESSED = {".html", ".js", ".css", ".wasm", ".svg", ".txt", ".webmanifest"}


class Site:
    """The folder's files, read and compressed once for each version of a file."""

    def __init__(self, folder):
        self.folder = os.path.realpath(folder)
        self.kept = {}

    def file(self, name):
        path = os.path.realpath(os.path.join(self.folder, name.lstrip("/") or "index.html"))
        if not path.startswith(self.folder + os.sep) or not os.path.isfile(path):
            return None
        stamp = os.stat(path).st_mtime_ns
        kept = self.kept.get(path)
        if kept is None or kept[0] != stamp:
            with open(path, "rb") as f:
                body = f.read()
            extension = os.path.splitext(path)[1]
            packed = gzip.compress(body, 9, mtime=0) if extension in COMPRESSED else None
            brotli = None
            try:
                # The build's copy, when it is of this version of the file.
                if os.stat(path + ".br").st_mtime_ns >= stamp:
                    with open(path + ".br", "rb") as f:
                        brotli = f.read()
            except OSError:
                pass
            tag = '"' + hashlib.sha256(body).hexdigest()[:24] + '"'
            kept = (stamp, body, packed, brotli, tag,
                    TYPES.get(extension, "application/octet-stream"))
            self.kept[path] = kept
        return kept


def accepted(header):
    """The encodings an Accept-Encoding header takes (any but those at q=0)."""
    taken = set()
    for part in header.split(","):
        name, _, parameters = part.strip().partition(";")
        if parameters.replace(" ", "") not in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
            taken.add(name.strip().lower())
    return taken


def handler_for(site):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            self.answer(with_body=True)

        def do_HEAD(self):
            self.answer(with_body=False)

        def answer(self, with_body):
            """A GET's answer; a HEAD's is the same without the body."""
            found = site.file(self.path.split("?", 1)[0].split("#", 1)[0])
            if found is None:
                self.send_error(404)
                return
            _, body, packed, brotli, tag, media = found
            if self.headers.get("If-None-Match") == tag:
                self.send_response(304)
                self.send_header("ETag", tag)
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                return
            taken = accepted(self.headers.get("Accept-Encoding", ""))
            encoding, data = ("br", brotli) if brotli is not None and "br" in taken else \
                ("gzip", packed) if packed is not None and "gzip" in taken else (None, body)
            self.send_response(200)
            self.send_header("Content-Type", media)
            self.send_header("Content-Length", str(len(data)))
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            if encoding is not None:
                self.send_header("Content-Encoding", encoding)
            self.end_headers()
            if with_body:
                self.wfile.write(data)

        def log_message(self, *args):
            pass

    return Handler


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler_for(Site(folder)))
    print(f"serving {folder} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
