/*
 * Adapts the generic purchase document window to supplier quotes by overriding its hooks and
 * handing the rules to a header, a line and a deletion service. The constructor obtains the data
 * module, creates those services, builds header, grid and footer, and opens the tables last. When
 * an existing header is saved, AntesDeEditarCabecera keeps its old values, ComprobarFila compares
 * them and may ask for confirmation, and DespuesDeGrabarCabecera makes the lines follow;
 * m_anterior and m_recalcularLineas carry the state between these steps. A line is checked against
 * a copy of the window's state and then written or deleted through m_lineas. Grid painting relies
 * on a per-quote cache of documented lines, which has to be invalidated whenever lines or
 * documents change.
 */
#include "purchasing/orders/windows/TfOPROOFER.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "platform/base/Reloj.h"
#include "purchasing/orders/windows/ComandosOfertaP.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"
#include "purchasing/orders/CabeceraOfertaP.h"
#include "purchasing/orders/CabeceraPedidoC.h"
#include "purchasing/orders/EliminacionOfertaP.h"
#include "purchasing/orders/LineasOfertaP.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
const QString kNumeroOferta = QStringLiteral("NumeroOferta");
const QString kTextoNumeroOferta = QStringLiteral("Nº Oferta");

// An accepted or denied line in red; a line with documents marks its first column.
class TDelegadoLineasOfertaP : public TDelegadoRejilla
{
public:
    // The base constructor receives Ventana->DBGrid1, so the window must have assigned that member
    // before it creates the delegate.
    explicit TDelegadoLineasOfertaP(TfOPROOFER* Ventana)
        : TDelegadoRejilla(Ventana->DBGrid1)
        , m_ventana(Ventana)
    {
    }
    // Runs for each cell as it is painted, so whatever it calls must be cheap; this is why
    // LineaConDocumentos keeps a cache.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the option from the model first; called later, it would overwrite the
        // colour and texts set below.
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_ventana->LineaResuelta(index.row()))
            option->palette.setColor(QPalette::Text, QColor(Qt::red));
        // Cells are recognised by field name, so the drawing does not depend on the order in which
        // the columns were declared.
        const QString& campo = m_ventana->DBGrid1->Columns[index.column()]->FieldName;
        if (campo == QLatin1String("DocumentacionElectronica")) {
            option->text = m_ventana->LineaConDocumentos(index.row()) ? QStringLiteral("📎") : QString();
        } else if (campo == QLatin1String("Cantidad") || campo == QLatin1String("Cantidad2")) {
            // An empty text means there is nothing special to show, and the text the base took
            // from the model stays.
            const QString texto = m_ventana->TextoCantidadLinea(index.row(), campo);
            if (!texto.isEmpty())
                option->text = texto;
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }

private:
    TfOPROOFER* m_ventana;
};
} // namespace

// The same name decides in BotonVentana whether the print buttons are enabled and tells Imprimir
// which class to create.
const QString TfOPROOFER::kVentanaImpresion = QStringLiteral("TfOPROLDOF");

TfOPROOFER::TfOPROOFER(QWidget* parent)
    : TfDocumentoCompra(QStringLiteral("TfOPROOFER"), QStringLiteral("OFERTAP"), kNumeroOferta, parent)
{
    TextosDocumento(QStringLiteral("Introducción de Ofertas de Proveedor"), QStringLiteral("fOPROOFER"));
    // The program's shared module is preferred; a private one is created when there is none.
    // m_ofertas does not own what it points to, while m_ofertasPropio is filled just in the second
    // case. That owner is declared before the services in the class, so it is destroyed after them
    // and their references stay valid.
    m_ofertas = MDOfProveedor();
    if (!m_ofertas) {
        m_ofertasPropio = std::make_unique<TMDOfProveedor>(BaseDatosPrograma());
        m_ofertas = m_ofertasPropio.get();
    }
    m_cabecera = std::make_unique<TCabeceraOfertaP>(BaseDatosPrograma(), *m_ofertas, Compras());
    m_lineas = std::make_unique<TLineasOfertaP>(BaseDatosPrograma(), *m_ofertas, Compras(), Almacen());
    // Holds a reference to *m_lineas, so it must be created after it; its later declaration in the
    // class also makes it go first on destruction.
    m_eliminacion = std::make_unique<TEliminacionOfertaP>(BaseDatosPrograma(), *m_lineas);

    PrepararCuerpo();
    CrearBotonZoom();
    pbImportar2_Produccion = BotonNavegador(QStringLiteral("pbImportar2_Produccion"), QStringLiteral("Importar datos desde producción"));
    connect(pbImportar2_Produccion, &QPushButton::clicked, this, [this] { pbImportar2_ProduccionClick(); });
    pbFiltrar_NuestraReferencia = BotonNavegador(QStringLiteral("pbFiltrar_NuestraReferencia"),
                                                 QStringLiteral("Filtrar Ofertas de una Referencia"));
    connect(pbFiltrar_NuestraReferencia, &QPushButton::clicked, this, [this] { pbFiltrar_NuestraReferenciaClick(); });
    pbDocumentacionElectronica = BotonNavegador(QStringLiteral("pbDocumentacionElectronica"),
                                                QStringLiteral("Acceso a la Documentación Electrónica"));
    connect(pbDocumentacionElectronica, &QPushButton::clicked, this, [this] { pbDocumentacionElectronicaClick(); });
    pbGenerar_Especificacion = BotonNavegador(QStringLiteral("pbGenerar_Especificacion"), QStringLiteral("Generar Especificaciones"));
    connect(pbGenerar_Especificacion, &QPushButton::clicked, this, [this] { pbGenerar_EspecificacionClick(); });
    pbImportar_Solicitud = BotonNavegador(QStringLiteral("pbImportar_Solicitud"), QStringLiteral("Importar Solicitud de Oferta"));
    connect(pbImportar_Solicitud, &QPushButton::clicked, this, [this] { pbImportar_SolicitudClick(); });
    pbImprimir_ConDialogo = BotonVentana(QStringLiteral("pbImprimir_ConDialogo"), QStringLiteral("Imprimir el registro actual"),
                                         kVentanaImpresion, &TfOPROOFER::pbImprimir_ConDialogoClick);
    pbMailing_EnviarEMail = BotonNavegador(QStringLiteral("pbMailing_EnviarEMail"),
                                           QStringLiteral("Enviar el documento en formato PDF por Correo Electrónico"));
    connect(pbMailing_EnviarEMail, &QPushButton::clicked, this, [this] { pbMailing_EnviarEMailClick(); });
    pbImprimir2 = BotonVentana(QStringLiteral("pbImprimir2"), QStringLiteral("Imprimir el registro actual directamente"),
                               kVentanaImpresion, &TfOPROOFER::pbImprimir2Click);
    CrearCabecera();
    CrearLineas();
    CrearPie();
    ActivarDescripcionAmpliada();
    // Opening comes last because showing a header runs CabeceraMostrada, which writes to
    // DescripcionReferencia and pbDocumentacionElectronica; both must exist by then.
    AbrirDocumentoCompra([this] { AplicarColumnasCompra(); });
}

TfOPROOFER::~TfOPROOFER()
{
    // The handler captures this window, so it is removed before the base parts are torn down; a
    // scroll during that teardown would otherwise call into a half-destroyed object.
    Table2->DataSet()->AfterScroll = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

QPushButton* TfOPROOFER::BotonVentana(const QString& Nombre, const QString& Texto, const QString& Clase,
                                      void (TfOPROOFER::*Click)(QObject*))
{
    QPushButton* boton = BotonNavegador(Nombre, Texto);
    // A window the program does not hold leaves its command disabled.
    boton->setEnabled(TRegistroClases::Instance().TieneVentana(Clase));
    // The click handler is a pointer to member, called with the button itself as its Sender.
    connect(boton, &QPushButton::clicked, this, [this, boton, Click] { (this->*Click)(boton); });
    return boton;
}

void TfOPROOFER::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("P11"));
    auto* rejilla = new QGridLayout(panel);
    // Returns the label and the edit as a pair; most callers below keep the edit, while the number
    // keeps both because FijarNumero needs its label too.
    const auto edit = [&](const QString& campo, const QString& etiqueta, int fila, int columna) {
        return EditEtiquetado(rejilla, campo, etiqueta, fila, columna);
    };
    auto numero = edit(kNumeroOferta, kTextoNumeroOferta, 0, 0);
    LabelNumeroOferta = numero.first;
    LabelNumeroOferta->setObjectName(QStringLiteral("LabelNumeroOferta"));
    EditNumeroOferta = numero.second;
    EditCodigoProveedor = edit(QStringLiteral("CodigoProveedor"), QStringLiteral("Proveedor"), 0, 1).second;
    EditFecha = edit(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 0, 2).second;
    EditNuestraReferencia = edit(QStringLiteral("NuestraReferencia"), QStringLiteral("Nuestra Referencia"), 1, 0).second;
    DescripcionReferencia = new QLabel(panel);
    DescripcionReferencia->setObjectName(QStringLiteral("DescripcionReferencia"));
    rejilla->addWidget(DescripcionReferencia, 1, 2, 1, 2);
    EditEstadoGlobal = edit(QStringLiteral("EstadoGlobal"), QStringLiteral("Estado Global"), 1, 2).second;
    // The overall state is shown but not typed: a new quote receives it from ValoresNuevaFila.
    EditEstadoGlobal->SetReadOnly(true);
    edit(QStringLiteral("FechaValidez"), QStringLiteral("F.Validez"), 2, 0);
    edit(QStringLiteral("SuOferta"), QStringLiteral("Su Oferta"), 2, 1);
    edit(QStringLiteral("Revision"), QStringLiteral("Revisión"), 2, 2);
    // The cast is unchecked, so the body's layout must remain a QVBoxLayout.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);

    PageControl1 = CrearPaginasProveedor(QStringLiteral("Dirección de Recepción"));

    FijarNumero(EditNumeroOferta, LabelNumeroOferta, kTextoNumeroOferta);
    FijarFechaDocumento(EditFecha);
    SeguirProveedor(EditCodigoProveedor);
    if (TControlEvents* eventos = EventosDe(EditCodigoProveedor))
        eventos->OnDblClick = [this](QObject*) {
            // The order matters: EditarCabecera is tried only on an open table, and it must
            // succeed before the field below can be given a value.
            if (!Table1->Active() || !EditarCabecera())
                return;
            // The first value of the record found is taken as the supplier's code; an empty one
            // ends the search without touching the field.
            const QString valor = BuscarRegistroCabecera(QStringLiteral("PROVEEDR"), QString()).toList().value(0).toString();
            if (valor.isEmpty())
                return;
            Table1->FieldByName(QStringLiteral("CodigoProveedor"))->SetValue(valor);
            // A value set from code does not pass through the edit's exit, so the supplier's check
            // and defaults are run by hand. SalirProveedor reads the edit's text, which is why the
            // field is set first.
            SalirProveedor();
        };
}

void TfOPROOFER::CrearLineas()
{
    // Each pair gives a field and its column title, in the order in which the grid shows them.
    CrearRejillaLineas(Cuerpo(), QStringLiteral("LOFERTAP"),
                       {{"DocumentacionElectronica", " "},
                        {"CodigoArticulo", "Artículo"},
                        {"Version", "Versión"},
                        {"Descripcion", "Descripción"},
                        {"DescripcionAmpliada", "..."},
                        {"Cantidad", "Cantidad"},
                        {"Cantidad2", "Cantidad (2)"},
                        {"FechaEntrega", "F. Entrega"},
                        {"Precio", "Precio"},
                        {"Dto1", "%Dto1"},
                        {"Dto2", "%Dto2"},
                        {"Dto3", "%Dto3"},
                        {"Importe", "Importe"},
                        {"Estado", "Estado"},
                        {"PorcentajeIVA", "%IVA"},
                        {"PorcentajeRgo", "%Rgo"},
                        {"NumeroSolicitud", "Nº Solicitud"},
                        {"LineaSolicitud", "L.Solic."},
                        {"Destino", "Destino"}});
    Table2 = TablaLineas();
    // A calculated field with no stored value behind it: it exists to give the grid a column,
    // whose paper clip TDelegadoLineasOfertaP draws from LineaConDocumentos.
    Table2->DataSet()->AddField(QStringLiteral("DocumentacionElectronica"), ftString, 2, fkCalculated)->ReadOnly = true;
    // The version column lists the versions of the line's article.
    Table2->DataSet()->AfterScroll = [this](TDataSet*) { CargarVersionesArticulo(); };
    DataSource2 = FuenteLineas();
    DBGrid1 = RejillaLineas();
    // Must follow the assignment of DBGrid1, which the delegate's constructor reads through the
    // window.
    DBGrid1->setItemDelegate(new TDelegadoLineasOfertaP(this));
    // Several lines can be marked at once because LineasMarcadas passes the selected rows on to
    // the specifications.
    DBGrid1->SetOptions(DBGrid1->Options() | dgMultiSelect);
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        TColumn* c = DBGrid1->Columns[i];
        if (c->FieldName == QLatin1String("Estado"))
            c->PickList = TLineasOfertaP::EstadosLinea();
        // The link to the request and the documents mark are not typed in the grid.
        if (c->FieldName == QLatin1String("NumeroSolicitud") || c->FieldName == QLatin1String("LineaSolicitud") ||
            c->FieldName == QLatin1String("DocumentacionElectronica"))
            c->ReadOnly = true;
    }
    SeguirCeldasLineas({"CodigoArticulo", "Cantidad", "Precio", "Dto1", "Dto2", "Dto3", "Destino", "Cantidad2"});
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // Insert opens a line at the current one's place; Ctrl+Delete stays the base's.
    const auto teclaBase = DBGrid1->OnKeyDown;
    DBGrid1->OnKeyDown = [this, teclaBase](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        // Only Insert without modifiers is taken. Setting Key to 0 marks it as consumed, even when
        // InsertarLineaEnPosicion refuses, so that the grid does not add an ordinary line as well.
        if (Key == Qt::Key_Insert && Shift == Qt::NoModifier) {
            InsertarLineaEnPosicion();
            Key = 0;
            return;
        }
        if (teclaBase)
            teclaBase(Sender, Key, Shift);
    };
}

void TfOPROOFER::CrearPie()
{
    PageControl3 = CrearPaginasPie();
    // Pages are described as data: a Consulta field names a table, its key column and the column
    // to show, and a Lista field gives its options, both separated by bars.
    TConstructorFicha f = Ficha(PageControl3);
    using T = TTipoCampoFicha;
    f.Pagina(QStringLiteral("Descuentos"), QStringLiteral("Descuentos"),
             {{"DtoComercial", "Dto.Comercial"}, {"DtoEspecial", "Dto.Especial"}, {"DtoPPago", "Dto.Pr.Pago"},
              {"RgoFinanciacion", "Rgo.Financiación"}});
    f.Pagina(QStringLiteral("TabFormaPago"), QStringLiteral("Forma Pago"),
             {{"CodigoFPago", "Forma de Pago", T::Consulta, "FPAGO|Codigo|Descripcion"}});
    f.Pagina(QStringLiteral("TabMoneda"), QStringLiteral("Moneda"),
             {{"CodigoMoneda", "Moneda", T::Consulta, "MONEDA|Codigo|Descripcion"}, {"Cambio", "Cambio"}});
    f.Pagina(QStringLiteral("TabTransporte"), QStringLiteral("Transporte"),
             {{"TipoPortes", "Tipo Portes", T::Lista, "Debidos|Pagados|En Factura"},
              {"CodigoTransporte", "Transportista", T::Consulta, "TRANSPRT|Codigo|Nombre"}});
    f.Pagina(QStringLiteral("TabObservaciones"), QStringLiteral("Observaciones"), {{"Observaciones", "", T::Memo}});
    ColocarPie(PageControl3, f, true, QStringLiteral("LabelTotalRegistro"), QStringLiteral("Total Registro"));
    // These labels belong to the base and are fetched after ColocarPie, which receives the total's
    // object name and caption.
    LabelSubtotal = EtiquetaSubtotal();
    LabelBaseImponible = EtiquetaBaseImponible();
    LabelImpuestos = EtiquetaImpuestos();
    LabelTotalRegistro = EtiquetaTotal();
}

// ---------------------------------------------------------------------------------------------
// Header

bool TfOPROOFER::SeriesActivas() const
{
    return m_cabecera->SeriesActivas();
}

QVariantMap TfOPROOFER::ValoresNuevaFila() const
{
    // The date is set to midnight so that it carries no time of day, and the rate of 1 leaves
    // amounts unchanged until another is entered.
    return {{"Fecha", QDateTime(Reloj::Hoy(), QTime(0, 0))},
            {"EstadoGlobal", QStringLiteral("Ofertada")},
            {"Cambio", 1}};
}

bool TfOPROOFER::NumeroNuevo(const QString& Serie, qint64& Numero, QString& Error)
{
    // The series' payment terms and tax mode travel in the same call; SalirProveedor later uses
    // the first, and EstadoLinea and DespuesDeGrabarCabecera the second.
    return m_cabecera->NumeroNuevo(Serie, Numero, FormaPagoSerie, ModalidadIVASerie, Error);
}

bool TfOPROOFER::SalirProveedor()
{
    QVariantMap datos;
    // Blank or non-numeric text becomes code 0 here, so it is looked up as 0 instead of being
    // rejected beforehand.
    if (!m_cabecera->DatosProveedor(EditCodigoProveedor->Text().trimmed().toInt(), FormaPagoSerie, datos)) {
        MensajeAviso(QStringLiteral("¡ No existe el Proveedor !"));
        // Focus goes back once the event loop is free, because the focus change in progress would
        // otherwise override it. With the edit as the timer's context, the call is dropped if the
        // edit is destroyed meanwhile.
        QTimer::singleShot(0, EditCodigoProveedor, [this] { EditCodigoProveedor->setFocus(); });
        return false;
    }
    PonerDatosProveedor(datos);
    return true;
}

// Reads the table's current row, unsaved edits included, which is what lets ComprobarFila compare
// it with m_anterior.
QVariantMap TfOPROOFER::ValoresCabecera() const
{
    return ValoresRegistro(Table1->DataSet());
}

void TfOPROOFER::AntesDeEditarCabecera(TDataSet* DataSet)
{
    // Has to be taken before the first field changes, since it is the only copy ComprobarFila has
    // of the old date, supplier and rate.
    m_anterior = ValoresRegistro(DataSet);
}

bool TfOPROOFER::ComprobarFila()
{
    // Cleared on entry, so that a confirmation given for a save that never completed does not
    // carry over to the next one.
    m_recalcularLineas = false;
    // Focus on the cancel button means the user is leaving the edit, so no check or message should
    // stand in the way.
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    const bool nueva = Estado() == TEstadoMaestro::Insercion;
    const QVariantMap cabecera = ValoresCabecera();
    // ComprobarNumero answers with the message to show, and an empty text means the number is
    // accepted.
    const QString numero = TCabeceraPedidoC::ComprobarNumero(cabecera.value(kNumeroOferta).toLongLong());
    if (!numero.isEmpty()) {
        MensajeAviso(numero);
        return false;
    }
    // A null or blank supplier also converts to 0, so this catches both an empty field and a typed
    // zero.
    if (cabecera.value(QStringLiteral("CodigoProveedor")).toInt() == 0) {
        MensajeAviso(QStringLiteral("¡Debe asignar el Código del Proveedor!"));
        QTimer::singleShot(0, EditCodigoProveedor, [this] { EditCodigoProveedor->setFocus(); });
        return false;
    }
    // The question concerns existing quotes alone: a new one has no earlier header to compare
    // with, and a change that does not affect the lines saves without asking.
    if (nueva || !TCabeceraOfertaP::CambiaLineas(m_anterior, cabecera))
        return true;
    QString respuesta;
    // The suggested answer is NO, and anything other than SI refuses the save and leaves the
    // header in edit.
    if (MensajeConfirmacion(QStringLiteral("¡El cambio qua ha realizado regrabará las líneas del registro!. ¿Está seguro "
                                           "de querer continuar?."),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return false;
    // Set only after the user agrees; DespuesDeGrabarCabecera consumes it once the header has been
    // written.
    m_recalcularLineas = true;
    return true;
}

// Inside the save's transaction: the lines follow the header (recalculated in full after a
// change of date, supplier or rate), so that a line that fails undoes the header's change too.
void TfOPROOFER::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    // The flag is copied and cleared before the call that can fail, so the exception below cannot
    // leave it set for a later save.
    const bool recalcular = m_recalcularLineas;
    m_recalcularLineas = false;
    m_anterior.clear();
    QString error;
    // Called for every header saved, even with recalcular false; the flag only chooses between the
    // full recalculation and the lighter follow-up.
    if (!m_cabecera->ReasignarLineas(ValoresRegistro(DataSet), recalcular, *m_lineas, ModalidadIVASerie, error)) {
        MensajeAviso(error);
        // Returning normally would let the header be committed without its lines, so the failure
        // has to leave as an exception.
        throw EDatabaseError(error);
    }
}

// A new quote whose number another workstation took meanwhile takes the next free one, and the
// user is told.
bool TfOPROOFER::TratarFalloGrabacion(TEstadoMaestro EstadoGrabacion, const std::exception* Error)
{
    // A null Error or another exception type gives a null db. Returning false leaves the failure
    // to the caller; only a duplicate key while inserting is handled here.
    const auto* db = dynamic_cast<const EDatabaseError*>(Error);
    if (!db || EstadoGrabacion != TEstadoMaestro::Insercion || db->Category() != TSqlErrorCategory::DuplicateKey ||
        !ModuloDatos)
        return false;
    try {
        // The function's result tells the transaction whether the row was really posted: a dataset
        // back in browse state has been saved, one still inserting has not.
        EnTransaccion(BaseDatosPrograma(), [this] {
            ModuloDatos->GrabarRegistroSeguro(Table1->DataSet(), kNumeroOferta);
            return Table1->State() == dsBrowse;
        });
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("¡ El registro no ha sido grabado ! ") + QString::fromStdString(e.what()));
    }
    if (Table1->State() == dsInsert)
        MensajeAviso(Textos.FalloInsertar);
    // True means the failure has been dealt with here, even if the second attempt failed too,
    // because the user has already had the message.
    return true;
}

void TfOPROOFER::CabeceraMostrada()
{
    // No quote has the number -1, so the next paint reads the documented lines again, even if the
    // same quote is shown.
    m_documentosOferta = -1;
    TextosCantidad.clear();
    TitulosMoneda();
    QString descripcion;
    const int oferta = OfertaActual();
    if (oferta != 0) {
        // The description comes from the lowest request number among the lines, ignoring 0. Lines
        // with requests 0, 15 and 12 show that of request 12; without any request MIN gives null,
        // no row matches and the description stays empty.
        const TSqlResult r = Table1->Conexion()->Execute(
            QStringLiteral("SELECT S.DescripcionReferencia FROM SOLICTD S WHERE S.NumeroSolicitud = (SELECT "
                           "MIN(L.NumeroSolicitud) FROM LOFERTAP L WHERE L.NumeroOferta = ? AND L.NumeroSolicitud <> 0)"),
            {oferta});
        if (r.ok && !r.rows.isEmpty())
            descripcion = r.rows[0].value(0).toString().trimmed();
    }
    // Set in every case, so that a quote without a request does not keep the previous quote's
    // description.
    DescripcionReferencia->setText(descripcion);
    if (ModuloDatos && fGENEINIC && oferta != 0)
        pbDocumentacionElectronica->setText(
            ModuloDatos->TieneDocumentacionElectronica(QStringLiteral("OFERTAP"), QString::number(oferta))
                ? QStringLiteral("Doc. ✓")
                : QStringLiteral("Doc."));
}

bool TfOPROOFER::PieOculto() const
{
    // The footer gives its room to the zoomed grid, and stays hidden while a request import is
    // writing.
    return ZoomRejilla() || EsImportacionSolicitudes;
}

TfDocumento::TTotalesDocumento TfOPROOFER::TotalesDocumento(int Numero)
{
    TTotalesOfertaP t;
    // When the calculation fails the result is an empty set of totals, not an error.
    if (!m_ofertas->CalculaTotalesOferta(Numero, t))
        return {};
    // The values are matched by position, so their order must follow the fields of
    // TTotalesDocumento.
    return {t.Subtotal.ADouble(), t.BaseImponible.ADouble(), t.Impuestos.ADouble(), t.TotalOferta.ADouble()};
}

bool TfOPROOFER::BorrarDocumento(int Numero, QStringList& Avisos, QString& Error)
{
    return m_eliminacion->Borrar(Numero, Avisos, Error);
}

void TfOPROOFER::pbFiltrar_NuestraReferenciaClick(QObject*)
{
    QString referencia;
    MensajePeticion(QStringLiteral("Introduzca el valor de Nuestra Referencia:"), referencia);
    // Checked after the question has been answered: a blank reference, or a header or line being
    // edited, ends the command without a message.
    if (referencia.trimmed().isEmpty() || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    try {
        // The filter is off while its condition changes and goes back on when it is complete;
        // First then places the window on the first match.
        Table1->SetFiltered(false);
        // The typed text enters the condition only as a quoted literal.
        Table1->SetFiltroUsuario(QLatin1Char('(') +
                                 CondicionFiltroPorValor(Table1->FieldByName(QStringLiteral("NuestraReferencia")),
                                                         QStringLiteral("="), referencia.trimmed()) +
                                 QLatin1Char(')'));
        Table1->SetFiltered(true);
        Table1->First();
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡No ha sido posible filtrar registros!"));
    }
}

// ---------------------------------------------------------------------------------------------
// Other windows

// The imports write through their own services; the window only guards its state first and
// shows the quote the lines went to.
bool TfOPROOFER::PuedeImportar()
{
    // A filter could hide the quote that received the lines, and the Locate in MostrarImportacion
    // would not find it.
    if (TModuloDatos::TieneFiltros(Table1)) {
        MensajeAviso(QStringLiteral("¡Debe eliminar los filtros antes de realizar este proceso!"));
        return false;
    }
    // The tables are read again after an import, so no header or line edit may be pending.
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea()) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición previamente!"));
        return false;
    }
    return true;
}

void TfOPROOFER::MostrarImportacion(const TResultadoImportacionOfP& R)
{
    if (!R.Ok)
        return;
    // The import writes outside this table, so a quote it has just created can be located only
    // after the refresh.
    Table1->Refresh();
    // A number of 0 names no quote, and the window stays where the refresh left it.
    if (R.NumeroOferta != 0)
        Table1->Locate(kNumeroOferta, R.NumeroOferta);
    pbRefrescarClick();
}

void TfOPROOFER::pbImportar_SolicitudClick(QObject*)
{
    // Unlike the specifications, an import is allowed with no current quote: 0 is passed on, and
    // the result says which quote to show.
    if (PuedeImportar())
        MostrarImportacion(ImportarSolicitudesOfertaP(OfertaActual()));
}

void TfOPROOFER::pbImportar2_ProduccionClick(QObject*)
{
    if (PuedeImportar())
        MostrarImportacion(ImportarProduccionOfertaP(OfertaActual()));
}

void TfOPROOFER::pbGenerar_EspecificacionClick(QObject*)
{
    // The specifications need a saved line to start from; otherwise the command does nothing. The
    // marked lines go along with the current one and may be an empty list.
    if (OfertaActual() == 0 || LineaActual() == 0 || EditandoLinea())
        return;
    GenerarEspecificacionesOfertaP(OfertaActual(), LineaActual(), LineasMarcadas());
}

QVariantMap TfOPROOFER::PresetImpresion(bool Directo) const
{
    const QVariant numero = Table1->FieldByName(kNumeroOferta)->Value();
    const QVariant proveedor = Table1->FieldByName(QStringLiteral("CodigoProveedor"))->Value();
    const QVariant fecha = Table1->FieldByName(QStringLiteral("Fecha"))->Value();
    // Equal ends reduce each range to this quote: for number 120 both DesdeOferta and HastaOferta
    // are 120. The keys are the property names that Imprimir sets on the print window.
    return {{"DesdeOferta", numero},     {"HastaOferta", numero}, {"DesdeProveedor", proveedor},
            {"HastaProveedor", proveedor}, {"DesdeFecha", fecha},  {"HastaFecha", fecha},
            {"ListadoDirecto", Directo}};
}

void TfOPROOFER::Imprimir(bool Directo)
{
    // Without a quote, a data module or the user's permission for this listing, the command ends
    // silently.
    if (OfertaActual() == 0 || !ModuloDatos ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Listado de Documento de Oferta")))
        return;
    // Created without a parent, it is a top-level window and is not destroyed along with this one.
    QWidget* ventana = TRegistroClases::Instance().CrearVentana(kVentanaImpresion, nullptr);
    if (!ventana)
        return;
    const QVariantMap preset = PresetImpresion(Directo);
    // Names are matched at run time: setProperty with a name the window does not declare just adds
    // a dynamic property, without an error, so both sides must be renamed together. The values are
    // set before show so that the window opens with its selection.
    for (auto it = preset.cbegin(); it != preset.cend(); ++it)
        ventana->setProperty(it.key().toUtf8().constData(), it.value());
    ventana->show();
}

void TfOPROOFER::pbImprimir_ConDialogoClick(QObject*)
{
    Imprimir(false);
}

void TfOPROOFER::pbImprimir2Click(QObject*)
{
    Imprimir(true);
}

void TfOPROOFER::pbMailing_EnviarEMailClick(QObject*)
{
    if (OfertaActual() == 0)
        return;
    const TMDFacturacion::TResultadoEMail r = m_ofertas->EnviarOfertaPorEMail(OfertaActual());
    // A message appears only when there is a reason to give; a mail that was not sent and has no
    // reason stays silent.
    if (!r.Enviado && !r.Motivo.isEmpty())
        MensajeAviso(r.Motivo);
}

void TfOPROOFER::pbDocumentacionElectronicaClick(QObject*)
{
    if (ModuloDatos && OfertaActual() != 0)
        ModuloDatos->DocumentacionElectronica(QStringLiteral("OFERTAP"), EditNumeroOferta->Text().trimmed());
    // Runs again after the documents window because documents may have been added or removed: it
    // renews the button's caption and discards the cache behind the paper clips.
    CabeceraMostrada();
}

// ---------------------------------------------------------------------------------------------
// Lines

TEstadoLineaOfertaP TfOPROOFER::EstadoLinea(const QString& Campo) const
{
    // The line rules receive a copy of the window's state, so what they change in it does not
    // reach the window unless the caller copies it back.
    TEstadoLineaOfertaP e;
    e.CamposModificados = CamposModificados;
    e.Campo = Campo;
    e.CampoRejilla = CampoRejillaActual();
    e.EsImportacionSolicitudes = EsImportacionSolicitudes;
    e.EsImportacionOperaciones = EsImportacionOperaciones;
    e.ModalidadIVASerie = ModalidadIVASerie;
    return e;
}

QString TfOPROOFER::TituloAvisoArticulo() const
{
    return QStringLiteral("Aviso de Oferta de Proveedor:");
}

void TfOPROOFER::NuevaLinea(TDataSet* DataSet)
{
    QVariantMap nueva = m_lineas->LineaNueva(ValoresCabecera());
    // A line opened by InsertarLineaEnPosicion takes the place freed for it: with m_lineaInsercion
    // at 3, the number proposed by LineaNueva is replaced by 3. At 0 the proposed number stays.
    if (m_lineaInsercion > 0)
        nueva.insert(QStringLiteral("Linea"), m_lineaInsercion);
    PonerNuevaLinea(DataSet, nueva);
}

void TfOPROOFER::AntesDeEditarLinea(TDataSet* DataSet)
{
    // The list of changed fields belongs to one edit, so it starts empty on each.
    CamposModificados.clear();
    // Keeps the stored line as it was before the edit; EscribirLineaDocumento later hands it to
    // GrabarLinea as the previous state.
    LineaAnterior = m_lineas->LeerLinea(OfertaActual(), DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger());
}

void TfOPROOFER::LineaTerminada()
{
    TfDocumentoCompra::LineaTerminada();
    // The freed place is good for one line; if it stayed set, the next ordinary line would be
    // given the same number.
    m_lineaInsercion = 0;
}

TComprobacionLineaPedidoC TfOPROOFER::ComprobarLineaDocumento(QVariantMap& Linea, const QString& Campo,
                                                              QStringList& Modificados)
{
    TEstadoLineaOfertaP estado = EstadoLinea(Campo);
    // The caller's list replaces the window's own in the copied state, and is handed back after
    // the check because ComprobarLinea may have changed it.
    estado.CamposModificados = Modificados;
    const TComprobacionLineaPedidoC c = m_lineas->ComprobarLinea(ValoresCabecera(), Linea, estado);
    Modificados = estado.CamposModificados;
    return c;
}

void TfOPROOFER::CeldaComprobada(const QString& Campo)
{
    // AfterScroll reloads the versions when the row changes; an article changed within the same
    // row needs this call.
    if (Campo == QLatin1String("CodigoArticulo"))
        CargarVersionesArticulo();
}

QStringList TfOPROOFER::CamposPendientes() const
{
    return {QStringLiteral("CodigoArticulo"), QStringLiteral("Destino"), QStringLiteral("Cantidad"),
            QStringLiteral("Cantidad2")};
}

// A header being written is saved first: its lines hang on it.
bool TfOPROOFER::AntesDeGrabarLineaDocumento()
{
    // GrabarDatos runs only when the header is being inserted or edited, and its failure stops the
    // line from being written.
    return Estado() == TEstadoMaestro::Consulta || GrabarDatos();
}

bool TfOPROOFER::EscribirLineaDocumento(const QVariantMap& Linea, TResultadoLineaPedidoC& Resultado)
{
    return m_lineas->GrabarLinea(Linea, LineaAnterior, Resultado);
}

bool TfOPROOFER::BorrarLineaDocumento(int Linea, TResultadoLineaPedidoC& Resultado)
{
    return m_lineas->EliminarLinea(OfertaActual(), Linea, Resultado);
}

// The documents column opens the line's documents.
bool TfOPROOFER::DobleClicLinea(const QString& Campo)
{
    // False leaves the double click to the base for the other columns, and where there is no
    // current line.
    if (Campo != QLatin1String("DocumentacionElectronica") || LineaActual() == 0)
        return false;
    if (ModuloDatos)
        ModuloDatos->DocumentacionElectronica(QStringLiteral("LOFERTAP"), QString::number(OfertaActual()) +
                                                                            QLatin1Char('|') +
                                                                            QString::number(LineaActual()));
    // The cache is dropped before repainting, so that the paper clip appears or disappears at
    // once.
    m_documentosOferta = -1;
    DBGrid1->viewport()->update();
    return true;
}

void TfOPROOFER::LineasCambiadas()
{
    // Writes and deletions can change which line numbers have documents, so the next paint must
    // query again.
    m_documentosOferta = -1;
}

bool TfOPROOFER::InsertarLineaEnPosicion()
{
    const int oferta = OfertaActual();
    if (oferta == 0 || Estado() != TEstadoMaestro::Consulta)
        return false;
    // A line being edited is discarded, not saved, before the new one is opened.
    if (EditandoLinea())
        CancelarLinea();
    // Read after the cancel, which may have removed an unsaved line and changed the current row.
    const int linea = LineaActual();
    if (linea == 0)
        return false;
    QString error;
    if (!m_lineas->InsertarEnPosicion(oferta, linea, error)) {
        MensajeAviso(error);
        return false;
    }
    m_documentosOferta = -1;
    Table2->Refresh();
    Table2->Locate(QStringLiteral("Linea"), linea + 1);
    // Must be set before Insert, which triggers NuevaLinea, where the number is read.
    m_lineaInsercion = linea;
    try {
        Table2->Insert();
    } catch (const std::exception&) {
        // No line was opened, so the place is forgotten; otherwise the next new line would take
        // it.
        m_lineaInsercion = 0;
        return false;
    }
    DBGrid1->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TfOPROOFER::LineaResuelta(int FilaVista) const
{
    const QString estado = ValorLinea(FilaVista, QStringLiteral("Estado")).toString().trimmed();
    // A blank state counts as still open, just like Ofertada; any other text marks the line as
    // resolved.
    return !estado.isEmpty() && estado != QLatin1String("Ofertada");
}

bool TfOPROOFER::LineaConDocumentos(int FilaVista) const
{
    const int oferta = OfertaActual();
    if (oferta == 0)
        return false;
    // The cache is valid for one quote number at a time. Its members are mutable because painting
    // reaches them through const methods.
    if (m_documentosOferta != oferta) {
        // One statement for the quote shown, not one per painted row.
        m_documentosOferta = oferta;
        m_lineasConDocumentos.clear();
        // The bar closes the number, so quote 12 searches for 12|% and does not pick up 120|3.
        const QString prefijo = QString::number(oferta) + QLatin1Char('|');
        const TSqlResult r = Table1->Conexion()->Execute(
            QStringLiteral("SELECT ClaveTabla FROM DOCUTRON WHERE NombreTabla = 'LOFERTAP' AND ClaveTabla LIKE ? UNION "
                           "SELECT ClaveTabla FROM BLOBTAB WHERE NombreTabla = 'LOFERTAP' AND ClaveTabla LIKE ?"),
            {prefijo + QLatin1Char('%'), prefijo + QLatin1Char('%')});
        for (const auto& f : r.rows)
            m_lineasConDocumentos.insert(f.value(0).toString().trimmed().mid(prefijo.size()).toInt());
    }
    return m_lineasConDocumentos.contains(ValorLinea(FilaVista, QStringLiteral("Linea")).toInt());
}

QList<int> TfOPROOFER::LineasMarcadas() const
{
    QList<int> lineas;
    // A view without a model has no selection model, and the list stays empty. selectedRows
    // returns just the rows selected across all their columns, so a single selected cell does not
    // mark its line.
    if (DBGrid1->selectionModel())
        for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
            lineas << ValorLinea(i.row(), QStringLiteral("Linea")).toInt();
    // The selection follows the order of the user's clicks, so the numbers are sorted: marking 5
    // and then 2 gives 2, 5.
    std::sort(lineas.begin(), lineas.end());
    return lineas;
}
