// The quote window's line grid beyond its editing: its pop-up menu (the line's cost taken again
// from its routing, the saved layout of the grid given up, the multiple selection of lines, the
// launch of the selected lines into an order and manufacturing orders) and the version pick
// list of the current line's article.
#include "sales/quotes/windows/TfOCLIOFER.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DBGrid.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/quotes/LanzamientoOferta.h"
#include "sales/quotes/LineasOferta.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/ReglasArticulo.h"
#include "stock/TMDAlmacen.h"

#include <algorithm>

void TfOCLIOFER::CrearMenuLineas()
{
    auto* menu = new TPopupMenu(this);
    menu->setObjectName(QStringLiteral("MenuLineas"));
    const auto item = [&](const char* Nombre, const char* Texto, const std::function<void()>& Accion) {
        auto* i = new TMenuItem(this, QString::fromUtf8(Texto));
        i->SetName(QString::fromLatin1(Nombre));
        i->OnClick = [Accion](QObject*) { Accion(); };
        menu->Items()->Add(i);
        return i;
    };
    ActualizarPrecioCosto1 = item("ActualizarPrecioCosto1", "Actualizar el Precio Costo de la Línea",
                                  [this] { ActualizarPrecioCosto1Click(); });
    RestaurarConfiguracionRejilla1 = item("RestaurarConfiguracionRejilla1", "Restaurar Configuración Rejilla",
                                          [this] { RestaurarConfiguracionRejilla1Click(); });
    // Ctrl+S is the framework's key for every grid; the entry says so.
    SeleccionMultiple1 = item("SeleccionMultiple1", "Activar/Desactivar la Selección Múltiple de Líneas\tCtrl+S",
                              [this] { SeleccionMultiple1Click(); });
    LanzarPedidoOrdenes1 =
        item("LanzarPedidoOrdenes1", "Lanzar Pedido y Órdenes de Fabricación de las Líneas Seleccionadas",
             [this] { LanzarPedidoYOdenesClick(); });
    DBGrid1->SetPopupMenu(menu);
    ConservarConfiguracionRejillaLineas();
}

void TfOCLIOFER::RestaurarConfiguracionRejilla1Click(QObject*)
{
    RestaurarConfiguracionRejillaLineas();
}

void TfOCLIOFER::SeleccionMultiple1Click(QObject*)
{
    DBGrid1->SetOptions(DBGrid1->Options() ^ dgMultiSelect);
}

QList<int> TfOCLIOFER::LineasLanzamiento()
{
    QList<int> lineas;
    if (!Table2->Active() || Table2->IsEmpty())
        return lineas;
    if ((DBGrid1->Options() & dgMultiSelect) && DBGrid1->selectionModel()) {
        // The rows as the grid shows them, whatever the order they were picked in; read from
        // the view, so that the grid keeps its selection and its current line.
        QList<int> filas;
        for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
            filas << i.row();
        std::sort(filas.begin(), filas.end());
        for (int fila : filas)
            lineas << ValorLinea(fila, QStringLiteral("Linea")).toInt();
    }
    if (lineas.isEmpty())
        lineas << LineaActual();
    return lineas;
}

void TfOCLIOFER::LanzarPedidoYOdenesClick(QObject*)
{
    const int numero = OfertaActual();
    if (numero == 0 || Estado() != TEstadoMaestro::Consulta || EditandoLinea() || !ServicioProduccion().LanzarOrden)
        return;
    const QList<int> lineas = LineasLanzamiento();
    if (lineas.isEmpty())
        return;
    TLanzamientoOferta lanzamiento(BaseDatosPrograma(), *m_ofertas, *m_pedidos);
    TResultadoLanzamientoOferta r;
    if (!lanzamiento.Lanzar(numero, lineas, RespuestasLanzamiento, r))
        return;
    if (ModuloDatos)
        for (const auto& [titulo, texto] : r.TextosAviso)
            ModuloDatos->MostrarAviso(titulo, texto);
    if (!r.Avisos.isEmpty())
        MensajeAviso(r.Avisos.join(QStringLiteral("\r\n")));
    Table1->Refresh();
    ReabrirLineas(LineaActual());
    // The orders launched, first to last, in production's document listing.
    const QString listado = QStringLiteral("Listado de Documentos de Orden de Fabricación");
    if (r.OrdenesLanzadas.isEmpty() ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, listado)))
        return;
    MostrarVentanaOferta(QStringLiteral("TfPRODLDOF"), {{QStringLiteral("NumeroOferta"), numero},
                                                        {QStringLiteral("DesdeNumeroOrden"), r.OrdenesLanzadas.first()},
                                                        {QStringLiteral("HastaNumeroOrden"), r.OrdenesLanzadas.last()}});
}

// The cost of a line priced from its routing, taken again from the routing as it now costs;
// the sale price follows by the line rules when the line is saved.
void TfOCLIOFER::ActualizarPrecioCosto1Click(QObject*)
{
    if (!Table2->Active() || Table2->IsEmpty() || EditandoLinea())
        return;
    const int linea = LineaActual();
    Table2->Refresh();
    Table2->Locate(QStringLiteral("Linea"), linea);
    if (Table2->FieldByName(QStringLiteral("TipoPrecio"))->AsString().trimmed() != kPrecioCosto ||
        Table2->FieldByName(QStringLiteral("TieneRutaAuxiliar"))->AsString() != QLatin1String("SI"))
        return;
    try {
        double materiales = 0, internas = 0, externas = 0;
        const double coste =
            m_almacen
                ->PrecioCostoUnitario(TLineasOferta::ClaveDocumento(OfertaActual(), linea),
                                      Table2->FieldByName(QStringLiteral("Cantidad"))->AsFloat(), materiales, internas,
                                      externas)
                .ADouble();
        Table2->Edit();
        Table2->FieldByName(QStringLiteral("PrecioCosto"))->SetValue(coste);
        if (!CamposModificados.contains(QStringLiteral("PrecioCosto")))
            CamposModificados << QStringLiteral("PrecioCosto");
        // As if the cost had been typed: the price and amount follow by the line rules.
        ComprobarCelda(QStringLiteral("PrecioCosto"));
    } catch (const std::exception&) {
        if (EditandoLinea())
            CancelarLinea();
        MensajeAviso(QStringLiteral("¡No ha sido posible actualizar el Precio Costo!"));
    }
}

void TfOCLIOFER::CargarVersionesArticulo()
{
    if (m_almacen->Parametros().ControlVersion != QLatin1String("SI") || !Table2->Active())
        return;
    const QString articulo = Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed();
    if (articulo.isEmpty())
        return;
    const TSqlResult r = m_ofertas->Database()->Conexion().Execute(
        QStringLiteral("SELECT OtrasVersiones FROM ARTICULO WHERE Codigo = ?"), {articulo});
    const QStringList versiones = LineasMemo(r.ok ? r.rows.value(0).value(0).toString() : QString());
    if (versiones.isEmpty())
        return;
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == QLatin1String("Version"))
            DBGrid1->Columns[i]->PickList = versiones;
}
