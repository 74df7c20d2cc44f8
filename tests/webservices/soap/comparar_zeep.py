#!/usr/bin/env python3
"""Compares the WS-Security header of an envelope with the one python3-zeep builds for the same
user, password, nonce and time, namespace-aware (prefixes and declarations do not count).

Usage: comparar_zeep.py USER PASSWORD NONCE CREATED ENVELOPE_FILE
NONCE is the raw nonce text (zeep encodes it in base64); CREATED ends in "Z".
zeep writes PasswordText without nonce and time, so those two come from its digest form, which
writes them from the same values. What zeep does not write (the token's wsu:Id and the
header's mustUnderstand) is left out of ours. Exit 0 when both are equal.
"""
import datetime
import sys

from lxml import etree
from zeep import ns
from zeep.wsse.username import UsernameToken

SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"


def zeep_security(user, password, nonce, created):
    envelope = etree.Element("{%s}Envelope" % SOAP_ENV)
    etree.SubElement(envelope, "{%s}Body" % SOAP_ENV)
    when = datetime.datetime.strptime(created, "%Y-%m-%dT%H:%M:%SZ")
    UsernameToken(user, password).apply(envelope, {})
    token = envelope.find(".//{%s}UsernameToken" % ns.WSSE)
    digest = UsernameToken(user, password, use_digest=True, nonce=nonce, created=when,
                           zulu_timestamp=True)
    token.extend(digest._create_password_digest()[1:])
    return envelope.find(".//{%s}Security" % ns.WSSE)


def shape(element, skip):
    attributes = {k: v for k, v in element.attrib.items() if k not in skip}
    text = (element.text or "").strip() if len(element) == 0 else ""
    return (element.tag, sorted(attributes.items()), text, [shape(c, skip) for c in element])


def main(user, password, nonce, created, path):
    ours = etree.parse(path).find(".//{%s}Security" % ns.WSSE)
    if ours is None:
        print("no wsse:Security in the envelope")
        return 1
    skip = {"{%s}Id" % ns.WSU, "{%s}mustUnderstand" % SOAP_ENV}
    theirs = shape(zeep_security(user, password, nonce, created), skip)
    mine = shape(ours, skip)
    if theirs != mine:
        print("zeep: ", theirs)
        print("ours: ", mine)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:6]))
