// The purchase-order window's commands that fill, copy, split and send orders: the imports from
// manufacturing orders, work orders, customer orders and supplier quotes, the duplicate of an
// order, the segregation of planned lines, the delivery date or destination of all lines, and
// the e-mail, Zove Net, DuZU, Word and inspection-report buttons. The work is done by the
// purchasing services (one transaction each); these handlers ask the user and show the result.
#include "platform/base/Reloj.h"
#include "purchasing/orders/windows/TfCCOMPEDI.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/masters/BotonDocumentacion.h"
#include "core/dialogs/masters/VentanaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DBGrid.h"
#include "purchasing/orders/DuplicacionPedidoC.h"
#include "purchasing/orders/ImportacionPedidoC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "purchasing/orders/windows/TfCCOMIPEC.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QMdiArea>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>

#include <memory>

namespace
{
// The three class names are keys in TRegistroClases. Enabling the button, the handler's own check
// and creating the window use the same constant, so a window registered under another name leaves
// its button disabled.
const QString kClaseDuZU = QStringLiteral("TfFACTFDCA");
const QString kClaseOfertas = QStringLiteral("TfOPROIOFE");
const QString kClaseInformes = QStringLiteral("TfCALILINS");
const QString kTituloZoveNet = QStringLiteral("Envío de Documentos a Plataforma ZOVE NET");

// The answer comes back as text. Some callers go on when it is "SI" and others stop when it is
// "NO", so an answer that is neither refuses in the first case and goes on in the second.
QString Preguntar(const QString& Texto)
{
    QString respuesta;
    return MensajeConfirmacion(Texto, QStringLiteral("NO"), respuesta);
}

// A prompt; false when it was left empty (or cancelled).
bool Pedir(const QString& Texto, QString& Respuesta)
{
    // Respuesta goes in holding the proposed text and comes out as answered. Blanks count as empty
    // for the result, but the text itself is not trimmed, so callers receive it with its spaces.
    MensajePeticion(Texto, Respuesta);
    return !Respuesta.trimmed().isEmpty();
}

// The first word of a typed date, read in the program's format; invalid when it is none or
// not after 1/1/1890.
QDateTime FechaTecleada(const QString& Texto)
{
    // A time after the date is dropped: "5/3/2024 10:30" is read as "5/3/2024".
    const QString palabra = Texto.trimmed().section(QLatin1Char(' '), 0, 0);
    // The formats are tried in order and the first that gives an acceptable date wins. The day
    // goes before the month in the first three, so 3/4/2024 is 3 April; 2024-04-03 is read by the
    // last one.
    for (const char* formato : {"d/M/yyyy", "d/M/yy", "d-M-yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(palabra, QLatin1String(formato));
        if (d.isValid() && d > QDate(1890, 1, 1))
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

// Proposes a stored date in a form that FechaTecleada can read back. An invalid or empty date
// gives empty text, so the prompt starts blank instead of showing a meaningless date.
QString TextoFecha(const QDateTime& Fecha)
{
    return Fecha.isValid() && !EsFechaVacia(Fecha) ? Fecha.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The choice of the quote pick window, read by name: a list of maps with NumeroOferta, Linea,
// Cantidad and Estado.
QList<TLineaOfertaElegidaC> LineasOfertaDe(const QVariantList& Lista)
{
    // The keys must match what the pick window puts in its maps. A missing key raises no error: it
    // reads as 0 or as empty text, and the line is still added to the list.
    QList<TLineaOfertaElegidaC> lineas;
    for (const QVariant& v : Lista) {
        const QVariantMap m = v.toMap();
        lineas << TLineaOfertaElegidaC{m.value(QStringLiteral("NumeroOferta")).toInt(), m.value(QStringLiteral("Linea")).toInt(),
                                       m.value(QStringLiteral("Cantidad")).toDouble(),
                                       m.value(QStringLiteral("Estado")).toString().trimmed()};
    }
    return lineas;
}
// A window opened by class name, as the program shows its windows: an MDI child of the main
// window, or on its own where there is none.
void MostrarVentanaPrograma(TForm* Ventana)
{
    // The window becomes an MDI child before it is handed to the area, and its subwindow is then
    // made the active one so that it does not open behind the order.
    if (QMdiArea* area = EntornoVentanas().AreaMDI.data()) {
        Ventana->SetFormStyle(fsMDIChild);
        area->setActiveSubWindow(MostrarComoHijoMDI(area, Ventana));
    } else {
        Ventana->show();
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Building

void TfCCOMPEDI::CrearComandosPedido()
{
    // The program's shared quotes module is used when there is one. Otherwise the window creates
    // its own and keeps it in m_ofertasPropio, which is declared before m_importacion in the class
    // and is therefore destroyed after it.
    TMDOfProveedor* ofertas = MDOfProveedor();
    if (!ofertas) {
        m_ofertasPropio = std::make_unique<TMDOfProveedor>(BaseDatosPrograma());
        ofertas = m_ofertasPropio.get();
    }
    // Both services are built on m_compras, m_almacen and m_lineas, which are dereferenced here,
    // so these must be set before this method runs.
    m_importacion = std::make_unique<TImportacionPedidoC>(BaseDatosPrograma(), *m_compras, *m_almacen, *m_lineas, *ofertas);
    m_duplicacion = std::make_unique<TDuplicacionPedidoC>(BaseDatosPrograma(), *m_compras, *m_almacen, *m_lineas);
    // One row per button: the member that will hold it, its object name, its title, its hint and
    // the name of its handler. A new button needs a row here and a Q_INVOKABLE handler with that
    // exact name.
    struct TBoton { QPushButton* TfCCOMPEDI::*campo; const char* nombre; const char* titulo; const char* ayuda; const char* op; };
    const TBoton botones[] = {
        {&TfCCOMPEDI::pbImportar2_Orden, "pbImportar2_Orden", "O.F.", "Incorporar datos desde O.F.", "pbImportar2_OrdenClick"},
        {&TfCCOMPEDI::pbImportar3_Pedido, "pbImportar3_Pedido", "Pedido Cliente", "Importar Pedido de Cliente",
         "pbImportar3_PedidoClick"},
        {&TfCCOMPEDI::pbImportar4_Oferta, "pbImportar4_Oferta", "Oferta", "Importar Oferta de Proveedor",
         "pbImportar4_OfertaClick"},
        {&TfCCOMPEDI::pbDuplicar, "pbDuplicar", "Duplicar", "Duplicar el pedido actual en otro nuevo", "pbDuplicarClick"},
        {&TfCCOMPEDI::pbMailing_EnviarEMail, "pbMailing_EnviarEMail", "E-Mail",
         "Enviar el documento en formato PDF por Correo Electrónico", "pbMailing_EnviarEMailClick"},
        {&TfCCOMPEDI::pbEnviar_ZOVENET, "pbEnviar_ZOVENET", "Zove Net", "Enviar el Pedido a la plataforma ZOVE NET",
         "pbEnviar_ZOVENETClick"},
        {&TfCCOMPEDI::pb_DuZU, "pb_DuZU", "DuZU", "Gestionar el documento DuZU", "pb_DuZUClick"},
        {&TfCCOMPEDI::pbWord, "pbWord", "Word", "Crear/Revisar documento Word adjunto", "pbWordClick"},
        {&TfCCOMPEDI::pbBorrar_DocumentoWord, "pbBorrar_DocumentoWord", "Borrar Word", "Eliminar el documento Word adjunto",
         "pbBorrar_DocumentoWordClick"},
        {&TfCCOMPEDI::pbImprimir2_InformesInspeccion, "pbImprimir2_InformesInspeccion", "Informes",
         "Imprimir los Informes de Inspección del Pedido", "pbImprimir2_InformesInspeccionClick"},
    };
    for (const TBoton& b : botones) {
        TButton* boton = BotonNavegador(QString::fromLatin1(b.nombre), QString::fromUtf8(b.ayuda));
        boton->setText(QString::fromUtf8(b.titulo));
        // The pointer is copied because the table is local and gone by the time of a click; the
        // string literal it points to lasts as long as the program.
        const char* op = b.op;
        // The handler is found by name when the button is clicked, so a misspelt name still
        // compiles and the click then does nothing. It must take one QObject*, which arrives null
        // here.
        connect(boton, &QPushButton::clicked, this, [this, op] { QMetaObject::invokeMethod(this, op, Q_ARG(QObject*, nullptr)); });
        // The pointer to member stores the new button in the field its row names, for example
        // pbDuplicar.
        this->*(b.campo) = boton;
    }
    pbDocumentacionElectronica = CrearBotonDocumentacion(*this, PanelNavegador);
    // CrearAyudasLineas adds its own item to this menu, so it has to run after this method.
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Creates an item, names it, ties it to its action and adds it to the menu. The items appear
    // in the order of the calls below.
    const auto item = [this](const char* Nombre, const char* Titulo, std::function<void(QObject*)> Accion) {
        auto* i = new TMenuItem(this, QString::fromUtf8(Titulo));
        i->SetName(QString::fromLatin1(Nombre));
        i->OnClick = std::move(Accion);
        PopupMenu1->Items()->Add(i);
        return i;
    };
    // This item and the next share one handler, which tells them apart by the sender, so the
    // lambda must pass it on.
    SegregarPedidoNuevo = item("SegregarPedidoNuevo", "Segregar la línea actual en un Pedido Nuevo",
                               [this](QObject* s) { SegregarPedidoClick(s); });
    SegregarPedido = item("SegregarPedido", "Segregar la línea actual en un Pedido ya Existente",
                          [this](QObject* s) { SegregarPedidoClick(s); });
    CambiarlaFechadeEntregadelasLneas1 = item("CambiarlaFechadeEntregadelasLneas1", "&Cambiar la Fecha de Entrega a Todas las Líneas",
                                               [this](QObject* s) { CambiarlaFechadeEntregadelasLneas1Click(s); });
    CambiarelDestinoaTodaslasLneas1 = item("CambiarelDestinoaTodaslasLneas1", "Cambiar el Destino a Todas las Líneas",
                                            [this](QObject* s) { CambiarelDestinoaTodaslasLneas1Click(s); });
    // Whether a line can be segregated depends on the current row, so the two items are enabled or
    // disabled as the menu opens.
    PopupMenu1->OnPopup = [this](QObject*) { PopupMenu1Popup(); };
    DBGrid1->SetPopupMenu(PopupMenu1);
    // The default looks for ModuloDatos and its dialog at the time of the call, not now, so a
    // dialog installed later is still used. Without one the result is empty text, which callers
    // treat as nothing chosen.
    ElegirUnidades = [](const QString& Parametros, const QString& Datos) {
        return ModuloDatos && ModuloDatos->MantenimientoLista ? ModuloDatos->MantenimientoLista(Parametros, Datos) : QString();
    };
    ElegirOpcion = [](const QString& Parametros, const QString& Datos) {
        return ModuloDatos && ModuloDatos->SeleccionOpciones ? ModuloDatos->SeleccionOpciones(Parametros, Datos) : QString();
    };
    // The pick window lives on the stack and is destroyed on return, so the chosen lines are
    // returned as a list of their own.
    ElegirLineasPedidoCliente = [this] {
        TfCCOMIPEC pick(this, BaseDatosPrograma());
        pick.ImportacionPedidos();
        return pick.LineasElegidas;
    };
    ElegirLineasOferta = [this](int CodigoProveedor) {
        // The unique_ptr destroys the pick on every way out, although this window is its parent
        // too. An unregistered class gives null and so an empty list.
        std::unique_ptr<TForm> pick(TRegistroClases::Instance().CrearVentana(kClaseOfertas, this));
        QList<TLineaOfertaElegidaC> lineas;
        if (!pick)
            return lineas;
        // Just the base TForm type is known here, so the supplier travels as a property set by
        // name. It must be set before the selection is asked for on the next lines; 0 means that
        // no order is shown.
        pick->setProperty("ProveedorInicialOfertas", CodigoProveedor);
        QVariantList lista;
        // A window without a method of this name makes the call return false, and the result is
        // the same empty list as when nothing is chosen.
        if (QMetaObject::invokeMethod(pick.get(), "LineasOfertasElegidas", Q_RETURN_ARG(QVariantList, lista)))
            lineas = LineasOfertaDe(lista);
        return lineas;
    };
    AplicarComandosRegistrados();
}

// The buttons whose service or window another area installs stay disabled until it is there.
void TfCCOMPEDI::AplicarComandosRegistrados()
{
    // The buttons must exist already, and their state is the one found at the moment of the call:
    // a window or service registered afterwards does not enable its button until this runs again.
    const TRegistroClases& registro = TRegistroClases::Instance();
    pbImportar4_Oferta->setEnabled(registro.TieneVentana(kClaseOfertas));
    pbEnviar_ZOVENET->setEnabled(bool(TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet));
    pb_DuZU->setEnabled(registro.TieneVentana(kClaseDuZU));
    pbImprimir2_InformesInspeccion->setEnabled(registro.TieneVentana(kClaseInformes));
}

// ---------------------------------------------------------------------------------------------
// Imports

bool TfCCOMPEDI::PrepararImportacion(bool ComprobarEdicion, const QString& Pregunta, bool& Nuevo)
{
    // Returns false when the import must not go on, after telling the user why. With a filter on,
    // Table1 might not contain the order that MostrarPedido has to locate afterwards.
    if (TModuloDatos::TieneFiltros(Table1)) {
        MensajeAviso(QStringLiteral("¡Debe eliminar los filtros antes de realizar este proceso!"));
        return false;
    }
    // The header must be out of edit, since showing the result refreshes Table1 and moves it to
    // another row.
    if (Estado() != TEstadoMaestro::Consulta) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición previamente!"));
        return false;
    }
    // A closed line table counts as browsing, so its state is not asked for. With ComprobarEdicion
    // false, as the quote import passes it, the line's state plays no part.
    const TDataSetState linea = Table2->Active() ? Table2->DataSet()->State() : dsBrowse;
    if (ComprobarEdicion && linea == dsEdit) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición previamente!"));
        return false;
    }
    // An empty appended line means the user is filling the order shown.
    if (ComprobarEdicion && linea == dsInsert && PedidoActual() != 0) {
        // The started line is dropped and the import goes into the order shown, without asking
        // about a new one.
        CancelarLinea();
        Nuevo = false;
        return true;
    }
    // With no order shown, the lines go to a new one without a question. Otherwise only "SI"
    // creates one; any other answer adds to the order shown and does not cancel the import.
    Nuevo = PedidoActual() == 0 || Preguntar(Pregunta) == QLatin1String("SI");
    return true;
}

// The services write straight to the database, so the header is refreshed first or the new order
// could not be located. The lines and the totals come after, because they depend on the row
// located; 0 leaves the row as it is.
void TfCCOMPEDI::MostrarPedido(int NumeroPedido)
{
    Table1->Refresh();
    if (NumeroPedido != 0)
        Table1->Locate(QStringLiteral("NumeroPedido"), NumeroPedido);
    ReabrirLineas(0);
    MostrarTotales();
}

// The warnings are shown even when the import failed, and before its error. After an error the
// window is not refreshed and stays on the order it had.
void TfCCOMPEDI::MostrarResultadoImportacion(const TResultadoImportacionC& R)
{
    for (const QString& a : R.Avisos)
        MensajeAviso(a);
    if (!R.Ok()) {
        MensajeAviso(R.Error);
        return;
    }
    if (R.NumeroPedido != 0)
        MostrarPedido(R.NumeroPedido);
}

// Two questions lead to three types: anything but "SI" to the first gives "OF", "SI" twice gives
// "UC", and "SI" followed by another answer gives "UE". The filters are checked here as well, so
// that the user is not questioned in vain.
void TfCCOMPEDI::pbImportar2_OrdenClick(QObject*)
{
    if (TModuloDatos::TieneFiltros(Table1)) {
        MensajeAviso(QStringLiteral("¡Debe eliminar los filtros antes de realizar este proceso!"));
        return;
    }
    if (Preguntar(QStringLiteral("¿Desea importar datos desde Fabricación?")) != QLatin1String("SI")) {
        IncorporarDatosOrden(QStringLiteral("OF"));
        return;
    }
    IncorporarDatosOrden(Preguntar(QStringLiteral("¿Desea importar datos desde Unidades Comerciales?")) == QLatin1String("SI")
                             ? QStringLiteral("UC")
                             : QStringLiteral("UE"));
}

// "UC" and "UE" differ in the title and in the third column, the article or the operation. The six
// columns must keep their order, since IncorporarDatosOrden reads the supplier from the sixth of
// the rows that come back.
QString TfCCOMPEDI::SeleccionarUnidadesOrden(const QString& Tipo, const QString& Proveedor, const QString& Orden)
{
    const bool uc = Tipo == QLatin1String("UC");
    const QString parametros =
        QStringLiteral("Titulo=") + (uc ? QStringLiteral("Selección de Unidades Comerciales") : QStringLiteral("Selección de Unidades Externas")) +
        QStringLiteral("\r\nFormato=0,0,900,500\r\nModo=Consulta\r\nNumeroCampos=6\r\nDefinicionCampos=NumeroOrden,ftInteger,0,ReadOnly;"
                       "Unidad,ftString,15,ReadOnly;") +
        (uc ? QStringLiteral("CodigoArticulo") : QStringLiteral("CodigoOperacion")) +
        QStringLiteral(",ftString,30,ReadOnly;Descripcion,ftString,40,ReadOnly;Cantidad,ftFloat,0,ReadOnly;"
                       "CodigoProveedor,ftInteger,0,ReadOnly;\r\nOpciones=NoRedimensionarGrid,Multiseleccion");
    // The rows go to the dialog as text written by TextoFilas, and the caller reads the chosen
    // ones back with FilasDeTexto.
    const QString filas = TImportacionPedidoC::TextoFilas(m_importacion->UnidadesOrden(Tipo, Proveedor, Orden));
    return ElegirUnidades ? ElegirUnidades(parametros, filas) : QString();
}

// The selection is gathered first, as rows plus a supplier, then the destination is settled, and
// the import itself is one call at the end. Each early return before that call leaves the orders
// untouched.
void TfCCOMPEDI::IncorporarDatosOrden(const QString& Tipo)
{
    bool nuevo = false;
    if (!PrepararImportacion(true, QStringLiteral("¿Desea crear un nuevo pedido?"), nuevo))
        return;
    // For a new order there is no supplier to respect yet, and 0 stands for that.
    const int proveedorPedido = nuevo ? 0 : Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger();
    QList<QStringList> filas;
    QString proveedor;
    if (Tipo == QLatin1String("OF")) {
        // The search returns the key of the chosen operation as a list. Fewer than two values
        // means that nothing was chosen.
        const QVariantList clave =
            BuscarRegistroConFiltro(QStringLiteral("OORDEN"), 0, QStringLiteral("TipoOperacion = 'Externa'")).toList();
        if (clave.size() < 2)
            return;
        // For "OF" there is a single row with the two key values and no supplier column, so the
        // supplier is looked up from the operation.
        filas << QStringList{clave[0].toString(), clave[1].toString()};
        proveedor = m_importacion->ProveedorOperacion(clave[0].toInt(), clave[1].toInt());
    } else {
        QString orden;
        if (nuevo)
            MensajePeticion(QStringLiteral("Introduzca la Orden de Trabajo para el filtrado de Unidades:"), orden);
        // A new order filters the units by the work order typed, which may be empty, and an
        // existing one by its supplier. A supplier of 0 is passed as empty text, not as "0".
        filas = TImportacionPedidoC::FilasDeTexto(SeleccionarUnidadesOrden(
            Tipo, nuevo || proveedorPedido == 0 ? QString() : QString::number(proveedorPedido), nuevo ? orden : QString()));
        // The supplier is taken from the first row chosen, at index 5, the sixth column. With no
        // rows, value() gives an empty text instead of failing, and the check below ends the
        // import.
        proveedor = filas.value(0).value(5).trimmed();
    }
    if (filas.isEmpty())
        return;
    TDestinoImportacionC destino;
    if (nuevo) {
        // Empty or non-numeric text becomes 0, and ExisteProveedor then decides whether the user
        // is offered a search.
        int codigo = proveedor.toInt();
        if (!m_importacion->ExisteProveedor(codigo)) {
            if (Preguntar(QStringLiteral("¡No existe el proveedor ") + proveedor + QStringLiteral(" asociado!. ¿Desea asignar uno nuevo?")) !=
                QLatin1String("SI"))
                return;
            // A search that returns nothing gives 0. The code is checked again, and the import
            // ends without a message if that supplier does not exist.
            codigo = BuscarRegistroConFiltro(QStringLiteral("PROVEEDR"), 0, {}).toList().value(0).toInt();
            if (!m_importacion->ExisteProveedor(codigo))
                return;
        }
        destino.CodigoProveedor = codigo;
        if (m_cabecera->SeriesActivas()) {
            // The first series found is proposed and the user may type another. With no row in
            // SERIE, value() gives an empty proposal instead of failing.
            destino.Serie = TextoValorRecortado(Table1->Conexion()->Execute(QStringLiteral("SELECT TOP 1 Codigo FROM SERIE")).rows.value(0).value(0));
            MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), destino.Serie);
        }
    } else {
        // A selection with no supplier, empty or "0", goes on; a code that is given must exist.
        if (!proveedor.isEmpty() && proveedor != QLatin1String("0") && !m_importacion->ExisteProveedor(proveedor.toInt())) {
            MensajeAviso(QStringLiteral("¡No existe el proveedor!"));
            return;
        }
        // A different supplier does not prevent the import, it asks first. The question is not
        // reached when ProveedorDistinto is false.
        if (TImportacionPedidoC::ProveedorDistinto(proveedorPedido, proveedor) &&
            Preguntar(QStringLiteral("El Proveedor del Pedido actual no coincide con el de la selección.\r\n ¿Desea Continuar?")) ==
                QLatin1String("NO"))
            return;
        // The order's number marks the destination as the existing order; for a new one it keeps
        // its default, and the supplier and series are filled instead.
        destino.NumeroPedido = PedidoActual();
        destino.ModalidadIVASerie = ModalidadIVASerie;
    }
    MostrarResultadoImportacion(m_importacion->ImportarOrden(Tipo, filas, destino));
}

void TfCCOMPEDI::pbImportar3_PedidoClick(QObject*)
{
    bool nuevo = false;
    if (!PrepararImportacion(true, QStringLiteral("¿ Desea crear un nuevo pedido ?"), nuevo))
        return;
    TDestinoImportacionC destino;
    if (nuevo) {
        // The supplier is settled before the lines are picked, so the user does not choose lines
        // for an order that cannot be created.
        destino.CodigoProveedor = BuscarRegistroConFiltro(QStringLiteral("PROVEEDR"), 0, {}).toList().value(0).toInt();
        if (!m_importacion->ExisteProveedor(destino.CodigoProveedor))
            return;
    } else {
        if (!m_importacion->ExisteProveedor(Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger())) {
            MensajeAviso(QStringLiteral("¡No existe el proveedor!"));
            return;
        }
        destino.NumeroPedido = PedidoActual();
        destino.ModalidadIVASerie = ModalidadIVASerie;
    }
    const QList<TLineaPedidoClienteC> lineas = ElegirLineasPedidoCliente ? ElegirLineasPedidoCliente() : QList<TLineaPedidoClienteC>();
    if (lineas.isEmpty())
        return;
    // The series is asked for once there are lines to import; leaving the pick empty ends the
    // command before this prompt.
    if (nuevo && m_cabecera->SeriesActivas()) {
        destino.Serie = TextoValorRecortado(Table1->Conexion()->Execute(QStringLiteral("SELECT TOP 1 Codigo FROM SERIE")).rows.value(0).value(0));
        MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), destino.Serie);
    }
    // The flag covers just the import call. It is down again before the result is shown, so the
    // refresh and reopening in MostrarPedido run with it off.
    ImportacionEnCurso = true;
    const TResultadoImportacionC r = m_importacion->ImportarPedidoCliente(lineas, destino);
    ImportacionEnCurso = false;
    MostrarResultadoImportacion(r);
}

void TfCCOMPEDI::pbImportar4_OfertaClick(QObject*)
{
    bool nuevo = false;
    if (!PrepararImportacion(false, QStringLiteral("¿Desea crear un nuevo Pedido?"), nuevo))
        return;
    if (!TRegistroClases::Instance().TieneVentana(kClaseOfertas)) {
        MensajeAviso(QStringLiteral("¡La selección de ofertas de proveedor no está disponible!"));
        return;
    }
    TDestinoImportacionC destino;
    // Here the series is asked for before the lines are picked, the reverse of the customer-order
    // import. No supplier is set in the destination.
    if (nuevo && m_cabecera->SeriesActivas()) {
        destino.Serie = TextoValorRecortado(Table1->Conexion()->Execute(QStringLiteral("SELECT TOP 1 Codigo FROM SERIE")).rows.value(0).value(0));
        MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), destino.Serie);
    }
    if (!nuevo) {
        destino.NumeroPedido = PedidoActual();
        destino.ModalidadIVASerie = ModalidadIVASerie;
    }
    // This depends on the order shown and not on the answer about a new one: with an order on
    // screen the pick starts from its supplier even when the lines will go to a new order.
    const int proveedor = PedidoActual() != 0 ? Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger() : 0;
    const QList<TLineaOfertaElegidaC> lineas = ElegirLineasOferta ? ElegirLineasOferta(proveedor) : QList<TLineaOfertaElegidaC>();
    if (lineas.isEmpty())
        return;
    // The returned object is held in a local, so it lasts to the end of the handler, past the
    // display of the result.
    const auto zoom = ZoomDuranteImportacion();
    EsImportacionOfertas = true;
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Importación de Ofertas de Proveedor"),
                                     QStringLiteral("Importando..."));
    const TResultadoImportacionC r = m_importacion->ImportarOfertas(lineas, destino);
    // The progress message is closed and the flag lowered before the result, so its warnings do
    // not appear under the progress window.
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), QStringLiteral("Importación de Ofertas de Proveedor"), {});
    EsImportacionOfertas = false;
    MostrarResultadoImportacion(r);
}

// ---------------------------------------------------------------------------------------------
// Duplication, segregation, all lines

void TfCCOMPEDI::pbDuplicarClick(QObject*)
{
    const int origen = PedidoActual();
    if (origen == 0 || Estado() != TEstadoMaestro::Consulta)
        return;
    // Today's date is proposed in the form that FechaTecleada reads. An empty answer ends the
    // command silently, and an unreadable one with a message.
    QString respuesta = Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"));
    if (!Pedir(QStringLiteral("Introduzca la Fecha del nuevo pedido: "), respuesta))
        return;
    const QDateTime fecha = FechaTecleada(respuesta);
    if (!fecha.isValid()) {
        MensajeAviso(QStringLiteral("¡La fecha de Fecha es incorrecta! Repita por favor."));
        return;
    }
    // Both values are cleared before the series or number is asked for, so they stay cleared even
    // if the user then leaves the series prompt empty.
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    QString numero;
    if (m_cabecera->SeriesActivas()) {
        // The same text carries two things: the source order's series when series are in use, or
        // the number of the new order when they are not. Duplicar receives it either way.
        numero = QString::number(m_duplicacion->SerieDePedido(origen));
        if (!Pedir(QStringLiteral("Introduzca la Serie del nuevo pedido:"), numero))
            return;
    } else {
        numero = QString::number(m_compras->NuevoNumeroPedido(0));
        MensajePeticion(QStringLiteral("Introduzca el nuevo N.Pedido:"), numero);
    }
    int nuevo = 0;
    QString error;
    if (!m_duplicacion->Duplicar(origen, fecha, numero, nuevo, error)) {
        MensajeAviso(QStringLiteral("¡No se ha podido duplicar el registro!. Motivo: ") + error);
        return;
    }
    MostrarPedido(nuevo);
}

void TfCCOMPEDI::PopupMenu1Popup()
{
    // With no current line the service is not asked at all, and both items are disabled.
    const bool prevista = LineaActual() != 0 && m_duplicacion->EsSegregable(PedidoActual(), LineaActual());
    SegregarPedidoNuevo->SetEnabled(prevista);
    SegregarPedido->SetEnabled(prevista);
}

void TfCCOMPEDI::SegregarPedidoClick(QObject* Sender)
{
    const int pedido = PedidoActual();
    const int linea = LineaActual();
    // The menu's test is made again when the command runs, together with the check that no line is
    // being edited.
    if (pedido == 0 || linea == 0 || EditandoLinea() || !m_duplicacion->EsSegregable(pedido, linea))
        return;
    if (Preguntar(QStringLiteral("¿Realmente desea Segregar un Pedido de la línea actual?")) == QLatin1String("NO"))
        return;
    int destino = 0;
    // A destination of 0 means a new order. That is why a search that returns nothing has to stop
    // here: going on with 0 would create an order the user did not ask for.
    if (Sender == SegregarPedido) {
        destino = BuscarRegistroConFiltro(QStringLiteral("PEDIDOC"), 0, {}).toList().value(0).toInt();
        if (destino == 0)
            return;
    }
    const TOpcionesSegregacionC opciones = m_duplicacion->OpcionesSegregacion(pedido, linea);
    const QString elegida =
        ElegirOpcion ? ElegirOpcion(QStringLiteral("Titulo=Seleccione una cantidad\r\nFormato=0,0,400,0"),
                                    opciones.Textos().join(QStringLiteral("\r\n")))
                           .trimmed()
                     : QString();
    if (elegida.isEmpty())
        return;
    double cantidad = 0;
    // False means that the option chosen carries no quantity of its own, so it is asked for, with
    // the pending quantity proposed: 7 appears as "7", without decimals. LeerOtraCantidad then
    // checks what was typed and gives the message.
    if (!TOpcionesSegregacionC::CantidadElegida(elegida, cantidad)) {
        QString texto = FieldText::FormatFloat(QStringLiteral("0.##"), opciones.Pendiente);
        MensajePeticion(QStringLiteral("Introduzca la Cantidad a Segregar: "), texto);
        QString error;
        if (!TDuplicacionPedidoC::LeerOtraCantidad(texto, cantidad, error)) {
            MensajeAviso(error);
            return;
        }
    }
    int resultado = 0;
    QString error;
    if (!m_duplicacion->Segregar(pedido, linea, destino, cantidad, resultado, error)) {
        MensajeAviso(error);
        return;
    }
    // resultado is the order that Segregar reports back, so the window moves from the source order
    // to that one.
    MostrarPedido(resultado);
}

void TfCCOMPEDI::CambiarlaFechadeEntregadelasLneas1Click(QObject*)
{
    const int pedido = PedidoActual();
    if (pedido == 0 || EditandoLinea() ||
        Preguntar(QStringLiteral("¿Está seguro de querer cambiar la Fecha de Entrega a todas las líneas del pedido actual?")) ==
            QLatin1String("NO"))
        return;
    // The current line's date is proposed for all the lines; without a current line the prompt
    // starts empty.
    QString respuesta =
        LineaActual() != 0 ? TextoFecha(Table2->FieldByName(QStringLiteral("FechaEntrega"))->AsDateTime()) : QString();
    MensajePeticion(QStringLiteral("Introduzca la nueva Fecha de Entrega: "), respuesta);
    QDateTime fecha;
    // Unlike the destination below, an empty answer is accepted: fecha stays invalid and is passed
    // on as no date. Only text that cannot be read as a date stops the command.
    if (!respuesta.trimmed().isEmpty()) {
        fecha = FechaTecleada(respuesta);
        if (!fecha.isValid()) {
            MensajeAviso(QStringLiteral("¡La fecha de Fecha Entrega es incorrecta! Repita por favor."));
            return;
        }
    }
    QString error;
    if (!m_duplicacion->CambiarFechaEntrega(pedido, fecha, error))
        MensajeAviso(error);
    // The lines are reopened after a failure too, so the grid shows what the database holds.
    ReabrirLineas(0);
}

void TfCCOMPEDI::CambiarelDestinoaTodaslasLneas1Click(QObject*)
{
    const int pedido = PedidoActual();
    if (pedido == 0 || EditandoLinea() ||
        Preguntar(QStringLiteral("¿Está seguro de querer cambiar el Destino a todas las líneas del pedido actual?")) ==
            QLatin1String("NO"))
        return;
    QString destino;
    // The destination must have some text, as Pedir refuses a blank answer. It is passed on as
    // typed, with any outer spaces.
    if (!Pedir(QStringLiteral("Introduzca el nuevo Destino: "), destino))
        return;
    QString error;
    if (!m_duplicacion->CambiarDestino(pedido, destino, error))
        MensajeAviso(error);
    ReabrirLineas(0);
}

// ---------------------------------------------------------------------------------------------
// Sending and documents

void TfCCOMPEDI::pbMailing_EnviarEMailClick(QObject*)
{
    const int pedido = PedidoActual();
    if (pedido == 0)
        return;
    const TMDFacturacion::TResultadoEMail r = m_compras->EnviarPedidoPorEMail(pedido);
    // Nothing is shown after a successful sending, nor when it was not sent and no reason came
    // back.
    if (!r.Enviado && !r.Motivo.isEmpty())
        MensajeAviso(r.Motivo);
}

void TfCCOMPEDI::pbEnviar_ZOVENETClick(QObject*)
{
    const int pedido = PedidoActual();
    // The service is tested before the question, so the user is not asked to confirm a sending
    // that cannot be made.
    const auto& enviar = TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet;
    if (pedido == 0 || !enviar ||
        Preguntar(QStringLiteral("¿Está seguro de enviar el pedido actual a la plataforma ZOVE NET?")) != QLatin1String("SI"))
        return;
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), kTituloZoveNet, QStringLiteral("Enviando documento..."));
    // Empty text means there is nothing to tell. Any other text is shown, after the progress
    // message has been closed.
    const QString resultado = enviar(QStringLiteral("Pedido"), pedido);
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), kTituloZoveNet, {});
    if (!resultado.isEmpty())
        MensajeAviso(resultado);
}

void TfCCOMPEDI::pb_DuZUClick(QObject*)
{
    const int pedido = PedidoActual();
    if (pedido == 0 || !TRegistroClases::Instance().TieneVentana(kClaseDuZU))
        return;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Introducción de documentos DuZU")))
        return;
    const TSqlResult r = Table1->Conexion()->Execute(
        QStringLiteral("SELECT MIN(NumeroDocumento) FROM LDECA WHERE TipoDocumentoAux = 'Compras' AND NumeroDocumentoAux = ?"),
        {pedido});
    // MIN returns one row even when nothing matches, with a null that reads as 0, so 0 stands for
    // no document. If the order has several, the lowest number is opened.
    const int duzu = r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toInt() : 0;
    if (duzu == 0 &&
        Preguntar(QStringLiteral("El documento DuZU aún no existe para este pedido. ¿Desea generarlo ahora?")) != QLatin1String("SI"))
        return;
    // The DuZU window is one for the whole program: the open one is brought forward.
    QPointer<QObject>& instancia = TRegistroClases::Instance().Instancia(kClaseDuZU);
    // The registry keeps a QPointer, which becomes null by itself when the window is destroyed, so
    // a closed and deleted window leads to a new one. It is held by reference, and the assignment
    // below records the new window for the next call.
    auto* ventana = qobject_cast<TForm*>(instancia.data());
    if (!ventana) {
        ventana = TRegistroClases::Instance().CrearVentana(kClaseDuZU);
        if (!ventana)
            return;
        instancia = ventana;
        MostrarVentanaPrograma(ventana);
    } else if (QWidget* marco = ventana->Marco()) {
        marco->show();
        marco->raise();
    }
    // The window is reached here for a given order, so its own import button is hidden, also when
    // the window was already open.
    if (auto* importar = ventana->findChild<QWidget*>(QStringLiteral("pbImportar_DocumentoAux")))
        importar->hide();
    // A missing document is created by a method called by name, with "Compras", the same type the
    // query above looks for. An existing one is located in the master table, provided the window
    // is a TfMaestro.
    if (duzu == 0)
        QMetaObject::invokeMethod(ventana, "AgregarDocumentoAux", Q_ARG(int, pedido),
                                  Q_ARG(QString, QStringLiteral("NuevoDuZU,Compras")));
    else if (auto* maestro = qobject_cast<TfMaestro*>(ventana))
        maestro->Table1->Locate(QStringLiteral("NumeroDocumento"), duzu);
}

void TfCCOMPEDI::pbWordClick(QObject*)
{
    if (PedidoActual() != 0)
        RevisarDocumentoWord();
}

void TfCCOMPEDI::pbBorrar_DocumentoWordClick(QObject*)
{
    const int pedido = PedidoActual();
    if (pedido == 0)
        return;
    // The deletion is given as a callback that reports success and fills Error. It captures by
    // reference, so it must not be kept beyond this call. The key is the order's number as text,
    // and IdObjeto limits the deletion to the Word document, leaving the order's other objects.
    EliminarDocumentoWord([&](QString& Error) {
        const TSqlResult r = Table1->Conexion()->Execute(
            QStringLiteral("DELETE FROM BLOBTAB WHERE NombreTabla = ? AND ClaveTabla = ? AND IdObjeto = 'DocumentoWord'"),
            {QStringLiteral("PEDIDOC"), QString::number(pedido)});
        Error = r.ok ? QString() : r.error;
        return r.ok;
    });
    // The documentation button is brought up to date after the deletion, since the order may have
    // lost an attached document.
    MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
}

void TfCCOMPEDI::pbImprimir2_InformesInspeccionClick(QObject*)
{
    const int pedido = PedidoActual();
    if (pedido == 0 || !TRegistroClases::Instance().TieneVentana(kClaseInformes))
        return;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Listado de Informes de Inspección")))
        return;
    // The reception reports of every line of this order, and of no other: its documents are
    // "PP:<order>/<line>".
    const QVariantMap presets{{QStringLiteral("NumeroInformeDesde"), 0},
                              {QStringLiteral("NumeroInformeHasta"), 999999999},
                              {QStringLiteral("NumeroPedidoCompra"), pedido},
                              {QStringLiteral("DocumentoDesde"), QStringLiteral("PP:%1/0000").arg(pedido)},
                              {QStringLiteral("DocumentoHasta"), QStringLiteral("PP:%1/9999").arg(pedido)},
                              {QStringLiteral("TipoInforme"), QStringLiteral("Recepcion")}};
    TForm* listado = TRegistroClases::Instance().CrearVentana(kClaseInformes);
    if (!listado)
        return;
    // The presets go in by property name, between creating the window and showing it. For order
    // 120 the documents run from "PP:120/0000" to "PP:120/9999".
    listado->setProperty("PresetInformes", presets);
    MostrarVentanaPrograma(listado);
}
