#!/usr/bin/env python3
"""Writes a SOAP binding's C++ (<Module>.h and <Module>.cpp, beside it) from its descriptor
<Module>.soap, on the runtime of src/platform/net/soap.

Usage: soapgen.py [--check] FILE.soap ...
  --check  writes nothing; fails (exit 1) naming every file that regenerating would change.

The descriptor, one item a line ("#" starts a comment; indentation is free):

  modulo NAME                          the C++ namespace and the files' name
  elementos unqualified                every child element is written without namespace
                                       (a schema without elementFormDefault="qualified"),
                                       except members with ns= or ref
  idavuelta PATH                       also writes PATH (relative to the descriptor): a test that
                                       fills every record (every optional member set, two items
                                       in every array), writes it, reads it back and writes it
                                       again; both texts must be equal
  espacio SLOT [URI]                   a namespace slot, with its URI or, without, set by the
                                       peer (the client's EspaciosNombres["NAME.SLOT"])
  tipo NAME TYPE [ns=SLOT] [xml=X]     a named type (restriction): an alias of TYPE
  enum NAME [ns=SLOT] [xml=X] ID[=LITERAL] ...
                                       an enumeration; the first identifier is the default
                                       (xml=: the schema's type name where it differs, which
                                       no message carries)
  arreglo NAME ITEMTYPE [ns=SLOT]      an array type (std::vector)
  registro NAME [base=RECORD|cabecera] [ns=SLOT] [xml=XMLNAME] [simple] [propio]
      miembro NAME TYPE [MARK ...] [xml=X] [ns=SLOT] [item=X] [itemns=SLOT]
      campo NAME TYPE                  a field that is no member (written by a hand-written step)
      secreto MEMBER                   an inherited member that is secret in this record
  interfaz NAME ns=SLOT estilo=literal|wrapped [codificacion=LABEL] [servicio=TEXT]
           [puerto=TEXT] [accion=ninguna|lista|PATTERN] [getter=no]
                                       in PATTERN and in each operacion's accion=,
                                       "%namespace%" is the interface's namespace as the
                                       calling client has it (for a namespace the peer gives)
      endpoint URL                     the default endpoint (https://host/path), or
      wsdl URL                         the published description's location (a value only)
      ruta PATH                        the default path on the client's HostPorDefecto
      cabecera RECORD                  a header record the service declares (deriving from
                                       cabecera directly or through another registro)
      operacion NAME [PARAM -> RESULT] [retorno=XML:TYPE] [retornoitem=X] [accion=ACTION]
                [fallo=RECORD]
          parametro NAME TYPE [MARK ...] [xml=X] [ns=SLOT] [item=X] [itemns=SLOT]
                                       (wrapped style)

A wrapped operation whose retorno= is an array type reads every element of that name.
Types: QString qint16 qint32 qint64 double bool QByteArray TDecimal TFechaHora TFecha TVariante
TFragmentoXml, and the descriptor's own. Marks: optional repeated attribute text nillable
unqualified ref qualified secret (and item=X: an array written wrapped, items named X, in
the member's namespace unless itemns= gives theirs, as for a data contract's array whose
items are in the array type's namespace).
Record options: simple (its one member is the element's text), propio (a hand-written
ObjectToSOAP runs after the generic writing, inside the element). An unknown type, mark or
option is an error.
"""

import os
import re
import shlex
import sys

SCALARS = {
    "QString": "QString", "qint16": "qint16", "qint32": "qint32", "qint64": "qint64", "double": "double",
    "bool": "bool", "QByteArray": "QByteArray", "TDecimal": "soap::TDecimal",
    "TFechaHora": "soap::TFechaHora", "TFecha": "soap::TFecha",
}
SPECIAL = {"TVariante": "soap::TVariante", "TFragmentoXml": "soap::TFragmentoXml"}
MARKS = {"optional", "repeated", "attribute", "text", "nillable", "unqualified", "ref",
         "qualified", "secret"}


class DescriptorError(Exception):
    pass


class Member:
    def __init__(self, name, type_, marks, opts, line):
        self.name, self.type, self.marks, self.line = name, type_, marks, line
        self.xml = opts.pop("xml", name)
        self.ns = opts.pop("ns", None)
        self.item = opts.pop("item", None)
        self.itemns = opts.pop("itemns", None)
        if self.itemns and not self.item:
            raise DescriptorError(f"line {line}: itemns= without item=")
        if opts:
            raise DescriptorError(f"line {line}: unknown option {sorted(opts)[0]}")
        unknown = marks - MARKS
        if unknown:
            raise DescriptorError(f"line {line}: unknown mark {sorted(unknown)[0]}")


class Record:
    def __init__(self, name, opts, flags, line):
        self.name, self.line = name, line
        self.base = opts.pop("base", None)
        self.ns = opts.pop("ns", None)
        self.xml = opts.pop("xml", name)
        self.simple = "simple" in flags
        self.propio = "propio" in flags
        if opts or flags - {"simple", "propio"}:
            raise DescriptorError(f"line {line}: unknown option of registro {name}")
        self.members, self.fields, self.secrets = [], [], set()


class Operation:
    def __init__(self, name, line):
        self.name, self.line = name, line
        self.param = self.result = None
        self.ret = None  # (xml, type)
        self.ret_item = None  # an array result written wrapped: its items' name
        self.action = None
        self.fault = None
        self.params = []


class Interface:
    def __init__(self, name, opts, line):
        self.name, self.line = name, line
        self.ns = opts.pop("ns", None)
        self.style = opts.pop("estilo", "literal")
        self.encoding = opts.pop("codificacion", "")
        self.service = opts.pop("servicio", name)
        self.port = opts.pop("puerto", None)
        self.action = opts.pop("accion", "ninguna")
        # getter=no: declared and registered only (another form of the service, never called)
        self.getter = opts.pop("getter", "si") != "no"
        if opts:
            raise DescriptorError(f"line {line}: unknown option {sorted(opts)[0]}")
        if self.style not in ("literal", "wrapped"):
            raise DescriptorError(f"line {line}: unknown style {self.style}")
        self.endpoint = self.path = self.wsdl = None
        self.headers, self.ops = [], []


class Module:
    def __init__(self):
        self.name = None
        self.slots = []  # (slot, uri or None)
        self.aliases = {}  # name -> (type, ns)
        self.enums = {}  # name -> (ns, [(ident, literal)])
        self.arrays = {}  # name -> (item, ns)
        self.records = {}
        self.order = []  # declaration order of named things
        self.interfaces = []
        self.unqualified = False
        self.round_trip = None


def split(line, number):
    try:
        return shlex.split(line, comments=True, posix=True)
    except ValueError as e:
        raise DescriptorError(f"line {number}: {e}")


def options(tokens):
    opts, rest = {}, []
    for t in tokens:
        if "=" in t:
            k, v = t.split("=", 1)
            opts[k] = v
        else:
            rest.append(t)
    return opts, rest


def parse(text):
    m = Module()
    record = interface = operation = None
    for number, raw in enumerate(text.splitlines(), 1):
        tokens = split(raw, number)
        if not tokens:
            continue
        key, args = tokens[0], tokens[1:]
        def need(n):
            if len(args) < n:
                raise DescriptorError(f"line {number}: {key} needs {n} values")
        if key == "modulo":
            need(1)
            m.name = args[0]
        elif key == "elementos":
            if args != ["unqualified"]:
                raise DescriptorError(f"line {number}: elementos unqualified")
            m.unqualified = True
        elif key == "idavuelta":
            need(1)
            m.round_trip = args[0]
        elif key == "espacio":
            need(1)
            m.slots.append((args[0], args[1] if len(args) > 1 else None))
        elif key == "tipo":
            need(2)
            opts, rest = options(args)
            m.aliases[rest[0]] = (rest[1], opts.pop("ns", None))
            m.order.append(rest[0])
        elif key == "enum":
            need(2)
            name, values, ns = args[0], [], None
            for t in args[1:]:
                if t.startswith("ns="):
                    ns = t[3:]
                elif t.startswith("xml="):
                    pass  # the schema's type name: no element or attribute carries it
                elif "=" in t:
                    values.append(tuple(t.split("=", 1)))
                else:
                    values.append((t, t))
            for ident, _ in values:
                if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", ident):
                    raise DescriptorError(f"line {number}: {ident} is no identifier")
            m.enums[name] = (ns, values)
            m.order.append(name)
        elif key == "arreglo":
            need(2)
            opts, rest = options(args)
            m.arrays[rest[0]] = (rest[1], opts.pop("ns", None))
            m.order.append(rest[0])
        elif key == "registro":
            need(1)
            opts, rest = options(args)
            record = Record(rest[0], opts, set(rest[1:]), number)
            m.records[record.name] = record
            m.order.append(record.name)
            interface = operation = None
        elif key in ("miembro", "parametro"):
            need(2)
            opts, rest = options(args)
            member = Member(rest[0], rest[1], set(rest[2:]), opts, number)
            if key == "miembro":
                if not record:
                    raise DescriptorError(f"line {number}: miembro outside a registro")
                record.members.append(member)
            else:
                if not operation:
                    raise DescriptorError(f"line {number}: parametro outside an operacion")
                operation.params.append(member)
        elif key == "secreto":
            need(1)
            if not record:
                raise DescriptorError(f"line {number}: secreto outside a registro")
            record.secrets.add(args[0])
        elif key == "campo":
            need(2)
            if not record:
                raise DescriptorError(f"line {number}: campo outside a registro")
            record.fields.append((args[0], args[1]))
        elif key == "interfaz":
            need(1)
            opts, rest = options(args)
            interface = Interface(rest[0], opts, number)
            m.interfaces.append(interface)
            record = operation = None
        elif key in ("endpoint", "ruta", "wsdl", "cabecera", "operacion"):
            need(1)
            if not interface:
                raise DescriptorError(f"line {number}: {key} outside an interfaz")
            if key == "endpoint":
                interface.endpoint = args[0]
            elif key == "ruta":
                interface.path = args[0]
            elif key == "wsdl":
                interface.wsdl = args[0]
            elif key == "cabecera":
                interface.headers.append(args[0])
            else:
                opts, rest = options(args)
                operation = Operation(rest[0], number)
                if len(rest) >= 2:
                    operation.param = rest[1]
                if len(rest) >= 4 and rest[2] == "->":
                    operation.result = rest[3]
                elif len(rest) not in (1, 2):
                    raise DescriptorError(f"line {number}: operacion NAME [PARAM -> RESULT]")
                if "retorno" in opts:
                    xml, _, t = opts.pop("retorno").partition(":")
                    operation.ret = (xml, t)
                operation.ret_item = opts.pop("retornoitem", None)
                operation.action = opts.pop("accion", None)
                operation.fault = opts.pop("fallo", None)
                if opts:
                    raise DescriptorError(f"line {number}: unknown option {sorted(opts)[0]}")
                interface.ops.append(operation)
        else:
            raise DescriptorError(f"line {number}: unknown item {key}")
    if not m.name:
        raise DescriptorError("no modulo line")
    check(m)
    return m


def kind(m, t):
    """simple, enum, record, array, variant, fragment."""
    if t in SCALARS:
        return "simple"
    if t in SPECIAL:
        return "variant" if t == "TVariante" else "fragment"
    if t in m.aliases:
        return kind(m, m.aliases[t][0])
    if t in m.enums:
        return "enum"
    if t in m.records:
        return "record"
    if t in m.arrays:
        return "array"
    raise DescriptorError(f"unknown type {t}")


def resolve(m, t):
    """The type behind aliases."""
    while t in m.aliases:
        t = m.aliases[t][0]
    return t


def type_ns(m, t):
    if t in m.aliases and m.aliases[t][1]:
        return m.aliases[t][1]
    if t in m.aliases:
        return type_ns(m, m.aliases[t][0])
    if t in m.enums:
        return m.enums[t][0]
    if t in m.records:
        return m.records[t].ns
    if t in m.arrays:
        return m.arrays[t][1]
    return None


def is_header(m, name):
    """A record deriving from the header base, directly or through other records (a leaf
    adding nothing to its header type travels as it)."""
    r = m.records.get(name)
    while r and r.base and r.base != "cabecera":
        r = m.records.get(r.base)
    return bool(r and r.base == "cabecera")


def check(m):
    slots = {s for s, _ in m.slots}
    def slot(s, where):
        if s and s not in slots:
            raise DescriptorError(f"{where}: unknown espacio {s}")
    def typed(t, where):
        try:
            kind(m, t)
        except DescriptorError as e:
            raise DescriptorError(f"{where}: {e}")
    for name, (t, ns) in m.aliases.items():
        typed(t, f"tipo {name}")
        slot(ns, f"tipo {name}")
    for name, (item, ns) in m.arrays.items():
        typed(item, f"arreglo {name}")
        if kind(m, item) == "array":
            raise DescriptorError(f"arreglo {name}: an array of arrays")
    for r in m.records.values():
        slot(r.ns, f"registro {r.name}")
        if r.base and r.base != "cabecera" and r.base not in m.records:
            raise DescriptorError(f"line {r.line}: unknown base {r.base}")
        for mb in r.members:
            check_member(m, mb, slot, typed)
            if mb.name == r.name:
                raise DescriptorError(f"line {mb.line}: a member named like its registro "
                                      f"({mb.name}_ xml={mb.name})")
        if r.simple and (len(r.members) != 1 or kind(m, r.members[0].type) not in ("simple", "enum")):
            raise DescriptorError(f"line {r.line}: a simple registro has one member of a simple type")
        for _, t in r.fields:
            typed(t, f"line {r.line}")
        inherited = {mb.name for mb in chain_members(m, r)}
        for name in r.secrets:
            if name not in inherited:
                raise DescriptorError(f"line {r.line}: secreto {name} is no member")
    for i in m.interfaces:
        slot(i.ns, f"interfaz {i.name}")
        if i.action == "lista" and any(o.action is None for o in i.ops):
            raise DescriptorError(f"interfaz {i.name}: accion=lista needs accion= on every operacion")
        for h in i.headers:
            if not is_header(m, h):
                raise DescriptorError(f"interfaz {i.name}: {h} is no header registro")
        for o in i.ops:
            for t in (o.param, o.result, o.fault):
                if t and t not in m.records:
                    raise DescriptorError(f"line {o.line}: {t} is no registro")
            if o.ret:
                typed(o.ret[1], f"line {o.line}")
            for p in o.params:
                check_member(m, p, slot, typed)
            if i.style == "literal" and (o.params or not o.param):
                raise DescriptorError(f"line {o.line}: a literal operacion takes one registro")
            if i.style == "wrapped" and o.param:
                raise DescriptorError(f"line {o.line}: a wrapped operacion takes parametros")


def chain_members(m, r):
    """The members of a record with its bases', base first."""
    base = m.records.get(r.base) if r.base and r.base != "cabecera" else None
    return (chain_members(m, base) if base else []) + r.members


def check_member(m, mb, slot, typed):
    typed(mb.type, f"line {mb.line}")
    slot(mb.ns, f"line {mb.line}")
    slot(mb.itemns, f"line {mb.line}")
    k = kind(m, mb.type)
    if mb.item and k != "array":
        raise DescriptorError(f"line {mb.line}: item= on a member that is no array")
    if k == "array" and not mb.item and "repeated" not in mb.marks:
        raise DescriptorError(f"line {mb.line}: an array member is repeated or has item=")
    if ("attribute" in mb.marks or "text" in mb.marks) and k not in ("simple", "enum"):
        raise DescriptorError(f"line {mb.line}: only a simple value is an attribute or text")
    if "ref" in mb.marks and not type_ns(m, mb.type):
        raise DescriptorError(f"line {mb.line}: ref to a type with no espacio")


# ---------------------------------------------------------------------------- C++ writing

def cpp_type(m, t):
    if t in SCALARS:
        return SCALARS[t]
    if t in SPECIAL:
        return SPECIAL[t]
    if t in m.arrays:
        return f"std::vector<{cpp_type(m, m.arrays[t][0])}>"
    return f"::{m.name}::{t}"


def optional_type(m, mb):
    """The C++ type of a member: optional when marked so, records always."""
    t = cpp_type(m, mb.type)
    k = kind(m, mb.type)
    if "optional" in mb.marks or k == "record":
        return f"std::optional<{t}>"
    return t


def q(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def ns_expr(m, slot):
    return f"e.Espacio(QStringLiteral({q(m.name + '.' + slot)}))" if slot else "QString()"


def member_ns(m, mb, owner_ns):
    if mb.ns:
        return mb.ns
    if "attribute" in mb.marks:
        return type_ns(m, mb.type) or owner_ns if "qualified" in mb.marks else None
    if "unqualified" in mb.marks:
        return None
    if "ref" in mb.marks:
        return type_ns(m, mb.type)
    return None if m.unqualified else owner_ns


def write_value(m, t, v, ns, xml, secret, out, ind):
    """Writes one element named xml holding value v of type t."""
    k = kind(m, t)
    s = ", true" if secret else ""
    if k in ("simple", "enum"):
        out.append(f"{ind}e.ElementoTexto({ns}, QStringLiteral({q(xml)}), TextoSoap({v}){s});")
    elif k == "record":
        out.append(f"{ind}e.Abrir({ns}, QStringLiteral({q(xml)}));")
        out.append(f"{ind}EscribirContenido(e, {v});")
        out.append(f"{ind}e.Cerrar();")
    elif k == "variant":
        out.append(f"{ind}soap::EscribirVariante(e, {ns}, QStringLiteral({q(xml)}), {v});")
    elif k == "fragment":
        out.append(f"{ind}soap::EscribirFragmento(e, {ns}, QStringLiteral({q(xml)}), {v});")


def write_member(m, mb, v, owner_ns, out, ind, plain_record=False):
    """Code writing member mb whose C++ value is v (an optional when optional_type says so)."""
    k = kind(m, mb.type)
    ns = ns_expr(m, member_ns(m, mb, owner_ns))
    secret = "secret" in mb.marks
    s = ", true" if secret else ""
    optional = "optional" in mb.marks
    val = f"*{v}" if optional else v
    body = []
    if "attribute" in mb.marks:
        body.append(f"e.Atributo({ns}, QStringLiteral({q(mb.xml)}), TextoSoap({val}){s});")
    elif "text" in mb.marks:
        body.append(f"e.Texto(TextoSoap({val}){s});")
    elif k == "record" and not plain_record:
        inner = []
        write_value(m, mb.type, f"*{v}", ns, mb.xml, secret, inner, "    ")
        body.append(f"if ({v}) {{")
        body += inner
        if optional:
            body.append("}")
        else:
            body.append("} else {")
            body.append(f"    e.ElementoNil({ns}, QStringLiteral({q(mb.xml)}));")
            body.append("}")
        optional = False
    elif k == "array":
        item = m.arrays[resolve(m, mb.type)][0]
        if mb.item:
            body.append(f"e.Abrir({ns}, QStringLiteral({q(mb.xml)}));")
            inner = []
            item_ns = ns_expr(m, mb.itemns) if mb.itemns else ns
            write_value(m, item, "i", item_ns, mb.item, secret, inner, "    ")
            body.append(f"for (const auto& i : {val}) {{")
            body += inner
            body.append("}")
            body.append("e.Cerrar();")
        else:
            inner = []
            write_value(m, item, "i", ns, mb.xml, secret, inner, "    ")
            body.append(f"for (const auto& i : {val}) {{")
            body += inner
            body.append("}")
    else:
        write_value(m, mb.type, val, ns, mb.xml, secret, body, "")
    if optional:
        out.append(f"{ind}if ({v}) {{")
        out += [f"{ind}    {b}" for b in body]
        out.append(f"{ind}}}")
    else:
        out += [f"{ind}{b}" for b in body]


def read_text(m, t, text, target, where, out, ind):
    """Reads the text expression into target (an lvalue or an optional)."""
    ct = cpp_type(m, t)
    if kind(m, t) == "enum":
        out.append(f"{ind}if ({ct} x{{}}; LeerTextoSoap({text}, x))")
        out.append(f"{ind}    {target} = x;")
    else:
        out.append(f"{ind}{{")
        out.append(f"{ind}    {ct} x{{}};")
        out.append(f"{ind}    soap::LeerValorTexto({text}, x, {q(where)});")
        out.append(f"{ind}    {target} = x;")
        out.append(f"{ind}}}")


def read_element(m, t, node, target, where, out, ind, emplace_target=None):
    """Reads element node (non-nil) of type t into target."""
    k = kind(m, t)
    if k in ("simple", "enum"):
        read_text(m, t, f"{node}.Texto()", target, where, out, ind)
    elif k == "record":
        out.append(f"{ind}{{")
        out.append(f"{ind}    {cpp_type(m, t)} x;")
        out.append(f"{ind}    LeerContenido({node}, x);")
        out.append(f"{ind}    {target} = std::move(x);")
        out.append(f"{ind}}}")
    elif k == "variant":
        out.append(f"{ind}{target} = soap::LeerVariante({node});")
    elif k == "fragment":
        out.append(f"{ind}{target} = {node}.Fragmento();")


def read_member(m, mb, node, target, out, ind):
    """Code reading member mb from the element `node` into target."""
    k = kind(m, mb.type)
    x = q(mb.xml)
    if "attribute" in mb.marks:
        out.append(f"{ind}if ({node}.TieneAtributo({x})) {{")
        read_text(m, mb.type, f"{node}.Atributo({x})", target, mb.xml, out, ind + "    ")
        out.append(f"{ind}}}")
    elif "text" in mb.marks:
        read_text(m, mb.type, f"{node}.Texto()", target, mb.xml, out, ind)
    elif k == "array":
        item = m.arrays[resolve(m, mb.type)][0]
        vec = cpp_type(m, mb.type)
        if mb.item:
            out.append(f"{ind}if (const soap::TNodo h = {node}.Hijo({x}); h && !h.EsNil()) {{")
            out.append(f"{ind}    {vec} v;")
            out.append(f"{ind}    for (const soap::TNodo& i : h.Hijos({q(mb.item)})) {{")
        else:
            out.append(f"{ind}if (const auto hs = {node}.Hijos({x}); !hs.empty()) {{")
            out.append(f"{ind}    {vec} v;")
            out.append(f"{ind}    for (const soap::TNodo& i : hs) {{")
        out.append(f"{ind}        v.emplace_back();")
        out.append(f"{ind}        if (!i.EsNil()) {{")
        read_element(m, item, "i", "v.back()", mb.xml, out, ind + "            ")
        out.append(f"{ind}        }}")
        out.append(f"{ind}    }}")
        out.append(f"{ind}    {target} = std::move(v);")
        out.append(f"{ind}}}")
    else:
        out.append(f"{ind}if (const soap::TNodo h = {node}.Hijo({x}); h && !h.EsNil()) {{")
        read_element(m, mb.type, "h", target, mb.xml, out, ind + "    ")
        out.append(f"{ind}}}")


def record_order(m):
    done, order = set(), []
    def visit(name, stack):
        if name in done:
            return
        if name in stack:
            raise DescriptorError(f"registro {name} holds itself")
        r = m.records[name]
        deps = [r.base] if r.base and r.base != "cabecera" else []
        for mb in r.members:
            t = resolve(m, mb.type)
            if t in m.arrays:
                t = resolve(m, m.arrays[t][0])
            if t in m.records:
                deps.append(t)
        for d in deps:
            visit(d, stack | {name})
        done.add(name)
        order.append(name)
    for name in m.records:
        visit(name, set())
    return order


def header(m, source):
    o = ["#pragma once",
         f"// Generated by scripts/soapgen.py from {source}: do not edit, change the descriptor and",
         "// run the generator again.",
         "",
         '#include "platform/net/soap/ClienteSoap.h"',
         "",
         "#include <QByteArray>",
         "#include <QString>",
         "#include <memory>",
         "#include <optional>",
         "#include <vector>",
         "",
         f"namespace {m.name}",
         "{"]
    for name in m.records:
        o.append(f"struct {name};")
    for name in m.order:
        if name in m.aliases:
            o.append(f"using {name} = {cpp_type(m, m.aliases[name][0])};")
        elif name in m.enums:
            ids = ", ".join(i for i, _ in m.enums[name][1])
            o.append(f"enum class {name} {{ {ids} }};")
            o.append(f"QString TextoSoap({name} v);")
            o.append(f"bool LeerTextoSoap(const QString& t, {name}& v);")
        elif name in m.arrays:
            o.append(f"using {name} = {cpp_type(m, name)};")
    o.append("")
    for name in record_order(m):
        r = m.records[name]
        if r.base == "cabecera":
            base = " : soap::TCabecera"
        elif r.base:
            base = f" : ::{m.name}::{r.base}"
        else:
            base = ""
        o.append(f"struct {name}{base} {{")
        o.append(f"    // The schema's name of the type and the namespace slot it is registered in.")
        o.append(f"    static constexpr char kNombreXml[] = {q(r.xml)};")
        o.append(f"    static constexpr char kEspacio[] = {q(m.name + '.' + r.ns if r.ns else '')};")
        for mb in r.members:
            o.append(f"    {optional_type(m, mb)} {mb.name}{{}};")
        for fname, ftype in r.fields:
            o.append(f"    {cpp_type(m, ftype)} {fname}{{}};")
        if r.base == "cabecera":
            o.append("    void EscribirCabecera(soap::TEscritor& e) const override;")
        o.append("};")
        o.append(f"void EscribirContenido(soap::TEscritor& e, const {name}& r);")
        o.append(f"void LeerContenido(const soap::TNodo& n, {name}& r);")
        if r.propio:
            o.append(f"// Written by hand: runs inside the element after the generic writing.")
            o.append(f"void ObjectToSOAP(soap::TEscritor& e, const {name}& r);")
        o.append("")
    for i in m.interfaces:
        o.append(f"class {i.name}")
        o.append("{")
        o.append("public:")
        o.append(f"    explicit {i.name}(std::shared_ptr<soap::TClienteSoap> cliente);")
        o.append("    const std::shared_ptr<soap::TClienteSoap>& Cliente() const { return m_cliente; }")
        for op in i.ops:
            o.append(f"    {op_signature(m, i, op)};")
        o.append("")
        o.append("private:")
        o.append("    std::shared_ptr<soap::TClienteSoap> m_cliente;")
        o.append("};")
        if i.wsdl:
            o.append("// The published description's values: its location (never loaded: the getter takes")
            o.append("// an address), its endpoint, service and port.")
            o.append(f"inline constexpr const char k{i.name}WSDL[] = {q(i.wsdl)};")
            if i.endpoint:
                o.append(f"inline constexpr const char k{i.name}Endpoint[] = {q(i.endpoint)};")
            o.append(f"inline constexpr const char k{i.name}Servicio[] = {q(i.service)};")
            o.append(f"inline constexpr const char k{i.name}Puerto[] = {q(i.port or i.service)};")
        if i.getter:
            o.append(f"{i.name} Get{i.name}(bool UseWSDL, const QString& Addr,")
            o.append(f"    std::shared_ptr<soap::TClienteSoap> RIO = {{}});")
        o.append("")
    o.append(f"// The binding's namespaces and interfaces into the registry, once (a second call does nothing).")
    o.append(f"void Registrar{m.name}();")
    o.append(f"}} // namespace {m.name}")
    return "\n".join(o) + "\n"


def result_type(m, i, op):
    if i.style == "literal":
        return cpp_type(m, op.result) if op.result else "void"
    return cpp_type(m, op.ret[1]) if op.ret else "void"


def param_type(m, p):
    t = cpp_type(m, p.type)
    return f"std::optional<{t}>" if "optional" in p.marks else t


def op_signature(m, i, op, qualified=False):
    name = f"{i.name}::{op.name}" if qualified else op.name
    if i.style == "literal":
        args = f"const {cpp_type(m, op.param)}& parametro"
    else:
        args = ", ".join(f"const {param_type(m, p)}& {p.name}" for p in op.params)
    return f"{result_type(m, i, op)} {name}({args})"


def source(m, descriptor):
    o = [f"// Generated by scripts/soapgen.py from {descriptor}: do not edit, change the descriptor",
         "// and run the generator again.",
         f'#include "{m.name}.h"',
         "",
         "#include <atomic>",
         "",
         f"namespace {m.name}",
         "{",
         "using soap::LeerTextoSoap;",
         "using soap::TextoSoap;",
         ""]
    for name in m.order:
        if name in m.enums:
            values = m.enums[name][1]
            o.append(f"QString TextoSoap({name} v)")
            o.append("{")
            o.append("    switch (v) {")
            for ident, lit in values:
                o.append(f"    case {name}::{ident}:")
                o.append(f"        return QStringLiteral({q(lit)});")
            o.append("    }")
            o.append("    return {};")
            o.append("}")
            o.append("")
            o.append(f"bool LeerTextoSoap(const QString& t, {name}& v)")
            o.append("{")
            for ident, lit in values:
                o.append(f"    if (t == QLatin1String({q(lit)})) {{")
                o.append(f"        v = {name}::{ident};")
                o.append("        return true;")
                o.append("    }")
            o.append("    return false;")
            o.append("}")
            o.append("")
    for name in record_order(m):
        r = m.records[name]
        o.append(f"void EscribirContenido(soap::TEscritor& e, const {name}& r)")
        o.append("{")
        members = r.members
        if r.simple:
            members[0].marks.add("text")
        # Base members first, each in the namespace of the record that declares it; this
        # record's secrets also mark inherited members.
        written = []
        base = r
        chain = []
        while base:
            chain.insert(0, base)
            base = m.records.get(base.base) if base.base and base.base != "cabecera" else None
        for holder in chain:
            for mb in holder.members:
                marks = set(mb.marks) | ({"secret"} if mb.name in r.secrets else set())
                copy = Member(mb.name, mb.type, marks, {"xml": mb.xml, **({"ns": mb.ns} if mb.ns else {}),
                                                       **({"item": mb.item} if mb.item else {}),
                                                       **({"itemns": mb.itemns} if mb.itemns else {})}, mb.line)
                written.append((copy, holder.ns))
        for mb, owner in written:
            write_member(m, mb, f"r.{mb.name}", owner, o, "    ")
        if r.propio:
            o.append("    ObjectToSOAP(e, r);")
        if not written and not r.propio:
            o.append("    (void)e;")
            o.append("    (void)r;")
        o.append("}")
        o.append("")
        o.append(f"void LeerContenido(const soap::TNodo& n, {name}& r)")
        o.append("{")
        if r.base and r.base != "cabecera":
            o.append(f"    LeerContenido(n, static_cast<::{m.name}::{r.base}&>(r));")
        for mb in members:
            read_member(m, mb, "n", f"r.{mb.name}", o, "    ")
        if not members and not (r.base and r.base != "cabecera"):
            o.append("    (void)n;")
            o.append("    (void)r;")
        o.append("}")
        o.append("")
        if r.base == "cabecera":
            o.append(f"void {name}::EscribirCabecera(soap::TEscritor& e) const")
            o.append("{")
            o.append(f"    e.Abrir({ns_expr(m, r.ns)}, QStringLiteral({q(r.xml)}));")
            o.append("    e.AtributosCabecera(*this);")
            o.append("    EscribirContenido(e, *this);")
            o.append("    e.Cerrar();")
            o.append("}")
            o.append("")
    for i in m.interfaces:
        full = f"{m.name}.{i.name}"
        o.append(f"{i.name}::{i.name}(std::shared_ptr<soap::TClienteSoap> cliente)")
        o.append("    : m_cliente(std::move(cliente))")
        o.append("{")
        o.append("}")
        o.append("")
        for index, op in enumerate(i.ops):
            rt = result_type(m, i, op)
            o.append(op_signature(m, i, op, qualified=True))
            o.append("{")
            if rt != "void":
                o.append(f"    {rt} resultado{{}};")
            o.append("    soap::TClienteSoap::TLlamada llamada;")
            o.append(f"    llamada.Interfaz = QStringLiteral({q(full)});")
            o.append(f"    llamada.Operacion = {index};")
            o.append("    llamada.Cuerpo = [&](soap::TEscritor& e) {")
            if i.style == "literal":
                rec = m.records[op.param]
                o.append(f"        e.Abrir({ns_expr(m, rec.ns)}, QStringLiteral({q(rec.xml)}));")
                o.append("        EscribirContenido(e, parametro);")
                o.append("        e.Cerrar();")
            else:
                o.append(f"        e.Abrir({ns_expr(m, i.ns)}, QStringLiteral({q(op.name)}));")
                for p in op.params:
                    write_member(m, p, p.name, i.ns, o, "        ", plain_record=True)
                o.append("        e.Cerrar();")
            o.append("    };")
            if rt != "void":
                o.append("    llamada.Respuesta = [&](const soap::TNodo& n) {")
                if i.style == "literal":
                    rec = m.records[op.result]
                    o.append(f"        if (n.Nombre() != QLatin1String({q(rec.xml)}))")
                    o.append("            throw soap::ESoapRespuesta(QStringLiteral(\"La respuesta trae <%1> en lugar de <%2>\")")
                    o.append(f"                                           .arg(n.Nombre(), QStringLiteral({q(rec.xml)})));")
                    o.append("        LeerContenido(n, resultado);")
                else:
                    xml, t = op.ret
                    if kind(m, t) == "array":
                        # An array result comes as one element per item, named by the return
                        # name, or wrapped in that element with items named retornoitem=; none
                        # is an empty array.
                        item = m.arrays[resolve(m, t)][0]
                        if op.ret_item:
                            o.append(f"        for (const soap::TNodo& i : n.Hijo({q(xml)}).Hijos({q(op.ret_item)})) {{")
                        else:
                            o.append(f"        for (const soap::TNodo& i : n.Hijos({q(xml)})) {{")
                        o.append("            resultado.emplace_back();")
                        o.append("            if (!i.EsNil()) {")
                        read_element(m, item, "i", "resultado.back()", xml, o, "                ")
                        o.append("            }")
                        o.append("        }")
                    else:
                        o.append(f"        if (const soap::TNodo h = n.Hijo({q(xml)}); h && !h.EsNil()) {{")
                        read_element(m, t, "h", "resultado", xml, o, "            ")
                        o.append("        }")
                o.append("    };")
            if op.fault:
                o.append("    llamada.Fallo = [](const soap::TNodo& n) -> std::any {")
                # Another element in the detail is another fault: it stays untyped.
                o.append(f"        if (n.Nombre() != QLatin1String({q(m.records[op.fault].xml)}))")
                o.append("            return {};")
                o.append(f"        {cpp_type(m, op.fault)} detalle;")
                o.append("        LeerContenido(n, detalle);")
                o.append("        return detalle;")
                o.append("    };")
            o.append("    m_cliente->Invocar(llamada);")
            if rt != "void":
                o.append("    return resultado;")
            o.append("}")
            o.append("")
        if i.getter:
            o.append(f"{i.name} Get{i.name}(bool UseWSDL, const QString& Addr, std::shared_ptr<soap::TClienteSoap> RIO)")
            o.append("{")
            o.append("    if (UseWSDL)")
            o.append(f"        throw soap::ESoapSerializacion(QStringLiteral(\"El servicio %1 se llama por su dirección, no por su descripción WSDL\").arg(QStringLiteral({q(i.service)})));")
            o.append("    if (!RIO)")
            o.append("        RIO = std::make_shared<soap::TClienteSoap>();")
            o.append("    QString direccion = Addr;")
            if i.endpoint:
                o.append("    if (direccion.isEmpty())")
                o.append(f"        direccion = QStringLiteral({q(i.endpoint)});")
            elif i.path:
                o.append("    if (direccion.isEmpty() && !RIO->HostPorDefecto.isEmpty())")
                o.append(f"        direccion = RIO->HostPorDefecto + QStringLiteral({q(i.path)});")
            o.append("    RIO->URL = direccion;")
            o.append(f"    RIO->Servicio = QStringLiteral({q(i.service)});")
            if i.encoding:
                o.append(f"    RIO->Codificacion = QStringLiteral({q(i.encoding)});")
            o.append(f"    return {i.name}(std::move(RIO));")
            o.append("}")
            o.append("")
    o.append(f"void Registrar{m.name}()")
    o.append("{")
    o.append("    static std::atomic<int> veces{0};")
    o.append("    if (veces++ > 0)")
    o.append("        return;")
    o.append("    soap::TRegistroSoap& registro = soap::TRegistroSoap::Instancia();")
    for slot, uri in m.slots:
        o.append(f"    registro.RegistrarEspacio(QStringLiteral({q(m.name + '.' + slot)}), "
                 f"{'QStringLiteral(' + q(uri) + ')' if uri else 'QString()'});")
    for i in m.interfaces:
        o.append("    {")
        o.append("        soap::TInterfazSoap i;")
        o.append(f"        i.Nombre = QStringLiteral({q(m.name + '.' + i.name)});")
        o.append(f"        i.Espacio = QStringLiteral({q(m.name + '.' + i.ns)});")
        o.append(f"        i.Codificacion = QStringLiteral({q(i.encoding)});")
        o.append(f"        i.Estilo = soap::TEstiloSoap::{'Literal' if i.style == 'literal' else 'Envuelto'};")
        if i.action == "ninguna":
            o.append("        i.FormaAccion = soap::TFormaAccion::Ninguna;")
        elif i.action == "lista":
            o.append("        i.FormaAccion = soap::TFormaAccion::Lista;")
            for op in i.ops:
                o.append(f"        i.AccionesLista << QStringLiteral({q(op.action)});")
        else:
            o.append("        i.FormaAccion = soap::TFormaAccion::Patron;")
            o.append(f"        i.PatronAccion = QStringLiteral({q(i.action)});")
        for op in i.ops:
            o.append(f"        i.Operaciones << QStringLiteral({q(op.name)});")
        for h in i.headers:
            o.append(f"        i.Cabeceras << QStringLiteral({q(h)});")
        o.append("        registro.RegistrarInterfaz(i);")
        o.append("    }")
    o.append("}")
    o.append(f"}} // namespace {m.name}")
    return "\n".join(o) + "\n"


FILL = {
    "QString": "QStringLiteral(\"{v}\")", "qint32": "7", "qint64": "Q_INT64_C(8000000001)",
    "double": "2.5", "bool": "true", "QByteArray": "QByteArrayLiteral(\"\\x01{v}\")",
    "TDecimal": "soap::TDecimal::DeTexto(QStringLiteral(\"12.50\"))",
    "TFechaHora": "soap::TFechaHora::DeTexto(QStringLiteral(\"2026-12-29T10:11:12.345+01:00\"))",
    "TFecha": "soap::TFecha::DeTexto(QStringLiteral(\"2026-12-29\"))",
    "TVariante": "soap::TVariante::DeTexto(QStringLiteral(\"{v}\"))",
    "TFragmentoXml": "soap::TFragmentoXml::DeTexto(QByteArrayLiteral(\"<f>{v}</f>\"))",
}


def fill_value(m, t, v):
    """A C++ expression of a filled value of non-record type t."""
    t = resolve(m, t)
    if t in m.enums:
        return f"::{m.name}::{t}::{m.enums[t][1][-1][0]}"
    return FILL[t].replace("{v}", v)


def fill_member(m, mb, o):
    t = resolve(m, mb.type)
    target = f"r.{mb.name}"
    if t in m.arrays:
        item = resolve(m, m.arrays[t][0])
        o.append(f"    {target} = {cpp_type(m, t)}(2);")
        ref = f"(*{target})" if "optional" in mb.marks else target
        o.append(f"    for (auto& i : {ref})")
        if item in m.records:
            o.append("        Rellenar(i);")
        else:
            o.append(f"        i = {fill_value(m, item, mb.xml)};")
    elif t in m.records:
        o.append(f"    Rellenar({target}.emplace());")
    else:
        o.append(f"    {target} = {fill_value(m, t, mb.xml)};")


def round_trip(m, descriptor, include):
    space = f"IdaVuelta{m.name}"
    o = [f"// Generated by scripts/soapgen.py from {descriptor}: do not edit, change the descriptor",
         "// and run the generator again.",
         "// Every record filled (each optional member set, two items in every array), written, read",
         "// back and written again: the two texts are equal, so nothing is lost or changed on the way.",
         '#include "IdaVueltaPrueba.h"',
         f'#include "{include}"',
         "",
         "#include <gtest/gtest.h>",
         "",
         f"namespace {space}",
         "{"]
    order = record_order(m)
    for name in order:
        o.append(f"void Rellenar(::{m.name}::{name}& r);")
    o.append("")
    for name in order:
        r = m.records[name]
        o.append(f"void Rellenar(::{m.name}::{name}& r)")
        o.append("{")
        if r.base and r.base != "cabecera":
            o.append(f"    Rellenar(static_cast<::{m.name}::{r.base}&>(r));")
        for mb in r.members:
            fill_member(m, mb, o)
        if not r.members and not (r.base and r.base != "cabecera"):
            o.append("    (void)r;")
        o.append("}")
        o.append("")
    if o[-1] == "":
        o.pop()
    # A namespace the peer gives gets a test value of its own.
    peer = ", ".join(q(slot) for slot, uri in m.slots if not uri)
    o += [f"}} // namespace {space}",
          "",
          f"TEST({space}, CadaRegistroSeLeeComoSeEscribio)",
          "{",
          f"    ::{m.name}::Registrar{m.name}();",
          f"    const auto cliente = ClienteIdaVuelta({q(m.name)}, {{{peer}}});"]
    for name in order:
        o.append(f"    ComprobarIdaVuelta<::{m.name}::{name}>({space}::Rellenar, *cliente);")
    o.append("}")
    return "\n".join(o) + "\n"


def generate(path):
    with open(path, encoding="utf-8") as f:
        m = parse(f.read())
    folder = os.path.dirname(os.path.abspath(path))
    name = os.path.basename(path)
    outputs = {os.path.join(folder, m.name + ".h"): header(m, name),
               os.path.join(folder, m.name + ".cpp"): source(m, name)}
    if m.round_trip:
        parts = os.path.join(folder, m.name + ".h").split(os.sep + "src" + os.sep)
        include = parts[-1] if len(parts) > 1 else m.name + ".h"
        outputs[os.path.normpath(os.path.join(folder, m.round_trip))] = round_trip(m, name, include)
    return outputs


def main(argv):
    check_only = "--check" in argv
    files = [a for a in argv if a != "--check"]
    if not files:
        print(__doc__, file=sys.stderr)
        return 2
    stale = []
    for path in files:
        try:
            outputs = generate(path)
        except DescriptorError as e:
            print(f"{path}: {e}", file=sys.stderr)
            return 1
        for out, text in outputs.items():
            old = open(out, encoding="utf-8").read() if os.path.exists(out) else None
            if old == text:
                continue
            if check_only:
                stale.append(out)
            else:
                with open(out, "w", encoding="utf-8") as f:
                    f.write(text)
    for out in stale:
        print(f"{out}: differs from what its descriptor generates", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
