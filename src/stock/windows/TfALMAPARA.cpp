/*
 * Builds the parameter editor from the table of control descriptions in kControles and keeps four
 * warehouse picks in step with the per-warehouse stock switch. The constructor makes the lookup
 * tables first, then the controls, and opens the record last. While m_abriendo is set, the switch
 * handler only enables or disables the picks; after that a change of the switch also writes to the
 * record. The overrides supply the base window with the lookup sources, the default row and the
 * reread of the stock module.
 */
#include "stock/windows/TfALMAPARA.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/DatosIniciales.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "stock/ParametrosAlmacen.h"
#include "stock/TMDAlmacen.h"

#include <iterator>

namespace
{
using enum TTipoControlParametro;

// Choices are parted by bars. EditControlAlmacenesChange compares with the exact text SI, so the
// spelling here matters.
const char* const kSINO = "SI|NO";

const char* const kFormulas =
    "Stock + Pte.Fabricar|Stock + Pte.Fabricar + Pte.Recibir|Stock + Pte.Fabricar - Pte.Enviar|"
    "Stock + Pte.Fabricar - Res.Fabricar|Stock + Pte.Fabricar + Pte.Recibir - Pte.Enviar|"
    "Stock + Pte.Fabricar + Pte.Recibir - Res.Fabricar|Stock + Pte.Fabricar - Pte.Enviar - Res.Fabricar|"
    "Stock + Pte.Fabricar + Pte.Recibir - Pte.Enviar - Res.Fabricar|Stock + Pte.Recibir|"
    "Stock + Pte.Recibir - Pte.Enviar|Stock + Pte.Recibir - Res.Fabricar|"
    "Stock + Pte.Recibir - Pte.Enviar - Res.Fabricar|Stock - Pte.Enviar|"
    "Stock - Pte.Enviar - Res.Fabricar|Stock - Res.Fabricar|Stock";

// Each entry gives page, column, label, control kind and choices; members left out take their
// defaults. Every column in kAlmacenesControlados needs an entry here, because its control is
// fetched by name and used without a null check.
const TControlParametro kControles[] = {
    {"General", "ControlAlmacenes", "Control Almacenes", Lista, kSINO},
    {"General", "ControlNumeroLote", "Control Número Lote", Lista, kSINO},
    {"General", "PrefijoNLote", "Contador N.Lote Movimientos Entrada", ListaEditable,
     "DOC|DOC:6|DOC:4|DOC:0|DOC/LIN|DOC:6/LIN|DOC:4/LIN|"},
    {"General", "ContadorNLote", "+"},
    {"General", "ControlVersion", "Control Versión", Lista, kSINO},
    {"General", "AlmacenProduccion", "Almacén C. de Producción", Busqueda},
    {"General", "AlmacenFabricacion", "Almacén de Fabricación", Busqueda},
    {"General", "MontajeAutomatico", "Montaje Automático", Lista, "SI|NO|AUTO"},
    {"General", "AlmacenSalida", "Almacén de Salida", Busqueda},
    {"General", "CalcularCodigoEAN", "Calcular Código EAN", Lista, kSINO},
    {"General", "ComposicionDisponible", "Composición Cálculo del Disponible", Lista, kFormulas},
    {"General", "AlertaStockArticulo", "Alerta Stock Artículos", Lista,
     "Ninguna|Sin Stock|Bajo Minimo|Punto Pedido"},
    {"General", "ControlUbicaciones", "Control Ubicaciones", Lista, kSINO},
    {"General", "UbicacionEntrada", "Ubicación de Entrada", Busqueda},
    {"General", "UbicacionSalida", "Ubicación de Salida", Busqueda},
    {"General", "AlmacenCalidad", "Almacén de Calidad", Busqueda},
    {"General", "AlmacenEntrada", "Almacén de Entrada", Busqueda},
    {"Tarifas", "RecalculoTarifaAuto", "Recálculo de Tarifas Automático", Casilla},
    {"Tarifas", "TipoPrecioRecalculoTarifa", "Tipo Precio Recálculo Tarifas", Lista,
     "Precio Medio|Precio Compra|Precio Standard"},
    {"Tarifas", "PorcentajeMargenTarifa", "% Margen por Defecto"},
};

// The warehouses that only make sense when stock is kept per warehouse.
const char* const kAlmacenesControlados[] = {"AlmacenProduccion", "AlmacenFabricacion",
                                             "AlmacenCalidad", "AlmacenSalida"};
} // namespace

void TfALMAPARA::CrearRegistroSiVacio(TSqlConnection& Conexion)
{
    CrearRegistroInicialSiVacio(Conexion, QStringLiteral("PARAALMA"), ValoresParametrosAlmacenPorDefecto());
}

TfALMAPARA::TfALMAPARA(QWidget* parent)
    : TVentanaParametros(parent, QStringLiteral("fALMAPARA"), QStringLiteral("Parámetros de Almacén"),
                         QStringLiteral("dbo.PARAALMA"))
{
    // Both sources have to exist before a lookup control is configured, since ConfigurarBusqueda
    // hands one of them to it.
    DataSourceAlmacenes = CrearTablaBusqueda(QStringLiteral("Almacenes"), QStringLiteral("dbo.NALMACEN"), Almacenes);
    DataSourceUbicaciones =
        CrearTablaBusqueda(QStringLiteral("Ubicaciones"), QStringLiteral("dbo.UBICCION"), Ubicaciones);
    // Called from this body and not from the base constructor, so virtual calls made on the way
    // reach the overrides of this class.
    ConstruirPaginas(kControles, int(std::size(kControles)),
                     {QStringLiteral("General"), QStringLiteral("Tarifas")});
    // The cast is unchecked: ControlAlmacenes has to remain a Lista entry in kControles.
    EditControlAlmacenes = static_cast<TDBComboBox*>(Control(QStringLiteral("ControlAlmacenes")));
    // Connected before the record is opened. m_abriendo starts as true, so a text change caused by
    // the loading does not put the record into edit mode.
    connect(EditControlAlmacenes, &QComboBox::currentTextChanged, this,
            [this] { EditControlAlmacenesChange(); });
    AbrirRegistro();
    // The explicit call is needed because currentTextChanged is silent when the loaded text equals
    // the one already shown; without it the four picks could keep the wrong enabled state.
    m_abriendo = true;
    EditControlAlmacenesChange();
    m_abriendo = false;
    TerminarCreacion();
}

TfALMAPARA::~TfALMAPARA()
{
    // The combo box can outlive this body, and a late text change would then run the handler on a
    // window already partly destroyed.
    if (EditControlAlmacenes)
        disconnect(EditControlAlmacenes, nullptr, this, nullptr);
    DataSourceAlmacenes->SetDataSet(nullptr);
    DataSourceUbicaciones->SetDataSet(nullptr);
}

// The two locations pick from the warehouse locations, every other pick from the warehouses.
void TfALMAPARA::ConfigurarBusqueda(const QString& Columna, TDBLookupComboBox* Control)
{
    // For example, UbicacionEntrada lists UBICCION by Ubicacion and Descripcion, while
    // AlmacenSalida lists NALMACEN by Codigo and Nombre. A new location column has to keep the
    // prefix to get the right list.
    const bool ubicacion = Columna.startsWith(QLatin1String("Ubicacion"));
    Control->SetListSource(ubicacion ? DataSourceUbicaciones : DataSourceAlmacenes);
    Control->KeyField = ubicacion ? QStringLiteral("Ubicacion") : QStringLiteral("Codigo");
    Control->ListField = ubicacion ? QStringLiteral("Descripcion") : QStringLiteral("Nombre");
}

void TfALMAPARA::CrearRegistroPorDefecto(TSqlConnection& Conexion)
{
    CrearRegistroSiVacio(Conexion);
}

// The production, manufacturing, quality and exit warehouses are chosen only while stock is
// kept per warehouse; switching the control while editing starts them again from the first
// warehouse (or empty).
void TfALMAPARA::EditControlAlmacenesChange(QObject*)
{
    const bool porAlmacen = EditControlAlmacenes->currentText() == QLatin1String("SI");
    for (const char* columna : kAlmacenesControlados)
        Control(QString::fromLatin1(columna))->setEnabled(porAlmacen);
    // From here on the record is changed, which needs an open table with a row and a change that
    // does not come from the opening.
    if (m_abriendo || !Table1->Active() || Table1->DataSet()->IsEmpty())
        return;
    // Stays empty when the switch is not SI or there is no warehouse to take.
    QString primero;
    if (porAlmacen && Almacenes->Active() && !Almacenes->DataSet()->IsEmpty()) {
        Almacenes->First();
        primero = Almacenes->FieldByName(QStringLiteral("Codigo"))->AsString();
    }
    if (!EnEdicion())
        Table1->Edit();
    // Earlier picks are overwritten, not remembered: going from SI to NO empties all four, and
    // back to SI puts the first code, say 01, in each of them.
    for (const char* columna : kAlmacenesControlados)
        Table1->FieldByName(QString::fromLatin1(columna))->SetAsString(primero);
}

void TfALMAPARA::ReleerParametros()
{
    // Without a stock module there is nothing holding old parameters, so nothing is done.
    if (TMDAlmacen* almacen = MDAlmacen())
        almacen->RefrescarParametros();
}
