// The follow-up's queries: the filter and its checks, the order-line list, the lists linked to
// the current line once its move settles, the detail lists, their colours and the strips.
#include "sales/orders/windows/TfPEDISPED.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/orders/windows/TiraAvance.h"

#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>

using namespace ColoresSeguimiento;

namespace
{
QDate FechaDeEdit(const TEdit* Edit)
{
    const QString texto = Edit->Text().trimmed();
    if (texto.isEmpty())
        return {};
    const QDateTime f = TextoAFechaHora(texto);
    return f.isValid() ? f.date() : QDate();
}

int EnteroDeEdit(const TEdit* Edit) { return Edit->Text().trimmed().toInt(); }

// A value as a list shows it: dates in the program's format (no date shows nothing), numbers
// with the Spanish marks, a memo by its first line followed by "..." when it has more.
QString TextoCeldaSeguimiento(const QVariant& Valor, bool Memo)
{
    if (Valor.isNull())
        return {};
    if (Valor.typeId() == QMetaType::QDateTime || Valor.typeId() == QMetaType::QDate) {
        const QDateTime f = Valor.toDateTime();
        return EsFechaVacia(f) ? QString() : f.toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (Valor.typeId() == QMetaType::Double || Valor.typeId() == QMetaType::Float)
        return FieldText::FloatToStr(Valor.toDouble());
    const QString texto = Valor.toString();
    if (!Memo)
        return texto;
    const QStringList lineas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    return lineas.size() > 1 ? lineas.first() + QStringLiteral("...") : texto;
}

bool EsMemoRuta(const QString& Campo)
{
    return Campo == QLatin1String("CodigoGama") || Campo == QLatin1String("CodigoUtillaje");
}
} // namespace

bool TfPEDISPED::ValidacionRangosOK()
{
    bool ok = true;
    if (!EditDesdeFEntrega->Text().trimmed().isEmpty() &&
        !EsFechaValida(EditDesdeFEntrega->Text().trimmed(), QStringLiteral("Desde Fecha Entrega")))
        ok = false;
    else if (!EditHastaFEntrega->Text().trimmed().isEmpty() &&
             !EsFechaValida(EditHastaFEntrega->Text().trimmed(), QStringLiteral("Hasta Fecha Entrega")))
        ok = false;
    else if (!EsEnteroValido(EditDesdeCliente->Text().trimmed(), QStringLiteral("Desde Cliente")) ||
             !EsEnteroValido(EditHastaCliente->Text().trimmed(), QStringLiteral("Hasta Cliente")))
        ok = false;
    // The order numbers are bound as integers: they are checked as the customers are.
    else if (!EsEnteroValido(EditDesdeRegistro->Text().trimmed(), QStringLiteral("Desde Nº Registro")) ||
             !EsEnteroValido(EditHastaRegistro->Text().trimmed(), QStringLiteral("Hasta Nº Registro")))
        ok = false;
    else if (!EsFechaValida(EditDesdeFecha->Text().trimmed(), QStringLiteral("Desde Fecha")) ||
             !EsFechaValida(EditHastaFecha->Text().trimmed(), QStringLiteral("Hasta Fecha")))
        ok = false;
    if (!Previstos->Checked() && !Pendientes->Checked() && !Terminados->Checked() && !Anulados->Checked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        ok = false;
    }
    return ok;
}

TFiltroSeguimientoPedidos TfPEDISPED::Filtro() const
{
    TFiltroSeguimientoPedidos f;
    f.DesdeCliente = EnteroDeEdit(EditDesdeCliente);
    f.HastaCliente = EnteroDeEdit(EditHastaCliente);
    f.DesdeRegistro = EnteroDeEdit(EditDesdeRegistro);
    f.HastaRegistro = EnteroDeEdit(EditHastaRegistro);
    f.DesdeArticulo = EditDesdeArticulo->Text();
    f.HastaArticulo = EditHastaArticulo->Text();
    f.DesdeFecha = FechaDeEdit(EditDesdeFecha);
    f.HastaFecha = FechaDeEdit(EditHastaFecha);
    f.DesdeFEntrega = FechaDeEdit(EditDesdeFEntrega);
    f.HastaFEntrega = FechaDeEdit(EditHastaFEntrega);
    f.Previstos = Previstos->Checked();
    f.Pendientes = Pendientes->Checked();
    f.Terminados = Terminados->Checked();
    f.Anulados = Anulados->Checked();
    f.Orden = PorFechaEntrega->isChecked() ? TOrdenSeguimiento::PorFechaEntrega
              : PorArticulo->isChecked()   ? TOrdenSeguimiento::PorArticulo
              : PorOF->isChecked()         ? TOrdenSeguimiento::PorOF
                                           : TOrdenSeguimiento::PorCliente;
    f.GruposAnalisis = GruposAnalisisSeleccionados;
    return f;
}

void TfPEDISPED::pbAplicarClick(QObject*) { EjecutarConsulta(); }

void TfPEDISPED::pbSalirClick(QObject*) { Close(); }

void TfPEDISPED::pbRangoGruposAnalisisClick(QObject*)
{
    if (ModuloDatos)
        GruposAnalisisSeleccionados = ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo,Cliente"),
                                                                          GruposAnalisisSeleccionados);
}

void TfPEDISPED::EditDesdeClienteExit()
{
    if (EditDesdeCliente->Text() != QLatin1String("0"))
        EditHastaCliente->SetText(EditDesdeCliente->Text());
}

void TfPEDISPED::EditDesdeArticuloExit()
{
    if (!EditDesdeArticulo->Text().isEmpty())
        EditHastaArticulo->SetText(EditDesdeArticulo->Text());
}

void TfPEDISPED::VerTodaslasLneasdelaOfertaSeleccionada1Click(QObject*)
{
    const int fila = FilaActual(GridPedidos);
    if (fila < 0)
        return;
    AjustandoFiltro = true;
    const QString cliente = TextoValor(m_lineas.Valor(fila, QStringLiteral("CodigoCliente")));
    const QString registro = TextoValor(m_lineas.Valor(fila, QStringLiteral("NumeroRegistro")));
    EditDesdeCliente->SetText(cliente);
    EditHastaCliente->SetText(cliente);
    EditDesdeRegistro->SetText(registro);
    EditHastaRegistro->SetText(registro);
    EditDesdeArticulo->SetText(QString());
    EditHastaArticulo->SetText(QStringLiteral("zzzzzzzzzzzzzz"));
    for (TEdit* e : {EditDesdeFecha, EditDesdeFEntrega})
        e->SetText(QStringLiteral("01/01/1990"));
    for (TEdit* e : {EditHastaFecha, EditHastaFEntrega})
        e->SetText(QStringLiteral("31/12/9940"));
    GruposAnalisisSeleccionados.clear();
    PorCliente->setChecked(true);
    for (TCheckBox* c : {Previstos, Pendientes, Terminados, Anulados})
        c->SetChecked(true);
    AjustandoFiltro = false;
    EjecutarConsulta();
}

void TfPEDISPED::EjecutarConsulta()
{
    if (AjustandoFiltro || !ValidacionRangosOK() || !m_seguimiento)
        return;
    TCursorEspera espera;
    m_asentar->stop();
    const QSignalBlocker bloqueo(GridPedidos);
    m_lineas = m_seguimiento->LineasPedido(Filtro());
    if (!m_lineas.Error.isEmpty())
        MensajeAviso(m_lineas.Error);
    Mostrar(GridPedidos, m_lineas);
    for (int i = 0; i < m_lineas.Filas.size(); ++i)
        if (m_lineas.Valor(i, QStringLiteral("Estado")).toString() == QLatin1String("Terminado"))
            Colorear(GridPedidos, i, ColorTemaSeguimiento(Rojo));
    // The column after the button's is current.
    if (!m_lineas.Filas.isEmpty())
        GridPedidos->setCurrentCell(0, 5);
    GridPedidos->setFocus();
    ColocarBotonPedido();
    DSLPedidoDataChange();
}

void TfPEDISPED::Mostrar(QTableWidget* Rejilla, const TListaSeguimiento& Lista)
{
    const QStringList campos = Rejilla->property(kPropiedadCampos).toStringList();
    const QSignalBlocker bloqueo(Rejilla);
    Rejilla->clearContents();
    Rejilla->setRowCount(int(Lista.Filas.size()));
    for (int c = 0; c < campos.size(); ++c) {
        if (campos[c].isEmpty())
            continue;
        const int columna = Lista.Columna(campos[c]);
        const bool memo = EsMemoRuta(campos[c]);
        // The routing's prices show with thousands and two decimals at most.
        const bool precio = Rejilla == gridOperAux && campos[c] == QLatin1String("Precio");
        for (int f = 0; f < Lista.Filas.size(); ++f) {
            const QVariant valor = columna < 0 ? QVariant() : Lista.Filas[f].value(columna);
            auto* item = new QTableWidgetItem(precio && !valor.isNull()
                                                  ? FieldText::FormatFloat(QStringLiteral("#,###.##"), valor.toDouble())
                                                  : TextoCeldaSeguimiento(valor, memo));
            if (memo)
                item->setForeground(ColorTemaSeguimiento(Gris));
            Rejilla->setItem(f, c, item);
        }
    }
    Rejilla->setCurrentCell(Lista.Filas.isEmpty() ? -1 : 0, Lista.Filas.isEmpty() ? -1 : 0);
}

void TfPEDISPED::Colorear(QTableWidget* Rejilla, int Fila, const QColor& Color)
{
    for (int c = 0; c < Rejilla->columnCount(); ++c)
        if (QTableWidgetItem* item = Rejilla->item(Fila, c))
            item->setForeground(Color);
}

int TfPEDISPED::FilaActual(QTableWidget* Rejilla) const { return Rejilla ? Rejilla->currentRow() : -1; }

QVariant TfPEDISPED::ValorActual(QTableWidget* Rejilla, const TListaSeguimiento& Lista, const QString& Campo) const
{
    return Lista.Valor(FilaActual(Rejilla), Campo);
}

void TfPEDISPED::DSLPedidoDataChange()
{
    m_asentar->stop();
    if (!m_seguimiento)
        return;
    const int fila = FilaActual(GridPedidos);
    const int registro = fila < 0 ? -1 : m_lineas.Valor(fila, QStringLiteral("NumeroRegistro")).toInt();
    const int linea = fila < 0 ? -1 : m_lineas.Valor(fila, QStringLiteral("Linea")).toInt();
    const QString articulo = fila < 0 ? QString() : TextoValor(m_lineas.Valor(fila, QStringLiteral("CodigoArticulo")));
    TCursorEspera espera;
    m_ofertas = m_seguimiento->LineasOferta(registro, linea);
    m_ordenes = m_seguimiento->OrdenesFabricacion(registro, linea);
    m_ordenesAbiertas = m_seguimiento->OrdenesFabricacionAbiertas(registro, linea, articulo);
    m_trabajos = m_seguimiento->OrdenesTrabajo(registro, linea);
    m_trabajosAbiertos = m_seguimiento->OrdenesTrabajoAbiertas(registro, linea, articulo);
    m_compras = m_seguimiento->LineasPedidoCompra(registro, linea);
    m_albaranes = m_seguimiento->LineasAlbaran(registro, linea);
    CalcularTiras();
    Mostrar(gridOfertas, m_ofertas);
    Mostrar(gridOrden, m_ordenes);
    Mostrar(gridOrdenFabAbi, m_ordenesAbiertas);
    Mostrar(gridOrdenTrab, m_trabajos);
    Mostrar(gridOrdenTraAbi, m_trabajosAbiertos);
    Mostrar(GridPedidosCompra, m_compras);
    Mostrar(DBGrid1, m_albaranes);
    TabOrdenesFabAbiertas->SetTabVisible(!m_ordenesAbiertas.Filas.isEmpty());
    LabelOrdenesFabAbiertas->setText(QStringLiteral("Órdenes de Fabricación Abiertas del Artículo: ") + articulo);
    TabOrdenesTraAbiertas->SetTabVisible(!m_trabajosAbiertos.Filas.isEmpty());
    LabelOrdenesTraAbiertas->setText(QStringLiteral("Órdenes de Trabajo Abiertas del Artículo: ") + articulo);
    ColorearListas();
    DSLOfertaDataChange();
    DSOrdenDataChange();
    DSOrdenFDataChange();
}

void TfPEDISPED::CalcularTiras()
{
    m_tirasOrden.clear();
    m_tirasTrab.clear();
    if (!m_avance)
        return;
    for (int i = 0; i < m_ordenes.Filas.size(); ++i) {
        const int numero = m_ordenes.Valor(i, QStringLiteral("Numero")).toInt();
        if (!m_tirasOrden.contains(numero))
            m_tirasOrden.insert(numero, m_avance->TiraOrden(numero, TextoValor(m_ordenes.Valor(
                                                                        i, QStringLiteral("CodigoArticulo")))));
    }
    for (int i = 0; i < m_trabajos.Filas.size(); ++i) {
        const int numero = m_trabajos.Valor(i, QStringLiteral("NumeroOrden")).toInt();
        if (!m_tirasTrab.contains(numero))
            m_tirasTrab.insert(numero, m_avance->TiraOrdenTrab(numero));
    }
}

const TTiraAvance* TfPEDISPED::TiraOrden(int Fila) const
{
    const QVariant numero = m_ordenes.Valor(Fila, QStringLiteral("Numero"));
    const auto it = m_tirasOrden.constFind(numero.toInt());
    return numero.isValid() && it != m_tirasOrden.cend() ? &*it : nullptr;
}

const TTiraAvance* TfPEDISPED::TiraOrdenTrab(int Fila) const
{
    const QVariant numero = m_trabajos.Valor(Fila, QStringLiteral("NumeroOrden"));
    const auto it = m_tirasTrab.constFind(numero.toInt());
    return numero.isValid() && it != m_tirasTrab.cend() ? &*it : nullptr;
}

void TfPEDISPED::ColorearListas()
{
    for (int i = 0; i < m_ofertas.Filas.size(); ++i) {
        static const QHash<QString, TColor> kEstados = {{QStringLiteral("Solicitada"), Verde},
                                                        {QStringLiteral("Aceptada"), Rojo},
                                                        {QStringLiteral("Sustituida"), Purpura},
                                                        {QStringLiteral("Denegada"), Gris}};
        const auto it = kEstados.constFind(TextoValor(m_ofertas.Valor(i, QStringLiteral("Estado"))));
        if (it != kEstados.cend())
            Colorear(gridOfertas, i, ColorTemaSeguimiento(*it));
    }
    const std::pair<QTableWidget*, const TListaSeguimiento*> ordenes[] = {{gridOrden, &m_ordenes},
                                                                        {gridOrdenTrab, &m_trabajos}};
    for (const auto& [rejilla, lista] : ordenes)
        for (int i = 0; i < lista->Filas.size(); ++i) {
            const QString situacion = TextoValor(lista->Valor(i, QStringLiteral("Situacion")));
            if (situacion == QLatin1String("Cerrada"))
                Colorear(rejilla, i, ColorTemaSeguimiento(Rojo));
            else if (situacion == QLatin1String("Reservada"))
                Colorear(rejilla, i, ColorTemaSeguimiento(Plata));
        }
    for (int i = 0; i < m_compras.Filas.size(); ++i)
        Colorear(GridPedidosCompra, i,
                 ColorTemaSeguimiento(TextoValor(m_compras.Valor(i, QStringLiteral("Estado"))) == QLatin1String("Terminado")
                                          ? Rojo
                                          : Negro));
    for (int i = 0; i < m_albaranes.Filas.size(); ++i)
        if (m_albaranes.Valor(i, QStringLiteral("NumeroFactura")).toLongLong() > 0)
            Colorear(DBGrid1, i, ColorTemaSeguimiento(Rojo));
}

void TfPEDISPED::ColorearOperaciones(QTableWidget* Rejilla, const TListaSeguimiento& Lista)
{
    for (int i = 0; i < Lista.Filas.size(); ++i)
        Colorear(Rejilla, i, ColorGradoAvance(Lista.Valor(i, QStringLiteral("GradoAvance"))));
}

void TfPEDISPED::DSLOfertaDataChange()
{
    if (!m_seguimiento)
        return;
    const int fila = FilaActual(gridOfertas);
    const int oferta = fila < 0 ? -1 : m_ofertas.Valor(fila, QStringLiteral("NumeroOferta")).toInt();
    const int linea = fila < 0 ? -1 : m_ofertas.Valor(fila, QStringLiteral("Linea")).toInt();
    m_operAux = m_seguimiento->OperacionesAuxiliares(oferta, linea);
    m_compoAux = m_seguimiento->ComponentesAuxiliares(oferta, linea);
    m_opAltAux = m_seguimiento->OperacionesAlternativasAuxiliares(oferta, linea);
    Mostrar(gridOperAux, m_operAux);
    Mostrar(gridCompoAux, m_compoAux);
    Mostrar(gridOpAltAux, m_opAltAux);
}

void TfPEDISPED::DSOrdenDataChange()
{
    if (!m_seguimiento)
        return;
    const int fila = FilaActual(gridOrden);
    m_operaciones =
        m_seguimiento->OperacionesOrden(fila < 0 ? -1 : m_ordenes.Valor(fila, QStringLiteral("Numero")).toInt());
    Mostrar(GridOOrden, m_operaciones);
    ColorearOperaciones(GridOOrden, m_operaciones);
}

void TfPEDISPED::DSOrdenFDataChange()
{
    if (!m_seguimiento)
        return;
    const int fila = FilaActual(gridOrdenTrab);
    m_unidades =
        m_seguimiento->UnidadesOrdenTrab(fila < 0 ? -1 : m_trabajos.Valor(fila, QStringLiteral("NumeroOrden")).toInt());
    Mostrar(GridParteF, m_unidades);
    ColorearOperaciones(GridParteF, m_unidades);
}

void TfPEDISPED::ColocarBotonPedido()
{
    const int fila = GridPedidos->currentRow();
    if (fila < 0) {
        pbIrA_Pedido->hide();
        return;
    }
    const QRect celda = GridPedidos->visualRect(GridPedidos->model()->index(fila, 4));
    pbIrA_Pedido->setGeometry(celda.adjusted(1, 0, 0, 0));
    pbIrA_Pedido->show();
}

void TfPEDISPED::resizeEvent(QResizeEvent* Evento)
{
    TForm::resizeEvent(Evento);
    auto* lados = findChild<QSplitter*>(QStringLiteral("panelIzquierdo"));
    auto* izquierda = findChild<QSplitter*>(QStringLiteral("panelIzquierdoVertical"));
    auto* derecha = findChild<QSplitter*>(QStringLiteral("panelDerechoVertical"));
    if (!lados || !izquierda || !derecha)
        return;
    // The left side is 720 pixels wide up to a window of 1440, half the window beyond.
    const int ancho = width() <= 1440 ? 720 : std::max(720, width() / 2);
    lados->setSizes({ancho, std::max(0, lados->width() - lados->handleWidth() - ancho)});
    // Heights from the client height: quote lines (H/4)×2 + 4 and routing H/4 under the order
    // lines; manufacturing orders H/6 with their operations H/4, purchase lines H/4, and the
    // delivery-note lines below.
    const int h = height(), cuarto = h / 4;
    const int ofertas = cuarto * 2 + 4;
    izquierda->setSizes({std::max(0, h - ofertas - cuarto), ofertas, cuarto});
    const int ordenes = h / 6 + cuarto;
    derecha->setSizes({ordenes, cuarto, std::max(0, h - ordenes - cuarto)});
}

void TfPEDISPED::showEvent(QShowEvent* Evento)
{
    TForm::showEvent(Evento);
    ActualizarBotones();
}
