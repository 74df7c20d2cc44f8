/*
 * Fills a temporary table with packing labels for a range of delivery notes, per container, per
 * package or per article, and prints it. Listar resets the counters, creates the table and calls
 * EtiquetasAlbaran for each note. That method walks the note's packing rows in order, decides
 * where a group ends and passes the quantities and weights of the level to Agregar, which adds the
 * data of note, line and order and inserts the copies. The counters m_numero, m_ordinal and
 * m_etiquetas run on through all the notes of one listing. A caller may preset the range and the
 * level in static members before it creates the window.
 */
#include "sales/deliverynotes/TfFACTLETQ.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/deliverynotes/TfFACTLALBFilas.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <tuple>

const QString TfFACTLETQ::kTipoDocumento = QStringLiteral("Etiqueta Envio");
int TfFACTLETQ::DesdeAlbaranPreset = 0;
int TfFACTLETQ::HastaAlbaranPreset = 0;
bool TfFACTLETQ::PorContenedorPreset = false;
bool TfFACTLETQ::PorEnvasePreset = false;
bool TfFACTLETQ::PorArticuloPreset = false;

namespace
{
// The names are also the keys of the map that Agregar builds, so both must change together. The
// first column is the key, as the 1 passed to Declaracion says.
const filas_listado::TColumna kColumnasEtiquetaEmpaque[] = {
    {"NumeroEtiqueta", "ftInteger", 0},       {"EstacionDestino", "ftString", 40}, {"Consignatario", "ftString", 40},
    {"RazonSocial", "ftString", 100},         {"Direccion", "ftString", 40},       {"CodigoPostal", "ftString", 20},
    {"Poblacion", "ftString", 40},            {"Provincia", "ftString", 40},       {"Pais", "ftString", 40},
    {"CodigoArticulo", "ftString", 40},       {"CodigoAlternativo", "ftString", 40}, {"Descripcion", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0},               {"NumeroPlano", "ftString", 30},     {"Version", "ftString", 6},
    {"NumeroLote", "ftString", 20},           {"ContadorBultos", "ftFloat", 0},    {"NumeroBultos", "ftFloat", 0},
    {"PesoNeto", "ftFloat", 0},               {"PesoBruto", "ftFloat", 0},         {"TipoPortes", "ftString", 10},
    {"NumeroAlbaran", "ftInteger", 0},        {"LineaAlbaran", "ftSmallInt", 0},   {"FechaAlbaran", "ftDateTime", 0},
    {"CodigoCliente", "ftInteger", 0},        {"CodigoTransporte", "ftFloat", 0},  {"NombreTransporte", "ftString", 40},
    {"SuPedido", "ftString", 30},             {"SuLineaPedido", "ftString", 20},   {"FechaPedido", "ftDateTime", 0},
    {"NumeroOrden", "ftInteger", 0},          {"CodigoProveedor", "ftString", 20}, {"FechaEntregaPrevista", "ftDateTime", 0}};

// A missing or null column reads as 0. The lookup is by exact name, upper and lower case included.
double N(const QVariantMap& f, const char* c)
{
    return f.value(QString::fromLatin1(c)).toDouble();
}
} // namespace

TfFACTLETQ::TfFACTLETQ(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLETQ"), Titulo())
{
    // May be null: Agregar tests it and then leaves out the customer's own article code.
    m_almacen = MDAlmacen();
    const QString anyo = Reloj::Hoy().toString(QStringLiteral("yy"));
    CrearRango(Rango(), QStringLiteral("1/1/") + anyo, QStringLiteral("31/12/") + anyo);
    CrearFormatoImpreso();
    auto* opciones = new QGroupBox(QStringLiteral("Opciones"), this);
    auto* botones = new QVBoxLayout(opciones);
    // Each entry holds the address of a member pointer, so the loop sets PorContenedor, PorEnvase
    // and PorArticulo themselves. The order of the entries is the order on screen.
    for (auto [boton, nombre, titulo] : {std::tuple{&PorContenedor, "PorContenedor", "Por Contenedor"},
                                         std::tuple{&PorEnvase, "PorEnvase", "Por Envase"},
                                         std::tuple{&PorArticulo, "PorArticulo", "Por Articulo"}}) {
        *boton = new QRadioButton(QString::fromLatin1(titulo), opciones);
        (*boton)->setObjectName(QString::fromLatin1(nombre));
        botones->addWidget(*boton);
    }
    // Radio buttons with the same parent exclude each other, so one is checked from here on.
    // EtiquetasAlbaran relies on it: neither container nor package means article.
    PorContenedor->setChecked(true);
    Campos()->addRow(opciones);
    CargarFormatos(fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion() : nullptr, kTipoDocumento);
    Completar(false);
    // The level presets are looked at only when a note number is preset too; otherwise the window
    // opens per container.
    if (DesdeAlbaranPreset != 0 || HastaAlbaranPreset != 0) {
        PonerAlbaranes(DesdeAlbaranPreset, HastaAlbaranPreset);
        // One of the three is checked; the others follow.
        if (PorEnvasePreset)
            PorEnvase->setChecked(true);
        else if (PorArticuloPreset)
            PorArticulo->setChecked(true);
        else
            PorContenedor->setChecked(true);
        // Cleared once used, so the next window does not open with this range.
        DesdeAlbaranPreset = HastaAlbaranPreset = 0;
    }
}

// A missing format is said, and the ranges are still checked.
bool TfFACTLETQ::DatosCorrectos()
{
    // The result is kept and tested last: at the head of the chain, a false value would skip both
    // range checks. A wrong number range still skips the date check.
    const bool ok = TfListadoSeleccion::DatosCorrectos();
    return NumerosRangoValidos() && FechasRangoValidas() && ok;
}

void TfFACTLETQ::Listar()
{
    ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido());
    m_etiquetas = 0;
    // m_numero is the next free key and m_ordinal the number of the last container or package
    // labelled. Neither is reset between notes: if the first note has 2 labelled containers, the
    // second note's first one is number 3.
    m_numero = 1;
    m_ordinal = 0;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral || !fGENEINIC->Database)
        return;
    // Two connections: the labels are written to the general database, while notes, packing rows
    // and master data are read from the company's.
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TSqlConnection& empresa = fGENEINIC->Database->Conexion();
    // Stays alive until Listar returns, and so until after ImprimirListado has been called with
    // the table's name.
    TTablasListado tablas(ConservarTemporal);
    m_tabla = tablas.Crear(general, Name(), QStringLiteral("Temporal"),
                           filas_listado::Declaracion("Tabla Temporal", kColumnasEtiquetaEmpaque, 1, "NumeroEtiqueta"));
    if (m_tabla.isEmpty())
        return;
    const TValores v = ValoresRango();
    const TSqlResult albaranes = empresa.Execute(
        QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran >= ? AND NumeroAlbaran <= ? AND CodigoCliente >= ? "
                       "AND CodigoCliente <= ? AND Fecha >= ? AND Fecha <= ? ORDER BY NumeroAlbaran"),
        {v.DesdeAlbaran, v.HastaAlbaran, v.DesdeCliente, v.HastaCliente, v.DesdeFecha, v.HastaFecha});
    for (const QVariantMap& albaran : FilasComoMapas(albaranes))
        EtiquetasAlbaran(general, empresa, albaran);
    ImprimirListado(ImpresoraIncondicional, m_tabla);
}

// The labels of one note's packing rows at the level chosen; rows of lines that no longer
// exist are left out.
void TfFACTLETQ::EtiquetasAlbaran(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& Albaran)
{
    const QVariant numero = Albaran.value(QStringLiteral("NumeroAlbaran"));
    QList<QVariantMap> filas, lineas;
    // The sort order matters: the group ends below are found by comparing neighbouring rows, so
    // the rows of a container, and of a package inside it, must be together.
    for (const QVariantMap& p : FilasComoMapas(Empresa.Execute(
             QStringLiteral(
                 "SELECT * FROM LPACKING WHERE NumeroAlbaran = ? ORDER BY NumeroAlbaran, "
                 "NumeroEnvaseContenedor, NumeroEnvase, LineaAlbaran"),
             {numero}))) {
        const QVariantMap l = LeerFilaMapa(Empresa, QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea = ?"),
                                           {numero, p.value(QStringLiteral("LineaAlbaran"))});
        // Dropped before the groups are formed, so the last row that remains closes its container
        // or package even if a dropped row came after it. The quantity and weight of a dropped row
        // are not added up.
        if (l.isEmpty())
            continue;
        // The two lists grow together, so lineas[i] is the note line of filas[i].
        filas << p;
        lineas << l;
    }
    const auto entero = [](const QVariantMap& f, const char* c) { return f.value(QString::fromLatin1(c)).toInt(); };
    double neto = 0, cantidad = 0;
    for (int i = 0; i < filas.size(); ++i) {
        const QVariantMap& p = filas[i];
        const bool ultima = i + 1 == filas.size();
        // The test for the last row comes first and keeps filas[i + 1] inside the list.
        const bool finContenedor =
            ultima || entero(filas[i + 1], "NumeroEnvaseContenedor") != entero(p, "NumeroEnvaseContenedor");
        // The end of a container also ends the package, because package numbers may repeat in the
        // next container: package 1 of container 1 followed by package 1 of container 2 are two
        // packages. It also covers the last row, where there is no next one to read.
        const bool finEnvase = finContenedor || entero(filas[i + 1], "NumeroEnvase") != entero(p, "NumeroEnvase");
        if (PorContenedor->isChecked()) {
            // Net weight and quantity are summed over the container: rows of 10 and 5 units give
            // one label with 15. The gross weight is not summed but taken from the row that closes
            // the container.
            neto += N(p, "PesoNeto");
            cantidad += N(p, "Cantidad");
            if (finContenedor) {
                // A container with no copies asked for gets no label and takes no ordinal.
                if (entero(p, "CantidadEtiqContenedor") > 0) {
                    ++m_ordinal;
                    // Counts the containers in the stored packing rows, not the labels, so
                    // containers without copies are part of the total.
                    const int total = LeerFilaMapa(Empresa,
                                                   QStringLiteral("SELECT COUNT(DISTINCT(NumeroEnvaseContenedor)) AS Total "
                                                                  "FROM LPACKING WHERE NumeroAlbaran = ?"),
                                                   {numero})
                                          .value(QStringLiteral("Total"))
                                          .toInt();
                    Agregar(General, Empresa, Albaran, lineas[i], entero(p, "CantidadEtiqContenedor"),
                            {{"Cantidad", cantidad}, {"PesoNeto", neto}, {"PesoBruto", N(p, "PesoBrutoConContenedor")},
                             {"NumeroBultos", total}});
                }
                // Outside the test for copies on purpose: a container without labels must not pass
                // its sums on to the next.
                neto = cantidad = 0;
            }
        } else if (PorEnvase->isChecked()) {
            if (finEnvase && entero(p, "CantidadEtiqEnvase") > 0) {
                ++m_ordinal;
                Agregar(General, Empresa, Albaran, lineas[i], entero(p, "CantidadEtiqEnvase"),
                        {{"Cantidad", N(p, "Cantidad")}, {"PesoNeto", N(p, "PesoNeto")},
                         {"PesoBruto", N(p, "PesoBrutoConEnvase")},
                         {"NumeroBultos", std::trunc(N(Albaran, "NumeroBultos"))}});
            }
        } else if (entero(p, "CantidadEtiqArticulo") > 0) {
            const QVariantMap articulo = LeerFilaMapa(Empresa, QStringLiteral("SELECT MasaNeta FROM ARTICULO WHERE Codigo = ?"),
                                                      {lineas[i].value(QStringLiteral("CodigoArticulo"))});
            // Without the article there is no weight to print, so the row gets no label.
            if (articulo.isEmpty())
                continue;
            const double masa = N(articulo, "MasaNeta");
            // Each label stands for a single unit, so quantity and package total are 1 and the
            // article's unit mass serves as both net and gross weight.
            Agregar(General, Empresa, Albaran, lineas[i], entero(p, "CantidadEtiqArticulo"),
                    {{"Cantidad", 1}, {"PesoNeto", masa}, {"PesoBruto", masa}, {"NumeroBultos", 1}});
        }
    }
}

// Copies labels of one level; a label that cannot be written is left out.
void TfFACTLETQ::Agregar(TSqlConnection& General, TSqlConnection& Empresa, const QVariantMap& a, const QVariantMap& l,
                         int Copias, const QVariantMap& Nivel)
{
    // Starts from the quantity, weights and package total of the level. None of these four names
    // may be added to the columns copied from the note below, or the note's value would replace
    // the level's.
    QVariantMap e = Nivel;
    e["EstacionDestino"] = a.value("Poblacion");
    e["Consignatario"] = a.value("Nombre");
    for (const char* c : {"RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais", "TipoPortes",
                          "NumeroAlbaran", "CodigoCliente", "CodigoTransporte", "SuPedido"})
        e[QString::fromLatin1(c)] = a.value(QString::fromLatin1(c));
    e["FechaAlbaran"] = a.value("Fecha");
    // A carrier that is not found leaves the name empty; the label is still written.
    e["NombreTransporte"] =
        LeerFilaMapa(Empresa, QStringLiteral("SELECT Nombre FROM TRANSPRT WHERE Codigo = ?"), {a.value("CodigoTransporte")})
            .value("Nombre");
    const QVariantMap cliente =
        LeerFilaMapa(Empresa, QStringLiteral("SELECT CodigoProveedor FROM CLIENTE WHERE Codigo = ?"), {a.value("CodigoCliente")});
    e["CodigoProveedor"] = cliente.value("CodigoProveedor");
    const QString articulo = TextoFila(l, "CodigoArticulo");
    e["CodigoArticulo"] = articulo;
    e["LineaAlbaran"] = l.value("Linea");
    e["Descripcion"] = TextoFila(l, "Descripcion") + QStringLiteral("\r\n") + TextoFila(l, "DescripcionAmpliada");
    e["Version"] = l.value("Version");
    e["NumeroLote"] = l.value("NumeroLote");
    // Copies share this number and differ only in NumeroEtiqueta, so three copies for the second
    // container all carry 2.
    e["ContadorBultos"] = m_ordinal;
    // The customer's code is looked up only for articles that exist in ARTICULO, so a line with a
    // free or deleted code skips it.
    if (m_almacen &&
        !LeerFilaMapa(Empresa, QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"), {articulo}).isEmpty()) {
        const QVariantList v =
            m_almacen->MirarEspecificacionCliente(a.value("CodigoCliente").toInt(), articulo, QStringLiteral("CodigoAlternativo"))
                .toList();
        if (!v.isEmpty())
            e["CodigoAlternativo"] = v[0].toString();
    }
    const QVariantMap pedido = LeerFilaMapa(
        Empresa,
        QStringLiteral("SELECT LP.SuLineaPedido, P.Fecha, LP.NumeroOrden, LP.FechaEntrega FROM LPEDIDO LP INNER JOIN "
                       "PEDIDO P ON P.NumeroRegistro = LP.NumeroRegistro WHERE LP.NumeroRegistro = ? AND LP.Linea = ?"),
        {l.value("NumeroRegistro"), l.value("LineaRegistro")});
    // A line that comes from no order, or whose order line is gone, leaves these four columns out
    // of the row.
    if (!pedido.isEmpty()) {
        e["SuLineaPedido"] = pedido.value("SuLineaPedido");
        e["FechaPedido"] = pedido.value("Fecha");
        e["NumeroOrden"] = pedido.value("NumeroOrden");
        e["FechaEntregaPrevista"] = pedido.value("FechaEntrega");
    }
    // The number advances only when the row was written, so keys stay consecutive: 3 copies
    // starting at 8 take 8, 9 and 10, and if one insert fails the next copy tries the same number.
    // Copias of 0 or less writes nothing.
    for (int k = 0; k < Copias; ++k) {
        e["NumeroEtiqueta"] = m_numero;
        QString error;
        if (InsertarFilaTabla(General, m_tabla, e, error)) {
            ++m_numero;
            ++m_etiquetas;
        }
    }
}
