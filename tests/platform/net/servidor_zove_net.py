#!/usr/bin/env python3
"""A loopback Zove Net platform over TLS, written from docs/zove-net-protocol.md.

Usage: servidor_zove_net.py PORT CERT KEY USER KEY. Prints "LISTO" when listening; ends when its
standard input closes. Only the user and key given are let in (Basic authorisation).

The platform keeps the documents sent to it (identifiers from 5001 on, state OPEN-NEW) and
the documents prepared for it. A signature is valid when it is the SHA-256 hex digest of the
document's bytes.

Control calls (never recorded, no authorisation):
  POST /__preparar  {"documents": {"id": {"content": b64, "signature": b64, "super_state",
                    "state"}}, "received": [...], "sent": [...], "fail": {"op": {"status": n,
                    "error": text or "raw": text}}, "delay": {"op": seconds}} replaces what was
                    prepared and empties the record (sent documents are kept).
  GET  /__registro  {"peticiones": [{"path", "authorization", "body" (text), "json"}...]}
"""
import base64
import hashlib
import json
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

USUARIO, CLAVE = sys.argv[4], sys.argv[5]
CERROJO = threading.Lock()
ESTADO = {"documents": {}, "received": [], "sent": [], "fail": {}, "delay": {},
          "peticiones": [], "siguiente": 5001}

REQUERIDOS = {
    "send": ["file_name", "content", "thumbprint", "manifest"],
    "reply": ["id", "state"],
    "download": ["id", "format"],
    "verify": ["content", "signature"],
    "state": ["id"],
    "received": ["receiver", "format", "type", "super_state", "state"],
    "sent": ["sender", "format", "type", "super_state", "state"],
}


def coincide(filtro, valor):
    return filtro in ("", "*") or filtro == valor


class Manejador(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def _enviar(self, status, objeto=None, crudo=None):
        datos = crudo.encode() if crudo is not None else json.dumps(objeto).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(datos)))
        self.end_headers()
        self.wfile.write(datos)

    def _error(self, status, texto):
        self._enviar(status, {"error": texto})

    def do_GET(self):
        if self.path == "/__registro":
            with CERROJO:
                return self._enviar(200, {"peticiones": ESTADO["peticiones"]})
        self._error(404, "no existe")

    def do_POST(self):
        largo = int(self.headers.get("Content-Length") or 0)
        cuerpo = self.rfile.read(largo) if largo else b""
        if self.path == "/__preparar":
            datos = json.loads(cuerpo)
            with CERROJO:
                for clave in ("received", "sent", "fail", "delay"):
                    ESTADO[clave] = datos.get(clave, [] if clave in ("received", "sent") else {})
                ESTADO["documents"].update({int(k): v for k, v in datos.get("documents", {}).items()})
                ESTADO["peticiones"] = []
            return self._enviar(200, {})
        operacion = self.path.rsplit("/", 1)[-1]
        anotacion = {"path": self.path, "authorization": self.headers.get("Authorization", ""),
                     "content_type": self.headers.get("Content-Type", ""),
                     "body": cuerpo.decode("utf-8", "replace")}
        try:
            peticion = json.loads(cuerpo)
            anotacion["json"] = peticion
        except ValueError:
            peticion = None
        with CERROJO:
            ESTADO["peticiones"].append(anotacion)
            demora = ESTADO["delay"].get(operacion, 0)
            fallo = ESTADO["fail"].get(operacion)
        time.sleep(demora)
        esperado = "Basic " + base64.b64encode((USUARIO + ":" + CLAVE).encode()).decode()
        if self.headers.get("Authorization", "") != esperado:
            return self._error(401, "Usuario o clave de acceso incorrectos")
        if operacion not in REQUERIDOS:
            return self._error(404, "Operación desconocida: " + operacion)
        if not self.headers.get("Content-Type", "").startswith("application/json") or \
                not isinstance(peticion, dict):
            return self._error(400, "Se esperaba un objeto JSON")
        faltan = [m for m in REQUERIDOS[operacion] if m not in peticion]
        if faltan:
            return self._error(400, "Faltan los campos " + ", ".join(faltan))
        if fallo:
            if "raw" in fallo:
                return self._enviar(fallo.get("status", 500), crudo=fallo["raw"])
            return self._error(fallo.get("status", 500), fallo.get("error", ""))
        getattr(self, "_" + operacion)(peticion)

    def _documento(self, peticion):
        with CERROJO:
            documento = ESTADO["documents"].get(peticion["id"])
        if documento is None:
            self._error(404, "El documento %s no existe" % peticion["id"])
        return documento

    def _send(self, p):
        base64.b64decode(p["content"], validate=True)
        with CERROJO:
            identificador = ESTADO["siguiente"]
            ESTADO["siguiente"] += 1
            ESTADO["documents"][identificador] = {
                "content": p["content"], "file_name": p["file_name"], "manifest": p["manifest"],
                "thumbprint": p["thumbprint"], "super_state": "OPEN", "state": "NEW"}
        self._enviar(200, {"id": identificador})

    def _reply(self, p):
        documento = self._documento(p)
        if documento is not None:
            with CERROJO:
                documento["state"] = p["state"]
            self._enviar(200, {})

    def _download(self, p):
        documento = self._documento(p)
        if documento is not None:
            respuesta = {"content": documento["content"]}
            if documento.get("signature"):
                respuesta["signature"] = documento["signature"]
            self._enviar(200, respuesta)

    def _verify(self, p):
        contenido = base64.b64decode(p["content"], validate=True)
        firma = base64.b64decode(p["signature"], validate=True).decode("ascii", "replace")
        if firma.strip() == hashlib.sha256(contenido).hexdigest():
            return self._enviar(200, {"valid": True})
        self._enviar(200, {"valid": False, "reason": "La firma no corresponde al documento"})

    def _state(self, p):
        documento = self._documento(p)
        if documento is not None:
            self._enviar(200, {"super_state": documento["super_state"], "state": documento["state"]})

    def _lista(self, p, clave, campo):
        with CERROJO:
            documentos = [d for d in ESTADO[clave]
                          if coincide(p[campo], d.get(campo, p[campo])) and
                          all(coincide(p[f], d.get(f, "")) for f in ("format", "type", "super_state", "state"))]
        self._enviar(200, {"documents": documentos})

    def _received(self, p):
        self._lista(p, "received", "receiver")

    def _sent(self, p):
        self._lista(p, "sent", "sender")

    def log_message(self, *args):
        pass


def main():
    servidor = ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Manejador)
    servidor.daemon_threads = True
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(sys.argv[2], sys.argv[3])
    servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
    threading.Thread(target=servidor.serve_forever, daemon=True).start()
    print("LISTO", flush=True)
    sys.stdin.read()
    servidor.shutdown()


if __name__ == "__main__":
    main()
