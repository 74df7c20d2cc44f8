#pragma once
// What the two dispatch documents of a range of delivery notes print, gathered without a
// window: the advice to the carrier that goods are ready for pick-up ("Aviso Transporte") and
// the dispatch document of a delivery to an EDI customer ("Albaran EDI"). Each note gives one
// row of the print engine's header table and one line per article of its packing list (the
// packages of a line that no longer exists left out), with its packages counted, quantities and
// weights summed and the ranges "first..last" of the packages' container and package labels.
//
// The notes are read a window at a time, each window with its packages, lines, articles,
// package kinds, orders, EDI messages and customer specifications in a few statements of bound
// lists: the statements do not grow with the packages.

#include "stock/TablasListado.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TMDAlmacen;
class TSqlConnection;

enum class TDocumentoExpedicion { AvisoTransporte, AlbaranEDI };

// What the user typed beside the range.
struct TDatosExpedicion {
    qint64 DesdeAlbaran = 0, HastaAlbaran = 999999999;
    // The advice: pick-up date and hours, arrival date.
    QDateTime FechaRecogida, DesdeHoraRecogida, HastaHoraRecogida, FechaLlegada;
    // The dispatch: plate and arrival time (the arrival date as above).
    QString Matricula;
    QDateTime HoraLlegada;
};

struct TAlbaranExpedicion {
    QVariantMap Cabecera;
    QList<QVariantMap> Lineas;
};

class TFilasExpedicionOdette
{
public:
    TFilasExpedicionOdette(TSqlConnection& Conexion, TMDAlmacen* Almacen, TDocumentoExpedicion Documento)
        : m_c(Conexion), m_almacen(Almacen), m_documento(Documento)
    {
    }

    static constexpr int kAlbaranesPorVentana = 200;
    static QString TipoImpreso(TDocumentoExpedicion Documento);

    // The print engine's tables: header (key NumeroAlbaran) and lines (NumeroAlbaran, Linea).
    static QList<TColumnaTablaListado> ColumnasCabecera(TDocumentoExpedicion Documento);
    static QList<TColumnaTablaListado> ColumnasLineas(TDocumentoExpedicion Documento);
    static QString DeclaracionCabecera(TDocumentoExpedicion Documento);
    static QString DeclaracionLineas(TDocumentoExpedicion Documento);

    // Told of a shipping-address code that is not a number (the advice's lines go without it).
    std::function<void(const QString&)> Aviso;

    // Whether ALBARAN has any row at all.
    bool HayAlbaranes();
    // The notes of the range in number order; false (the reason in Error()) on a failed
    // statement.
    bool Preparar(const TDatosExpedicion& Datos, QList<TAlbaranExpedicion>& Albaranes);
    QString Error() const { return m_error; }

    // A label range after one more package of label Numero: empty -> Numero; already a range
    // ("first..last") -> first..Numero; another value -> value..Numero.
    static QString AmpliarRango(const QString& Rango, const QString& Numero);

private:
    struct TVentana;
    struct TGrupo;
    bool LeerVentana(const QList<QVariantMap>& Albaranes, TVentana& v);
    QVariantMap Cabecera(const QVariantMap& Albaran, const TDatosExpedicion& Datos, const TVentana& v) const;
    QList<QVariantMap> Lineas(const QVariantMap& Albaran, const TVentana& v);
    // Runs Sql (its "%1" the condition on a bound list) over the values in slices; each row of
    // the answers by upper-cased column name.
    bool PorLista(const QString& Sql, const QVariantList& Valores, const QString& Tipo,
                  const std::function<void(const QVariantMap&)>& Fila);

    TSqlConnection& m_c;
    TMDAlmacen* m_almacen;
    TDocumentoExpedicion m_documento;
    QString m_error;
};
