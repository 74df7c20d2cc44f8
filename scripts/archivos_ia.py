#!/usr/bin/env python3
"""Writes the three files that describe the company database to the assistant's model.

Usage: archivos_ia.py SOURCE_ROOT OUTPUT_FOLDER

From the tables' definition files (data/DATABASE.TXT and every src/**/TABLAS.TXT) and the
server objects the program registers (src/**/ObjetosServidor*.cpp, src/platform/db):
  Database.txt  every table with its description, its columns, types and sizes;
  Forgkeys.txt  every table's keys (indexes) and the columns they are made of;
  DBFuncs.txt   the server functions, views and procedures the program provides.
They hold definitions only, never company data. Files are written only when their text changes.
"""
import glob
import os
import re
import sys

TIPOS = {
    "ftString": "VARCHAR({0})", "ftWideString": "NVARCHAR({0})", "ftMemo": "TEXT",
    "ftWideMemo": "TEXT", "ftInteger": "INT", "ftSmallint": "SMALLINT", "ftWord": "INT",
    "ftLargeint": "BIGINT", "ftAutoInc": "INT IDENTITY", "ftFloat": "FLOAT",
    "ftCurrency": "MONEY", "ftBCD": "DECIMAL", "ftFMTBcd": "DECIMAL", "ftBoolean": "BIT",
    "ftDate": "DATE", "ftTime": "TIME", "ftDateTime": "DATETIME", "ftBlob": "VARBINARY(MAX)",
    "ftGraphic": "VARBINARY(MAX)",
}


def leer_definiciones(raiz):
    archivos = [os.path.join(raiz, "data", "DATABASE.TXT")]
    archivos += sorted(glob.glob(os.path.join(raiz, "src", "**", "TABLAS.TXT"), recursive=True))
    tablas = {}
    for archivo in archivos:
        with open(archivo, encoding="utf-8-sig") as f:
            for linea in f:
                linea = linea.rstrip("\r\n")
                if not linea or "/" not in linea:
                    continue
                tabla, resto = linea.split("/", 1)
                t = tablas.setdefault(tabla, {"descripcion": "", "columnas": [], "indices": []})
                campos = resto.split("/")
                if campos[0] == "C" and len(campos) >= 5:
                    t["columnas"].append((campos[2], campos[3], campos[4], len(campos) > 5 and campos[5] == "*"))
                elif campos[0] == "I" and len(campos) >= 4:
                    t["indices"].append((campos[2], campos[3]))
                elif len(campos) == 1 and "|" in resto:
                    t["descripcion"] = resto.split("|")[0]
    return tablas


def tipo_sql(tipo, largo):
    return TIPOS.get(tipo, tipo).format(largo)


def texto_database(tablas):
    lineas = []
    for nombre in sorted(tablas):
        t = tablas[nombre]
        if not t["columnas"]:
            continue
        lineas.append("-- " + t["descripcion"] if t["descripcion"] else "--")
        lineas.append("CREATE TABLE " + nombre + " (")
        cols = ["  " + c + " " + tipo_sql(tp, lg) + (" NOT NULL" if clave else "")
                for c, tp, lg, clave in t["columnas"]]
        lineas.append(",\n".join(cols))
        lineas.append(");")
        lineas.append("")
    return "\n".join(lineas)


def texto_claves(tablas):
    lineas = []
    for nombre in sorted(tablas):
        for indice, columnas in tablas[nombre]["indices"]:
            tipo = "PRIMARY KEY" if indice == "<Primary>" else "INDEX " + indice
            lineas.append(nombre + " " + tipo + " (" + ", ".join(columnas.split(";")) + ")")
    return "\n".join(lineas) + "\n"


def texto_funciones(raiz):
    patron = re.compile(r'QStringLiteral\("((?:fn|vw|sp)Telvan_\w+)"\)\s*(?:,\s*(\d+))?')
    objetos = {}
    fuentes = glob.glob(os.path.join(raiz, "src", "**", "ObjetosServidor*.cpp"), recursive=True)
    fuentes += glob.glob(os.path.join(raiz, "src", "platform", "db", "SqlServerObjects.cpp"))
    for fuente in sorted(fuentes):
        with open(fuente, encoding="utf-8") as f:
            for nombre, argumentos in patron.findall(f.read()):
                if nombre not in objetos or argumentos:
                    objetos[nombre] = argumentos
    lineas = []
    for nombre in sorted(objetos):
        clase = {"fn": "FUNCTION", "vw": "VIEW", "sp": "PROCEDURE"}[nombre[:2]]
        argumentos = objetos[nombre]
        lineas.append(clase + " " + nombre + (" (" + argumentos + " argumentos)" if argumentos else ""))
    return "\n".join(lineas) + "\n"


def escribir(carpeta, nombre, texto):
    ruta = os.path.join(carpeta, nombre)
    datos = texto.replace("\n", "\r\n").encode("utf-8")
    if os.path.exists(ruta) and open(ruta, "rb").read() == datos:
        return
    with open(ruta, "wb") as f:
        f.write(datos)


def main():
    raiz, carpeta = sys.argv[1], sys.argv[2]
    os.makedirs(carpeta, exist_ok=True)
    tablas = leer_definiciones(raiz)
    escribir(carpeta, "Database.txt", texto_database(tablas))
    escribir(carpeta, "Forgkeys.txt", texto_claves(tablas))
    escribir(carpeta, "DBFuncs.txt", texto_funciones(raiz))


if __name__ == "__main__":
    main()
