#!/usr/bin/env python3
"""Writes formulas.tsv: margin formulas drawn with a fixed seed and their exact values.

Each line is the formula, a tab and its value worked out with Python's fractions (exact
rational arithmetic, printed with 17 significant digits). The formulas use digits with "," or
"." as the decimal mark, blanks, + - * / (and their spellings x and :), a minus after an
operator and brackets; no "#" and no division by zero. Run once; the output is kept beside it.
"""
import random
from fractions import Fraction

random.seed(20261217)


def numero():
    entero = random.randint(0, 999)
    if random.random() < 0.4:
        decimales = random.randint(1, 3)
        parte = random.randint(0, 10 ** decimales - 1)
        texto = "%d%s%0*d" % (entero, random.choice(",."), decimales, parte)
        return texto, Fraction(entero) + Fraction(parte, 10 ** decimales)
    return str(entero), Fraction(entero)


def factor(profundidad):
    if profundidad > 0 and random.random() < 0.3:
        texto, valor = suma(profundidad - 1)
        return "(" + texto + ")", valor
    return numero()


def termino(profundidad):
    texto, valor = factor(profundidad)
    for _ in range(random.randint(0, 2)):
        operador = random.choice("*/x:")
        ftexto, fvalor = factor(profundidad)
        if random.random() < 0.15:
            ftexto, fvalor = "-" + ftexto, -fvalor
        if operador in "*x":
            valor *= fvalor
        else:
            if fvalor == 0:
                raise ZeroDivisionError
            valor /= fvalor
        texto += random.choice(["", " "]) + operador + ftexto
    return texto, valor


def suma(profundidad):
    texto, valor = termino(profundidad)
    if random.random() < 0.2:
        texto, valor = "-" + texto, -valor
    for _ in range(random.randint(0, 3)):
        signo = random.choice("+-")
        ttexto, tvalor = termino(profundidad)
        valor += tvalor if signo == "+" else -tvalor
        texto += random.choice(["", " "]) + signo + random.choice(["", " "]) + ttexto
    return texto, valor


def main():
    filas = []
    while len(filas) < 1000:
        try:
            texto, valor = suma(3)
        except ZeroDivisionError:
            continue
        filas.append("%s\t%.17g" % (texto, float(valor)))
    with open("formulas.tsv", "w", encoding="utf-8") as salida:
        salida.write("\n".join(filas) + "\n")


if __name__ == "__main__":
    main()
