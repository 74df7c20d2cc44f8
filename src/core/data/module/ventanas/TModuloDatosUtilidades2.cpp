// Small services of the data module: field display handlers, configuration-file and table
// look-ups, the standard texts of TEXTO, the Word document of a record, the voice-note
// recorder, the business-intelligence viewer and database facts.
#include "core/data/components/TXOQTable.h"
#include "platform/base/SaltoLinea.h"
#include "core/data/routines/PrimeraCelda.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/AlmacenSecretos.h"
#include "platform/base/SistemaOperativo.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/office/AyudanteDocumentos.h"
#include "platform/office/GrabadorAudio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>

namespace
{


// The file name is appended with no separator, so CarpetaDatos has to end in one.
QString ArchivoBusqueda()
{
    return ConfiguracionInicio().CarpetaDatos + QStringLiteral("BUSQUEDA.TXT");
}

// A file that is missing or cannot be opened reads as empty text, so a look-up in it finds no key
// instead of failing.
QString LeerTexto(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives null for a null pointer and for an object of another class; the recorder methods test for
// that before touching anything.
office::TGrabadorAudio* Grabador(QObject* MediaPlayer)
{
    return qobject_cast<office::TGrabadorAudio*>(MediaPlayer);
}

} // namespace

// ---- Field display handlers ----

void TModuloDatos::SetTextHora(TField* Sender, const QString& Text)
{
    // Completes short input before parsing: blank becomes midnight, and a bare hour such as "8"
    // becomes "8:00:00", which the single H of the format accepts.
    QString texto = Text.trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("00:00:00");
    else if (!texto.contains(QLatin1Char(':')))
        texto += QStringLiteral(":00:00");
    const QTime hora = QTime::fromString(texto, QStringLiteral("H:mm:ss"));
    // A date-time field needs a date beside the time, so the empty date fills that half. Text that
    // is no valid time, or a field of another type, goes through the field's own string
    // conversion.
    if (hora.isValid() && Sender->IsDateTime())
        Sender->SetAsDateTime(QDateTime(FechaVacia().date(), hora));
    else
        Sender->SetAsString(texto);
}

// Shows an empty date as blank. A time stored without a date has a number other than zero, so the
// zero test alone would let it through; looking for 1899 in the text catches it.
void TModuloDatos::GetTextFecha(const TField* Sender, QString& Text, bool)
{
    const QString texto = Sender->AsString();
    if (Sender->IsNull() || FieldText::DateTimeToFloat(Sender->AsDateTime()) == 0 ||
        texto.contains(QLatin1String("1899")))
        Text.clear();
    else
        Text = texto;
}

// Counterpart of GetTextFecha for times: a text such as "30/12/1899 08:30:00" keeps what follows
// its first space, "08:30:00". A value with a real date is shown whole.
void TModuloDatos::GetTextHora(const TField* Sender, QString& Text, bool)
{
    const QString texto = Sender->AsString();
    if (Sender->IsNull() || FieldText::DateTimeToFloat(Sender->AsDateTime()) == 0)
        Text.clear();
    else if (texto.contains(QLatin1String("1899")))
        Text = texto.section(QLatin1Char(' '), 1);
    else
        Text = texto;
}

// Only the exact text "0" is blanked, so zeros hide in integer columns while a text such as "0,00"
// stays visible.
void TModuloDatos::GetTextInteger(const TField* Sender, QString& Text, bool)
{
    const QString texto = Sender->AsString();
    Text = texto == QLatin1String("0") ? QString() : texto;
}

// ---- Look-ups ----

void TModuloDatos::VaciarStringGrid(QTableWidget* StringGrid)
{
    if (!StringGrid)
        return;
    // Keeps the rows and columns and gives every cell an item of its own, so later reads of a cell
    // find an item and not null. The grid owns the new items and deletes the ones they replace.
    for (int f = 0; f < StringGrid->rowCount(); ++f)
        for (int c = 0; c < StringGrid->columnCount(); ++c)
            StringGrid->setItem(f, c, new QTableWidgetItem(QString()));
}

bool TModuloDatos::TieneFiltros(const TXOQTable* Tabla)
{
    if (!Tabla)
        return false;
    // Takes the text by value, so the table's filter is not altered. A filter made only of line
    // breaks counts as none, while one holding spaces still counts.
    const auto sinSaltos = [](QString t) {
        return t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    };
    return !sinSaltos(Tabla->Filter()).isEmpty() || !sinSaltos(Tabla->FiltroUsuario()).isEmpty();
}

QString TModuloDatos::GetTablaBusqueda(const QString& NombreControl)
{
    return ValorClave(NombreControl, LeerTexto(ArchivoBusqueda()));
}

void TModuloDatos::SetTablaBusqueda(const QString& NombreControl, const QString& NombreTabla)
{
    // The whole file is read, one key is changed and everything is written back, which keeps the
    // entries of the other controls.
    QString texto = LeerTexto(ArchivoBusqueda());
    AsignarValorClave(NombreControl, NombreTabla, texto);
    QFile f(ArchivoBusqueda());
    // The write is tried only if the file opened; a negative count means that it failed. Both
    // cases end in the same notice.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto.toUtf8()) < 0)
        MensajeAviso(QStringLiteral("No ha sido posible grabar los datos en la tabla de "
                                    "búsquedas. Motivo: ") +
                     f.errorString());
}

int TModuloDatos::GetResolucionH()
{
    return ResolucionPantalla();
}

int TModuloDatos::GetResolucionV()
{
    return ResolucionPantallaVertical();
}

// The users connected to the server: on PostgreSQL its sessions' user names; an embedded
// database has only this workstation's user.
QString TModuloDatos::GetNombreUsuariosRed()
{
    TSqlConnection* c = ConexionTabla(QStringLiteral("PARAGENE"));
    if (c && c->Engine() == TSqlEngine::PostgreSQL) {
        // DISTINCT joins the several sessions of one user. The comparison with '' also drops the
        // server's own processes, whose usename is null.
        const TSqlResult r = EjecutarConValores(
            QStringLiteral("SELECT DISTINCT usename FROM pg_stat_activity WHERE usename <> '' "
                           "ORDER BY usename"),
            {});
        QStringList nombres;
        for (const auto& fila : r.rows)
            nombres << fila.value(0).toString();
        return nombres.join(kCRLF);
    }
    return qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

int TModuloDatos::GetNumeroInstanciasAplicacion(const QString& Aplicacion)
{
    TSqlConnection* c = ConexionTabla(QStringLiteral("PARAGENE"));
    // Without a PostgreSQL server there are no sessions to count, so the answer is only whether
    // the program is running here: 1 or 0.
    if (!c || c->Engine() != TSqlEngine::PostgreSQL)
        return EsProgramaEnEjecucion(Aplicacion) ? 1 : 0;
    // Counts server sessions whose application_name contains the given text. The text is part of a
    // LIKE pattern, so a % or _ in it acts as a wildcard. A failed query counts as 0.
    const TSqlResult r =
        EjecutarConValores(QStringLiteral("SELECT COUNT(DISTINCT pid) FROM pg_stat_activity "
                                          "WHERE application_name LIKE ?"),
                           {QLatin1Char('%') + Aplicacion + QLatin1Char('%')});
    return r.ok ? PrimeraCeldaTexto(r).toInt() : 0;
}

int TModuloDatos::CodigoOperarioCalendarios(int CodigoOperario)
{
    const TSqlResult r = EjecutarConValores(
        QStringLiteral("SELECT CodigoOperarioPresencia FROM PERSONAL   WHERE CodigoOperario = ?"),
        {CodigoOperario});
    // An operator not found, a null column and a text that is no number all convert to 0, which
    // means no separate calendar code. Operator 12 with 7 in the column gives 7; with 0 it gives
    // 12.
    const int codigo = PrimeraCeldaTexto(r).toInt();
    return codigo == 0 ? CodigoOperario : codigo;
}

QString TModuloDatos::GetFormatosPersonalizados(const QString& CodUsuario,
                                                const QString& Aplicacion, const QString& Tipo)
{
    const QString tabla = Tipo == QLatin1String("ConsultasSQL") ? QStringLiteral("SQL") : Tipo;
    const TSqlResult r = EjecutarConValores(
        QStringLiteral("SELECT Descripcion, Instrucciones FROM FILTRO WHERE NombreTabla = ? "
                       "ORDER BY Descripcion"),
        {tabla});
    // Only when user and application are both empty is the list left unfiltered. A user given
    // without an application matches no format, because there is no name to look for.
    const bool todos = CodUsuario.isEmpty() && Aplicacion.isEmpty();
    // UsuariosAutorizados is compared with the code this returns, not with CodUsuario itself.
    const QString perfil = todos ? QString() : GetCodigoUsuarioPerfil(CodUsuario);
    const bool configurador =
        !todos && !CodUsuario.isEmpty() && EsUsuarioConfigurador(CodUsuario, QStringLiteral("Silencio"));
    const QStringList aplicaciones = Aplicacion.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList lista;
    for (const auto& fila : r.rows) {
        const QString instrucciones = ValorATexto(fila.value(1));
        if (!todos) {
            const QStringList contenedoras =
                ValorClave(QStringLiteral("AplicacionesContenedoras"), instrucciones)
                    .split(QLatin1Char(','), Qt::SkipEmptyParts);
            // One application in common is enough: "A, B" matches a format whose list holds just
            // B. Blanks around the requested names are trimmed.
            bool enAplicacion = false;
            for (const QString& a : aplicaciones)
                enAplicacion = enAplicacion || contenedoras.contains(a.trimmed());
            const QString usuarios =
                ValorClave(QStringLiteral("UsuariosAutorizados"), instrucciones);
            // The same rule as every other use of a saved statement: configurators too.
            const bool autorizado =
                configurador || usuarios.isEmpty() ||
                usuarios.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(perfil);
            // Both conditions have to hold. An empty user list admits everyone, but an empty
            // application list leaves the format out.
            if (!enAplicacion || !autorizado)
                continue;
        }
        lista << ValorATexto(fila.value(0));
    }
    return lista.join(kCRLF);
}

// Returns the text of a code, asking the user to pick one when needed. A text of type Plantilla is
// not returned itself: its lines become the fields of a form, and the filled-in form becomes the
// result.
QString TModuloDatos::GetTextoFromTEXTO(const QString& Codigo)
{
    QString codigo = Codigo;
    QString texto;
    if (!codigo.isEmpty())
        texto = PrimeraCeldaTexto(EjecutarConValores(
            QStringLiteral("SELECT Texto FROM TEXTO WHERE Codigo = ?"), {codigo}));
    // Also entered when the code exists but its text is empty. The picked code replaces the one
    // received, so the queries for Tipo and Descripcion below refer to the same record as the
    // text.
    if (codigo.isEmpty() || texto.isEmpty()) {
        // The search window is a hook that may not be installed; that case ends like a search with
        // nothing chosen, with an empty result.
        codigo = BusquedaTexto ? BusquedaTexto(QStringLiteral("TEXTO")) : QString();
        if (codigo.isEmpty())
            return {};
        texto = PrimeraCeldaTexto(EjecutarConValores(
            QStringLiteral("SELECT Texto FROM TEXTO WHERE Codigo = ?"), {codigo}));
    }
    const QString tipo = PrimeraCeldaTexto(
        EjecutarConValores(QStringLiteral("SELECT Tipo FROM TEXTO WHERE Codigo = ?"), {codigo}));
    if (tipo != QLatin1String("Plantilla"))
        return texto;
    // Each template line with a colon defines one field named by what precedes the first colon:
    // "Nombre: ..." gives "Nombre,ftString,100;". Lines without a colon define none.
    QString definiciones;
    for (const QString& linea : QString(texto).replace(kCRLF, QStringLiteral("\n")).split('\n'))
        if (linea.contains(QLatin1Char(':')))
            definiciones +=
                linea.section(QLatin1Char(':'), 0, 0) + QStringLiteral(",ftString,100;");
    const QString descripcion = PrimeraCeldaTexto(EjecutarConValores(
        QStringLiteral("SELECT Descripcion FROM TEXTO WHERE Codigo = ?"), {codigo}));
    // With no form hook installed the answer is empty, and so is the final text.
    const QString respuesta =
        MantenimientoRegistro
            ? MantenimientoRegistro(QStringLiteral("Titulo=") + descripcion + kCRLF +
                                    QStringLiteral("DefinicionCampos=") + definiciones + kCRLF +
                                    QStringLiteral("Opciones=RespetarNombresCampos") + kCRLF)
            : QString();
    QStringList lineas;
    for (const QString& linea :
         QString(respuesta).replace(kCRLF, QStringLiteral("\n")).split('\n')) {
        // A bare "=" has neither name nor value and is kept as a blank line, whereas empty lines
        // are dropped. Elsewhere only the first "=" is replaced, so "Nota=a=b" becomes "Nota:
        // a=b".
        if (linea == QLatin1String("="))
            lineas << QString();
        else if (!linea.isEmpty())
            lineas << QString(linea).replace(int(linea.indexOf('=')), 1, QStringLiteral(": "));
    }
    return lineas.join(kCRLF);
}

// ---- The Word document of a record ----

void TModuloDatos::CreacionRevisionDocumentoWord(TXOQTable* TablaCabecera, TXOQTable* TablaLineas)
{
    // The first field is read below as the record's key, so a table without fields cannot be
    // handled. That first field has to identify the record, or documents would be filed under the
    // wrong one.
    if (!TablaCabecera || TablaCabecera->FieldCount() == 0)
        return;
    // Keeps what follows the last dot, so a name with a schema, "x.FACTURA", and the plain
    // "FACTURA" lead to the same attachment.
    const QString tabla = TablaCabecera->TableName().section(QLatin1Char('.'), -1);
    const QString clave = TablaCabecera->Fields(0)->AsString();
    const QString idObjeto = QStringLiteral("DocumentoWord");
    QString documento = GetArchivoEnBLOBTAB(tabla, clave, idObjeto);
    QString valores;
    if (documento.isEmpty() || !QFile::exists(documento)) {
        // The answer starts as "NO"; anything other than "SI" leaves the record without a
        // document.
        QString respuesta = QStringLiteral("NO");
        if (MensajeConfirmacion(QStringLiteral("No existe un documento Word adjunto. ¿Desea "
                                               "adjuntar uno nuevo ahora a partir de una "
                                               "plantilla?"),
                                QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
            return;
        const QString plantilla =
            ElegirArchivo(QStringLiteral("Buscar una plantilla de Word"),
                          QStringLiteral("Archivos de Word 97-2003 (*.doc)|*.doc|"
                                         "Archivos de Word 2007 (*.docx)|*.docx"),
                          QString(), false);
        if (plantilla.isEmpty())
            return;
        // A new GUID keeps the working copy apart from others in the folder, and the template
        // itself is never edited.
        documento = CarpetaPrivadaAdjuntos() + QLatin1Char('/') + NuevoGUID() +
                    (plantilla.contains(QLatin1String(".DOCX"), Qt::CaseInsensitive)
                         ? QStringLiteral(".DOCX")
                         : QStringLiteral(".DOC"));
        if (!QFile::copy(plantilla, documento))
            return;
        // Values are gathered only for a document just made from a template. One already attached
        // is opened with valores empty.
        for (int i = 0; i < TablaCabecera->FieldCount(); ++i) {
            const TField* f = TablaCabecera->Fields(i);
            QString valor = f->AsString();
            // Numbers are formatted and empty dates blanked here because this text goes to the
            // document as it stands.
            if (f->DataType() == ftFloat || f->DataType() == ftBCD || f->DataType() == ftCurrency)
                valor = FieldText::FormatFloat(QStringLiteral("#,###.##"), f->AsFloat());
            else if (f->IsDateTime() && (f->IsNull() || EsFechaVacia(f->AsDateTime())))
                valor.clear();
            valores += f->FieldName() + QLatin1Char('=') + valor + kCRLF;
        }
        if (TablaLineas && TablaLineas->Active()) {
            // The loop moves the table's cursor, so the bookmark takes the user back to the line
            // they were on.
            const TBookmark marca = TablaLineas->GetBookmark();
            for (TablaLineas->First(); !TablaLineas->Eof(); TablaLineas->Next()) {
                QString linea = QStringLiteral("Linea=");
                for (int i = 0; i < TablaLineas->FieldCount(); ++i) {
                    // Each record has to fit on one "Linea=" row, such as
                    // "Linea=Codigo=A1|Cantidad=2|", so line breaks inside a value are turned into
                    // middle dots.
                    const TField* f = TablaLineas->Fields(i);
                    linea += f->FieldName() + QLatin1Char('=') +
                             f->AsString().replace(kCRLF, QString(QChar(0x00B7))) +
                             QLatin1Char('|');
                }
                valores += linea + kCRLF;
            }
            TablaLineas->GotoBookmark(marca);
        }
    }
    TEsperaDatos cursor;
    office::AbrirDocumentoWord(documento, valores);
    // The document is stored before its working copy is deleted; in the other order there would be
    // nothing left to store.
    SetArchivoEnBLOBTAB(tabla, clave, idObjeto, QStringLiteral("DOC"), documento);
    QFile::remove(documento);
}

// ---- Voice notes ----

QString TModuloDatos::ArchivoGrabacionTemporal()
{
    // One fixed name per user: starting and ending a recording work out the same path separately,
    // so CodigoUsuarioActivo must not change between them.
    return QDir(ConfiguracionInicio().CarpetaTemporal)
        .filePath(QStringLiteral("RecordTemp_") + CodigoUsuarioActivo + QStringLiteral(".wav"));
}

void TModuloDatos::SetAudioRecorder(QObject* MediaPlayer, const QString& Opciones)
{
    auto* g = Grabador(MediaPlayer);
    if (!g)
        return;
    using G = office::TGrabadorAudio;
    g->DeviceType = QStringLiteral("WaveAudio");
    if (Opciones.contains(QLatin1String("PlayOnly"))) {
        g->AutoEnable = true;
        g->VisibleButtons = G::btPlay | G::btPause;
        return;
    }
    // The enabled buttons are set by hand through the recording cycle: only record here, only stop
    // while recording, then play, pause and record once it ends.
    g->AutoEnable = false;
    g->VisibleButtons = G::btPlay | G::btPause | G::btStop | G::btRecord;
    g->EnabledButtons = G::btRecord;
}

bool TModuloDatos::StartAudioRecorder(QObject* MediaPlayer)
{
    auto* g = Grabador(MediaPlayer);
    if (!g)
        return false;
    g->EnabledButtons = office::TGrabadorAudio::btStop;
    // The recorder lets go of its current file before that file is deleted and rebuilt under the
    // same name.
    g->Close();
    const QString archivo = ArchivoGrabacionTemporal();
    QFile::remove(archivo);
    // Writes a minimal WAV first, so that Open finds an existing file in the right format to
    // record into.
    QFile f(archivo);
    if (f.open(QIODevice::WriteOnly))
        f.write(office::TGrabadorAudio::WavMinimo());
    f.close();
    g->FileName = archivo;
    g->Open();
    QString error;
    if (!g->Grabar(error)) {
        MensajeAviso(error);
        return false;
    }
    return true;
}

bool TModuloDatos::EndAudioRecorder(QObject* MediaPlayer, const QString& NombreArchivo)
{
    auto* g = Grabador(MediaPlayer);
    if (!g)
        return false;
    QString error;
    // Saving comes before Close and before the temporary file is removed, since the recording is
    // still needed up to here.
    const bool ok = g->Guardar(NombreArchivo, error);
    if (!ok)
        MensajeAviso(error);
    g->Close();
    QFile::remove(ArchivoGrabacionTemporal());
    using G = office::TGrabadorAudio;
    g->EnabledButtons = G::btPlay | G::btPause | G::btRecord;
    return ok;
}

// ---- Business-intelligence viewer ----

void TModuloDatos::MostrarDashboardSB(const QString& Parametros, const QString& Configuracion)
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    // The session file is made readable by the user alone in one step and removed once the
    // viewer ends; a password in it is encrypted with the secrets' key of this installation,
    // which the viewer reads too. No password goes on the command line, nor in clear anywhere.
    QString clave, error;
    // If encryption fails the viewer is not started, so no session file is ever written without
    // it.
    if (!AlmacenSecretos::Cifrar(ClaveAccesoUsuarioActivo, clave, &error)) {
        MensajeAviso(QStringLiteral("¡ No se ha podido iniciar el visor de cuadros de mando ! ") + error);
        return;
    }
    const QString archivo =
        QDir(cfg.CarpetaTemporal)
            .filePath(QStringLiteral("SB_") + NuevoGUID() + QStringLiteral(".TMP"));
    // The session is a list of key=value lines in UTF-8; Configuracion goes last, just as the
    // caller wrote it.
    const QByteArray sesion =
        (QStringLiteral("__CodigoUsuario=") + CodigoUsuarioActivo + kCRLF +
         QStringLiteral("__ClaveAcceso=") + clave + kCRLF + QStringLiteral("__CodigoEmpresa=") +
         QString::number(CodigoEmpresaActiva) + kCRLF + Configuracion)
            .toUtf8();
    // Any result other than a newly created file ends the call before the viewer is launched.
    if (CrearArchivoPrivadoNuevo(archivo, sesion) != TCreacionPrivada::Creado)
        return;
    // Splits like a command line, so a quoted parameter with spaces stays a single argument.
    QStringList argumentos = QProcess::splitCommand(Parametros);
    argumentos << QStringLiteral("C=") + archivo;
    if (!cfg.ArchivoConfiguracion.isEmpty())
        argumentos << QStringLiteral("I=") + cfg.ArchivoConfiguracion;
    // Only these appearances are passed on; with any other the argument is left out.
    static const QStringList aspectos = {QStringLiteral("Delhi"), QStringLiteral("Calpe"),
                                         QStringLiteral("Habana"), QStringLiteral("Dublin")};
    if (aspectos.contains(cfg.AspectoAplicacion))
        argumentos << QStringLiteral("A=") + cfg.AspectoAplicacion;
    {
        TEsperaDatos cursor;
        EjecutarYEsperar(cfg.CarpetaPrograma + QStringLiteral("SmartBoard/SmartBoard"), argumentos);
    }
    QFile::remove(archivo);
}

bool TModuloDatos::MostrarDashboardQN(const QStringList& Argumentos, const QString& Configuracion)
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    const QString programa = cfg.Valor(QStringLiteral("ProgramaDashboardQN")).trimmed();
    if (programa.isEmpty()) {
        MensajeAviso(QStringLiteral("¡ No está configurado el programa del Centro de Control !"));
        return false;
    }
    const QString archivo =
        QDir(cfg.CarpetaTemporal)
            .filePath(QStringLiteral("QN_") + NuevoGUID() + QStringLiteral(".TMP"));
    {
        // The block closes the file, which flushes its content to disk before the program is told
        // to read it.
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write((QStringLiteral("__CodigoUsuario=") + CodigoUsuarioActivo + kCRLF +
                 QStringLiteral("__CodigoEmpresa=") + QString::number(CodigoEmpresaActiva) + kCRLF +
                 Configuracion)
                    .toUtf8());
    }
    QStringList argumentos = Argumentos;
    argumentos << QStringLiteral("C=") + archivo;
    // Starts as a failure; only a result of 0 from the program makes the method return true.
    int resultado = -1;
    {
        TEsperaDatos cursor;
        resultado = EjecutarYEsperar(programa, argumentos);
    }
    QFile::remove(archivo);
    return resultado == 0;
}
