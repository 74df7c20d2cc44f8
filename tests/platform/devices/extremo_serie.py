#!/usr/bin/env python3
"""The far end of a serial line for the component's tests, on Debian's python3-serial.

Two pseudo-terminal pairs joined by a byte relay: the component opens the first pair's slave
(its name is the first line printed), pyserial opens the second pair's slave, so that what the
component writes reaches pyserial as on a null-modem cable and back. Commands on stdin, one a
line: "read N" prints in hex what pyserial reads of N bytes (2 s at most), "write HEX" sends the
bytes through pyserial, "quit" ends.
"""
import os
import pty
import select
import sys
import threading
import tty

import serial


def relevar(a, b):
    while True:
        listos, _, _ = select.select([a, b], [], [])
        for origen in listos:
            try:
                datos = os.read(origen, 4096)
            except OSError:
                return
            os.write(b if origen == a else a, datos)


def main():
    maestro_a, esclavo_a = pty.openpty()
    maestro_b, esclavo_b = pty.openpty()
    tty.setraw(esclavo_a)
    tty.setraw(esclavo_b)
    puerto = serial.Serial(os.ttyname(esclavo_b), 9600, timeout=2)
    threading.Thread(target=relevar, args=(maestro_a, maestro_b), daemon=True).start()
    print(os.ttyname(esclavo_a), flush=True)
    for linea in sys.stdin:
        orden, _, valor = linea.strip().partition(" ")
        if orden == "read":
            print(puerto.read(int(valor)).hex(), flush=True)
        elif orden == "write":
            puerto.write(bytes.fromhex(valor))
            puerto.flush()
        elif orden == "quit":
            break


if __name__ == "__main__":
    main()
