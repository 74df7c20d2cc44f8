/*
 * Adds a copies box and four ticks for kinds of pieces to the inspection listing, whose
 * constructor already supplies the format box, the two kinds and the ranges. DatosCorrectos() has
 * to accept the copies text before SeleccionEtiquetas() turns it into a number. Listar() then
 * passes that selection, through a callback, to ListadosCalidad::Listar with a single table
 * declaration, because a label has no detail lines.
 */
#include "quality/windows/TfCALILETI.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "quality/TMDCalidad.h"
#include "quality/windows/ListadosCalidad.h"
#include "stock/TablasListado.h"

#include <QFormLayout>
#include <QRadioButton>

namespace
{
// Both the table declaration and the column list in Listar() are built from this array, so a
// column changed here changes in both. The number is the width of a ftString field and 0 for the
// numeric and date types.
const TColumnaTablaListado kEtiquetas[] = {
    {"NumeroInforme", "ftInteger", 0},     {"NumeroCopias", "ftSmallint", 0},     {"Fecha", "ftDateTime", 0},
    {"NumeroDocumento", "ftString", 20},   {"NivelModificacion", "ftString", 6},  {"Cantidad", "ftFloat", 0},
    {"CodigoOperario", "ftSmallint", 0},   {"GradoAvance", "ftString", 1},        {"CodigoGama", "ftString", 20},
    {"PiezasContables", "ftString", 2},    {"CodigoDemerito", "ftSmallint", 0},   {"PuntosDemerito", "ftSmallint", 0},
    {"Observaciones", "ftMemo", 0},        {"RealizadoPor", "ftInteger", 0},      {"NombreRealizadoPor", "ftString", 40},
    {"FechaRealizacion", "ftString", 10},  {"AprobadoPor", "ftInteger", 0},       {"NombreAprobadoPor", "ftString", 40},
    {"FechaAprobacion", "ftString", 10},   {"CodigoCuenta", "ftInteger", 0},      {"FechaEntrega", "ftDateTime", 0},
    {"CodigoArticulo", "ftString", 20},    {"Version", "ftString", 5},            {"NumeroLote", "ftString", 20},
    {"DescripcionAmpliada", "ftMemo", 10}, {"NumeroEntrada", "ftInteger", 0}};
const QString kPorCantidad = QStringLiteral("Por Cantidad");
} // namespace

TfCALILETI::TfCALILETI(QWidget* parent)
    : TfCALILINS(parent, QStringLiteral("fCALILETI"), Titulo(),
                 {QStringLiteral("Etiqueta de Recepción"), QStringLiteral("Etiqueta de OF"),
                  QStringLiteral("Etiqueta Recepcion"), QStringLiteral("Etiqueta Operacion")})
{
    // The base constructor has already named both buttons; the label window renames them, so a
    // lookup by object name must use these names here and the plain ones in TfCALILINS.
    InspeccionRecepcion->setObjectName(QStringLiteral("EtiquetaInspeccionRecepcion"));
    InspeccionOF->setObjectName(QStringLiteral("EtiquetaInspeccionOF"));
    NumeroCopias = new TComboBox(this);
    NumeroCopias->setObjectName(QStringLiteral("NumeroCopias"));
    // csDropDown keeps the box editable: a count such as 3 can be typed although the list offers
    // just 1 and "Por Cantidad".
    NumeroCopias->SetStyle(csDropDown);
    NumeroCopias->SetItems({QStringLiteral("1"), kPorCantidad});
    NumeroCopias->SetText(QStringLiteral("1"));
    Campos()->addRow(QStringLiteral("Nº Copias"), NumeroCopias);
    Opcion(ListarPiezasBuenas, "ListarPiezasBuenas", QStringLiteral("Listar Etiquetas de Piezas Buenas"), true);
    Opcion(ListarPiezasDefectuosas, "ListarPiezasDefectuosas", QStringLiteral("Listar Etiquetas de Piezas Defectuosas"),
           true);
    Opcion(ListarPiezasRecuperables, "ListarPiezasRecuperables",
           QStringLiteral("Listar Etiquetas de Piezas Recuperables"), true);
    Opcion(ListarPiezasRetenidas, "ListarPiezasRetenidas", QStringLiteral("Listar Etiquetas de Piezas Retenidas"), true);
    Completar(true);
}

// Every check is made and said: the format and the report numbers as the inspection listing
// checks them, then a fixed number of copies.
bool TfCALILETI::DatosCorrectos()
{
    // Both results are stored before they are joined. A direct && would skip the copies check
    // after a wrong report number.
    const bool informes = TfCALILINS::DatosCorrectos();
    const bool copias = NumeroCopias->Text() == kPorCantidad ||
                        EsEnteroValido(NumeroCopias->Text(), QStringLiteral("Numero Copias"));
    return informes && copias;
}

TSeleccionEtiquetasCalidad TfCALILETI::SeleccionEtiquetas() const
{
    TSeleccionEtiquetasCalidad s;
    s.Informes = Seleccion();
    s.CopiasPorCantidad = NumeroCopias->Text() == kPorCantidad;
    // "Por Cantidad" is no number and toInt() would give 0, so Copias is set to 1 and
    // CopiasPorCantidad carries the choice. A typed " 3 " gives 3.
    s.Copias = s.CopiasPorCantidad ? 1 : NumeroCopias->Text().trimmed().toInt();
    s.Buenas = ListarPiezasBuenas->isChecked();
    s.Defectuosas = ListarPiezasDefectuosas->isChecked();
    s.Recuperables = ListarPiezasRecuperables->isChecked();
    s.Retenidas = ListarPiezasRetenidas->isChecked();
    return s;
}

void TfCALILETI::Listar()
{
    const TSeleccionEtiquetasCalidad seleccion = SeleccionEtiquetas();
    // The second declaration, the line index and the link field go in empty, matching the empty
    // line set that the callback returns.
    ListadosCalidad::Listar(
        Name(), {VisualizacionPrevia->isChecked(), FormatoElegido(), ImpresoraIncondicional, ConservarTemporales},
        {DeclaracionTablaListado("Tabla Temporal", kEtiquetas, 1, "NumeroInforme"), ColumnasListaTabla(kEtiquetas)},
        {}, QString(), QString(),
        [&](TSqlConnection& Empresa, const std::function<bool()>& Seguir) {
            return ListadosCalidad::TFilas{ListadoEtiquetas::Filas(Empresa, seleccion, Seguir), {}};
        },
        m_cabecera, m_lineas);
}
