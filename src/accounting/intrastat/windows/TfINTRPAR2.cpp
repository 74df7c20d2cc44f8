/*
 * Shows the Intrastat items in an editable grid whose rows are decided by one condition text,
 * RangoPreseleccionDatosWHERE. The pre-selection dialog and the imports both write that text and
 * then call AplicarRango, which hands it to the table, reloads the rows and hides the large
 * button. Refreshing and clearing the filter by value go through AplicarRango as well, so they
 * keep the current range. ComprobarColumna and ComprobarFila hold the checks on typed items, while
 * the rules shared with the single-item window live in PartidasIntrastat. Read-only access is
 * looked up in the constructor and asked again before an import.
 */
#include "accounting/intrastat/windows/TfINTRPAR2.h"
#include "accounting/intrastat/windows/TfINTRPART.h"

#include "accounting/intrastat/PartidasIntrastat.h"
#include "accounting/intrastat/TDeclaracionIntrastat.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/dialogs/masters/ConfiguracionRejillaVentana.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"

#include <QBoxLayout>
#include <QPushButton>

namespace
{
// Rows no item ever satisfies: the grid opens empty until the user says what to see.
const QString kSinFilas = QStringLiteral("1 = 0");
const QString kSinRestriccion =
    QStringLiteral("No ha realizado ninguna restricción de valores. ¿Desea continuar y presentar todos los datos "
                   "disponibles?");

QList<TColumnaMaestro> Columnas()
{
    // The period choices are the texts "1" to "9", the same as in the single-item window; change
    // both together.
    QStringList periodos;
    for (int i = 1; i <= 9; ++i)
        periodos << QString::number(i);
    // Titles hold accented letters and are read as UTF-8; field names are plain ASCII, for which
    // Latin-1 is enough.
    const auto c = [](const char* campo, const char* titulo, const QStringList& lista = {}) {
        return TColumnaMaestro{QString::fromLatin1(campo), QString::fromUtf8(titulo), lista};
    };
    // These two flow texts are the stored values, not just labels, and the single-item window
    // lists the same two.
    return {c("TipoTransaccion", "Tipo Transacción", {QStringLiteral("Expedicion"), QStringLiteral("Importacion")}),
            c("Ejercicio", "Ejercicio"),
            c("Mes", "Mes"),
            c("NumeroPeriodo", "N.Periodo", periodos),
            c("Caracter", "Carácter", TDeclaracionIntrastat::Caracteres()),
            c("NumeroPartida", "N.Partida"),
            c("CodigoMercancia", "C.Mercancia"),
            c("Descripcion", "Desc."),
            c("CodigoEstado", "C.Estado"),
            c("CodigoProvincia", "C.Provincia"),
            c("CondicionesEntrega", "Cond. Entrega"),
            c("NaturalezaTransaccion", "Nat. Transacción"),
            c("ModalidadTransporte", "Mod. Transporte"),
            c("PuertoAeropuerto", "Puerto/Aeropuerto"),
            c("PaisOrigen", "País Origen"),
            c("RegimenEstadistico", "Reg. Estadístico"),
            c("MasaNeta", "Masa Neta"),
            c("UnidadSuplementaria", "Und. Suplementaria"),
            c("ImporteFacturado", "Imp. Facturado"),
            c("ValorEstadistico", "Valor Estadístico"),
            c("DocumentoOrigen", "Doc. Origen"),
            c("NIFOperador", "NIF Operador")};
}

// A period number asked until it is answered as it must be (each wrong answer says why and the
// current one is proposed again); 0 when the answer is left empty (the import is not made).
int PeriodoPreguntado(const QString& Pregunta, int Actual, int (*Leer)(const QString&), const QString& Error)
{
    for (;;) {
        QString respuesta = QString::number(Actual);
        MensajePeticion(Pregunta, respuesta);
        // MensajePeticion leaves the answer in respuesta. An answer of blanks counts as empty and
        // gives up.
        if (respuesta.trimmed().isEmpty())
            return 0;
        // Zero stands for a refused answer, so a function passed as Leer must not return 0 for a
        // number it accepts. After a refusal the warning is shown and the loop asks again.
        if (const int valor = Leer(respuesta); valor != 0)
            return valor;
        MensajeAviso(Error);
    }
}

} // namespace

TfINTRPAR2::TfINTRPAR2(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfINTRPAR2"), QStringLiteral("INTRSTAT"), QStringLiteral("NumeroPartida"),
                       TTipoClave::Entero15, Columnas(), parent)
{
    Textos = {QStringLiteral("Intrastat: Introducción de Partidas"),
              QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o porque el "
                             "dato introducido no es válido !"),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    // NumeroPartida, the key field given to the base class, repeats from one declaration to the
    // next, so the full list of key fields is needed to tell items apart.
    CamposClaveCompuesta = PartidasIntrastat::CamposClave();
    // The right is looked up by the window's caption, so SetCaption has to run before this.
    // Without ModuloDatos the window counts as writable.
    m_soloLectura = ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Caption(),
                                                                   QStringLiteral("Silenciosa")) ==
                                       QLatin1String("Solo Lectura");
    pbImportar_Albaranes = new QPushButton(QStringLiteral("Importar Albaranes"), Cuerpo());
    pbImportar_Albaranes->setObjectName(QStringLiteral("pbImportar_Albaranes"));
    pbImportar_Albaranes->setToolTip(QStringLiteral("Importar Albaranes"));
    pbImportar2_Entradas = new QPushButton(QStringLiteral("Importar Entradas"), Cuerpo());
    pbImportar2_Entradas->setObjectName(QStringLiteral("pbImportar2_Entradas"));
    pbImportar2_Entradas->setToolTip(QStringLiteral("Importar Entradas"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(pbImportar_Albaranes);
    botones->addWidget(pbImportar2_Entradas);
    botones->addStretch();
    // Index 0 puts the import buttons above whatever the body already holds.
    if (auto* cuerpo = qobject_cast<QBoxLayout*>(Cuerpo()->layout()))
        cuerpo->insertLayout(0, botones);
    connect(pbImportar_Albaranes, &QPushButton::clicked, this, [this] { pbImportar_AlbaranesClick(); });
    connect(pbImportar2_Entradas, &QPushButton::clicked, this, [this] { pbImportar2_EntradasClick(); });
    pbImportar_Albaranes->setEnabled(!m_soloLectura);
    pbImportar2_Entradas->setEnabled(!m_soloLectura);
    CrearPreseleccion();
    // The column is found by its field name, so reordering Columnas does not move the ellipsis
    // button to another field.
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == QLatin1String("Descripcion"))
            DBGrid1->Columns[i]->ButtonStyle = cbsEllipsis;
    DBGrid1->OnEditButtonClick = [this](QObject* s) { DBGrid1EditButtonClick(s); };
    DBGrid1->OnDblClick = [this](QObject* s) { DBGrid1DblClick(s); };
    // The filter is set and switched on before Iniciar, so that the window does not start by
    // loading every item.
    Table1->SetFiltroWHERE(kSinFilas);
    Table1->SetFiltered(true);
    if (m_soloLectura)
        Table1->SetReadOnly(true);
    Iniciar();
    // Without a database no importer is made, and Importar then returns without doing anything.
    if (Table1->Database())
        m_importacion = std::make_unique<TImportacionIntrastat>(Table1->Database());
    // The user's saved layout comes last, over the columns as they were set up above.
    ConservarConfiguracionRejilla(*this, DBGrid1);
}

void TfINTRPAR2::CrearPreseleccion()
{
    // The button is a child of the grid's viewport and belongs to no layout, so it floats over the
    // empty rows and has to be placed and sized by hand.
    pbPreseleccionar =
        new QPushButton(QStringLiteral("Haga click aquí o pulse F10 para Preseleccionar Datos"), DBGrid1->viewport());
    pbPreseleccionar->setObjectName(QStringLiteral("pbPreseleccionar"));
    pbPreseleccionar->setMinimumHeight(60);
    pbPreseleccionar->move(40, 40);
    pbPreseleccionar->adjustSize();
    connect(pbPreseleccionar, &QPushButton::clicked, this, [this] { PreseleccionarDatos1Click(); });
    PreseleccionarDatos1 = new TMenuItem(this);
    PreseleccionarDatos1->SetName(QStringLiteral("PreseleccionarDatos1"));
    PreseleccionarDatos1->SetCaption(QStringLiteral("Preseleccionar Datos..."));
    PreseleccionarDatos1->SetShortCut(QKeySequence(Qt::Key_F10));
    PreseleccionarDatos1->OnClick = [this](QObject*) { PreseleccionarDatos1Click(); };
    Ficha->Insert(0, PreseleccionarDatos1);
    TOpcionesFiltroRejilla opciones;
    opciones.TeclasPorValor = true;
    opciones.TextoRestaurar = "&Restaurar Configuración Original Rejilla";
    // The last entry made is kept as the restore entry, so this line depends on the order in which
    // EntradasFiltroRejilla lists them.
    RestaurarConfiguracionRejilla1 = CrearMenuRejilla(this, DBGrid1, EntradasFiltroRejilla(this, opciones)).last();
}

void TfINTRPAR2::PreseleccionarDatos1Click(QObject*)
{
    // New rows mean a reload that would drop an unsaved item, so the request is ignored while one
    // is being entered or edited.
    if (!ModuloDatos || Estado() != TEstadoMaestro::Consulta)
        return;
    // The dialog works on a copy, so cancelling it leaves the values remembered from the last time
    // untouched.
    QString valores = ValoresPreseleccion;
    // Fields come from the table's own columns and values are written as quoted literals: the
    // table's filter is a condition text.
    const QString clausula = ModuloDatos->GetClausulaWHERETabla(NombreTabla(), valores);
    if (clausula == QLatin1String("Cancelar"))
        return;
    // The values are remembered before the question below, so a user who answers no finds them
    // again on the next try.
    ValoresPreseleccion = valores;
    // An empty clause means no restriction, that is, every item. Any answer other than "SI" leaves
    // the grid and its range as they were.
    if (clausula.isEmpty()) {
        QString respuesta;
        if (MensajeConfirmacion(kSinRestriccion, QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
            return;
    }
    // The table's filter takes a bare condition, so the leading word and its blank, six
    // characters, are cut off: "WHERE Mes = 3" becomes "Mes = 3". An empty clause stays empty.
    QString condicion = clausula;
    if (condicion.startsWith(QLatin1String("WHERE ")))
        condicion.remove(0, 6);
    RangoPreseleccionDatosWHERE = condicion;
    AplicarRango();
}

void TfINTRPAR2::AplicarRango()
{
    // An item still in entry or edit is discarded here, not saved, because the rows under it are
    // about to change.
    if (Estado() != TEstadoMaestro::Consulta)
        Table1->Cancel();
    // When the table refuses the condition the user sees the reason, and the method ends before
    // the reload, with the large button left as it was.
    try {
        Table1->SetFiltroWHERE(RangoPreseleccionDatosWHERE);
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return;
    }
    Table1->SetReadOnly(m_soloLectura);
    // A filter by value the user set stays on.
    Table1->SetFiltered(!RangoPreseleccionDatosWHERE.isEmpty() || !Table1->FiltroUsuario().isEmpty());
    Table1->Refresh();
    Table1->First();
    // Hiding the button also records that a range has been applied; pbRefrescarClick tests it.
    pbPreseleccionar->hide();
}

void TfINTRPAR2::pbRefrescarClick(QObject*)
{
    // While the large button still shows, nothing has been chosen. Applying the range then would
    // replace the filter that matches no row with an empty one, which means every item.
    if (!pbPreseleccionar->isVisible())
        AplicarRango();
}

void TfINTRPAR2::FiltrarRegistrosporValorClick(QObject* Sender)
{
    ::FiltrarRegistrosporValorClick(Sender, DBGrid1);
}

void TfINTRPAR2::CancelarFiltros1Click(QObject*)
{
    // The user's filter is cleared first because AplicarRango reads it to decide whether filtering
    // stays on. The pre-selected range is kept.
    Table1->SetFiltroUsuario(QString());
    AplicarRango();
}

void TfINTRPAR2::RestaurarConfiguracionRejilla1Click(QObject*)
{
    RestaurarConfiguracionRejilla(*this, DBGrid1);
}

void TfINTRPAR2::DBGrid1EditButtonClick(QObject*)
{
    // The text is written back to the field below, so the row has to be in edit before the viewer
    // opens.
    if (!PartidaEnEdicion(*this))
        return;
    const QString titulo = QStringLiteral("Mercancía ") +
                           Table1->FieldByName(QStringLiteral("CodigoMercancia"))->AsString() +
                           QStringLiteral(" - Descripción");
    const QString texto =
        TfGENEVMEM::Instancia()->VisualizarAsignarCampoTexto(Table1->DataSet(), titulo, QStringLiteral("Descripcion"));
    Table1->FieldByName(QStringLiteral("Descripcion"))->SetValue(texto);
}

void TfINTRPAR2::DBGrid1DblClick(QObject*)
{
    // The order of the two tests matters: a double click on any column tries to put the row into
    // edit, and the column is looked at afterwards.
    if (PartidaEnEdicion(*this) && CampoColumna(DBGrid1->SelectedIndex()) == QLatin1String("CodigoMercancia"))
        BuscarCodigoMercancia(*Table1);
}

void TfINTRPAR2::CopiarRegistrosaOtrasEmpresas1Click(QObject*)
{
    MensajeInformacion(QStringLiteral("Esta opción no está disponible actualmente"));
}

QVariantMap TfINTRPAR2::ValoresNuevaFila() const
{
    return PartidasIntrastat::ValoresNuevaPartida(Hoy());
}

bool TfINTRPAR2::ExisteClave(const QVariant& Valor)
{
    return PartidasIntrastat::ExisteClaveFila(*Table1, Valor);
}

bool TfINTRPAR2::ComprobarColumna(const QString& Campo)
{
    // An item without a flow is given up: its row is cancelled, and false reports the column as
    // not accepted.
    if (Campo == QLatin1String("TipoTransaccion") && Table1->FieldByName(Campo)->AsString().isEmpty()) {
        Table1->Cancel();
        return false;
    }
    if (Campo == QLatin1String("Ejercicio") || Campo == QLatin1String("Mes")) {
        const int v = Table1->FieldByName(Campo)->AsInteger();
        if (v < 1 || v > 9999) {
            MensajeAviso(QStringLiteral("¡ El valor debe estar entre 1 y 9999 !"));
            return false;
        }
    }
    if (Campo == QLatin1String("CodigoMercancia"))
        DescripcionDeMercancia();
    return true;
}

bool TfINTRPAR2::ComprobarFila()
{
    // A second chance for rows whose description is still empty; one that is already there is left
    // alone. The row is accepted even when no description turns up.
    if (Table1->FieldByName(QStringLiteral("Descripcion"))->AsString().isEmpty())
        DescripcionDeMercancia();
    return true;
}

void TfINTRPAR2::DescripcionDeMercancia()
{
    PartidasIntrastat::DescripcionDeMercancia(*Table1);
}

void TfINTRPAR2::pbImportar_AlbaranesClick(QObject*)
{
    Importar(TImportacionIntrastat::Albaranes);
}

void TfINTRPAR2::pbImportar2_EntradasClick(QObject*)
{
    Importar(TImportacionIntrastat::Entradas);
}

// Both buttons come here, and Origen tells delivery notes from goods receipts. The period is asked
// before anything is written, so leaving either question empty ends the import with no change.
void TfINTRPAR2::Importar(TImportacionIntrastat::TOrigen Origen)
{
    if (!m_importacion)
        return;
    // Read-only users see items but make none (asked again: the right may have changed).
    if (m_soloLectura ||
        (ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Caption(), QStringLiteral("Silenciosa")) ==
                            QLatin1String("Solo Lectura"))) {
        MensajeAviso(QStringLiteral("¡ No tiene permiso para importar partidas !"));
        return;
    }
    const QDate hoy = Hoy();
    const int anio = PeriodoPreguntado(QStringLiteral("Ejercicio:"), hoy.year(), &TImportacionIntrastat::EjercicioRespondido,
                                       QStringLiteral("¡ El ejercicio debe tener 4 cifras !"));
    // An abandoned year is carried on as month 0. The month is then not asked, and the one test
    // below covers both questions.
    const int numeroMes = anio == 0 ? 0
                                    : PeriodoPreguntado(QStringLiteral("Mes:"), hoy.month(), &TImportacionIntrastat::MesRespondido,
                                                        QStringLiteral("¡ El mes debe estar entre 1 y 12 !"));
    if (numeroMes == 0)
        return;
    // While this is true SiguienteTrasGrabar answers false, so that saving imported items does not
    // lead on to a new row.
    EsImportacionDatos = true;
    const TImportacionIntrastat::TResultado r = m_importacion->Importar(Origen, anio, numeroMes);
    EsImportacionDatos = false;
    // At most one message appears: the lines left out for want of a goods code are listed when the
    // import itself succeeded.
    if (!r.Ok())
        MensajeError(r.Error);
    else if (!r.SinCodigoMercancia.isEmpty())
        MensajeAviso(QStringLiteral("Líneas sin código de mercancía válido, no importadas: ") +
                     r.SinCodigoMercancia.join(QStringLiteral(", ")));
    // The grid shows the month imported (both numbers were read as integers).
    RangoPreseleccionDatosWHERE =
        QStringLiteral("Ejercicio = %1 AND Mes = %2").arg(anio).arg(numeroMes);
    // For March 2024 the range is "Ejercicio = 2024 AND Mes = 3". It names no flow, so dispatches
    // and arrivals of that month both show, and it replaces the earlier pre-selection. This point
    // is reached after a failed import too.
    AplicarRango();
}
