/*
 * Edits one Intrastat item at a time in a form of data-bound controls built by CrearCampos.
 * Leaving a key control or the goods code runs SalirCampo, and a refusal brings the focus back;
 * ComprobarFila repeats the period check for the whole row. Saving a new item through
 * pbConformeClick sets off a chain: AfterPost stores the leading key texts in CampoClaveAnt, and
 * ValoresNuevaFila reuses them while m_heredarPeriodo is set. PartidaEnEdicion and
 * BuscarCodigoMercancia also serve the grid window, so a change to them reaches both.
 */
#include "accounting/intrastat/windows/TfINTRPART.h"

#include "accounting/intrastat/PartidasIntrastat.h"
#include "accounting/intrastat/TDeclaracionIntrastat.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QApplication>
#include <QFormLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Field and label of the inputs that need neither an exit check nor a pointer in the class, in
// form order. A pair added here gets its bound control with no further code.
const char* const kCamposSimples[][2] = {
    {"CodigoEstado", "Código Estado"},
    {"CodigoProvincia", "Código Provincia"},
    {"CondicionesEntrega", "Condiciones Entrega"},
    {"NaturalezaTransaccion", "Naturaleza Transacción"},
    {"ModalidadTransporte", "Modalidad Transporte"},
    {"PuertoAeropuerto", "Puerto/Aeropuerto"},
    {"PaisOrigen", "País Origen"},
    {"RegimenEstadistico", "Régimen Estadístico"},
    {"MasaNeta", "Masa Neta"},
    {"UnidadSuplementaria", "Unidad Suplementaria"},
    {"ImporteFacturado", "Importe Facturado"},
    {"ValorEstadistico", "Valor Estadístico"},
    {"NIFOperador", "NIF Operador"},
};
} // namespace

TfINTRPART::TfINTRPART(QWidget* parent)
    : TfMaestro(QStringLiteral("TfINTRPART"), QStringLiteral("INTRSTAT"), QStringLiteral("NumeroPartida"),
                TTipoClave::Entero15, parent)
{
    Textos = {QStringLiteral("Intrastat: Maestro de Partidas"),
              QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro "
                             "usuario."),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    CamposClaveCompuesta = PartidasIntrastat::CamposClave();
    auto* layout = new QVBoxLayout(Cuerpo());
    auto* formulario = new QFormLayout;
    layout->addLayout(formulario);
    CrearCampos(formulario);
    // The key parts of every successful post, for the next item typed after "Conforme".
    auto despuesDeGrabar = Table1->DataSet()->AfterPost;
    // The handler that was already set is kept and called last, so CampoClaveAnt holds the saved
    // key by the time it runs.
    Table1->DataSet()->AfterPost = [this, despuesDeGrabar](TDataSet* ds) {
        CampoClaveAnt.clear();
        // The item number, the sixth key part, is left out because the next item needs its own.
        for (int i = 0; i < 5; ++i)
            CampoClaveAnt << ds->FieldByName(PartidasIntrastat::CamposClave()[i])->AsString();
        if (despuesDeGrabar)
            despuesDeGrabar(ds);
    };
    // Reopening the table makes its fields anew: the figures take their format at every open.
    auto despuesDeAbrir = Table1->DataSet()->AfterOpen;
    Table1->DataSet()->AfterOpen = [despuesDeAbrir](TDataSet* ds) {
        // FindField gives null for a field the table does not have, and that field is skipped.
        for (const QString& campo : CamposCifras())
            if (TField* f = ds->FindField(campo))
                f->DisplayFormat = QStringLiteral("#,###.##");
        // The controls showed the row before its fields had their format.
        ds->DataEvent(deDataSetChange);
        if (despuesDeAbrir)
            despuesDeAbrir(ds);
    };
    // The focus leaves the control it is in before a new item starts, so that control's exit
    // checks run on the item they belong to.
    auto antesDeInsertar = Table1->DataSet()->BeforeInsert;
    Table1->DataSet()->BeforeInsert = [this, antesDeInsertar](TDataSet* ds) {
        // This control has no exit check in CrearCampos, so it can take the focus and give it up
        // again without a refusal.
        EditDocumentoOrigen->setFocus(Qt::OtherFocusReason);
        if (antesDeInsertar)
            antesDeInsertar(ds);
    };
    // Iniciar comes after the controls and handlers are in place, so that a table opened from here
    // on gets its formats and key tracking.
    Iniciar();
}

QStringList TfINTRPART::CamposCifras()
{
    return {QStringLiteral("MasaNeta"), QStringLiteral("ImporteFacturado"), QStringLiteral("ValorEstadistico")};
}

void TfINTRPART::CrearCampos(QFormLayout* Formulario)
{
    // Binds a control to its field and adds it to the form. It returns the pointer with its own
    // type, so the members can be assigned without a cast. The name is "Edit" plus the field, for
    // example EditMasaNeta.
    const auto enlazar = [this, Formulario](auto* Control, const QString& Campo, const QString& Etiqueta) {
        Control->SetName(QStringLiteral("Edit") + Campo);
        Control->SetDataSource(DataSource1);
        Control->SetDataField(Campo);
        Formulario->addRow(Etiqueta, Control);
        return Control;
    };
    // The drop-down list style takes no free text, so these key parts can hold just the listed
    // values.
    const auto lista = [this](const QStringList& Valores) {
        auto* c = new TDBComboBox(Cuerpo());
        c->SetItems(Valores);
        c->SetStyle(csDropDownList);
        return c;
    };
    QStringList periodos;
    for (int i = 1; i <= 9; ++i)
        periodos << QString::number(i);
    CampoClaveP1 = enlazar(lista({QStringLiteral("Expedicion"), QStringLiteral("Importacion")}),
                           QStringLiteral("TipoTransaccion"), QStringLiteral("Tipo Transacción"));
    CampoClaveP2 = enlazar(new TDBEdit(Cuerpo()), QStringLiteral("Ejercicio"), QStringLiteral("Periodo (Ejercicio/Mes)"));
    // The label is empty because the row above, "Periodo (Ejercicio/Mes)", names both inputs.
    CampoClaveP3 = enlazar(new TDBEdit(Cuerpo()), QStringLiteral("Mes"), QString());
    CampoClaveP4 = enlazar(lista(periodos), QStringLiteral("NumeroPeriodo"), QStringLiteral("N.Orden en Periodo"));
    CampoClaveP5 = enlazar(lista(TDeclaracionIntrastat::Caracteres()), QStringLiteral("Caracter"),
                           QStringLiteral("Carácter Declaración"));
    EditNumeroPartida = enlazar(new TDBEdit(Cuerpo()), QStringLiteral("NumeroPartida"), QStringLiteral("Número Partida"));
    EditCodigoMercancia =
        enlazar(new TDBEdit(Cuerpo()), QStringLiteral("CodigoMercancia"), QStringLiteral("Código Mercancía"));
    EditDescripcion = enlazar(new TDBMemo(Cuerpo()), QStringLiteral("Descripcion"), QStringLiteral("Descripción"));
    for (const auto& c : kCamposSimples)
        enlazar(new TDBEdit(Cuerpo()), QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
    EditDocumentoOrigen =
        enlazar(new TDBEdit(Cuerpo()), QStringLiteral("DocumentoOrigen"), QStringLiteral("N.Documento Origen"));
    // The Caracter list has no check of its own.
    const std::pair<QWidget*, QString> salidas[] = {
        {CampoClaveP1, QStringLiteral("TipoTransaccion")}, {CampoClaveP2, QStringLiteral("Ejercicio")},
        {CampoClaveP3, QStringLiteral("Mes")},             {CampoClaveP4, QStringLiteral("NumeroPeriodo")},
        {EditNumeroPartida, QStringLiteral("NumeroPartida")}, {EditCodigoMercancia, QStringLiteral("CodigoMercancia")}};
    for (const auto& [control, campo] : salidas) {
        // The cast goes from QWidget to a second base class and its result is used unchecked, so a
        // control added to salidas must derive from TControlEvents.
        auto* eventos = dynamic_cast<TControlEvents*>(control);
        // The handler outlives this function and its salidas array, so it captures copies of the
        // pointer and the name, not the loop's references.
        QWidget* w = control;
        const QString nombre = campo;
        eventos->OnExit = [this, w, nombre](QObject*) {
            // The focus is already moving when the exit handler runs, so it is brought back from
            // the event loop once that move is over. With w as context, the call is dropped if the
            // control is gone by then.
            if (!SalirCampo(nombre))
                QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
        };
    }
    EditCodigoMercancia->OnDblClick = [this](QObject* s) { EditCodigoMercanciaDblClick(s); };
}

QList<QWidget*> TfINTRPART::ControlesClave() const
{
    return {CampoClaveP1, CampoClaveP2, CampoClaveP3, CampoClaveP4, CampoClaveP5, EditNumeroPartida};
}

bool TfINTRPART::SalirCampo(const QString& Campo)
{
    // Nothing is being typed while browsing, so the focus moves freely.
    if (!Table1->Active() || Estado() == TEstadoMaestro::Consulta)
        return true;
    TField* campo = Table1->FieldByName(Campo);
    // The goods code fills in the description but does not hold the focus, whatever was typed.
    if (Campo == QLatin1String("CodigoMercancia")) {
        DescripcionDeMercancia();
        return true;
    }
    // SalirClave may refuse the number and leave the item cancelled. The window is then browsing
    // again and there is nothing left to correct, so the focus may go.
    if (Campo == CampoClave)
        return SalirClave(campo->Value()) || Estado() == TEstadoMaestro::Consulta;
    // An empty key part cancels the whole item, not just the field.
    if (ClaveVacia(campo->Value())) {
        Table1->Cancel();
        return false;
    }
    return PeriodoValido(Campo);
}

bool TfINTRPART::PeriodoValido(const QString& Campo) const
{
    bool numero = false;
    // Text that is not a whole number, or is too large for an int, leaves numero false: " 3 "
    // reads as 3, while "3a" is refused.
    const int valor = Table1->FieldByName(Campo)->AsString().trimmed().toInt(&numero);
    // 9999 passes and 10000 does not; for the month, 0 and 13 are both refused.
    if (Campo == QLatin1String("Ejercicio"))
        return numero && valor < 10000;
    if (Campo == QLatin1String("Mes"))
        return numero && valor >= 1 && valor <= 12;
    return true;
}

void TfINTRPART::pbConformeClick(QObject* Sender)
{
    // The state is read before the base class saves, since saving ends the insertion. The flag
    // holds just for this call, so a new item started in another way begins with the current
    // period.
    m_heredarPeriodo = Estado() == TEstadoMaestro::Insercion;
    TfMaestro::pbConformeClick(Sender);
    m_heredarPeriodo = false;
}

QVariantMap TfINTRPART::ValoresNuevaFila() const
{
    QVariantMap valores = PartidasIntrastat::ValoresNuevaPartida(Hoy());
    // CampoClaveAnt is empty until the first save, hence the size test. After saving Importacion,
    // 2024, 3, "2", Normal, the next item starts with those five values, and its number stays as
    // ValoresNuevaPartida set it.
    if (m_heredarPeriodo && CampoClaveAnt.size() == 5)
        for (int i = 0; i < 5; ++i)
            valores[PartidasIntrastat::CamposClave()[i]] = CampoClaveAnt[i];
    return valores;
}

bool TfINTRPART::ExisteClave(const QVariant& Valor)
{
    return PartidasIntrastat::ExisteClaveFila(*Table1, Valor);
}

bool TfINTRPART::ComprobarFila()
{
    // SalirCampo runs when a control loses the focus, so the period is checked again here for a
    // row saved without that.
    if (!PeriodoValido(QStringLiteral("Ejercicio")) || !PeriodoValido(QStringLiteral("Mes")))
        return false;
    if (Table1->FieldByName(QStringLiteral("Descripcion"))->AsString().isEmpty())
        DescripcionDeMercancia();
    return true;
}

void TfINTRPART::DescripcionDeMercancia()
{
    PartidasIntrastat::DescripcionDeMercancia(*Table1);
}

void TfINTRPART::EditCodigoMercanciaDblClick(QObject*)
{
    if (PartidaEnEdicion(*this))
        BuscarCodigoMercancia(*Table1);
}

bool PartidaEnEdicion(TfMaestro& Ventana)
{
    TXOQTable& tabla = *Ventana.Table1;
    if (!tabla.Active() || tabla.ReadOnly())
        return false;
    if (Ventana.Estado() == TEstadoMaestro::Consulta) {
        // An empty table has no item to put into edit.
        if (tabla.IsEmpty())
            return false;
        // A failed Edit is turned into false without a message, so callers simply do nothing.
        try {
            tabla.Edit();
        } catch (const std::exception&) {
            return false;
        }
    }
    // The state is read again because it decides the answer: an item being inserted counts as in
    // edit, and one that Edit left in browse does not.
    return Ventana.Estado() != TEstadoMaestro::Consulta;
}

// The caller must have the row in edit already; both windows call PartidaEnEdicion first.
void BuscarCodigoMercancia(TXOQTable& Tabla)
{
    // An empty result means nothing was chosen, and the item keeps its code and description.
    const QVariantList valores = BuscarRegistro(QStringLiteral("MERCNCIA"), 0).toList();
    if (valores.isEmpty())
        return;
    // The first value of the chosen record is the code. It is set before the description is looked
    // up, because the description depends on it.
    Tabla.FieldByName(QStringLiteral("CodigoMercancia"))->SetValue(valores.first());
    PartidasIntrastat::DescripcionDeMercancia(Tabla);
}

void TfINTRPART::EnfocarClave()
{
    CampoClaveP1->setFocus(Qt::OtherFocusReason);
}

void TfINTRPART::AplicarEstadoClave(bool Editable)
{
    // Key controls are enabled or disabled together, so a saved item's key cannot be altered in
    // part.
    for (QWidget* control : ControlesClave()) {
        control->setEnabled(Editable);
        // The colour comes from the application's palette, not the control's own, so enabling a
        // control again restores the normal background after it was greyed.
        QPalette paleta = control->palette();
        paleta.setColor(QPalette::Base,
                        QApplication::palette().color(Editable ? QPalette::Base : QPalette::Button));
        control->setPalette(paleta);
    }
}
