#!/usr/bin/env python3
"""Loopback stand-in for the tax authorities' services, for the tests only.

Speaks HTTPS with a required client certificate and either the TicketBAI protocol of Araba and
Gipuzkoa ("tbai": the signed record posted as XML, a TicketBaiResponse answer) or the Batuz LROE
protocol of Bizkaia ("batuz": a gzip body with the "eus-bizkaia-n3-" headers, the verdict in the
answer's headers and a gzip XML answer).

Every request is checked as the authority would: the record against the official schema with
xmllint, the signature with xmlsec1, the LROE data header with json. What it saw goes to the
folder: peticionN.bin (body as received), peticionN.json (headers and check results). What it
answers follows the script file "guion" in the folder, one action per request (default
"aceptar"):
  aceptar, parcial, pendiente, rechazar, ns2, noxml, vacio  -- answers
  duplicado    -- answers 005 (already received) without registering anything
  emision      -- accepts; a cancellation is answered in "urn:ticketbai:emision" (by default
                  cancellations are answered in their own "urn:ticketbai:anulacion")
  cortar       -- reads the request and closes the connection without answering
  esperar      -- reads the request and holds it unanswered until the client gives up
  registrar_cortar, registrar_esperar -- registers the record, then cuts / stalls: the answer
                  is lost after the authority acted
  sinid, gzmalo -- (batuz) answer without identifier header / with a body that is not gzip
  error500     -- reads the request and answers HTTP 500 without acting on it
  error500html -- the same with an HTML error page, as a front server answers
  ocupado      -- answers HTTP 503 with "Retry-After" (try later) without acting on it
  lento, lentoN -- answers as "aceptar" after two seconds / N seconds
  colgar:N     -- holds the request N seconds (any service: alta, anulacion, kontsulta), then acts
                  and answers as "aceptar"; a client that gave up meanwhile finds it registered
A registration already registered is answered as a duplicate (code 005) and not registered twice.
A chained registration must quote the signature of a record the service holds: otherwise it is
rejected with 004 and not registered. A Zuzendu remedy ("SUBSANAR") of a registration passes the
same chain check and then registers the invoice with the signature value it carries.
Every answer is checked against the official response schema; that schema is published in
"urn:ticketbai:emision" only, so a cancellation's answer is checked with its namespace read as that
one (same structure).

In "tbai" mode it also serves the Zuzendu corrections (each checked against the published Zuzendu
schema 1.0, answered with a TicketBaiResponse valid against the official response schema) and the
Kontsulta query: the invoices held are the list in "kontsulta.json" of the folder ({"pagina": n,
"facturas": [{"serie", "num", "fecha", "estado", "codigos"}]}), filtered by the request's series and
number and answered page by page, followed by the records it registered itself (their first 100
characters of signature value, "Anulado" once cancelled). Kontsulta answers besides the default:
  sinfin       -- the page's invoices with "more pages" whatever the page
  sinpaginacion -- the page's invoices without pagination data
  errorconsulta -- the authority's own error report, no invoices and "more pages"
In "batuz" mode a registration already held is answered with the official sample's duplicate
verdict (tests/support/samples/LROE_240_FacturasEmitidasConSG_Incorrecta.xml, code B4_2000003)
and not registered twice; "duplicado" answers so without registering anything. It also serves the
LROE query of the chapter 1.1 books of both models: the records it registered, filtered by the
request's series and number, each answered from its own TicketBAI file and checked against the
official query answer schema. Query answers besides the default:
  otra         -- the records held under the series and number are another record (another
                  signature value)
A client certificate issued by an authority in "clientes_extra.pem" of the folder (when present at
start) is judged as the demonstration certificate is: trusted, and refused when expired.
Usage: servidor_tributario.py port cert key client_ca mode folder xsd_folder catalog trusted_pem
"""
import base64, gzip, http.server, json, os, socketserver, ssl, subprocess, sys, threading, time
import xml.etree.ElementTree as ET
sys.dont_write_bytecode = True  # the shared module is not compiled into the source tree
from retencion import hold_unanswered, write_whole

PORT, CERT, KEY, CLIENT_CA, MODE, FOLDER, XSD, CATALOG, TRUSTED = sys.argv[1:10]
LOCK = threading.Lock()
STATE = {"n": 0, "registered": set(), "held": {}, "lroe": {}}
RENTA = {}  # the Renta of each 140 income of the request being read, by its TicketBai element
LROE_NS = "https://www.batuz.eus/fitxategiak/batuz/LROE/esquemas/"
TBAI_XSD = {"TicketBai": "ticketbai/ticketBaiV1-2.xsd", "AnulaTicketBai": "ticketbai/Anula_ticketBaiV1-2.xsd",
            "SubsanacionModificacionTicketBAI": "ticketbai/ZuzenduAlta_ticketBaiV1-0.xsd",
            "SubsanacionAnulacionTicketBAI": "ticketbai/ZuzenduAnula_ticketBaiV1-0.xsd"}
ZUZENDU = ("SubsanacionModificacionTicketBAI", "SubsanacionAnulacionTicketBAI")


def next_action():
    path = os.path.join(FOLDER, "guion")
    lines = open(path).read().split() if os.path.exists(path) else []
    action = lines.pop(0) if lines else "aceptar"
    with open(path, "w") as f:
        f.write("\n".join(lines))
    return action


def xmllint(data, xsd):
    tmp = os.path.join(FOLDER, "validar_%d.xml" % threading.get_ident())
    with open(tmp, "wb") as f:
        f.write(data)
    env = dict(os.environ, XML_CATALOG_FILES=CATALOG)
    r = subprocess.run(["xmllint", "--noout", "--nonet", "--schema", os.path.join(XSD, xsd), tmp],
                       capture_output=True, env=env)
    return "" if r.returncode == 0 else r.stderr.decode(errors="replace")[-400:]


def xmlsec_verify(data):
    tmp = os.path.join(FOLDER, "firma_%d.xml" % threading.get_ident())
    with open(tmp, "wb") as f:
        f.write(data)
    r = subprocess.run(["xmlsec1", "--verify", "--trusted-pem", TRUSTED, "--id-attr:Id",
                        "http://uri.etsi.org/01903/v1.3.2#:SignedProperties", tmp], capture_output=True)
    return "" if r.returncode == 0 else "xmlsec1 %d" % r.returncode


def local(tag):
    return tag.split("}")[-1]


def invoice_id(record):
    """Series, number and date of the invoice header of a TicketBAI record."""
    root = ET.fromstring(record)
    vals = {}
    for el in root.iter():
        if local(el.tag) in ("SerieFactura", "NumFactura", "FechaExpedicionFactura") and local(el.tag) not in vals:
            vals[local(el.tag)] = el.text or ""
    return vals.get("SerieFactura", ""), vals.get("NumFactura", ""), vals.get("FechaExpedicionFactura", "")


def signature_value(record):
    """The first 100 characters of the record's XML-DSig SignatureValue, as the chain quotes it."""
    for el in ET.fromstring(record).iter():
        if local(el.tag) == "SignatureValue":
            return "".join((el.text or "").split())[:100]
    return ""


def previous_signature(record):
    """The signature value a chained record quotes of its previous one; None for a first record."""
    for el in ET.fromstring(record).iter():
        if local(el.tag) == "SignatureValueFirmaFacturaAnterior":
            return "".join((el.text or "").split())[:100]
    return None


def chain_ok(record):
    """Whether the record's chain data quote a record the authority holds."""
    prev = previous_signature(record)
    return prev is None or any(v["firma"] == prev for v in STATE["held"].values())


def tbai_answer(action, duplicate, ns="urn:ticketbai:emision"):
    now = time.strftime("%d-%m-%Y %H:%M:%S")
    results = []
    estado, desc = "00", "Recibido"
    if action == "encadenamiento":
        estado, desc, results = "01", "Rechazado", [("004", "El encadenamiento no es correcto")]
    elif duplicate:
        estado, desc, results = "01", "Rechazado", [("005", "Fichero ya recibido")]
    elif action == "parcial":
        results = [("002", "Aviso uno"), ("003", "Aviso <dos> & más")]
    elif action == "pendiente":
        estado, desc, results = "01", "D", [("001", "Primero"), ("012", "Segundo")]
    elif action == "rechazar":
        estado, desc, results = "01", "Rechazado", [("011", "NIF incorrecto")]
    # As the authorities answer: the root prefixed, its children in no namespace.
    pre = "ns2" if action == "ns2" else "T"
    p = pre + ":"
    decl = 'xmlns:%s="%s"' % (pre, ns)
    body = "".join("<%sResultadosValidacion><Codigo>%s</Codigo><Descripcion>%s</Descripcion><Azalpena>%s</Azalpena></%sResultadosValidacion>"
                   % ("", c, d.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;"), c, "") for c, d in results)
    xml = ('<?xml version="1.0" encoding="UTF-8"?><%sTicketBaiResponse %s><Salida><FechaRecepcion>%s</FechaRecepcion>'
           '<Estado>%s</Estado><Descripcion>%s</Descripcion><Azalpena>%s</Azalpena>%s</Salida></%sTicketBaiResponse>'
           % (p, decl, now, estado, desc, desc, body, p))
    err = xmllint(xml.replace('="urn:ticketbai:anulacion"', '="urn:ticketbai:emision"').encode(),
                  "ticketbai/ticketBaiResponse.xsd")
    if err:
        open(os.path.join(FOLDER, "respuesta_invalida"), "a").write(err)
    return xml.encode()


LROE_REQ = {
    "LROEPJ240FacturasEmitidasConSGAltaPeticion": ("lroe/LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaPeticion_V1_0_2.xsd", "LROEPJ240FacturasEmitidasConSGAltaRespuesta", "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaRespuesta_V1_0_1", "TicketBai", "240"),
    "LROEPJ240FacturasEmitidasConSGAnulacionPeticion": ("lroe/LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionPeticion_V1_0_0.xsd", "LROEPJ240FacturasEmitidasConSGAnulacionRespuesta", "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionRespuesta_V1_0_0", "AnulacionTicketBai", "240"),
    "LROEPF140IngresosConFacturaConSGAltaPeticion": ("lroe/LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaPeticion_V1_0_2.xsd", "LROEPF140IngresosConFacturaConSGAltaRespuesta", "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaRespuesta_V1_0_2", "TicketBai", "140"),
    "LROEPF140IngresosConFacturaConSGAnulacionPeticion": ("lroe/LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionPeticion_V1_0_0.xsd", "LROEPF140IngresosConFacturaConSGAnulacionRespuesta", "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionRespuesta_V1_0_0", "AnulacionTicketBai", "140"),
    # Chapter 1.2: each invoice is declared in the request; the answer names it without Identificador.
    "LROEPJ240FacturasEmitidasSinSGAltaModifPeticion": ("lroe/LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifPeticion_V1_0_1.xsd", "LROEPJ240FacturasEmitidasSinSGAltaModifRespuesta", "LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifRespuesta_V1_0_1", "CabeceraFactura", "IDFactura"),
    "LROEPF140IngresosConFacturaSinSGAltaModifPeticion": ("lroe/LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifPeticion_V1_0_3.xsd", "LROEPF140IngresosConFacturaSinSGAltaModifRespuesta", "LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifRespuesta_V1_0_1", "CabeceraFactura", "IDIngreso"),
}


def declared_id(cabecera):
    """Series, number and date of an invoice declared in a chapter 1.2 request."""
    def text(tag):
        el = cabecera.find(tag)
        return el.text if el is not None and el.text else ""
    return text("SerieFactura"), text("NumFactura"), text("FechaExpedicionFactura")


def lroe_answer(req_root, records, action, ejercicio):
    _, tag, schema, field, model = LROE_REQ[local(req_root.tag)]
    idtag = model if model.startswith("ID") else None
    regs = ""
    for serie, num, fecha, dup in records:
        if dup:
            sit = SITUACION_DUPLICADO
        elif action == "parcial":
            sit = "<EstadoRegistro>AceptadoConErrores</EstadoRegistro><CodigoErrorRegistro>B4_1000001</CodigoErrorRegistro><DescripcionErrorRegistroES>Aviso</DescripcionErrorRegistroES>"
        elif action == "rechazar":
            sit = "<EstadoRegistro>Incorrecto</EstadoRegistro><CodigoErrorRegistro>B4_2000002</CodigoErrorRegistro><DescripcionErrorRegistroES>Error</DescripcionErrorRegistroES>"
        else:
            sit = "<EstadoRegistro>Correcto</EstadoRegistro>"
        serie_xml = "<SerieFactura>%s</SerieFactura>" % serie if serie else ""
        ident = ("<%s>%s<NumFactura>%s</NumFactura><FechaExpedicionFactura>%s</FechaExpedicionFactura></%s>"
                 % (idtag or "IDFactura", serie_xml, num, fecha, idtag or "IDFactura"))
        if not idtag:
            ident = "<Identificador>%s</Identificador>" % ident
        regs += "<Registro>%s<SituacionRegistro>%s</SituacionRegistro></Registro>" % (ident, sit)
    cab = req_root.find("Cabecera")
    cab_xml = ET.tostring(cab, encoding="unicode") if cab is not None else ""
    xml = ('<ns2:%s xmlns:ns2="%s%s.xsd">%s<DatosPresentacion><FechaPresentacion>%s</FechaPresentacion>'
           '<NIFPresentador>B00000034</NIFPresentador></DatosPresentacion><Registros>%s</Registros></ns2:%s>'
           % (tag, LROE_NS, schema, cab_xml, time.strftime("%d-%m-%Y %H:%M:%S"), regs, tag))
    err = xmllint(xml.encode(), "lroe/%s.xsd" % schema)
    if err:
        open(os.path.join(FOLDER, "respuesta_invalida"), "a").write(err)
    return xml.encode()


def sample_duplicate():
    """The duplicate verdict of the authority's published sample answer, as it stands."""
    path = os.path.join(XSD, "..", "..", "tests", "support", "samples", "LROE_240_FacturasEmitidasConSG_Incorrecta.xml")
    sit = ET.parse(path).getroot().find("Registros/Registro/SituacionRegistro")
    return "".join(ET.tostring(c, encoding="unicode").strip() for c in sit)


SITUACION_DUPLICADO = sample_duplicate()
LROE_CONSULTA = {
    "LROEPJ240FacturasEmitidasConSGConsultaPeticion": ("lroe/LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaPeticion_V1_0_0.xsd", "LROEPJ240FacturasEmitidasConSGConsultaRespuesta", "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_ConsultaRespuesta_V1_0_1", "FiltroConsultaFacturasEmitidasConSG", "240", "FacturasEmitidas", "FacturaEmitida"),
    "LROEPF140IngresosConFacturaConSGConsultaPeticion": ("lroe/LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaPeticion_V1_0_0.xsd", "LROEPF140IngresosConFacturaConSGConsultaRespuesta", "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_ConsultaRespuesta_V1_0_1", "FiltroConsultaIngresosConSG", "140", "Ingresos", "Ingreso"),
}


def pick(el, names):
    """The children of el named in `names`, in that order, as XML text."""
    out = ""
    for name in names:
        for c in el.findall(name):
            out += ET.tostring(c, encoding="unicode").strip()
    return out


def tbai_as_held(record, firma):
    """The TicketBai block of the LROE query answer for a TicketBAI file the authority holds."""
    root = ET.fromstring(record)
    for el in root.iter():
        el.tag = local(el.tag)
    factura, huella = root.find("Factura"), root.find("HuellaTBAI")
    datos = factura.find("DatosFactura")
    software = huella.find("Software")
    # The query's recipients carry no address.
    for destinatario in root.iter("IDDestinatario"):
        for c in list(destinatario):
            if c.tag not in ("NIF", "IDOtro", "ApellidosNombreRazonSocial", "CodigoPostal"):
                destinatario.remove(c)
    return ("<TicketBai><Cabecera><IDVersionTBAI>%s</IDVersionTBAI></Cabecera><Sujetos>%s</Sujetos>"
            "<Factura>%s<DatosFactura>%s</DatosFactura>%s</Factura><HuellaTBAI>%s<Software>%s</Software></HuellaTBAI>"
            "<Signature>%s</Signature></TicketBai>"
            % (root.findtext("Cabecera/IDVersionTBAI"),
               pick(root.find("Sujetos"), ["Emisor", "Destinatarios", "VariosDestinatarios", "EmitidaPorTercerosODestinatario"]),
               pick(factura, ["CabeceraFactura"]),
               pick(datos, ["FechaOperacion", "DescripcionFactura", "ImporteTotalFactura", "RetencionSoportada", "BaseImponibleACoste", "Claves"]),
               pick(factura, ["TipoDesglose"]), pick(huella, ["EncadenamientoFacturaAnterior"]),
               pick(software, ["EntidadDesarrolladora", "Nombre", "Version"]), firma))


def lroe_consulta_answer(req, action, info):
    """One page of the chapter 1.1 records held, as the LROE query service answers."""
    _, tag, schema, filtro_tag, model, lista, item = LROE_CONSULTA[local(req.tag)]
    filtro = req.find(filtro_tag)
    serie, num = filtro.findtext("CabeceraFactura/SerieFactura"), filtro.findtext("CabeceraFactura/NumFactura")
    info["consulta"] = {"serie": serie, "numero": num, "pagina": filtro.findtext("NumPaginaConsulta"),
                        "operacion": req.findtext("Cabecera/Operacion")}
    now = time.strftime("%d-%m-%Y %H:%M:%S")
    items = ""
    for (m, s, n), held in sorted(STATE["lroe"].items()):
        if m != model or (num is not None and n != num) or (serie is not None and s != serie):
            continue
        firma = "OTRA" + signature_value(held["ticketbai"])[4:] if action == "otra" else signature_value(held["ticketbai"])
        items += ("<%s>%s%s<DatosPresentacion><FechaPresentacionAlta>%s</FechaPresentacionAlta>"
                  "<NIFPresentadorUltModificacion>B00000034</NIFPresentadorUltModificacion>"
                  "<FechaPresentacionUltModificacion>%s</FechaPresentacionUltModificacion>"
                  "<ModoPresentacionUltModificacion>WS</ModoPresentacionUltModificacion></DatosPresentacion>"
                  "<SituacionRegistro><EstadoRegistro>%s</EstadoRegistro></SituacionRegistro></%s>"
                  % (item, tbai_as_held(held["ticketbai"], firma), held["renta"], now, now,
                     held.get("estado", "Correcto"), item))
    cab = ET.tostring(req.find("Cabecera"), encoding="unicode").strip()
    xml = ('<ns2:%s xmlns:ns2="%s%s.xsd">%s<ResultadoConsulta><FechaConsulta>%s</FechaConsulta>'
           '<NumPaginaConsulta>1</NumPaginaConsulta><ExistenRegistros>%s</ExistenRegistros></ResultadoConsulta>%s</ns2:%s>'
           % (tag, LROE_NS, schema, cab, now, "S" if items else "N",
              ("<%s>%s</%s>" % (lista, items, lista)) if items else "", tag))
    err = xmllint(xml.encode(), "lroe/%s.xsd" % schema)
    if err:
        open(os.path.join(FOLDER, "respuesta_invalida"), "a").write(err)
    return xml.encode()


def kontsulta_answer(req, action, info):
    """One page of the invoices held, as the Kontsulta service answers."""
    cab, filtro = req.find("Cabecera"), req.find("FiltroConsulta")
    pagina = int(filtro.findtext("NumPaginaConsulta") or "0")
    fc = filtro.find("CabeceraFactura")
    info["kontsulta"] = {"ejercicio": cab.findtext("Ejercicio"), "periodo": cab.findtext("Periodo"),
                         "nif": cab.findtext("NifEmisor"), "pagina": pagina,
                         "serie": fc.findtext("SerieFactura"), "numero": fc.findtext("NumFactura"),
                         "desde": fc.findtext("FechaHoraExpedicionFactura/DesdeFechaHora"),
                         "hasta": fc.findtext("FechaHoraExpedicionFactura/HastaFechaHora"),
                         "errores": filtro.findtext("MostrarErrores"), "version": cab.findtext("IDVersion")}
    path = os.path.join(FOLDER, "kontsulta.json")
    datos = json.load(open(path)) if os.path.exists(path) else {"pagina": 2, "facturas": []}
    held = [{"serie": k[0], "num": k[1], "fecha": v["fecha"], "estado": v["estado"], "firma": v["firma"]}
            for k, v in sorted(STATE["held"].items())]
    facturas = [f for f in datos["facturas"] + held
                if (info["kontsulta"]["numero"] is None or f["num"] == info["kontsulta"]["numero"])
                and (info["kontsulta"]["serie"] is None or f["serie"] == info["kontsulta"]["serie"])]
    tam = datos.get("pagina", 2)
    if action == "sinfin":
        trozo, mas = facturas[:tam], "S"
    else:
        trozo = facturas[(pagina - 1) * tam: pagina * tam]
        mas = "S" if pagina * tam < len(facturas) else "N"
    items = ""
    if action != "errorconsulta":
        for f in trozo:
            serie = "<SerieFactura>%s</SerieFactura>" % f["serie"] if f["serie"] else ""
            codigos = "".join("<CodigoError>%s</CodigoError>" % c for c in f.get("codigos", []))
            validacion = ("<ResultadosValidacion><CodigosErrorTicketBAI>%s</CodigosErrorTicketBAI></ResultadosValidacion>"
                          % codigos) if codigos else ""
            items += ("<Factura><DatosFactura><CabeceraFactura>%s<NumFactura>%s</NumFactura>"
                      "<FechaHoraExpedicionFactura>%s 10:30:00</FechaHoraExpedicionFactura></CabeceraFactura>"
                      "<ImporteTotalFactura>121.00</ImporteTotalFactura><IdentificadorTBAI>TBAI-X</IdentificadorTBAI>"
                      "<SignatureValue>%s</SignatureValue></DatosFactura><DatosPresentacion>"
                      "<FechaHoraPresentacionAlta>%s 10:31:00</FechaHoraPresentacionAlta></DatosPresentacion>"
                      "<SituacionRegistro><Estado>%s</Estado>%s</SituacionRegistro></Factura>"
                      % (serie, f["num"], f["fecha"], f.get("firma", "FIRMA"), f["fecha"], f["estado"], validacion))
    paginacion = "" if action == "sinpaginacion" else (
        "<Paginacion><NumPaginasTotales>%d</NumPaginasTotales><ExistenMasRegistros>%s</ExistenMasRegistros>"
        "<NumRegistrosTotales>%d</NumRegistrosTotales></Paginacion>" % (max(1, -(-len(facturas) // tam)), mas, len(facturas)))
    error = "<Error><Descripcion>Consulta no permitida</Descripcion><Azalpena>Ez</Azalpena></Error>" if action == "errorconsulta" else ""
    if action == "errorconsulta":
        paginacion = "<Paginacion><ExistenMasRegistros>S</ExistenMasRegistros></Paginacion>"
    xml = ('<?xml version="1.0" encoding="UTF-8"?><ns2:KontsultaTicketBAIResponse xmlns:ns2="urn:ticketbai:contsultaRespuesta">'
           '<Cabecera><Ejercicio>%s</Ejercicio><Periodo>0A</Periodo><Emisor><NIF>%s</NIF>'
           '<ApellidosNombreRazonSocial>Empresa</ApellidosNombreRazonSocial></Emisor></Cabecera>'
           '<ResultadoConsulta><FechaHoraConsulta>%s</FechaHoraConsulta><NumPaginaConsulta>%d</NumPaginaConsulta>'
           '<ExistenRegistros>%s</ExistenRegistros>%s%s</ResultadoConsulta>%s</ns2:KontsultaTicketBAIResponse>'
           % (cab.findtext("Ejercicio"), cab.findtext("NifEmisor"), time.strftime("%d-%m-%Y %H:%M:%S"), pagina,
              "S" if items else "N", paginacion, error, ("<FacturasEmitidas>%s</FacturasEmitidas>" % items) if items else ""))
    return xml.encode()


def record(n, info):
    """What request n was and what the authority made of it."""
    write_whole(os.path.join(FOLDER, "peticion%d.json" % n), info)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def do_POST(self):
        action = next_action()
        if action == "cortar_antes":
            self.close_connection = True
            self.connection.close()
            return
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with LOCK:
            STATE["n"] += 1
            n = STATE["n"]
        open(os.path.join(FOLDER, "peticion%d.bin" % n), "wb").write(body)
        info = {"path": self.path, "headers": {k.lower(): v for k, v in self.headers.items()}, "accion": action}
        if action == "lento" or (action.startswith("lento") and action[5:].isdigit()):
            time.sleep(int(action[5:] or 2))
            action = "aceptar"
        if action.startswith("colgar:"):
            info["colgada"] = float(action.split(":", 1)[1])
            time.sleep(info["colgada"])
            action = "aceptar"
        if action in ("error500", "error500html", "ocupado"):
            record(n, info)
            texto = b"Error interno del servidor"
            self.send_response(503 if action == "ocupado" else 500)
            if action == "ocupado":
                texto = b"Servicio no disponible temporalmente"
                self.send_header("Retry-After", "1")
            if action == "error500html":
                texto = (b"<!DOCTYPE html>\n<html><head><title>500 Internal Server Error</title></head>"
                         b"<body><h1>Internal Server Error</h1></body></html>\n")
                self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(texto)))
            self.end_headers()
            self.wfile.write(texto)
            return
        if action.startswith("registrar_"):
            self.tbai(body, "aceptar", info)
            action = action[len("registrar_"):]
        if action == "cortar":
            record(n, info)
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if action == "esperar":
            record(n, info)
            hold_unanswered(self)
            return
        answer, extra = (self.tbai(body, action, info) if MODE == "tbai" else self.batuz(body, action, info))
        record(n, info)
        self.send_response(200)
        for k, v in extra:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def tbai(self, body, action, info):
        root = local(ET.fromstring(body).tag)
        if root == "KontsultaTicketBAI":
            return kontsulta_answer(ET.fromstring(body), action, info), [("Content-Type", "application/xml;charset=UTF-8")]
        if root in ZUZENDU:
            return self.zuzendu(body, root, action, info)
        info["esquema"] = xmllint(body, TBAI_XSD.get(root, "ticketbai/ticketBaiV1-2.xsd"))
        info["firma"] = xmlsec_verify(body)
        if action == "noxml":
            return b"<html><body>Servicio no disponible</body></html", []
        if action == "vacio":
            return b"", []
        key = (root,) + invoice_id(body)
        with LOCK:
            duplicate = key in STATE["registered"] or action == "duplicado"
            if not duplicate and root == "TicketBai" and not chain_ok(body):
                action = "encadenamiento"
            info["respuesta"] = action
            if not duplicate and action in ("aceptar", "parcial", "ns2", "emision") and not info["esquema"] and not info["firma"]:
                STATE["registered"].add(key)
                serie, num, fecha = invoice_id(body)
                if root == "TicketBai":
                    STATE["held"][(serie, num)] = {"fecha": fecha, "firma": signature_value(body), "estado": "Registrado"}
                elif (serie, num) in STATE["held"]:
                    STATE["held"][(serie, num)]["estado"] = "Anulado"
            info["registradas"] = len(STATE["registered"])
        ns = "urn:ticketbai:anulacion" if root == "AnulaTicketBai" and action != "emision" else "urn:ticketbai:emision"
        return tbai_answer(action, duplicate, ns), [("Content-Type", "application/xml;charset=UTF-8")]

    def lroe_consulta(self, xml, root, action, info):
        info["esquema"] = xmllint(xml, LROE_CONSULTA[local(root.tag)][0])
        info["data"] = json.loads(info["headers"].get("eus-bizkaia-n3-data", "null"))
        headers = [("eus-bizkaia-n3-tipo-respuesta", "Correcto"), ("eus-bizkaia-n3-codigo-respuesta", ""),
                   ("eus-bizkaia-n3-mensaje-respuesta", ""), ("eus-bizkaia-n3-identificativo", "20240001c")]
        with LOCK:
            answer = lroe_consulta_answer(root, action, info)
        return gzip.compress(answer), headers

    def zuzendu(self, body, root, action, info):
        info["esquema"] = xmllint(body, TBAI_XSD[root])
        el = ET.fromstring(body)
        info["raiz"] = el.tag
        info["accion_zuzendu"] = el.findtext("Cabecera/Accion") or ""
        info["firma_valor"] = el.findtext("SignatureValueFirmaFactura" if root == ZUZENDU[0] else "SignatureValueFirmaAnulacion")
        info["serie"], info["numero"], _ = invoice_id(body)
        if action == "noxml":
            return b"<html><body>Servicio no disponible</body></html", []
        if action == "vacio":
            return b"", []
        # The authority refuses what its schema refuses.
        if info["esquema"]:
            action = "rechazar"
        serie, num, fecha = invoice_id(body)
        if root == ZUZENDU[0] and info["accion_zuzendu"] == "SUBSANAR" and action in ("aceptar", "parcial"):
            with LOCK:
                # A remedied registration enters the chain as any registration does.
                if not chain_ok(body):
                    action = "encadenamiento"
                else:
                    STATE["registered"].add(("TicketBai", serie, num, fecha))
                    STATE["held"][(serie, num)] = {"fecha": fecha, "firma": (info["firma_valor"] or "")[:100],
                                                   "estado": "Registrado"}
        info["respuesta"] = action
        return tbai_answer(action, False), [("Content-Type", "application/xml;charset=UTF-8")]

    def batuz(self, body, action, info):
        h = info["headers"]
        info["data"] = json.loads(h.get("eus-bizkaia-n3-data", "null"))
        xml = gzip.decompress(body)
        info["peticion"] = xml.decode("utf-8")
        root = ET.fromstring(xml)
        if local(root.tag) in LROE_CONSULTA:
            return self.lroe_consulta(xml, root, action, info)
        xsd = LROE_REQ[local(root.tag)][0]
        info["esquema"] = xmllint(xml, xsd)
        field = LROE_REQ[local(root.tag)][3]
        records = []
        RENTA.clear()
        for ingreso in root.iter("Ingreso"):
            tb, renta = ingreso.find("TicketBai"), ingreso.find("Renta")
            if tb is not None and renta is not None:
                RENTA[id(tb)] = ET.tostring(renta, encoding="unicode")
        with LOCK:
            for el in root.iter():
                if el.tag == field:
                    if field == "CabeceraFactura":
                        serie, num, fecha = declared_id(el)
                    else:
                        serie, num, fecha = invoice_id(base64.b64decode(el.text))
                    key = (local(root.tag), serie, num)
                    # A modification replaces what was registered; only a second registration is a duplicate.
                    dup = (key in STATE["registered"] and root.findtext("Cabecera/Operacion") != "M00") \
                        or action == "duplicado"
                    if not dup and action in ("aceptar", "parcial") and not info["esquema"]:
                        STATE["registered"].add(key)
                        model = LROE_REQ[local(root.tag)][4]
                        if field == "TicketBai":
                            STATE["lroe"][(model, serie, num)] = {
                                "ticketbai": base64.b64decode(el.text), "renta": RENTA.get(id(el), "")}
                        elif field == "AnulacionTicketBai" and (model, serie, num) in STATE["lroe"]:
                            STATE["lroe"][(model, serie, num)]["estado"] = "Anulado"
                    records.append((serie, num, fecha, dup))
            info["registradas"] = len(STATE["registered"])
        headers = [("eus-bizkaia-n3-tipo-respuesta", "Correcto"), ("eus-bizkaia-n3-codigo-respuesta", ""),
                   ("eus-bizkaia-n3-mensaje-respuesta", "")]
        if action != "sinid":
            headers.append(("eus-bizkaia-n3-identificativo", "../fuera/20240001x/"))
        if action == "noxml":
            return gzip.compress(b"no es xml"), headers
        if action == "gzmalo":
            return b"esto no es gzip", headers
        if action == "sinid":
            headers = [("eus-bizkaia-n3-tipo-respuesta", "Incorrecto"), ("eus-bizkaia-n3-codigo-respuesta", "B4_1000002"),
                       ("eus-bizkaia-n3-mensaje-respuesta", "Cabecera incorrecta")]
        return gzip.compress(lroe_answer(root, records, action, "")), headers


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.minimum_version = ssl.TLSVersion.TLSv1_2
# As the authorities' services: TLS 1.2, where the client certificate is judged in the handshake.
ctx.maximum_version = ssl.TLSVersion.TLSv1_2
ctx.load_cert_chain(CERT, KEY)
ctx.verify_mode = ssl.CERT_REQUIRED
ctx.load_verify_locations(CLIENT_CA)
if os.path.exists(os.path.join(FOLDER, "clientes_extra.pem")):
    ctx.load_verify_locations(os.path.join(FOLDER, "clientes_extra.pem"))
srv = Server(("127.0.0.1", int(PORT)), Handler)
srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
print("LISTO", flush=True)
srv.serve_forever()
