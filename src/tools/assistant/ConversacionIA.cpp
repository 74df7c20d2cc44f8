#include "tools/assistant/ConversacionIA.h"

#include "core/data/module/TextoValorSentencia.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "tools/assistant/SentenciasIA.h"

#include <QMap>
#include <QRegularExpression>

namespace
{

const QRegularExpression& ReferenciaDataSet()
{
    static const QRegularExpression r(QStringLiteral("@\\d+"));
    return r;
}

const QString kRegla = QStringLiteral("---");

QString EtiquetaPregunta(const QString& Id)
{
    return QStringLiteral("<div class=\"ai-question\" data-question-id=\"") + Id + QStringLiteral("\">");
}

QString ValorDataSet(const QVariant& Valor)
{
    QString texto = TextoValorSentencia(Valor);
    if (!texto.contains(QLatin1Char('|')) && !texto.contains(QLatin1Char('\r')) &&
        !texto.contains(QLatin1Char('\n')))
        return texto;
    return QLatin1Char('"') + texto.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

QString NormalizeLineBreaks(const QString& Texto)
{
    QString s = Texto;
    s.replace(kCRLF, QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), kCRLF);
    return s;
}

QString CabeceraPregunta(int Numero, const QString& Pregunta)
{
    return QStringLiteral("### ") + EtiquetaPregunta(QStringLiteral("question-") + QString::number(Numero)) +
           Pregunta + QStringLiteral("</div>");
}

QString AnadirIntercambio(const QString& Conversacion, const QString& Cabecera, const QString& Respuesta)
{
    return NormalizeLineBreaks(Conversacion + kCRLF + kCRLF + kRegla + kCRLF + Cabecera + kCRLF + kCRLF + Respuesta);
}

QString DeleteQuestion(const QString& Conversacion, const QString& IdPregunta)
{
    const qsizetype etiqueta = Conversacion.indexOf(EtiquetaPregunta(IdPregunta));
    if (etiqueta < 0)
        return Conversacion;
    const qsizetype regla = Conversacion.lastIndexOf(kRegla, etiqueta);
    const qsizetype desde = regla >= 0 ? regla : etiqueta;
    qsizetype hasta = Conversacion.indexOf(QStringLiteral("<div class=\"ai-question\" data-question-id=\""), etiqueta + 1);
    if (hasta < 0)
        hasta = Conversacion.size();
    return Conversacion.left(desde) + Conversacion.mid(hasta);
}

QString BloqueRespuesta(const QString& Respuesta, const QString& InfoDataSet, const QString& MarcaSQL)
{
    if (!InfoDataSet.isEmpty())
        return Respuesta + kCRLF + kCRLF + QStringLiteral("<b>") + InfoDataSet + QStringLiteral("</b> ") + MarcaSQL;
    if (!MarcaSQL.isEmpty())
        return Respuesta + kCRLF + kCRLF + MarcaSentenciaSola(MarcaSQL);
    return Respuesta;
}

QString OrigenPregunta(const QString& Params, const QString& Pregunta)
{
    return Pregunta.contains(ReferenciaDataSet()) ? QStringLiteral("Origen:DataSets") : Params;
}

QString TConjuntosDatosIA::StoreDataSet(const QString& Descripcion, const QString& Texto)
{
    const QString id = QLatin1Char('@') + QString::number(++m_siguiente);
    m_lista.append({id, Descripcion.trimmed(), Texto});
    return id;
}

QString TConjuntosDatosIA::ResolveDataSets(const QString& Texto) const
{
    // Ordered as texts, each id once; the ids are "@" and digits, so case plays no part.
    QMap<QString, bool> ids;
    for (auto it = ReferenciaDataSet().globalMatch(Texto); it.hasNext();)
        ids.insert(it.next().captured(), true);
    QString salida;
    for (auto id = ids.keyBegin(); id != ids.keyEnd(); ++id)
        for (const TStoredDataSet& d : m_lista) {
            if (d.Id.compare(*id, Qt::CaseInsensitive) != 0)
                continue;
            if (!salida.isEmpty())
                salida += kCRLF + kCRLF;
            salida += d.Id + QStringLiteral(" | ") + d.Description + kCRLF + d.DataSetText;
            break;
        }
    return salida;
}

void TConjuntosDatosIA::Vaciar()
{
    m_lista.clear();
    m_siguiente = 0;
}

QString TextoDataSet(const TSqlResult& Resultado)
{
    if (Resultado.rows.isEmpty())
        return {};
    QStringList lineas;
    QStringList nombres;
    for (const TSqlColumn& c : Resultado.columns)
        nombres << c.name;
    lineas << nombres.join(QLatin1Char('|'));
    for (const QVector<QVariant>& fila : Resultado.rows) {
        QStringList valores;
        for (const QVariant& v : fila)
            valores << ValorDataSet(v);
        lineas << valores.join(QLatin1Char('|'));
    }
    return lineas.join(kCRLF);
}
