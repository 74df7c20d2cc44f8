// The article window's links to what is known about the article elsewhere: the breakdowns of
// its pending figures, its habitual customers and suppliers, its customer and supplier
// specifications and their masters, the article card listing and the record searches of its
// look-up controls and grids.
#include "stock/windows/TfALMAARTI.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "stock/ReglasArticulo.h"
#include "stock/TMDAlmacen.h"
#include "stock/windows/TfALMALFAR.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>

namespace
{
// The breakdown buttons of the pending figures: (button, caption, hint, viewer).
struct TDesglose {
    // Serves twice: as the object name of the button and as its key in BotonesDesglose, so it must
    // be unique within the table.
    const char* boton;
    const char* texto;
    const char* pista;
    // Member function pointer, called with the article code on the module that ModuloAlmacen()
    // returns at the time of the click.
    void (TMDAlmacen::*visor)(const QString&);
};
// The order here is the order of the buttons from left to right, and a new entry gets its button,
// click handler and map entry from the loop in CrearEnlaces without further code.
const TDesglose kDesgloses[] = {
    {"pbVer_DesglosePendienteEnviar", "Pte. Enviar", "Ver Desglose de la Cantidad Pendiente de Enviar",
     &TMDAlmacen::VerDetalleCantidadPendienteEnviar},
    {"pbVer_DetallePendienteRecibir", "Pte. Recibir", "Ver Desglose de la Cantidad Pendiente de Recibir",
     &TMDAlmacen::VerDetalleCantidadPendienteRecibir},
    {"pbVer_DetallePendienteFabricar", "Pte. Fabricar", "Ver Desglose de la Cantidad Pendiente de Fabricar",
     &TMDAlmacen::VerDetalleCantidadPendienteFabricar},
    {"pbVer_DesglosedeReservadoparaFabricacion", "Reservado", "Ver Desglose de Reservado para Fabricación",
     &TMDAlmacen::VerDetalleCantidadReservadaFabricacion},
    {"pbVer2_DesglosePrevistoEnviar", "Previsto Enviar", "Ver Desglose de la Cantidad Previsto de Enviar",
     &TMDAlmacen::VerDetalleCantidadPrevistoEnviar},
};

// The record search of each look-up control and the field it fills.
struct TBusqueda {
    // Object name of the control, matched exactly both when the double click is hooked up and when
    // it is served; a name with no such control is passed over silently.
    const char* control;
    const char* tabla;
    const char* campo;
};
// The control is the key of the table, not the searched table: CUENTA appears twice and fills a
// different field each time. EditCodigoGama is also named in BuscarDatosDBEdit, where its value is
// added to a list, so renaming it means changing both places.
const TBusqueda kBusquedas[] = {
    {"EditCodigoProveedor", "PROVEEDR", "CodigoProveedor"},
    {"EditCodigoCliente", "CLIENTE", "CodigoCliente"},
    {"EditCuentaVentas", "CUENTA", "CuentaVentas"},
    {"EditCuentaCompras", "CUENTA", "CuentaCompras"},
    {"EditCodigoGama", "GCNTROL", "CodigoGama"},
    {"EditUbicacion", "UBICCION", "Ubicacion"},
};

// The record search of a table, restricted by a condition when one is given: the first value
// of the chosen record, empty when nothing was chosen. Tests answer through the data module.
QString BuscarCodigo(const QString& Tabla, const QString& Filtro = {})
{
    // With a BusquedaTexto hook in place the plain search is used even when a condition was given,
    // so the condition plays no part in the answer.
    if (Filtro.isEmpty() || (ModuloDatos && ModuloDatos->BusquedaTexto))
        return BuscarRegistroTabla(Tabla);
    // An empty result list makes value(0) an invalid variant, whose text is empty; that is how a
    // cancelled search reaches the callers, which then leave the field alone.
    return BuscarRegistroConFiltro(Tabla, 0, Filtro).toList().value(0).toString();
}

// Puts a detail row into edit (unless it already is); false when it cannot be edited.
bool EditarFila(TXOQTable* Tabla)
{
    // Edit can throw, for instance when the dataset refuses the change; turning that into false
    // lets a double click end quietly instead of raising an error from an event handler.
    try {
        // A row that is being inserted already accepts values, so it stays in insert state and
        // keeps what was typed so far.
        if (Tabla->State() != dsEdit && Tabla->State() != dsInsert)
            Tabla->Edit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
} // namespace

// Replaceable hook, so that a viewer can be handled without a modal loop. The default blocks until
// the dialog is closed, and VerDetalle releases the viewer after the call, so a replacement must
// not keep the pointer.
std::function<void(TfGENEVDET*)> TfALMAARTI::MostrarVisor = [](TfGENEVDET* Visor) {
    Visor->ShowModal();
};

// Unlike the viewer hook this one returns at once: the listing stays open beside the article
// window and is destroyed when it is closed, through the attribute set in pbImprimirClick.
std::function<void(QWidget*)> TfALMAARTI::MostrarListadoFicha = [](QWidget* Listado) {
    Listado->show();
};

// ---- building ----

void TfALMAARTI::CrearEnlaces()
{
    // Creates a button, stores it through the reference b and also returns it, so one expression
    // can fill the member and place the button in its row. The texts are read as UTF-8 because the
    // captions and hints carry accents, while object names are plain Latin-1.
    const auto boton = [this](QPushButton*& b, const char* nombre, const char* texto,
                              const char* pista, std::function<void()> accion) {
        b = new TButton(Cuerpo(), QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(pista));
        // The window is the context object of the connection, so Qt drops the handler when the
        // window goes and the captured this is not used afterwards.
        connect(b, &QPushButton::clicked, this, accion);
        return b;
    };
    // The commercial, price and stock pages must exist before this method runs, each with a
    // QFormLayout: the lookups and casts below are used without a check. The customer button
    // placed in the first row must also have been created by then, as this method creates just the
    // supplier one.
    auto* comercial = PageControl1->findChild<QWidget*>(QStringLiteral("PagComercial"));
    auto* filaComercial = new QHBoxLayout;
    filaComercial->addWidget(pbVer_ClienteHabitual);
    filaComercial->addWidget(boton(pbVer_ProveedorHabitual, "pbVer_ProveedorHabitual",
                                   "Proveedores habituales", "Ver Otros Proveedores habituales",
                                   [this] { pbVer_ProveedorHabitualClick(); }));
    filaComercial->addStretch();
    static_cast<QFormLayout*>(comercial->layout())->addRow(filaComercial);

    auto* precios = PageControl1->findChild<QWidget*>(QStringLiteral("PaginaPrecios"));
    auto* filaPrecios = new QHBoxLayout;
    filaPrecios->addWidget(boton(pbVer_EspecificacionesPorProveedor, "pbVer_EspecificacionesPorProveedor",
                                 "Espec. Proveedores", "Ver Especificaciones del Artículo por Proveedor",
                                 [this] { pbVer_EspecificacionesPorProveedorClick(); }));
    filaPrecios->addWidget(boton(pbVer_EspecificacionesPorCliente, "pbVer_EspecificacionesPorCliente",
                                 "Espec. Clientes", "Ver Especificaciones del Artículo por Cliente",
                                 [this] { pbVer_EspecificacionesPorClienteClick(); }));
    filaPrecios->addWidget(boton(pbIrA_EspecificacionesProveedorArticulo,
                                 "pbIrA_EspecificacionesProveedorArticulo", "Maestro Proveedor-Artículo",
                                 "Acceso al Maestro de Especificaciones Proveedor-Artículo",
                                 [this] { pbIrA_EspecificacionesProveedorArticuloClick(); }));
    filaPrecios->addWidget(boton(pbIrA_EspecificacionesClienteArticulo,
                                 "pbIrA_EspecificacionesClienteArticulo", "Maestro Cliente-Artículo",
                                 "Acceso al Maestro de Especificaciones Cliente-Artículo",
                                 [this] { pbIrA_EspecificacionesClienteArticuloClick(); }));
    filaPrecios->addStretch();
    static_cast<QFormLayout*>(precios->layout())->addRow(filaPrecios);

    auto* stocks = PageControl1->findChild<QWidget*>(QStringLiteral("PaginaStocks"));
    auto* filaStocks = new QHBoxLayout;
    for (const TDesglose& d : kDesgloses) {
        // These buttons have no member of their own; the local pointer receives each one and
        // BotonesDesglose keeps it reachable by name.
        QPushButton* b = nullptr;
        const auto visor = d.visor;
        filaStocks->addWidget(boton(b, d.boton, d.texto, d.pista, [this, visor] {
            // The code is read at the click, not when the button is built, so the breakdown
            // follows the record on screen; without an article nothing opens.
            const QString codigo = Codigo();
            if (!codigo.isEmpty())
                (ModuloAlmacen().*visor)(codigo);
        }));
        BotonesDesglose.insert(QString::fromLatin1(d.boton), b);
    }
    filaStocks->addStretch();
    static_cast<QFormLayout*>(stocks->layout())->addRow(filaStocks);
}

// Must run after the controls, grids and detail tables have been built, since controls are looked
// up by name here and the grid and table pointers are copied into the handlers.
void TfALMAARTI::CrearBusquedas()
{
    for (const TBusqueda& b : kBusquedas) {
        // An owned copy of the name goes into the handler, which calls BuscarDatosDBEdit with it
        // and finds the table entry again from there.
        const QString control = QString::fromLatin1(b.control);
        if (auto* w = findChild<QWidget*>(control))
            if (TControlEvents* eventos = EventosDe(w))
                eventos->OnDblClick = [this, control](QObject*) { BuscarDatosDBEdit(control); };
    }
    // Grid look-ups: the row takes the code chosen in the record search (for the specification
    // and analysis-group grids only from their code column).
    const auto rejilla = [this](TXOQDBGrid* grid, TXOQTable* tabla, const QString& campo,
                                bool SoloColumna, const QString& buscar,
                                std::function<QString()> filtro) {
        // A grid that was not created gets no look-up, and the others are still connected.
        if (!grid)
            return;
        // Everything is captured by value, including the strings that arrive by reference, because
        // the handler outlives this method and its local names.
        connect(grid, &QAbstractItemView::doubleClicked, this, [=] {
            const TField* f = grid->SelectedField();
            // The column is tested before the row is touched, so a double click elsewhere in a
            // restricted grid does not put the row into edit. The row enters edit before the
            // search opens: if nothing is chosen it stays in edit with its code unchanged, and
            // nothing here posts it.
            if ((SoloColumna && (!f || f->FieldName() != campo)) || !EditarFila(tabla))
                return;
            // The condition is computed again at each double click, so it reflects the data module
            // as it is then, not as it was when the window was built.
            const QString codigo = BuscarCodigo(buscar, filtro ? filtro() : QString());
            if (!codigo.isEmpty())
                tabla->FieldByName(campo)->SetValue(codigo);
        });
    };
    const QString articulo = QStringLiteral("ARTICULO");
    // In the two article grids a double click on any column opens the search, because SoloColumna
    // is false.
    rejilla(DBArticuloEco, EcoArticulo, QStringLiteral("CodigoArticuloEco"), false, articulo, {});
    rejilla(DBGridEqArticulo, EqArticulo, QStringLiteral("CodigoArticuloEq"), false, articulo, {});
    rejilla(DBGridEspecificaciones, Especificaciones, QStringLiteral("CodigoEspecificacion"), true,
            QStringLiteral("CODSPECT"), {});
    // Without a data module the condition is empty, and BuscarCodigo then runs the unrestricted
    // search.
    rejilla(DBGridGA, GATablas, QStringLiteral("GrupoAnalisis"), true, QStringLiteral("GRANALIS"), [] {
        return ModuloDatos ? ModuloDatos->FiltroGrupoAnalisis(QStringLiteral("Articulo")) : QString();
    });
}

// ---- look-ups ----

void TfALMAARTI::BuscarDatosDBEdit(const QString& Control)
{
    // A control name that is not in the table falls through the loop and does nothing.
    for (const TBusqueda& b : kBusquedas) {
        if (Control != QLatin1String(b.control))
            continue;
        // The tests run from left to right: an inactive or empty table is never asked to edit, so
        // a double click with no article on screen does not start a new record.
        if (!Table1->Active() || Table1->IsEmpty() || !EditarFila(Table1))
            return;
        const QString codigo = BuscarCodigo(QString::fromLatin1(b.tabla));
        if (codigo.isEmpty())
            return;
        TField* campo = Table1->FieldByName(QString::fromLatin1(b.campo));
        // This field holds a list with one code per line, so the chosen code is appended instead
        // of replacing the value: with lines A1 and B2, choosing C3 leaves A1, B2 and C3 separated
        // by CR LF. A code already listed is added again.
        if (Control == QLatin1String("EditCodigoGama")) {
            QStringList lineas = LineasMemo(campo->AsString());
            lineas << codigo;
            campo->SetValue(lineas.join(QStringLiteral("\r\n")));
        } else {
            campo->SetValue(codigo);
        }
        return;
    }
}

// ---- detail viewers ----

void TfALMAARTI::VerDetalle(const QString& Titulo, const QString& Columnas, const QString& Sql)
{
    // Shared by the four enquiry buttons. Each passes a title ending in a colon and a space, to
    // which the code is added, a column list, and a statement with a :Codigo parameter.
    const QString codigo = Codigo();
    if (codigo.isEmpty() || !MostrarVisor)
        return;
    // The viewer may be destroyed while it is being shown, since that runs an event loop; QPointer
    // then turns null and the release at the end is skipped.
    QPointer<TfGENEVDET> visor = new TfGENEVDET;
    visor->SetCaption(Titulo + codigo);
    // The grid is detached while its columns are rebuilt and attached again once the query is
    // open, so it never shows the new columns over another dataset.
    visor->DBGrid1->SetDataSource(nullptr);
    visor->DBGrid1->Columns.Clear();
    // Columnas has one column per CR LF line, in three parts separated by commas. The second part
    // is a field name and must match a name or alias in the select list of Sql.
    if (ModuloDatos)
        ModuloDatos->AgregarColumnasDBGrid(Columnas, visor->DBGrid1);
    TXOQQuery* q = visor->QueryDetalle;
    // The enquiry uses the connection of the article table, so both read the same database.
    q->SetConnection(Table1->Conexion());
    q->SQL().SetText(Sql);
    // The code is bound as a parameter, so quotes inside it cannot break the statement.
    q->Parameters().ParamByName(QStringLiteral("Codigo")).Value = codigo;
    try {
        q->Open();
    } catch (const std::exception&) {
        // A failing enquiry shows nothing.
        delete visor;
        return;
    }
    visor->DataSource1->SetDataSet(q);
    visor->DBGrid1->SetDataSource(visor->DataSource1);
    MostrarVisor(visor);
    // Deletion is left to the event loop, so events still pending for the closed dialog do not
    // meet a destroyed object.
    if (visor)
        visor->deleteLater();
}

// Customers are derived from the article's movements of type SV, not from the habitual customer
// field. Each appears once however many movements there are, and one without a row in CLIENTE does
// not appear.
void TfALMAARTI::pbVer_ClienteHabitualClick(QObject*)
{
    VerDetalle(QStringLiteral("Clientes del Artículo: "),
               QStringLiteral("Código,Codigo,53\r\nNombre,Nombre,240"),
               QStringLiteral("SELECT Codigo, Nombre FROM CLIENTE WHERE Codigo IN (SELECT DISTINCT "
                              "CodigoCuenta FROM MOVIMTO WHERE CodigoArticulo = :Codigo AND "
                              "TipoMovimiento = 'SV') ORDER BY Codigo"));
}

// Suppliers come from the entry lines of the article, with no condition on their type or date, so
// a single old line is enough to list one.
void TfALMAARTI::pbVer_ProveedorHabitualClick(QObject*)
{
    VerDetalle(QStringLiteral("Proveedores del Artículo: "),
               QStringLiteral("Código,Codigo,53\r\nNombre,Nombre,240"),
               QStringLiteral("SELECT Codigo, Nombre FROM PROVEEDR WHERE Codigo IN (SELECT DISTINCT "
                              "CodigoProveedor FROM LENTRADA WHERE CodigoArticulo = :Codigo) "
                              "ORDER BY Codigo"));
}

// The net price applies the discounts one after another, not as a sum: 100 with 10, 5 and 2 gives
// 90, then 85.5, then 83.79. COALESCE makes a null discount count as 0, which would otherwise turn
// the whole result null, and 100.0 avoids integer division. The inner join leaves out
// specifications whose customer has no CLIENTE row.
void TfALMAARTI::pbVer_EspecificacionesPorClienteClick(QObject*)
{
    VerDetalle(QStringLiteral("Especificaciones por Cliente del Artículo: "),
               QStringLiteral("Cliente,CodigoCliente,53\r\nNombre,Nombre,150\r\n"
                              "C.Altertvo,CodigoAlternativo,53\r\nDescripción,Descripcion,150\r\n"
                              "P.Venta,PrecioVenta,53\r\nD1,DtoLinea1,20\r\nD2,DtoLinea2,20\r\n"
                              "D3,DtoLinea3,20\r\nP.Neto,PrecioNeto,53"),
               QStringLiteral("SELECT E.CodigoCliente, C.Nombre, E.CodigoAlternativo, E.Descripcion, "
                              "E.PrecioVenta, E.DtoLinea1, E.DtoLinea2, E.DtoLinea3, "
                              "E.PrecioVenta * (1 - (COALESCE(E.DtoLinea1, 0) / 100.0)) * "
                              "(1 - (COALESCE(E.DtoLinea2, 0) / 100.0)) * "
                              "(1 - (COALESCE(E.DtoLinea3, 0) / 100.0)) AS PrecioNeto "
                              "FROM CLIEARTI E JOIN CLIENTE C ON E.CodigoCliente = C.Codigo "
                              "WHERE E.CodigoArticulo = :Codigo ORDER BY E.CodigoCliente"));
}

// Same calculation as for customers, on the purchase price: 200 with discounts of 50, 10 and null
// gives 100, then 90, and stays at 90, whereas adding the percentages would give 80. The aliases
// must stay equal to the field names in the column list.
void TfALMAARTI::pbVer_EspecificacionesPorProveedorClick(QObject*)
{
    VerDetalle(QStringLiteral("Especificaciones por Proveedor del Artículo: "),
               QStringLiteral("Proveedor,CodigoProveedor,53\r\nNombre,Nombre,150\r\n"
                              "C.Altertvo,CodigoAlternativo,53\r\nDescripción,Descripcion,150\r\n"
                              "P.Compra,PrecioCompra,53\r\nD1,DtoLinea1,20\r\nD2,DtoLinea2,20\r\n"
                              "D3,DtoLinea3,20\r\nP.Neto,PrecioNeto,53"),
               QStringLiteral("SELECT E.CodigoProveedor, P.Nombre, E.CodigoAlternativo, E.Descripcion, "
                              "E.PrecioCompra, E.DtoLinea1, E.DtoLinea2, E.DtoLinea3, "
                              "E.PrecioCompra * (1 - (COALESCE(E.DtoLinea1, 0) / 100.0)) * "
                              "(1 - (COALESCE(E.DtoLinea2, 0) / 100.0)) * "
                              "(1 - (COALESCE(E.DtoLinea3, 0) / 100.0)) AS PrecioNeto "
                              "FROM PROVARTI E JOIN PROVEEDR P ON E.CodigoProveedor = P.Codigo "
                              "WHERE E.CodigoArticulo = :Codigo ORDER BY E.CodigoProveedor"));
}

// ---- specification masters ----

void TfALMAARTI::pbIrA_EspecificacionesClienteArticuloClick(QObject*)
{
    IrAEspecificaciones(true);
}

void TfALMAARTI::pbIrA_EspecificacionesProveedorArticuloClick(QObject*)
{
    IrAEspecificaciones(false);
}

// The customer specification master belongs to the delivery notes; this program has no
// supplier one, so that button always ends with its warning.
void TfALMAARTI::IrAEspecificaciones(bool Cliente)
{
    const QString codigo = Codigo();
    if (codigo.isEmpty())
        return;
    const QString campo = Cliente ? QStringLiteral("CodigoCliente") : QStringLiteral("CodigoProveedor");
    // The habitual code is handled as a number and 0 means that none is defined. It is needed
    // because it forms the first half of the key searched in the master.
    const int habitual = Table1->FieldByName(campo)->AsInteger();
    if (habitual == 0) {
        MensajeAviso(Cliente ? QStringLiteral("¡Debe definir previamente un Cliente Habitual!")
                             : QStringLiteral("¡Debe definir previamente un Proveedor Habitual!"));
        return;
    }
    const QString maestro = Cliente ? QStringLiteral("Cliente-Artículo") : QStringLiteral("Proveedor-Artículo");
    const QString imposible =
        QStringLiteral("¡Imposible ejecutar el Maestro de Especificaciones ") + maestro +
        (Cliente ? QStringLiteral("!. Inténtelo con la aplicación de Facturación.")
                 : QStringLiteral("!. Inténtelo con la aplicación de Cartera de Compras."));
    const QString clase = QStringLiteral("TfFACTECLA");
    // The class is looked up in the registry by name, so this window does not depend on the
    // master's header; a program that has not registered it ends in the warning below.
    TForm* ventana = Cliente && TRegistroClases::Instance().TieneVentana(clase)
                         ? TRegistroClases::Instance().CrearVentana(clase, nullptr)
                         : nullptr;
    auto* tabla = ventana ? qobject_cast<TXOQTable*>(ventana->FindComponent(QStringLiteral("Table1"))) : nullptr;
    // One test covers three cases: the supplier button, a class that is not registered, and a
    // window without a Table1 of the expected type. Deleting a null window does nothing.
    if (!tabla) {
        delete ventana;
        MensajeAviso(imposible);
        return;
    }
    // From here on the window belongs to the user: a failure below gives the warning but leaves it
    // open.
    ventana->show();
    try {
        if (!tabla->Active())
            tabla->Open();
        // The key values go in the order habitual code, article code. When the record exists the
        // master is left standing on it and there is nothing more to do.
        if (tabla->FindKey({habitual, codigo}))
            return;
        MensajeInformacion(QStringLiteral("No existe el registro en el Maestro de Especificaciones ") +
                           maestro + QStringLiteral(". Pulse aceptar para darlo de alta."));
        // The new record is left unposted with its two key fields filled in, for the user to
        // complete and save or cancel in the master.
        tabla->Append();
        tabla->FieldByName(campo)->SetValue(habitual);
        tabla->FieldByName(QStringLiteral("CodigoArticulo"))->SetValue(codigo);
        if (auto* e = qobject_cast<QWidget*>(ventana->FindComponent(QStringLiteral("EditCodigoArticulo"))))
            e->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception&) {
        MensajeAviso(imposible);
    }
}

// ---- article card ----

void TfALMAARTI::pbImprimirClick(QObject*)
{
    // The permission is checked against the title of the listing, so access to the article window
    // alone does not allow printing its card.
    const QString codigo = Codigo();
    if (codigo.isEmpty() || !ModuloDatos ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TfALMALFAR::Titulo()))
        return;
    // The range travels in static members, set before the listing is constructed. The same code at
    // both ends limits it to the article on screen.
    TfALMALFAR::DesdeArticuloFicha = codigo;
    TfALMALFAR::HastaArticuloFicha = codigo;
    TfALMALFAR::ImpresionDirecta = false;
    auto* listado = new TfALMALFAR(nullptr, MDAlmacen());
    // The listing has no parent and no pointer to it is kept here, so closing it has to destroy
    // it.
    listado->setAttribute(Qt::WA_DeleteOnClose);
    if (MostrarListadoFicha)
        MostrarListadoFicha(listado);
}
