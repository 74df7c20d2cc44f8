#!/usr/bin/env python3
"""Independent reference for the identity and bank-account checks: python-stdnum.

Reads lines "kind<TAB>value" on standard input and writes one answer line per input line, as
each comes:
"1"/"0" for validity questions, the computed text for "*_digits" questions.
"""
import sys

from stdnum import iban
from stdnum.es import ccc, cif, dni, nie, nif
from stdnum.es import iban as es_iban
from stdnum.eu import at_02, vat
from stdnum.gb import vat as gb_vat


def valid_vat(number):
    # eu.vat no longer lists GB; its own module still checks the numbers.
    if number.upper().startswith('GB'):
        return gb_vat.is_valid(number)
    return vat.is_valid(number)


QUESTIONS = {
    'dni': dni.is_valid,
    'nie': nie.is_valid,
    'nif': nif.is_valid,
    'cif': cif.is_valid,
    'ccc': ccc.is_valid,
    'iban': lambda n: iban.is_valid(n, check_country=False),
    'iban_es': es_iban.is_valid,
    'iban_digits': iban.calc_check_digits,
    'at02': at_02.is_valid,
    'at02_digits': at_02.calc_check_digits,
    'vat': valid_vat,
}


def main():
    # Answered as each line comes (one process serves a whole test program's questions), each
    # answer sent at once; the end of the input ends the process.
    for line in iter(sys.stdin.readline, ''):
        kind, _, value = line.rstrip('\n').partition('\t')
        answer = QUESTIONS[kind](value)
        if isinstance(answer, bool):
            answer = '1' if answer else '0'
        sys.stdout.write(answer + '\n')
        sys.stdout.flush()


if __name__ == '__main__':
    main()
