/*
 * Takes a batch of delivery notes through marking, calculation, preparation and final writing,
 * with a grid that mirrors the rows held by the calculation object. Those rows lie in two layers
 * told apart by ControlDeshacer: "#" for the classified notes and "*" for the invoices calculated
 * from them; m_capa says which one is shown. Beyond m_calculado, the stage reached is kept in
 * which buttons are enabled, and the grid actions test exactly that. m_filas ties each grid row to
 * its row in Temporal(), so Mostrar has to rebuild it whenever the rows, the layer or the
 * expansion change.
 */
#include "sales/invoices/TfFACTFAC2.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TextoPantalla.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/AccesosFacturacion.h"
#include "sales/invoices/SeleccionFacturacion.h"
#include "sales/invoices/SeleccionListadoFacturas.h"
#include "sales/invoices/TfFACTFAC2Calculo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

std::function<void(TCalculoFacturacionLotes&)>& TfFACTFAC2::ConfiguracionCalculo()
{
    // One function shared by the whole program, empty until someone assigns it. The constructor
    // calls it for each new window, so it has to be installed before the window is created to have
    // an effect.
    static std::function<void(TCalculoFacturacionLotes&)> configuracion;
    return configuracion;
}

// Takes its selection from the shared record, so TfFACTFAC1 must have written that first. The
// calculation object is built in the initialiser list, after the database and module it is given,
// because CrearControles already asks it for the mode.
TfFACTFAC2::TfFACTFAC2(QWidget* parent, TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : TForm(parent)
    , m_db(Database ? Database : SesionDatos()->Database)
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
    , m_calculo(std::make_unique<TCalculoFacturacionLotes>(SeleccionFacturacion(), m_db, m_facturacion))
{
    SetName(QStringLiteral("fFACTFAC2"));
    // The hook may set ParametroGeneralTexto, which CrearControles reads to decide on the visible
    // buttons, so it has to run first.
    if (ConfiguracionCalculo())
        ConfiguracionCalculo()(*m_calculo);
    CrearControles();
    OnClose = [this](QObject*, TCloseAction& Action) {
        Action = TCloseAction::caFree;
        // The calculation object is released before a new selection window starts. From here on
        // m_calculo is null while the window still exists, a case that ExistenDatos and
        // ParametroGeneral allow for by testing the pointer.
        m_calculo.reset();
        // The user goes back to a fresh selection.
        if (TForm* seleccion = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfFACTFAC1"))) {
            seleccion->setObjectName(QStringLiteral("fFACTFAC1"));
            seleccion->show();
        }
        ComprobarFacturasTBAIPendientes();
    };
    InstalarTeclas();
    DoCreate();
    TCursorEspera espera;
    // The notes must be loaded before EstadoClasificado, which draws the grid and the billable
    // amount from them; the controls it switches already exist by now.
    m_calculo->Abrir();
    EstadoClasificado();
}

TfFACTFAC2::~TfFACTFAC2() { DoDestroy(); }

void TfFACTFAC2::CrearControles()
{
    const bool provisional = m_calculo->Provisional();
    const bool tbai = ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI");
    SetCaption(provisional ? QStringLiteral("Facturación Provisional de Albaranes") : QStringLiteral("Facturación de Albaranes"));
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    const auto boton = [&](TSpeedButton*& b, const char* nombre, const QString& texto, const QString& ayuda,
                           void (TfFACTFAC2::*accion)(QObject*)) {
        b = new TSpeedButton(this);
        b->setObjectName(QLatin1String(nombre));
        b->setText(texto);
        b->setToolTip(ayuda);
        barra->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, accion] { (this->*accion)(nullptr); });
    };
    boton(pbExpandir_Detalle, "pbExpandir_Detalle", {}, QStringLiteral("Expandir/Colapsar las lineas de los albaranes"),
          &TfFACTFAC2::pbExpandir_DetalleClick);
    pbExpandir_Detalle->setCheckable(true);
    boton(pbCalcular, "pbCalcular", QStringLiteral("Calcular"), QStringLiteral("Calcular facturas resultantes de la selección actual"),
          &TfFACTFAC2::pbCalcularClick);
    boton(pbMarcar_Todo, "pbMarcar_Todo", QStringLiteral("Marcar"), QStringLiteral("Marcar todos los albaranes"),
          &TfFACTFAC2::pbMarcar_TodoClick);
    boton(pbDesmarcar_Todo, "pbDesmarcar_Todo", QStringLiteral("Desmarcar"), QStringLiteral("Desmarcar todos los albaranes"),
          &TfFACTFAC2::pbDesmarcar_TodoClick);
    boton(pbPreparar, "pbPreparar", QStringLiteral("Preparar"),
          provisional ? QStringLiteral("Preparar las facturas como Provisionales para su Validación y Actualización posterior")
                      : QStringLiteral("Preparar las facturas para su Previsualización (comprobación) y Actualización"),
          &TfFACTFAC2::pbPrepararClick);
    boton(pbDeshacer, "pbDeshacer", QStringLiteral("Deshacer"),
          QStringLiteral("Deshacer calculos de facturas y volver a la selección anterior"), &TfFACTFAC2::pbDeshacerClick);
    boton(pbImprimir, "pbImprimir", QStringLiteral("&Imprimir"),
          provisional ? QStringLiteral("Imprimir las facturas Provisionales") : QStringLiteral("Imprimir las facturas Actualizadas"),
          &TfFACTFAC2::pbImprimirClick);
    boton(pbRefrescar, "pbRefrescar", {}, QStringLiteral("Volver a cargar los datos iniciales"), &TfFACTFAC2::pbRefrescarClick);
    // Built by hand because pbEditar_FacturaClick returns a TForm*, which does not fit the void
    // method pointer the helper takes.
    pbEditar_Factura = new TSpeedButton(this);
    pbEditar_Factura->setObjectName(QStringLiteral("pbEditar_Factura"));
    pbEditar_Factura->setText(QStringLiteral("&Editar"));
    pbEditar_Factura->setToolTip(QStringLiteral("Editar la factura seleccionada"));
    barra->addWidget(pbEditar_Factura);
    connect(pbEditar_Factura, &QToolButton::clicked, this, [this] { pbEditar_FacturaClick(); });
    boton(pbPrevisualizar, "pbPrevisualizar", QStringLiteral("&Previsualizar"),
          QStringLiteral("Previsualizar las facturas antes de actualizarlas"), &TfFACTFAC2::pbPrevisualizarClick);
    boton(pbActualizar, "pbActualizar", QStringLiteral("&Actualizar"), QStringLiteral("Actualizar las facturas"),
          &TfFACTFAC2::pbActualizarClick);
    barra->addStretch();
    boton(pbSalir, "pbSalir", {}, QStringLiteral("Salir"), &TfFACTFAC2::pbSalirClick);
    layout->addLayout(barra);
    // Provisional runs show only Preparar of these three. Final runs with TicketBAI show all
    // three, and final runs without it only Actualizar, which then does the preparation itself.
    pbPrevisualizar->setVisible(!provisional && tbai);
    pbActualizar->setVisible(!provisional);
    pbPreparar->setVisible(provisional || tbai);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(DBGrid1);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { AccionRejilla(fila); });
    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("Importe Mínimo a Facturar"), this));
    EditImporteMinimoAFacturar = new TEdit(this);
    EditImporteMinimoAFacturar->setObjectName(QStringLiteral("EditImporteMinimoAFacturar"));
    EditImporteMinimoAFacturar->SetText(QStringLiteral("0"));
    pie->addWidget(EditImporteMinimoAFacturar);
    pie->addStretch();
    EtiquetaFacturadoFacturable = new QLabel(QStringLiteral("Importe Facturable"), this);
    EtiquetaFacturadoFacturable->setObjectName(QStringLiteral("EtiquetaFacturadoFacturable"));
    EditTotalFacturable = new QLabel(this);
    EditTotalFacturable->setObjectName(QStringLiteral("EditTotalFacturable"));
    pie->addWidget(EtiquetaFacturadoFacturable);
    pie->addWidget(EditTotalFacturable);
    layout->addLayout(pie);
}

// Enter and Tab typed in the grid act on its row; every other key, and Enter elsewhere (which
// moves on to the next control), goes through the framework's standard keys.
void TfFACTFAC2::InstalarTeclas()
{
    KeyPreview = true;
    OnKeyDown = [this](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        QWidget* foco = QApplication::focusWidget();
        const bool enRejilla = foco && (foco == DBGrid1 || DBGrid1->isAncestorOf(foco));
        if (enRejilla && (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Tab)) {
            // Clearing the key marks it as used, so Enter or Tab does not also move the focus or
            // the current cell.
            Key = 0;
            AccionRejilla(DBGrid1->currentRow());
        } else if (fGENEINIC && fGENEINIC->TeclasEstandar) {
            fGENEINIC->TeclasEstandar->FormKeyDownStandard(Sender, Key, Shift);
        }
    };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
}

QString TfFACTFAC2::ParametroGeneral(const QString& Nombre) const
{
    // The calculation's own lookup wins when one is installed; otherwise the data module answers,
    // and without it the text is empty and counts as not "SI".
    if (m_calculo && m_calculo->ParametroGeneralTexto)
        return m_calculo->ParametroGeneralTexto(Nombre);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Nombre) : QString();
}

bool TfFACTFAC2::ExistenDatos() const { return m_calculo && m_calculo->ExistenDatos(); }

bool TfFACTFAC2::Lineas() const { return pbExpandir_Detalle->isChecked(); }

// The rows of the layer in use, line rows only while expanded.
void TfFACTFAC2::Mostrar()
{
    // The grid holds a subset, so a grid row number is not an index into Temporal(). If rows 0 to
    // 3 of the layer have Linea 0, 0, 1, 0, the collapsed view lists 0, 1, 3, and grid row 2 leads
    // to row 3. Marking and editing go through this list.
    m_filas.clear();
    DBGrid1->clear();
    const QStringList titulos = {QStringLiteral("Descripción"), QStringLiteral("Cantidad"), QStringLiteral("Importe"),
                                 QStringLiteral("Precio"), QStringLiteral("Dto1"), QStringLiteral("Dto2"), QStringLiteral("Dto3")};
    DBGrid1->setColumnCount(titulos.size());
    DBGrid1->setHorizontalHeaderLabels(titulos);
    if (!ExistenDatos()) {
        DBGrid1->setRowCount(0);
        return;
    }
    const QList<TfFACTFAC3::TFilaTemporal>& t = m_calculo->Temporal();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].ControlDeshacer == m_capa && (Lineas() || t[i].Linea == 0))
            m_filas << i;
    DBGrid1->setRowCount(m_filas.size());
    // The values hold blue in the high byte and red in the low one, the reverse of the usual RGB
    // notation.
    const QColor rojo = ColorLegible(0x0000FF), azul = ColorLegible(0xFF0000);
    const QPixmap& seleccionado = TemaAplicacion().BMPSeleccionado;
    for (int r = 0; r < m_filas.size(); ++r) {
        const auto& f = t[m_filas[r]];
        // Depth follows from two numbers: a line is level 3, a note without a line number 2, and a
        // row with neither 1. Two blanks per level give 6, 4 and 2 leading spaces, which show the
        // hierarchy in a flat table.
        const int sangria = f.Linea != 0 ? 3 : f.NumeroAlbaran != 0 ? 2 : 1;
        const bool marcada = f.Seleccionado == QLatin1String("*");
        const QColor color = m_calculado ? azul : marcada ? rojo : DBGrid1->palette().color(QPalette::Text);
        // Without the theme's picture a tick character in the text stands for the mark. Rows with
        // Linea 0 leave quantity, price and discounts blank and show just their amount.
        const QStringList valores = {QString(sangria * 2, QLatin1Char(' ')) +
                                         (marcada && seleccionado.isNull() ? QStringLiteral("✔ ") : QString()) + f.Descripcion,
                                     f.Linea ? TextoPantalla(QStringLiteral("Cantidad"), f.Cantidad) : QString(),
                                     f.Importe.Texto(2, true),
                                     f.Linea ? TextoPantalla(QStringLiteral("Precio"), f.Precio) : QString(),
                                     f.Linea ? TextoPantalla(QStringLiteral("Dto1"), f.Dto1) : QString(),
                                     f.Linea ? TextoPantalla(QStringLiteral("Dto2"), f.Dto2) : QString(),
                                     f.Linea ? TextoPantalla(QStringLiteral("Dto3"), f.Dto3) : QString()};
        for (int c = 0; c < valores.size(); ++c) {
            auto* item = new QTableWidgetItem(valores[c]);
            item->setForeground(color);
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if (marcada && !seleccionado.isNull())
                item->setIcon(QIcon(seleccionado));
            DBGrid1->setItem(r, c, item);
        }
    }
}

void TfFACTFAC2::MostrarImporte(bool Facturado)
{
    const TImporte importe = Facturado ? m_calculo->CalcularImporteFacturado(Lineas())
                                       : m_calculo->CalcularImporteFacturable(Lineas());
    EtiquetaFacturadoFacturable->setText(Facturado ? QStringLiteral("Importe Facturado") : QStringLiteral("Importe Facturable"));
    EditTotalFacturable->setText(importe.Texto(2, true) + QLatin1Char(' '));
    QPalette paleta = EditTotalFacturable->palette();
    paleta.setColor(QPalette::WindowText, ColorLegible(Facturado ? 0xFF0000 : 0x0000FF));
    EditTotalFacturable->setPalette(paleta);
    // Redrawing here means that whoever changes marks, layer or expansion needs this one call to
    // refresh both the total and the grid.
    Mostrar();
}

void TfFACTFAC2::EstadoClasificado()
{
    // Returns to the layer of classified notes, after loading and after an undo. Of the stage
    // buttons only marking, reloading and calculating are open here; the later ones open step by
    // step from pbCalcularClick on.
    m_capa = QStringLiteral("#");
    m_calculado = false;
    for (TSpeedButton* b : {pbRefrescar, pbMarcar_Todo, pbDesmarcar_Todo, pbCalcular})
        b->setEnabled(true);
    for (TSpeedButton* b : {pbDeshacer, pbPrevisualizar, pbActualizar, pbPreparar, pbImprimir, pbEditar_Factura})
        b->setEnabled(false);
    MostrarImporte(false);
}

void TfFACTFAC2::AccionRejilla(int FilaRejilla)
{
    // The edit button is opened only after the writing step, so its state decides what a double
    // click or Enter does: toggle the mark before, open the invoice afterwards.
    // pbEditar_FacturaClick takes the grid's current row, not FilaRejilla.
    if (pbEditar_Factura->isEnabled())
        pbEditar_FacturaClick();
    else
        AlternarMarca(FilaRejilla);
}

void TfFACTFAC2::AlternarMarca(int FilaRejilla)
{
    // pbCalcular is enabled only in the selection stage, so marks cannot change once invoices have
    // been calculated; between calculation and writing a double click does nothing.
    if (!pbCalcular->isEnabled() || FilaRejilla < 0 || FilaRejilla >= m_filas.size())
        return;
    m_calculo->Marcar(m_filas[FilaRejilla]);
    MostrarImporte(false);
}

void TfFACTFAC2::pbExpandir_DetalleClick(QObject*) { MostrarImporte(m_calculado); }

void TfFACTFAC2::pbMarcar_TodoClick(QObject*)
{
    m_calculo->MarcarTodo();
    MostrarImporte(false);
}

void TfFACTFAC2::pbDesmarcar_TodoClick(QObject*)
{
    m_calculo->DesmarcarTodo();
    MostrarImporte(false);
}

void TfFACTFAC2::pbCalcularClick(QObject*)
{
    double minimo = 0;
    if (EsNumeroValido(EditImporteMinimoAFacturar->Text()))
        minimo = TextoANumero(EditImporteMinimoAFacturar->Text());
    else
        EditImporteMinimoAFacturar->SetText(QStringLiteral("0"));
    const bool provisional = m_calculo->Provisional();
    const bool tbai = ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI");
    const bool sdh = ParametroGeneral(QStringLiteral("TieneSDH")) == QLatin1String("SI");
    if (!ExistenDatos() || m_calculo->Temporal().isEmpty()) {
        MensajeInformacion(QStringLiteral("No existen datos para procesar"));
    } else {
        TCursorEspera espera;
        m_calculo->CalcularFacturas(TImporte::DeDouble(minimo));
        // Switches the grid to the calculated layer. Marking, reloading and calculating again stay
        // closed until Deshacer brings back "#".
        m_capa = QStringLiteral("*");
        m_calculado = true;
        for (TSpeedButton* b : {pbRefrescar, pbMarcar_Todo, pbDesmarcar_Todo, pbCalcular})
            b->setEnabled(false);
        pbDeshacer->setEnabled(true);
        // Provisional and TicketBAI runs must go through Preparar, which opens the next buttons.
        // Other final runs go straight to Actualizar.
        pbPreparar->setEnabled(provisional || tbai);
        pbActualizar->setEnabled(!provisional && !tbai);
    }
    if (ExistenDatos())
        MostrarImporte(true);
    if (provisional || tbai || sdh)
        MensajeInformacion(QStringLiteral("Recuerde que los números de factura son provisionales. Los números definitivos serán "
                                          "asignados en el proceso de actualización."));
}

bool TfFACTFAC2::TransaccionAbierta()
{
    if (!m_db->InTransaction())
        return false;
    MensajeAviso(QStringLiteral("¡ Hay una transacción activa de un proceso anterior ! Complete o cancele ese proceso antes."));
    return true;
}

// The engine's check of the run about to be written.
bool TfFACTFAC2::Validar()
{
    QList<TMDFacturacion::TFilaSeleccion> seleccion;
    // Collects the calculated rows from Temporal() and not from the grid, so lines are checked
    // even while the view is collapsed.
    for (const auto& f : m_calculo->Temporal())
        if (f.ControlDeshacer == QLatin1String("*"))
            seleccion << TMDFacturacion::TFilaSeleccion{f.NumeroFactura, f.CodigoCliente, f.NumeroAlbaran, f.Linea};
    QString informe;
    {
        TCursorEspera espera;
        informe = m_facturacion->ValidacionPreviaFacturacionProvisional(
            seleccion, m_calculo->Seleccion().DesactivarValidacionCertificados ? QStringLiteral("DesactivarValidacionCertificados")
                                                                               : QString());
    }
    return AceptarInformeValidacion(informe, QStringLiteral("Validación previa de Facturación Provisional"));
}

void TfFACTFAC2::PrepararFacturasCalculadas()
{
    TCursorEspera espera;
    m_calculo->PrepararFacturas();
    // Provisional invoices are written in this same step, with no later update. Final ones are
    // only prepared in the engine and wait for pbActualizarClick.
    if (m_calculo->Provisional()) {
        QString resultado;
        m_calculo->Motor()->ActualizarFacturas(QStringLiteral("Provisional"), resultado);
        // An empty result means there is nothing to report. With both systems active the TicketBAI
        // message wins and the SDH one is not shown.
        if (!resultado.isEmpty()) {
            if (ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI"))
                ServiciosTributariosVentasPrograma()->MostrarMsgEnviarTicketBAI(resultado);
            else if (ParametroGeneral(QStringLiteral("TieneSDH")) == QLatin1String("SI"))
                ServiciosTributariosVentasPrograma()->MostrarMsgEnviarSDH(resultado);
        }
    }
    m_calculo->Motor()->RefrescaDescripcionTemporal();
    // The preparation cannot be undone with the button. Provisional invoices go on to printing and
    // editing, final ones to preview and update.
    pbDeshacer->setEnabled(false);
    pbPreparar->setEnabled(false);
    const bool provisional = m_calculo->Provisional();
    pbImprimir->setEnabled(provisional);
    pbEditar_Factura->setEnabled(provisional);
    pbPrevisualizar->setEnabled(!provisional);
    pbActualizar->setEnabled(!provisional);
    Mostrar();
}

void TfFACTFAC2::pbPrepararClick(QObject*)
{
    if (!ExistenDatos() || TransaccionAbierta() || !Validar())
        return;
    PrepararFacturasCalculadas();
}

void TfFACTFAC2::pbActualizarClick(QObject*)
{
    if (!ExistenDatos() || TransaccionAbierta() || !Validar())
        return;
    TfFACTFAC3& motor = *m_calculo->Motor();
    // Only "SI" goes on; a refusal here leaves the window at the same stage, as the final writing
    // has not started.
    if (motor.AvisarFacturasImporteNegativo()) {
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("¡ Se va a realizar una factura negativa en una serie NO rectificativa !. ¿ Quieres "
                                           "continuar de todas maneras ?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return;
    }
    QString resultado;
    // With TicketBAI the invoices were prepared earlier by Preparar, which is what enabled this
    // button, so here they are just written, once the confirmation and PruebaFirmaFacturacion have
    // both passed.
    if (ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI")) {
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("El proceso de actualización es irreversible. La numeración de las facturas será "
                                           "definitiva. ¿Está seguro de continuar?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta == QLatin1String("NO") || !PruebaFirmaFacturacion())
            return;
        {
            TCursorEspera espera;
            motor.ActualizarFacturas({}, resultado);
        }
        if (!resultado.isEmpty()) {
            // A result with "Rechazado" in it is treated as a run that stopped part-way: the
            // explanation is put in front and the text received stays behind it as the reason.
            if (resultado.contains(QLatin1String("Rechazado")))
                resultado = QStringLiteral("El proceso de facturación se ha detenido inesperadamente y han sido procesadas solo "
                                           "parte de las facturas. Debe corregir la situación y repetir el proceso. Motivo:\r\n\r\n") +
                            resultado;
            ServiciosTributariosVentasPrograma()->MostrarMsgEnviarTicketBAI(resultado);
        }
        pbPrevisualizar->setEnabled(false);
    } else {
        // Without TicketBAI there was no separate preparation, so it happens here, before the
        // engine writes. It also enables Actualizar and disables printing and editing, so the
        // button states below have to be set after it.
        PrepararFacturasCalculadas();
        TCursorEspera espera;
        motor.ActualizarFacturas({}, resultado);
    }
    pbActualizar->setEnabled(false);
    pbImprimir->setEnabled(true);
    pbEditar_Factura->setEnabled(true);
    motor.RefrescaDescripcionTemporal();
    Mostrar();
}

void TfFACTFAC2::pbPrevisualizarClick(QObject*)
{
    const QList<int> numeros = m_calculo->NumerosFactura();
    if (numeros.isEmpty())
        return;
    TSeleccionListadoFacturas s;
    // The listing takes a range, so the first and last entries must be the lowest and highest
    // numbers; for 4, 5, 6 it runs from 4 to 6. The dates span from 1990 to the end of the current
    // year, so that the numbers do the selecting.
    s.DesdeFactura = numeros.first();
    s.HastaFactura = numeros.last();
    s.DesdeFecha = QDate(1990, 1, 1);
    s.HastaFecha = QDate(Reloj::Hoy().year(), 12, 31);
    // The prepared invoices live in the engine: the listing reads the copies written for it.
    QString error;
    if (!m_calculo->EscribirPrevisualizacion(s.Opciones, error)) {
        MensajeAviso(error);
        return;
    }
    AbrirListadoFacturas(s);
}

void TfFACTFAC2::pbImprimirClick(QObject*)
{
    QList<int> reales;
    // Takes the numbers the invoices were written with, not the keys used during the calculation;
    // entries still at 0 were not written and are passed over. Real numbers 0, 120 and 121 give a
    // listing from 120 to 121.
    for (const auto& [numero, factura] : m_calculo->Motor()->TMPFactura)
        if (factura.NumeroFacturaReal > 0)
            reales << factura.NumeroFacturaReal;
    if (reales.isEmpty())
        return;
    TSeleccionListadoFacturas s;
    s.DesdeFactura = reales.first();
    s.HastaFactura = reales.last();
    s.DesdeFecha = QDate(1990, 1, 1);
    s.HastaFecha = QDate(Reloj::Hoy().year(), 12, 31);
    if (m_calculo->Provisional()) {
        s.Opciones.Provisional = true;
        s.Opciones.TablaFactura = QStringLiteral("FACTURA2");
        s.Opciones.TablaLAlbaran = QStringLiteral("Memo");
    }
    AbrirListadoFacturas(s);
}

void TfFACTFAC2::pbDeshacerClick(QObject*)
{
    // The calculation undoes its results first; EstadoClasificado then redraws the "#" layer and
    // opens marking again.
    m_calculo->Deshacer();
    EstadoClasificado();
}

void TfFACTFAC2::pbRefrescarClick(QObject*)
{
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Está seguro de querer volver a cargar los datos iniciales?"), QStringLiteral("NO"),
                        respuesta);
    if (respuesta == QLatin1String("NO"))
        return;
    // Classifying again renews the rows, so m_filas may be out of date until pbMarcar_TodoClick
    // marks everything and redraws. Marks chosen by hand are lost.
    m_calculo->ClasificarAlbaranes();
    pbMarcar_TodoClick();
}

void TfFACTFAC2::pbSalirClick(QObject*) { Close(); }

// Only invoices this run wrote are opened, under the number they were written with.
TForm* TfFACTFAC2::pbEditar_FacturaClick(QObject*)
{
    const int fila = DBGrid1->currentRow();
    if (!ExistenDatos() || fila < 0 || fila >= m_filas.size())
        return nullptr;
    // The way leads from the grid row through m_filas to the calculated number, and from there
    // through TMPFactura to the real one: grid row 2 may stand for row 5, calculated invoice 3 and
    // written number 1207.
    const int numero = m_calculo->Temporal()[m_filas[fila]].NumeroFactura;
    const auto& preparadas = m_calculo->Motor()->TMPFactura;
    const auto preparada = preparadas.find(numero);
    // A number of 0, or one the engine does not hold, has no invoice to open and ends quietly; an
    // invoice that was prepared but not written gets a warning instead.
    if (numero == 0 || preparada == preparadas.end())
        return nullptr;
    if (preparada->second.NumeroFacturaReal <= 0) {
        MensajeAviso(QStringLiteral("¡El registro solicitado no está disponible!"));
        return nullptr;
    }
    return AbrirFacturaEnVentana(preparada->second.NumeroFacturaReal, m_calculo->Provisional());
}
