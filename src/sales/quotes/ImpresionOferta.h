#pragma once
// The rows of the printed quote: one header row per selected quote and its lines, each line
// optionally followed by the operations and components of its own routing, as the print
// engine's two tables take them. The quotes come with every name they print and their totals in
// one statement, their lines with their articles in another, the routings' operations and
// components in one each; quotes and lines in number order, so that the printed line numbers
// follow the quote's own lines.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TMDAlmacen;
class TSqlConnection;
struct TColumnaLista;
struct TFilaEnRespuesta;

// What the quote document lists: the ranges and the window's options.
struct TSeleccionListadoOferta
{
    qint64 DesdeOferta = 0, HastaOferta = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    qint64 DesdeResponsableCuenta = 0, HastaResponsableCuenta = 9999;
    QDate DesdeFecha, HastaFecha;
    // "Listar Ofertas Valoradas": prices and totals printed.
    bool Valoradas = true;
    // "... dependiendo del Cliente": a customer's instruction "OfertasValoradas" can turn the
    // prices of its quotes off.
    bool ValoradasSegunCliente = true;
    bool DetallarComponentes = false;
    bool DetallarOperaciones = false;
    // The listing prints to a PDF file (an e-mail): the customer's e-mail format is used.
    bool SalidaPDF = false;
    // The day whose date is printed in words (today when not set).
    QDate Hoy;
};

struct TFilasListadoOferta
{
    QList<QVariantMap> Cabeceras;
    QList<QVariantMap> Lineas;
};

class TImpresionOferta
{
public:
    TImpresionOferta(TSqlConnection& Empresa, TMDAlmacen& Almacen);

    // The declarations of the engine's header table ("Temporal") and line table ("LTemporal").
    static QString DeclaracionCabecera();
    static QString DeclaracionLineas();
    static QList<TColumnaLista> ColumnasCabecera();
    static QList<TColumnaLista> ColumnasLineas();

    // The rows of the quotes selected. Cancelado is asked before each quote: true stops the run
    // (Filas then holds no rows and the answer is false without Error). False with Error when
    // the quotes or their lines cannot be read.
    bool Leer(const TSeleccionListadoOferta& Seleccion, TFilasListadoOferta& Filas, QString& Error,
              const std::function<bool()>& Cancelado = {});

    static bool Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                       const TFilasListadoOferta& Filas, QString& Error);

    // "5 de Marzo de 2025".
    static QString FechaEnPalabras(const QDate& Fecha);

private:
    struct TDesglose;
    QVariantMap Cabecera(const TFilaEnRespuesta& q, const QString& Separador, const TSeleccionListadoOferta& s,
                         bool& Valorada, bool& DetallarRuta) const;
    void Lineas(const QList<TFilaEnRespuesta>& Lineas, const TDesglose& Desglose, const QString& CfgDescripcion,
                bool Valorada, bool DetallarRuta, const TSeleccionListadoOferta& s, QList<QVariantMap>& Destino);
    bool TieneRutaPropia(const TFilaEnRespuesta& Linea, const TDesglose& Desglose);
    bool LeerRutas(const TSeleccionListadoOferta& s, const QHash<qint64, QPair<bool, bool>>& Opciones,
                   TDesglose& Desglose, QString& Error);

    TSqlConnection& m_empresa;
    TMDAlmacen& m_almacen;
    QHash<QPair<QString, QString>, QString> m_rutasVersion;
};
