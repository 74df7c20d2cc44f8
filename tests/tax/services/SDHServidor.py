#!/usr/bin/env python3
"""Loopback stand-in for the SDH invoicing hub, for the tests only.

HTTPS with a required client certificate; records the SHA-1 fingerprint of the certificate that
came. Resources: POST /invoicing/{newsales,checknewsales,correctnewsales,correctmodifysales,
querysales,deletesales}; DuZU: POST /duzu, PUT|DELETE /duzu/<id>, POST /duzu/<id>/resend-notification.
Every body is read with json and checked against the hub's layout (keys, their order, types);
the defects found go to peticionN.json with the method, path, headers, fingerprint and body.
Answers follow the script file "guion" in the folder, one JSON object per line (default: 200
with {"results": []}):
  {"status": 201, "body": <json>}     -- that status and JSON body ("texto": a raw body instead)
  {"accion": "cortar"}                -- reads the request and closes the connection
  {"accion": "esperar"}               -- reads the request and holds it unanswered until the
                                         client gives up
Usage: SDHServidor.py port cert key client_ca folder
"""
import hashlib, http.server, json, os, socketserver, ssl, sys, threading
sys.dont_write_bytecode = True  # the shared module is not compiled into the source tree
from retencion import hold_unanswered, write_whole

PORT, CERT, KEY, CLIENT_CA, FOLDER = sys.argv[1:6]
LOCK = threading.Lock()
STATE = {"n": 0}

STR, BOOL, NUM, INT, OBJ, ARR = "str", "bool", "num", "int", "obj", "arr"
SALE = [("series", STR), ("number", STR), ("dateAndTime", STR), ("transactionDate", STR),
        ("isSimplified", BOOL), ("isSimplifiedSubstitution", BOOL), ("seller", OBJ), ("buyer", OBJ),
        ("isIssuedByThirdParties", BOOL), ("isIssuedByRecipients", BOOL), ("isCorrective", BOOL),
        ("correctiveKey", STR), ("correctiveType", STR), ("correctives", ARR),
        ("description", STR), ("totalTaxes", NUM), ("total", NUM), ("taxableBases", ARR)]
SELLER = [("tin", STR), ("businessName", STR)]
BUYER = [("tin", STR), ("documentType", STR), ("businessName", STR), ("country", STR)]
LIST_ITEM = [("series", STR), ("number", STR)]
DUZU = [("contractualCharger", OBJ), ("actualCarrier", OBJ), ("shipments", ARR), ("vehicle", OBJ),
        ("transportDate", STR), ("specialCirculationPermit", STR), ("remarks", STR), ("logo", STR),
        ("recipient", OBJ)]
SHIPMENT = [("origin", STR), ("destination", STR), ("goodsNature", STR), ("packageCount", INT),
            ("weightKg", NUM), ("alternativeMagnitude", STR)]
RECIPIENT = [("channel", INT), ("address", STR), ("name", STR)]


def is_type(v, t):
    return {STR: lambda: isinstance(v, str), BOOL: lambda: isinstance(v, bool),
            NUM: lambda: isinstance(v, (int, float)) and not isinstance(v, bool),
            INT: lambda: isinstance(v, int) and not isinstance(v, bool),
            OBJ: lambda: isinstance(v, dict), ARR: lambda: isinstance(v, list)}[t]()


def check(obj, layout, where, defects, optional=()):
    """Keys in the layout's order (optional ones may be absent), nothing else, right types."""
    if not isinstance(obj, dict):
        defects.append("%s: not an object" % where)
        return
    expected = [k for k, _ in layout if k in obj or k not in optional]
    if list(obj.keys()) != expected:
        defects.append("%s: keys %s, expected %s" % (where, list(obj.keys()), expected))
    for k, t in layout:
        if k in obj and not is_type(obj[k], t):
            defects.append("%s.%s: not %s" % (where, k, t))


def check_sale(b, d):
    corrective = ("correctiveKey", "correctiveType", "correctives")
    check(b, SALE, "sale", d, optional=corrective)
    if not isinstance(b, dict):
        return
    check(b.get("seller"), SELLER, "seller", d)
    check(b.get("buyer"), BUYER, "buyer", d)
    if b.get("isCorrective") != ("correctiveKey" in b):
        d.append("isCorrective does not match the corrective keys")
    for i, x in enumerate(b.get("taxableBases", [])):
        if not isinstance(x, dict) or list(x.keys())[:1] != ["taxType"] or list(x.keys())[-1:] != ["vatKey"]:
            d.append("taxableBases[%d]: keys %s" % (i, list(x.keys()) if isinstance(x, dict) else x))


def check_body(method, path, body, d):
    route = path.rstrip("/")
    if route.endswith(("newsales", "checknewsales", "correctnewsales", "correctmodifysales")):
        check_sale(body, d)
    elif route.endswith("querysales"):
        if not isinstance(body, list) or len(body) != 1:
            d.append("query: not a list of one")
        else:
            check(body[0], LIST_ITEM, "query[0]", d)
    elif route.endswith("deletesales"):
        check(body, LIST_ITEM, "delete", d)
    elif route.endswith("/resend-notification"):
        check(body, RECIPIENT, "resend", d)
    elif route.startswith("/duzu") and method in ("POST", "PUT"):
        check(body, DUZU, "duzu", d, optional=("recipient",) if method == "PUT" else ())
        if method == "PUT" and isinstance(body, dict) and "recipient" in body:
            d.append("update carries recipient")
        if isinstance(body, dict):
            for i, s in enumerate(body.get("shipments", [])):
                check(s, SHIPMENT, "shipments[%d]" % i, d)
            if "recipient" in body:
                check(body["recipient"], RECIPIENT, "recipient", d)
    elif body is not None:
        d.append("unexpected body")


def next_action():
    path = os.path.join(FOLDER, "guion")
    lines = [l for l in open(path).read().split("\n") if l.strip()] if os.path.exists(path) else []
    action = json.loads(lines.pop(0)) if lines else {"status": 200, "body": {"results": []}}
    with open(path, "w") as f:
        f.write("\n".join(lines))
    return action


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def handle_any(self):
        raw = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        action = next_action()
        with LOCK:
            STATE["n"] += 1
            n = STATE["n"]
        cert = self.connection.getpeercert(binary_form=True)
        info = {"method": self.command, "path": self.path,
                "headers": {k.lower(): v for k, v in self.headers.items()},
                "certificado": hashlib.sha1(cert).hexdigest().upper() if cert else "",
                "cuerpo": raw.decode("utf-8"), "defectos": []}
        body = None
        if raw:
            try:
                body = json.loads(raw)
            except ValueError as e:
                info["defectos"].append("not JSON: %s" % e)
        if self.command != "DELETE" or raw:
            check_body(self.command, self.path, body, info["defectos"])
        write_whole(os.path.join(FOLDER, "peticion%d.json" % n), info)
        if action.get("accion") == "cortar":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if action.get("accion") == "esperar":
            hold_unanswered(self)
            return
        answer = action["texto"].encode() if "texto" in action else (
            json.dumps(action["body"]).encode() if "body" in action else b"")
        self.send_response(action.get("status", 200))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    do_POST = do_PUT = do_DELETE = handle_any


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.minimum_version = ssl.TLSVersion.TLSv1_2
ctx.load_cert_chain(CERT, KEY)
ctx.verify_mode = ssl.CERT_REQUIRED
ctx.load_verify_locations(CLIENT_CA)
srv = Server(("127.0.0.1", int(PORT)), Handler)
srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
print("LISTO", flush=True)
srv.serve_forever()
