/*
 * Fills a temporary table with one row per shipping label and hands it to the print engine. The
 * constructor builds the form and takes over a note range preset by a caller. Listar creates the
 * table, reads notes and lines in a single query and passes the rows to Etiquetas, which works out
 * how many labels each row gives and inserts them. m_etiquetas, reset by Listar, is both the count
 * of labels written and the source of their key, so it runs on across notes. The table lives on
 * the general connection, while the notes are read through the warehouse module's connection.
 */
#include "sales/deliverynotes/TfFACTLEEN.h"
#include "platform/base/Reloj.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "sales/deliverynotes/TfFACTLALB.h"
#include "sales/deliverynotes/TfFACTLALBFilas.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QFormLayout>

#include <cfenv>
#include <cmath>

using namespace filas_listado;

int TfFACTLEEN::EtiquetasAlbaranDesde = 0;
int TfFACTLEEN::EtiquetasAlbaranHasta = 0;
bool TfFACTLEEN::ListadoDirecto = false;

namespace
{
// The order must match the enum below: Etiquetas compares the ItemIndex of the combo with those
// constants.
const QStringList kModos{QStringLiteral("Por Bultos Albarán"), QStringLiteral("Por Bultos Línea"),
                         QStringLiteral("Por Cantidad"), QStringLiteral("Por Cantidad Fija")};
enum { kBultosAlbaran, kBultosLinea, kCantidad, kCantidadFija };

// NumeroEtiqueta stands first because Declaracion is told that the first column is the key.
// Etiquetas fills its map under these names and Insertar puts them in the INSERT as they are, so a
// column renamed here must be renamed there too.
const TColumna kColumnasEtiquetaEnvio[] = {
    {"NumeroEtiqueta", "ftInteger", 0}, {"CodigoImpreso", "ftString", 20}, {"EstacionDestino", "ftString", 40},
    {"Consignatario", "ftString", 40}, {"RazonSocial", "ftString", 100}, {"Direccion", "ftString", 100},
    {"CodigoPostal", "ftString", 20}, {"Poblacion", "ftString", 40}, {"Provincia", "ftString", 40},
    {"Pais", "ftString", 40}, {"Membrete", "ftMemo", 10}, {"CodigoArticulo", "ftString", 30},
    {"CodigoAlternativo", "ftString", 30}, {"Descripcion", "ftMemo", 10}, {"Cantidad", "ftFloat", 0},
    {"NumeroPlano", "ftString", 30}, {"Version", "ftString", 6}, {"NumeroLote", "ftString", 20},
    {"ContadorBultos", "ftFloat", 0}, {"NumeroBultos", "ftFloat", 0}, {"PesoNeto", "ftFloat", 0},
    {"PesoBruto", "ftFloat", 0}, {"TipoPortes", "ftString", 10}, {"NumeroAlbaran", "ftInteger", 0},
    {"LineaAlbaran", "ftSmallint", 0}, {"FechaAlbaran", "ftDateTime", 0}, {"CodigoCliente", "ftInteger", 0},
    {"CodigoTransporte", "ftFloat", 0}, {"NombreTransporte", "ftString", 40}, {"SuPedido", "ftString", 30},
    {"SuLineaPedido", "ftString", 20}, {"FechaPedido", "ftDateTime", 0}, {"NumeroOrden", "ftInteger", 0},
    {"CodigoProveedor", "ftString", 20}, {"NumeroRegistro", "ftInteger", 0}, {"LineaRegistro", "ftSmallint", 0},
    {"CodigoEAN", "ftString", 20}, {"Telefono", "ftString", 40}};
} // namespace

TfFACTLEEN::TfFACTLEEN(QWidget* parent, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLEEN"), Titulo()), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    // The remainder is padded to two digits: 2025 gives "25" and 2005 gives "05", not "5".
    const QString anio = QString::number(Reloj::Hoy().year() % 100).rightJustified(2, QLatin1Char('0'));
    CrearRango(edit, QStringLiteral("1/1/") + anio, QStringLiteral("31/12/") + anio);
    CantidadEtiquetas = new TComboBox(this);
    CantidadEtiquetas->SetName(QStringLiteral("CantidadEtiquetas"));
    CantidadEtiquetas->SetStyle(csDropDownList);
    CantidadEtiquetas->SetItems(kModos);
    CantidadEtiquetas->SetItemIndex(kBultosAlbaran);
    Campos()->addRow(QStringLiteral("Cantidad de Etiquetas"), CantidadEtiquetas);
    edit(NumeroEtiquetas, "NumeroEtiquetas", QStringLiteral("Nº Etiquetas"), QStringLiteral("1"), 9);
    CargarFormatos(&m_almacen->Conexion(), QStringLiteral("Envio"));
    // One number other than 0 is enough to apply the preset. Both are cleared once used, so a
    // window opened later without a preset keeps its default range.
    if (EtiquetasAlbaranDesde != 0 || EtiquetasAlbaranHasta != 0) {
        PonerAlbaranes(EtiquetasAlbaranDesde, EtiquetasAlbaranHasta);
        EtiquetasAlbaranDesde = EtiquetasAlbaranHasta = 0;
    }
    Completar(true);
    // The flag is not cleared here because Listar still passes it to ElegirImpresion; AlCerrar
    // resets it.
    if (ListadoDirecto)
        ListarAlAbrir();
}

int TfFACTLEEN::Entero(double Valor)
{
    // The default rounding mode rounds halves to the even neighbour.
    const int modo = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so the mode is set for this call and
    // put back afterwards. 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(Valor);
    std::fesetround(modo);
    return static_cast<int>(r);
}

bool TfFACTLEEN::DatosCorrectos()
{
    // The checks run from left to right and stop at the first that fails, so the ones after it are
    // not made.
    return TfListadoSeleccion::DatosCorrectos() && NumerosRangoValidos() &&
           EsEnteroValido(NumeroEtiquetas->Text(), QStringLiteral("Cantidad de Etiquetas")) && FechasRangoValidas();
}

void TfFACTLEEN::Listar()
{
    // Cleared before the first early return, so EtiquetasListadas does not report the labels of an
    // earlier run.
    m_etiquetas = 0;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido(), ListadoDirecto);
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // Declared at function level, so it is still alive when ImprimirListado reads the table at the
    // end.
    TTablasListado tablas(ConservarTemporal);
    m_tabla = tablas.Crear(general, Name(), QStringLiteral("Temporal"),
                           Declaracion("Tabla Temporal", kColumnasEtiquetaEnvio, 1, "NumeroEtiqueta"));
    if (m_tabla.isEmpty())
        return;
    // The joins in the query are LEFT joins so that a note without lines, order, carrier or
    // delivery address still comes back; its L_Linea is then null, which Etiquetas tests. The
    // address type is bound in the ON clause for the same reason, and so is the first value of the
    // list. The L_ and X_ prefixes keep joined columns apart from those of A.*, such as
    // NumeroBultos. The order by note and line is what lets Etiquetas recognise a note's first
    // row.
    const TValores v = ValoresRango();
    // Every note with its lines, orders, carrier and telephones in one read.
    const TSqlResult r = m_almacen->Conexion().Execute(
        QStringLiteral(
            "SELECT A.*, L.Linea AS L_Linea, L.CodigoArticulo AS L_Articulo, L.Descripcion AS L_Descripcion, "
            "L.DescripcionAmpliada AS L_Ampliada, L.Cantidad AS L_Cantidad, L.NumeroLote AS L_Lote, L.Version AS L_Version, "
            "L.NumeroRegistro AS L_Registro, L.LineaRegistro AS L_LineaRegistro, L.NumeroBultos AS L_Bultos, "
            "P.SuPedido AS X_SuPedido, P.Fecha AS X_FechaPedido, LP.SuLineaPedido AS X_SuLineaPedido, "
            "LP.NumeroOrden AS X_NumeroOrden, AR.CodigoEAN AS X_EAN, T.Nombre AS X_Transporte, "
            "T.Instrucciones AS X_InstTransporte, C.Telefono AS X_TelCliente, C.CodigoProveedor AS X_Proveedor, "
            "D.Telefono AS X_TelEnvio "
            "FROM ALBARAN A LEFT JOIN LALBARAN L ON L.NumeroAlbaran = A.NumeroAlbaran "
            "LEFT JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
            "LEFT JOIN LPEDIDO LP ON LP.NumeroRegistro = L.NumeroRegistro AND LP.Linea = L.LineaRegistro "
            "LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo LEFT JOIN TRANSPRT T ON T.Codigo = A.CodigoTransporte "
            "LEFT JOIN CLIENTE C ON C.Codigo = A.CodigoCliente LEFT JOIN DIRCCION D ON D.CodigoCliente = A.CodigoCliente "
            "AND D.Tipo = ? AND D.CodigoDireccion = A.CodigoDireccionEnvio "
            "WHERE A.NumeroAlbaran >= ? AND A.NumeroAlbaran <= ? AND A.Fecha >= ? AND A.Fecha <= ? "
            "AND A.CodigoCliente >= ? AND A.CodigoCliente <= ? ORDER BY A.NumeroAlbaran, L.Linea"),
        {QStringLiteral("Envio"), v.DesdeAlbaran, v.HastaAlbaran, v.DesdeFecha, v.HastaFecha, v.DesdeCliente,
         v.HastaCliente});
    if (!r.ok) {
        MensajeAviso(r.error);
        return;
    }
    QList<QVariantMap> filas;
    for (int i = 0; i < r.rows.size(); ++i)
        filas << Fila(r, i);
    // Reset just before the loop; a flag left over from an earlier Escape would stop it at the
    // first row.
    EscapePulsado = false;
    // Escape cancels the printing only if no label was written yet. Stopped after 12 labels, those
    // 12 are still printed. An empty range is not a cancel, so it goes on to ImprimirListado with
    // an empty table.
    if (!Etiquetas(general, filas) && EscapePulsado && m_etiquetas == 0)
        return;
    ImprimirListado(ImpresoraIncondicional, m_tabla);
}

// Writes the labels of the rows read (one row per note and line); false when Escape stopped it.
bool TfFACTLEEN::Etiquetas(TSqlConnection& General, const QList<QVariantMap>& Filas)
{
    const int modo = CantidadEtiquetas->ItemIndex();
    const bool porLinea = modo == kBultosLinea || modo == kCantidad;
    // Used by the fixed mode only. A text that is not a number, or a number below 1, counts as 1.
    int fija = 1;
    if (!rutinas::LeerEntero(NumeroEtiquetas->Text(), fija) || fija < 1)
        fija = 1;
    const QString separador = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CaracterSeparadorCRLF")) : QString();
    const QString formato = FormatoElegido();
    int anterior = -1;
    for (const QVariantMap& f : Filas) {
        // Lets a waiting key press be handled, so that Escape can take effect. This happens once
        // per row, so the labels of a row already begun are all written.
        QApplication::processEvents(QEventLoop::AllEvents);
        if (EscapePulsado)
            return false;
        // The namespace is spelled out because inside the class the plain name finds
        // TfFACTLEEN::Entero(double), which hides the one that reads a column.
        const int albaran = filas_listado::Entero(f, "NumeroAlbaran");
        // A note with three lines arrives as three rows: the note modes use the first, the line
        // modes all three.
        if (porLinea ? Nulo(f, "L_Linea") : albaran == anterior)
            continue; // lines of the note modes after the first, notes without lines in the line modes
        anterior = albaran;
        int n = 1;
        double bultos = 0;
        switch (modo) {
        case kBultosAlbaran:
            // A note with no package count still gets one label.
            n = qMax(1, Entero(Numero(f, "NumeroBultos")));
            bultos = n;
            break;
        case kBultosLinea:
            // No minimum is applied here: a line with 0 packages gets no labels.
            n = Entero(Numero(f, "L_Bultos"));
            bultos = n;
            break;
        case kCantidad:
            // A quantity of 2.5 gives 2 labels, and 0.3 rounds to 0 and is raised to 1.
            n = qMax(1, Entero(Numero(f, "L_Cantidad")));
            bultos = n;
            break;
        default:
            // The number of labels and the printed total are independent here: 5 fixed labels of a
            // note with 2 packages count from 1 to 5 and show 2 as the total.
            n = fija;
            bultos = Entero(Numero(f, "NumeroBultos"));
        }
        // A new map for each row, so columns that this row does not fill cannot keep the values of
        // the previous one.
        QVariantMap e;
        // A format named in the carrier's instructions wins over the one chosen in the window, so
        // a single listing can mix formats from label to label.
        const QString formatoTransporte = ValorClave(QStringLiteral("ImpresoEtiquetaEnvio"), Texto(f, "X_InstTransporte"));
        e[QStringLiteral("CodigoImpreso")] = formatoTransporte.isEmpty() ? formato : formatoTransporte;
        e[QStringLiteral("EstacionDestino")] = Texto(f, "Poblacion");
        e[QStringLiteral("Consignatario")] = Texto(f, "Nombre");
        for (const char* c : {"RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais", "TipoPortes"})
            e[QLatin1String(c)] = Texto(f, c);
        e[QStringLiteral("Membrete")] = TfFACTLALB::Membrete(
            LineasDireccion(f),
            separador);
        // The telephone of the delivery address comes first; the customer's is used when that one
        // is empty.
        const QString telefono = Texto(f, "X_TelEnvio");
        e[QStringLiteral("Telefono")] = telefono.isEmpty() ? Texto(f, "X_TelCliente") : telefono;
        e[QStringLiteral("PesoNeto")] = Numero(f, "PesoNeto");
        e[QStringLiteral("PesoBruto")] = Numero(f, "PesoBruto");
        e[QStringLiteral("NumeroAlbaran")] = albaran;
        e[QStringLiteral("FechaAlbaran")] = Valor(f, "Fecha");
        e[QStringLiteral("CodigoCliente")] = filas_listado::Entero(f, "CodigoCliente");
        e[QStringLiteral("CodigoTransporte")] = Numero(f, "CodigoTransporte");
        e[QStringLiteral("NombreTransporte")] = Texto(f, "X_Transporte");
        e[QStringLiteral("NumeroBultos")] = bultos;
        // The article of the line (the note's first line in the note modes).
        if (!Nulo(f, "L_Linea")) {
            const QString articulo = Texto(f, "L_Articulo");
            e[QStringLiteral("CodigoArticulo")] = articulo;
            e[QStringLiteral("Descripcion")] = Texto(f, "L_Descripcion") + kCRLF + Texto(f, "L_Ampliada");
            e[QStringLiteral("NumeroRegistro")] = filas_listado::Entero(f, "L_Registro");
            e[QStringLiteral("SuPedido")] = Texto(f, "X_SuPedido");
            e[QStringLiteral("FechaPedido")] = Valor(f, "X_FechaPedido");
            if (m_almacen && !articulo.isEmpty()) {
                const QVariantList v = m_almacen
                                           ->MirarEspecificacionCliente(filas_listado::Entero(f, "CodigoCliente"),
                                                                        articulo, QStringLiteral("CodigoAlternativo"))
                                           .toList();
                // Without a customer code for the article the key is never added, and the INSERT
                // leaves the column out.
                if (!v.isEmpty() && !v[0].isNull())
                    e[QStringLiteral("CodigoAlternativo")] = v[0].toString();
            }
            // A label per package of the note stands for the whole note, so the quantity, batch
            // and line number of its first line are left out. The fixed mode does print them.
            if (modo != kBultosAlbaran) {
                e[QStringLiteral("Cantidad")] = Numero(f, "L_Cantidad");
                e[QStringLiteral("NumeroLote")] = Texto(f, "L_Lote");
                e[QStringLiteral("Version")] = Texto(f, "L_Version");
                e[QStringLiteral("LineaAlbaran")] = filas_listado::Entero(f, "L_Linea");
                e[QStringLiteral("LineaRegistro")] = filas_listado::Entero(f, "L_LineaRegistro");
                e[QStringLiteral("CodigoEAN")] = Texto(f, "X_EAN");
            }
            if (modo == kBultosLinea) {
                e[QStringLiteral("SuLineaPedido")] = Texto(f, "X_SuLineaPedido");
                e[QStringLiteral("NumeroOrden")] = filas_listado::Entero(f, "X_NumeroOrden");
                e[QStringLiteral("CodigoProveedor")] = Texto(f, "X_Proveedor");
            }
        }
        // The key moves on only after a successful insert, so a failed row's number is used again
        // by the next. ContadorBultos starts at 1 for each row: in the note package mode, notes of
        // 2 and 3 packages give keys 1 to 5 and counters 1, 2, 1, 2, 3.
        for (int k = 1; k <= n; ++k) {
            e[QStringLiteral("NumeroEtiqueta")] = m_etiquetas + 1;
            e[QStringLiteral("ContadorBultos")] = k;
            if (Insertar(General, m_tabla, e))
                ++m_etiquetas;
        }
    }
    return true;
}
