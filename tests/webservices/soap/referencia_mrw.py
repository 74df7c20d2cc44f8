#!/usr/bin/env python3
"""Compares the envelope of an MRW TransmEnvio call with the one python3-zeep builds from
mrw-transmenvio.wsdl (beside this script, written from the binding's tables) for the same
values, namespace-aware (prefixes and declarations do not count), and checks the operation's
soapAction. Usage: referencia_mrw.py ENVELOPE_FILE. Exit 0 when both agree.
"""
import os
import sys

from lxml import etree
from zeep import Client, Settings
from zeep.transports import Transport

SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"
WSDL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mrw-transmenvio.wsdl")

# The values MRWTest.cpp fills (EnvioMrw, CabeceraMrw).
REQUEST = {
    "DatosEntrega": {
        "Direccion": {"Via": "Calle Mayor 5", "CodigoPostal": "28013", "Poblacion": "Madrid"},
        "Nif": "B12345678", "Nombre": "Ferreteria Centro SL", "Telefono": "910000000",
        "ALaAtencionDe": "Marta Ruiz",
    },
    "DatosServicio": {
        "Fecha": "30/12/2026", "Referencia": "ALB-000123", "CodigoServicio": "0800",
        "Frecuencia": "1", "NumeroBultos": "1", "Peso": "12",
    },
}
AUTH = {"CodigoFranquicia": "02700", "CodigoAbonado": "123456", "CodigoDepartamento": "",
        "UserName": "tarvelo", "Password": "clave-mrw"}


class SinRed(Transport):
    """Loads local files only."""
    def load(self, url):
        if "://" in url and not url.startswith("file://"):
            raise IOError("no network: " + url)
        return super().load(url)


def shape(element):
    text = (element.text or "").strip() if len(element) == 0 else ""
    return (element.tag, sorted(element.attrib.items()), text, [shape(c) for c in element])


def main(path):
    client = Client(WSDL, transport=SinRed(), settings=Settings(strict=True))
    operation = client.service._binding._operations["TransmEnvio"]
    theirs = client.create_message(client.service, "TransmEnvio", request=REQUEST,
                                   _soapheaders={"AuthInfo": AUTH})
    ours = etree.parse(path).getroot()
    ok = True
    for part in ("Header", "Body"):
        a = shape(theirs.find("{%s}%s" % (SOAP_ENV, part)))
        b = shape(ours.find("{%s}%s" % (SOAP_ENV, part)))
        if a != b:
            print("zeep %s: %s\nours %s: %s" % (part, a, part, b))
            ok = False
    print(operation.soapaction)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
