/*
 * Reads the table definition files, joins them into one text and answers from it which tables
 * exist and what columns, indexes, SQL and storage options each has. Lines have the form
 * "TABLE/type/...", and the first run of consecutive lines of a table is its definition, so
 * precedence is a matter of position: what must win is placed first. GetArchivoCfg does the
 * joining, the run finders pick a table's lines and DefinicionDeLineas turns them into structures.
 * Two caches shared between threads, each under its own mutex, keep the joined texts and the runs
 * already cut from them.
 */
#include "core/data/module/DefinicionTablas.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

// A line has to equal one of these titles exactly, spaces and capitals included, to switch section
// in a complementary file.
const QString kSeccionNuevas = QStringLiteral("[Definiciones Nuevas o Sustitutivas]");
const QString kSeccionComplementarias = QStringLiteral("[Definiciones Complementarias]");

// Reads a definition file. The installation's files are UTF-8; a site's own file written by an
// older editor in the Windows code page still reads ("Año" survives either way).
bool CargarArchivo(const QString& ruta, QString& texto)
{
    QFile archivo(ruta);
    if (ruta.isEmpty() || !archivo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = archivo.readAll();
    // The assignment does the decoding, so hasError means something only after it. One invalid
    // sequence makes the whole file be read again as Latin-1: there "Año" is the bytes 41 F1 6F,
    // and F1 followed by 6F is not valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    texto = utf8(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);
    return true;
}

QStringList PartesDefinicion(const QString& linea) { return linea.split(QLatin1Char('/')); }

// Lines of the first run of a table: consecutive lines whose table is `nombre`.
QStringList PrimeraSerie(const QStringList& lineas, const QString& nombre, Qt::CaseSensitivity cs)
{
    // An empty line has an empty table name, so it ends the run just as another table's line does.
    // Lines of the table further down are ignored.
    QStringList serie;
    bool dentro = false;
    for (const QString& linea : lineas) {
        const bool deLaTabla = TablaDeLineaCfg(linea).compare(nombre, cs) == 0;
        if (deLaTabla) {
            dentro = true;
            serie << linea;
        } else if (dentro) {
            break;
        }
    }
    return serie;
}

// The first run of every table of a definition text, by the table's name without regard to case
// (what PrimeraSerie finds for each name). A company's tables are read one after another from the
// same text, every definition file of the program together (a few hundred kilobytes): splitting it
// into lines and cutting the table's name out of every line again for each table was more than
// half of a table's creation. The last texts read keep their runs; any other text is read anew.
struct TSeriesDeTexto {
    QString texto;
    // Keys are case-folded names, so a lookup has to fold its name in the same way.
    QHash<QString, QStringList> series;
};

// The shared pointer keeps the entry alive for its reader even if another thread pushes it out of
// the list meanwhile, and as it is const it can be read without the lock.
std::shared_ptr<const TSeriesDeTexto> SeriesDeTexto(const QString& texto)
{
    static QMutex mutex;
    static QList<std::shared_ptr<const TSeriesDeTexto>> recientes;
    constexpr int kTextosRecordados = 4;
    {
        QMutexLocker lock(&mutex);
        // Sharing the same data is a quick test that settles the usual case; the full comparison
        // serves equal texts held in separate copies.
        for (qsizetype i = 0; i < recientes.size(); ++i)
            if (recientes[i]->texto.isSharedWith(texto) || recientes[i]->texto == texto) {
                // The entry used last moves to the front, so removeLast drops the one unused for
                // longest.
                recientes.move(i, 0);
                return recientes.first();
            }
    }
    // Built outside the lock so that other threads are not held up. Two of them may build the same
    // text at once, which costs a slot in the list.
    auto nuevas = std::make_shared<TSeriesDeTexto>();
    nuevas->texto = texto;
    QString clave;
    QStringList serie;
    // Keeps a run only if its table has none yet, which is what makes the first block win over
    // later ones.
    const auto cerrar = [&] {
        if (!serie.isEmpty() && !nuevas->series.contains(clave))
            nuevas->series.insert(clave, serie);
        serie.clear();
    };
    for (const QString& linea : LineasArchivoCfg(texto)) {
        const QString deLinea = TablaDeLineaCfg(linea).toCaseFolded();
        if (serie.isEmpty() || deLinea != clave) {
            cerrar();
            clave = deLinea;
        }
        serie << linea;
    }
    // The last run has no following line to close it.
    cerrar();
    QMutexLocker lock(&mutex);
    recientes.prepend(nuevas);
    if (recientes.size() > kTextosRecordados)
        recientes.removeLast();
    return nuevas;
}

QStringList PrimeraSerieSinMayusculas(const QString& texto, const QString& nombre)
{
    // A table not in the text gives an empty list, which LeerDefinicionTabla takes as not defined.
    return SeriesDeTexto(texto)->series.value(nombre.toCaseFolded());
}

QStringList LineasDeTipo(const QStringList& lineas, const QString& tipo)
{
    QStringList resultado;
    for (const QString& linea : lineas)
        if (TipoDeLineaCfg(linea) == tipo)
            resultado << linea;
    return resultado;
}

// A field whose type is unknown gives an empty line from LineaCampoUsuario and is left out.
QStringList LineasCamposUsuario(const QString& nombreTabla, const QList<TCampoUsuario>& campos)
{
    QStringList resultado;
    for (const TCampoUsuario& campo : campos) {
        if (campo.NombreTabla.compare(nombreTabla, Qt::CaseInsensitive) != 0)
            continue;
        const QString linea = LineaCampoUsuario(nombreTabla, campo);
        if (!linea.isEmpty())
            resultado << linea;
    }
    return resultado;
}

// The commas around both texts make whole words match: "CamposUsuario" alone does not ask for
// "Campos", because ",CamposUsuario," does not contain ",Campos,". Empty options ask for every
// part.
bool ParteDeseada(const QString& opciones, const QString& parte)
{
    if (opciones.isEmpty())
        return true;
    const QString entreComas = QLatin1Char(',') + opciones + QLatin1Char(',');
    return entreComas.contains(QLatin1Char(',') + parte + QLatin1Char(','));
}

// Each line gets its line break, the last one too, so that scripts can be appended to one another
// directly. No lines give an empty text.
QString UnirConCRLF(const QStringList& lineas)
{
    QString texto;
    for (const QString& linea : lineas)
        texto += linea + kCRLF;
    return texto;
}

// The definition files of a folder (setting "PathBaseDatosGeneral").
QString ArchivoEnCarpeta(const QString& carpeta, const char* nombre)
{
    return QDir(carpeta).filePath(QLatin1String(nombre));
}

// value() answers an empty text for a part that is not there, so a short line gives empty fields
// instead of failing; ComprobarLinea is what reports it.
TColumnaDefinicion ColumnaDeLinea(const QStringList& e)
{
    TColumnaDefinicion c;
    c.Numero = e.value(2).trimmed();
    c.Nombre = e.value(3).trimmed();
    c.NombreSQL = NormalizarNombreCampoSQL(c.Nombre);
    c.TipoCampo = e.value(4).trimmed();
    c.Tamano = e.value(5).trimmed();
    c.Clave = e.value(6).trimmed() == QLatin1String("*");
    return c;
}

// "T/I/1/Clave2/Fecha;Numero/UnicoSinCero" gives the name Clave2, the fields Fecha and Numero, and
// UnicoSinCero set. Blank fields between semicolons are dropped.
TIndiceDefinicion IndiceDeLinea(const QStringList& e)
{
    TIndiceDefinicion i;
    i.Nombre = e.value(3).trimmed();
    for (const QString& campo : e.value(4).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!campo.trimmed().isEmpty())
            i.Campos << campo.trimmed();
    i.UnicoSinCero = e.value(5).trimmed() == QLatin1String("UnicoSinCero");
    return i;
}

// The storage option of an option line: its value when the name is one the creation knows
// ("fillfactor") and the value a whole percent from 10 to 100; 0 otherwise.
int FactorRellenoDeLinea(const QStringList& e)
{
    if (e.value(2).trimmed().compare(QLatin1String("fillfactor"), Qt::CaseInsensitive) != 0)
        return 0;
    bool ok = false;
    const int valor = e.value(3).trimmed().toInt(&ok);
    return ok && valor >= 10 && valor <= 100 ? valor : 0;
}

// Faults of one column or index line, each as a text naming the line.
QStringList ComprobarLinea(const QString& linea, const TDefinicionTabla& tabla)
{
    // A column line reports its first fault only, while an index line reports each field the table
    // lacks. `tabla` must already hold all the table's columns, since index fields are looked up
    // in it.
    QStringList errores;
    const QStringList e = PartesDefinicion(linea);
    const QString tipo = TipoDeLineaCfg(linea);
    const auto error = [&](const QString& motivo) { errores << motivo + ": " + linea; };
    if (tipo == QLatin1String("C")) {
        const TColumnaDefinicion c = ColumnaDeLinea(e);
        bool numerico = false;
        // Called for its flag alone: the size has to be a whole number even for types such as
        // ftInteger.
        c.Tamano.toInt(&numerico);
        // Six parts reach as far as the size; the key mark after it may be missing.
        if (e.size() < 6 || c.Nombre.isEmpty())
            error("Línea de columna incompleta");
        else if (!TipoCampoTieneDefinicionSQL(c.TipoCampo))
            error("Tipo de campo sin definición SQL");
        else if (!numerico)
            error("Tamaño no numérico");
        else if (!e.value(6).trimmed().isEmpty() && !c.Clave)
            error("Marca de clave distinta de \"*\"");
    } else if (tipo == QLatin1String("I")) {
        const TIndiceDefinicion i = IndiceDeLinea(e);
        if (i.Nombre.isEmpty() || i.Campos.isEmpty())
            error("Línea de índice incompleta");
        for (const QString& campo : i.Campos)
            if (!tabla.Columna(campo))
                error("Campo de índice inexistente (" + campo + ")");
    } else if (tipo == QLatin1String("OPC")) {
        if (FactorRellenoDeLinea(e) == 0)
            error("Opción de almacenamiento desconocida o fuera de rango");
    } else if (tipo != QLatin1String("SQL") && !EsLineaCabeceraCfg(linea)) {
        error("Línea sin tipo C, I, SQL u OPC");
    }
    return errores;
}

} // namespace

// --- TDefinicionTabla ---------------------------------------------------------------------------

QStringList TDefinicionTabla::ClavePrimaria() const
{
    // The order is that of the column lines, so moving a line in the definition changes the order
    // of the key's fields. Empty when no column carries the mark.
    QStringList clave;
    for (const TColumnaDefinicion& c : Columnas)
        if (c.Clave)
            clave << c.NombreSQL;
    return clave;
}

// Accepts the name as written in the definition or as the database has it. The pointer goes into
// Columnas, so it holds only while this definition lives and its list is not changed.
const TColumnaDefinicion* TDefinicionTabla::Columna(const QString& nombre) const
{
    for (const TColumnaDefinicion& c : Columnas)
        if (c.Nombre.compare(nombre, Qt::CaseInsensitive) == 0 ||
            c.NombreSQL.compare(nombre, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// --- Structure lines ----------------------------------------------------------------------------

QString TablaDeLineaCfg(const QString& linea)
{
    // A header line may carry no "/" at all; a table name never holds "|".
    return linea.section(QLatin1Char('/'), 0, 0).section(QLatin1Char('|'), 0, 0);
}

// Compared exactly by the callers, so "c" is not a column line. For a header such as
// "T/Clientes|..." the answer starts with the description and matches no type.
QString TipoDeLineaCfg(const QString& linea) { return linea.section(QLatin1Char('/'), 1, 1); }

// A "|" anywhere makes a line a header, whatever its type, so column, index and SQL lines must not
// hold one.
bool EsLineaCabeceraCfg(const QString& linea) { return linea.contains(QLatin1Char('|')); }

// Files with CRLF or plain LF both read the same. A text that ends in a line break gives a last
// empty line, and an empty text gives one empty line, so callers have to cope with those.
QStringList LineasArchivoCfg(const QString& texto)
{
    QStringList lineas = texto.split(QLatin1Char('\n'));
    for (QString& linea : lineas)
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
    return lineas;
}

// "Año" becomes "A_o" and "Cod-Postal" becomes "CodPostal". The two rules exclude each other:
// hyphens are removed only from a name without "ñ".
QString NormalizarNombreCampoSQL(const QString& nombre)
{
    QString resultado = nombre;
    if (resultado.contains(QChar(0x00F1)))
        resultado.replace(QChar(0x00F1), QLatin1Char('_'));
    else
        resultado.remove(QLatin1Char('-'));
    return resultado;
}

// The comparison is case-sensitive, which is why both spellings of the small integer are listed.
bool TipoCampoTieneDefinicionSQL(const QString& tipoCampo)
{
    static const QStringList conDefinicion = {
        "ftString", "ftAnsiString", "ftWideString", "ftSmallint", "ftSmallInt", "ftInteger",
        "ftFloat",  "ftBCD",        "ftDateTime",   "ftAutoInc",  "ftBlob",     "ftMemo",
        "ftGraphic"};
    return conDefinicion.contains(tipoCampo);
}

// An unknown user type gives an empty text, and with it no column line at all.
QString TipoCampoDeTipoUsuario(const QString& tipoCampoUsuario)
{
    static const QList<QPair<QString, QString>> tipos = {{"Alfanumerico", "ftString"},
                                                         {"Numerico", "ftFloat"},
                                                         {"Entero", "ftInteger"},
                                                         {"Fecha", "ftDateTime"},
                                                         {"Texto", "ftMemo"}};
    for (const auto& [usuario, campo] : tipos)
        if (usuario == tipoCampoUsuario)
            return campo;
    return {};
}

QString LineaCampoUsuario(const QString& nombreTabla, const TCampoUsuario& campo)
{
    const QString tipo = TipoCampoDeTipoUsuario(campo.TipoCampo);
    if (tipo.isEmpty())
        return {};
    // The order is raised by 1000: field Color of order 3, type Alfanumerico and length 20 gives
    // "T/C/1003/Color/ftString/20/". The closing "/" leaves the key mark empty, so a user field is
    // not part of the primary key.
    return nombreTabla + "/C/" + QString::number(campo.OrdenCampo + 1000) + "/" +
           campo.NombreCampo + "/" + tipo + "/" + campo.LongitudCampo + "/";
}

// --- Assembling ---------------------------------------------------------------------------------

namespace {

// What the assembled text depends on: each file's path, size and time of change (the areas'
// files as the folder lists them now). A file edited, added or removed changes it.
QByteArray SelloArchivosCfg(const QString& principal, const QString& especial,
                            const QString& complementarios)
{
    QStringList rutas{especial, principal};
    if (!principal.isEmpty())
        rutas << ArchivosTablasAreas(principal);
    rutas << complementarios.split(QLatin1Char(','));
    QByteArray sello;
    for (const QString& ruta : rutas) {
        const QFileInfo info(ruta);
        sello += ruta.toUtf8() + '|';
        // A file that is missing adds its path alone, so the seal changes when it appears.
        if (!ruta.isEmpty() && info.exists())
            sello += QByteArray::number(info.size()) + '|' +
                     QByteArray::number(info.lastModified().toMSecsSinceEpoch());
        sello += '\n';
    }
    return sello;
}

// Reads and joins the files; `completo` is false when the main file could not be read.
QString ArmarArchivoCfg(const QString& NombreArchivoCfg, const QString& NombreArchivoCfgEspecial,
                        const QString& NombresArchivosCfgComplementarios, bool& completo)
{
    // The order of joining sets the precedence: the special file comes before the main one, and
    // that before the areas, because the first run of a table wins. An unreadable main file gives
    // a warning, yet the rest is still joined.
    completo = true;
    QString resultado;
    QString texto;
    if (!NombreArchivoCfgEspecial.isEmpty() && CargarArchivo(NombreArchivoCfgEspecial, texto) &&
        !texto.isEmpty())
        resultado = texto;
    if (!NombreArchivoCfg.isEmpty()) {
        completo = CargarArchivo(NombreArchivoCfg, texto);
        if (!completo)
            MensajeAviso("No está disponible el archivo " + NombreArchivoCfg);
        else if (!texto.isEmpty())
            resultado += kCRLF + texto;
        // The line break put before each text keeps the last line of one file from running into
        // the first of the next when the former does not end in one.
        for (const QString& area : ArchivosTablasAreas(NombreArchivoCfg))
            if (CargarArchivo(area, texto) && !texto.isEmpty())
                resultado += kCRLF + texto;
    }
    // Splitting an empty list of names gives one empty name, skipped here; a missing complementary
    // file is passed over without a warning. Each file is merged on top of the result so far, so
    // the definitions of a later one come before those of an earlier one.
    for (const QString& nombre : NombresArchivosCfgComplementarios.split(QLatin1Char(','))) {
        if (nombre.isEmpty() || !QFileInfo::exists(nombre))
            continue;
        if (CargarArchivo(nombre, texto))
            resultado = FusionarArchivoCfgComplementario(resultado, texto);
    }
    return resultado;
}

} // namespace

// Every table made asks for the same files' text: it is read and joined again only when one
// of the files changed. A missing main file is not kept, so that each call warns of it.
QString GetArchivoCfg(const QString& NombreArchivoCfg, const QString& NombreArchivoCfgEspecial,
                      const QString& NombresArchivosCfgComplementarios)
{
    struct TArmado {
        QByteArray sello;
        QString texto;
    };
    static constexpr qsizetype kArmadosGuardados = 8;
    static QMutex mutex;
    static QHash<QString, TArmado> armados;
    const QString clave = NombreArchivoCfg + QLatin1Char('\n') + NombreArchivoCfgEspecial +
                          QLatin1Char('\n') + NombresArchivosCfgComplementarios;
    // The seal is taken before the files are read. If one changes during the reading, the text is
    // stored under the old seal and the next call reads again; taken afterwards, the seal could
    // vouch for an outdated text.
    const QByteArray sello =
        SelloArchivosCfg(NombreArchivoCfg, NombreArchivoCfgEspecial, NombresArchivosCfgComplementarios);
    {
        QMutexLocker lock(&mutex);
        const auto it = armados.constFind(clave);
        if (it != armados.constEnd() && it->sello == sello)
            return it->texto;
    }
    bool completo = false;
    const QString texto = ArmarArchivoCfg(NombreArchivoCfg, NombreArchivoCfgEspecial,
                                          NombresArchivosCfgComplementarios, completo);
    QMutexLocker lock(&mutex);
    // A run uses a few sets of files (the program one, tests a folder each): a handful kept,
    // not every folder ever read.
    if (completo && !armados.contains(clave) && armados.size() >= kArmadosGuardados)
        armados.clear();
    // Without the main file any earlier text of this set is dropped too. The partial text is still
    // returned to this caller.
    if (completo)
        armados.insert(clave, {sello, texto});
    else
        armados.remove(clave);
    return texto;
}

// The folder "areas" beside the main file. Sorting by name fixes the joining order, and so which
// file wins if two define the same table. With no such folder the list is empty.
QStringList ArchivosTablasAreas(const QString& NombreArchivoCfg)
{
    const QDir carpeta(QFileInfo(NombreArchivoCfg).absolutePath() + QStringLiteral("/areas"));
    QStringList archivos;
    for (const QString& nombre :
         carpeta.entryList({QStringLiteral("*.TXT")}, QDir::Files, QDir::Name))
        archivos << carpeta.filePath(nombre);
    return archivos;
}

// DATABASE.ESP goes in as the special file, whose tables replace those of DATABASE.TXT, and
// DATABASE.VRT as the complementary one, which can also add lines to them.
QString GetArchivoCfgEstandar(const QString& carpeta)
{
    return GetArchivoCfg(ArchivoEnCarpeta(carpeta, "DATABASE.TXT"),
                         ArchivoEnCarpeta(carpeta, "DATABASE.ESP"),
                         ArchivoEnCarpeta(carpeta, "DATABASE.VRT"));
}

// C is the text so far and K the complementary file. Lines before any title count as new
// definitions. New tables are put in front whole; for complementary ones a block is made with the
// lines of C followed by the added ones, and that block goes in front of everything.
QString FusionarArchivoCfgComplementario(const QString& C, const QString& K)
{
    QString resultado = C;
    QString nuevas;
    QString complementarias;
    bool enNuevas = true;
    for (const QString& linea : LineasArchivoCfg(K)) {
        if (linea.isEmpty())
            continue;
        if (linea == kSeccionNuevas || linea == kSeccionComplementarias)
            enNuevas = linea == kSeccionNuevas;
        else
            (enNuevas ? nuevas : complementarias) += linea + kCRLF;
    }
    // Placed first, a table's new lines are its first run and replace its earlier definition.
    if (!nuevas.isEmpty())
        resultado = nuevas + kCRLF + kCRLF + resultado;
    if (complementarias.isEmpty())
        return resultado;
    QString bloque;
    // Only tables with a header line among the complementary lines are found here. Going part by
    // part keeps like lines together: base columns 1 and 2, added column 3, then the base indexes
    // and the added ones.
    for (const QString& tabla : GetTablasArchivoCfg(complementarias)) {
        for (const QString& parte : {QStringLiteral("Campos"), QStringLiteral("Indices"),
                                    QStringLiteral("SQL"), QStringLiteral("Opciones")})
            bloque += GetScriptCfgTabla(tabla, C, parte) +
                      GetScriptCfgTabla(tabla, complementarias, parte) + kCRLF;
    }
    // Every part adds a line break of its own, which leaves blank lines. They have to go, because
    // a blank line ends a table's run: the indexes after it would no longer belong to the table.
    bloque = ReemplazarTodo(kCRLF + kCRLF, kCRLF, bloque);
    if (bloque.startsWith(kCRLF))
        bloque.remove(0, kCRLF.size());
    return bloque + resultado;
}

// --- Questions ----------------------------------------------------------------------------------

QString DescripcionTablaArchivoCfg(const QString& NombreTabla, const QString& strArchivoCfg)
{
    // "CLIENTES/Clientes y contactos|..." answers "Clientes y contactos". The first header of the
    // table decides, and one without "/" before the "|" answers an empty text.
    for (const QString& linea : LineasArchivoCfg(strArchivoCfg)) {
        if (!EsLineaCabeceraCfg(linea) ||
            TablaDeLineaCfg(linea).compare(NombreTabla, Qt::CaseInsensitive) != 0)
            continue;
        const QString cabecera = linea.section(QLatin1Char('|'), 0, 0);
        return cabecera.contains(QLatin1Char('/'))
                   ? cabecera.section(QLatin1Char('/'), 1).trimmed()
                   : QString();
    }
    return {};
}

// A table without a header line is not listed. When a name is repeated in any capitals, its first
// header counts, both for the spelling and for the text after the "|".
QStringList GetTablasArchivoCfg(const QString& strArchivoCfg, const QString& Opciones)
{
    QStringList nombres;
    QStringList fechas;
    for (const QString& linea : LineasArchivoCfg(strArchivoCfg)) {
        if (!EsLineaCabeceraCfg(linea))
            continue;
        const QString nombre = TablaDeLineaCfg(linea);
        if (nombre.isEmpty() || nombres.contains(nombre, Qt::CaseInsensitive))
            continue;
        nombres << nombre;
        fechas << linea.section(QLatin1Char('|'), 1, 1);
    }
    // Positions are sorted instead of names, so that each name keeps its entry in `fechas`.
    QList<int> orden(nombres.size());
    std::iota(orden.begin(), orden.end(), 0);
    std::sort(orden.begin(), orden.end(), [&](int a, int b) {
        return nombres[a].compare(nombres[b], Qt::CaseInsensitive) < 0;
    });
    const bool conFecha = Opciones.contains(QLatin1String("IncluirFecha"));
    QStringList resultado;
    for (int i : orden)
        resultado << (conFecha ? nombres[i] + "|" + fechas[i] : nombres[i]);
    return resultado;
}

QStringList GetTablasFromArchivoCfg(const QString& carpeta, const QString& Opciones)
{
    const QStringList tablas = GetTablasArchivoCfg(GetArchivoCfgEstandar(carpeta));
    const bool excluir = Opciones == QLatin1String("ExcluirTablasBDGeneral");
    const bool soloGeneral = Opciones == QLatin1String("IncluirSoloTablasBDGeneral");
    if (!excluir && !soloGeneral)
        return tablas;
    QStringList resultado;
    // One comparison serves both options: with soloGeneral true it keeps the general database's
    // tables, and with it false, the others.
    for (const QString& tabla : tablas)
        if (EsTablaBaseDatosGeneral(tabla) == soloGeneral)
            resultado << tabla;
    return resultado;
}

// The name must match in capitals too, unlike in LeerDefinicionTabla. Parts come out in the order
// below whatever the order in Opciones, and the header line is not among them.
QString GetScriptCfgTabla(const QString& NombreTabla, const QString& strArchivoCfg,
                          const QString& Opciones, const QList<TCampoUsuario>& camposUsuario)
{
    const QStringList serie =
        PrimeraSerie(LineasArchivoCfg(strArchivoCfg), NombreTabla, Qt::CaseSensitive);
    QStringList lineas;
    if (ParteDeseada(Opciones, QStringLiteral("Campos")))
        lineas << LineasDeTipo(serie, QStringLiteral("C"));
    if (ParteDeseada(Opciones, QStringLiteral("CamposUsuario")))
        lineas << LineasCamposUsuario(NombreTabla, camposUsuario);
    if (ParteDeseada(Opciones, QStringLiteral("Indices")))
        lineas << LineasDeTipo(serie, QStringLiteral("I"));
    if (ParteDeseada(Opciones, QStringLiteral("SQL")))
        lineas << LineasDeTipo(serie, QStringLiteral("SQL"));
    if (ParteDeseada(Opciones, QStringLiteral("Opciones")))
        lineas << LineasDeTipo(serie, QStringLiteral("OPC"));
    return UnirConCRLF(lineas);
}

// Names come as the definition writes them, not in their SQL form. With IncluirTipo a column reads
// "Codigo/ftInteger".
QStringList GetCamposTablaFromScript(const QString& NombreTabla, const QString& Script,
                                     const QString& Opciones)
{
    const bool conTipo = Opciones.contains(QLatin1String("IncluirTipo"));
    QStringList campos;
    for (const QString& linea : LineasArchivoCfg(Script)) {
        if (TablaDeLineaCfg(linea) != NombreTabla || TipoDeLineaCfg(linea) != QLatin1String("C"))
            continue;
        const QStringList e = PartesDefinicion(linea);
        campos << (conTipo ? e.value(3) + "/" + e.value(4) : e.value(3));
    }
    return campos;
}

QStringList GetCamposTablaFromArchivoCfg(const QString& carpeta, const QString& NombreTabla,
                                         const QString& Opciones)
{
    // No user fields are passed, so the answer holds the columns of the definition files alone.
    const QString script = GetScriptCfgTabla(NombreTabla, GetArchivoCfgEstandar(carpeta));
    return GetCamposTablaFromScript(NombreTabla, script, Opciones);
}

QString GetScriptCampo(const QString& carpeta, const QString& NombreTabla,
                       const QString& NombreCampo, const QString& Opciones,
                       const QList<TCampoUsuario>& camposUsuario)
{
    const QString script =
        GetScriptCfgTabla(NombreTabla, GetArchivoCfgEstandar(carpeta), {}, camposUsuario);
    // The slashes make the whole name match, so "Cod" does not find "Codigo". Column lines come
    // first in the script, so a column is found before an index of the same name.
    for (const QString& linea : LineasArchivoCfg(script)) {
        if (!linea.contains("/" + NombreCampo + "/"))
            continue;
        return Opciones.contains(QLatin1String("TipoCampo")) ? PartesDefinicion(linea).value(4) : linea;
    }
    return {};
}

// --- Structures ---------------------------------------------------------------------------------

TDefinicionTabla DefinicionDeLineas(const QString& nombreTabla, const QStringList& lineas)
{
    // The table name inside the lines is not checked: the caller passes those of a single table.
    // Headers and unknown types are skipped, and of several valid option lines the last one
    // counts.
    TDefinicionTabla definicion;
    definicion.Nombre = nombreTabla;
    for (const QString& linea : lineas) {
        const QString tipo = TipoDeLineaCfg(linea);
        if (tipo == QLatin1String("C"))
            definicion.Columnas << ColumnaDeLinea(PartesDefinicion(linea));
        else if (tipo == QLatin1String("I"))
            definicion.Indices << IndiceDeLinea(PartesDefinicion(linea));
        else if (tipo == QLatin1String("SQL"))
            definicion.SentenciasSQL << linea.section(QLatin1Char('/'), 2);
        else if (tipo == QLatin1String("OPC") && FactorRellenoDeLinea(PartesDefinicion(linea)) != 0)
            definicion.FactorRelleno = FactorRellenoDeLinea(PartesDefinicion(linea));
    }
    return definicion;
}

TDefinicionTabla LeerDefinicionTabla(const QString& nombreTabla, const QString& strArchivoCfg,
                                     const QList<TCampoUsuario>& camposUsuario)
{
    // A table that is not defined gives a definition with its name and no columns, which callers
    // tell apart with Existe().
    const QStringList serie = PrimeraSerieSinMayusculas(strArchivoCfg, nombreTabla);
    if (serie.isEmpty())
        return DefinicionDeLineas(nombreTabla, {});
    // The block keeps the spelling of the definition, whatever the caller wrote.
    const QString nombre = TablaDeLineaCfg(serie.first());
    // User columns go after the table's own and before the indexes. CAMPOUSR gets none, even if
    // the list names it.
    QStringList lineas = LineasDeTipo(serie, QStringLiteral("C"));
    if (nombre.compare(QLatin1String("CAMPOUSR"), Qt::CaseInsensitive) != 0)
        lineas << LineasCamposUsuario(nombre, camposUsuario);
    lineas << LineasDeTipo(serie, QStringLiteral("I"))
           << LineasDeTipo(serie, QStringLiteral("SQL"))
           << LineasDeTipo(serie, QStringLiteral("OPC"));
    return DefinicionDeLineas(nombre, lineas);
}

// The words may stand anywhere in the text, whereas InstanciaDeclaracionTablaTemporal wants them
// at the start of the first line.
bool EsDeclaracionTablaTemporal(const QString& texto)
{
    return texto.contains(QLatin1String("Tabla Temporal"));
}

int InstanciaDeclaracionTablaTemporal(const QString& texto)
{
    // The title is the text's first line, as LineasArchivoCfg splits it.
    const qsizetype fin = texto.indexOf(QLatin1Char('\n'));
    // Views look at the title without copying or splitting the rest. "Tabla Temporal 3" gives 3; a
    // title with no number, or with something else after the words, gives 0.
    QStringView titulo = fin < 0 ? QStringView(texto) : QStringView(texto).first(fin);
    if (titulo.endsWith(QLatin1Char('\r')))
        titulo.chop(1);
    const QLatin1String prefijo("Tabla Temporal ");
    if (!titulo.startsWith(prefijo))
        return 0;
    bool ok = false;
    const int n = titulo.mid(prefijo.size()).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The title is taken off before the lines are read, and the definition is left without a name,
// since the title gives only the instance.
TDeclaracionTablaTemporal LeerDeclaracionTablaTemporal(const QString& texto)
{
    QStringList lineas = LineasArchivoCfg(texto);
    TDeclaracionTablaTemporal declaracion;
    declaracion.Instancia = InstanciaDeclaracionTablaTemporal(texto);
    if (!lineas.isEmpty())
        lineas.removeFirst();
    declaracion.Definicion = DefinicionDeLineas({}, lineas);
    return declaracion;
}

// Finds the blocks first and then checks each table's first run, the one the readers use. An empty
// list means that no fault was found.
QStringList ComprobarArchivoCfg(const QString& strArchivoCfg)
{
    QStringList errores;
    const QStringList lineas = LineasArchivoCfg(strArchivoCfg);
    QStringList vistas;
    QStringList conCabecera;
    QString anterior;
    for (const QString& linea : lineas) {
        const QString tabla = TablaDeLineaCfg(linea);
        // A blank line clears `anterior`, so a table that goes on after one is reported as a
        // second block, in keeping with PrimeraSerie, which stops there.
        if (linea.trimmed().isEmpty() || tabla == anterior) {
            anterior = linea.trimmed().isEmpty() ? QString() : tabla;
            continue;
        }
        anterior = tabla;
        if (vistas.contains(tabla, Qt::CaseInsensitive))
            errores << "Tabla en dos bloques (el segundo se ignora): " + tabla;
        else
            vistas << tabla;
    }
    // Headers are gathered from the whole text, so one in a later block is enough for its table.
    for (const QString& linea : lineas)
        if (EsLineaCabeceraCfg(linea))
            conCabecera << TablaDeLineaCfg(linea);
    for (const QString& tabla : vistas) {
        if (!conCabecera.contains(tabla, Qt::CaseInsensitive))
            errores << "Tabla sin línea de cabecera: " + tabla;
        // The definition is built from the full run before its lines are checked, so an index line
        // may come before the columns it names.
        const QStringList serie = PrimeraSerie(lineas, tabla, Qt::CaseInsensitive);
        const TDefinicionTabla definicion = DefinicionDeLineas(tabla, serie);
        if (!definicion.Existe())
            errores << "Tabla sin columnas: " + tabla;
        for (const QString& linea : serie)
            errores << ComprobarLinea(linea, definicion);
    }
    return errores;
}
