#pragma once
// The auxiliary route sheets of quote lines: one header row per auxiliary routing (RUTAAUX) in
// the document, article and route ranges, with the quote line's quantity and, when valued, its
// unit cost, margin and price, and the lines of its operations (OPERAUX), alternatives (OPALTAUX)
// and materials (COMPOAUX) under the line rules of the routings' sheets, the operations costed
// for the quote line's quantity. A quote's documents can be chosen by quote number and line as
// whole numbers (the quote window's rule), so that "1234/1" is never taken for quote 123.

#include "production/masters/HojasRuta.h"

#include <QDateTime>

struct TSeleccionHojasRutaAuxiliar
{
    QString DesdeDocumento, HastaDocumento = QString(30, QLatin1Char('z'));
    QString DesdeArticulo, HastaArticulo = QString(30, QLatin1Char('z'));
    QString DesdeRuta, HastaRuta = QString(30, QLatin1Char('z'));
    // Set: the documents of that quote (every line when LineaOferta is 0) instead of the
    // document range.
    std::optional<qint64> NumeroOferta;
    int LineaOferta = 0;
    bool Valorado = true;
    bool DescripcionProceso = true;
};

struct TCabeceraHojaRutaAuxiliar
{
    QString NumeroDocumento, CodigoArticulo, CodigoRuta;
    std::optional<qint64> NumeroDocumentoOrg, LineaDocumentoOrg;
    int NumeroCopias = 1;
    QString DescripcionArticulo, Descripcion, Version;
    std::optional<qint64> RealizadoPor, AprobadoPor;
    QString NombreRealizadoPor, NombreAprobadoPor;
    QDateTime FechaRealizacion, FechaAprobacion;
    std::optional<double> Cantidad;
    std::optional<qint64> CodigoCliente;
    std::optional<double> PrecioCosto, PrecioOperaciones, PrecioComponentes, PorcentajeBeneficio, ImporteBeneficio,
        PrecioNeto;

    QVariantMap Fila() const;
};

struct TLineaHojaRutaAuxiliar
{
    QString NumeroDocumento;
    TLineaHojaRuta Linea;
    std::optional<double> Precio, Importe, TiempoTotal, PrecioUnitario;

    QVariantMap Fila() const;
};

struct TFilasHojasRutaAuxiliar
{
    QList<TCabeceraHojaRutaAuxiliar> Cabeceras;
    QList<TLineaHojaRutaAuxiliar> Lineas;
};

class THojasRutaAuxiliar
{
public:
    THojasRutaAuxiliar(TSqlConnection& Empresa, TMDAlmacen* Almacen, TModuloDatos* Modulo);

    static QString DeclaracionCabecera();
    static QString DeclaracionLineas();
    static QString IndiceLineas();
    static QString CamposMaestros();

    // The sheets selected. False with Error when a statement fails: the error is told and
    // nothing is listed (Filas holds nothing).
    bool Generar(const TSeleccionHojasRutaAuxiliar& Seleccion, TFilasHojasRutaAuxiliar& Filas, QString& Error);

    static bool Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                       const TFilasHojasRutaAuxiliar& Filas, QString& Error);

private:
    struct TLineaOferta
    {
        bool Existe = false;
        double Cantidad = 0, PorcentajeBeneficio = 0, Precio = 0;
        std::optional<qint64> CodigoCliente;
    };
    TLineaOferta LineaOferta(const std::optional<qint64>& Oferta, const std::optional<qint64>& Linea, QString& Error);
    bool Operaciones(const TCabeceraHojaRutaAuxiliar& c, double Q, const TSeleccionHojasRutaAuxiliar& s, int& Linea,
                     QList<TLineaHojaRutaAuxiliar>& Destino, QString& Error);
    bool Componentes(const TCabeceraHojaRutaAuxiliar& c, const TSeleccionHojasRutaAuxiliar& s, int& Linea,
                     QList<TLineaHojaRutaAuxiliar>& Destino, QString& Error);
    std::optional<double> Valoracion(const TOperacionHojaRuta& Operacion);
    TLineaHojaRutaAuxiliar LineaOperacion(const TOperacionHojaRuta& o, bool Alternativa, const QString& NumeroPrincipal,
                                          double Q, const TSeleccionHojasRutaAuxiliar& s);

    TSqlConnection& m_empresa;
    TMDAlmacen* m_almacen;
    TModuloDatos* m_modulo;
    THojasRuta m_reglas;
};
