#pragma once
// The command line of the program: "U=" user code, "P=" scrambled password, "I=" configuration
// file, "T=" interface language (prefixes compared without regard to case). When no argument
// has "=" as its second character the older positional form applies: the second argument is
// the user code and the third the scrambled password; the first is not used. The password
// forms are read for the shortcuts and scripts users start the program with; the program never
// writes one on a command line itself.

#include <QString>
#include <QStringList>

struct TParametrosLineaComando {
    QString CodigoUsuarioInicio;
    QString ClaveUsuarioInicio; // in clear
    QString ArchivoConfiguracionParametro;
    QString IdiomaInicio;

    // `argumentos` are the program's arguments without the program's own name.
    static TParametrosLineaComando Parsear(const QStringList& argumentos);
};
