#pragma once
// The configurable report of the auxiliary route sheets of quote lines: what it prints, with no
// window. Its columns come from the "Camp=" items of the print format's six sections (the field
// is the item's fourth element), each section's columns sharing the page width in proportion to
// their fields' display widths; its data are five tables: the route sheets, their operations,
// their components, the quote lines' margin lines and the footer figures of each sheet.

#include "platform/db/dataset/DataSet.h"

#include <QList>
#include <QStringList>
#include <QVector>

#include <array>

class TMDAlmacen;
class TSqlConnection;

enum class TSeccionInforme { Cabecera, Lineas, Lineas2, Lineas3, Lineas4, Pie };
constexpr int kSeccionesInforme = 6;
// A section prints its first 201 columns; the rest of its items are left out.
constexpr int kMaxColumnasSeccion = 201;

struct TColumnaInforme
{
    QString Campo, Titulo;
    double X = 0, Ancho = 0;
};

struct TTablaInforme
{
    QVector<TFieldDef> Campos;
    QVector<TRecordValues> Filas;
    int Indice(const QString& Campo) const;
};

struct TSeleccionInformeRutas
{
    QString DesdeDocumento, HastaDocumento = QString(30, QLatin1Char('z'));
    QString DesdeArticulo, HastaArticulo = QString(30, QLatin1Char('z'));
    QString DesdeRuta, HastaRuta = QString(30, QLatin1Char('z'));
    bool OperacionesInternas = true, OperacionesExternas = true, Componentes = true, Margenes = true,
         TotalesFinales = true;
};

struct TDatosInformeRutas
{
    TTablaInforme Rutas, Operaciones, Componentes, Margenes, Pies;
    // The table a section's values come from.
    const TTablaInforme& Tabla(TSeccionInforme Seccion) const;
};

class TInformeRutasAuxiliares
{
public:
    // The format's lines split by section: headings included, lines before the first heading
    // dropped, an unknown heading keeping the section in course.
    static std::array<QStringList, kSeccionesInforme> Secciones(const QString& Instrucciones);
    // The fields of a section's "Camp=" items, in their order, at most kMaxColumnasSeccion.
    static QStringList CamposSeccion(const QStringList& Lineas);
    // CodigoArticulo gives C.Articulo; a name with a blank is kept.
    static QString TituloColumna(const QString& Campo);
    // Places the columns over the width W (mm): each gets DisplayWidth × W / S of the section,
    // S the display widths of the section's fields that the table has; a field the table lacks
    // takes no room.
    static QList<TColumnaInforme> Columnas(const QStringList& Campos, const TTablaInforme& Tabla, double W);

    static TDatosInformeRutas TablasVacias();

    TInformeRutasAuxiliares(TSqlConnection& Empresa, TMDAlmacen* Almacen);
    // The sheets in the ranges; false with Error when a statement fails (nothing is printed).
    bool Generar(const TSeleccionInformeRutas& Seleccion, TDatosInformeRutas& Datos, QString& Error);

private:
    bool Operaciones(const TRecordValues& Ruta, const TSeleccionInformeRutas& s, TDatosInformeRutas& d,
                     QString& Error);
    bool Componentes(const TRecordValues& Ruta, TDatosInformeRutas& d, QString& Error);
    bool Margenes(const QString& Documento, TDatosInformeRutas& d, QString& Error);
    bool Pie(const TRecordValues& Ruta, TDatosInformeRutas& d, QString& Error);

    TSqlConnection& m_empresa;
    TMDAlmacen* m_almacen;
};
