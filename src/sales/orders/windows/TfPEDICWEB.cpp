/*
 * Lists web orders (baskets) by ranges and states, and lets the user accept, reject, open, print
 * or mail them. Each load takes one snapshot of the edits and options: Sentencia stores it in
 * m_seleccion, and CompletarFilas and FilaVisible work from it rather than from the controls.
 * Accepting and rejecting share Decidir, which reads the selected rows, checks access, asks, has
 * the baskets processed, reports the failures and loads the list again. Since a reload can move or
 * remove rows, the position is remembered as an order number and found again by Posicionar.
 */
#include "sales/orders/windows/TfPEDICWEB.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/orders/windows/TfPEDIIPEW.h"
#include "stock/TMDAlmacen.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>

#include <algorithm>

namespace
{
// EstadoGlobal is read back by name to filter, colour and decide what can be mailed. CodigoMoneda
// and the two base-currency amounts have no column here, but the totals need them in the rows.
const QVector<TColumnaConsulta> kColumnasCestas = {
    {"NumeroRegistro", "N.Pedido (Cesta)"},
    {"Fecha", {}},
    {"Hora", {}},
    {"CodigoCliente", "Cliente"},
    {"Nombre", {}},
    {"AbreviaturaMoneda", "Mon"},
    {"BaseImponible", "B.Imponible", 0, true},
    {"TotalPedido", "Total Pedido", 0, true},
    {"EstadoGlobal", "Estado Global"},
    {"Estado", {}},
    {"Gestionado", {}},
    {"SuPedido", "Su Pedido"},
    {"Origen", {}},
    {"CodigoAgente", "Agente"},
    {"CodigoResponsableCuenta", "Responsable"},
    {"PesoNeto", "P.Neto", 0, true},
    {"ServirCompleto", "Servir Completo"},
    {"Poblacion", "Población"},
    {"Provincia", {}},
    {"Observaciones", {}},
};

const QString kSinSituacionCestas = QStringLiteral("¡Debe seleccionar al menos una Situación!");

// Gives 0 for text that is empty or not a number, without an error, so the text has to be
// validated before Seleccion reads it.
qint64 EnteroCesta(const QLineEdit* e) { return e->text().trimmed().toLongLong(); }
} // namespace

// Shared by all windows of this class and replaceable. A replacement must be done with the pointer
// when it returns, because AbrirDetallePedidoWeb destroys the detail window straight afterwards.
std::function<void(TfPEDIIPEW*)> TfPEDICWEB::MostrarDetalle = [](TfPEDIIPEW* Detalle) { Detalle->ShowModal(); };
// Starts empty, which means that printing is not available. It has to be set before a window is
// created, since the constructor reads it once to enable the print button.
std::function<void(int)> TfPEDICWEB::ImprimirConfirmacion;

TfPEDICWEB::TfPEDICWEB(QWidget* parent)
    : TVentanaConsultaVentas(parent, QStringLiteral("fPEDICWEB"), Titulo(), kColumnasCestas)
{
    SituacionEnSentencia = true;
    const QString anio = QString::number(Reloj::Hoy().year());
    EditDesdeCliente = Edit("EditDesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 0, 0);
    EditHastaCliente = Edit("EditHastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 0, 1);
    EditDesdeAgente = Edit("EditDesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 1, 0);
    EditHastaAgente = Edit("EditHastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 1, 1);
    EditDesdeResponsableCuenta =
        Edit("EditDesdeResponsableCuenta", QStringLiteral("Desde Responsable"), QStringLiteral("0"), 2, 0);
    EditHastaResponsableCuenta = Edit("EditHastaResponsableCuenta", QStringLiteral("Hasta"), QStringLiteral("9999"), 2, 1);
    EditDesdeFPedido = Edit("EditDesdeFPedido", QStringLiteral("Desde Fecha"), "01/01/" + anio, 3, 0);
    EditHastaFPedido = Edit("EditHastaFPedido", QStringLiteral("Hasta"), "31/12/" + anio, 3, 1);
    EditDesdeRegistro = Edit("EditDesdeRegistro", QStringLiteral("Desde N.Pedido (Cesta)"), QStringLiteral("0"), 4, 0);
    EditHastaRegistro = Edit("EditHastaRegistro", QStringLiteral("Hasta"), QStringLiteral("999999999"), 4, 1);
    CopiarDesdeAHasta(EditDesdeCliente, EditHastaCliente);
    CopiarDesdeAHasta(EditDesdeAgente, EditHastaAgente);
    CopiarDesdeAHasta(EditDesdeResponsableCuenta, EditHastaResponsableCuenta);
    // Each search fills its own edit from its own table.
    BuscarEnTabla(EditDesdeCliente, QStringLiteral("CLIENTE"));
    BuscarEnTabla(EditDesdeAgente, QStringLiteral("AGENTE"));
    BuscarEnTabla(EditDesdeResponsableCuenta, QStringLiteral("RESPCTA"));

    QWidget* orden = Grupo(QStringLiteral("Ordenación"));
    PorFecha = Opcion("PorFecha", QStringLiteral("Por Fecha"), orden);
    PorCliente = Opcion("PorCliente", QStringLiteral("Por Cliente"), orden);
    PorAgente = Opcion("PorAgente", QStringLiteral("Por Agente"), orden);
    PorResponsableCuenta = Opcion("PorResponsableCuenta", QStringLiteral("Por Responsable"), orden);
    PorNumeroRegistro = Opcion("PorNumeroRegistro", QStringLiteral("Por N.Pedido (Cesta)"), orden);
    // Checked before the toggled signals are connected further down, so this first choice does not
    // run the query while the window is still being built.
    PorFecha->setChecked(true);
    QWidget* pendiente = Grupo(QStringLiteral("Pendiente"));
    NoValidados = Situacion("NoValidados", QStringLiteral("No Validado"), pendiente, true);
    Validados = Situacion("Validados", QStringLiteral("Validado"), pendiente, true);
    PendientePago = Situacion("PendientePago", QStringLiteral("Pendiente de Pago"), pendiente, true);
    Pagado = Situacion("Pagado", QStringLiteral("Pagado"), pendiente, true);
    ErrorPago = Situacion("ErrorPago", QStringLiteral("Error en Pago"), pendiente, true);
    QWidget* gestionado = Grupo(QStringLiteral("Gestionado"));
    Aceptados = Situacion("Aceptados", QStringLiteral("Aceptado"), gestionado, false);
    Rechazados = Situacion("Rechazados", QStringLiteral("Rechazado"), gestionado, false);
    ValoracionEnMonedaBase =
        Situacion("ValoracionEnMonedaBase", QStringLiteral("Valoración en Moneda Base"), Grupo({}), true);

    pbAceptar_Pedido = Boton("pbAceptar_Pedido", QStringLiteral("Aceptar Pedidos (Cestas)"), {});
    connect(pbAceptar_Pedido, &QPushButton::clicked, this, [this] { pbAceptar_PedidoClick(); });
    pbRechazar_Pedido = Boton("pbRechazar_Pedido", QStringLiteral("Rechazar Pedidos (Cestas)"), {});
    connect(pbRechazar_Pedido, &QPushButton::clicked, this, [this] { pbRechazar_PedidoClick(); });
    pbDetalle = Boton("pbDetalle", QStringLiteral("Detalle"), QStringLiteral("Acceder al detalle del Pedido Web (Cesta)"));
    connect(pbDetalle, &QPushButton::clicked, this, [this] { AbrirDetallePedidoWeb(); });
    pbImprimir2_PedidoWeb =
        Boton("pbImprimir2_PedidoWeb", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el Pedido Web (Cesta)"));
    connect(pbImprimir2_PedidoWeb, &QPushButton::clicked, this, [this] { pbImprimir2_PedidoWebClick(); });
    // Not updated later: a function assigned once the window exists leaves this button disabled.
    pbImprimir2_PedidoWeb->setEnabled(bool(ImprimirConfirmacion));
    pbMailing_EnvioAvisoEmail = Boton("pbMailing_EnvioAvisoEmail", QStringLiteral("E-Mail"),
                                      QStringLiteral("Enviar confirmación por email del Pedido Web (Cesta)"));
    connect(pbMailing_EnvioAvisoEmail, &QPushButton::clicked, this, [this] { pbMailing_EnvioAvisoEmailClick(); });
    // The base window's pbRangoGruposAnalisis, DBGrid1 and pbTotales are used only after this
    // call; keep that order when adding code.
    Terminar({QStringLiteral("Total B.Imponible"), QStringLiteral("Total Pedidos")});
    // The baskets are not grouped by analysis groups.
    pbRangoGruposAnalisis->hide();
    // Several baskets can be accepted or rejected at once, and Elegidos collects them. Mailing,
    // printing and the detail use the current row alone.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { AbrirDetallePedidoWeb(); });

    // Every option is part of the statement: a click loads the list again.
    ConectarOpciones({}, {NoValidados, Validados, PendientePago, Pagado, ErrorPago, Aceptados, Rechazados,
                          ValoracionEnMonedaBase});
    // A change of option emits toggled twice, once for the button going off and once for the one
    // going on. The test on Activa lets only the second through, so the query runs once per
    // change.
    for (QRadioButton* r : {PorFecha, PorCliente, PorAgente, PorResponsableCuenta, PorNumeroRegistro})
        connect(r, &QRadioButton::toggled, this, [this](bool Activa) {
            if (Activa)
                EjecutarConsulta();
        });
    // Runs the whole query again instead of only adding up the rows already loaded.
    connect(pbTotales, &QPushButton::clicked, this, [this] { EjecutarConsulta(); });
}

bool TfPEDICWEB::ValidacionDatosOK()
{
    // The && stops at the first bad field, so the ones after it are not checked in that pass.
    const bool rangos = EsFechaValida(EditDesdeFPedido->text(), QStringLiteral("Desde Fecha Pedido")) &&
                        EsFechaValida(EditHastaFPedido->text(), QStringLiteral("Hasta Fecha Pedido")) &&
                        EsEnteroValido(EditDesdeCliente->text(), QStringLiteral("Desde Cliente")) &&
                        EsEnteroValido(EditHastaCliente->text(), QStringLiteral("Hasta Cliente")) &&
                        EsEnteroValido(EditDesdeAgente->text(), QStringLiteral("Desde Agente")) &&
                        EsEnteroValido(EditHastaAgente->text(), QStringLiteral("Hasta Agente")) &&
                        EsEnteroValido(EditDesdeResponsableCuenta->text(), QStringLiteral("Desde Responsable de Cuenta")) &&
                        EsEnteroValido(EditHastaResponsableCuenta->text(), QStringLiteral("Hasta Responsable de Cuenta")) &&
                        EsEnteroValido(EditDesdeRegistro->text(), QStringLiteral("Desde N. Registro (Cesta)")) &&
                        EsEnteroValido(EditHastaRegistro->text(), QStringLiteral("Hasta N. Registro (Cesta)"));
    // Returns before the state check, so the warning about states comes up only once all ranges
    // are right.
    if (!rangos)
        return false;
    // One checked box is enough, in either group: Rechazados alone is a valid selection.
    for (const QCheckBox* c : {NoValidados, Validados, PendientePago, Pagado, ErrorPago, Aceptados, Rechazados})
        if (c->isChecked())
            return true;
    MensajeAviso(kSinSituacionCestas);
    return false;
}

TSeleccionPedidosWeb TfPEDICWEB::Seleccion() const
{
    TSeleccionPedidosWeb s;
    s.DesdeRegistro = EnteroCesta(EditDesdeRegistro);
    s.HastaRegistro = EnteroCesta(EditHastaRegistro);
    s.DesdeCliente = EnteroCesta(EditDesdeCliente);
    s.HastaCliente = EnteroCesta(EditHastaCliente);
    s.DesdeAgente = EnteroCesta(EditDesdeAgente);
    s.HastaAgente = EnteroCesta(EditHastaAgente);
    s.DesdeResponsable = EnteroCesta(EditDesdeResponsableCuenta);
    s.HastaResponsable = EnteroCesta(EditHastaResponsableCuenta);
    s.DesdeFecha = TextoAFechaHora(EditDesdeFPedido->text());
    s.HastaFecha = TextoAFechaHora(EditHastaFPedido->text());
    s.NoValidado = NoValidados->isChecked();
    s.Validado = Validados->isChecked();
    s.PendientePago = PendientePago->isChecked();
    s.Pagado = Pagado->isChecked();
    s.ErrorPago = ErrorPago->isChecked();
    s.Aceptado = Aceptados->isChecked();
    s.Rechazado = Rechazados->isChecked();
    // PorNumeroRegistro is the fallback when none of the other four is checked. IndiceOrdenacion
    // repeats this chain with its own names, so a new order has to be added in both.
    s.Orden = PorCliente->isChecked()             ? TSeleccionPedidosWeb::PorCliente
              : PorFecha->isChecked()             ? TSeleccionPedidosWeb::PorFecha
              : PorAgente->isChecked()            ? TSeleccionPedidosWeb::PorAgente
              : PorResponsableCuenta->isChecked() ? TSeleccionPedidosWeb::PorResponsable
                                                  : TSeleccionPedidosWeb::PorNumeroRegistro;
    return s;
}

// The join and condition offered by the base window are ignored, which is why the constructor
// hides the button for analysis groups: a choice made there would not reach this statement.
QString TfPEDICWEB::Sentencia(QVariantList& Valores, const QString&, const QString&)
{
    // Stored before the statement is built, so that the statement, the completion of the rows and
    // the row filter share the same selection.
    m_seleccion = Seleccion();
    return SqlConsultaPedidosWeb(m_seleccion, Valores);
}

void TfPEDICWEB::CompletarFilas(TResultadoConsulta& r)
{
    TSqlConnection* c = Conexion();
    TMDPedidos* md = MDPedidos();
    // Kept with the rows, because the totals have to know how these were valued and not what the
    // box says later.
    m_valoradas = ValoracionEnMonedaBase->isChecked();
    // Gives the two carriage percentages of a customer, first PorcentajeIVAPortes and then
    // PorcentajeRgoPortes, looked up when called. Without the order module both are 0.
    const auto tasas = [md](int cliente) {
        if (!md)
            return std::make_pair(0.0, 0.0);
        return std::make_pair(md->Almacen().PorcentajeIVAPortes(cliente, QString()),
                              md->Almacen().PorcentajeRgoPortes(cliente, QString()));
    };
    // Without a connection the rows and r.Error stay as they came.
    if (c)
        r.Error = CompletarPedidosWeb(*c, m_seleccion, m_valoradas, TModuloDatos::AbreviaturaMonedaBase, tasas, r.Campos,
                                      r.Filas);
}

bool TfPEDICWEB::FilaVisible(int Fila) const
{
    // Asks the selection of the last load, so a box clicked since then has no effect on these rows
    // until the query runs again.
    return m_seleccion.EstadoMarcado(Modelo->Valor(Fila, QStringLiteral("EstadoGlobal")).toString());
}

QColor TfPEDICWEB::ColorFila(int Fila) const
{
    // The texts compared are the values of EstadoGlobal, not the captions of the boxes: the value
    // is "Pendiente Pago" while the box says "Pendiente de Pago". A state not named here, such as
    // "Validado", gets an invalid QColor.
    const QString estado = Modelo->Valor(Fila, QStringLiteral("EstadoGlobal")).toString();
    if (estado == QLatin1String("Aceptado"))
        return ColorTema(0x008000);
    if (estado == QLatin1String("Rechazado"))
        return ColorTema(0x0000FF);
    if (estado == QLatin1String("No Validado"))
        return ColorTema(0x808080);
    if (estado == QLatin1String("Pendiente Pago") || estado == QLatin1String("Pagado") ||
        estado == QLatin1String("Error Pago"))
        return ColorTema(0xFF0000);
    return {};
}

// The statement gives the rows in the chosen order (some keys descending): the in-memory index
// keeps it.
void TfPEDICWEB::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    Nombre = PorCliente->isChecked()             ? QStringLiteral("PorCliente")
             : PorFecha->isChecked()             ? QStringLiteral("PorFecha")
             : PorAgente->isChecked()            ? QStringLiteral("PorAgente")
             : PorResponsableCuenta->isChecked() ? QStringLiteral("PorResponsableCuenta")
                                                 : QStringLiteral("PorNumeroRegistro");
    // Emptied explicitly, since the caller may pass a list that already holds fields.
    Campos.clear();
}

// Counts the distinct currency codes of the visible rows, so hidden rows do not matter. Rows in
// EUR, EUR and USD give a set of 2 and the answer is true; an empty list or a single row gives
// false.
bool TfPEDICWEB::MonedasMezcladas() const
{
    QSet<QString> monedas;
    for (int f = 0; f < FilasVisibles(); ++f)
        monedas.insert(ValorVisible(f, QStringLiteral("CodigoMoneda")).toString());
    return monedas.size() > 1;
}

// Amounts in several currencies add up only in the base currency.
QStringList TfPEDICWEB::CamposTotales() const
{
    // Depends on what is visible: if the filter leaves rows of one currency, the sum goes back to
    // the orders' own amounts.
    if (!m_valoradas && MonedasMezcladas())
        return {"BaseImponibleBase", "TotalPedidoBase"};
    return {"BaseImponible", "TotalPedido"};
}

// Unvalued totals say which currency they are in.
QString TfPEDICWEB::TextoTotal(int Indice, double Suma) const
{
    const QString texto = TVentanaConsultaVentas::TextoTotal(Indice, Suma);
    // Leaves before row 0 is read, which does not exist in an empty list.
    if (m_valoradas || FilasVisibles() == 0)
        return texto;
    // Uses the same test as CamposTotales, so that the currency shown is the one that was summed.
    // With a single currency any row would do, and row 0 is taken.
    return texto + (MonedasMezcladas() ? TModuloDatos::AbreviaturaMonedaBase
                                       : ValorVisible(0, QStringLiteral("AbreviaturaMoneda")).toString());
}

QList<int> TfPEDICWEB::Elegidos() const
{
    QList<int> filas;
    // These are row numbers of the grid, so they go with ValorVisible. FilaActual is used with
    // Modelo->Valor instead; the two kinds of row must not be exchanged.
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
        filas << i.row();
    // Qt does not promise the selected rows in grid order. Sorting makes the baskets go through
    // from top to bottom: rows picked as 5, 2, 3 are handled as 2, 3, 5.
    std::sort(filas.begin(), filas.end());
    QList<int> numeros;
    for (int f : filas)
        numeros << ValorVisible(f, QStringLiteral("NumeroRegistro")).toInt();
    return numeros;
}

bool TfPEDICWEB::AccesoTotal()
{
    // Without the data module access is refused, with the same message as for a user whose access
    // is not "Total".
    if (ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Titulo()) == QLatin1String("Total"))
        return true;
    MensajeAviso(QStringLiteral("¡Vd. no tiene acceso total al programa %1!").arg(Titulo()));
    return false;
}

// False means that the acceptance must stop. True with a series of 0 means that numbering does not
// go by series and nothing was asked.
bool TfPEDICWEB::PedirSerie(int& CodigoSerie)
{
    CodigoSerie = 0;
    TMDPedidos* md = MDPedidos();
    if (!md || !md->NumeracionPorSeries())
        return true;
    QString respuesta;
    MensajePeticion(QStringLiteral("Introduzca la Serie:"), respuesta);
    // An empty answer counts as cancelling and gives no message.
    if (respuesta.trimmed().isEmpty())
        return false;
    bool numero = false;
    const int serie = respuesta.trimmed().toInt(&numero);
    TSesionDatos* sesion = SesionDatos();
    TSqlConnection* c = sesion && sesion->Database ? &sesion->Database->Conexion() : nullptr;
    // An answer such as "12a" leaves numero false and no statement is run. value(0) on an empty
    // result gives a default value that converts to 0, so a missing row reads as no series.
    const bool existe =
        numero && c &&
        c->Execute(QStringLiteral("SELECT COUNT(*) FROM SERIE WHERE Codigo = ?"), {serie}).rows.value(0).value(0).toInt() > 0;
    if (!existe) {
        MensajeAviso(QStringLiteral("¡No existe la Serie!"));
        return false;
    }
    // Assigned only after the check, so a caller sees 0 whenever the method returns false.
    CodigoSerie = serie;
    return true;
}

void TfPEDICWEB::Posicionar(int NumeroRegistro)
{
    // Looks among the visible rows. If the number is no longer there, the current row is left as
    // it is.
    for (int f = 0; f < FilasVisibles(); ++f)
        if (ValorVisible(f, QStringLiteral("NumeroRegistro")).toInt() == NumeroRegistro) {
            DBGrid1->setCurrentIndex(ClientDataSet1->index(f, 0));
            return;
        }
}

void TfPEDICWEB::Decidir(const QString& Estado, const QString& Pregunta)
{
    // Estado does two jobs: it selects the accepting or rejecting path here and is passed on as
    // the state to set and to mail.
    const bool aceptar = Estado == QLatin1String("Aceptado");
    const QList<int> elegidos = Elegidos();
    if (aceptar && elegidos.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No hay pedidos seleccionados!"));
        return;
    }
    if (!AccesoTotal())
        return;
    QString respuesta;
    MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta);
    TMDPedidos* md = MDPedidos();
    // Only the exact answer "SI" goes on; the proposed one is "NO". The empty test is needed again
    // because the one above covers accepting alone, and the smallest row taken below requires at
    // least one.
    if (respuesta != QLatin1String("SI") || elegidos.isEmpty() || !md)
        return;
    // A rejection keeps series 0 and is not asked for one. Cancelling the series leaves before any
    // basket is touched.
    int serie = 0;
    if (aceptar && !PedirSerie(serie))
        return;
    // The list comes back on the row before the first chosen one (or on it, when it is first).
    QList<int> filas;
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
        filas << i.row();
    const int primera = *std::min_element(filas.begin(), filas.end());
    // With rows 4 and 7 chosen, the number of row 3 is kept; with row 0 chosen, max(-1, 0) gives
    // row 0 itself. The row before is the better anchor because the decided baskets change state
    // and may drop out of the reloaded list.
    const int recordado = ValorVisible(std::max(primera - 1, 0), QStringLiteral("NumeroRegistro")).toInt();
    TResultadoPedidosWeb r;
    {
        // Lives only for this block, so it is gone before the messages below wait for the user.
        TCursorEspera espera;
        // The mailing is passed in as a function of the order number. It holds Estado by
        // reference, so it must not be kept beyond this call.
        r = DecidirPedidosWeb(md->PedidosWeb(), elegidos, Estado, serie,
                              [md, &Estado](int numero) { md->EnviarContestacionPedidoWebPorEMail(numero, Estado); });
    }
    const QString fin = aceptar ? QStringLiteral(" y no ha podido ser registrado. Inténtelo de nuevo")
                                : QStringLiteral(" y no ha podido ser rechazado. Inténtelo de nuevo");
    // Each failed basket gets its own message, and the reason is added only when there is one.
    for (const auto& [numero, error] : r.Fallidos)
        MensajeInformacion(QStringLiteral("Ha ocurrido un error con el Pedido Web (Cesta) N. ") + QString::number(numero) +
                           fin + (error.isEmpty() ? QString() : QStringLiteral("\r\nMotivo: ") + error));
    // Needed after failures too, since other baskets of the same run may have changed. Posicionar
    // has to come afterwards, because it searches the new rows.
    EjecutarConsulta();
    Posicionar(recordado);
}

void TfPEDICWEB::pbAceptar_PedidoClick(QObject*)
{
    // The text must stay exactly "Aceptado": Decidir compares it to choose the path that requires
    // a selection and may ask for a series.
    Decidir(QStringLiteral("Aceptado"), QStringLiteral("¿Está seguro de Aceptar los Pedidos Web (Cestas) seleccionados?"));
}

void TfPEDICWEB::pbRechazar_PedidoClick(QObject*)
{
    Decidir(QStringLiteral("Rechazado"), QStringLiteral("¿Está seguro de Rechazar los Pedidos Web (Cestas) seleccionados?"));
}

void TfPEDICWEB::pbMailing_EnvioAvisoEmailClick(QObject*)
{
    const int f = FilaActual();
    TMDPedidos* md = MDPedidos();
    if (f < 0 || !md)
        return;
    const QString estado = Modelo->Valor(f, QStringLiteral("EstadoGlobal")).toString();
    // Whether a reply can be sent again is taken from the actions that EstadoPedidoWeb gives for
    // the state. That state is the one in the loaded row; it is not read again from the database.
    if (!EstadoPedidoWeb(estado, {}).Acciones.Reenviar) {
        MensajeAviso(QStringLiteral("El pedido debe estar Aceptado o Rechazado para enviar email de confirmación"));
        return;
    }
    md->EnviarContestacionPedidoWebPorEMail(Modelo->Valor(f, QStringLiteral("NumeroRegistro")).toInt(), estado);
}

void TfPEDICWEB::AbrirDetallePedidoWeb(QObject*)
{
    const int f = FilaActual();
    const int numero = f < 0 ? 0 : Modelo->Valor(f, QStringLiteral("NumeroRegistro")).toInt();
    // A number of 0 stands for no current row. That case, a missing data module and a lack of
    // access all leave without opening or reloading anything.
    if (numero == 0 || !ModuloDatos ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TfPEDIIPEW::Programa()))
        return;
    {
        // The inner block destroys the detail window before the list is loaded again. ClaveTabla
        // has to be set before the window is shown, as it says which basket to open.
        TfPEDIIPEW detalle(parentWidget());
        detalle.ClaveTabla = numero;
        MostrarDetalle(&detalle);
    }
    // The basket may have changed in the detail, so the list is read again and the same number
    // looked up; if it no longer fits the selection, no row is chosen here.
    EjecutarConsulta();
    Posicionar(numero);
}

void TfPEDICWEB::pbImprimir2_PedidoWebClick(QObject*)
{
    const int f = FilaActual();
    // The function is tested again although the button is disabled without it: this method can
    // also be called directly, and calling an empty std::function throws. The access asked for is
    // that of the printed listing, not of this window.
    if (f < 0 || !ImprimirConfirmacion || !ModuloDatos ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Listado de Confirmación de Pedidos Web")))
        return;
    ImprimirConfirmacion(Modelo->Valor(f, QStringLiteral("NumeroRegistro")).toInt());
}
