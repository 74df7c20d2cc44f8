#!/usr/bin/env python3
"""The MES's row service SaveDataSoap on python3-spyne, built from its description (an ASMX
document service in the namespace http://tempuri.org/: SaveTableRow(user, company, tableName,
columnValues: Column items of name and value) answering SaveTableRowResult). It validates
every request against its own schema (lxml), checks the phases' seconds per piece against
Python's int(3600 / t), and writes each row it receives as a JSON line to a file.

Usage: servidor_mes_spyne.py PORT FILE
Answers: "ok" for the order row, a refusal "Referencia rechazada" for the reference "C2", a
refusal naming the column for a phase whose standardProdDuration is not int(3600 / rate)
(0 for a rate of 0), "OK" otherwise. Prints LISTO once it listens; ends when its standard
input closes.
"""
import json
import sys
import threading
from wsgiref.simple_server import WSGIRequestHandler, make_server

from spyne import Application, ComplexModel, ServiceBase, Unicode, rpc
from spyne.model.complex import Array
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication

TNS = "http://tempuri.org/"
ARCHIVO = None


class Column(ComplexModel):
    __namespace__ = TNS
    _type_info = [("name", Unicode), ("value", Unicode)]


def segundos(rate):
    t = float(rate)
    return 0 if t == 0 else int(3600 / t)


class SaveData(ServiceBase):
    @rpc(Unicode, Unicode, Unicode, Array(Column), _returns=Unicode)
    def SaveTableRow(ctx, user, company, tableName, columnValues):
        columnas = [[c.name, c.value or ""] for c in (columnValues or [])]
        with open(ARCHIVO, "a", encoding="utf-8") as f:
            f.write(json.dumps({"user": user, "company": company, "table": tableName,
                                "columns": columnas}, ensure_ascii=False) + "\n")
        valores = dict(columnas)
        if tableName == "ManufacturingOrder":
            return "ok"
        if tableName == "ManufacturingReference" and valores.get("manufacturingReference") == "C2":
            return "Referencia rechazada"
        if tableName == "ManufacturingPhase":
            esperado = segundos(valores.get("standardProdRate", "0").replace(",", "."))
            if valores.get("standardProdDuration") != str(esperado):
                return "standardProdDuration %s, esperado %d" % (valores.get("standardProdDuration"), esperado)
        return "OK"


class Silencioso(WSGIRequestHandler):
    def log_message(self, *args):
        pass


def main(port, archivo):
    global ARCHIVO
    ARCHIVO = archivo
    app = Application([SaveData], tns=TNS, name="SaveData", in_protocol=Soap11(validator="lxml"),
                      out_protocol=Soap11())
    server = make_server("127.0.0.1", port, WsgiApplication(app), handler_class=Silencioso)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("LISTO", flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2])
