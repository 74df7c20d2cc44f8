#!/usr/bin/env python3
"""A loopback stand-in for the assistant's file API: two pages of uploaded files, deletions.

Usage: servidor_openai.py PORT. Prints "LISTO" when listening and one line per request:
"METHOD PATH AUTHORIZATION". Ends when its standard input closes.
"""
import json
import sys
import threading
from http.server import BaseHTTPRequestHandler, HTTPServer

PAGINAS = {
    "/v1/files?limit=100": {"data": [{"id": "file-1"}, {"id": "file-2"}], "has_more": True},
    "/v1/files?limit=100&after=file-2": {"data": [{"id": "file-3"}, {"object": "file"}],
                                          "has_more": False},
}


class Manejador(BaseHTTPRequestHandler):
    def _responder(self, status, cuerpo):
        datos = json.dumps(cuerpo).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(datos)))
        self.end_headers()
        self.wfile.write(datos)

    def _anotar(self):
        print(self.command, self.path, self.headers.get("Authorization", ""), flush=True)

    def do_GET(self):
        self._anotar()
        if self.path in PAGINAS:
            self._responder(200, PAGINAS[self.path])
        else:
            self._responder(404, {"error": {"message": "no such page"}})

    def do_DELETE(self):
        self._anotar()
        if self.path == "/v1/files/file-2":
            # Gone already (an earlier reset): the client goes on.
            self._responder(404, {"error": {"message": "No such File object"}})
        else:
            self._responder(200, {"deleted": True})

    def log_message(self, *args):
        pass


def main():
    servidor = HTTPServer(("127.0.0.1", int(sys.argv[1])), Manejador)
    threading.Thread(target=servidor.serve_forever, daemon=True).start()
    print("LISTO", flush=True)
    sys.stdin.read()
    servidor.shutdown()


if __name__ == "__main__":
    main()
