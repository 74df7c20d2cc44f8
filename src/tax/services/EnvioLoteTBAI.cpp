#include "tax/services/EnvioLoteTBAI.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"
#include "tax/services/SituacionTBAI.h"
#include "tax/services/TMDTicketBAI.h"

namespace enviolotetbai
{

QString AccionPorSituacion(const QString& Situacion, const QString& SituacionTBAI)
{
    if (SituacionTBAI == situaciontbai::DuplicadoPorVerificar)
        return kAccionVerificar;
    if (Situacion == QLatin1String("Anulada"))
        return SituacionTBAI.startsWith(QLatin1String("Anulado-")) ? QString()
                                                                   : QStringLiteral("Anular");
    if (SituacionTBAI == QLatin1String("Pendiente"))
        return QStringLiteral("Enviar");
    if (SituacionTBAI.contains(QLatin1String("-Incorrecto")))
        return QStringLiteral("Modificar/Alta");
    return QStringLiteral("Modificar");
}

QString Clave(int NumeroFactura, const QString& Situacion, const QString& SituacionTBAI)
{
    return QString::number(NumeroFactura) + QLatin1Char('|') + Situacion + QLatin1Char('|') +
           SituacionTBAI;
}

QString TSeleccion::Valor(const QString& clave) const
{
    const qsizetype i = m_claves.indexOf(clave);
    return i < 0 ? QString() : m_valores.at(i);
}

void TSeleccion::Marcar(const QString& clave, bool si)
{
    const QString v = si ? QStringLiteral("SI") : QStringLiteral("NO");
    const qsizetype i = m_claves.indexOf(clave);
    if (i < 0) {
        m_claves << clave;
        m_valores << v;
    } else {
        m_valores[i] = v;
    }
}

void TSeleccion::Invertir(const QStringList& listadas, const std::function<void(const QString&)>& AlPasar)
{
    TSeleccion nueva;
    for (const QString& c : listadas) {
        if (AlPasar)
            AlPasar(c);
        nueva.Marcar(c, !Seleccionada(c));
    }
    *this = nueva;
}

QStringList TSeleccion::Seleccionadas() const
{
    QStringList r;
    for (qsizetype i = 0; i < m_claves.size(); ++i)
        if (m_valores.at(i) == QLatin1String("SI"))
            r << m_claves.at(i);
    return r;
}

void TSeleccion::ActualizarTrasEnvio(const QStringList& listadas,
                                     const std::function<void(const QString&)>& AlPasar)
{
    TSeleccion nueva;
    for (const QString& c : listadas) {
        if (AlPasar)
            AlPasar(c);
        nueva.Marcar(c, Seleccionada(c));
    }
    *this = nueva;
}

QDate FechaLimiteEnvio(TSqlConnection& Conexion, const QDate& Hoy, int Plazo)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT MIN(Fecha) FROM vwTelvan_CalendarioLaboral WHERE Fecha IN ("
                       "SELECT TOP %1 Fecha FROM vwTelvan_CalendarioLaboral WHERE Fecha < ? "
                       "ORDER BY Fecha DESC)")
            .arg(qMax(Plazo, 1)),
        {QDateTime(Hoy, QTime(0, 0))});
    const QDate limite = r.ok && !r.rows.isEmpty() ? r.rows[0][0].toDateTime().date() : QDate();
    // No working day known: the empty date, which lists nothing.
    return limite.isValid() ? limite : QDate(1899, 12, 30);
}

namespace
{
// The columns the statement works out rather than reads from FACTURA: ordered by their names.
const QStringList kCamposCalculadosLista = {"FechaOperacion", "DescripcionOperacion"};
} // namespace

const QStringList& CamposLista()
{
    static const QStringList campos = QStringList{"NumeroFactura", "Fecha", "CodigoCliente", "Nombre", "CIF",
                                                  "Origen", "TotalFactura", "Situacion", "SituacionTBAI"} +
                                      kCamposCalculadosLista;
    return campos;
}

QString SentenciaLista(const QString& Filtro, const QString& Ordenacion,
                       const QString& Restriccion, QVariantList& Parametros)
{
    QString w = QStringLiteral(" WHERE D.FirmaFactura IS NOT NULL AND D.FirmaFactura <> '' AND "
                               "(D.Origen IS NULL OR D.Origen <> 'Autofactura')");
    const QString restriccion = Restriccion.trimmed();
    if (restriccion.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive))
        w += QStringLiteral(" AND (") + restriccion.mid(6) + QLatin1Char(')');
    const QStringList estados = Filtro.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!estados.isEmpty()) {
        QStringList partes, marcas;
        for (const QString& e : estados) {
            if (e == QLatin1String("Anulada-Pendiente"))
                continue;
            marcas << QStringLiteral("?");
            Parametros << e;
        }
        if (!marcas.isEmpty())
            partes << QStringLiteral("D.SituacionTBAI IN (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (estados.contains(QStringLiteral("Anulada-Pendiente")))
            partes << QStringLiteral("(D.SituacionTBAI LIKE '%Enviado-%' AND D.Situacion = 'Anulada')");
        if (estados.contains(QStringLiteral("Pendiente")))
            partes << QStringLiteral("D.SituacionTBAI IS NULL OR D.SituacionTBAI = ''");
        w += QStringLiteral(" AND (") + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    QStringList orden;
    for (const QString& termino : Ordenacion.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString campo = termino.section(QLatin1Char(' '), 0, 0).trimmed();
        const QString sentido = termino.section(QLatin1Char(' '), 1, 1).trimmed().toUpper();
        if (CamposLista().contains(campo) && (sentido == QLatin1String("ASC") || sentido == QLatin1String("DESC")))
            orden << (kCamposCalculadosLista.contains(campo) ? QString() : QStringLiteral("D.")) + campo +
                         QLatin1Char(' ') + sentido;
    }
    if (orden.isEmpty())
        orden << QStringLiteral("D.Fecha ASC");
    orden << QStringLiteral("D.NumeroFactura ASC");
    return QStringLiteral("SELECT D.NumeroFactura, D.Fecha, D.CodigoCliente, D.Nombre, D.CIF, "
                          "D.Origen, D.TotalFactura, D.Situacion, D.SituacionTBAI, "
                          "(SELECT MAX(ALBARAN.Fecha) FROM ALBARAN JOIN LALBARAN ON "
                          "ALBARAN.NumeroAlbaran = LALBARAN.NumeroAlbaran WHERE "
                          "LALBARAN.NumeroFactura = D.NumeroFactura) AS FechaOperacion, "
                          "'' AS DescripcionOperacion FROM FACTURA D") +
           w + QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
}

QString EnviarSeleccion(TMDTicketBAI& MD, const QStringList& Claves,
                        const std::function<void(int)>& AlEnviar)
{
    QStringList informe;
    for (const QString& clave : Claves) {
        const int numero = clave.section(QLatin1Char('|'), 0, 0).toInt();
        // The states of the moment, not those the list showed.
        QString situacion, situacionTBAI;
        if (TXOQDatabase* db = MD.Database()) {
            const TSqlResult r = db->Conexion().Execute(
                QStringLiteral("SELECT Situacion, SituacionTBAI FROM FACTURA WHERE NumeroFactura = ?"),
                {numero});
            if (r.ok && !r.rows.isEmpty()) {
                situacion = r.rows[0][0].toString();
                situacionTBAI = r.rows[0][1].toString();
            }
        }
        const QString accion = AccionPorSituacion(situacion, situacionTBAI);
        if (accion.isEmpty())
            continue;
        if (AlEnviar)
            AlEnviar(numero);
        informe << QString::number(numero) + QLatin1Char('|') + MD.EnviarTicketBAI(numero, accion);
    }
    return informe.join(QStringLiteral("\r\n"));
}

} // namespace enviolotetbai
