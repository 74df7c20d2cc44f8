"""A loopback SMTP server for the mail tests.

Usage: servidor_smtp.py PORT OUTDIR CERT KEY MODE USER PASSWORD
MODE: "starttls" (plain connection that offers and requires STARTTLS), "implicito" (TLS from
the first byte) or "plano" (no TLS offered, no authentication).
Every accepted message is written to OUTDIR as a JSON file: envelope sender and recipients,
the headers and body as a standard mail reader decodes them, the attachments (name and
content) and the raw data. The server prints "LISTO" once it accepts connections and stops when
its standard input closes or after two minutes, so a failed test never leaves it behind.
"""
import email
import email.policy
import json
import logging
import os
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Buzon:
    def __init__(self, carpeta):
        self.carpeta = carpeta
        self.contador = 0

    async def handle_DATA(self, server, session, envelope):
        self.contador += 1
        crudo = envelope.original_content
        mensaje = email.message_from_bytes(crudo, policy=email.policy.default)
        cuerpo = mensaje.get_body(preferencelist=("plain",))
        adjuntos = [{"nombre": parte.get_filename(),
                     "contenido": parte.get_payload(decode=True).decode("utf-8", "replace")}
                    for parte in mensaje.iter_attachments()]
        datos = {
            "remitente": envelope.mail_from,
            "destinatarios": envelope.rcpt_tos,
            "cabeceras": {k: str(v) for k, v in mensaje.items()},
            "cuerpo": cuerpo.get_content() if cuerpo is not None else None,
            "adjuntos": adjuntos,
            "datos": crudo.decode("utf-8", "replace"),
        }
        ruta = os.path.join(self.carpeta, "mensaje%d.json" % self.contador)
        with open(ruta + ".tmp", "w", encoding="utf-8") as f:
            json.dump(datos, f)
        os.replace(ruta + ".tmp", ruta)
        return "250 OK"


def main():
    # aiosmtpd warns on every authenticated session that an attribute it sets itself is
    # deprecated; a line per message only buries what the server has to say.
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    port, carpeta, cert, key, modo, usuario, clave = sys.argv[1:8]
    contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexto.load_cert_chain(cert, key)

    def autenticar(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == usuario
              and auth_data.password.decode() == clave)
        return AuthResult(success=ok, handled=False)

    parametros = {}
    if modo == "starttls":
        parametros = dict(tls_context=contexto, require_starttls=True,
                          authenticator=autenticar, auth_required=True, auth_require_tls=True)
    elif modo == "implicito":
        parametros = dict(authenticator=autenticar, auth_required=True, auth_require_tls=False)
    extra = {"ssl_context": contexto} if modo == "implicito" else {}
    controlador = Controller(Buzon(carpeta), hostname="127.0.0.1", port=int(port),
                             server_hostname="localhost", **extra, **parametros)
    controlador.start()
    print("LISTO", flush=True)
    parar = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), parar.set()), daemon=True).start()
    parar.wait(120)
    controlador.stop()


if __name__ == "__main__":
    main()
