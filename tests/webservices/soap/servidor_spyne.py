#!/usr/bin/env python3
"""A SOAP 1.1 test service on python3-spyne, an implementation nobody here wrote: it checks
every request against its own schema (lxml validation) and answers as spyne does.

Usage: servidor_spyne.py PORT
Operations (namespace urn:tarvelo:prueba:spyne): Unir (wrapped: a text and a string array,
returns their join), Pesar (literal: a Paquete record in, the same with its weight doubled
out), Fallar (wrapped: a fault with the given string). Prints LISTO once it listens; ends when
its standard input closes.
"""
import sys
import threading
from wsgiref.simple_server import WSGIRequestHandler, make_server

from spyne import Application, ComplexModel, Fault, Integer, ServiceBase, Unicode, rpc
from spyne.model.complex import Array
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication

TNS = "urn:tarvelo:prueba:spyne"


class Paquete(ComplexModel):
    __namespace__ = TNS
    _type_info = [("Referencia", Unicode), ("Peso", Integer)]


class Servicio(ServiceBase):
    @rpc(Unicode, Array(Unicode), _returns=Unicode)
    def Unir(ctx, separador, textos):
        return (separador or "").join(textos or [])

    @rpc(Paquete, _returns=Paquete, _body_style="bare")
    def Pesar(ctx, paquete):
        return Paquete(Referencia=paquete.Referencia, Peso=(paquete.Peso or 0) * 2)

    @rpc(Unicode, _returns=Unicode)
    def Fallar(ctx, motivo):
        raise Fault(faultcode="Client.Motivo", faultstring=motivo)


class Silencioso(WSGIRequestHandler):
    def log_message(self, *args):
        pass


def main(port):
    app = Application([Servicio], tns=TNS, in_protocol=Soap11(validator="lxml"),
                      out_protocol=Soap11())
    server = make_server("127.0.0.1", port, WsgiApplication(app), handler_class=Silencioso)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("LISTO", flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main(int(sys.argv[1]))
