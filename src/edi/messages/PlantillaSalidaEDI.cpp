/*
 * Turns a template text into message lines, and those into bytes. SepararSeccionesPlantilla files
 * the text by section; processing then reads a line into pieces, counts it and appends its
 * expansion to one growing output text. What was read is kept with its fields resolved, so later
 * passes only call them. The split has to come before a section is processed, since a section not
 * found simply yields no lines. Output and segment count build up over the object's life; a new
 * split resets neither.
 */
#include "edi/messages/PlantillaSalidaEDI.h"

#include "platform/base/SaltoLinea.h"
#include "platform/base/TextoArchivo.h"

#include <memory>

namespace
{
bool EmpiezaPorAlguna(const QString& Linea, const QStringList& Inicios)
{
    for (const QString& i : Inicios)
        if (Linea.startsWith(i))
            return true;
    return false;
}

} // namespace

TOpcionesPlantillaEDI TOpcionesPlantillaEDI::RespuestaPedido()
{
    TOpcionesPlantillaEDI o;
    o.Secciones = {QStringLiteral("[SISTEMA]"), QStringLiteral("[CABECERA]"), QStringLiteral("[LINEA]"),
                   QStringLiteral("[PIE]")};
    // Lines under either header are gathered in the one "[LINEA]" list, in text order.
    o.Alias.insert(QStringLiteral("[LINEAS]"), QStringLiteral("[LINEA]"));
    o.BarraEsPuntoYComa = true;
    o.NoContadas = {QStringLiteral("UNA"), QStringLiteral("UNT"), QStringLiteral("UNZ")};
    return o;
}

TOpcionesPlantillaEDI TOpcionesPlantillaEDI::Factura()
{
    TOpcionesPlantillaEDI o = RespuestaPedido();
    o.NoContadas << QStringLiteral("ISA*") << QStringLiteral("GS*") << QStringLiteral("GE*") << QStringLiteral("IEA*");
    return o;
}

TOpcionesPlantillaEDI TOpcionesPlantillaEDI::MensajeFactura()
{
    TOpcionesPlantillaEDI o = RespuestaPedido();
    // Without the alias "[LINEAS]" is an unknown header, so the lines below it stay with the
    // section before it.
    o.Alias.clear();
    o.RegistrarLOGEDI = false;
    o.SistemaCuentaSegmentos = true;
    return o;
}

TOpcionesPlantillaEDI TOpcionesPlantillaEDI::Despacho(const QString& TipoMensaje)
{
    TOpcionesPlantillaEDI o;
    o.Secciones = {QStringLiteral("[SISTEMA]"),         QStringLiteral("[CABECERA]"),
                   QStringLiteral("[LINEAS_CABECERA]"), QStringLiteral("[LINEAS_LINEAS]"),
                   QStringLiteral("[LINEAS_PIE]"),      QStringLiteral("[LINEAS_CONTENEDOR]"),
                   QStringLiteral("[PIE]")};
    o.NombreVacioAlVocabulario = true;
    // Any kind that starts with neither "X12" nor "VDA" takes the last branch, where UNB is left
    // out of the count, unlike in RespuestaPedido. For VDA NumeroSegmentos is not raised at all.
    if (TipoMensaje.startsWith(QLatin1String("X12")))
        o.NoContadas = {QStringLiteral("ISA*"), QStringLiteral("GS*"), QStringLiteral("GE*"), QStringLiteral("IEA*")};
    else if (TipoMensaje.startsWith(QLatin1String("VDA")))
        o.ContarSegmentos = false;
    else
        o.NoContadas = {QStringLiteral("UNA"), QStringLiteral("UNB"), QStringLiteral("UNT"), QStringLiteral("UNZ")};
    return o;
}

// A vocabulary by name and format resolves a name to the call of it with that name.
TPlantillaSalidaEDI::TPlantillaSalidaEDI(TOpcionesPlantillaEDI Opciones, TVocabularioEDI Vocabulario)
    : TPlantillaSalidaEDI(std::move(Opciones),
                          [v = std::make_shared<const TVocabularioEDI>(std::move(Vocabulario))](const QString& Nombre) {
                              // Each resolved field holds a share of the one vocabulary, so
                              // keeping many fields copies no vocabulary and it lives as long as
                              // the last of them.
                              return TCampoPlantillaEDI([v, Nombre](const QString& Plantilla) { return (*v)(Nombre, Plantilla); });
                          })
{
}

TPlantillaSalidaEDI::TPlantillaSalidaEDI(TOpcionesPlantillaEDI Opciones, TResolucionCamposEDI Resolucion)
    : m_opciones(std::move(Opciones))
    , m_resolucion(std::move(Resolucion))
{
}

void TPlantillaSalidaEDI::SepararSeccionesPlantilla(const QString& Texto)
{
    m_secciones.clear();
    // The lines read per section belong to the old template and must go with it. m_leidas can
    // stay: what it holds depends on the line's own text, the options and the resolver, not on the
    // section.
    m_seccionesLeidas.clear();
    QString actual;
    for (const QString& linea : DividirLineas(Texto)) {
        if (linea.startsWith(QLatin1String("//")))
            continue;
        if (linea.startsWith(QLatin1Char('['))) {
            if (m_opciones.Secciones.contains(linea))
                actual = linea;
            else if (m_opciones.Alias.contains(linea))
                actual = m_opciones.Alias.value(linea);
            // A line starting with "[" ends here whether known or not, so such a line never
            // becomes message text.
            continue;
        }
        if (!actual.isEmpty())
            m_secciones[actual].append(linea);
    }
}

void TPlantillaSalidaEDI::ProcesarSeccionPlantilla(const QString& Nombre)
{
    auto leidas = m_seccionesLeidas.constFind(Nombre);
    if (leidas == m_seccionesLeidas.constEnd()) {
        QVector<TLineaSeccion> lineas;
        for (const QString& linea : m_secciones.value(Nombre))
            lineas.append({linea, Leida(linea)});
        leidas = m_seccionesLeidas.insert(Nombre, lineas);
    }
    // (A copy, its lists shared: the table may grow while a vocabulary runs.)
    const QVector<TLineaSeccion> lineas = *leidas;
    // A line is counted before it is expanded, so a field that shows NumeroSegmentos already
    // includes its own line.
    for (const TLineaSeccion& l : lineas)
        if (Contar(l.Leida, l.Texto))
            Anadir(l.Leida);
}

void TPlantillaSalidaEDI::EvaluarSistemaPlantilla()
{
    if (!m_opciones.SistemaCuentaSegmentos)
        return;
    // The expansion is dropped but its fields are still called, so whatever they change in the
    // writer's state takes effect.
    for (const QString& linea : m_secciones.value(QStringLiteral("[SISTEMA]")))
        if (ContarLineaPlantilla(linea))
            ExpandirLineaPlantilla(linea);
}

void TPlantillaSalidaEDI::ProcesarLineaPlantilla(const QString& Linea)
{
    const TLineaLeida leida = Leida(Linea);
    if (Contar(leida, Linea))
        Anadir(leida);
}

bool TPlantillaSalidaEDI::ContarLineaPlantilla(const QString& Linea)
{
    return Contar(Leida(Linea), Linea);
}

// Neither counts nor touches the output. Comments are not filtered here: a "//" line is expanded
// like any other text.
QString TPlantillaSalidaEDI::ExpandirLineaPlantilla(const QString& Linea) const
{
    QString r;
    ExpandirEn(Leida(Linea), r);
    return r;
}

bool TPlantillaSalidaEDI::Contar(const TLineaLeida& Leida, const QString& Linea)
{
    if (Leida.Comentario)
        return false;
    if (Leida.Contada)
        ++NumeroSegmentos;
    // Runs for lines in NoContadas too; only comments skip it.
    if (m_opciones.ReglaLinea)
        m_opciones.ReglaLinea(Linea);
    return true;
}

// A copy of what was read (its lists are shared): a vocabulary may have other lines read.
TPlantillaSalidaEDI::TLineaLeida TPlantillaSalidaEDI::Leida(const QString& Linea) const
{
    // The key is the whole line text, so equal lines in different sections share one reading. This
    // const method fills the table, so one object must not be used from two threads at once.
    const auto hallada = m_leidas.constFind(Linea);
    if (hallada != m_leidas.constEnd())
        return *hallada;
    TLineaLeida leida;
    leida.Comentario = Linea.startsWith(QLatin1String("//"));
    leida.Contada = m_opciones.ContarSegmentos && !EmpiezaPorAlguna(Linea, m_opciones.NoContadas);
    QString texto = Linea;
    texto.replace(QLatin1String("<C>"), QLatin1String("{"))
        .replace(QLatin1String("<c>"), QLatin1String("{"))
        .replace(QLatin1String("</C>"), QLatin1String("}"))
        .replace(QLatin1String("</c>"), QLatin1String("}"));
    // "LIN+{NUM;000}'" splits into "LIN+{NUM;000" and "'": first the literal "LIN+" with field NUM
    // and format "000", then a literal alone. A line ending in "}" leaves an empty last piece,
    // which ends the loop.
    for (const QString& elemento : texto.split(QLatin1Char('}'))) {
        if (elemento.isEmpty())
            break;
        TPiezaLinea pieza;
        const int llave = elemento.indexOf(QLatin1Char('{'));
        pieza.Literal = llave < 0 ? elemento : elemento.left(llave);
        if (llave >= 0) {
            // A second "{" before the closing brace ends the placeholder: "{A;0{B}" gives field A
            // with format "0", and "{B" is lost.
            const int otra = elemento.indexOf(QLatin1Char('{'), llave + 1);
            const QStringList partes = elemento.mid(llave + 1, otra < 0 ? -1 : otra - llave - 1).split(QLatin1Char(';'));
            pieza.NombreCampo = partes.value(0);
            pieza.Plantilla = partes.value(1);
            // Must follow the split at ";", which keeps just the first two parts.
            // "{IMP;0.00|-0.00}" thus reaches the field as "0.00;-0.00", while a real ";" there
            // would cut the format short.
            if (m_opciones.BarraEsPuntoYComa)
                pieza.Plantilla.replace(QLatin1Char('|'), QLatin1Char(';'));
        }
        // (A piece with no placeholder too, when the empty name asks the vocabulary.)
        if (!pieza.NombreCampo.isEmpty() || m_opciones.NombreVacioAlVocabulario)
            pieza.Campo = m_resolucion(pieza.NombreCampo);
        leida.Piezas.append(pieza);
    }
    // Stored once all fields are resolved, so a resolver that raises leaves no half-read line
    // behind.
    return *m_leidas.insert(Linea, leida);
}

void TPlantillaSalidaEDI::ExpandirEn(const TLineaLeida& Leida, QString& Destino) const
{
    for (const TPiezaLinea& p : Leida.Piezas) {
        Destino += p.Literal;
        // An empty function would raise when called, so a piece without a field writes its literal
        // alone.
        if (p.Campo)
            Destino += p.Campo(p.Plantilla);
    }
}

// Written straight after the lines before it; a field that raises leaves nothing of its line.
void TPlantillaSalidaEDI::Anadir(const TLineaLeida& Leida)
{
    const qsizetype inicio = m_salida.Texto.size();
    try {
        ExpandirEn(Leida, m_salida.Texto);
    } catch (...) {
        // Keeps the text's length equal to the last entry of Finales; otherwise the remains would
        // become the start of the next line. The segment count is not taken back.
        m_salida.Texto.truncate(inicio);
        throw;
    }
    // Ends are offsets into the whole text: "AB" and "CDE" give "ABCDE" with ends 2 and 5. An
    // empty line repeats the previous end.
    m_salida.Finales.append(m_salida.Texto.size());
}

QStringList TLineasSalidaEDI::Lineas() const
{
    QStringList lineas;
    lineas.reserve(Finales.size());
    qsizetype inicio = 0;
    for (const qsizetype fin : Finales) {
        lineas << Texto.mid(inicio, fin - inicio);
        inicio = fin;
    }
    return lineas;
}

TLineasSalidaEDI TLineasSalidaEDI::DeLineas(const QStringList& Lineas)
{
    TLineasSalidaEDI r;
    r.Texto = Lineas.join(QString());
    r.Finales.reserve(Lineas.size());
    qsizetype fin = 0;
    for (const QString& l : Lineas)
        r.Finales << (fin += l.size());
    return r;
}

QByteArray BytesMensajeEDI(const TLineasSalidaEDI& Lineas, bool IncluirCRLF)
{
    if (!IncluirCRLF)
        return CodificarWindows1252(QString(Lineas.Texto).remove(kCRLF) + kCRLF);
    // Each line encoded where it stands in the text, straight into the file's bytes (one byte a
    // character at most) with its CR LF.
    QByteArray bytes(Lineas.Texto.size() + 2 * Lineas.size(), Qt::Uninitialized);
    // The buffer is sized for the worst case, so this pointer stays valid through the loop: "AB"
    // and "CDE" reserve 5 + 2 * 2 = 9 bytes.
    char* const salida = bytes.data();
    qsizetype n = 0, inicio = 0;
    for (const qsizetype fin : Lineas.Finales) {
        n += CodificarWindows1252(QStringView(Lineas.Texto).sliced(inicio, fin - inicio), salida + n);
        salida[n++] = '\r';
        salida[n++] = '\n';
        inicio = fin;
    }
    // Cuts off the uninitialized tail left when the encoding took fewer bytes than reserved.
    bytes.truncate(n);
    return bytes;
}

QByteArray BytesMensajeEDI(const QStringList& Lineas, bool IncluirCRLF)
{
    return BytesMensajeEDI(TLineasSalidaEDI::DeLineas(Lineas), IncluirCRLF);
}
