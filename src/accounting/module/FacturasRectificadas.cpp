/*
 * Reads rectified-invoice lists in two steps: the list is cut at its top-level commas, then each
 * piece loses its bracketed amount and has its exercise and number read as integers. A part that
 * is no integer does not stop the reading; its flag stays false and the caller decides through
 * Valida().
 */
#include "accounting/module/FacturasRectificadas.h"

#include <QRegularExpression>

bool EsEnteroReferencia(const QString& Texto, int* Valor)
{
    // Nine digits at most keep the value within an int, so toInt cannot overflow.
    static const QRegularExpression entero(QStringLiteral("^\\s*[+-]?\\d{1,9}\\s*$"));
    if (!entero.match(Texto).hasMatch())
        return false;
    if (Valor)
        *Valor = Texto.trimmed().toInt();
    return true;
}

TReferenciaRectificada LeerReferenciaRectificada(const QString& Elemento, int EjercicioDefecto)
{
    TReferenciaRectificada r;
    QString clave = Elemento;
    const int abre = clave.indexOf(QLatin1Char('('));
    if (abre >= 0) {
        r.ConImporte = true;
        // Without a closing bracket the amount runs to the end: "15(100" gives "100".
        const int cierra = clave.indexOf(QLatin1Char(')'), abre);
        r.Importe = clave.mid(abre + 1, cierra < 0 ? -1 : cierra - abre - 1).trimmed();
        clave = clave.left(abre);
    }
    r.Clave = clave.trimmed();
    const int barra = r.Clave.indexOf(QLatin1Char('/'));
    if (barra >= 0) {
        r.ConEjercicio = true;
        r.EjercicioValido = EsEnteroReferencia(r.Clave.left(barra), &r.Ejercicio);
        r.NumeroValido = EsEnteroReferencia(r.Clave.mid(barra + 1), &r.Numero);
    } else {
        r.Ejercicio = EjercicioDefecto;
        r.EjercicioValido = true;
        r.NumeroValido = EsEnteroReferencia(r.Clave, &r.Numero);
    }
    return r;
}

QList<TReferenciaRectificada> LeerListaRectificadas(const QString& Lista, int EjercicioDefecto)
{
    QList<TReferenciaRectificada> referencias;
    QString elemento;
    int nivel = 0;
    auto cerrar = [&] {
        if (!elemento.trimmed().isEmpty())
            referencias << LeerReferenciaRectificada(elemento, EjercicioDefecto);
        elemento.clear();
    };
    // "15(50,25),16" yields "15(50,25)" and "16". A stray ")" leaves the level at 0, so later
    // commas still split.
    for (const QChar c : Lista) {
        if (c == QLatin1Char('('))
            ++nivel;
        else if (c == QLatin1Char(')') && nivel > 0)
            --nivel;
        if (c == QLatin1Char(',') && nivel == 0)
            cerrar();
        else
            elemento += c;
    }
    // The last element has no comma after it.
    cerrar();
    return referencias;
}

bool RectificaAlgo(const QString& Lista)
{
    const QString l = Lista.trimmed();
    return !l.isEmpty() && l != QLatin1String("0");
}
