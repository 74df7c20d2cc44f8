/*
 * Supplies the starting values of the invoicing parameters and edits their configuration memos as
 * plain text. A memo is first searched for section headers; SeccionesOfrecidas gives the choices,
 * and SeccionSinEncabezados with ConEncabezado covers a memo that has none. PlantillaSeccion then
 * gives the default lines and values of the chosen section, and ReemplazarSeccion puts the edited
 * lines back. Two further functions only turn stored values into texts for display. No state is
 * kept between calls, so the caller carries the memo from one step to the next.
 */
#include "sales/masters/ReglasParametrosFacturacion.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TextosINI.h"

#include <QHash>
#include <QRegularExpression>

namespace
{
// These value lists are shared by the TBAI and BATUZ templates, so a value added here is offered
// in both.
const QString kModo = QStringLiteral("Modo=Real,Pruebas");
const QString kVersion = QStringLiteral("Version=1.2,1.2.1,1.2.2");

QString Unir(const QStringList& lineas)
{
    return lineas.join(kCRLF);
}
} // namespace

QVariantMap ValoresParametrosFacturacionPorDefecto()
{
    // The switches are the texts "SI" and "NO", not booleans. A QVariantMap sorts by key, so the
    // order written here has no effect.
    return {{QStringLiteral("IdRegistro"), 1},
            {QStringLiteral("Series"), QStringLiteral("SI")},
            {QStringLiteral("LineasAlternativas"), QStringLiteral("SuPedido+FechaPedido")},
            {QStringLiteral("LineasAlternativasFactura"),
             QStringLiteral("NumeroAlbaran+FechaAlbaran+SuPedido+FechaPedido")},
            {QStringLiteral("ControlRiesgosCliente"), QStringLiteral("NO")},
            {QStringLiteral("ForzarNFacturaANAlbaran"), QStringLiteral("NO")},
            {QStringLiteral("CfgDescripcionAlbaran"),
             QStringLiteral("Descripcion+DescripcionAmpliada")},
            {QStringLiteral("CfgDescripcionFactura"),
             QStringLiteral("Descripcion+DescripcionAmpliada")},
            {QStringLiteral("ModalidadFacturacion"), QStringLiteral("Normal")}};
}

// The name must match exactly, including case. The last return leaves the title empty, which is
// what makes Valida() false for an unknown section.
TPlantillaSeccion PlantillaSeccion(const QString& Seccion)
{
    if (Seccion == QLatin1String("TBAI"))
        return {QStringLiteral("Configuración TBAI"),
                Unir({QStringLiteral("Modo=Real"), QStringLiteral("Version=1.2"),
                      QStringLiteral("URLAlta="), QStringLiteral("URLAnulacion="),
                      QStringLiteral("URLAltaPruebas="), QStringLiteral("URLAnulacionPruebas="),
                      QStringLiteral("URLZuzenduAlta="), QStringLiteral("URLZuzenduAnulacion="),
                      QStringLiteral("URLZuzenduAltaPruebas="),
                      QStringLiteral("URLZuzenduAnulacionPruebas="),
                      QStringLiteral("URLKontsulta="), QStringLiteral("URLKontsultaPruebas="),
                      QStringLiteral("URLPoliticaFirma="), QStringLiteral("HashPoliticaFirma=")}),
                Unir({kModo, kVersion})};
    if (Seccion == QLatin1String("BATUZ"))
        return {QStringLiteral("Configuración BATUZ"),
                Unir({QStringLiteral("Modo=Real"), QStringLiteral("Version=1.2"),
                      QStringLiteral("URL="), QStringLiteral("URLPruebas="),
                      QStringLiteral("SoftwareGarante=Telvan")}),
                Unir({kModo, kVersion})};
    if (Seccion == QLatin1String("SDH"))
        return {QStringLiteral("Configuración SDH"),
                Unir({QStringLiteral("CompanyId="), QStringLiteral("InstallationId="),
                      QStringLiteral("URL="), QStringLiteral("LOGSDH=NO")}),
                QStringLiteral("LOGSDH=NO,SI")};
    if (Seccion == QLatin1String("DuZU"))
        return {QStringLiteral("Configuración DuZU"),
                Unir({QStringLiteral("CompanyId="), QStringLiteral("URL="),
                      QStringLiteral("LOGDuZU=NO")}),
                QStringLiteral("LOGDuZU=NO,SI")};
    return {};
}

QStringList SeccionesMemo(const QString& Memo)
{
    // The dot does not cross a line break, so a header must open and close on one line. The match
    // is greedy and gives at most one name per line. Names that occur twice are listed twice.
    static const QRegularExpression seccion(
        QStringLiteral("\\[(.*)\\]"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList nombres;
    for (auto it = seccion.globalMatch(Memo); it.hasNext();)
        nombres << it.next().captured(1);
    return nombres;
}

QStringList SeccionesOfrecidas(const QString& Memo, bool Tributario)
{
    QStringList nombres = SeccionesMemo(Memo);
    // A memo without headers offers nothing, not even TBAI; SeccionSinEncabezados decides for that
    // case.
    if (nombres.isEmpty())
        return nombres;
    bool conTBAI = false;
    // A name that merely contains "TBAI" is enough to stop the addition. A tax memo with only
    // [SDH] offers SDH and TBAI.
    for (const QString& n : std::as_const(nombres))
        conTBAI = conTBAI || n.contains(QLatin1String("TBAI"));
    if (Tributario && !conTBAI)
        nombres << QStringLiteral("TBAI");
    return nombres;
}

// Each memo looks at its own flag only: TieneDuZU is ignored for the tax memo and TieneSDH for the
// other. The tax memo falls back to TBAI, while the transport memo without DuZU gets no section.
QString SeccionSinEncabezados(bool Tributario, bool TieneSDH, bool TieneDuZU)
{
    if (Tributario)
        return TieneSDH ? QStringLiteral("SDH") : QStringLiteral("TBAI");
    return TieneDuZU ? QStringLiteral("DuZU") : QString();
}

QString ConEncabezado(const QString& Memo, const QString& Seccion)
{
    // An empty memo gets no header, which would stand over no lines; ReemplazarSeccion writes one
    // when it adds the section.
    if (Memo.isEmpty())
        return Memo;
    return QLatin1Char('[') + Seccion + QLatin1Char(']') + kCRLF + Memo;
}

QString ReemplazarSeccion(const QString& Memo, const QString& Seccion, const QString& Lineas)
{
    // The header line and its body up to the next "[" (or the end): only that span changes,
    // so a body that happens to repeat in another section is left there.
    const QRegularExpression cabecera(
        QStringLiteral("\\[") + QRegularExpression::escape(Seccion) + QStringLiteral("\\]"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the first header with this name is used. The name is escaped so that its characters are
    // taken literally, and case is ignored, unlike in PlantillaSeccion.
    const QRegularExpressionMatch m = cabecera.match(Memo);
    QString texto;
    if (!m.hasMatch()) {
        const QString nueva = QLatin1Char('[') + Seccion + QLatin1Char(']') + kCRLF + Lineas;
        texto = Memo.isEmpty() ? nueva : Memo + kCRLF + nueva;
    } else {
        // The span starts right after the "]", so the header keeps its stored spelling. In a memo
        // with [TBAI], A=1, [SDH], B=2, replacing TBAI by A=3 leaves [TBAI], A=3, [SDH], B=2. Any
        // "[" ends the span, even one inside a value.
        const qsizetype inicio = m.capturedEnd();
        qsizetype fin = Memo.indexOf(QLatin1Char('['), inicio);
        if (fin < 0)
            fin = Memo.size();
        texto = Memo.left(inicio) + kCRLF + Lineas + kCRLF + Memo.mid(fin);
    }
    return NormalizarArchivoINI(texto);
}

QString TextoModoValidacionFacturas(const QString& Valor)
{
    // Only the part before the parenthesis is split into words, and the rest keeps its closing
    // parenthesis. A value without a parenthesis is returned unchanged, with no splitting.
    const int parentesis = Valor.indexOf(QLatin1Char('('));
    if (parentesis < 0)
        return Valor;
    return SepararPalabras(Valor.left(parentesis)) + QStringLiteral(" (") + Valor.mid(parentesis + 1);
}

QString TextoModalidadSCRAP(const QString& Valor)
{
    static const QHash<QString, QString> textos = {
        {QStringLiteral("Articulo"), QStringLiteral("Por Artículo")},
        {QStringLiteral("ListaEmpaque"), QStringLiteral("Por Lista de Empaque")},
        {QStringLiteral("Envase"), QStringLiteral("Por Envase en Albarán")}};
    // QHash::value gives an empty string for a key it does not hold, and the keys are
    // case-sensitive, so "articulo" shows empty.
    return textos.value(Valor);
}
