"""A loopback FTP server for the FTP client's tests (pyftpdlib, passive mode, ASCII and binary).

Usage: servidor_ftp.py PORT ROOT USER PASSWORD EXTRA [OPTION ...]
The user's home is ROOT, with every right. Every command received is printed as "CMD <line>"
(the password as "PASS ****"). A file whose name contains "RECHAZ" is refused to RETR and STOR
with 550, so a client's retries can be seen; so are the next N transfers when the file
EXTRA + ".fallos" holds the number N (it is counted down).
Options: "sin-mlsd" answers MLSD as an unknown command (a server with LIST only);
"tls=CERT,KEY" offers AUTH TLS with that certificate and key (pyOpenSSL). The lines of the file EXTRA, when it exists, are
added to every name listing (names no file system would hold, as a hostile server may send). The server prints "LISTO" once it accepts
connections and stops when its standard input closes or after two minutes, so a failed test
never leaves it behind.
"""
import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


EXTRA = None


def fallo_programado():
    """Whether the next transfer is one of the refusals asked for, counting it down."""
    try:
        with open(EXTRA + ".fallos") as f:
            quedan = int(f.read().strip() or "0")
    except (OSError, ValueError):
        return False
    if quedan <= 0:
        return False
    with open(EXTRA + ".fallos", "w") as f:
        f.write(str(quedan - 1))
    return True


class Registro:
    def pre_process_command(self, line, cmd, arg):
        print("CMD " + ("PASS ****" if cmd == "PASS" else line), flush=True)
        if cmd in ("RETR", "STOR") and arg and ("RECHAZ" in arg or fallo_programado()):
            self.respond("550 Rechazado.")
            return
        super().pre_process_command(line, cmd, arg)

    def ftp_NLST(self, path):
        try:
            with open(EXTRA, "rb") as f:
                extra = [l for l in f.read().split(b"\n") if l]
        except OSError:
            return super().ftp_NLST(path)
        nombres = sorted(n.encode("utf8") for n in self.run_as_current_user(self.fs.listdir, path))
        self.push_dtp_data(b"".join(n + b"\r\n" for n in nombres + extra), isproducer=False, cmd="NLST")
        return path


def manejador(opciones):
    base = FTPHandler
    for opcion in opciones:
        if opcion.startswith("tls="):
            from pyftpdlib.handlers import TLS_FTPHandler

            base = TLS_FTPHandler
            base.certfile, base.keyfile = opcion[4:].split(",")
    clase = type("Manejador", (Registro, base), {})
    clase.proto_cmds = dict(base.proto_cmds)
    if "sin-mlsd" in opciones:
        del clase.proto_cmds["MLSD"]
    return clase


def main():
    logging.basicConfig(level=logging.ERROR)
    global EXTRA
    port, raiz, usuario, clave, EXTRA = sys.argv[1:6]
    Manejador = manejador(sys.argv[6:])
    autorizador = DummyAuthorizer()
    autorizador.add_user(usuario, clave, raiz, perm="elradfmwMT")
    Manejador.authorizer = autorizador
    Manejador.passive_ports = None
    # A wrong password is answered at once: the tests try one on purpose.
    Manejador.auth_failed_timeout = 0
    servidor = FTPServer(("127.0.0.1", int(port)), Manejador)
    hilo = threading.Thread(target=servidor.serve_forever, kwargs={"timeout": 0.2}, daemon=True)
    hilo.start()
    print("LISTO", flush=True)
    parar = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), parar.set()), daemon=True).start()
    parar.wait(120)
    servidor.close_all()


if __name__ == "__main__":
    main()
