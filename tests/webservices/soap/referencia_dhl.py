#!/usr/bin/env python3
"""Checks DHL Express messages against the carrier's published service description.

Usage: referencia_dhl.py esquemas WSDL FOLDER BODY.xml ...
         validates each body (its root is the message element) with xmllint --schema against
         the description's six message schemas, written into FOLDER with the definitions'
         namespace declarations. Members of the later edition (LATER_EDITION) are taken out
         first, here and in "leer".
       referencia_dhl.py zeep WSDL FOLDER
         with the network refused, python3-zeep loads the description and builds the three
         requests from the values below; each must equal ours (FOLDER/crear.xml, tarifa.xml,
         borrar.xml: envelopes), compared namespace-aware (prefixes do not count), and the
         operations' soapAction attributes must equal FOLDER/acciones.txt (one a line).
       referencia_dhl.py leer WSDL OPERATION=ENVELOPE.xml ...
         with the network refused, python3-zeep loads the description and reads each envelope
         as that operation's request (strict: an element the description does not have, or
         one out of place, is an error).
Exit 0 when everything agrees; what differs is printed.
"""
import copy
import socket
import subprocess
import sys

from lxml import etree

XSD = "http://www.w3.org/2001/XMLSchema"
WSDL_NS = "http://schemas.xmlsoap.org/wsdl/"
SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"
HOST = "http://scxgxtt.phx-dc.dhl.com/euExpressRateBook/"
MESSAGES = ["ShipmentMsgRequest", "ShipmentMsgResponse", "RateMsgRequest", "RateMsgResponse",
            "DeleteShipmentRequest", "DeleteShipmentResponse"]

# The values the C++ test fills (DHLExpressReferenciaTest.cpp), as zeep takes them.
CONTACT = {"PersonName": "Ane Etxeberria", "CompanyName": "Talleres Tarvelo SL",
           "PhoneNumber": "+34943000000", "EmailAddress": "envios@tarvelo.test"}
SHIPPER_ADDRESS = {"StreetLines": "Poligono Ibaiondo 7", "StreetLines2": "Pabellon 3",
                   "City": "Azpeitia", "PostalCode": "20730", "CountryCode": "ES"}
RECIPIENT_ADDRESS = {"StreetLines": "Rua das Flores 12", "StreetLines2": "2 Esq",
                     "City": "Porto", "PostalCode": "4050-262", "CountryCode": "PT"}
SHIPMENT = {
    "RequestedShipment": {
        "ShipmentInfo": {"DropOffType": "REGULAR_PICKUP", "ServiceType": "U",
                         "Account": "123456789", "Currency": "EUR", "UnitOfMeasurement": "SI",
                         "LabelType": "PDF"},
        "ShipTimestamp": "2026-12-30T10:00:00GMT+01:00",
        "PaymentInfo": "DAP",
        "InternationalDetail": {"Commodities": {"Description": "Piezas mecanizadas",
                                                "CustomsValue": "1250.50"},
                                "Content": "NON_DOCUMENTS"},
        "Ship": {"Shipper": {"Contact": CONTACT, "Address": SHIPPER_ADDRESS},
                 "Recipient": {"Contact": CONTACT, "Address": RECIPIENT_ADDRESS}},
        "Packages": {"RequestedPackages": [
            {"number": 1, "Weight": "12.5", "Dimensions": {"Length": "40", "Width": "30", "Height": "20"},
             "CustomerReferences": "ALB-000123/1"},
            {"number": 2, "Weight": "3.25", "Dimensions": {"Length": "20", "Width": "15", "Height": "10"},
             "CustomerReferences": "ALB-000123/2"}]},
    }
}
RATE = {
    "RequestedShipment": {
        "DropOffType": "REGULAR_PICKUP",
        "Ship": {"Shipper": {"City": "Azpeitia", "PostalCode": "20730", "CountryCode": "ES"},
                 "Recipient": {"StreetLines": "Rua das Flores 12", "StreetLines2": "2 Esq",
                               "City": "Porto", "PostalCode": "4050-262", "CountryCode": "PT"}},
        "Packages": {"RequestedPackages": [
            # The description repeats the package's sequence: zeep takes it as a list.
            {"number": 1, "_value_1": [{"Weight": {"Value": "12.5"},
                                        "Dimensions": {"Length": "40", "Width": "30", "Height": "20"}}]}]},
        "ShipTimestamp": "2026-12-30T10:00:00GMT+01:00",
        "UnitOfMeasurement": "SI",
        "Content": "NON_DOCUMENTS",
        "DeclaredValue": "1250.50",
        "Account": "123456789",
    }
}
DELETE = {"PickupDate": "2026-12-30", "PickupCountry": "ES",
          "DispatchConfirmationNumber": "CBJ201230000123", "RequestorName": "Almacen Tarvelo"}
OPERATIONS = [("createShipmentRequest", SHIPMENT, "crear.xml"),
              ("getRateRequest", RATE, "tarifa.xml"),
              ("deleteShipmentRequest", DELETE, "borrar.xml")]


def schemas(wsdl, folder):
    """The six message schemas as files, and one schema importing them all."""
    definitions = etree.parse(wsdl).getroot()
    main = etree.Element("{%s}schema" % XSD, nsmap={"xsd": XSD})
    for schema in definitions.iter("{%s}schema" % XSD):
        target = schema.get("targetNamespace")
        name = target.rsplit("/", 1)[-1]
        if name not in MESSAGES:
            continue
        nsmap = dict(definitions.nsmap)
        nsmap.update(schema.nsmap)
        own = etree.Element(schema.tag, attrib=dict(schema.attrib), nsmap=nsmap)
        for child in schema:
            own.append(copy.deepcopy(child))
        path = f"{folder}/{name}.xsd"
        etree.ElementTree(own).write(path, xml_declaration=True, encoding="UTF-8")
        etree.SubElement(main, "{%s}import" % XSD, namespace=target, schemaLocation=f"{name}.xsd")
    path = f"{folder}/dhl.xsd"
    etree.ElementTree(main).write(path, xml_declaration=True, encoding="UTF-8")
    return path


# Members of the later edition the client is built for that this description lacks: taken out
# of a message before it is checked, and nothing else.
LATER_EDITION = {"LabelOptions", "ExportDeclaration"}


def without_later_members(path):
    """The document at path without LATER_EDITION elements, written back; its root."""
    tree = etree.parse(path)
    for element in list(tree.iter()):
        if isinstance(element.tag, str) and etree.QName(element).localname in LATER_EDITION:
            element.getparent().remove(element)
    tree.write(path, xml_declaration=True, encoding="UTF-8")
    return tree.getroot()


def validate(wsdl, folder, bodies):
    main = schemas(wsdl, folder)
    failed = 0
    for body in bodies:
        without_later_members(body)
        r = subprocess.run(["xmllint", "--nonet", "--noout", "--schema", main, body],
                           capture_output=True, text=True)
        if r.returncode != 0 or "warning" in r.stderr:
            print(r.stderr.strip())
            failed += 1
    return 1 if failed else 0


def refuse_network():
    def refused(*args, **kwargs):
        raise OSError("network refused in this check")
    socket.socket.connect = refused
    socket.create_connection = refused
    socket.getaddrinfo = refused


def shape(element):
    text = (element.text or "").strip() if len(element) == 0 else ""
    return (element.tag, sorted(element.attrib.items()), text, [shape(c) for c in element])


def compare(wsdl, folder):
    refuse_network()
    from zeep import Client
    client = Client(wsdl)
    failed = 0
    for operation, values, file in OPERATIONS:
        theirs = client.create_message(client.service, operation, **values)
        body = theirs.find("{%s}Body" % SOAP_ENV)[0]
        ours = etree.parse(f"{folder}/{file}").getroot().find("{%s}Body" % SOAP_ENV)[0]
        if shape(body) != shape(ours):
            print(operation)
            print("zeep:", etree.tostring(body).decode())
            print("ours:", etree.tostring(ours).decode())
            failed += 1
    binding = next(iter(client.wsdl.bindings.values()))
    theirs = [binding.get(op).soapaction for op, _, _ in OPERATIONS]
    ours = open(f"{folder}/acciones.txt", encoding="utf-8").read().split()
    if theirs != ours:
        print("soapAction zeep:", theirs, "ours:", ours)
        failed += 1
    return 1 if failed else 0


def parse(wsdl, pairs):
    refuse_network()
    from zeep import Client
    client = Client(wsdl)
    binding = next(iter(client.wsdl.bindings.values()))
    failed = 0
    for pair in pairs:
        operation, file = pair.split("=", 1)
        try:
            binding.get(operation).input.deserialize(without_later_members(file))
        except Exception as error:  # zeep's parse errors have no common base
            print(operation, type(error).__name__, error)
            failed += 1
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 3 and argv[0] == "esquemas":
        return validate(argv[1], argv[2], argv[3:])
    if len(argv) >= 3 and argv[0] == "leer":
        return parse(argv[1], argv[2:])
    if len(argv) == 3 and argv[0] == "zeep":
        return compare(argv[1], argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
