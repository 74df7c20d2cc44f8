#!/usr/bin/env python3
"""Checks MRW, TOURLINE and CAPTOR messages against python3-zeep, given service descriptions
written from the bindings' tables (mrw-transmenvio.wsdl, tourline-putexpedition.wsdl,
captor-savetablerow.wsdl, beside this script), with the network refused.

Usage: referencia_zeep.py mrw ENVELOPE | tourline ENVELOPE | captor ENVELOPE
         zeep builds TransmEnvio with AuthInfo (MRW) or PutExpedition with UserId and Password
         (TOURLINE) or SaveTableRow (CAPTOR) from the values below; the envelope must equal ours, compared
         namespace-aware (prefixes and declarations do not count). Prints the soapAction.
       referencia_zeep.py tourline-etiqueta ENVELOPE
         zeep decodes a GetEtiquetaResponse answer; prints its Label strings, one a line.
Exit 0 when everything agrees; what differs is printed.
"""
import datetime
import decimal
import os
import sys

from lxml import etree
from zeep import Client, Settings
from zeep.transports import Transport

SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"
HERE = os.path.dirname(os.path.abspath(__file__))

# The values MRWTest.cpp and TOURLINETest.cpp fill (EnvioMrw, CabeceraMrw, ExpedicionTourline).
MRW = ("mrw-transmenvio.wsdl", "TransmEnvio", {
    "request": {
        "DatosEntrega": {
            "Direccion": {"Via": "Calle Mayor 5", "CodigoPostal": "28013", "Poblacion": "Madrid"},
            "Nif": "B12345678", "Nombre": "Ferreteria Centro SL", "Telefono": "910000000",
            "ALaAtencionDe": "Marta Ruiz",
        },
        "DatosServicio": {
            "Fecha": "30/12/2026", "Referencia": "ALB-000123", "CodigoServicio": "0800",
            "Frecuencia": "1", "NumeroBultos": "1", "Peso": "12",
        },
    }}, {"AuthInfo": {"CodigoFranquicia": "02700", "CodigoAbonado": "123456",
                      "CodigoDepartamento": "", "UserName": "tarvelo", "Password": "clave-mrw"}})
TOURLINE = ("tourline-putexpedition.wsdl", "PutExpedition", {
    "AgencyClientCode": "0001", "AgencyOriginCode": "280", "ClientCode": "C123",
    "ClientReference": "ALB-000123", "ContactName": "Ane Etxeberria", "IgnoreError": False,
    "PackagesNum": 2, "ShippingDate": datetime.datetime(
        2026, 12, 30, 10, 0, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=1))),
    "Weight": decimal.Decimal("12.5")}, {"UserId": "tarvelo", "Password": "clave-tourline"})
# The row CAPTORTest.cpp sends (ReferenciaZeep): two columns, the second with an empty value.
CAPTOR = ("captor-savetablerow.wsdl", "SaveTableRow", {
    "user": "usuario", "company": "01", "tableName": "ORDENES",
    "columnValues": {"Column": [{"name": "OF", "value": "2026/0001"}, {"name": "Lote", "value": ""}]}}, None)


class SinRed(Transport):
    """Loads local files only."""
    def load(self, url):
        if "://" in url and not url.startswith("file://"):
            raise IOError("no network: " + url)
        return super().load(url)


def client(wsdl):
    return Client(os.path.join(HERE, wsdl), transport=SinRed(), settings=Settings(strict=True))


def shape(element):
    if element is None:
        return None
    text = (element.text or "").strip() if len(element) == 0 else ""
    return (element.tag, sorted(element.attrib.items()), text, [shape(c) for c in element])


def envelope(case, path):
    wsdl, operation, body, headers = case
    c = client(wsdl)
    theirs = c.create_message(c.service, operation, **body, _soapheaders=headers)
    ours = etree.parse(path).getroot()
    ok = True
    for part in ("Header", "Body"):
        a = shape(theirs.find("{%s}%s" % (SOAP_ENV, part)))
        b = shape(ours.find("{%s}%s" % (SOAP_ENV, part)))
        if a != b:
            print("zeep %s: %s\nours %s: %s" % (part, a, part, b))
            ok = False
    print(c.service._binding._operations[operation].soapaction)
    return 0 if ok else 1


def labels(path):
    c = client(TOURLINE[0])
    operation = c.service._binding._operations["GetEtiquetaTxt"]
    answer = operation.output.deserialize(etree.parse(path).getroot())
    for label in answer.Label.string:
        print(label)
    return 0


if __name__ == "__main__":
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "mrw":
        sys.exit(envelope(MRW, path))
    if mode == "tourline":
        sys.exit(envelope(TOURLINE, path))
    if mode == "captor":
        sys.exit(envelope(CAPTOR, path))
    sys.exit(labels(path))
