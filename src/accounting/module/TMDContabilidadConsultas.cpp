// Look-ups over the chart of accounts and the journal, the checks between the account groups of
// the accounting reports and the chart, and the printing of memory documents.
#include "accounting/module/TMDContabilidad.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/ArchivosTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

namespace
{

// The answer of a look-up whose statement failed, as the SQL service words it.
QString TextoFallo(const TSqlResult& r)
{
    // A failure travels in the same QString as a real answer, so a caller can tell it from an
    // account code, a title or a list only by this prefix.
    return QStringLiteral("Error. ") + r.error;
}

// The elements of a report line's groups: split by ",", up to the first empty one, each without
// its first "-" and without brackets.
QStringList ElementosAgrupacion(const QString& DatosAgrupacion)
{
    QStringList elementos;
    // For example "-[430],431,,572" gives "430" and "431": the empty third element ends the
    // reading, so 572 is never reached. An empty text splits into one empty element and so gives
    // an empty list.
    for (QString e : DatosAgrupacion.split(QLatin1Char(','))) {
        if (e.isEmpty())
            break;
        const qsizetype guion = e.indexOf(QLatin1Char('-'));
        // Only the first hyphen goes, wherever it stands in the element; a second one stays as
        // part of the code.
        if (guion >= 0)
            e.remove(guion, 1);
        e.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        elementos << e;
    }
    return elementos;
}

// Codes compare as the database compares them: without regard to case.
QString Clave(const QString& Codigo)
{
    // Both sides of a comparison must pass through here: the sets and the sorted account list of
    // the group checks hold folded codes, and a raw code would miss them.
    return Codigo.toCaseFolded();
}

QString ParInforme(int Informe, const QString& Grupo)
{
    // Report 12 and group "43A" give "12=43a". The number holds no "=", so the first one always
    // ends it and two different pairs cannot share a key.
    return QString::number(Informe) + QLatin1Char('=') + Clave(Grupo);
}

// Removes the first marker from Marca to the first ">" among the 100 characters that start at
// it; false when there is none to remove.
bool QuitarMarcaNota(QString& Texto, const QString& Marca)
{
    const qsizetype inicio = Texto.indexOf(Marca);
    if (inicio < 0)
        return false;
    const qsizetype fin = Texto.indexOf(QLatin1Char('>'), inicio);
    // The ">" may stand at most 99 characters after the start, so at most 100 characters are
    // removed. With the marker at 10, a ">" at 109 is accepted and one at 110 leaves the text
    // untouched.
    if (fin < 0 || fin >= inicio + 100)
        return false;
    Texto.remove(inicio, fin - inicio + 1);
    return true;
}

// A value as RTF source text: the characters RTF gives a meaning escaped, line breaks as
// paragraphs and everything outside ASCII as a Unicode character.
QString TextoRTF(const QString& Valor)
{
    QString rtf;
    for (const QChar c : Valor) {
        // Works on UTF-16 units, so a character beyond the basic plane is written as two
        // consecutive Unicode escapes, one for each surrogate.
        const char16_t u = c.unicode();
        // The order matters: the three RTF characters are also below 0x80 and would otherwise be
        // copied bare. A carriage return is dropped, so a CR LF pair gives one paragraph. RTF
        // takes the Unicode number as signed 16 bits, hence the qint16: "ñ" is written with 241
        // and U+FFFD with -3, the "?" being what a reader without Unicode shows.
        if (u == u'\\' || u == u'{' || u == u'}')
            rtf += QLatin1Char('\\') + c;
        else if (u == u'\n')
            rtf += QStringLiteral("\\par ");
        else if (u == u'\r')
            continue;
        else if (u == u'\t')
            rtf += QStringLiteral("\\tab ");
        else if (u < 0x80)
            rtf += c;
        else
            rtf += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return rtf;
}

} // namespace

// Brings an account code to the full length of the chart. With nine digits, "430" is filled on the
// right to "430000000", and "43*1" becomes "430000001" because the asterisk opens up into the
// missing zeros. An empty code becomes all zeros.
QString TMDContabilidad::NormalizarCuentaContable(const QString& CodigoCuenta) const
{
    const qsizetype faltan = DigitosCuentas() - CodigoCuenta.size();
    const qsizetype asterisco = CodigoCuenta.indexOf(QLatin1Char('*'));
    // The asterisk itself takes up one place, so it is replaced by one zero more than are missing:
    // "43*1" lacks five and gets six. A code of full length with an asterisk gets a single zero,
    // while a longer one comes back unchanged.
    if (asterisco >= 0 && faltan + 1 > 0)
        return QString(CodigoCuenta).replace(asterisco, 1, QString(faltan + 1, QLatin1Char('0')));
    return faltan > 0 ? CodigoCuenta + QString(faltan, QLatin1Char('0')) : CodigoCuenta;
}

bool TMDContabilidad::EsDocumentoAuxCobroPago(const QString& NumeroDocumento)
{
    // Three slashes are the least that qualify: "2024/15/1/2" does, "2024/15/1" does not.
    return NumeroDocumento.count(QLatin1Char('/')) > 2;
}

// Finds the account of an entry's line by the function of its concept, named in Indicio as
// "Funcion=IVA Compras 1". An Indicio without "Funcion=" gets an empty answer and no query is
// made.
QString TMDContabilidad::GetCuentaEnAsiento(int Ejercicio, int NumeroAsiento,
                                            const QString& Indicio) const
{
    if (!Indicio.contains(QLatin1String("Funcion=")))
        return {};
    // Takes the text between the first and the second "=", so the function name itself cannot
    // contain that sign.
    const QString funcion = Indicio.section(QLatin1Char('='), 1, 1);
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT MIN(A.CodigoCuenta) FROM ") + Tabla(QStringLiteral("APUNTE")) +
            QStringLiteral(" A JOIN ") + Tabla(QStringLiteral("CONCEPTO")) +
            QStringLiteral(" C ON A.CodigoConcepto = C.Codigo WHERE A.Ejercicio = ?"
                           " AND A.NumeroAsiento = ? AND C.Funcion = ?"),
        {Ejercicio, NumeroAsiento, funcion});
    if (!r.ok)
        return TextoFallo(r);
    // MIN without GROUP BY returns one row even when no line matches, and its NULL turns into an
    // empty string. With several matching lines the lowest account code is the answer.
    return r.rows.isEmpty() ? QString() : r.rows[0].value(0).toString();
}

QString TMDContabilidad::GetTituloCuenta(const QString& CodigoCuenta) const
{
    if (CodigoCuenta.isEmpty())
        return {};
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT Titulo FROM ") +
                                      Tabla(QStringLiteral("CUENTA")) +
                                      QStringLiteral(" WHERE Codigo = ?"),
                                  {CodigoCuenta});
    if (!r.ok)
        return TextoFallo(r);
    // An unknown code and an account with an empty title both give an empty string.
    return r.rows.isEmpty() ? QString() : r.rows[0].value(0).toString();
}

// Gives the type of an entry, with ",Compras" or ",Ventas" added according to the concept of its
// first line. Unlike the look-ups of accounts and titles, a failed statement gives an empty string
// here and not an error text.
QString TMDContabilidad::GetTipoAsiento(int Ejercicio, int NumeroAsiento) const
{
    const QVariantList clave{Ejercicio, NumeroAsiento};
    const TSqlResult contra = Ejecutar(QStringLiteral("SELECT TOP 1 NumeroApunte FROM ") + Tabla(QStringLiteral("APUNTE")) +
                                           QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ?"
                                                          " AND Descripcion LIKE ?"),
                                       clave + QVariantList{QStringLiteral("$Contraasiento:%")});
    if (!contra.ok)
        return {};
    // Checked before anything else: one line whose description begins with the marker decides the
    // answer, whatever type the header holds.
    if (!contra.rows.isEmpty())
        return QStringLiteral("Contraasiento");
    const TSqlResult cabecera = Ejecutar(QStringLiteral("SELECT Tipo FROM ") + Tabla(QStringLiteral("ASIENTO")) +
                                             QStringLiteral(" WHERE Ejercicio = ? AND Numero = ?"),
                                         clave);
    // The first line in line order, so that the same entry always gives the same answer.
    const TSqlResult funcion = Ejecutar(
        QStringLiteral("SELECT TOP 1 C.Funcion FROM ") + Tabla(QStringLiteral("APUNTE")) + QStringLiteral(" A JOIN ") +
            Tabla(QStringLiteral("CONCEPTO")) +
            QStringLiteral(" C ON A.CodigoConcepto = C.Codigo WHERE A.Ejercicio = ? AND A.NumeroAsiento = ?"
                           " ORDER BY A.Ejercicio, A.NumeroAsiento, A.NumeroApunte"),
        clave);
    if (!cabecera.ok || !funcion.ok)
        return {};
    QString tipo = cabecera.rows.isEmpty() ? QString() : TextoValorRecortado(cabecera.rows[0][0]);
    const QString f = funcion.rows.isEmpty() ? QString() : TextoValorRecortado(funcion.rows[0][0]);
    // Purchases are tested first, so a function that names both counts as a purchase. A header
    // type "X" with the function "IVA Compras 1" gives "X,Compras"; any other function leaves the
    // type as it is.
    if (f == QLatin1String("Proveedores Varios") || f.contains(QLatin1String("Compras")))
        tipo += QStringLiteral(",Compras");
    else if (f == QLatin1String("Clientes Varios") || f.contains(QLatin1String("Ventas")))
        tipo += QStringLiteral(",Ventas");
    return tipo;
}

// Lists the titles of the accounts that an entry uses under the concept function Tipo, cut to
// Caracteres characters. Lines titled "Beta", "Alfa" and "Beta" give "Alfa, Beta", and with a
// limit of 4 just "Alfa".
QString TMDContabilidad::GetDescripcionOperacion(int Ejercicio, int NumeroAsiento, const QString& Tipo,
                                                 int Caracteres) const
{
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT CU.Titulo FROM ") + Tabla(QStringLiteral("APUNTE")) + QStringLiteral(" A JOIN ") +
            Tabla(QStringLiteral("CONCEPTO")) + QStringLiteral(" C ON A.CodigoConcepto = C.Codigo JOIN ") +
            Tabla(QStringLiteral("CUENTA")) +
            QStringLiteral(" CU ON A.CodigoCuenta = CU.Codigo WHERE A.Ejercicio = ? AND A.NumeroAsiento = ?"
                           " AND C.Funcion = ?"),
        {Ejercicio, NumeroAsiento, Tipo});
    if (!r.ok)
        return {};
    QStringList titulos;
    for (const auto& fila : r.rows) {
        const QString titulo = TextoValorRecortado(fila[0]);
        if (!titulo.isEmpty())
            titulos << titulo;
    }
    titulos.removeDuplicates();
    // Sorted here, not by the engine, so both engines give the same order.
    titulos.sort();
    // QString::left returns the whole text for a negative length; the lower bound of 0 makes a
    // negative limit give an empty text instead.
    return titulos.join(QStringLiteral(", ")).left(std::max(0, Caracteres));
}

// Goes from a collection or payment document to its invoice in the matching book and from there to
// the journal line that the invoice points to, whose destination it returns. Unknown types, an
// unreadable number, a failed query and a missing row all give an empty string.
QString TMDContabilidad::DestinoDeDocumento(const QString& TipoDocumento, const QString& NumeroDocumento,
                                            const QString& TipoDestino) const
{
    // The book and the column are chosen here from fixed names, never taken from the caller.
    const QString libro = TipoDocumento == QLatin1String("Cobro")  ? QStringLiteral("EMITIDA")
                          : TipoDocumento == QLatin1String("Pago") ? QStringLiteral("RECIBIDA")
                                                                   : QString();
    const QString columna = TipoDestino == QLatin1String("Destino")    ? QStringLiteral("Destino")
                            : TipoDestino == QLatin1String("Destino2") ? QStringLiteral("Destino2")
                                                                       : QString();
    int ejercicio = 0, numero = 0;
    // The names are checked before the number is parsed, and the statement is built only when all
    // three are good; an empty book or column would leave broken SQL.
    if (libro.isEmpty() || columna.isEmpty() || !EjercicioYNumeroDocumento(NumeroDocumento, ejercicio, numero))
        return {};
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT TOP 1 a.") + columna + QStringLiteral(" FROM ") + Tabla(QStringLiteral("APUNTE")) +
            QStringLiteral(" a JOIN ") + Tabla(libro) +
            QStringLiteral(" e ON e.Ejercicio = a.Ejercicio AND e.NumeroAsiento = a.NumeroAsiento"
                           " AND e.NumeroApunte = a.NumeroApunte WHERE e.Ejercicio = ? AND e.NumeroDocumento = ?"),
        {ejercicio, numero});
    return r.ok && !r.rows.isEmpty() ? TextoValorRecortado(r.rows[0][0]) : QString();
}

QString TMDContabilidad::GetTituloCampoDestino(const QString& TipoDestino) const
{
    // Four kinds share two configured titles: the plain and the accounting variant of each
    // destination read the same parameter. They differ only in the default used when that
    // parameter is empty.
    const bool segundo = TipoDestino == QLatin1String("Destino2") ||
                         TipoDestino == QLatin1String("DestinoContable2");
    QString titulo = ParametroTexto(segundo ? QStringLiteral("TituloCampoDestino2")
                                            : QStringLiteral("TituloCampoDestino"));
    if (titulo.isEmpty())
        titulo = TipoDestino == QLatin1String("Destino2")           ? QStringLiteral("Destino 2")
                 : TipoDestino == QLatin1String("DestinoContable2") ? QStringLiteral("Destino Contable 2")
                 : TipoDestino == QLatin1String("DestinoContable")  ? QStringLiteral("Destino Contable")
                                                                     : QStringLiteral("Destino");
    // Configured and default titles alike go through the translation; without a data module the
    // title is returned untranslated.
    return ModuloDatos ? ModuloDatos->GetMsgIdioma(titulo) : titulo;
}

// The report lines of the range, the reports' own groups (report "=" group, from every report)
// and the chart's codes, each read once; the checks then run in memory. "" or the failure text.
QString TMDContabilidad::LeerGruposInformes(int DesdeInforme, int HastaInforme,
                                            TGruposInformes& Grupos) const
{
    const int digitos = DigitosCuentas();
    const TSqlResult lineas = Ejecutar(
        QStringLiteral("SELECT NumeroInforme, DatosAgrupacion FROM ") + Tabla(QStringLiteral("LINFORC")) +
            QStringLiteral(" WHERE NumeroInforme >= ? AND NumeroInforme <= ?"
                           " ORDER BY NumeroInforme, CodigoAgrupacion"),
        {DesdeInforme, HastaInforme});
    // On a failure Grupos may be left partly filled, so a caller must look at the returned text
    // before using it.
    if (!lineas.ok)
        return TextoFallo(lineas);
    for (const QVariantList& fila : lineas.rows)
        Grupos.Lineas.append({fila.value(0).toInt(), ElementosAgrupacion(fila.value(1).toString())});
    // Codes of full length are detail accounts, so only shorter ones count as a report's own
    // groups.
    const TSqlResult propios = Ejecutar(
        QStringLiteral("SELECT DISTINCT NumeroInforme, CodigoAgrupacion FROM ") +
            Tabla(QStringLiteral("LINFORC")) + QStringLiteral(" WHERE LEN(CodigoAgrupacion) < ?"),
        {digitos});
    if (!propios.ok)
        return TextoFallo(propios);
    for (const QVariantList& fila : propios.rows)
        Grupos.Propios.insert(ParInforme(fila.value(0).toInt(), fila.value(1).toString()));
    const TSqlResult cuentas = Ejecutar(QStringLiteral("SELECT Codigo FROM ") +
                                        Tabla(QStringLiteral("CUENTA")) +
                                        QStringLiteral(" ORDER BY Codigo"));
    if (!cuentas.ok)
        return TextoFallo(cuentas);
    for (const QVariantList& fila : cuentas.rows) {
        const QString codigo = fila.value(0).toString();
        Grupos.Codigos.insert(Clave(codigo));
        // Length decides the role: full length is a detail account, shorter is a group, and a
        // longer code is known only to Codigos. Groups keep their spelling and the query's order
        // because they are printed, whereas accounts are folded because they are only searched.
        if (codigo.size() == digitos)
            Grupos.Cuentas << Clave(codigo);
        else if (codigo.size() < digitos)
            Grupos.GruposPlan << codigo;
    }
    // The database sorts by its collation and the keys were folded afterwards, so the list is
    // sorted again in QString order, which the binary search over it relies on.
    std::sort(Grupos.Cuentas.begin(), Grupos.Cuentas.end());
    return {};
}

QString TMDContabilidad::GetListaGruposInformesNoDefinidosEnPC(int DesdeInforme,
                                                               int HastaInforme) const
{
    TGruposInformes g;
    if (const QString fallo = LeerGruposInformes(DesdeInforme, HastaInforme, g); !fallo.isEmpty())
        return fallo;
    const int digitos = DigitosCuentas();
    // A group the reports add up, missing from the chart, with detail accounts under it.
    const auto conCuentasDebajo = [&g](const QString& Grupo) {
        // Codes that begin with the prefix sort at or after it and stand together, so looking at
        // the first account not below it is enough. With accounts 430000001 and 431000000, "43"
        // finds the first and is true; "44" reaches the end and is false.
        const QString prefijo = Clave(Grupo);
        const auto it = std::lower_bound(g.Cuentas.cbegin(), g.Cuentas.cend(), prefijo);
        return it != g.Cuentas.cend() && it->startsWith(prefijo);
    };
    // One group per line, in report order; a group used by several report lines appears once for
    // each use. An empty result means nothing is missing.
    QString lista;
    for (const auto& [informe, elementos] : std::as_const(g.Lineas))
        for (const QString& grupo : elementos)
            if (grupo.size() < digitos && !g.Propios.contains(ParInforme(informe, grupo)) &&
                !g.Codigos.contains(Clave(grupo)) && conCuentasDebajo(grupo))
                lista += grupo + kCRLF;
    return lista;
}

QString TMDContabilidad::GetListaGruposPCNoUtilizadosEnInformes(int DesdeInforme,
                                                                int HastaInforme) const
{
    TGruposInformes g;
    if (const QString fallo = LeerGruposInformes(DesdeInforme, HastaInforme, g); !fallo.isEmpty())
        return fallo;
    const int digitos = DigitosCuentas();
    // A report's own groups are left out because they refer to another line of that report and not
    // to the chart, so a chart group with the same code does not count as used through them.
    QSet<QString> usados;
    for (const auto& [informe, elementos] : std::as_const(g.Lineas))
        for (const QString& grupo : elementos)
            if (grupo.size() < digitos && !g.Propios.contains(ParInforme(informe, grupo)))
                usados.insert(Clave(grupo));
    QString lista;
    // The match is on the exact code: using "430" in a report does not mark its parent "43" as
    // used.
    for (const QString& grupo : std::as_const(g.GruposPlan))
        if (!usados.contains(Clave(grupo)))
            lista += grupo + kCRLF;
    return lista;
}

// Holds the one printing function of the whole program. It is returned by reference so that a
// caller can assign it, and it stays empty until somebody does, in which case printing a memory
// document ends in a warning.
std::function<bool(const QString& Documento)>& TMDContabilidad::ImpresionDocumentosRTF()
{
    static std::function<bool(const QString&)> impresion;
    return impresion;
}

// The document's own RTF source gets the values, so its layout stays as written; the filled
// copy lives in a folder of this call only and is deleted by its own name.
bool TMDContabilidad::ImprimirDocumentoMemoria(const QString& FullPathDocumento,
                                               const QString& Parametros) const
{
    try {
        QFile origen(FullPathDocumento);
        if (!origen.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                QStringLiteral("No es posible leer el documento %1").arg(FullPathDocumento).toStdString());
        // Latin-1 maps each byte to one character and back, so whatever is not replaced is written
        // out byte for byte. The inserted values are pure ASCII after TextoRTF and lose nothing
        // either.
        QString texto = QString::fromLatin1(origen.readAll());
        origen.close();
        // Each pass takes away one opening and one closing marker and keeps the text between them:
        // "<Nota:1>abc</Nota:1>" becomes "abc". A marker with no ">" within reach is not removed,
        // so the exit on a pass without changes prevents an endless loop.
        while (texto.contains(QLatin1String("<Nota:"))) {
            const bool apertura = QuitarMarcaNota(texto, QStringLiteral("<Nota:"));
            const bool cierre = QuitarMarcaNota(texto, QStringLiteral("</Nota:"));
            if (!apertura && !cierre)
                break;
        }
        for (const QString& linea : Parametros.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            const qsizetype igual = linea.indexOf(QLatin1Char('='));
            // Skips lines without "=" and lines with an empty name; QString::replace with an empty
            // search text would insert the value around every character of the document.
            if (igual <= 0)
                continue;
            // Replaces every occurrence of the name, with regard to case. Only the first "="
            // separates, so "TOTAL=a=b" inserts "a=b". The lines act one after another on the same
            // text, so a name that begins a longer one should come after it.
            texto.replace(linea.left(igual), TextoRTF(linea.mid(igual + 1)));
        }
        const QString carpetaPrivada = CarpetaTemporalPrivada();
        if (carpetaPrivada.isEmpty())
            throw std::runtime_error("No hay carpeta temporal privada");
        // The X characters are replaced to form a unique folder name. The object deletes the
        // folder when it goes out of scope, also when an exception leaves the block.
        QTemporaryDir carpeta(QDir(carpetaPrivada).filePath(QStringLiteral("memoria-XXXXXX")));
        if (!carpeta.isValid())
            throw std::runtime_error(carpeta.errorString().toStdString());
        const QString copia = carpeta.filePath(QFileInfo(FullPathDocumento).fileName());
        QFile destino(copia);
        // Writing is buffered, so a full disk may show only at the flush; without that check a
        // truncated copy could be printed.
        if (!destino.open(QIODevice::WriteOnly) || destino.write(texto.toLatin1()) < 0 ||
            !destino.flush())
            throw std::runtime_error(destino.errorString().toStdString());
        destino.close();
        const auto& imprimir = ImpresionDocumentosRTF();
        if (!imprimir)
            throw std::runtime_error("No hay impresión de documentos disponible");
        const bool impreso = imprimir(copia);
        // The copy goes as soon as the printing function returns, so that function must have
        // finished with the file by then. Its false result is passed on without a warning from
        // here.
        QFile::remove(copia);
        return impreso;
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("¡No es posible imprimir el documento! Motivo: ") +
                     QString::fromUtf8(e.what()));
        return false;
    }
}
