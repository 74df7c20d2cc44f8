#include "sales/orders/windows/TfPEDIPROM.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/dialogs/masters/PanelFoto.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace
{
const QString kTablaPromociones = QStringLiteral("PROMCION");
const QString kPromocionYaExiste = QStringLiteral("¡ Este registro ya existe !");
const QString kPromocionOtroUsuario =
    QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario.");

// The first value of a search's answer (a list of key texts, or one value).
QString CodigoBuscadoPromocion(const QVariant& v)
{
    return v.canConvert<QVariantList>() && v.typeId() != QMetaType::QString ? v.toList().value(0).toString()
                                                                             : v.toString();
}

// A control shows the button face while it takes no input, the window colour otherwise.
void ColorEntrada(QWidget* Control, bool Editable)
{
    QPalette paleta = Control->palette();
    paleta.setColor(QPalette::Base, QApplication::palette().color(Editable ? QPalette::Base : QPalette::Button));
    Control->setPalette(paleta);
}
} // namespace

std::function<QString(const QString&, const QString&, const QString&)> TfPEDIPROM::EditorFiltro =
    [](const QString& Plantilla, const QString& Lineas, const QString& Titulo) {
        return EditarRegistroINI(Plantilla, Lineas, Titulo, QStringLiteral("Campo;Valor"));
    };

TfPEDIPROM::TfPEDIPROM(QWidget* parent)
    : TfMaestro(QStringLiteral("TfPEDIPROM"), kTablaPromociones, QStringLiteral("Codigo"), TTipoClave::Entero9,
                parent)
{
    CrearCuerpo();
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { RegistroCambiado(); };
    // A copy made here is a promotion of this program, whatever the copied one's origin; its
    // picture is stored under the key it is given.
    auto nuevaFila = Table1->OnNewRecord;
    Table1->OnNewRecord = [this, nuevaFila](TDataSet* ds) {
        if (nuevaFila)
            nuevaFila(ds);
        ds->FieldByName(QStringLiteral("Origen"))->SetValue(QStringLiteral("ERP"));
    };
    Table1->DataSet()->AfterInsert = [this](TDataSet*) { RegistroCambiado(); };
    Iniciar();
    RegistroCambiado();
}

TfPEDIPROM::~TfPEDIPROM()
{
    Table1->DataSet()->AfterScroll = nullptr;
    Table1->DataSet()->AfterInsert = nullptr;
}

void TfPEDIPROM::CrearCuerpo()
{
    // The promotion's own data on the left; whom it targets, its origin and its picture on the
    // right.
    auto* fila = new QHBoxLayout(Cuerpo());
    auto* izquierda = new QFormLayout;
    auto* derecha = new QFormLayout;
    fila->addLayout(izquierda, 1);
    fila->addLayout(derecha, 1);
    CrearDatos(izquierda);
    CrearReferencias(izquierda);
    CrearObjetivos(derecha);
    PanelFoto = new TPanelFoto(Cuerpo());
    PanelFoto->setMinimumSize(160, 160);
    PanelFoto->TamanoMaximo = kTamanoMaximoFoto;
    PanelFoto->FormatosAdmitidos = {QStringLiteral("bmp"), QStringLiteral("jpeg"), QStringLiteral("png")};
    derecha->addRow(PanelFoto);
}

TDBEdit* TfPEDIPROM::Enlazar(QFormLayout* Pagina, TDBEdit* Edit, const QString& Campo, const QString& Etiqueta)
{
    Edit->SetName(QStringLiteral("Edit") + Campo);
    Edit->SetDataSource(DataSource1);
    Edit->SetDataField(Campo);
    Pagina->addRow(Etiqueta, Edit);
    return Edit;
}

TDBEdit* TfPEDIPROM::Texto(QFormLayout* Pagina, const QString& Campo, const QString& Etiqueta)
{
    return Enlazar(Pagina, new TDBEdit(Cuerpo()), Campo, Etiqueta);
}

TDBDateEdit* TfPEDIPROM::Fecha(QFormLayout* Pagina, const QString& Campo, const QString& Etiqueta)
{
    auto* fecha = new TDBDateEdit(Cuerpo());
    Enlazar(Pagina, fecha, Campo, Etiqueta);
    return fecha;
}

TDBComboBox* TfPEDIPROM::Lista(QFormLayout* Pagina, const QString& Campo, const QString& Etiqueta,
                               const QStringList& Valores)
{
    auto* c = new TDBComboBox(Cuerpo());
    c->SetName(QStringLiteral("Edit") + Campo);
    c->SetItems(Valores);
    c->SetStyle(csDropDownList);
    c->SetDataSource(DataSource1);
    c->SetDataField(Campo);
    // The list offers only its values; a value an outside system stored stays as it came (a
    // back-office promotion must still take its net-price mark).
    Pagina->addRow(Etiqueta, c);
    return c;
}

TDBMemo* TfPEDIPROM::Memo(QFormLayout* Pagina, const QString& Campo, const QString& Etiqueta)
{
    auto* m = new TDBMemo(Cuerpo());
    m->SetName(QStringLiteral("Edit") + Campo);
    m->SetDataSource(DataSource1);
    m->SetDataField(Campo);
    m->setMaximumHeight(80);
    Pagina->addRow(Etiqueta, m);
    return m;
}

QLineEdit* TfPEDIPROM::Nombre(QFormLayout* Pagina, const QString& Objeto)
{
    auto* e = new QLineEdit(Cuerpo());
    e->setObjectName(Objeto);
    e->setReadOnly(true);
    ColorEntrada(e, false);
    Pagina->addRow(QString(), e);
    return e;
}

void TfPEDIPROM::CrearDatos(QFormLayout* Pagina)
{
    EditCodigo = Texto(Pagina, QStringLiteral("Codigo"), QStringLiteral("Código"));
    EditCodigo->OnExit = [this](QObject*) {
        if (!SalirCodigo())
            QTimer::singleShot(0, EditCodigo, [this] { EditCodigo->setFocus(Qt::OtherFocusReason); });
    };
    EditDescripcion = Texto(Pagina, QStringLiteral("Descripcion"), QStringLiteral("Descripción"));
    EditDescripcionAmpliada = Memo(Pagina, QStringLiteral("DescripcionAmpliada"), QStringLiteral("Descripción Ampliada"));
    EditTipo = Lista(Pagina, QStringLiteral("Tipo"), QStringLiteral("Tipo"), {QStringLiteral("Lineal"), QStringLiteral("Global")});
    EditSituacion = Lista(Pagina, QStringLiteral("Situacion"), QStringLiteral("Situación"),
                          {QStringLiteral("Activa"), QStringLiteral("Inactiva")});
    EditComportamiento = Lista(Pagina, QStringLiteral("Comportamiento"), QStringLiteral("Comportamiento"),
                               {QStringLiteral("Acumulable"), QStringLiteral("NoAcumulable")});
    EditFechaInicio = Fecha(Pagina, QStringLiteral("FechaInicio"), QStringLiteral("Fecha Inicio"));
    EditFechaFinal = Fecha(Pagina, QStringLiteral("FechaFinal"), QStringLiteral("Fecha Final"));
    EditDescuento = Texto(Pagina, QStringLiteral("Descuento"), QStringLiteral("Porcentaje Dto."));
    EditPrecio = Texto(Pagina, QStringLiteral("Precio"), QStringLiteral("Precio"));
    EditEsPrecioNeto = new TDBCheckBox(Cuerpo(), QStringLiteral("Es Precio Neto"));
    EditEsPrecioNeto->SetName(QStringLiteral("EditEsPrecioNeto"));
    EditEsPrecioNeto->ValueChecked = QStringLiteral("SI");
    EditEsPrecioNeto->ValueUnchecked = QStringLiteral("NO");
    EditEsPrecioNeto->SetDataSource(DataSource1);
    EditEsPrecioNeto->SetDataField(QStringLiteral("EsPrecioNeto"));
    Pagina->addRow(QString(), EditEsPrecioNeto);
    EditCantidadX = Texto(Pagina, QStringLiteral("CantidadX"), QStringLiteral("Cantidad X"));
    EditCantidadY = Texto(Pagina, QStringLiteral("CantidadY"), QStringLiteral("Cantidad Y"));
    Moneda = new TXOQTable(this);
    Moneda->SetName(QStringLiteral("Moneda"));
    Moneda->SetTableName(NombreTablaReal(QStringLiteral("MONEDA")));
    Moneda->SetReadOnly(true);
    DSMoneda = new TXOQDataSource(this);
    DSMoneda->setObjectName(QStringLiteral("DSMoneda"));
    DSMoneda->SetTabla(Moneda);
    EditCodigoMoneda = new TDBLookupComboBox(Cuerpo());
    EditCodigoMoneda->SetName(QStringLiteral("EditCodigoMoneda"));
    EditCodigoMoneda->KeyField = QStringLiteral("Codigo");
    EditCodigoMoneda->ListField = QStringLiteral("Descripcion");
    EditCodigoMoneda->SetListSource(DSMoneda);
    EditCodigoMoneda->SetDataSource(DataSource1);
    EditCodigoMoneda->SetDataField(QStringLiteral("CodigoMoneda"));
    Pagina->addRow(QStringLiteral("Moneda"), EditCodigoMoneda);
}

// The gift article and the employee in charge: checked on leaving them, looked up by double
// click, their names shown beside them.
void TfPEDIPROM::CrearReferencias(QFormLayout* Pagina)
{
    EditCodigoArticuloRegalo = Texto(Pagina, QStringLiteral("CodigoArticuloRegalo"), QStringLiteral("Art. Regalo"));
    EditDescripcionArticuloRegalo = Nombre(Pagina, QStringLiteral("EditDescripcionArticuloRegalo"));
    EditImporteInversion = Texto(Pagina, QStringLiteral("ImporteInversion"), QStringLiteral("Importe Inversión"));
    EditCodigoResponsable = Texto(Pagina, QStringLiteral("CodigoResponsable"), QStringLiteral("Responsable"));
    EditNombreResponsable = Nombre(Pagina, QStringLiteral("EditNombreResponsable"));
    for (TDBEdit* e : {EditCodigoArticuloRegalo, EditCodigoResponsable}) {
        e->OnExit = [this, e](QObject*) {
            if (!ValidacionDatosOK(e))
                QTimer::singleShot(0, e, [e] { e->setFocus(Qt::OtherFocusReason); });
            MostrarNombres();
        };
        e->OnDblClick = [this](QObject* s) { BuscarDatosDBEdit(s); };
    }
}

void TfPEDIPROM::CrearObjetivos(QFormLayout* Pagina)
{
    EditFiltroObjetivos = Memo(Pagina, QStringLiteral("FiltroObjetivos"), QStringLiteral("Filtro Objetivos"));
    pbEditar_FiltroObjetivos = new TButton(Cuerpo(), QStringLiteral("Editar Filtro Objetivos"));
    pbEditar_FiltroObjetivos->setObjectName(QStringLiteral("pbEditar_FiltroObjetivos"));
    Pagina->addRow(QString(), pbEditar_FiltroObjetivos);
    EditFiltroObjetos = Memo(Pagina, QStringLiteral("FiltroObjetos"), QStringLiteral("Filtro Objetos"));
    pbEditar_FiltroObjetos = new TButton(Cuerpo(), QStringLiteral("Editar Filtro Objetos"));
    pbEditar_FiltroObjetos->setObjectName(QStringLiteral("pbEditar_FiltroObjetos"));
    Pagina->addRow(QString(), pbEditar_FiltroObjetos);
    connect(pbEditar_FiltroObjetivos, &QPushButton::clicked, this, [this] { pbEditar_FiltroObjetivosClick(); });
    connect(pbEditar_FiltroObjetos, &QPushButton::clicked, this, [this] { pbEditar_FiltroObjetosClick(); });
    for (TDBMemo* m : {EditFiltroObjetivos, EditFiltroObjetos})
        m->OnDblClick = [this](QObject* s) { BuscarDatosDBEdit(s); };
    EditOrigen = Texto(Pagina, QStringLiteral("Origen"), QStringLiteral("Origen"));
    EditOrigen->SetReadOnly(true);
    ColorEntrada(EditOrigen, false);
}

TMaestroPromociones& TfPEDIPROM::Reglas() const
{
    if (!m_reglas)
        m_reglas = std::make_unique<TMaestroPromociones>(*Table1->Conexion());
    return *m_reglas;
}

QVariantMap TfPEDIPROM::ValoresNuevaFila() const
{
    return Table1->Conexion() ? Reglas().ValoresNuevaFila(Reloj::Hoy()) : QVariantMap{};
}

bool TfPEDIPROM::EsBackOffice() const
{
    TField* origen = Table1->Active() ? Table1->FindField(QStringLiteral("Origen")) : nullptr;
    return origen && TMaestroPromociones::EsBackOffice(origen->AsString());
}

// ---- the record shown ----

void TfPEDIPROM::RegistroCambiado()
{
    AplicarOrigen();
    MostrarNombres();
    if (!Table1->Active() || !ModuloDatos)
        return;
    // The attachment key of a one-field key is the key's own text.
    const bool vacia = Table1->IsEmpty() && Estado() == TEstadoMaestro::Consulta;
    PanelFoto->MostrarRegistro(NombreTabla(), vacia ? QString() : ClaveActual());
}

void TfPEDIPROM::AplicarOrigen()
{
    const bool bloqueado = EsBackOffice();
    for (const QString& campo : TMaestroPromociones::CamposBloqueadosBackOffice()) {
        auto* control = FindComponent(QStringLiteral("Edit") + campo);
        if (auto* datos = dynamic_cast<TDataControl*>(control))
            datos->SetReadOnly(bloqueado);
        if (auto* w = qobject_cast<QWidget*>(control)) {
            ColorEntrada(w, !bloqueado);
            // Lists and look-ups have no read-only state of their own.
            if (qobject_cast<QComboBox*>(w))
                w->setEnabled(!bloqueado);
        }
    }
    pbEditar_FiltroObjetivos->setEnabled(!bloqueado);
    pbEditar_FiltroObjetos->setEnabled(!bloqueado);
    for (TMenuItem* item : PanelFoto->findChildren<TMenuItem*>())
        item->SetEnabled(!bloqueado);
    PanelFoto->setAcceptDrops(!bloqueado);
}

void TfPEDIPROM::MostrarNombres()
{
    if (!Table1->Active() || !Table1->Conexion() || (Table1->IsEmpty() && Estado() == TEstadoMaestro::Consulta)) {
        EditDescripcionArticuloRegalo->clear();
        EditNombreResponsable->clear();
        return;
    }
    // Nothing is looked up for a record without a key.
    if (Table1->FieldByName(CampoClave)->AsLargeInt() == 0)
        return;
    EditDescripcionArticuloRegalo->setText(Reglas().DescripcionArticuloRegalo(
        Table1->FieldByName(QStringLiteral("CodigoArticuloRegalo"))->AsString()));
    EditNombreResponsable->setText(
        Reglas().NombreResponsable(Table1->FieldByName(QStringLiteral("CodigoResponsable"))->AsLargeInt()));
}

// ---- key ----

void TfPEDIPROM::EnfocarClave()
{
    EditCodigo->setFocus(Qt::OtherFocusReason);
}

void TfPEDIPROM::AplicarEstadoClave(bool Editable)
{
    EditCodigo->setEnabled(Editable);
    ColorEntrada(EditCodigo, Editable);
    // A record saved or given up is shown as it now stands.
    if (Table1 && Table1->Active() && Estado() == TEstadoMaestro::Consulta) {
        AplicarOrigen();
        MostrarNombres();
    }
}

bool TfPEDIPROM::SalirCodigo()
{
    if (!Table1->Active() || Estado() != TEstadoMaestro::Insercion)
        return true;
    EditCodigo->EscribirCampo();
    if (!SalirClave(Table1->FieldByName(CampoClave)->Value()))
        return Estado() != TEstadoMaestro::Insercion; // an abandoned record lets the focus go
    RegistroCambiado();
    return true;
}

// ---- checks ----

bool TfPEDIPROM::ValidacionDatosOK(QObject* Control)
{
    if (Estado() == TEstadoMaestro::Consulta || QApplication::focusWidget() == pbCancelar)
        return true;
    bool correcto = true;
    if (!Control || Control == EditCodigoArticuloRegalo) {
        EditCodigoArticuloRegalo->EscribirCampo();
        const QString motivo = Reglas().ComprobarArticuloRegalo(
            Table1->FieldByName(QStringLiteral("CodigoArticuloRegalo"))->AsString());
        if (!motivo.isEmpty()) {
            MensajeAviso(motivo);
            correcto = false;
        }
    }
    if (!Control || Control == EditCodigoResponsable) {
        EditCodigoResponsable->EscribirCampo();
        const QString motivo =
            Reglas().ComprobarResponsable(Table1->FieldByName(QStringLiteral("CodigoResponsable"))->AsLargeInt());
        if (!motivo.isEmpty()) {
            MensajeAviso(motivo);
            correcto = false;
        }
    }
    return correcto;
}

bool TfPEDIPROM::ComprobarFila()
{
    return ValidacionDatosOK(nullptr);
}

// ---- editing by commands ----

bool TfPEDIPROM::PonerEnEdicion()
{
    if (!Table1->Active() || EsBackOffice())
        return false;
    if (Estado() == TEstadoMaestro::Consulta) {
        if (Table1->IsEmpty())
            return false;
        Table1->Edit();
    }
    return Estado() != TEstadoMaestro::Consulta;
}

void TfPEDIPROM::BuscarDatosDBEdit(QObject* Sender)
{
    if (!PonerEnEdicion())
        return;
    if (Sender == EditFiltroObjetivos) {
        EditarFiltro(TFiltroMaestroPromocion::Objetivos);
        return;
    }
    if (Sender == EditFiltroObjetos) {
        EditarFiltro(TFiltroMaestroPromocion::Objetos);
        return;
    }
    const bool articulo = Sender == EditCodigoArticuloRegalo;
    if (!articulo && Sender != EditCodigoResponsable)
        return;
    const QString codigo =
        CodigoBuscadoPromocion(BuscarRegistro(articulo ? QStringLiteral("ARTICULO") : QStringLiteral("OPERARIO"), 0));
    if (codigo.isEmpty())
        return;
    Table1->FieldByName(articulo ? QStringLiteral("CodigoArticuloRegalo") : QStringLiteral("CodigoResponsable"))
        ->SetValue(codigo);
    MostrarNombres();
}

void TfPEDIPROM::pbEditar_FiltroObjetivosClick(QObject*)
{
    if (PonerEnEdicion())
        EditarFiltro(TFiltroMaestroPromocion::Objetivos);
}

void TfPEDIPROM::pbEditar_FiltroObjetosClick(QObject*)
{
    if (PonerEnEdicion())
        EditarFiltro(TFiltroMaestroPromocion::Objetos);
}

void TfPEDIPROM::EditarFiltro(TFiltroMaestroPromocion Filtro)
{
    const bool objetivos = Filtro == TFiltroMaestroPromocion::Objetivos;
    const QString categorias =
        ModuloDatos ? ModuloDatos->ListaCategoriasGAPerfil(objetivos ? QStringLiteral("Cliente")
                                                                     : QStringLiteral("Articulo"))
                    : QString();
    TField* campo = Table1->FieldByName(objetivos ? QStringLiteral("FiltroObjetivos") : QStringLiteral("FiltroObjetos"));
    const QString editado = EditorFiltro(TMaestroPromociones::PlantillaFiltro(Filtro, categorias), campo->AsString(),
                                         objetivos ? QStringLiteral("Filtro Objetivos") : QStringLiteral("Filtro Objetos"));
    campo->SetValue(TMaestroPromociones::LimpiarFiltro(editado));
}

// ---- deleting, cancelling, failing ----

bool TfPEDIPROM::EliminarDependientes()
{
    // The picture and the other attachments go in the deletion's transaction.
    return !ModuloDatos || ModuloDatos->EliminarRegistrosAsociados(NombreTabla(), ClaveActual());
}

void TfPEDIPROM::AntesDeCancelar()
{
    // A picture stored under a new key that is not saved goes with it.
    const QString clave = ClaveActual();
    if (Estado() != TEstadoMaestro::Insercion || ClaveVacia(clave) || !ModuloDatos || ExisteClave(clave))
        return;
    try {
        EnTransaccion(fGENEINIC ? fGENEINIC->Database : nullptr,
                      [this, clave] { return ModuloDatos->EliminarRegistrosAsociados(NombreTabla(), clave); });
    } catch (const std::exception&) {
    }
}

// A key another workstation took meanwhile and a record another user changed get their own
// words; any other refusal is shown as the database gave it. The new record stays to be
// corrected; the changed one is read again.
bool TfPEDIPROM::TratarFalloGrabacion(TEstadoMaestro Estado, const std::exception* Error)
{
    const auto* db = dynamic_cast<const EDatabaseError*>(Error);
    if (!db)
        return false;
    if (dynamic_cast<const ERegistroModificado*>(db) && Estado == TEstadoMaestro::Edicion) {
        Table1->Cancel();
        MensajeAviso(kPromocionOtroUsuario);
        return true;
    }
    if (db->Category() == TSqlErrorCategory::DuplicateKey && Estado == TEstadoMaestro::Insercion) {
        MensajeAviso(kPromocionYaExiste);
        return true;
    }
    MensajeAviso(db->Message());
    return true;
}
