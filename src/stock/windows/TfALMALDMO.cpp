/*
 * Copies the stock movements of a range of numbers and articles into a temporary table and prints
 * that table. DatosCorrectos turns the numeric edits into m_desde, m_hasta and m_copias, and
 * Listar uses those members, so it has to run after a successful check. The movements are read
 * with one query on the warehouse module's connection and inserted one by one through the general
 * connection. An error or the Esc key ends the run before anything is printed.
 */
#include "stock/windows/TfALMALDMO.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"
#include "stock/TiposMovimiento.h"

#include <QApplication>

const QString TfALMALDMO::kTipoDocumento = QStringLiteral("Movimiento Almacen");

namespace
{
// The engine's table of movements, in the order the formats name its columns.
const char* const kDeclaracion =
    "Tabla Temporal\r\n"
    "/C/1/NumeroMovimiento/ftInteger/0/*\r\n/C/2/NumeroCopias/ftSmallint/0/\r\n"
    "/C/3/DescripcionArticulo/ftString/40/\r\n/C/4/CodigoArticulo/ftString/40/\r\n"
    "/C/5/Fecha/ftDateTime/0/\r\n/C/6/Hora/ftDateTime/0/\r\n/C/7/TipoMovimiento/ftString/3/\r\n"
    "/C/8/DescripcionMovimiento/ftString/30/\r\n/C/9/CodigoCuenta/ftInteger/0/\r\n"
    "/C/10/NombreCuenta/ftString/40/\r\n/C/11/CodigoAlmacen/ftString/8/\r\n/C/12/Cantidad/ftFloat/0/\r\n"
    "/C/13/Precio/ftFloat/0/\r\n/C/14/Importe/ftFloat/0/\r\n/C/15/NumeroDocumento/ftInteger/0/\r\n"
    "/C/16/LineaDocumento/ftSmallint/0/\r\n/C/17/NumeroLote/ftString/20/\r\n"
    "/C/18/FechaCaducidad/ftDateTime/0/\r\n/C/19/Version/ftString/6/\r\n/C/20/Observaciones/ftMemo/10/\r\n"
    "/C/21/StockArticulo/ftFloat/0/\r\n/C/22/StockAlmacen/ftFloat/0/\r\n/C/23/StockLote/ftFloat/0/\r\n"
    "/C/24/StockVersion/ftFloat/0/\r\n/C/25/PrecioMedio/ftFloat/0/\r\n/C/26/Ubicacion/ftString/20/\r\n"
    "/I/1/<Primary>/NumeroMovimiento\r\n";

// The columns copied as they are from MOVIMTO (after the number, copies and descriptions).
const char* const kCopiadas[] = {"CodigoArticulo", "Fecha",          "Hora",          "TipoMovimiento",
                                 "CodigoCuenta",   "CodigoAlmacen",  "Cantidad",      "Precio",
                                 "Importe",        "NumeroDocumento", "LineaDocumento", "NumeroLote",
                                 "FechaCaducidad", "Version",        "Observaciones", "StockArticulo",
                                 "StockAlmacen",   "StockLote",      "StockVersion",  "PrecioMedio",
                                 "Ubicacion"};

} // namespace

TfALMALDMO::TfALMALDMO(QWidget* parent, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fALMALDMO"), Titulo()), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    edit(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), {}, 30);
    // Thirty letters z fill the edit's whole width and serve as an upper bound above ordinary
    // codes.
    edit(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta Artículo"), QString(30, QLatin1Char('z')), 30);
    edit(DesdeMovimiento, "DesdeMovimiento", QStringLiteral("Desde Movimiento"), QStringLiteral("0"), 9);
    // Nine digits at most keep the number within an int, whose limit is 2147483647.
    edit(HastaMovimiento, "HastaMovimiento", QStringLiteral("Hasta Movimiento"), QStringLiteral("999999999"), 9);
    edit(NumeroCopias, "NumeroCopias", QStringLiteral("Nº Copias"), QStringLiteral("1"), 9);
    CargarFormatos(&m_almacen->Conexion(), kTipoDocumento);
    Completar(true);
}

bool TfALMALDMO::DatosCorrectos()
{
    if (!TfListadoSeleccion::DatosCorrectos())
        return false;
    // Ties each edit to the name shown in the warning and to the member that receives its value.
    const struct
    {
        TEdit* edit;
        const char* nombre;
        int* valor;
    } numeros[] = {{DesdeMovimiento, "Desde Movimiento", &m_desde},
                   {HastaMovimiento, "Hasta Movimiento", &m_hasta},
                   {NumeroCopias, "Numero Copias", &m_copias}};
    // Stops at the first wrong edit. Values are stored as they are read, so a wrong upper number
    // leaves m_desde already changed.
    for (const auto& n : numeros)
        if (!rutinas::LeerEntero(n.edit->Text(), *n.valor)) {
            MensajeAviso(QStringLiteral("¡El valor de %1 es incorrecto! Repita por favor.").arg(QLatin1String(n.nombre)));
            return false;
        }
    return true;
}

void TfALMALDMO::Listar()
{
    ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido(), false);
    // Reset ahead of the early returns, so the count and the cancelled mark do not describe an
    // earlier run.
    m_listados = 0;
    m_cancelado = false;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // Holds the temporary table for the length of this call. Unless ConservarTemporal is set the
    // table goes when Listar returns, by whichever path, so the printing has to take place inside
    // it.
    TTablasListado tablas(ConservarTemporal);
    m_tabla = tablas.Crear(general, Name(), QStringLiteral("Temporal"), QString::fromLatin1(kDeclaracion));
    if (m_tabla.isEmpty())
        return;
    // The article range as values; an empty start also takes the movements without article.
    const QString desdeArticulo = DesdeArticulo->Text();
    // The loop below goes by position in this result: 0 is the number, 1 the article's
    // description, and the columns of kCopiadas follow from 2 on. The outer join keeps movements
    // whose article is not in ARTICULO.
    QString sql = QStringLiteral("SELECT M.Numero, A.Descripcion, M.") + QStringList([] {
                      QStringList c;
                      for (const char* n : kCopiadas)
                          c << QLatin1String(n);
                      return c;
                  }()).join(QStringLiteral(", M.")) +
                  QStringLiteral(" FROM MOVIMTO M LEFT JOIN ARTICULO A ON M.CodigoArticulo = A.Codigo"
                                 " WHERE M.Numero >= ? AND M.Numero <= ? AND ");
    // The values have to follow the order of the question marks. An empty start gives three (both
    // numbers and the last article); a start of A1 gives four, with A1 third.
    QVariantList valores{m_desde, m_hasta};
    if (desdeArticulo.isEmpty()) {
        sql += QStringLiteral("(M.CodigoArticulo IS NULL OR M.CodigoArticulo <= ?)");
    } else {
        sql += QStringLiteral("M.CodigoArticulo >= ? AND M.CodigoArticulo <= ?");
        valores << desdeArticulo;
    }
    valores << HastaArticulo->Text();
    const TSqlResult r = m_almacen->Conexion().Execute(sql + QStringLiteral(" ORDER BY M.Numero"), valores);
    if (!r.ok) {
        MensajeAviso(r.error);
        return;
    }
    // Five columns made up here come first, then those of kCopiadas in the order of the query. The
    // list fila has to be built in this same order.
    QStringList columnas{"NumeroMovimiento", "NumeroCopias", "DescripcionArticulo", "DescripcionMovimiento",
                         "NombreCuenta"};
    for (const char* n : kCopiadas)
        columnas << QLatin1String(n);
    // One question mark per column: 5 + 21 gives 26 of each.
    const QString insercion = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(m_tabla, columnas.join(QStringLiteral(", ")),
                                       QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    if (r.rows.isEmpty())
        MensajeInformacion(QStringLiteral("No existen datos para listar"));
    // Cleared just before the loop, so an Esc pressed earlier does not stop this run.
    EscapePulsado = false;
    for (const QVector<QVariant>& f : r.rows) {
        // The loop keeps the interface thread busy, so pending events are handled here; otherwise
        // the Esc key would not be noticed until the end.
        QApplication::processEvents(QEventLoop::AllEvents);
        if (EscapePulsado) {
            m_cancelado = true;
            MensajeAviso(QStringLiteral("Proceso cancelado por el usuario"));
            return;
        }
        // TipoMovimiento is entry 3 of kCopiadas, counted from 0, and those columns start at 2,
        // hence index 5.
        const QString codigoTipo = f[5].toString().trimmed();
        const TTipoMovimiento* tipo = BuscarTipoMovimiento(codigoTipo);
        // Only customer and supplier kinds name their account.
        const bool conCuenta = EsTipoCuentaCliente(codigoTipo) || EsTipoCuentaProveedor(codigoTipo);
        // The texts are cut to 30 and 40 characters, the widths declared for DescripcionMovimiento
        // and NombreCuenta. An unknown kind gets an empty description, and the listing goes on.
        QVariantList fila{f[0], m_copias, f[1], tipo ? QString::fromUtf8(tipo->descripcion).left(30) : QString(),
                          conCuenta ? m_almacen->NombreCuentaMovimiento(f[0].toInt()).left(40) : QString()};
        // Starts at 2 because the number and the article's description are already in place.
        for (int i = 2; i < f.size(); ++i)
            fila << f[i];
        const TSqlResult ins = general.Execute(insercion, fila);
        if (!ins.ok) {
            MensajeAviso(ins.error);
            return;
        }
        // Counts only rows that were really inserted, so after a stop it tells how far the run
        // got.
        ++m_listados;
    }
    // Reached only when every row has gone in, so a partial table is not printed.
    ImprimirListado(ImpresoraIncondicional, m_tabla);
}
