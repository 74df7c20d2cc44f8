// The quote follow-up's queries: the selection and its checks, the quote-line list, the lists
// of the current line once its move settles, the operations of the current order, colours,
// strips, the go-to-quote button, the access buttons and the sizing.
#include "sales/quotes/windows/TfOCLISOFE.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/orders/windows/TiraAvance.h"

#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>

using namespace ColoresSeguimiento;

namespace
{
QDate FechaEditSofe(const TEdit* Edit)
{
    const QString texto = Edit->Text().trimmed();
    if (texto.isEmpty())
        return {};
    const QDateTime f = TextoAFechaHora(texto);
    return f.isValid() ? f.date() : QDate();
}

// A value as a list shows it: dates in the program's format, numbers with the Spanish marks
// ("#,###.##" for the quantities and amounts of the order and purchase lists), a memo by its
// first line followed by "..." when it has more.
QString TextoCeldaSofe(const QVariant& Valor, bool Memo, bool Importe)
{
    if (Valor.isNull())
        return {};
    if (Valor.typeId() == QMetaType::QDateTime || Valor.typeId() == QMetaType::QDate) {
        const QDateTime f = Valor.toDateTime();
        return EsFechaVacia(f) ? QString() : f.toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (Importe)
        return FieldText::FormatFloat(QStringLiteral("#,###.##"), Valor.toDouble());
    if (Valor.typeId() == QMetaType::Double || Valor.typeId() == QMetaType::Float)
        return FieldText::FloatToStr(Valor.toDouble());
    const QString texto = Valor.toString();
    if (!Memo)
        return texto;
    const QStringList lineas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    return lineas.size() > 1 ? lineas.first() + QStringLiteral("...") : texto;
}

const QStringList kCamposImporteSofe = {QStringLiteral("Cantidad"),         QStringLiteral("CantidadEnviada"),
                                        QStringLiteral("CantidadPendiente"), QStringLiteral("ImportePendiente"),
                                        QStringLiteral("CantidadRecibida"),  QStringLiteral("Importe"),
                                        QStringLiteral("Precio")};
} // namespace

bool TfOCLISOFE::ValidacionRangosOK()
{
    bool ok = EsFechaValida(EditHastaFSolicitud->Text().trimmed(), QStringLiteral("Hasta Fecha Solicitud")) &&
              EsEnteroValido(EditDesdeCliente->Text().trimmed(), QStringLiteral("Desde Cliente")) &&
              EsEnteroValido(EditHastaCliente->Text().trimmed(), QStringLiteral("Hasta Cliente")) &&
              EsEnteroValido(EditDesdeOferta->Text().trimmed(), QStringLiteral("Desde Núm. Oferta")) &&
              EsEnteroValido(EditHastaOferta->Text().trimmed(), QStringLiteral("Hasta Núm. Oferta")) &&
              EsFechaValida(EditDesdeFOferta->Text().trimmed(), QStringLiteral("Desde Fecha Oferta")) &&
              EsFechaValida(EditHastaFOferta->Text().trimmed(), QStringLiteral("Hasta Fecha Oferta"));
    // An empty lower request date is allowed: it also selects lines without one.
    if (ok && !EditDesdeFSolicitud->Text().trimmed().isEmpty())
        ok = EsFechaValida(EditDesdeFSolicitud->Text().trimmed(), QStringLiteral("Desde Fecha Solicitud"));
    if (!ok)
        return false;
    if (!Solicitadas->Checked() && !Ofertadas->Checked() && !Aceptadas->Checked() && !Denegadas->Checked() &&
        !Sustituidas->Checked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos un Estado!"));
        return false;
    }
    return true;
}

TFiltroSeguimientoOfertas TfOCLISOFE::Filtro() const
{
    TFiltroSeguimientoOfertas f;
    f.DesdeCliente = EditDesdeCliente->Text().trimmed().toInt();
    f.HastaCliente = EditHastaCliente->Text().trimmed().toInt();
    f.DesdeOferta = EditDesdeOferta->Text().trimmed().toInt();
    f.HastaOferta = EditHastaOferta->Text().trimmed().toInt();
    f.DesdeArticulo = EditDesdeArticulo->Text();
    f.HastaArticulo = EditHastaArticulo->Text();
    f.DesdeFOferta = FechaEditSofe(EditDesdeFOferta);
    f.HastaFOferta = FechaEditSofe(EditHastaFOferta);
    f.DesdeFSolicitud = FechaEditSofe(EditDesdeFSolicitud);
    f.HastaFSolicitud = FechaEditSofe(EditHastaFSolicitud);
    f.Solicitadas = Solicitadas->Checked();
    f.Ofertadas = Ofertadas->Checked();
    f.Aceptadas = Aceptadas->Checked();
    f.Denegadas = Denegadas->Checked();
    f.Sustituidas = Sustituidas->Checked();
    f.Orden = PorFechaOferta->isChecked()      ? TOrdenSeguimientoOfertas::PorFechaOferta
              : PorArticulo->isChecked()       ? TOrdenSeguimientoOfertas::PorArticulo
              : PorFechaSolicitud->isChecked() ? TOrdenSeguimientoOfertas::PorFechaSolicitud
              : PorNumeroOferta->isChecked()   ? TOrdenSeguimientoOfertas::PorNumeroOferta
                                               : TOrdenSeguimientoOfertas::PorCliente;
    return f;
}

void TfOCLISOFE::pbAplicarClick(QObject*) { EjecutarConsulta(); }

void TfOCLISOFE::pbSalirClick(QObject*) { Close(); }

void TfOCLISOFE::EditDesdeClienteExit()
{
    if (EditDesdeCliente->Text() != QLatin1String("0"))
        EditHastaCliente->SetText(EditDesdeCliente->Text());
}

void TfOCLISOFE::EditDesdeArticuloExit()
{
    if (!EditDesdeArticulo->Text().isEmpty())
        EditHastaArticulo->SetText(EditDesdeArticulo->Text());
}

void TfOCLISOFE::VerTodaslasLneasdelaOfertaSeleccionada1Click(QObject*)
{
    const int fila = gridOfertas->currentRow();
    if (fila < 0)
        return;
    AjustandoFiltro = true;
    const QString cliente = TextoValor(m_ofertas.Valor(fila, QStringLiteral("CodigoCliente")));
    const QString oferta = TextoValor(m_ofertas.Valor(fila, QStringLiteral("NumeroOferta")));
    EditDesdeCliente->SetText(cliente);
    EditHastaCliente->SetText(cliente);
    EditDesdeOferta->SetText(oferta);
    EditHastaOferta->SetText(oferta);
    EditDesdeArticulo->SetText(QString());
    EditHastaArticulo->SetText(QStringLiteral("zzzzzzzzzzzzzz"));
    for (TEdit* e : {EditDesdeFOferta, EditDesdeFSolicitud})
        e->SetText(QStringLiteral("01/01/1990"));
    for (TEdit* e : {EditHastaFOferta, EditHastaFSolicitud})
        e->SetText(QStringLiteral("31/12/9940"));
    PorNumeroOferta->setChecked(true);
    for (TCheckBox* c : {Solicitadas, Ofertadas, Aceptadas, Denegadas, Sustituidas})
        c->SetChecked(true);
    AjustandoFiltro = false;
    EjecutarConsulta();
}

void TfOCLISOFE::EjecutarConsulta()
{
    if (AjustandoFiltro || !ValidacionRangosOK() || !m_seguimiento)
        return;
    TCursorEspera espera;
    m_asentar->stop();
    m_ofertas = m_seguimiento->LineasOferta(Filtro());
    if (!m_ofertas.Error.isEmpty())
        MensajeAviso(m_ofertas.Error);
    Mostrar(gridOfertas, m_ofertas);
    for (int i = 0; i < m_ofertas.Filas.size(); ++i) {
        static const QHash<QString, TColor> kEstados = {{QStringLiteral("Solicitada"), Verde},
                                                        {QStringLiteral("Aceptada"), Rojo},
                                                        {QStringLiteral("Sustituida"), Purpura},
                                                        {QStringLiteral("Denegada"), Gris}};
        const auto it = kEstados.constFind(TextoValor(m_ofertas.Valor(i, QStringLiteral("Estado"))));
        if (it != kEstados.cend())
            Colorear(gridOfertas, i, ColorTemaSeguimiento(*it));
    }
    // The column after the button's is current.
    if (!m_ofertas.Filas.isEmpty()) {
        const QSignalBlocker bloqueo(gridOfertas);
        gridOfertas->setCurrentCell(0, kColumnaIrAOferta + 1);
    }
    gridOfertas->setFocus();
    ColocarBotonOferta();
    DSLOfertaDataChange();
}

void TfOCLISOFE::Mostrar(QTableWidget* Rejilla, const TListaSeguimiento& Lista)
{
    const QStringList campos = Rejilla->property(kPropiedadCampos).toStringList();
    const bool importes = Rejilla == GridPedidos || Rejilla == GridPedidosCompra || Rejilla == gridOperaciones;
    const QSignalBlocker bloqueo(Rejilla);
    Rejilla->clearContents();
    Rejilla->setRowCount(int(Lista.Filas.size()));
    for (int c = 0; c < campos.size(); ++c) {
        if (campos[c].isEmpty())
            continue;
        const int columna = Lista.Columna(campos[c]);
        const bool memo = campos[c] == QLatin1String("CodigoGama") || campos[c] == QLatin1String("CodigoUtillaje");
        const bool importe = importes && kCamposImporteSofe.contains(campos[c]) &&
                             (Rejilla != gridOperaciones || campos[c] == QLatin1String("Precio"));
        for (int f = 0; f < Lista.Filas.size(); ++f) {
            const QVariant valor = columna < 0 ? QVariant() : Lista.Filas[f].value(columna);
            auto* item = new QTableWidgetItem(TextoCeldaSofe(valor, memo, importe));
            if (memo)
                item->setForeground(ColorTemaSeguimiento(Gris));
            Rejilla->setItem(f, c, item);
        }
    }
    Rejilla->setCurrentCell(Lista.Filas.isEmpty() ? -1 : 0, Lista.Filas.isEmpty() ? -1 : 0);
}

void TfOCLISOFE::Colorear(QTableWidget* Rejilla, int Fila, const QColor& Color)
{
    for (int c = 0; c < Rejilla->columnCount(); ++c)
        if (QTableWidgetItem* item = Rejilla->item(Fila, c))
            item->setForeground(Color);
}

QVariant TfOCLISOFE::ValorActual(QTableWidget* Rejilla, const TListaSeguimiento& Lista, const QString& Campo) const
{
    return Lista.Valor(Rejilla ? Rejilla->currentRow() : -1, Campo);
}

void TfOCLISOFE::DSLOfertaDataChange()
{
    m_asentar->stop();
    if (!m_seguimiento)
        return;
    const int fila = gridOfertas->currentRow();
    const int oferta = fila < 0 ? -1 : m_ofertas.Valor(fila, QStringLiteral("NumeroOferta")).toInt();
    const int linea = fila < 0 ? -1 : m_ofertas.Valor(fila, QStringLiteral("Linea")).toInt();
    TCursorEspera espera;
    TSeguimientoPedidos& pedidos = m_seguimiento->Pedidos();
    m_operAux = pedidos.OperacionesAuxiliares(oferta, linea);
    m_compoAux = pedidos.ComponentesAuxiliares(oferta, linea);
    m_opAltAux = pedidos.OperacionesAlternativasAuxiliares(oferta, linea);
    m_pedidos = m_seguimiento->LineasPedido(oferta, linea);
    m_ordenes = m_seguimiento->OrdenesFabricacion(oferta, linea);
    m_compras = m_seguimiento->LineasPedidoCompra(oferta, linea);
    m_albaranes = m_seguimiento->LineasAlbaran(oferta, linea);
    for (const TListaSeguimiento* l : {&m_operAux, &m_compoAux, &m_opAltAux, &m_pedidos, &m_ordenes, &m_compras,
                                       &m_albaranes})
        if (!l->Error.isEmpty()) {
            MensajeAviso(l->Error);
            break;
        }
    CalcularTiras();
    Mostrar(gridOperaciones, m_operAux);
    Mostrar(gridCom, m_compoAux);
    Mostrar(DBGrid4, m_opAltAux);
    Mostrar(GridPedidos, m_pedidos);
    Mostrar(gridOrden, m_ordenes);
    Mostrar(GridPedidosCompra, m_compras);
    Mostrar(DBGrid1, m_albaranes);
    ColorearListas();
    DSOrdenDataChange();
}

void TfOCLISOFE::CalcularTiras()
{
    m_tirasOrden.clear();
    if (!m_avance)
        return;
    for (int i = 0; i < m_ordenes.Filas.size(); ++i) {
        const int numero = m_ordenes.Valor(i, QStringLiteral("Numero")).toInt();
        if (!m_tirasOrden.contains(numero))
            m_tirasOrden.insert(numero, m_avance->TiraOrden(numero, TextoValor(m_ordenes.Valor(
                                                                        i, QStringLiteral("CodigoArticulo")))));
    }
}

const TTiraAvance* TfOCLISOFE::TiraOrden(int Fila) const
{
    const QVariant numero = m_ordenes.Valor(Fila, QStringLiteral("Numero"));
    const auto it = m_tirasOrden.constFind(numero.toInt());
    return numero.isValid() && it != m_tirasOrden.cend() ? &*it : nullptr;
}

void TfOCLISOFE::ColorearListas()
{
    for (int i = 0; i < m_ordenes.Filas.size(); ++i) {
        const QString situacion = TextoValor(m_ordenes.Valor(i, QStringLiteral("Situacion")));
        if (situacion == QLatin1String("Cerrada"))
            Colorear(gridOrden, i, ColorTemaSeguimiento(Rojo));
        else if (situacion == QLatin1String("Reservada"))
            Colorear(gridOrden, i, ColorTemaSeguimiento(Plata));
    }
    const std::pair<QTableWidget*, const TListaSeguimiento*> terminadas[] = {{GridPedidos, &m_pedidos},
                                                                           {GridPedidosCompra, &m_compras}};
    for (const auto& [rejilla, lista] : terminadas)
        for (int i = 0; i < lista->Filas.size(); ++i)
            if (TextoValor(lista->Valor(i, QStringLiteral("Estado"))) == QLatin1String("Terminado"))
                Colorear(rejilla, i, ColorTemaSeguimiento(Rojo));
    for (int i = 0; i < m_albaranes.Filas.size(); ++i)
        if (m_albaranes.Valor(i, QStringLiteral("NumeroFactura")).toLongLong() > 0)
            Colorear(DBGrid1, i, ColorTemaSeguimiento(Rojo));
}

void TfOCLISOFE::DSOrdenDataChange()
{
    if (!m_seguimiento)
        return;
    const int fila = gridOrden->currentRow();
    m_operaciones = m_seguimiento->Pedidos().OperacionesOrden(
        fila < 0 ? -1 : m_ordenes.Valor(fila, QStringLiteral("Numero")).toInt());
    Mostrar(GridOOrden, m_operaciones);
    for (int i = 0; i < m_operaciones.Filas.size(); ++i)
        Colorear(GridOOrden, i, ColorGradoAvance(m_operaciones.Valor(i, QStringLiteral("GradoAvance"))));
}

void TfOCLISOFE::ColocarBotonOferta()
{
    const int fila = gridOfertas->currentRow();
    if (fila < 0) {
        pbIrA_Oferta->hide();
        return;
    }
    // The button stays in the blank column wherever the user has moved it.
    const QRect celda = gridOfertas->visualRect(gridOfertas->model()->index(fila, kColumnaIrAOferta));
    pbIrA_Oferta->setGeometry(celda.adjusted(1, 0, 0, 0));
    pbIrA_Oferta->show();
}

void TfOCLISOFE::ActualizarBotones()
{
    for (auto it = m_clases.cbegin(); it != m_clases.cend(); ++it)
        it.key()->setEnabled(TRegistroClases::Instance().TieneVentana(it.value()));
}

void TfOCLISOFE::Acceder(QTableWidget* Rejilla, const TListaSeguimiento& Lista, const QString& Campo,
                         const QString& Clase, const QString& Programa)
{
    const QVariant clave = ValorActual(Rejilla, Lista, Campo);
    if (!clave.isValid() || clave.isNull())
        return;
    AbrirVentanaEnRegistro(Clase, Programa, {clave.toInt()});
}

void TfOCLISOFE::pbIrA_OfertaClick(QObject*)
{
    Acceder(gridOfertas, m_ofertas, QStringLiteral("NumeroOferta"), QStringLiteral("TfOCLIOFER"),
            QStringLiteral("Introducción de Ofertas a Clientes"));
}

void TfOCLISOFE::pbAccederA_PedidosClientesClick(QObject*)
{
    Acceder(GridPedidos, m_pedidos, QStringLiteral("NumeroRegistro"), QStringLiteral("TfPEDIPEDI"),
            QStringLiteral("Introducción de Pedidos de Clientes"));
}

void TfOCLISOFE::pbAccederA_AlbaranesClick(QObject*)
{
    Acceder(DBGrid1, m_albaranes, QStringLiteral("NumeroAlbaran"), QStringLiteral("TfFACTALBA"),
            QStringLiteral("Introducción de Albaranes"));
}

void TfOCLISOFE::pbAccederA_OrdenesFabricacionClick(QObject*)
{
    Acceder(gridOrden, m_ordenes, QStringLiteral("Numero"), QStringLiteral("TfPRODORDE"),
            QStringLiteral("Mantenimiento de Ordenes de Fabricación"));
}

void TfOCLISOFE::pbAccederA_PedidosCompraClick(QObject*)
{
    Acceder(GridPedidosCompra, m_compras, QStringLiteral("NumeroPedido"), QStringLiteral("TfCCOMPEDI"),
            QStringLiteral("Introducción de Pedidos a Proveedor"));
}

// The work-parts window takes the order as a typed value, never a WHERE text, and applies it.
void TfOCLISOFE::pbAccederA_PartesOrdenClick(QObject*)
{
    const QVariant orden = ValorActual(gridOrden, m_ordenes, QStringLiteral("Numero"));
    const QString clase = QStringLiteral("TfPRODTRAB");
    if (!orden.isValid() || orden.isNull() || !TRegistroClases::Instance().TieneVentana(clase) ||
        (ModuloDatos &&
         !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Introducción de Partes de Trabajo"))))
        return;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(clase, nullptr);
    if (!ventana)
        return;
    ventana->setProperty("NumeroOrden", orden.toInt());
    QMetaObject::invokeMethod(ventana, "AplicarRango");
    ventana->show();
}

void TfOCLISOFE::resizeEvent(QResizeEvent* Evento)
{
    TForm::resizeEvent(Evento);
    auto* lados = findChild<QSplitter*>(QStringLiteral("panelLados"));
    auto* izquierda = findChild<QSplitter*>(QStringLiteral("panelIzquierdo"));
    auto* derecha = findChild<QSplitter*>(QStringLiteral("panelDerecho"));
    if (!lados || !izquierda || !derecha)
        return;
    // The left side is 720 pixels wide up to a window of 1440, half the window beyond.
    const int ancho = width() <= 1440 ? 720 : std::max(720, width() / 2);
    lados->setSizes({ancho, std::max(0, lados->width() - lados->handleWidth() - ancho)});
    // A quarter of the height for the routing and for each of the first three right-hand panels;
    // the quote lines take two quarters and 4 pixels.
    const int h = height(), cuarto = h / 4, ofertas = cuarto * 2 + 4;
    izquierda->setSizes({ofertas, cuarto, std::max(0, h - ofertas - cuarto)});
    derecha->setSizes({cuarto, cuarto, cuarto, std::max(0, h - 3 * cuarto)});
}

void TfOCLISOFE::showEvent(QShowEvent* Evento)
{
    TForm::showEvent(Evento);
    ActualizarBotones();
}
