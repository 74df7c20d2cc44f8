#!/usr/bin/env python3
"""A loopback stand-in for the OpenAI API (Responses, Files, Vector Stores) over TLS.

Usage: servidor_openai.py PORT CERT KEY. Prints "LISTO" when listening; ends when its
standard input closes.

Control calls (never recorded):
  POST /__guion     a JSON object {"METHOD /path?query": [answer, ...]} replaces the script and
                    empties the record; each answer is {"status": n, "body": JSON value or
                    "raw": text, "delay": seconds}; the answers of a path are used in turn and
                    the last one repeats. An unscripted path answers 404.
  GET  /__registro  {"peticiones": [...]}: every request in arrival order, with its method,
                    path, Authorization, Content-Type, User-Agent and Accept-Language
                    headers, its arrival time (seconds, monotonic), the body in Base64, the JSON
                    body as parsed by Python's json module (members in order) and a multipart
                    body as Python's email parser reads it.
"""
import base64
import email.parser
import email.policy
import json
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ESTADO = {"guion": {}, "usos": {}, "peticiones": []}
CERROJO = threading.Lock()


def partes_multiparte(tipo, cuerpo):
    mensaje = email.parser.BytesParser(policy=email.policy.default).parsebytes(
        b"Content-Type: " + tipo.encode() + b"\r\n\r\n" + cuerpo)
    partes = []
    for parte in mensaje.iter_parts():
        partes.append({
            "name": parte.get_param("name", header="content-disposition"),
            "filename": parte.get_filename(),
            "content_type": parte.get_content_type() if parte.get_filename() else None,
            "data_b64": base64.b64encode(parte.get_payload(decode=True)).decode(),
        })
    return partes


class Manejador(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body leave in two writes: without this each answer waits for a delayed ACK.
    disable_nagle_algorithm = True

    def _enviar(self, status, datos, tipo="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", tipo)
        self.send_header("Content-Length", str(len(datos)))
        self.end_headers()
        self.wfile.write(datos)

    def _cuerpo(self):
        largo = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(largo) if largo else b""

    def _atender(self):
        cuerpo = self._cuerpo()
        if self.path == "/__guion":
            with CERROJO:
                ESTADO["guion"] = json.loads(cuerpo)
                ESTADO["usos"] = {}
                ESTADO["peticiones"] = []
            return self._enviar(200, b"{}")
        if self.path == "/__registro":
            with CERROJO:
                datos = json.dumps({"peticiones": ESTADO["peticiones"]}).encode()
            return self._enviar(200, datos)
        tipo = self.headers.get("Content-Type", "")
        anotacion = {
            "method": self.command,
            "path": self.path,
            "authorization": self.headers.get("Authorization", ""),
            "content_type": tipo,
            "user_agent": self.headers.get("User-Agent", ""),
            "accept_language": self.headers.get("Accept-Language", ""),
            "t": time.monotonic(),
            "body_b64": base64.b64encode(cuerpo).decode(),
        }
        if tipo.startswith("application/json") and cuerpo:
            anotacion["json"] = json.loads(cuerpo.decode("utf-8"))
        if tipo.startswith("multipart/form-data"):
            anotacion["parts"] = partes_multiparte(tipo, cuerpo)
        clave = self.command + " " + self.path
        with CERROJO:
            ESTADO["peticiones"].append(anotacion)
            respuestas = ESTADO["guion"].get(clave)
            uso = ESTADO["usos"].get(clave, 0)
            ESTADO["usos"][clave] = uso + 1
        if isinstance(respuestas, dict):
            respuestas = [respuestas]
        if not respuestas:
            return self._enviar(404, json.dumps({"error": {"message": "not scripted"}}).encode())
        respuesta = respuestas[min(uso, len(respuestas) - 1)]
        time.sleep(respuesta.get("delay", 0))
        if "raw" in respuesta:
            datos = respuesta["raw"].encode("utf-8")
        else:
            datos = json.dumps(respuesta.get("body", {})).encode()
        self._enviar(respuesta.get("status", 200), datos)

    do_GET = do_POST = do_DELETE = _atender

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
