/*
 * Lists the documents sent through the electronic document platform and links them to the
 * program's own customers and suppliers. ConsultarDocumentosEnviadosZNE drives the work: it turns
 * the ticked states into fetches, reads each answered line into a document, keeps those in the
 * date range once each, and then looks up the partners in one statement. The customer range of an
 * EDI query comes last, because it needs the codes that look-up fills in. Failed fetches are
 * gathered in a list while the query goes on; an unreadable line or a failed statement stops it.
 */
#include "sales/reports/DocumentosEnviadosZoveNet.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/engine/TMDFacturacion.h"
#include "platform/helperlib/TbcZNE.h"

#include <QHash>
#include <QSet>

// EDI and PDF invoices both fall through to "*"; what tells them apart in the query is the format.
QString TipoDocumentoZoveNet(const QString& Tipo)
{
    if (Tipo == QLatin1String("Oferta"))
        return QStringLiteral("QUOTATION");
    if (Tipo == QLatin1String("SolcOferta"))
        return QStringLiteral("REQUESTFORQUOTATION");
    return QStringLiteral("*");
}

// Any type other than the two tested, offers included, is asked for in UBL20.
QString FormatoDocumentoZoveNet(const QString& Tipo)
{
    if (Tipo == QLatin1String("Factura PDF"))
        return QStringLiteral("PDF_EMAIL");
    if (Tipo == QLatin1String("EDI"))
        return QStringLiteral("EDI_EDIVERSA");
    return QStringLiteral("UBL20");
}

// Answers the pairs to fetch, the broad state first and the detailed state second. With no box
// ticked the plan is empty and nothing is fetched.
QList<QPair<QString, QString>> PlanConsultaZNE(const TConsultaZNE& c)
{
    // With every box ticked one fetch takes the place of the six that the separate states would
    // need.
    if (c.Nuevo && c.Aceptado && c.Rechazado && c.Descargado && c.Otros)
        return {{QStringLiteral("*"), QStringLiteral("*")}};
    QList<QPair<QString, QString>> plan;
    if (c.Nuevo)
        plan.append({QStringLiteral("OPEN"), QStringLiteral("NEW")});
    if (c.Aceptado)
        plan.append({QStringLiteral("CLOSED"), QStringLiteral("ACCEPTED")});
    if (c.Rechazado)
        plan.append({QStringLiteral("CLOSED"), QStringLiteral("REJECTED")});
    if (c.Descargado)
        plan.append({QStringLiteral("OPEN"), QStringLiteral("DOWNLOADED")});
    // This box covers two detailed states, so it adds two fetches.
    if (c.Otros) {
        plan.append({QStringLiteral("CLOSED"), QStringLiteral("ERROR")});
        plan.append({QStringLiteral("CLOSED"), QStringLiteral("DEPRECATED")});
    }
    return plan;
}

namespace
{
// Tries the formats in turn and takes the first that fits the whole text. A date without a time
// reads as midnight, and a text that fits none gives an invalid value, which the caller must test.
QDateTime LeerFechaHora(const QString& Texto)
{
    const QString t = Texto.trimmed();
    for (const char* formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "d/M/yyyy H:mm:ss", "d/M/yyyy H:mm",
                                "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return {};
}

// The tax id without a two-letter country prefix.
QString SinPrefijo(const QString& CIF)
{
    // Drops the first two characters whatever they are and keeps up to thirteen more: "ESB123"
    // gives "B123". An id of two characters or fewer gives an empty text. Callers therefore try
    // the whole id first.
    return CIF.mid(2, 13);
}
} // namespace

// Reads one answered line, whose fields are parted by "|". The date is tested before anything else
// is filled, so on failure d is left at its defaults and Error quotes the text that could not be
// read.
bool LeerDocumentoEnviadoZNE(const QString& Linea, TDocumentoEnviadoZNE& d, QString& Error)
{
    const QStringList c = Linea.split(QLatin1Char('|'));
    // A position past the end gives an empty text, so a line with fewer fields leaves the last
    // ones empty.
    const auto campo = [&c](int i) { return c.value(i).trimmed(); };
    d = {};
    d.FechaZNET = LeerFechaHora(campo(5));
    if (!d.FechaZNET.isValid()) {
        Error = QStringLiteral("'") + campo(5) + QStringLiteral("' no es una fecha y hora válida");
        return false;
    }
    d.IdDocumentoZNET = campo(0).toLongLong();
    d.TipoDocumentoZNET = campo(1);
    d.SuperEstadoZNET = campo(2);
    d.EstadoZNET = campo(3);
    d.FormatoZNET = campo(4);
    d.NumeroDocumento = campo(6);
    d.FuncionZNET = campo(7);
    d.NombreZNET = campo(8);
    d.CIFPlataforma = campo(9);
    // Joins the two fields in reverse order: "B123" in field 9 and "X" in field 10 give "X:B123".
    // With field 10 empty the joined id stays empty, while CIFPlataforma still holds the plain
    // one.
    if (!campo(10).isEmpty())
        d.CIFZNET = campo(10) + QLatin1Char(':') + campo(9);
    d.MensajeAUDIT = c.value(11).replace(QStringLiteral("·"), QStringLiteral("\r\n"));
    return true;
}

namespace
{
// Each document's partner: among the customers by its tax id, then without prefix, then among
// the suppliers in the same order. One statement for the whole list.
bool BuscarSocios(TSqlConnection& Conexion, QList<TDocumentoEnviadoZNE>& Documentos, QString& Error)
{
    // Gathers both forms of each tax id, whole and without prefix, so that one statement can
    // answer either match. The set keeps an id shared by several documents from being bound more
    // than once.
    QSet<QString> claves;
    for (const auto& d : Documentos)
        if (!d.CIFPlataforma.isEmpty()) {
            claves << d.CIFPlataforma;
            if (!SinPrefijo(d.CIFPlataforma).isEmpty())
                claves << SinPrefijo(d.CIFPlataforma);
        }
    // Without ids there is nobody to look up, and an IN list with no markers would not be valid
    // SQL.
    if (claves.isEmpty())
        return true;
    QVariantList valores;
    for (const QString& k : claves)
        valores << k;
    const QString lista = MarcadoresLista(valores.size());
    // The marker list appears twice, once per table, so the values are bound twice in the same
    // order. The leading 1 or 2 tells customers from suppliers in the joined answer.
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT 1, Codigo, Nombre, CIF FROM CLIENTE WHERE CIF IN (%1) "
                       "UNION ALL SELECT 2, Codigo, Nombre, CIF FROM PROVEEDR WHERE CIF IN (%1)")
            .arg(lista),
        valores + valores);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // The first of each kind and tax id, by code, as a single look-up would give it.
    QHash<QString, QPair<qint64, QString>> clientes, proveedores;
    for (const auto& f : r.rows) {
        auto& mapa = f.value(0).toInt() == 1 ? clientes : proveedores;
        const QString cif = f.value(3).toString();
        const qint64 codigo = f.value(1).toLongLong();
        // Keeps the lowest code whatever order the rows arrive in: for codes 40 and 7 with the
        // same tax id, 7 stays.
        if (!mapa.contains(cif) || codigo < mapa[cif].first)
            mapa[cif] = {codigo, f.value(2).toString()};
    }
    for (auto& d : Documentos) {
        if (d.CIFPlataforma.isEmpty())
            continue;
        // Customers are tried in both forms before suppliers, so a customer matched without prefix
        // wins over a supplier matched by the whole id.
        for (const auto* mapa : {&clientes, &proveedores}) {
            const auto i = mapa->contains(d.CIFPlataforma) ? mapa->find(d.CIFPlataforma)
                                                           : mapa->find(SinPrefijo(d.CIFPlataforma));
            if (i != mapa->end()) {
                // The partner's own name replaces the one the platform sent. A document that
                // matches nobody keeps the platform's name and has no code.
                d.CodigoCuentaERP = i->first;
                d.NombreZNET = i->second;
                break;
            }
        }
    }
    return true;
}
} // namespace

// Errores collects the fetches that failed, and the answer can still be true with some in it.
// False comes with Error, and Documentos may then be incomplete.
bool ConsultarDocumentosEnviadosZNE(TSqlConnection& Conexion, const TConsultaZNE& Consulta,
                                    QList<TDocumentoEnviadoZNE>& Documentos, QStringList& Errores, QString& Error)
{
    Documentos.clear();
    Errores.clear();
    const auto& lista = TMDFacturacion::ZoveNet().GetListaDocumentosEnviadosZoveNet;
    const QDateTime desde(Consulta.DesdeFecha, QTime(0, 0));
    // The end is the midnight after the last day and is itself excluded below, so the whole last
    // day counts, up to 23:59:59 and beyond.
    const QDateTime hasta(Consulta.HastaFecha.addDays(1), QTime(0, 0));
    QSet<qint64> vistos;
    for (const auto& [superEstado, estado] : PlanConsultaZNE(Consulta)) {
        // Tested inside the loop, so an empty plan reports nothing. The reason would be the same
        // for each state, hence it is noted once and the loop ends.
        if (!lista) {
            Errores << QStringLiteral("Error: ") + TbcZNE::MotivoNoDisponible();
            break;
        }
        QString error;
        const QStringList lineas = lista(FormatoDocumentoZoveNet(Consulta.TipoDocumento),
                                         TipoDocumentoZoveNet(Consulta.TipoDocumento), estado, superEstado, error);
        // A state that could not be fetched does not stop the others.
        if (!error.isEmpty()) {
            Errores << error;
            continue;
        }
        for (const QString& l : lineas) {
            if (l.trimmed().isEmpty())
                continue;
            TDocumentoEnviadoZNE d;
            if (!LeerDocumentoEnviadoZNE(l, d, Error))
                return false;
            // A document answered by two fetches is listed once (the id is the list's key).
            if (d.FechaZNET >= desde && d.FechaZNET < hasta && !vistos.contains(d.IdDocumentoZNET)) {
                vistos.insert(d.IdDocumentoZNET);
                Documentos << d;
            }
        }
    }
    // Has to run before the EDI filter, which reads the partner codes set here.
    if (!BuscarSocios(Conexion, Documentos, Error))
        return false;
    // The customer range applies to EDI queries alone. Both ends are included, and a document
    // without a partner code is left out because it cannot be placed in the range.
    if (Consulta.TipoDocumento == QLatin1String("EDI")) {
        QList<TDocumentoEnviadoZNE> enRango;
        for (const auto& d : Documentos)
            if (!d.CodigoCuentaERP.isNull() && d.CodigoCuentaERP.toLongLong() >= Consulta.DesdeCliente &&
                d.CodigoCuentaERP.toLongLong() <= Consulta.HastaCliente)
                enRango << d;
        Documentos = enRango;
    }
    return true;
}

// Answers 0 both when no document has that id and when the statement fails, so the caller cannot
// tell the two apart from the result.
qint64 FacturaDocumentoZNE(TSqlConnection& Conexion, qint64 IdDocumentoZNET)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT NumeroDocumento FROM ZOVEDOC WHERE IdDocumentoZNET = ?"), {IdDocumentoZNET});
    return r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toLongLong() : 0;
}
