/*
 * Maintains the printing formats in IMPRESO: their fields, the instruction text, which can be
 * exchanged with text files, and a history of what was printed with each. Moving to another row
 * reloads the history, and saving a row may add its document type to the combo. The trial print
 * first saves pending changes, then gives the printing engine two small temporary tables and a few
 * global values that select the format and mark the run as a trial. EditarDesde opens the window
 * on the format named in a field of another window.
 */
#include "core/dialogs/masters/TfGENEIMPR.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/TextoImportado.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "print/TfGENELIMP.h"

#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace
{

const QString kOtro = QStringLiteral("Otro");

// A function installed in the data module takes precedence; otherwise the printer names come from
// Qt.
QStringList Impresoras()
{
    return ModuloDatos && ModuloDatos->ImpresorasInstaladas ? ModuloDatos->ImpresorasInstaladas()
                                                            : QPrinterInfo::availablePrinterNames();
}

// The engine's two tables of one test run on the general database, dropped when it ends.
class TTablasPrueba
{
public:
    // Runs on every way out of the trial, so a table created before a later step failed is dropped
    // too. When nothing was created the list is empty and the null connection is not touched.
    ~TTablasPrueba()
    {
        for (const QString& t : std::as_const(m_tablas))
            m_conexion->Execute(QStringLiteral("DROP TABLE ") + t);
    }
    // The first line of the declaration is the table name: "Tabla Temporal 1\r\n/C/1/..." starts
    // as "Tabla Temporal 1". The name held after creation is the one recorded and returned, and
    // callers must use it in their statements. Failure returns an empty text and records nothing.
    // Tables made by one object must share a connection, because the last one passed serves to
    // drop them all.
    QString Crear(TSqlConnection& General, const QString& Propietario, const QString& Declaracion)
    {
        TOpcionesCreacionTabla opciones;
        opciones.ConexionGeneral = &General;
        opciones.Propietario = Propietario;
        QString tabla = Declaracion.section(QStringLiteral("\r\n"), 0, 0);
        if (!CreacionTablaOK(tabla, General, Declaracion, -1, opciones))
            return {};
        m_conexion = &General;
        m_tablas << tabla;
        return tabla;
    }

private:
    TSqlConnection* m_conexion = nullptr;
    QStringList m_tablas;
};

} // namespace

// The list is built once and not changed afterwards; types found in saved formats are added to the
// combo's own copy. The empty first entry allows a format without a type. "Otro", the type given
// to new rows, is not listed here, so it joins the combo once a saved row carries it.
const QStringList& TfGENEIMPR::TiposDocumento()
{
    static const QStringList tipos = {
        QString(), "10T", "110", "190", "347", "Accion Correctora", "Albaran", "Albaran Aduana",
        "Albaran EDI", "Asignados", "Averia", "Aviso", "Aviso Transporte", "Bono Trabajo",
        "Carta CYC", "Certificado Calidad", "Certificado Empresa", "Cesta", "Consignacion",
        "Contrato", "Contrato Equipo", "Contrato Mantenimien", "Discrepancia Interna",
        "Discrepancia Prov.", "Doc.Usuario Web", "Envio", "Etiqueta Adjunta OF",
        "Etiqueta Agente", "Etiqueta Almacen", "Etiqueta Articulo", "Etiqueta Cliente",
        "Etiqueta Envio", "Etiqueta Expedicion", "Etiqueta ODETTE", "Etiqueta Operacion",
        "Etiqueta Operario", "Etiqueta Proceso", "Etiqueta Proveedor", "Etiqueta Recepcion",
        "Etiqueta Ubicacion", "Factura", "Factura E-Mail", "Factura Emitida",
        "Factura Proveedor", "Factura Recibida", "Ficha Candidato", "Ficha Personal",
        "Ficha Vida Equipo", "Gama Control", "Hoja Ruta", "Hoja Ruta Auxiliar", "Homologacion",
        "Homologacion 2", "Inspeccion OF", "Inspeccion Recepcion", "Intrastat N-Exp",
        "Intrastat N-Imp", "Intrastat O-Exp", "Intrastat O-Imp", "Intrastat S-Exp",
        "Intrastat S-Imp", "Lista Empaque", "Lista Expedicion", "Lista Recambios", "Mandato",
        "Mensaje", "Mensaje DELINS", "Mensaje DELINS C", "Movimiento Almacen", "No Conformidad",
        "Nomina", "Nomina E-Mail", "Oferta Cliente", "Oferta Proveedor", "Op.Intracomunitaria",
        "Orden Almacen", "Orden Expedicion", "Orden Fabricacion", "Orden Recepcion",
        "Orden Trabajo", "Orden Transferencia", "ParteAviso", "Pedido Cliente",
        "Pedido Proveedor", "Peticion Derogacion", "Pizarra", "Plan Mantenimiento",
        "Presupuesto", "Prorroga Contrato", "Proyecto", "Recibo", "Reclamacion Cliente",
        "Registro Entrada", "Solicitud Material", "Solicitud Oferta", "TA2", "Talon",
        "Talon Nomina", "TC1", "TC2", "Ticket", "Tira Prima", "Transporte", "Vale", "Visita"};
    return tipos;
}

TfGENEIMPR::TfGENEIMPR(QWidget* parent)
    : TfMaestroGeneral(QStringLiteral("TfGENEIMPR"), QStringLiteral("Configuración de Impresos"),
                       QStringLiteral("IMPRESO"), QStringLiteral("Codigo"), parent)
{
    SetName(QStringLiteral("fGENEIMPR"));
    resize(640, 480);
    auto* herramientas = new QHBoxLayout;
    // The button is taken by reference, so the class member itself is filled. Texts pass through
    // UTF-8 because some carry accents.
    const auto boton = [&](TSpeedButton*& b, const char* nombre, const char* texto,
                           const char* pista) {
        b = new TSpeedButton(Cuerpo(), QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(pista));
        herramientas->addWidget(b);
    };
    boton(pbImportar, "pbImportar", "Importar",
          "Importar las instrucciones desde un fichero de texto (ASCII)");
    boton(pbExportar, "pbExportar", "Exportar",
          "Exportar las instrucciones a un fichero de texto (ASCII)");
    boton(pbFont, "pbFont", "Font", "Cambiar el font de las instrucciones");
    boton(pbPrevisualizar_Simular, "pbPrevisualizar_Simular", "Simular",
          "Salvar y Simular la previsualización del informe");
    herramientas->addStretch(1);
    connect(pbImportar, &QToolButton::clicked, this, [this] { pbImportarClick(); });
    connect(pbExportar, &QToolButton::clicked, this, [this] { pbExportarClick(); });
    connect(pbFont, &QToolButton::clicked, this, [this] { pbFontClick(); });
    connect(pbPrevisualizar_Simular, &QToolButton::clicked, this,
            [this] { pbPrevisualizar_SimularClick(); });

    auto* datos = new QWidget(Cuerpo());
    EditCodigo = Edit(QStringLiteral("EditCodigo"), QStringLiteral("Codigo"),
                      QStringLiteral("Código"), datos);
    EditDescripcion = Edit(QStringLiteral("EditDescripcion"), QStringLiteral("Descripcion"),
                           QStringLiteral("Descripción"), datos);
    EditTipoDocumento = Combo(QStringLiteral("EditTipoDocumento"), QStringLiteral("TipoDocumento"),
                              QStringLiteral("Tipo Documento"), TiposDocumento(), false, datos);
    EditModo = Combo(QStringLiteral("EditModo"), QStringLiteral("Modo"), QStringLiteral("Modo"),
                     {"Grafico", "Texto", "ASCII", "MSWord"}, true, datos);
    EditFormato = Combo(QStringLiteral("EditFormato"), QStringLiteral("Formato"),
                        QStringLiteral("Formato"),
                        {"A4", "A4-Apaisado", "A5", "A5-Apaisado", "Sin Formato"}, false, datos);

    PageControl1 = new QTabWidget(Cuerpo());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* instrucciones = new QWidget(PageControl1);
    EditInstrucciones = Memo(QStringLiteral("EditInstrucciones"), QStringLiteral("Instrucciones"),
                             QString(), instrucciones);
    EditInstrucciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PageControl1->addTab(instrucciones, QStringLiteral("Instrucciones"));
    auto* adicional = new QWidget(PageControl1);
    EditImpresoraPorDefecto =
        Combo(QStringLiteral("EditImpresoraPorDefecto"), QStringLiteral("ImpresoraPorDefecto"),
              QStringLiteral("Impresora por Defecto"),
              QStringList({"Predeterminada", "Ninguna"}) + Impresoras(), true, adicional);
    EditControlImpresion =
        Combo(QStringLiteral("EditControlImpresion"), QStringLiteral("ControlImpresion"),
              QStringLiteral("Tipo de Control de Impresión"),
              {"", "Ninguno", "Por Defecto", "Advertencia", "Bloqueo",
               "Advertencia solo para Eliminar", "Bloqueo solo para Eliminar"},
              true, adicional);
    QStringList tablas = GetTablasFromArchivoCfg(ConfiguracionInicio().PathBaseDatosGeneral,
                                                 QStringLiteral("ExcluirTablasBDGeneral"));
    tablas.sort(Qt::CaseInsensitive);
    // The blank choice is put in front after sorting and means no table; ComprobarFila refuses it
    // while the general print control is in force.
    EditTablaControlImpresion = Combo(QStringLiteral("EditTablaControlImpresion"),
                                      QStringLiteral("TablaControlImpresion"),
                                      QStringLiteral("Tabla de Control de Impresión"),
                                      QStringList({QString()}) + tablas, false, adicional);
    PageControl1->addTab(adicional, QStringLiteral("Adicional"));
    DBGridHistorial = new QTableWidget(PageControl1);
    DBGridHistorial->setObjectName(QStringLiteral("DBGridHistorial"));
    DBGridHistorial->setColumnCount(7);
    DBGridHistorial->setHorizontalHeaderLabels(
        {"Fecha", "Hora", "Tabla", "N.Documento (Clave Registro)", "Usuario", "Id", ""});
    // One width per column. The seventh has no heading and LlenarHistorial puts nothing in it.
    const int anchos[] = {84, 60, 99, 218, 141, 106, 298};
    for (int i = 0; i < 7; ++i)
        DBGridHistorial->setColumnWidth(i, anchos[i]);
    DBGridHistorial->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridHistorial->setStyleSheet(QStringLiteral("background-color: palette(tool-tip-base);"));
    PageControl1->addTab(DBGridHistorial, QStringLiteral("Historial"));

    auto* columna = new QVBoxLayout(Cuerpo());
    columna->addLayout(herramientas);
    columna->addWidget(datos);
    columna->addWidget(PageControl1, 1);

    FijarEditClave(EditCodigo);
    // The history grid must exist before this hook is set, as any later movement in the table
    // refills it.
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { LlenarHistorial(); };
    Iniciar();
    // A type typed with a saved format is offered from then on.
    auto despuesDeGrabar = Table1->DataSet()->AfterPost;
    // Wrapped after Iniciar, so a handler installed up to then still runs, and runs first.
    Table1->DataSet()->AfterPost = [this, despuesDeGrabar](TDataSet* ds) {
        if (despuesDeGrabar)
            despuesDeGrabar(ds);
        LlenarTiposGuardados();
    };
    // A user not allowed to change formats browses and tries them only.
    if (ModuloDatos && !ModuloDatos->EsProcesoAutorizado(CodigoUsuarioActivo,
                                                         QStringLiteral("Modificar Impresos")))
        Table1->SetReadOnly(true);
    LlenarTiposGuardados();
    // Loads the history for the row shown on opening, without waiting for a movement in the table.
    LlenarHistorial();
    PageControl1->setCurrentIndex(0);
}

// Both hooks use this window's controls, so they are cut before the base class starts to take the
// table down.
TfGENEIMPR::~TfGENEIMPR()
{
    Table1->DataSet()->AfterScroll = nullptr;
    Table1->DataSet()->AfterPost = nullptr;
}

// The two print control fields are left out, so with the general control in force ComprobarFila
// asks the user for them before the first save.
QVariantMap TfGENEIMPR::ValoresNuevaFila() const
{
    return {{QStringLiteral("TipoDocumento"), kOtro},
            {QStringLiteral("Modo"), QStringLiteral("Grafico")},
            {QStringLiteral("Formato"), QStringLiteral("A4")},
            {QStringLiteral("ImpresoraPorDefecto"), QStringLiteral("Predeterminada")}};
}

// Returns false after a message when the row may not be saved. The format of an ASCII row is
// corrected on the way, before the print control checks, so that change stays in the row even if
// one of them refuses it.
bool TfGENEIMPR::ComprobarFila()
{
    // Trimming serves the test alone: a code of spaces is refused, while one with a leading space
    // is kept as typed.
    if (Table1->FieldByName(QStringLiteral("Codigo"))->AsString().trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("¡No es posible crear registros con el código en blanco!"));
        return false;
    }
    // An ASCII row set to "A4", for example, is stored as "Sin Formato".
    if (Table1->FieldByName(QStringLiteral("Modo"))->AsString() == QLatin1String("ASCII"))
        Table1->FieldByName(QStringLiteral("Formato"))->SetAsString(QStringLiteral("Sin Formato"));
    const QString general =
        ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("ControlImpresionGeneral")).toString()
                    : QString();
    // With the general parameter empty or "Ninguno" both fields may stay blank. With another value
    // both are required, so a row whose own control is "Ninguno" still has to name a table.
    if (general.isEmpty() || general == QLatin1String("Ninguno"))
        return true;
    if (Table1->FieldByName(QStringLiteral("ControlImpresion"))->AsString().isEmpty()) {
        MensajeAviso(QStringLiteral("¡Debe indicar una modalidad para el Control de Impresión!"));
        return false;
    }
    if (Table1->FieldByName(QStringLiteral("TablaControlImpresion"))->AsString().isEmpty()) {
        MensajeAviso(QStringLiteral("¡Debe indicar una tabla para el Control de Impresión!"));
        return false;
    }
    return true;
}

// Starts from what the combo already offers and adds to it, so a type whose last format is deleted
// stays until the window is opened again.
void TfGENEIMPR::LlenarTiposGuardados()
{
    QStringList tipos = EditTipoDocumento->Items();
    const TSqlResult r = Table1->Database()->Conexion().Execute(
        QStringLiteral("SELECT DISTINCT TipoDocumento FROM IMPRESO"));
    for (const auto& fila : r.rows)
        if (!tipos.contains(fila.value(0).toString()))
            tipos << fila.value(0).toString();
    // Types are added and never removed above, so equal sizes mean that nothing is new. The list
    // is then left alone, which avoids resetting the combo on each save.
    if (tipos.size() != EditTipoDocumento->Items().size()) {
        tipos.sort(Qt::CaseInsensitive);
        EditTipoDocumento->SetItems(tipos);
    }
}

void TfGENEIMPR::LlenarHistorial()
{
    // Cleared before the test, so that an empty table does not keep showing the previous format's
    // history.
    DBGridHistorial->setRowCount(0);
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    const TSqlResult r = Table1->Database()->Conexion().Execute(
        QStringLiteral("SELECT Fecha, Hora, NombreTabla, ClaveRegistro, CodigoUsuario, Id FROM "
                       "CTRLIMPR WHERE CodigoImpreso = ? ORDER BY CodigoImpreso, Fecha, Hora, Id"),
        {Table1->FieldByName(QStringLiteral("Codigo"))->AsString()});
    DBGridHistorial->setRowCount(int(r.rows.size()));
    for (int f = 0; f < r.rows.size(); ++f) {
        const auto& fila = r.rows[f];
        // Six texts in the order of the selected fields, which must match the headings. A missing
        // date or time converts to an invalid value and shows as an empty cell.
        const QStringList textos = {fila.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                    fila.value(1).toDateTime().toString(QStringLiteral("hh:mm:ss")),
                                    fila.value(2).toString(), fila.value(3).toString(),
                                    fila.value(4).toString(), fila.value(5).toString()};
        for (int c = 0; c < textos.size(); ++c)
            DBGridHistorial->setItem(f, c, new QTableWidgetItem(textos[c]));
    }
}

// The file's text replaces the whole instruction field and is not posted, so the user can still
// cancel it. A read-only table, a cancelled choice or a file that cannot be read leaves the row as
// it was.
void TfGENEIMPR::pbImportarClick(QObject*)
{
    if (!ModuloDatos || Table1->ReadOnly())
        return;
    const QString archivo = ModuloDatos->ElegirArchivo(
        QStringLiteral("Importar desde un Archivo de Texto"),
        QStringLiteral("Archivos de texto (*.txt);;Todos (*)"), {}, false);
    if (archivo.isEmpty())
        return;
    QString texto;
    if (!LeerTextoImportado(archivo, texto))
        return;
    // Needed because a field cannot be assigned while browsing; a row already being edited or
    // inserted continues in its state.
    if (Table1->State() == dsBrowse)
        Table1->Edit();
    Table1->FieldByName(QStringLiteral("Instrucciones"))->SetAsString(texto);
}

void TfGENEIMPR::pbExportarClick(QObject*)
{
    if (!ModuloDatos || Table1->IsEmpty())
        return;
    const QString archivo = ModuloDatos->ElegirArchivo(
        QStringLiteral("Exportar a un Archivo de Texto"),
        QStringLiteral("Archivos de texto (*.txt);;Todos (*)"), {}, true);
    if (archivo.isEmpty())
        return;
    QFile f(archivo);
    // An existing file is emptied on opening, then the text is written as UTF-8. Failure to open
    // and failure to write give the same message.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(Table1->FieldByName(QStringLiteral("Instrucciones"))->AsString().toUtf8()) < 0)
        MensajeAviso(QStringLiteral("¡ No se puede escribir el archivo ") + archivo + " !");
}

void TfGENEIMPR::pbFontClick(QObject*)
{
    bool ok = false;
    const QFont fuente = QFontDialog::getFont(&ok, EditInstrucciones->font(), this);
    // Affects the instruction editor alone; nothing here stores the choice with the format.
    if (ok)
        EditInstrucciones->setFont(fuente);
}

// Answers true when the engine reports the document as printed. A refused save, a missing database
// or a failed table gives false before the engine is started, and an error inside the engine gives
// false after a message.
bool TfGENEIMPR::pbPrevisualizar_SimularClick(QObject*)
{
    QString codigo = Table1->Active() && !Table1->IsEmpty()
                         ? Table1->FieldByName(QStringLiteral("Codigo"))->AsString()
                         : QString();
    // The code is read before saving, so the trial stays with the row being entered wherever the
    // save leaves the cursor. Saving comes first because the engine is given just the code of the
    // format, not its unsaved text.
    if (Estado() != TEstadoMaestro::Consulta) {
        codigo = Table1->FieldByName(QStringLiteral("Codigo"))->AsString();
        if (!GrabarDatos())
            return false;
    }
    if (codigo.isEmpty() || !fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return false;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // Declared before the engine, and so destroyed after it: the tables are dropped when nothing
    // uses them any more. An early return drops whatever was created by then.
    TTablasPrueba tablas;
    const QString cabecera = tablas.Crear(
        general, Name(),
        QStringLiteral("Tabla Temporal\r\n/C/1/CodigoTemporal/ftInteger/0/*\r\n"
                       "/I/1/<Primary>/CodigoTemporal"));
    // The key starts with CodigoTemporal, the field that links lines to their header through the
    // master fields set below.
    const QString lineas = tablas.Crear(
        general, Name(),
        QStringLiteral("Tabla Temporal 1\r\n/C/1/CodigoTemporal/ftInteger/0/*\r\n"
                       "/C/2/Linea/ftSmallint/0/*\r\n/C/3/LineaMemo/ftSmallint/0/*\r\n"
                       "/I/1/<Primary>/CodigoTemporal;Linea;LineaMemo"));
    // One header with code 1 and one line (1, 1, 0) give the engine a matching pair to walk
    // through. The tests stop at the first failure, so no insert is tried on a table that was not
    // created.
    if (cabecera.isEmpty() || lineas.isEmpty() ||
        !general.Execute("INSERT INTO " + cabecera + " (CodigoTemporal) VALUES (1)").ok ||
        !general.Execute("INSERT INTO " + lineas + " (CodigoTemporal, Linea, LineaMemo) VALUES "
                                                   "(1, 1, 0)")
             .ok)
        return false;
    // The engine shows references instead of values and records no print control while the
    // origin names this window; the next document printed is a real one again.
    FormularioOrigenImpreso = QStringLiteral("fGENEIMPR");
    PrevisualizarImpreso = true;
    CodigoImpresoSeleccionado = codigo;
    // Starts as failed, so an exception that skips the assignment below is reported as a failure.
    TResultadoImpresion resultado = TResultadoImpresion::Fallido;
    {
        // This inner block ends the engine's life before the origin is cleared and the temporary
        // tables are dropped.
        auto motor = std::make_unique<TfGENELIMP>();
        motor->ImpresoraIncondicional = ImpresoraPrueba;
        motor->Temporal->SetDatabaseName(fGENEINIC->DatabaseGeneral->DatabaseName());
        motor->Temporal->SetTableName(cabecera);
        motor->LTemporal->SetDatabaseName(fGENEINIC->DatabaseGeneral->DatabaseName());
        motor->LTemporal->SetTableName(lineas);
        motor->LTemporal->SetMasterFields(QStringLiteral("CodigoTemporal"));
        // Catching here lets the steps after it run: otherwise the tables would not be closed and
        // the origin would go on naming this window, making the next real document a trial.
        try {
            resultado = motor->ImprimirDocumento();
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
        }
        // Closed ahead of the drop, so that it does not meet an open cursor.
        motor->Temporal->Close();
        motor->LTemporal->Close();
    }
    FormularioOrigenImpreso.clear();
    return resultado == TResultadoImpresion::Impreso;
}

// The key is tried before the description, so if "FAC" is the code of one format and the
// description of another, the first is found. An empty text or a closed table gives false without
// a search.
bool TfGENEIMPR::Posicionar(const QString& Codigo)
{
    if (Codigo.isEmpty() || !Table1->Active())
        return false;
    return Table1->FindKey({Codigo}) ||
           Table1->Locate(QStringLiteral("Descripcion"), Codigo);
}

// The text comes from the combo's current entry or from the "text" property of another object. A
// null field, or one without that property, yields an empty text; the search then does nothing and
// the window opens on the row it already had.
void TfGENEIMPR::EditarDesde(QObject* Campo)
{
    QString codigo;
    if (auto* combo = qobject_cast<QComboBox*>(Campo))
        codigo = combo->currentText();
    else if (Campo)
        codigo = Campo->property("text").toString();
    Posicionar(codigo.trimmed());
    // Qt hides a visible window when its flags change, so this has to come before the window is
    // shown.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ShowModal();
}

void TfGENEIMPR::keyPressEvent(QKeyEvent* event)
{
    // F9 alone starts the trial and goes no further; with Shift, Ctrl or Alt it is passed on to
    // the base class like the other keys.
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier) {
        pbPrevisualizar_SimularClick();
        return;
    }
    TfMaestroGeneral::keyPressEvent(event);
}

