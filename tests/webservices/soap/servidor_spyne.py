#!/usr/bin/env python3
"""A SOAP 1.1 test service on python3-spyne, an implementation nobody here wrote: it checks
every request against its own schema (lxml validation) and answers as spyne does.

Usage: servidor_spyne.py PORT
Operations (namespace urn:tarvelo:prueba:spyne): Unir (wrapped: a text and a string array,
returns their join), Pesar (literal: a Paquete record in, the same with its weight doubled
out), Fallar (wrapped: a fault with the given string).
On the path /nacex_ws/soap, three operations of NACEX's service in its own form
(namespace urn:soap/types, children unqualified, arrays as repeated elements, answers in
ISO-8859-1): putExpedicion answers the user, the number of texts and the texts in the order
received; getEtiqueta answers four label lines, one empty; cancelExpedicion answers one
"Expedición <code> anulada con éxito" per code.
On /sis/services/SerClsWSEntrada and /apl02/services/SerClsWSConsulta, the bank gateway's
entry and query services as their operation table gives them: trataPeticion(datoEntrada) ->
trataPeticionReturn and consultaOperaciones(cadenaXML) -> consultaOperacionesReturn, each
answering its text unchanged; a GET of /accion answers the SOAPAction header of the last
request to either (or "(ninguna)" when it came without one).
Prints LISTO once it listens; ends when its standard input closes.
"""
import sys
import threading
from wsgiref.simple_server import WSGIRequestHandler, make_server

from spyne import Application, ComplexModel, Fault, Integer, ServiceBase, Unicode, rpc
from spyne.model.complex import Array
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication

TNS = "urn:tarvelo:prueba:spyne"
NACEX = "urn:soap/types"
NACEX_RUTA = "/nacex_ws/soap"
ENTRADA = "http://webservice.sis.sermepa.es"
CONSULTA = "https://webservices.apl02.redsys.es"
ENTRADA_RUTA = "/sis/services/SerClsWSEntrada"
CONSULTA_RUTA = "/apl02/services/SerClsWSConsulta"
ultima_accion = ["(ninguna)"]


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


Textos = Unicode(max_occurs="unbounded")


class Nacex(ServiceBase):
    @rpc(Unicode, Unicode, Textos, _returns=Textos, _out_variable_name="return")
    def putExpedicion(ctx, String_1, String_2, arrayOfString_3):
        textos = list(arrayOfString_3 or [])
        return [String_1, str(len(textos))] + textos

    @rpc(Unicode, Unicode, Unicode, Unicode, _returns=Textos, _out_variable_name="result")
    def getEtiqueta(ctx, String_1, String_2, String_3, String_4):
        return ["ETIQUETA " + (String_3 or ""), "MODELO " + (String_4 or ""), "", "FIN"]

    @rpc(Unicode, Unicode, Textos, _returns=Textos, _out_variable_name="return")
    def cancelExpedicion(ctx, String_1, String_2, arrayOfString_3):
        return ["Expedición %s anulada con éxito" % c for c in (arrayOfString_3 or [])]


class Entrada(ServiceBase):
    @rpc(Unicode, _returns=Unicode, _out_variable_name="trataPeticionReturn")
    def trataPeticion(ctx, datoEntrada):
        return datoEntrada


class Consulta(ServiceBase):
    @rpc(Unicode, _returns=Unicode, _out_variable_name="consultaOperacionesReturn")
    def consultaOperaciones(ctx, cadenaXML):
        return cadenaXML


def aplicacion_pasarela(servicio, tns):
    app = Application([servicio], tns=tns, in_protocol=Soap11(validator="lxml"), out_protocol=Soap11())
    return WsgiApplication(app)


def aplicacion_nacex():
    """NACEX's schema leaves children unqualified (no elementFormDefault): spyne's validation
    schema is built again with that form, so a qualified child is refused."""
    app = Application([Nacex], tns=NACEX, in_protocol=Soap11(validator="lxml"),
                      out_protocol=Soap11(encoding="ISO-8859-1"))
    esquema = app.interface.docs.xml_schema
    esquema.element_form_default = "unqualified"
    esquema.build_validation_schema()
    app.in_protocol.validation_schema = esquema.validation_schema
    return WsgiApplication(app)


class Silencioso(WSGIRequestHandler):
    def log_message(self, *args):
        pass


def main(port):
    app = Application([Servicio], tns=TNS, in_protocol=Soap11(validator="lxml"),
                      out_protocol=Soap11())
    prueba = WsgiApplication(app)
    nacex = aplicacion_nacex()
    pasarela = {ENTRADA_RUTA: aplicacion_pasarela(Entrada, ENTRADA),
                CONSULTA_RUTA: aplicacion_pasarela(Consulta, CONSULTA)}

    def por_ruta(environ, start_response):
        ruta = environ.get("PATH_INFO")
        if ruta == "/accion":
            start_response("200 OK", [("Content-Type", "text/plain; charset=utf-8")])
            return [ultima_accion[0].encode("utf-8")]
        if ruta in pasarela:
            ultima_accion[0] = environ.get("HTTP_SOAPACTION", "(ninguna)")
            return pasarela[ruta](environ, start_response)
        destino = nacex if ruta == NACEX_RUTA else prueba
        return destino(environ, start_response)

    server = make_server("127.0.0.1", port, por_ruta, handler_class=Silencioso)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("LISTO", flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main(int(sys.argv[1]))
