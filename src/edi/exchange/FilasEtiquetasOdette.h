#pragma once
// The rows the print engine prints Odette transport labels from: for every label of ODETTE whose
// code lies in a range, one row per label printed, its options turned into the Odette data
// identifiers, marking symbols and date codes the label shows, and its serial number.
//
// Serial numbers: with the counting mode "Contador Etiquetas" a run takes its whole block of
// numbers (labels in the range times labels per row) from PARAODET.ContadorEtiquetas in one
// short transaction before any row is made, so the counter holds the next free number at once
// and two workstations printing together never print the same number; a run that is cancelled
// afterwards leaves its block unused. With "Codigo Etiqueta" the label's own serial number is
// printed, with the package range after it, and several labels per row are copies of its row.

#include "stock/TablasListado.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class TSqlConnection;
class TXOQDatabase;

struct TOpcionesEtiquetasOdette {
    QString DesdeCodigo, HastaCodigo;
    // Each label with its own stored date, else Fecha for all of them.
    bool FechaEtiqueta = false;
    QDate Fecha;
    int EtiquetasPorFila = 1;
    int Copias = 1;
    // The marking symbols as image files (PNG).
    QByteArray SimboloVSP, SimboloAQP;
};

// The parameters a run reads from PARAODET.
struct TParametrosEtiquetasOdette {
    QString TipoContador;       // "Contador Etiquetas" or "Codigo Etiqueta"
    QString DireccionRemitente;
};

class TFilasEtiquetasOdette
{
public:
    TFilasEtiquetasOdette(TXOQDatabase* Database, const TParametrosEtiquetasOdette& Parametros)
        : m_db(Database), m_parametros(Parametros)
    {
    }

    static const QString kContadorEtiquetas;
    static const QString kCodigoEtiqueta;

    // The print engine's table: its 38 columns in their order and its declaration (key
    // CodigoEtiqueta and NumeroSerie).
    static const QList<TColumnaTablaListado>& Columnas();
    static QString Declaracion();

    // The rows of the labels in the range, in code order; false (the reason in Error()) when
    // the labels cannot be read or their serial numbers cannot be taken: nothing is then
    // printed and no number is used.
    bool Preparar(const TOpcionesEtiquetasOdette& Opciones, QList<QVariantMap>& Filas);
    QString Error() const { return m_error; }

    // Writes the rows into the print engine's table, all or none; false with Error.
    static bool Grabar(TSqlConnection& General, const QString& Tabla, const QList<QVariantMap>& Filas, QString& Error);

    // Takes Cantidad serial numbers in one transaction of its own; Primero is the first of them.
    // False when the parameters row is missing or cannot be written.
    bool ReservarSeries(int Cantidad, qint64& Primero);

    // ---- the label's texts ----
    // "yymmdd".
    static QString FechaAAMMDD(const QDate& Fecha);
    // The data identifier of the document kind: "(N)", "(K)", "(16K)"; "" for another value.
    static QString IdentificadorDocumento(const QString& Opcion);
    // The identifier of the label kind: "(S)", "(M)", "(G)"; another value as it stands.
    static QString IdentificadorEtiqueta(const QString& Opcion);
    // The letter of the date kind: "D", "P", "U"; "" for another value.
    static QString LetraFecha(const QString& Opcion);

private:
    QVariantMap Fila(const QVariantMap& Etiqueta, const TOpcionesEtiquetasOdette& Opciones);
    void DatosAlbaran(const QString& NumeroDocumento, QVariantMap& Fila);

    TXOQDatabase* m_db;
    TParametrosEtiquetasOdette m_parametros;
    QString m_error;
};
