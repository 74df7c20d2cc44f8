/*
 * Finds links whose owner record is gone and series whose ranges overlap, and turns the findings
 * into an HTML report. pbProcesarClick checks the date, asks for confirmation and runs the ticked
 * steps one after another on the interface thread. The static functions query and delete through
 * the session's connection and return plain data; ProcesarHuerfanos and ProcesarSeries word it and
 * add it to InformeGlobal through Seccion. Deleting orphan links takes a ticked option and a
 * second confirmation.
 */
#include "core/dialogs/TfGENEBIRR.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

namespace
{

// One set of texts for each link table, which lets ProcesarHuerfanos serve both. The sets below
// are filled by position, so their strings must follow the order of these fields. The field tabla
// is more than text: it is the table name put into the SQL.
struct TTextosEnlaces {
    const char* tabla;
    const char* buscando;
    const char* sinTablas;
    const char* sinHuerfanos;
    const char* huerfanos;
    const char* corrigiendo;
    const char* corregidos;
    const char* titulo;
};

const TTextosEnlaces kDocumentacion = {
    "DOCUTRON",
    "Buscando Registros de Documentación Electrónica Huérfanos...",
    "No hay registros de Documentación Electrónica.",
    "No hay registros de Documentación Electrónica huérfanos.",
    "Los siguientes registros de Documentación Electrónica son huérfanos: ",
    "Corrigiendo Registros de Documentación Electrónica Huérfanos...",
    "Todos los registros de Documentación Electrónica huérfanos han sido corregidos.",
    "Informe de Registros de Documentación Electrónica Huérfanos:"};

const TTextosEnlaces kObjetos = {
    "BLOBTAB",
    "Buscando Registros de Objetos Binarios Huérfanos...",
    "No hay registros de Objetos Binarios.",
    "No hay registros de Objetos Binarios huérfanos.",
    "Los siguientes registros de Objetos Binarios son huérfanos: ",
    "Corrigiendo Registros de Objetos Binarios Huérfanos...",
    "Todos los registros de Objetos Binarios huérfanos han sido corregidos.",
    "Informe de Registros de Objetos Binarios Huérfanos:"};

QString U(const char* texto)
{
    return QString::fromUtf8(texto);
}

// Texto is inserted as HTML, not escaped, because some callers pass tags in it. Text that comes
// from the data or from an error must be escaped by the caller first.
QString Rojo(const QString& Texto)
{
    return QStringLiteral("<font color=\"red\">") + Texto + QStringLiteral("</font>");
}

// Null when there is no session or the session has no database. The connection belongs to the
// session's database, so callers must not delete it.
TSqlConnection* ConexionSesion()
{
    TSesionDatos* s = SesionDatos();
    return s && s->Database ? &s->Database->Conexion() : nullptr;
}

// A name read from the data that can stand as a table name: letters, digits and "_".
bool EsNombreTabla(const QString& Nombre)
{
    // A table name can't be passed as an SQL parameter and has to be written into the statement,
    // hence the narrow pattern: "LINEA_2" passes, "2LINEA" and "LINEA 2" don't.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return nombre.match(Nombre).hasMatch();
}

// Puts the name between brackets as it is, without escaping, so a table name read from the data
// must pass EsNombreTabla first.
QString Entre(const QString& Identificador)
{
    return QLatin1Char('[') + Identificador + QLatin1Char(']');
}

// The keys of every row of an owner table, built as the writers of the links build them.
bool ClavesDeTabla(const QString& Tabla, const QStringList& Campos, QSet<QString>& Claves,
                   QString& Error)
{
    // Expects an open session and at least one field, both checked by BuscarHuerfanos. The columns
    // are selected in the order of the key fields because TextoClaveRegistro is given just the
    // query and their number. Fields holding 1 and 25 give the key "1|25". The keys of the whole
    // table are held in memory.
    QStringList columnas;
    for (const QString& c : Campos)
        columnas << Entre(c);
    TXOQQuery consulta;
    consulta.SetDatabaseName(SesionDatos()->Database->DatabaseName());
    consulta.SQL().SetText(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM ") + Entre(Tabla));
    try {
        consulta.Open();
        for (consulta.First(); !consulta.Eof(); consulta.Next())
            Claves.insert(TModuloDatos::TextoClaveRegistro(&consulta, int(Campos.size())));
        consulta.Close();
    } catch (const std::exception& e) {
        // After a failure Claves may hold part of the keys, so it must not be used when the result
        // is false.
        Error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

} // namespace

TfGENEBIRR::TfGENEBIRR(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEBIRR"));
    SetCaption(QStringLiteral("Búsqueda de Irregularidades Globales"));
    SetFormStyle(fsMDIChild);
    auto* principal = new QVBoxLayout(this);
    auto* fecha = new QHBoxLayout;
    fecha->addWidget(new QLabel(QStringLiteral("Aplicar el proceso desde la fecha "), this));
    DesdeFecha = new QLineEdit(this);
    DesdeFecha->setObjectName(QStringLiteral("DesdeFecha"));
    // Starts at 1 January of last year: any day of 2026 proposes 01/01/2025.
    DesdeFecha->setText(QStringLiteral("01/01/") +
                        QString::number(Reloj::Hoy().year() - 1));
    fecha->addWidget(DesdeFecha);
    pbActivar_OpcionesTarvelo = new TSpeedButton(this, QStringLiteral("Activar Opciones"));
    pbActivar_OpcionesTarvelo->setObjectName(QStringLiteral("pbActivar_OpcionesTarvelo"));
    pbActivar_OpcionesTarvelo->setToolTip(QStringLiteral("Activar todas las opciones"));
    pbDesactivar_OpcionesTarvelo = new TSpeedButton(this, QStringLiteral("Desactivar Opciones"));
    pbDesactivar_OpcionesTarvelo->setObjectName(QStringLiteral("pbDesactivar_OpcionesTarvelo"));
    pbDesactivar_OpcionesTarvelo->setToolTip(QStringLiteral("Desactivar todas las opciones"));
    connect(pbActivar_OpcionesTarvelo, &QToolButton::clicked, this, [this] { MarcarOpciones(true); });
    connect(pbDesactivar_OpcionesTarvelo, &QToolButton::clicked, this,
            [this] { MarcarOpciones(false); });
    fecha->addWidget(pbActivar_OpcionesTarvelo);
    fecha->addWidget(pbDesactivar_OpcionesTarvelo);
    principal->addLayout(fecha);
    // Adds the boxes in the order of the calls, which is their order on screen. The object name
    // counts as well: MarcarOpciones picks the boxes by it.
    const auto casilla = [this, principal](const char* nombre, const char* texto, bool marcada) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setChecked(marcada);
        principal->addWidget(c);
        return c;
    };
    principal->addWidget(new QLabel(QStringLiteral("<b>Procesos habituales</b>"), this));
    cbBuscarRegistrosDocumentacionElectronicaHuerfanos =
        casilla("cbBuscarRegistrosDocumentacionElectronicaHuerfanos",
                "Buscar Registros de Documentación Electrónica Huérfanos", true);
    cbBuscarRegistrosObjetosBinariosHuerfanos =
        casilla("cbBuscarRegistrosObjetosBinariosHuerfanos",
                "Buscar Registros de Objetos Binarios Huérfanos", true);
    cbBuscarSeriesSolapadas = casilla("cbBuscarSeriesSolapadas", "Buscar Series Solapadas", true);
    principal->addWidget(new QLabel(QStringLiteral("<b>Acciones a Realizar</b>"), this));
    EmitirInforme = casilla("EmitirInforme", "Emitir un Informe del Proceso", true);
    // Starts unticked, unlike the other boxes, because this option lets the process delete rows.
    CorregirIrregularidades = casilla("CorregirIrregularidades",
                                      "Corregir las Irregularidades (cuando sea posible)", false);
    principal->addStretch(1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    pbProcesar = new TBitBtn(this, QStringLiteral("&Iniciar Proceso"));
    pbProcesar->setObjectName(QStringLiteral("pbProcesar"));
    pbSalir = new TBitBtn(this, QStringLiteral("&Salir"));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    connect(pbProcesar, &QPushButton::clicked, this, [this] { pbProcesarClick(pbProcesar); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(pbSalir); });
    botones->addWidget(pbProcesar);
    botones->addWidget(pbSalir);
    principal->addLayout(botones);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    principal->addWidget(StatusBar1);
    // Closing frees the form, so a pointer to it must not be used afterwards.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    resize(ScaleValue(439), ScaleValue(325));
    DoCreate();
}

void TfGENEBIRR::MarcarOpciones(bool Marcar)
{
    // Picks the boxes whose object name contains "cb", which are the three searches. EmitirInforme
    // and CorregirIrregularidades lack it, so "Activar Opciones" doesn't switch on the deleting. A
    // new search box needs "cb" in its name to be included.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        if (c->objectName().contains(QLatin1String("cb")))
            c->setChecked(Marcar);
}

void TfGENEBIRR::MensajeEstado(const QString& Texto)
{
    StatusBar1->setText(Texto);
    // The process keeps the interface thread busy, so the text is painted at once instead of
    // waiting for the event loop. processEvents also delivers pending clicks, which is why
    // pbProcesarClick disables both buttons before the first step.
    StatusBar1->repaint();
    QApplication::processEvents();
}

void TfGENEBIRR::Seccion(const QString& Titulo, const QString& Texto)
{
    // Titulo and Texto go in as HTML, so data in them must already be escaped. Clearing the status
    // line marks the end of the step.
    InformeGlobal << QStringLiteral("<hr>") << QStringLiteral("<b>") + Titulo +
                                                   QStringLiteral("</b>")
                  << QStringLiteral("<br><br>") + Texto + QStringLiteral("<br>");
    MensajeEstado({});
}

void TfGENEBIRR::pbSalirClick(QObject*)
{
    Close();
}

void TfGENEBIRR::pbProcesarClick(QObject*)
{
    // The date limits just the search in BLOBTAB, yet it has to be valid whichever boxes are
    // ticked. 1 January 1890 itself is still rejected.
    const QDate desde = TextoAFecha(DesdeFecha->text());
    if (!desde.isValid() || desde <= QDate(1890, 1, 1)) {
        MensajeAviso(QStringLiteral("¡La fecha de Desde fecha es incorrecta! Repita por favor."));
        return;
    }
    QString respuesta;
    // Any answer other than "SI" leaves before the cursor, the buttons or the previous report have
    // been changed.
    if (MensajeConfirmacion(QStringLiteral("El proceso se iniciará a continuación. ¿Desea continuar?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    // Qt keeps override cursors on a stack, so this call needs its matching restoreOverrideCursor
    // below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pbProcesar->setEnabled(false);
    pbSalir->setEnabled(false);
    // Assigning, not appending, drops the report of the previous run; the sections are added after
    // this heading.
    InformeGlobal = {QStringLiteral("<center><b><font color=\"blue\">INFORME DE BUSQUEDA DE "
                                    "IRREGULARIDADES</font></b></center>")};
    if (cbBuscarRegistrosDocumentacionElectronicaHuerfanos->isChecked())
        ProcesarHuerfanos(true, desde);
    if (cbBuscarRegistrosObjetosBinariosHuerfanos->isChecked())
        ProcesarHuerfanos(false, desde);
    if (cbBuscarSeriesSolapadas->isChecked())
        ProcesarSeries();
    pbProcesar->setEnabled(true);
    pbSalir->setEnabled(true);
    QApplication::restoreOverrideCursor();
    // The report stays in InformeGlobal even when it isn't shown.
    if (EmitirInforme->isChecked())
        VisualizarDetalle(QStringLiteral("<font face=\"Segoe UI\" size=\" ") +
                              QString::number(ScaleValue(2)) + QStringLiteral("\">") +
                              InformeGlobal.join(QString()) + QStringLiteral("</font>"),
                          QStringLiteral("Informe de Búsqueda de Irregularidades Globales"),
                          QStringLiteral("Interprete=HTML\r\nFormato=500,400"));
}

TfGENEBIRR::THuerfanos TfGENEBIRR::BuscarHuerfanos(const QString& TablaEnlaces,
                                                   const QDate& Desde)
{
    THuerfanos h;
    TSqlConnection* c = ConexionSesion();
    // TablaEnlaces is written into the SQL text, so just the two known names are accepted. Any
    // other name, or a missing connection or data module, returns an empty result.
    if (!c || !ModuloDatos || (TablaEnlaces != QLatin1String("DOCUTRON") &&
                               TablaEnlaces != QLatin1String("BLOBTAB")))
        return h;
    // The date is compared from midnight, so links created on that day count. It only chooses
    // which owner tables to look at; without a valid date all of them are taken.
    const TSqlResult duenos =
        Desde.isValid()
            ? c->Execute("SELECT DISTINCT NombreTabla FROM " + TablaEnlaces +
                             " WHERE FechaCreacion >= ?",
                         {QDateTime(Desde, QTime(0, 0))})
            : c->Execute("SELECT DISTINCT NombreTabla FROM " + TablaEnlaces);
    if (!duenos.ok) {
        h.Errores << duenos.error;
        return h;
    }
    for (const auto& fila : duenos.rows) {
        // The trimmed name is for finding the table. The stored value, fila.value(0), is what the
        // link query and Filas use, so that their comparison meets the text as it was written.
        const QString tabla = fila.value(0).toString().trimmed();
        if (tabla.isEmpty())
            continue;
        // Counted before the checks below, so a table that can't be examined still tells
        // ProcesarHuerfanos that links exist.
        ++h.Tablas;
        if (!EsNombreTabla(tabla) || !c->Catalogue().TableExists(tabla)) {
            h.SinRevisar << tabla;
            continue;
        }
        // The field names arrive separated by ";": "Serie;Numero" gives two fields. Without any
        // there is no key to compare, and the table is passed over.
        const QStringList campos =
            ModuloDatos->NombreCamposIndice(tabla, {}).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (campos.isEmpty())
            continue;
        QSet<QString> claves;
        QString error;
        // The table must be left out here: with an incomplete set of keys, links to existing rows
        // would look like orphans and could be deleted.
        if (!ClavesDeTabla(tabla, campos, claves, error)) {
            h.Errores << tabla + QStringLiteral(": ") + error;
            continue;
        }
        const TSqlResult enlaces =
            c->Execute("SELECT DISTINCT ClaveTabla FROM " + TablaEnlaces + " WHERE NombreTabla = ?",
                       {fila.value(0)});
        if (!enlaces.ok) {
            h.Errores << tabla + QStringLiteral(": ") + enlaces.error;
            continue;
        }
        // With a row keyed "1|25", a link stored as "1;25" fails the first test and passes the
        // second, so it is no orphan. A link "1|99" without a row is listed as its table, "|" and
        // "1|99". The key is listed as stored, not in its converted form, because
        // EliminarHuerfanos searches for that exact text.
        for (const auto& enlace : enlaces.rows) {
            const QString clave = enlace.value(0).toString();
            // Links written with ";" between the key fields are read with "|".
            if (!claves.contains(clave) &&
                !claves.contains(QString(clave).replace(QLatin1Char(';'), QLatin1Char('|'))))
                h.Filas << fila.value(0).toString() + QLatin1Char('|') + clave;
        }
    }
    return h;
}

QString TfGENEBIRR::EliminarHuerfanos(const QString& TablaEnlaces, const QStringList& Filas)
{
    TSqlConnection* c = ConexionSesion();
    if (!c || (TablaEnlaces != QLatin1String("DOCUTRON") &&
               TablaEnlaces != QLatin1String("BLOBTAB")))
        return QStringLiteral("Sin conexión");
    QString error;
    try {
        // error lives outside the lambda so that the reason survives the undone transaction.
        // Returning false at the first failed statement gives up the whole list, and an exception
        // ends up in the same text.
        EnTransaccion(SesionDatos()->Database, [&] {
            for (const QString& f : Filas) {
                // Splits at the first "|" only: "FACTURA|1|25" gives table "FACTURA" and key
                // "1|25". This relies on listed table names holding no "|", which EsNombreTabla
                // ensures. One statement removes all the links that share the pair.
                const TSqlResult r = c->Execute(
                    "DELETE FROM " + TablaEnlaces + " WHERE NombreTabla = ? AND ClaveTabla = ?",
                    {f.section(QLatin1Char('|'), 0, 0), f.section(QLatin1Char('|'), 1)});
                if (!r.ok) {
                    error = r.error;
                    return false;
                }
            }
            return true;
        });
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    return error;
}

void TfGENEBIRR::ProcesarHuerfanos(bool Documentacion, const QDate& Desde)
{
    const TTextosEnlaces& t = Documentacion ? kDocumentacion : kObjetos;
    MensajeEstado(U(t.buscando));
    // Documentation links are searched without a date, whatever the user typed; only the objects
    // use Desde.
    const THuerfanos h = BuscarHuerfanos(U(t.tabla), Documentacion ? QDate() : Desde);
    QString texto;
    for (const QString& e : h.Errores)
        texto += Rojo(QStringLiteral("No ha sido posible revisar: ") + e.toHtmlEscaped()) +
                 QStringLiteral("<br>");
    if (!h.SinRevisar.isEmpty())
        texto += QStringLiteral("No son tablas de esta base de datos (no revisadas): ") +
                 h.SinRevisar.join(QStringLiteral(", ")).toHtmlEscaped() + QStringLiteral("<br>");
    // For reading, "FACTURA|1|25" is shown as "FACTURA/1/25". These are copies: h.Filas keeps the
    // "|" that the deletion splits on.
    QStringList lista;
    for (const QString& f : h.Filas)
        lista << QString(f).replace(QLatin1Char('|'), QLatin1Char('/'));
    const QString listaTexto = lista.join(QStringLiteral(", "));
    // Tablas is also 0 when the first query fails, so the absence of errors is required before
    // saying that there are no records.
    if (h.Tablas == 0 && h.Errores.isEmpty())
        texto += U(t.sinTablas);
    else if (h.Filas.isEmpty())
        texto += U(t.sinHuerfanos);
    else
        texto += Rojo(U(t.huerfanos) + listaTexto.toHtmlEscaped());
    if (CorregirIrregularidades->isChecked() && !h.Filas.isEmpty()) {
        // What goes is shown before anything is deleted; all of it goes, or nothing.
        QString respuesta;
        const bool confirmado =
            MensajeConfirmacion(QStringLiteral("Se eliminarán de la tabla ") + U(t.tabla) +
                                    QStringLiteral(" los siguientes registros: ") + listaTexto +
                                    QStringLiteral(". ¿Desea continuar?"),
                                QStringLiteral("NO"), respuesta) == QLatin1String("SI");
        texto += QStringLiteral("<br><br>");
        if (!confirmado) {
            texto += Rojo(QStringLiteral("No se ha corregido ninguna irregularidad."));
        } else {
            MensajeEstado(U(t.corrigiendo));
            // Deletes the very list the user has just confirmed; the search isn't repeated in
            // between.
            const QString error = EliminarHuerfanos(U(t.tabla), h.Filas);
            texto += Rojo(error.isEmpty()
                              ? U(t.corregidos)
                              : QStringLiteral("No ha sido posible corregir la irregularidad. "
                                               "Motivo: ") +
                                    error.toHtmlEscaped() + QStringLiteral("<br>"));
        }
    }
    Seccion(U(t.titulo), texto);
}

QStringList TfGENEBIRR::SeriesSolapadas()
{
    QStringList items;
    TSqlConnection* c = ConexionSesion();
    if (!c || !ModuloDatos)
        return items;
    const TSqlResult series = c->Execute(QStringLiteral("SELECT Codigo FROM SERIE ORDER BY Codigo"));
    for (const auto& fila : series.rows) {
        // The other series come separated by commas. "15,20" for series 1 becomes "1 con 15 20",
        // because the report itself separates the items with commas.
        const QString otras = ModuloDatos->GetSerieSolapada(fila.value(0).toInt());
        if (!otras.isEmpty())
            items << fila.value(0).toString() + QStringLiteral(" con ") +
                         QString(otras).replace(QLatin1Char(','), QLatin1Char(' '));
    }
    return items;
}

void TfGENEBIRR::ProcesarSeries()
{
    MensajeEstado(QStringLiteral("Buscando Series Solapadas..."));
    // Overlapping series are only reported: CorregirIrregularidades has no effect on this step.
    const QStringList items = SeriesSolapadas();
    Seccion(QStringLiteral("Informe de Series Solapadas:"),
            items.isEmpty() ? QStringLiteral("No hay series solapadas.")
                            : Rojo(QStringLiteral("Las siguientes series están solapadas: ") +
                                   items.join(QStringLiteral(", ")).toHtmlEscaped()));
}
