#pragma once
// A quote written as one formatted sheet of an Excel workbook: the company's letterhead, the
// quote and customer data, a row per line with the operations and materials of its own routing
// under it, and the totals. The cells are built as values first and then written in the helper
// library's object notation with the fixed styles and options of the sheet; every text value is
// escaped, so that no quote or backslash in a name can break the notation.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TMDAlmacen;
class TSqlConnection;

struct TCeldaExcelOferta
{
    QString Id;
    QString Valor;
    int Estilo = 0;
};
using TCeldasExcelOferta = QList<TCeldaExcelOferta>;

struct TOperacionExcelOferta
{
    QString Descripcion;
    double TiempoPreparacionPrev = 0, TiempoEjecucionPrev = 0, Precio = 0, Importe = 0;
};

struct TComponenteExcelOferta
{
    QString CodigoComponente, Descripcion, Unidad;
    double Cantidad = 0, Precio = 0, Importe = 0;
};

struct TLineaExcelOferta
{
    QString CodigoArticulo, Descripcion, Unidad;
    double Cantidad = 0, Precio = 0, Importe = 0;
    // The tax rate and first discount as the line's fields give them as text.
    QString PorcentajeIVA, Dto1;
    // The line's own routing: its lot, its costs and its rows.
    double CantidadLote = 0, PrecioOperaciones = 0, PrecioComponentes = 0;
    QList<TOperacionExcelOferta> Operaciones;
    QList<TComponenteExcelOferta> Componentes;
};

struct TDatosExcelOferta
{
    // The company.
    QString EmpresaRazonSocial, EmpresaCIF, EmpresaDireccion, EmpresaCodigoPostal, EmpresaPoblacion,
        EmpresaProvincia, EmpresaTelefono, EmpresaFAX;
    // The quote.
    qint64 NumeroOferta = 0;
    QDateTime FechaOferta, FechaValidez;
    QString PersonaContacto, SuReferencia, Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia, Pais;
    double DtoComercial = 0, DtoEspecial = 0, DtoPPago = 0, ImportePortes = 0, RgoFinanciacion = 0;
    double BaseImponible = 0, Impuestos = 0, TotalOferta = 0;
    QList<TLineaExcelOferta> Lineas;
};

class TExportacionExcelOferta
{
public:
    // What the sheet shows of a quote, read in a few statements: the company, the quote with
    // its totals, its lines with their units, and their routings with their costs. False with
    // Error when it cannot be read.
    static bool Leer(TSqlConnection& Empresa, TMDAlmacen& Almacen, qint64 NumeroOferta, TDatosExcelOferta& Datos,
                     QString& Error);

    // The cells of rows 1 to 13.
    static TCeldasExcelOferta CeldasCabeceraOferta(const TDatosExcelOferta& Datos);
    // The line's row at Fila (the counter stays).
    static TCeldasExcelOferta CeldasLineaOferta(const TLineaExcelOferta& Linea, int& Fila);
    // The operations and materials blocks: from the row after Fila, Fila left on their last
    // row; nothing when the routing has no such rows.
    static TCeldasExcelOferta CeldasOperacionesLinea(const TLineaExcelOferta& Linea, int& Fila);
    static TCeldasExcelOferta CeldasMaterialesLinea(const TLineaExcelOferta& Linea, int& Fila);
    // The three totals rows from Fila.
    static TCeldasExcelOferta CeldasTotalesOferta(const TDatosExcelOferta& Datos, int& Fila);
    // Every cell of the sheet.
    static TCeldasExcelOferta Celdas(const TDatosExcelOferta& Datos);

    // The operation's time per unit: execution time plus the set-up time of the lots the
    // quantity takes, spread over the quantity.
    static double TiempoPorUnidad(double Cantidad, double CantidadLote, double Preparacion, double Ejecucion);

    // The three texts of the helper library.
    static QString Estilos();
    static QString Opciones();
    static QString Datos(const TCeldasExcelOferta& Celdas);

    // The workbook written; empty, or the library's reason.
    static QString Escribir(const QString& Ruta, const TDatosExcelOferta& Datos);

private:
    static bool LeerRutas(TSqlConnection& Empresa, TMDAlmacen& Almacen, const QStringList& Documentos,
                          TDatosExcelOferta& Datos, QString& Error);
};
