#!/usr/bin/env python3
"""Second, independent schema check of Facturae files (the xmlschema package, not libxml2).

Arguments: the xmldsig schema, then pairs of schema and file. Each schema is built once; the
xmldsig import is read from the local copy. Prints one line per invalid file and exits 1 when
any is invalid, 3 when the xmlschema package is not installed.
"""
import sys

try:
    import xmlschema
except ImportError:
    sys.exit(3)


def main(argv):
    dsig, pairs = argv[0], argv[1:]
    schemas, invalid = {}, 0
    for xsd, path in zip(pairs[0::2], pairs[1::2]):
        if xsd not in schemas:
            schemas[xsd] = xmlschema.XMLSchema(
                xsd, locations={"http://www.w3.org/2000/09/xmldsig#": dsig}, defuse="remote")
        error = next(schemas[xsd].iter_errors(path), None)
        if error is not None:
            invalid += 1
            print(f"{path}: {str(error).splitlines()[0]}")
    return 1 if invalid else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
