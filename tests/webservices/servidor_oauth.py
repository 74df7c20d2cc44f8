#!/usr/bin/env python3
"""A loopback OAuth 2 token endpoint built on oauthlib, the reference for the carriers' token
requests: the password grant with the client's credentials in the form body (SEUR REST) and the
client-credentials grant with the client's credentials as Basic authentication (UPS).

Usage: servidor_oauth.py PORT CLIENT_ID CLIENT_SECRET USERNAME PASSWORD

Any path is the token endpoint. It prints LISTO when it listens and ends when its standard
input closes."""

import base64
import http.server
import os
import sys
import threading

from oauthlib.oauth2 import RequestValidator, Server

PORT, CLIENT_ID, CLIENT_SECRET, USERNAME, PASSWORD = sys.argv[1:6]


class Cliente:
    def __init__(self, client_id):
        self.client_id = client_id


class Validador(RequestValidator):
    def client_authentication_required(self, request, *args, **kwargs):
        return True

    def authenticate_client(self, request, *args, **kwargs):
        cabecera = request.headers.get("Authorization", "")
        if cabecera.startswith("Basic "):
            try:
                client_id, client_secret = base64.b64decode(cabecera[6:]).decode("utf-8").split(":", 1)
            except Exception:
                return False
        else:
            client_id, client_secret = request.client_id, request.client_secret
        if client_id != CLIENT_ID or client_secret != CLIENT_SECRET:
            return False
        request.client = Cliente(client_id)
        return True

    def validate_grant_type(self, client_id, grant_type, client, request, *args, **kwargs):
        return grant_type in ("password", "client_credentials")

    def validate_user(self, username, password, client, request, *args, **kwargs):
        return username == USERNAME and password == PASSWORD

    def get_default_scopes(self, client_id, request, *args, **kwargs):
        return ["envios"]

    def validate_scopes(self, client_id, scopes, client, request, *args, **kwargs):
        return True

    def save_bearer_token(self, token, request, *args, **kwargs):
        pass


servidor = Server(Validador())


class Atender(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        cuerpo = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode("utf-8")
        cabeceras, respuesta, estado = servidor.create_token_response(
            "https://127.0.0.1" + self.path, http_method="POST", body=cuerpo, headers=dict(self.headers))
        datos = (respuesta or "").encode("utf-8")
        self.send_response(estado)
        for nombre, valor in cabeceras.items():
            self.send_header(nombre, valor)
        self.send_header("Content-Length", str(len(datos)))
        self.end_headers()
        self.wfile.write(datos)

    def log_message(self, *args):
        pass


def vigilar_entrada():
    sys.stdin.read()
    os._exit(0)


os.environ.setdefault("OAUTHLIB_INSECURE_TRANSPORT", "1")
http_servidor = http.server.ThreadingHTTPServer(("127.0.0.1", int(PORT)), Atender)
threading.Thread(target=vigilar_entrada, daemon=True).start()
print("LISTO", flush=True)
http_servidor.serve_forever()
