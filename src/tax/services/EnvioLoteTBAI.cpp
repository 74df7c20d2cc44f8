/*
 * Turns the invoices a user has marked into sendings to the tax authority and into a report on
 * them. SentenciaLista builds the query behind the list, and TSeleccion holds the marks under keys
 * made of the number and both states. EnviarSeleccion takes the numbers out of the marked keys and
 * walks them through a TEnvioLote, which reads the states again, lets AccionPorSituacion choose
 * the action and sends the marked earlier records of a chain first. The states inside a key
 * therefore decide what stays marked, not what is sent.
 */
#include "tax/services/EnvioLoteTBAI.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"
#include "tax/services/SituacionTBAI.h"
#include "tax/services/TMDTicketBAI.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace enviolotetbai
{

QString AccionPorSituacion(const QString& Situacion, const QString& SituacionTBAI)
{
    // Tested first, so that a cancelled invoice waiting for this check is verified rather than
    // cancelled.
    if (SituacionTBAI == situaciontbai::DuplicadoPorVerificar)
        return kAccionVerificar;
    // "Anulada" with "Enviado-Correcto" gives "Anular"; with "Anulado-Correcto" it gives the empty
    // action, on which TEnvioLote sends nothing and adds no line.
    if (Situacion == QLatin1String("Anulada"))
        return SituacionTBAI.startsWith(QLatin1String("Anulado-")) ? QString()
                                                                   : QStringLiteral("Anular");
    if (SituacionTBAI == QLatin1String("Pendiente"))
        return QStringLiteral("Enviar");
    // Searched anywhere in the state, so "Enviado-Incorrecto" and "Modificado-Incorrecto" both
    // match.
    if (SituacionTBAI.contains(QLatin1String("-Incorrecto")))
        return kAccionModificarAlta;
    return QStringLiteral("Modificar");
}

QString Clave(int NumeroFactura, const QString& Situacion, const QString& SituacionTBAI)
{
    // The number has to stay first: EnviarSeleccion reads it back as the text before the first
    // bar.
    return QString::number(NumeroFactura) + QLatin1Char('|') + Situacion + QLatin1Char('|') +
           SituacionTBAI;
}

QString TSeleccion::Valor(const QString& clave) const
{
    // The two lists run in parallel, a mark sitting at the index of its key, so they must grow and
    // be emptied together.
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
        // A key marked again keeps its place, which is what gives Seleccionadas the order of first
        // marking.
        m_valores[i] = v;
    }
}

void TSeleccion::Invertir(const QStringList& listadas, const std::function<void(const QString&)>& AlPasar)
{
    TSeleccion nueva;
    for (const QString& c : listadas) {
        if (AlPasar)
            AlPasar(c);
        // Reads the old marks while the new ones are gathered apart, so a key listed twice gets
        // the same mark both times instead of being flipped back.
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
        // An invoice marked as "12|Anulada|Enviado-Correcto" comes back after its cancellation as
        // "12|Anulada|Anulado-Correcto", a key without a mark, and so becomes "NO".
        nueva.Marcar(c, Seleccionada(c));
    }
    *this = nueva;
}

QDate FechaLimiteEnvio(TSqlConnection& Conexion, const QDate& Hoy, int Plazo)
{
    // With Hoy on Monday 10, Plazo 4 and working days from Tuesday 4 to Friday 7, the inner query
    // takes 7, 6, 5 and 4, and the minimum is the 4th. Today is not counted, and a Plazo below 1
    // counts as 1.
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT MIN(Fecha) FROM vwTelvan_CalendarioLaboral WHERE Fecha IN ("
                       "SELECT TOP %1 Fecha FROM vwTelvan_CalendarioLaboral WHERE Fecha < ? "
                       "ORDER BY Fecha DESC)")
            .arg(qMax(Plazo, 1)),
        {QDateTime(Hoy, QTime(0, 0))});
    // MIN over no dates still returns one row, holding NULL, so the validity test below is needed
    // besides the empty check. A failed query ends in the same empty date.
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
    // Same order as the columns of the SELECT in SentenciaLista; a column added to one belongs in
    // the other.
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
    // Drops the six characters of "WHERE " and wraps the rest in brackets, so that an OR inside
    // the restriction cannot loosen the conditions before it. Its "?" come ahead of those of the
    // states, matching the values already in Parametros.
    if (restriccion.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive))
        w += QStringLiteral(" AND (") + restriccion.mid(6) + QLatin1Char(')');
    const QStringList estados = Filtro.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!estados.isEmpty()) {
        // "Pendiente,Anulada-Pendiente" binds one value, "Pendiente", and joins three alternatives
        // with OR: that state, the cancelled invoices still registered, and the invoices with no
        // state at all.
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
        // Names and directions go into the text of the statement, so just the listed ones pass.
        // The calculated columns are aliases of the SELECT, not fields of FACTURA, and take no
        // "D." prefix.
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

namespace
{
// The states of the moment, not those the list showed: Situacion and SituacionTBAI.
QStringList EstadosActuales(TMDTicketBAI& MD, int numero)
{
    TXOQDatabase* db = MD.Database();
    if (!db)
        return {QString(), QString()};
    const TSqlResult r = db->Conexion().Execute(
        QStringLiteral("SELECT Situacion, SituacionTBAI FROM FACTURA WHERE NumeroFactura = ?"), {numero});
    if (!r.ok || r.rows.isEmpty())
        return {QString(), QString()};
    return {r.rows[0][0].toString(), r.rows[0][1].toString()};
}

// A sending's result on one line of the report: the lines of a result (an LROE answer gives
// one per record, each "number|code|description") joined, the invoice's own number not repeated.
QString EnUnaLinea(int numero, const QString& resultado)
{
    // For invoice 15 the result "15|X|texto" becomes "X|texto", and Enviar puts the number back in
    // front, so the report does not say "15|15|X|texto".
    const QString propio = QString::number(numero) + QLatin1Char('|');
    QStringList partes;
    for (QString parte : resultado.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        if (parte.startsWith(propio))
            parte.remove(0, propio.size());
        partes << parte.trimmed();
    }
    return partes.join(QStringLiteral(" - "));
}

// One run over the selection: each chain's registrations go in chain order, and a chain stops
// at the first record the authority did not register; the later ones are reported as waiting
// for it, by its number (its reason is on its own line).
class TEnvioLote
{
public:
    TEnvioLote(TMDTicketBAI& md, const QList<int>& seleccionadas, const std::function<void(int)>& alEnviar,
               const std::function<bool()>& cancelado)
        : m_md(md), m_seleccionadas(seleccionadas), m_alEnviar(alEnviar), m_cancelado(cancelado)
    {
    }

    void Enviar(int numero)
    {
        // An invoice can be reached twice, in its own turn and as an earlier record of another
        // one; the second visit ends here.
        if (m_hechas.contains(numero))
            return;
        if (m_cancelado && m_cancelado()) {
            m_hechas << numero;
            m_informe << QString::number(numero) + QStringLiteral("|Envío cancelado por el usuario: la factura no se ha enviado");
            return;
        }
        // Marked before the chain is looked at, because EnCadenaLibre calls Enviar again and the
        // mark keeps that recursion from returning to this invoice.
        m_hechas << numero;
        QStringList estados = EstadosActuales(m_md, numero);
        const QString accion = AccionPorSituacion(estados[0], estados[1]);
        if (accion.isEmpty())
            return;
        // Actions that are not registrations skip the chain and go straight to the sending.
        if (TMDTicketBAI::EsAccionRegistro(accion) && !EnCadenaLibre(numero))
            return;
        if (m_alEnviar)
            m_alEnviar(numero);
        const QString r = m_md.EnviarTicketBAI(numero, accion);
        m_informe << QString::number(numero) + QLatin1Char('|') + EnUnaLinea(numero, r);
    }

    QString Informe() const { return m_informe.join(QStringLiteral("\r\n")); }

private:
    // Sends first the selected earlier records the chain waits for; false, with the report's
    // line, when one of them is still not registered.
    bool EnCadenaLibre(int numero)
    {
        QString error;
        // An invoice already walked in this run had its earlier ones walked before it.
        const auto hecha = [this](int p) { return m_hechas.contains(p); };
        for (int p : m_md.AnterioresSinRegistrar(numero, error, hecha))
            if (m_seleccionadas.contains(p))
                Enviar(p);
        // Asked after the earlier records have been sent, since their answers may have freed this
        // one.
        const QString espera = m_md.EsperaEnCadena(numero);
        if (espera.isEmpty())
            return true;
        error.clear();
        // Asked without the test on walked invoices, so a record tried in this run and still
        // unregistered can be found. The advice to select it is added when it was not marked.
        const QList<int> faltan = m_md.AnterioresSinRegistrar(numero, error, {}, 1);
        QString motivo = QStringLiteral("Error: la factura no se envía todavía: ") + espera;
        if (!faltan.isEmpty() && !m_seleccionadas.contains(faltan.first()))
            motivo += QStringLiteral(". Seleccione también la factura %1").arg(faltan.first());
        m_informe << QString::number(numero) + QLatin1Char('|') + EnUnaLinea(numero, motivo);
        return false;
    }

    TMDTicketBAI& m_md;
    const QList<int> m_seleccionadas;
    std::function<void(int)> m_alEnviar;
    std::function<bool()> m_cancelado;
    QList<int> m_hechas;
    QStringList m_informe;
};
} // namespace

QString EnviarSeleccion(TMDTicketBAI& MD, const QStringList& Claves,
                        const std::function<void(int)>& AlEnviar, const std::function<bool()>& Cancelado)
{
    QList<int> numeros;
    for (const QString& clave : Claves) {
        // "12|Anulada|Enviado-Correcto" gives 12. Two keys of one invoice, with different states,
        // count once.
        const int numero = clave.section(QLatin1Char('|'), 0, 0).toInt();
        if (!numeros.contains(numero))
            numeros << numero;
    }
    // The run's cancel reaches the requests for the run only.
    const std::function<bool()> antes = MD.Reintentos.Cancelado;
    // The guard below puts the former function back even if a sending throws.
    MD.Reintentos.Cancelado = Cancelado;
    const auto restaurar = qScopeGuard([&] { MD.Reintentos.Cancelado = antes; });
    TEnvioLote lote(MD, numeros, AlEnviar, Cancelado);
    for (int numero : numeros)
        lote.Enviar(numero);
    return lote.Informe();
}

} // namespace enviolotetbai
