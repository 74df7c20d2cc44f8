#!/usr/bin/env python3
"""Loopback stand-in for the hub's PDF downloads, for the tests only.

HTTPS with the given certificate. Paths:
  /doc.pdf     -- the file doc.pdf of the folder (application/pdf)
  /redirigir   -- 302 to the same document on another host
  /grande      -- a PDF-looking body of the size given in the folder's file "grande" (bytes)
  /html        -- an HTML page with status 200
  anything else -- 404
Usage: servidor_pdf_duzu.py port cert key folder
"""
import http.server, os, socketserver, ssl, sys

PORT, CERT, KEY, FOLDER = sys.argv[1:5]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", ctype="application/pdf", extra=None):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/doc.pdf":
            self.answer(200, open(os.path.join(FOLDER, "doc.pdf"), "rb").read())
        elif self.path == "/redirigir":
            self.answer(302, b"", "text/plain", {"Location": "https://otro.example.com/doc.pdf"})
        elif self.path == "/grande":
            size = int(open(os.path.join(FOLDER, "grande")).read())
            self.answer(200, b"%PDF-1.4\n" + b"0" * size)
        elif self.path == "/html":
            self.answer(200, b"<html><body>Not a PDF</body></html>", "text/html")
        else:
            self.answer(404, b"no", "text/plain")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


httpd = Server(("127.0.0.1", int(PORT)), Handler)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(CERT, KEY)
httpd.socket = ctx.wrap_socket(httpd.socket, server_side=True)
print("LISTO", flush=True)
httpd.serve_forever()
