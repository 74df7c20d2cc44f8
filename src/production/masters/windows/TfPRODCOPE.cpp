/*
 * Runs the grid of operation codes on top of the base grid window. The rules and the routing
 * writes live in TCodigosOperacion and the calculated figures in TMDProduccion; this class feeds
 * them the current row as a map and shows what they answer. The constructor settles the read-only
 * flag first, because the buttons, the double click and the tools depend on it, and then adds the
 * calculated fields, the buttons and the hidden columns before starting the base window. The two
 * tools share one path: confirm, choose the fields, gather the row data, and hand it over in a
 * single call.
 */
#include "production/masters/windows/TfPRODCOPE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/DataSet.h"
#include "production/masters/windows/EdicionFila.h"
#include "production/masters/windows/TRejillaRuta.h"
#include "platform/db/dataset/Field.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/CodigosOperacion.h"
#include "sales/masters/ServiciosCliente.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace
{

// These names tie together the grid columns, the calculated fields made in CrearCampos and the
// columns that may be hidden, so the three places must keep using the same constants.
const QString kTiempoMaximo = QStringLiteral("TiempoMaximo");
const QString kActividadMaximaCosto = QStringLiteral("ActividadMaximaCosto");

// Describes the grid for the base constructor: field name, title and, where the field takes fixed
// values, the list of them. The field names are also what CampoColumna hands to the double click
// and to the hiding of columns.
QList<TColumnaMaestro> ColumnasCodigos()
{
    const QStringList siNo = {QStringLiteral("SI"), QStringLiteral("NO")};
    return {{QStringLiteral("Codigo"), QStringLiteral("Código")},
            {QStringLiteral("Tipo"), QStringLiteral("Tipo"), {QStringLiteral("Interna"), QStringLiteral("Externa")}, true},
            {QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
            {QStringLiteral("DescripcionAmpliada"), QStringLiteral("...")},
            {QStringLiteral("CodigoProceso"), QStringLiteral("Proceso")},
            {QStringLiteral("Tiempo"), QStringLiteral("Tiempo")},
            {QStringLiteral("TiempoPreparacionPrev"), QStringLiteral("T.Prep")},
            {QStringLiteral("TiempoEjecucionPrev"), QStringLiteral("T.Ejecución")},
            {QStringLiteral("Precio"), QStringLiteral("Precio")},
            {QStringLiteral("UnidadTiempo"), QStringLiteral("Unidad"), {QStringLiteral("P/Hora"), QStringLiteral("Horas")},
             true},
            {QStringLiteral("TiempoBase"), QStringLiteral("T.Base")},
            {QStringLiteral("ActividadMaxima"), QStringLiteral("Act.Máxima")},
            {kTiempoMaximo, QStringLiteral("T.Máximo"), {}, false, true},
            {kActividadMaximaCosto, QStringLiteral("Act.Máx.Costo"), {}, false, true},
            {QStringLiteral("OperacionCronometrada"), QStringLiteral("Crono"), siNo, true},
            {QStringLiteral("CodigoGama"), QStringLiteral("G.Control")},
            {QStringLiteral("CodigoUtillaje"), QStringLiteral("Utillaje")},
            {QStringLiteral("CuentaCompras"), QStringLiteral("Cta.Compra")},
            {QStringLiteral("TextoAviso"), QStringLiteral("Texto Aviso...")}};
}

} // namespace

// The order of the steps matters: the caption is set before the access right is asked for, since
// the right is looked up by caption, and the services exist before Iniciar, because the calculated
// fields call them.
TfPRODCOPE::TfPRODCOPE(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfPRODCOPE"), QStringLiteral("CODIGOOP"), QStringLiteral("Codigo"),
                       TTipoClave::Texto, ColumnasCodigos(), parent)
{
    Textos = {QStringLiteral("Maestro de Códigos de Operación"),
              QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o porque el dato "
                             "introducido no es válido !"),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    // Without a session the database is null, and the services are still built with that null
    // pointer.
    TXOQDatabase* db = SesionDatos() ? SesionDatos()->Database : nullptr;
    m_codigos = std::make_unique<TCodigosOperacion>(db);
    // Gives the rule checks a way to look up a purchase account in the accounting company that the
    // parameters name. With no database the answer is false, so the account counts as not found.
    m_codigos->ExisteCuentaCompras = [db](const QString& Cuenta) {
        return db && ExisteCuenta(db->Conexion(), Cuenta, EmpresaContableParametros(db->Conexion()));
    };
    m_produccion = std::make_unique<TMDProduccion>(db);
    // Read before CrearBotones, which uses it to enable the tools. When there is no data module
    // the window stays writable.
    m_soloLectura = ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Caption(),
                                                                   QStringLiteral("Silenciosa")) ==
                                       QLatin1String("Solo Lectura");
    // The options argument is dropped here: the default search always passes 0. A replacement
    // function does receive it.
    Buscar = [](const QString& Tabla, const QString&) { return BuscarRegistro(Tabla, 0); };
    // The viewer works on the dataset and on the field named by m_campoMemo, not on the incoming
    // Texto, which is just overwritten with the result. The caller must therefore set m_campoMemo
    // before calling.
    EditorMemo = [this](const QString& Titulo, const QString& Busqueda, const QString& Opciones, QString& Texto) {
        TfGENEVMEM* visor = TfGENEVMEM::Instancia();
        visor->DatosBusquedas = Busqueda;
        Texto = visor->VisualizarAsignarCampoTexto(Table1->DataSet(), Titulo, m_campoMemo, Opciones);
        return true;
    };
    CrearCampos();
    CrearBotones();
    // The tools and the warning text show their first line in grey.
    DBGrid1->setItemDelegate(
        new TDelegadoMemosGris(DBGrid1, {QStringLiteral("CodigoUtillaje"), QStringLiteral("TextoAviso")}));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { DobleClickColumna(CampoColumna(i.column())); });
    // Done before Iniciar, once the columns have been described to the base class.
    OcultarColumnasEdicion();
    Iniciar();
}

TfPRODCOPE::~TfPRODCOPE()
{
    // The handler captures this window and uses m_produccion, which is destroyed before the base
    // class part. Clearing it keeps a late recalculation from reaching a destroyed object.
    Table1->DataSet()->OnCalcFields = nullptr;
}

void TfPRODCOPE::CrearCampos()
{
    // Marked fkCalculated so that they are not taken for stored columns; FilaActual relies on that
    // mark to leave them out.
    Table1->DataSet()->AddField(kTiempoMaximo, ftFloat, 0, fkCalculated);
    Table1->DataSet()->AddField(kActividadMaximaCosto, ftFloat, 0, fkCalculated);
    // Both figures come from the stored row, as every reader of the code gets them.
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) {
        // The code alone identifies the operation for both figures, so values typed in the row but
        // not yet stored do not change them.
        const QString codigo = ds->FieldByName(QStringLiteral("Codigo"))->AsString();
        ds->FieldByName(kTiempoMaximo)->SetValue(m_produccion->TiempoMaximoOperacion(codigo));
        ds->FieldByName(kActividadMaximaCosto)->SetValue(m_produccion->ActividadMaximaCosto(codigo));
    };
}

// Puts the tool buttons in a row of their own above the rest of the body.
void TfPRODCOPE::CrearBotones()
{
    auto* fila = new QWidget(Cuerpo());
    auto* layout = new QHBoxLayout(fila);
    layout->setContentsMargins(0, 0, 0, 0);
    pbAplicar_ActualizarRuta = new QPushButton(QStringLiteral("Actualizar Rutas"), fila);
    pbAplicar_ActualizarRuta->setObjectName(QStringLiteral("pbAplicar_ActualizarRuta"));
    pbAplicar_ActualizarRuta->setToolTip(QStringLiteral("Actualizar datos de operaciones en las rutas"));
    pbAplicar2_SustituirOperacion = new QPushButton(QStringLiteral("Sustituir Operación"), fila);
    pbAplicar2_SustituirOperacion->setObjectName(QStringLiteral("pbAplicar2_SustituirOperacion"));
    pbAplicar2_SustituirOperacion->setToolTip(
        QStringLiteral("Sustituir un código de operación por otro y actualizar sus datos en las rutas"));
    layout->addWidget(pbAplicar_ActualizarRuta);
    layout->addWidget(pbAplicar2_SustituirOperacion);
    layout->addStretch();
    // Index 0 places the row first. The cast is unchecked, so the body's layout must remain a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->insertWidget(0, fila);
    for (QPushButton* b : {pbAplicar_ActualizarRuta, pbAplicar2_SustituirOperacion}) {
        b->setEnabled(!m_soloLectura);
        // Both buttons reach the same handler, each passing itself as the sender, and that is how
        // the handler tells the tools apart.
        connect(b, &QPushButton::clicked, this, [this, b] { pbAplicar_ActualizarRutaClick(b); });
    }
}

// Chooses the columns to hide by the name of the running executable. Only the view changes: the
// fields stay in the dataset, so FilaActual still includes the stored ones.
void TfPRODCOPE::OcultarColumnasEdicion()
{
    QStringList ocultas;
    if (EsNombreEjecutable(QStringLiteral("SARNOWIN.EXE")))
        ocultas << QStringLiteral("Tiempo");
    if (EsNombreEjecutable(QStringLiteral("TOSKAWIN.EXE")))
        ocultas << QStringLiteral("TiempoPreparacionPrev") << QStringLiteral("TiempoEjecucionPrev")
                << QStringLiteral("Precio") << QStringLiteral("UnidadTiempo") << QStringLiteral("TiempoBase")
                << kTiempoMaximo << QStringLiteral("ActividadMaxima") << kActividadMaximaCosto
                << QStringLiteral("TextoAviso");
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (ocultas.contains(CampoColumna(i)))
            DBGrid1->setColumnHidden(i, true);
}

// Copies the current row as field name to value, which is the form TCodigosOperacion takes for
// checks and tools. Calculated fields are skipped because they are not data of the row.
QVariantMap TfPRODCOPE::FilaActual() const
{
    QVariantMap fila;
    TDataSet* ds = Table1->DataSet();
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (!ds->Fields(i)->Calculated())
            fila.insert(ds->Fields(i)->FieldName(), ds->Fields(i)->Value());
    return fila;
}

// Shows the warnings one after another and turns them into the verdict the base class expects: two
// warnings give two messages and false, an empty list gives true.
bool TfPRODCOPE::Avisar(const QStringList& Avisos)
{
    for (const QString& a : Avisos)
        MensajeAviso(a);
    return Avisos.isEmpty();
}

// Checks the whole row's values against the rules of one column, since a rule may depend on other
// fields.
bool TfPRODCOPE::ComprobarColumna(const QString& Campo)
{
    return Avisar(m_codigos->Comprobar(FilaActual(), Campo));
}

bool TfPRODCOPE::ComprobarFila()
{
    return Avisar(m_codigos->Comprobar(FilaActual()));
}

// Handles two groups of columns: codes filled from a search and memos opened in the viewer. Other
// columns just put the row in edit.
void TfPRODCOPE::DobleClickColumna(const QString& Campo)
{
    // The row must be in edit before any dialogue opens, because the answer is written straight
    // into the field.
    if (m_soloLectura || !PonerFilaEnEdicion(Table1))
        return;
    TField* f = Table1->FieldByName(Campo);
    const QString codigo = Table1->FieldByName(QStringLiteral("Codigo"))->AsString();
    // The process column has two meanings: for an "Interna" operation it is searched in PROCESO,
    // and for another type, even an empty one, in PROVEEDR.
    const bool interna = Table1->FieldByName(QStringLiteral("Tipo"))->AsString() == QLatin1String("Interna");
    const QHash<QString, QString> busquedas = {{QStringLiteral("CodigoProceso"), interna ? QStringLiteral("PROCESO")
                                                                                         : QStringLiteral("PROVEEDR")},
                                               {QStringLiteral("CodigoGama"), QStringLiteral("GCNTROL")},
                                               {QStringLiteral("CuentaCompras"), QStringLiteral("CUENTA")}};
    if (busquedas.contains(Campo)) {
        const QVariant r = Buscar ? Buscar(busquedas.value(Campo), {}) : QVariant();
        // The search may answer with one value or a list, of which the first element counts: "12"
        // and the list ("12", "X") both give "12". The type test keeps a plain string from being
        // treated as a list.
        const QString valor = r.canConvert<QVariantList>() && r.typeId() != QMetaType::QString
                                  ? r.toList().value(0).toString()
                                  : r.toString();
        // An empty answer leaves the field as it was.
        if (!valor.isEmpty())
            f->SetValue(valor);
        return;
    }
    const struct
    {
        // The suffix carries accents and is read as UTF-8; the other three are plain ASCII.
        const char *campo, *sufijo, *busqueda, *opciones;
    } memos[] = {{"DescripcionAmpliada", " - Descripción Ampliada", "", ""},
                 {"CodigoUtillaje", " - Utillajes", "UTILLAJE;0", ""},
                 {"TextoAviso", " - Texto de Aviso", "", "CursorAlFinal"}};
    for (const auto& m : memos) {
        if (Campo != QLatin1String(m.campo) || !EditorMemo)
            continue;
        // The heading goes into the field itself, not just into the local text, because the
        // default viewer reads the field.
        if (Campo == QLatin1String("TextoAviso") && f->AsString().isEmpty())
            f->SetValue(QStringLiteral("Aviso por Defecto:\r\n\r\n"));
        QString texto = f->AsString();
        m_campoMemo = Campo;
        if (EditorMemo(QStringLiteral("Código ") + codigo + QString::fromUtf8(m.sufijo), QString::fromLatin1(m.busqueda),
                       QString::fromLatin1(m.opciones), texto))
            f->SetValue(texto);
    }
}

// ---------------------------------------------------------------------------------------------
// Tools

void TfPRODCOPE::pbAplicar_ActualizarRutaClick(QObject* Sender)
{
    // Repeats the read-only test of the buttons, since the handler can also be invoked without
    // them.
    if (m_soloLectura || !Table1->Active())
        return;
    // Any other sender, a null one included, runs the routing update.
    if (Sender == pbAplicar2_SustituirOperacion)
        SustituirOperacion();
    else
        ActualizarRutas();
}

// Offers the fields that the service allows and returns those picked. Callers take an empty list
// as a reason to stop without writing.
QStringList TfPRODCOPE::ElegirCampos()
{
    MensajeInformacion(QStringLiteral("A continuación se le presentará una lista para seleccionar los campos que desea "
                                      "actualizar"));
    if (!ModuloDatos || !ModuloDatos->SeleccionOpciones)
        return {};
    const QString elegidos = ModuloDatos->SeleccionOpciones(QStringLiteral("Titulo=Selección de Campos\r\nModo=Multiple"),
                                                            m_codigos->CamposOfrecidos().join(QStringLiteral("\r\n")));
    // The selector answers with one field per line. Runs of line breaks count as one, and blank
    // pieces are dropped: "A\r\n\r\nB\r\n" gives A and B.
    QStringList campos;
    for (const QString& l : elegidos.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (!l.trimmed().isEmpty())
            campos << l.trimmed();
    return campos;
}

void TfPRODCOPE::ActualizarRutas()
{
    if (!Confirmado(QStringLiteral("¡Esta opción actualiza las operaciones de las rutas de todos los registros activos "
                                   "de la tabla!. Puede utilizar previamente la opción Filtrar Registros del Menú Ficha "
                                   "para limitar los registros a actualizar. ¿Desea continuar?")))
        return;
    const QStringList campos = ElegirCampos();
    if (campos.isEmpty())
        return;
    // The rows the window's filter lets through, all written in one transaction.
    QList<QVariantMap> filas;
    // The rows are copied before the service is called, so the writing does not depend on the
    // table's cursor.
    Table1->First();
    while (!Table1->Eof()) {
        filas << FilaActual();
        Table1->Next();
    }
    Table1->Last();
    QString error;
    if (!m_codigos->ActualizarRutas(filas, campos, error))
        MensajeAviso(QStringLiteral("¡No se han actualizado las rutas!\r\n") + error);
}

// Asks for the old code and then the new one, both of which must exist in the table.
void TfPRODCOPE::SustituirOperacion()
{
    if (!Confirmado(QStringLiteral("¡Va a sustituir un Codigo de Operación por otro en las rutas y actualizar sus "
                                   "valores.! ¿Desea continuar?")))
        return;
    QString anterior;
    MensajePeticion(QStringLiteral("Introduzca el Código de Operación a sustituir"), anterior);
    if (!Table1->FindKey({anterior.trimmed()})) {
        MensajeAviso(QStringLiteral("¡ No existe el Codigo de Operación !"));
        return;
    }
    QString nuevo;
    MensajePeticion(QStringLiteral("Introduzca el Código de Operación sustituto"), nuevo);
    // This search must come last: it leaves the cursor on the substitute, whose data FilaActual
    // takes below. With A replaced by B, the row passed on is B's.
    if (!Table1->FindKey({nuevo.trimmed()})) {
        MensajeAviso(QStringLiteral("¡ No existe el Codigo de Operación !"));
        return;
    }
    const QStringList campos = ElegirCampos();
    if (campos.isEmpty())
        return;
    int cambiadas = 0;
    QString error;
    if (!m_codigos->SustituirOperacion(anterior.trimmed(), FilaActual(), campos, cambiadas, error))
        MensajeAviso(QStringLiteral("¡No se han actualizado las rutas!\r\n") + error);
}
