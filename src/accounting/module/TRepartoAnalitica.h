#pragma once
// The distribution of one journal line over analytic accounts (standard analytic accounting) or
// cost centres: the proposal from the account's rules (ANALITIC) or, for a document's line,
// from the analytic entry an earlier line of the same document got, and the rows the answer
// keeps. It writes nothing to the accounts: the accounting module turns the rows into lines,
// and the window TfCONTIANA is one way of correcting them.

#include "platform/base/Importe.h"

#include <QList>
#include <QString>
#include <QVariant>

class TMDContabilidad;

struct TFilaReparto
{
    QString CuentaAnalitica; // analytic account, or cost centre
    TImporte Importe;
    QString Tipo = QStringLiteral("Directo"); // "Directo": the line's side; "Inverso": the other
    QString CuentaRefleja;                    // empty: the parameters' mirror account
};

class TRepartoAnalitica
{
public:
    // CentrosCoste: the cost-centre mode (ContabilidadAnalitica "CC").
    TRepartoAnalitica(TMDContabilidad& Modulo, bool CentrosCoste);

    TMDContabilidad& Modulo() const { return m_modulo; }
    bool CentrosCoste() const { return m_cc; }

    TImporte ImporteOrigen;
    bool EsDelDebe = true;
    QString TipoRepartoAnalitica; // the account's type: "Manual", "Documento" or another
    QString CodigoCuenta;
    QString NumeroDocumento; // "exercise/number" of a VAT book document
    QString EtiquetaReparto;

    QList<TFilaReparto> Filas;
    // The rows the user selected (indexes into Filas); empty: every row counts.
    QList<int> Seleccion;

    // The standard proposal: from the document's earlier analytic entry ("Documento"), else the
    // account's rules.
    void InicializaDatos();
    // The cost-centre proposal: the rules, any difference to the line's amount on the first row.
    void InicializaDatosCC();
    void Inicializar() { m_cc ? InicializaDatosCC() : InicializaDatos(); }
    // Adds a row unless its account is already there; false when skipped.
    bool Agregar(const TFilaReparto& Fila);
    // The rows the posting uses: the selected ones when there is a selection, else all.
    QList<TFilaReparto> FilasUsadas() const;
    TImporte Suma() const;
    // Whether the rows add up to the line's amount (within 0.00001).
    bool SumaCuadra() const;
    // The amount a new row proposes: what is still undistributed, or 0.
    TImporte ImportePendiente() const;
    // The title of an analytic account (standard) or the description of a cost centre.
    QString Descripcion(const QString& Codigo) const;
    // Whether an analytic or mirror account (standard) or a cost centre exists.
    bool ExisteCuenta(const QString& Codigo) const;
    bool ExisteCentro(const QString& Codigo) const;
    // The first failing check of a row ("" when it is right): the account or centre, the mirror
    // account and the kind of the line.
    QString ValidarFila(const TFilaReparto& Fila) const;

private:
    // A column of the row of a table whose key column (names fixed here) holds Codigo; null
    // without a row.
    QVariant Valor(const QString& Columna, const QString& Tabla, const QString& Clave, const QString& Codigo) const;
    void AgregarReglas();
    // The analytic entry number S an earlier line of the document got, 0 without one; E the
    // document's exercise.
    int AsientoAnaliticoDocumento(int& Ejercicio) const;

    TMDContabilidad& m_modulo;
    bool m_cc;
};
