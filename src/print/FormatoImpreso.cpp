/*
 * Loads a print format and turns its text into section lists, system keys and the limits derived
 * from them. Load only fetches the row; the text takes effect when it is given to Parse, which
 * splits it, adds the watermark, runs each system line through Execute, copies the drivers and
 * then works out the line and label counts. The object is reused between formats, so values that
 * Parse does not reset survive into the next one.
 */
#include "print/FormatoImpreso.h"

#include "core/shell/startup/ConfiguracionInicio.h"

#include "core/data/module/TablasTemporales.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"
#include "print/EtiquetasFormato.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include <stdexcept>

namespace
{

const QString kTextoApaisado = QStringLiteral("Apaisado");

// The two whole numbers around the first "x" of a size such as "100x150".
bool LeerAnchoPorAlto(const QString& formato, int& ancho, int& alto)
{
    static const QRegularExpression patron(QStringLiteral("(\\d+)x(\\d+)"));
    const QRegularExpressionMatch m = patron.match(formato);
    if (!m.hasMatch())
        return false;
    ancho = m.captured(1).toInt();
    alto = m.captured(2).toInt();
    return true;
}

} // namespace

QSize TFormatoImpreso::TamanoPagina(const QString& formato)
{
    // A5 is 149 mm wide in the program's own format table.
    if (formato == QLatin1String("A4"))
        return {210, 297};
    if (formato == QLatin1String("A4-Apaisado"))
        return {297, 210};
    if (formato == QLatin1String("A5"))
        return {149, 210};
    if (formato == QLatin1String("A5-Apaisado"))
        return {210, 149};
    int ancho = 0, alto = 0;
    // The landscape word swaps the two numbers: "100x150-Apaisado" gives 150 wide by 100 high. A
    // value without a readable size falls back to 210 x 297, or 297 x 210 when it contains that
    // word.
    const bool leido = LeerAnchoPorAlto(formato, ancho, alto);
    if (formato.contains(kTextoApaisado))
        return leido ? QSize(alto, ancho) : QSize(297, 210);
    return leido ? QSize(ancho, alto) : QSize(210, 297);
}

TPapelImpresora TFormatoImpreso::PapelImpresora(const QString& formato)
{
    // A value matching none of the tests keeps TPapel::Actual. The "x" test comes last, so a text
    // that also contains "A4" or "A5" selects that standard paper and its numbers are not read.
    TPapelImpresora papel;
    if (formato.contains(QLatin1String("A4"))) {
        papel.Papel = TPapelImpresora::TPapel::A4;
    } else if (formato.contains(QLatin1String("A5"))) {
        papel.Papel = TPapelImpresora::TPapel::A5;
    } else if (formato.contains(QLatin1Char('x'))) {
        papel.Papel = TPapelImpresora::TPapel::Usuario;
        LeerAnchoPorAlto(formato, papel.AnchoMM, papel.AltoMM);
    }
    const int guion = formato.indexOf(QLatin1Char('-'));
    // The text after the first hyphen must be exactly the landscape word, as in "A4-Apaisado".
    papel.Apaisado = guion >= 0 && formato.mid(guion + 1) == kTextoApaisado;
    return papel;
}

bool TFormatoImpreso::Load(TSqlConnection& conexion, const QString& codigo,
                           const QString& codigoLlamador)
{
    static const QString sql = QStringLiteral(
        "SELECT Codigo, Descripcion, Modo, Formato, ImpresoraPorDefecto, ControlImpresion, "
        "TablaControlImpresion, Instrucciones FROM IMPRESO WHERE Codigo = ?");
    for (const QString& candidato : {codigo, codigoLlamador}) {
        const TSqlResult r = conexion.Execute(sql, {candidato});
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        if (r.rows.isEmpty())
            continue;
        // The indexes follow the column order of the SELECT, so both must change together.
        // TablaControlImpresion is assigned before ControlImpresion because the rule function
        // takes it as argument; the row's own value, f[5], is used only when no function is set.
        const auto& f = r.rows[0];
        Codigo = f[0].toString();
        Descripcion = f[1].toString();
        Modo = f[2].toString();
        Formato = f[3].toString();
        ImpresoraPorDefecto = f[4].toString();
        TablaControlImpresion = f[6].toString();
        ControlImpresion = ControlImpresionEfectivo
                               ? ControlImpresionEfectivo(TablaControlImpresion)
                               : f[5].toString();
        Instrucciones = f[7].toString();
        EsModoTexto = Modo == QLatin1String("Texto");
        Pagina = TamanoPagina(Formato);
        return true;
    }
    return false;
}

QString TFormatoImpreso::TituloTrabajo() const
{
    return Descripcion.isEmpty() ? QStringLiteral("Listado de Impreso ") + Codigo : Descripcion;
}

QString TFormatoImpreso::ValorClave(const QString& nombre) const
{
    return ValorDeLista(nombre, Instrucciones);
}

QChar TFormatoImpreso::DelimitadorAlternativo(const QString& instrucciones)
{
    // Code 0 is left out because PartirLinea takes a null delimiter to mean that none has been
    // chosen. A text that contains character 255 but not 254 yields 254; if all 255 codes occur,
    // 255 is returned anyway.
    for (int codigo = 255; codigo > 0; --codigo) {
        if (!instrucciones.contains(QChar(codigo)))
            return QChar(codigo);
    }
    return QChar(255);
}

TLineaFormato TFormatoImpreso::PartirLinea(const QString& linea) const
{
    // "Font=Arial;40;Plateado;Negrita" gives the key "Font" and four arguments. Only the first "="
    // separates, so later ones stay inside the arguments. A line without "=" is all key and has no
    // arguments, and Argumento then answers an empty text for any index from 0 up.
    TLineaFormato resultado;
    const int igual = linea.indexOf(QLatin1Char('='));
    if (igual < 0) {
        resultado.Clave = linea;
        return resultado;
    }
    resultado.Clave = linea.left(igual);
    // A "|" travels inside its argument as the alternative delimiter while the line is split.
    const QChar alt = DelimitadorStdAlt.isNull() ? QChar(255) : DelimitadorStdAlt;
    QString resto = linea.mid(igual + 1);
    resto.replace(QLatin1Char('|'), alt);
    for (QString arg : resto.split(QLatin1Char(';')))
        resultado.Argumentos << arg.replace(alt, QLatin1Char('|'));
    return resultado;
}

double TFormatoImpreso::LeerNumero(const QString& texto)
{
    bool ok = false;
    const double valor = QLocale().toDouble(texto.trimmed(), &ok);
    return ok ? valor : 0.0;
}

int TFormatoImpreso::LeerEntero(const QString& texto, int porDefecto)
{
    bool ok = false;
    // Only whole numbers are accepted: "4,5" is not cut to 4 but counts as unreadable and gives
    // porDefecto.
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? valor : porDefecto;
}

// Answers a pointer to the member list that the header opens, or null when the text is no known
// header. The comparison is exact, so a different case or a trailing blank does not match.
QStringList* TFormatoImpreso::Seccion(const QString& clave)
{
    if (clave == QLatin1String("[SISTEMA]"))
        return &InstrucSis;
    if (clave == QLatin1String("[CABECERA]"))
        return &InstrucCab;
    if (clave == QLatin1String("[LINEAS]"))
        return &InstrucLin;
    if (clave == QLatin1String("[PIESUMAYSIGUE]"))
        return &InstrucPieSumaYSigue;
    if (clave == QLatin1String("[PIE]"))
        return &InstrucPie;
    if (clave == QLatin1String("[PIEPAGINA]"))
        return &InstrucPiePag;
    return nullptr;
}

void TFormatoImpreso::Parse(const QString& instrucciones, const QString& marcaAgua, int paginaWidth)
{
    // Chosen before anything else because PartirLinea uses it, both for the watermark and for the
    // system lines further down.
    DelimitadorStdAlt = DelimitadorAlternativo(instrucciones);
    for (QStringList* s : {&InstrucSis, &InstrucCab, &InstrucLin, &InstrucPieSumaYSigue,
                           &InstrucPie, &InstrucPiePag})
        s->clear();
    CamposSuma.clear();

    QStringList* abierta = nullptr;
    QString texto = instrucciones;
    // With the carriage returns gone, a header line from a CRLF text can match exactly in Seccion.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& linea : texto.split(QLatin1Char('\n'))) {
        // Any other bracketed name leaves the open section as it is ("[LINEAS2]").
        if (QStringList* nueva = Seccion(linea.section(QLatin1Char('='), 0, 0)))
            abierta = nueva;
        // Lines before the first known header belong to no section and are dropped.
        if (!abierta)
            continue;
        // The header line is stored as well, so a section made of nothing but its header is not
        // empty and is enough to set TieneInstrucciones. A header that appears twice goes on
        // filling the same list.
        abierta->append(linea);
        const bool pie =
            abierta == &InstrucPieSumaYSigue || abierta == &InstrucPie || abierta == &InstrucPiePag;
        // The summed field is the fourth ";" piece of the line: "Suma=10;20;5;Importe" registers
        // "Importe". Repeated fields are kept, and those beyond MaxCamposSuma are ignored.
        if (pie && linea.startsWith(QLatin1String("Suma")) && CamposSuma.size() < MaxCamposSuma)
            CamposSuma.append(linea.section(QLatin1Char(';'), 3, 3));
    }

    // Done before TieneInstrucciones is worked out, so a watermark alone makes the format count as
    // having instructions.
    if (!marcaAgua.isEmpty() && marcaAgua != QLatin1String("Ninguna"))
        InsertarMarcaAgua(marcaAgua, paginaWidth);

    TieneInstrucciones =
        !(InstrucCab.isEmpty() && InstrucLin.isEmpty() && InstrucPieSumaYSigue.isEmpty() &&
          InstrucPie.isEmpty() && InstrucPiePag.isEmpty());

    // Execute appends to the driver, connection and group lists, so without this reset they would
    // keep the entries of the previous format.
    ReiniciarClavesSistema();
    for (const QString& linea : InstrucSis)
        Execute(linea);
    CopiarDriversAlternativos();

    // Whole division drops a partial line: from 100 to 250 with a height of 4 there is room for 37
    // lines. A height of 0 gives 0 instead of dividing by zero, and 9999 passes through unchanged.
    NumeroLineasMax = FinLineas == 9999  ? 9999
                      : AlturaLinea == 0 ? 0
                                         : (FinLineas - InicioLineas) / AlturaLinea;
    NumeroLineasMaxContinuo = FinLineasContinuo == 9999 ? 9999
                              : AlturaLinea == 0        ? 0
                                                 : (FinLineasContinuo - InicioLineas) / AlturaLinea;
    NumeroImpresosPorHoja = NumColumnasX * NumColumnasY;
    // Starts one past the number of labels on a sheet: 2 x 4 columns give 8 labels and a counter
    // of 9.
    ContadorImpresosPorHoja = NumeroImpresosPorHoja + 1;
}

void TFormatoImpreso::InsertarMarcaAgua(const QString& marcaAgua, int paginaWidth)
{
    // The system lines have not been executed yet, so the line area is read here directly.
    // Starting from 0 drops what an earlier format left. With lines from 100 to 240 the mark sits
    // at 170, or at 150 with TicketBAI, where 40 is taken off the height first.
    InicioLineas = 0;
    FinLineas = 0;
    bool ticketBai = false;
    for (const QString& linea : InstrucSis) {
        const TLineaFormato l = PartirLinea(linea);
        if (l.Clave == QLatin1String("InicioLineas"))
            InicioLineas = LeerEntero(l.Argumento(0));
        else if (l.Clave == QLatin1String("FinLineas"))
            FinLineas = LeerEntero(l.Argumento(0));
        else if (l.Clave == QLatin1String("Directiva") &&
                 l.Argumento(0).contains(QLatin1String("TicketBAI")))
            ticketBai = true;
    }
    // With the TicketBAI block the mark centres on the area above it.
    const int y = ticketBai ? InicioLineas + (FinLineas - InicioLineas - 40) / 2
                            : InicioLineas + (FinLineas - InicioLineas) / 2;
    // The last font line of the header is put back after the mark, so that the items that follow
    // are not drawn in its large bold font. A header without one gets an empty line instead.
    QString ultimaFuente;
    for (const QString& linea : InstrucCab) {
        if (linea.startsWith(QLatin1String("Font=")))
            ultimaFuente = linea;
    }
    // The mark's text is substituted last, so a "%1" inside it is not taken for a placeholder.
    const QStringList lineas{
        QStringLiteral("Font=Arial;40;Plateado;Negrita"),
        QStringLiteral("Text=0;%1;%2;%3;C").arg(y).arg(paginaWidth).arg(marcaAgua), ultimaFuente};
    // The lines go in just before the body marker, or at the end of the header when there is no
    // such line.
    int posicion = InstrucCab.indexOf(QStringLiteral("//Formato del Cuerpo"));
    if (posicion < 0)
        posicion = InstrucCab.size();
    for (int i = 0; i < lineas.size(); ++i)
        InstrucCab.insert(posicion + i, lineas[i]);
}

// InicioLineas, FinLineas and the continuous limit are left out on purpose of the carry-over
// between formats; a key added to Execute must be reset here unless it should carry over too.
void TFormatoImpreso::ReiniciarClavesSistema()
{
    MargenX = MargenY = 0;
    CompresionX = CompresionY = 1;
    NumColumnasX = NumColumnasY = 1;
    MedidasX = MedidasY = 0;
    PosicionContadorImpresosPorHoja = 1;
    AlturaLinea = 0;
    DriversAlternativos.clear();
    Conexiones.clear();
    ListaGruposAnalisis.clear();
    Directiva.clear();
}

void TFormatoImpreso::Execute(const QString& linea)
{
    const TLineaFormato l = PartirLinea(linea);
    const QString& k = l.Clave;
    if (k == QLatin1String("Margenes")) {
        MargenX = LeerNumero(l.Argumento(0));
        MargenY = LeerNumero(l.Argumento(1));
    } else if (k == QLatin1String("Compresion")) {
        CompresionX = LeerNumero(l.Argumento(0));
        CompresionY = LeerNumero(l.Argumento(1));
    } else if (k == QLatin1String("FormatoEtiqueta")) {
        // A sheet holds at least one label: a count below 1 would leave no position to print
        // at (and the first-position question without an acceptable answer).
        NumColumnasX = std::max(1, LeerEntero(l.Argumento(0), 1));
        NumColumnasY = std::max(1, LeerEntero(l.Argumento(1), 1));
        MedidasX = LeerNumero(l.Argumento(2));
        MedidasY = LeerNumero(l.Argumento(3));
        // Read after both column counts, because they set the highest position accepted.
        PosicionContadorImpresosPorHoja = LeerPosicionPrimeraEtiqueta(l.Argumento(4));
    } else if (k == QLatin1String("AlturaLinea")) {
        AlturaLinea = LeerEntero(l.Argumento(0));
    } else if (k == QLatin1String("InicioLineas")) {
        InicioLineas = LeerEntero(l.Argumento(0));
    } else if (k == QLatin1String("FinLineas")) {
        FinLineas = LeerEntero(l.Argumento(0));
    } else if (k == QLatin1String("FinLineasContinuo")) {
        FinLineasContinuo = LeerEntero(l.Argumento(0));
    } else if (k == QLatin1String("DriverAlternativo")) {
        DriversAlternativos << l.Argumento(0);
    } else if (k == QLatin1String("Conexion")) {
        // Taken from the raw line, so any ";" in the keys is kept. Only the part before the first
        // ">" is translated to its physical name; the rest is joined back unchanged.
        const QString valor = linea.mid(linea.indexOf(QLatin1Char('=')) + 1);
        const QString tabla = valor.section(QLatin1Char('>'), 0, 0);
        Conexiones << (NombreTablaReal ? NombreTablaReal(tabla) : ::NombreTablaReal(tabla)) +
                          QLatin1Char('>') + valor.section(QLatin1Char('>'), 1);
    } else if (EsNombreGrupoAnalisis(k)) {
        ListaGruposAnalisis << k + QLatin1Char(';') + linea.mid(linea.indexOf('=') + 1);
    } else if (k == QLatin1String("Directiva")) {
        Directiva = linea.mid(linea.indexOf(QLatin1Char('=')) + 1);
    }
}

int TFormatoImpreso::LeerPosicionPrimeraEtiqueta(const QString& argumento) const
{
    // The preview and PDF output always start with the first label.
    if (!SalidaImpresora)
        return 1;
    const int maximo = NumColumnasX * NumColumnasY;
    QString respuesta = argumento.isEmpty() ? QStringLiteral("1") : argumento;
    if (argumento.isEmpty() && !ImpresionSinDialogo)
        respuesta = TMensajeria::Instance().Mostrar(
            QStringLiteral("P"), QStringLiteral("Introduzca la posición de la primera etiqueta: "),
            respuesta);
    // With 2 x 4 labels, an answer of 9 brings the warning and a new question, while a silent run
    // falls back to 1. That ends the loop only because Execute keeps both counts at 1 or more.
    // Unreadable answers count as 1, and those below 1 are raised to it on return.
    while (LeerEntero(respuesta, 1) > maximo) {
        TMensajeria::Instance().Mostrar(
            QStringLiteral("A"),
            QStringLiteral("La posición no puede ser mayor que %1").arg(maximo));
        respuesta = ImpresionSinDialogo
                        ? QStringLiteral("1")
                        : TMensajeria::Instance().Mostrar(
                              QStringLiteral("P"),
                              QStringLiteral("Introduzca la posición de la primera etiqueta: "),
                              QStringLiteral("1"));
    }
    return std::max(1, LeerEntero(respuesta, 1));
}

void TFormatoImpreso::CopiarDriversAlternativos()
{
    // A format is user-editable: it may only name, by base name, a driver file of the
    // program's own driver folder, installed into the data folder's driver folder.
    const QString origenes = !CarpetaDriversOrigen.isEmpty()
                                 ? CarpetaDriversOrigen
                                 : ConfiguracionInicio().CarpetaPrograma + QStringLiteral("drivers");
    const QString destinos = !CarpetaDriversDestino.isEmpty()
                                 ? CarpetaDriversDestino
                                 : ConfiguracionInicio().CarpetaDatos + QStringLiteral("drivers");
    auto esNombreBase = [](const QString& n) {
        return !n.isEmpty() && n != QLatin1String("..") && n != QLatin1String(".") &&
               !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\'));
    };
    for (const QString& driver : DriversAlternativos) {
        // An entry without ">" has an empty target, so it is refused with a message and the loop
        // goes on to the next driver.
        const QString origen = driver.section(QLatin1Char('>'), 0, 0).trimmed();
        const QString destino = driver.section(QLatin1Char('>'), 1).trimmed();
        if (!esNombreBase(origen) || !esNombreBase(destino)) {
            TMensajeria::Instance().Mostrar(
                QStringLiteral("A"),
                QStringLiteral("¡El Driver Alternativo debe nombrar archivos de la carpeta de drivers "
                               "del programa! (") + driver + QLatin1Char(')'));
            continue;
        }
        const QString rutaOrigen = origenes + QLatin1Char('/') + origen;
        const QString rutaDestino = destinos + QLatin1Char('/') + destino;
        QDir().mkpath(destinos);
        // QFile::copy does not overwrite, so the old target has to go first. It is removed only
        // when the source exists: a missing source brings the warning but leaves the installed
        // driver in place.
        if (QFile::exists(rutaOrigen))
            QFile::remove(rutaDestino); // copy overwrites, as the driver files expect
        if (!QFile::copy(rutaOrigen, rutaDestino))
            TMensajeria::Instance().Mostrar(
                QStringLiteral("A"), QStringLiteral("¡Imposible copiar el Driver Alternativo!"));
    }
}
