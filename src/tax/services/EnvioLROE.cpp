// The Bizkaia road of the sending: the invoice's LROE submission is composed, posted through
// the Batuz transport and its answer recorded on the invoices.

#include "core/data/components/SesionDatos.h"
#include "tax/services/TextoError.h"
#include "platform/base/SaltoLinea.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"
#include "tax/lroe-records/LroeCapitulo11.h"
#include "tax/lroe-records/LroeCapitulo12.h"
#include "tax/services/EnvioBatuz.h"
#include "tax/services/SituacionTBAI.h"
#include "tax/services/TMDTicketBAI.h"

#include <QScopeGuard>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace RespAlta240 = LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaRespuesta_V1_0_1;
namespace RespAlta140 = LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaRespuesta_V1_0_2;
namespace RespAnula240 = LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionRespuesta_V1_0_0;
namespace RespAnula140 = LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionRespuesta_V1_0_0;
namespace RespSSG240 = LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifRespuesta_V1_0_1;
namespace RespSSG140 = LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifRespuesta_V1_0_1;

// One answered record reduced to five texts, the shape shared by the six answer schemas, so that
// ProcesarRespuestaLROE is written once. Serie plus Numero finds the invoice, Estado gives the
// verdict, and Codigo with Descripcion go into the report.
struct TMDTicketBAI::TRegistroLROE {
    // LeerRegistros fills these by position from a braced list. They all have one type, so a
    // changed order here would still compile and put, say, the error code where the state is
    // expected.
    QString Serie, Numero, Estado, Codigo, Descripcion;
};

namespace
{


using tributario::Error;

// The records of an answer, in document order; `id` reaches the invoice of a record (chapter
// 1.1 wraps it in Identificador, chapter 1.2 names it directly).
template <class Raiz, class Id>
QList<TMDTicketBAI::TRegistroLROE> LeerRegistros(const Raiz& raiz, QString& xml, const Id& id)
{
    // The fields are copied into plain strings, so what follows no longer depends on the schema's
    // types. An answer without records gives an empty list, and its log row is still written.
    QList<TMDTicketBAI::TRegistroLROE> lista;
    const auto registros = raiz.Registros();
    for (int i = 0; i < registros.Count(); ++i) {
        const auto r = registros.Items(i);
        const auto factura = id(r);
        const auto s = r.SituacionRegistro();
        lista.append({factura.SerieFactura(), factura.NumFactura(), s.EstadoRegistro(),
                      s.CodigoErrorRegistro(), s.DescripcionErrorRegistroES()});
    }
    xml = raiz.xml();
    return lista;
}

// The auto parameter lets one accessor take the record types of both models, for registrations as
// well as cancellations.
const auto kIdCapitulo11 = [](const auto& r) { return r.Identificador().IDFactura(); };
const auto kIdFactura = [](const auto& r) { return r.IDFactura(); };
// In chapter 1.2 model 140 names the invoice IDIngreso where model 240 says IDFactura, hence two
// accessors.
const auto kIdIngreso = [](const auto& r) { return r.IDIngreso(); };

// Chapter 1.2 registers ("Alta") or modifies.
QString PrefijoDetallada(const QString& accion)
{
    // The action here is the LROE word made by EnviarLROE, not the caller's: "Modificar/Alta"
    // arrives as "Alta" and gives "Enviado", so an accepted record ends as "Enviado-Correcto",
    // while "Modificacion" leads to "Modificado-Correcto".
    return accion == QLatin1String("Alta") ? QStringLiteral("Enviado") : QStringLiteral("Modificado");
}

QString SinCRLF(QString texto)
{
    // The text is taken by value because remove() works in place; the caller's XML keeps its line
    // breaks.
    return texto.remove(kCRLF);
}

} // namespace

QString TMDTicketBAI::EnviarLROE(int n, const QString& accion, const QString& url,
                                 const TConfiguracionTBAI& cfg)
{
    // "Enviar" registers the signed file (chapter 1.1), "Anular" cancels it; any other action
    // declares the invoice in full (chapter 1.2): a registration when it holds "/Alta", else a
    // modification.
    const bool alta = accion == QLatin1String("Enviar");
    const bool anula = accion == QLatin1String("Anular");
    const bool detallada = !alta && !anula;
    if (url.isEmpty())
        return Error(QStringLiteral("la configuración de TicketBAI no tiene la dirección del servicio"));
    const TSqlResult fecha = m_db->Conexion().Execute(
        QStringLiteral("SELECT Fecha FROM FACTURA WHERE NumeroFactura = ?"), {n});
    // One return for two cases: a failed query passes on the database's message, a query that ran
    // without finding a row says that the invoice does not exist.
    if (!fecha.ok || fecha.rows.isEmpty())
        return Error(fecha.ok ? QStringLiteral("no existe la factura") : fecha.error);
    // The year is the invoice's own, not today's: an invoice dated 30/12/2024 and sent in January
    // 2025 is declared in 2024.
    const QString ejercicio = QString::number(fecha.rows[0][0].toDateTime().date().year());
    // An organism whose text holds "240" takes model 240; whatever else it holds, empty included,
    // falls to 140.
    const bool m240 = cfg.OrganismoTributario().contains(QLatin1String("240"));
    const QString modelo = m240 ? QStringLiteral("240") : QStringLiteral("140");
    // "Anular" under model 140 gives "FE_A_CF_CSG". The log names the same book with the model in
    // front, "140_FE_A_CF_CSG", written separately in the TV_PROCESAR_RESPUESTA list below, so the
    // two must be kept in step.
    const QString libro = m240 ? (alta ? QStringLiteral("FE_CSG") : anula ? QStringLiteral("FE_A_CSG") : QStringLiteral("FE_SSG"))
                               : (alta ? QStringLiteral("FE_CF_CSG") : anula ? QStringLiteral("FE_A_CF_CSG") : QStringLiteral("FE_CF_SSG"));
    // "Modificar/Alta" gives "Alta" and "Modificar" gives "Modificacion". Beyond the XML of
    // chapter 1.2, this word becomes the log's type for registrations and modifications.
    const QString lroeAccion = alta ? QStringLiteral("Alta")
                               : anula ? QStringLiteral("Baja")
                               : accion.contains(QLatin1String("/Alta")) ? QStringLiteral("Alta")
                                                                         : QStringLiteral("Modificacion");

    TMDCFactura& cf = CFactura();
    cf.ParametroGeneral = [this](const QString& nombre) { return Parametro(nombre); };
    // Composing fills procesadas with the "key=number" lines that later match the answer's records
    // to invoices; documentos travels on to the log row.
    QString xml, procesadas, documentos;
    const QString numero = QString::number(n);
    try {
        // The argument order differs: registrations take the year and then the number,
        // cancellations the number and then the year. Both are QString, so a swap would compile
        // without a warning.
        if (detallada)
            xml = m240 ? cf.GetXML_SSG_240(ejercicio, numero, lroeAccion, false, procesadas, documentos)
                       : cf.GetXML_SSG_140(ejercicio, numero, lroeAccion, false, procesadas, documentos);
        else if (m240)
            xml = alta ? cf.GetXML_CSG_240(ejercicio, numero, false, procesadas, documentos)
                       : cf.GetXML_CSG_240_Anulada(numero, ejercicio, false, procesadas, documentos);
        else
            xml = alta ? cf.GetXML_CSG_140(ejercicio, numero, false, procesadas, documentos)
                       : cf.GetXML_CSG_140_Anulada(numero, ejercicio, false, procesadas, documentos);
    } catch (const std::exception& e) {
        // Callers get their results as text, so an exception from composing is turned into one
        // here, before anything is posted.
        return Error(QString::fromUtf8(e.what()));
    }
    // No invoice made it into the XML, so there is nothing to post; the empty result is not an
    // error.
    if (procesadas.isEmpty())
        return {};

    TMDEnvioBatuz& batuz = BatuzPreparado();
    // The same formatted text is posted and later handed to the log, so the log row shows what was
    // sent, less its line breaks.
    const QString texto = TMDEnvioBatuz::FormatearXML(xml);
    Paso("enviar");
    const QString capitulo = detallada ? QStringLiteral("1.2") : QStringLiteral("1.1");
    const QString respuesta = batuz.EnviarXML(texto, modelo, libro, capitulo, ejercicio, url);
    // The sending's folder goes with it, however the processing ends.
    const auto borrar = qScopeGuard([&respuesta] { TMDEnvioBatuz::EliminarRespuesta(respuesta); });
    // EnviarXML answers with the path of the stored answer or with a text that begins with
    // "Error"; the prefix tells them apart, and an error text must not go on as a path.
    if (respuesta.startsWith(QLatin1String("Error")))
        return respuesta;
    Paso("respuesta");
    QString resultado;
    // The branches mirror those of the composing above, because each answer has to be read with
    // the schema of the book that was posted. The final false says that the listed documents are
    // invoice numbers, not entries of the VAT book.
    if (detallada)
        resultado = m240 ? ProcesarRespuesta_SSG_240(respuesta, procesadas, lroeAccion, texto, documentos, false)
                         : ProcesarRespuesta_SSG_140(respuesta, procesadas, lroeAccion, texto, documentos, false);
    else if (m240)
        resultado = alta ? ProcesarRespuesta_CSG_240(respuesta, procesadas, lroeAccion, texto, documentos, false)
                         : ProcesarRespuesta_CSG_240_Anulada(respuesta, procesadas, lroeAccion, texto, documentos, false);
    else
        resultado = alta ? ProcesarRespuesta_CSG_140(respuesta, procesadas, lroeAccion, texto, documentos, false)
                         : ProcesarRespuesta_CSG_140_Anulada(respuesta, procesadas, lroeAccion, texto, documentos, false);
    return resultado;
}

TMDEnvioBatuz& TMDTicketBAI::BatuzPreparado()
{
    // The settings are handed over again at each call, so a change made on this object since the
    // last sending, such as a new timeout, reaches the transport.
    TMDEnvioBatuz& batuz = EnvioBatuz();
    batuz.ParametroGeneral = [this](const QString& nombre) { return Parametro(nombre); };
    // Looked up when the transport asks, not now: the function set on this object comes first,
    // then the data module, and with neither the fingerprint is empty.
    batuz.HuellaCertificadoOrganismo = [this] {
        return HuellaCertificadoOrganismo
                   ? HuellaCertificadoOrganismo()
                   : (m_modulo ? m_modulo->GetHuellaDigitalCertificadoOrganismoTributario() : QString());
    };
    batuz.CAServidor = CAServidor;
    batuz.TiempoEsperaConexionMs = TiempoEsperaConexionMs;
    batuz.TiempoEsperaRespuestaMs = TiempoEsperaRespuestaMs;
    // This carries the cancel function too: EnviarSeleccion sets Reintentos.Cancelado for its run,
    // and it gets to the transport through this assignment.
    batuz.Reintentos = Reintentos;
    batuz.Transporte = Transporte;
    return batuz;
}

// Writes one ProcesarRespuesta method per answer schema, since they differ just in loader,
// accessor and book. The arguments are pasted into the body, so Accion in the list below means the
// method's own parameter, and Libro must be a string literal for QStringLiteral. A path without a
// file returns an empty text; an answer that cannot be parsed returns an error. Both happen before
// anything is written to the database.
#define TV_PROCESAR_RESPUESTA(Metodo, Ns, Load, Id, Tipo, Prefijo, Libro, Clase)                     \
    QString TMDTicketBAI::Metodo(const QString& PathXML, const QString& ListaFacturas,             \
                                 const QString& Accion, const QString& XMLEnvio,                   \
                                 const QString& ListaDocumentos, bool EsFacturaContable)           \
    {                                                                                              \
        if (!QFileInfo::exists(PathXML))                                                           \
            return {};                                                                             \
        QString xml;                                                                               \
        QList<TRegistroLROE> registros;                                                            \
        try {                                                                                      \
            registros = LeerRegistros(Ns::Load(PathXML), xml, Id);                                 \
        } catch (const std::exception& e) {                                                        \
            return Error(QStringLiteral("la respuesta de LROE no se puede leer: ") +               \
                         QString::fromUtf8(e.what()));                                             \
        }                                                                                          \
        const TLibroLROE libro{Tipo, Prefijo, QStringLiteral(Libro), Clase};                       \
        return ProcesarRespuestaLROE(registros, xml, ListaFacturas, libro, XMLEnvio,               \
                                     ListaDocumentos, EsFacturaContable);                          \
    }

// Cancellations fix the type to "Baja" and the prefix to "Anulado" whatever Accion says; the
// others log Accion as it comes. In chapter 1.2 the prefix also follows Accion, through
// PrefijoDetallada.
TV_PROCESAR_RESPUESTA(ProcesarRespuesta_CSG_240, RespAlta240,
                      LoadLROEPJ240FacturasEmitidasConSGAltaRespuesta, kIdCapitulo11, Accion,
                      QStringLiteral("Enviado"), "240_FE_CSG", TLibroLROE::Alta)
TV_PROCESAR_RESPUESTA(ProcesarRespuesta_CSG_140, RespAlta140,
                      LoadLROEPF140IngresosConFacturaConSGAltaRespuesta, kIdCapitulo11, Accion,
                      QStringLiteral("Enviado"), "140_FE_CF_CSG", TLibroLROE::Alta)
TV_PROCESAR_RESPUESTA(ProcesarRespuesta_CSG_240_Anulada, RespAnula240,
                      LoadLROEPJ240FacturasEmitidasConSGAnulacionRespuesta, kIdCapitulo11,
                      QStringLiteral("Baja"), QStringLiteral("Anulado"), "240_FE_A_CSG",
                      TLibroLROE::Baja)
TV_PROCESAR_RESPUESTA(ProcesarRespuesta_CSG_140_Anulada, RespAnula140,
                      LoadLROEPF140IngresosConFacturaConSGAnulacionRespuesta, kIdCapitulo11,
                      QStringLiteral("Baja"), QStringLiteral("Anulado"), "140_FE_A_CF_CSG",
                      TLibroLROE::Baja)
TV_PROCESAR_RESPUESTA(ProcesarRespuesta_SSG_240, RespSSG240,
                      LoadLROEPJ240FacturasEmitidasSinSGAltaModifRespuesta, kIdFactura, Accion,
                      PrefijoDetallada(Accion), "240_FE_SSG", TLibroLROE::Detallada)
TV_PROCESAR_RESPUESTA(ProcesarRespuesta_SSG_140, RespSSG140,
                      LoadLROEPF140IngresosConFacturaSinSGAltaModifRespuesta, kIdIngreso, Accion,
                      PrefijoDetallada(Accion), "140_FE_CF_SSG", TLibroLROE::Detallada)

QString TMDTicketBAI::ProcesarRespuestaLROE(const QList<TRegistroLROE>& registros,
                                            const QString& xmlRespuesta,
                                            const QString& ListaFacturas, const TLibroLROE& libro,
                                            const QString& XMLEnvio, const QString& ListaDocumentos,
                                            bool contable)
{
    // Maps series plus number to the document: the line "A1=15" is kept as "a1" and "15", and a
    // record with Serie "A" and Numero "1" finds it. In the VAT book the value is "2024|15". A
    // repeated key keeps its last value.
    QHash<QString, QString> facturas; // names compared without regard to case
    for (const QString& linea : ListaFacturas.split(QLatin1Char('\n'))) {
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        // Lines without "=" or with nothing before it are skipped; the first "=" splits, so the
        // value may hold others.
        if (igual > 0)
            facturas.insert(linea.left(igual).trimmed().toLower(), linea.mid(igual + 1).trimmed());
    }
    // A record the authority says it already holds is asked about before anything is written:
    // what it holds decides the state (a query, outside the transaction).
    QHash<QString, TConciliacion> verificados;
    // Chapter 1.2 and the VAT book are left out: their duplicates take the state of the plain
    // verdict.
    if (!contable && libro.Clase != TLibroLROE::Detallada)
        for (const TRegistroLROE& r : registros) {
            const QString documento = facturas.value((r.Serie + r.Numero).toLower());
            const QString accion = libro.Clase == TLibroLROE::Baja ? kAccionAnular : kAccionEnviar;
            // A duplicate whose invoice is not in the list is not asked about; the loop below
            // reports it as unmatched.
            if (r.Codigo == situaciontbai::CodigoDuplicadoLROE && !documento.isEmpty())
                verificados.insert(documento, ConciliarDuplicado(documento.toInt(), accion));
        }
    QString prefijoContable;
    // The prefix becomes part of a table name in the UPDATE below, which cannot be a bound value,
    // so it is checked before the transaction opens.
    if (contable && !CFactura().PrefijoContable(prefijoContable))
        return Error(QStringLiteral("la empresa contable no tiene un nombre de base de datos válido"));
    situaciontbai::TEntradaLog log{libro.Tipo, SinCRLF(XMLEnvio), SinCRLF(xmlRespuesta),
                                   QStringLiteral("BATUZ"), ListaDocumentos, libro.Libro};
    QString resultado, error;
    TSqlConnection& c = m_db->Conexion();
    // Keeps the database's message in error, which outlives the transaction and ends up in the
    // text returned on failure.
    const auto ejecutar = [&](const QString& sql, const QVariantList& valores) {
        const TSqlResult r = c.Execute(sql, valores);
        if (!r.ok)
            error = r.error;
        return r.ok;
    };
    // Ties a document to the log row of this sending, with both keys stored as text.
    const auto enlazar = [&](const QString& tabla, const QString& clave, qint64 id) {
        return ejecutar(QStringLiteral("INSERT INTO RELACION (NombreTablaA, ClaveTablaA, NombreTablaB, "
                                       "ClaveTablaB) VALUES (?, ?, 'LOGSII', ?)"),
                        {tabla, clave, QString::number(id)});
    };
    // The log row, the states and the links are written in one transaction. The log goes first
    // because the links need its id.
    const bool ok = EnTransaccion(m_db, [&] {
        const qint64 id = situaciontbai::InsertarLog(c, log, error);
        // An id of zero stands for a failed insert; returning false abandons the recording.
        if (id == 0)
            return false;
        for (const TRegistroLROE& r : registros) {
            const QString documento = facturas.value((r.Serie + r.Numero).toLower());
            // What is neither "Correcto" nor accepted with errors counts as refused, an empty
            // state included. The suffix matters later: "Enviado-Incorrecto" makes the batch
            // register the invoice again, "Enviado-Parcial" makes it send a modification.
            const QString veredicto = r.Estado == QLatin1String("Correcto")          ? QStringLiteral("-Correcto")
                                      : situaciontbai::EsAceptadoConErrores(r.Estado) ? QStringLiteral("-Parcial")
                                                                                      : QStringLiteral("-Incorrecto");
            const QString problema = QLatin1Char('|') + r.Codigo + QLatin1Char('|') + r.Descripcion;
            if (contable) {
                // An entry of the VAT book: "year|number"; its book state and the invoice's.
                const QString ejercicio = documento.section(QLatin1Char('|'), 0, 0);
                const QString numero = documento.section(QLatin1Char('|'), 1, 1);
                // "2024|15" splits into year 2024 and number 15. An unmatched record has an empty
                // document and so no number. Chapter 1.2 accepts an entry without its year, the
                // other books do not.
                const bool presente = !numero.isEmpty() &&
                                      (libro.Clase == TLibroLROE::Detallada || !ejercicio.isEmpty());
                if (!presente) {
                    resultado += kCRLF + r.Numero +
                                 (libro.Clase == TLibroLROE::Baja
                                      ? QStringLiteral("|Error al procesar la respuesta del NIF/Número Factura")
                                      : QStringLiteral("|Error al procesar la respuesta del NIF/Registro"));
                    // An unmatched record is reported and passed over, so the remaining records of
                    // the answer are still recorded.
                    continue;
                }
                if (veredicto != QLatin1String("-Correcto"))
                    resultado += kCRLF + ejercicio + QLatin1Char('/') + numero + problema;
                // The book and the invoice use different words for one verdict: an accepted
                // registration of chapter 1.1 sets "Alta-Correcto" on the entry and
                // "Enviado-Correcto" on the invoice.
                const QString libroEstado =
                    (libro.Clase == TLibroLROE::Baja ? QStringLiteral("Baja") : libro.Tipo) + veredicto;
                const QString facturaEstado =
                    (libro.Clase == TLibroLROE::Alta   ? QStringLiteral("Enviado")
                     : libro.Clase == TLibroLROE::Baja ? QStringLiteral("Anulado")
                                                       : QStringLiteral("Modificado")) +
                    veredicto;
                // The chain stops at the first statement that fails, so error holds that
                // statement's message and the later ones are not run.
                if (!ejecutar(QStringLiteral("UPDATE ") + prefijoContable +
                                  QStringLiteral("EMITIDA SET SituacionBATUZ = ? WHERE Ejercicio = ? "
                                                 "AND NumeroDocumento = ?"),
                              {libroEstado, ejercicio.toInt(), numero.toLongLong()}) ||
                    !enlazar(QStringLiteral("EMITIDA"), documento, id) ||
                    !ejecutar(QStringLiteral("UPDATE FACTURA SET SituacionTBAI = ? WHERE NumeroFactura = ?"),
                              {facturaEstado, numero.toLongLong()}))
                    return false;
                continue;
            }
            if (documento.isEmpty()) {
                resultado += kCRLF + r.Numero + QStringLiteral("|Error al procesar la respuesta del NIF/Registro");
                continue;
            }
            const auto verificado = verificados.constFind(documento);
            // The outcome of the check replaces the verdict. With the plain verdict a refused
            // duplicate would be stored as "Enviado-Incorrecto", and the next batch would try to
            // register it again.
            const QString situacion =
                verificado != verificados.cend() ? verificado->Situacion : libro.Prefijo + veredicto;
            if (verificado != verificados.cend())
                resultado += kCRLF + documento + problema + QStringLiteral(": ") + verificado->Motivo;
            else if (veredicto == QLatin1String("-Correcto"))
                // Added to the report, never in place of the lines of other records.
                resultado += (resultado.isEmpty() ? QString() : kCRLF) + situacion;
            else
                resultado += kCRLF + documento + problema;
            // State and link are written for refused records as well, so the refusal can be traced
            // from the invoice to its log row.
            if (!ejecutar(QStringLiteral("UPDATE FACTURA SET SituacionTBAI = ? WHERE NumeroFactura = ?"),
                          {situacion, documento.toLongLong()}) ||
                !enlazar(QStringLiteral("FACTURA"), documento, id))
                return false;
        }
        return true;
    });
    if (!ok)
        return Error(QStringLiteral("Se ha producido un error insertando el registro de log del SII. "
                                    "Mensaje: ") +
                     error);
    // Reached after the transaction has succeeded. For a single accepted invoice the result is
    // just its state, such as "Enviado-Correcto"; problem lines begin with a line break.
    Paso("registrado");
    return resultado;
}
