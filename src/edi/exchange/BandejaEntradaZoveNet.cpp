// The inbox's list, senders, downloads, notifications and statement union.
#include "edi/exchange/BandejaEntradaZoveNet.h"

#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/exchange/UnionNorma43.h"
#include "edi/messages/ReglasEDI.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

namespace
{
const QString kFaltaCarpeta =
    QStringLiteral("¡Debe especificar la carpeta de documentos ZOVE NET en los parámetros de EDI!");
// The platform's own XML dialect, as the program names it.
const QString kFormatoPropio = QStringLiteral("XMLTLR06a");
// Enough values for one statement on either engine, far below their limits.
constexpr qsizetype kValoresPorSentencia = 5000;

// A text from outside reduced to what may stand in a file name.
QString Seguro(const QString& Texto, const QString& Otros)
{
    // Only ASCII letters and digits pass, plus the characters listed in Otros; the others are
    // dropped, not replaced, so "ES/B-12" with Otros "-" becomes "ESB-12". Two different texts can
    // therefore give the same result, and the result can be empty.
    QString s;
    for (const QChar c : Texto)
        if ((c.isLetterOrNumber() && c.unicode() < 128) || Otros.contains(c))
            s += c;
    return s;
}

struct TCuenta {
    int Codigo = 0;
    QString Nombre;
};

// The accounts of the table whose tax id is one of Claves, the lowest code of each tax id.
QHash<QString, TCuenta> CuentasPorCIF(TSqlConnection& c, const QString& Tabla, const QStringList& Claves)
{
    QHash<QString, TCuenta> cuentas;
    // The keys go in groups because a statement takes a limited number of bound values: 12000 keys
    // make three statements of 5000, 5000 and 2000.
    for (qsizetype i = 0; i < Claves.size(); i += kValoresPorSentencia) {
        const QStringList parte = Claves.mid(i, kValoresPorSentencia);
        QVariantList valores;
        for (const QString& k : parte)
            valores << k;
        QStringList marcas;
        marcas.fill(QStringLiteral("?"), parte.size());
        // A placeholder cannot stand for a table name, so Tabla is joined into the text and must
        // be a literal of the program; the tax ids, which come from outside, are bound.
        const TSqlResult r = c.Execute(QStringLiteral("SELECT Codigo, Nombre, CIF FROM ") + Tabla +
                                           QStringLiteral(" WHERE CIF IN (") + marcas.join(QLatin1Char(',')) +
                                           QStringLiteral(") ORDER BY Codigo"),
                                       valores);
        // A group that fails is noticed and skipped; the accounts found by the other groups are
        // still returned, and the senders of the failed one stay without a name.
        if (!r.ok) {
            MensajeAviso(r.error);
            continue;
        }
        for (const auto& fila : r.rows) {
            // The rows arrive by ascending Codigo, so keeping the first one of each tax id keeps
            // the lowest code; without the ORDER BY the choice would be arbitrary. The key is the
            // CIF as the row holds it, and the later lookup compares it exactly.
            const QString cif = fila.value(2).toString();
            if (!cuentas.contains(cif))
                cuentas.insert(cif, {fila.value(0).toInt(), fila.value(1).toString()});
        }
    }
    return cuentas;
}

QString SinPrefijo(const QString& CIF)
{
    // "ESB12345678" gives "B12345678". The two characters are cut whatever they are, which is why
    // the whole tax id is tried first; a text of two characters or fewer gives an empty one.
    return CIF.mid(2, 13);
}

} // namespace

TBandejaEntradaZoveNet::TBandejaEntradaZoveNet(TIntercambioOdette& Intercambio, TMDOdette& Odette)
    : m_intercambio(Intercambio), m_odette(Odette)
{
}

TParesEstadoZoveNet TBandejaEntradaZoveNet::ParesEstados(bool Nuevo, bool Descargado, bool Aceptado,
                                                         bool Rechazado, bool Otros)
{
    // With every box ticked a single wildcard pair replaces six separate ones, and so six list
    // calls in Listar. With no box ticked the result is empty and Listar asks for nothing.
    if (Nuevo && Descargado && Aceptado && Rechazado && Otros)
        return {{QStringLiteral("*"), QStringLiteral("*")}};
    TParesEstadoZoveNet pares;
    if (Nuevo)
        pares.append({QStringLiteral("OPEN"), QStringLiteral("NEW")});
    if (Aceptado)
        pares.append({QStringLiteral("CLOSED"), QStringLiteral("ACCEPTED")});
    if (Rechazado)
        pares.append({QStringLiteral("CLOSED"), QStringLiteral("REJECTED")});
    if (Descargado)
        pares.append({QStringLiteral("OPEN"), QStringLiteral("DOWNLOADED")});
    if (Otros) {
        pares.append({QStringLiteral("CLOSED"), QStringLiteral("ERROR")});
        pares.append({QStringLiteral("CLOSED"), QStringLiteral("DEPRECATED")});
    }
    return pares;
}

QString TBandejaEntradaZoveNet::FormatoVisibleZoveNet(const QString& Formato)
{
    return Formato == kFormatoPropio ? QStringLiteral("ZNE") : Formato;
}

// These words are more than display text: Descargar compares them with "Descargado" and "Nuevo" to
// decide whether to ask, so changing one here changes its questions.
QString TBandejaEntradaZoveNet::EstadoGlobalZoveNet(const QString& SuperEstado, const QString& Estado)
{
    if (SuperEstado == QLatin1String("OPEN")) {
        if (Estado == QLatin1String("NEW"))
            return QStringLiteral("Nuevo");
        if (Estado == QLatin1String("DOWNLOADED"))
            return QStringLiteral("Descargado");
        return QStringLiteral("Otro");
    }
    if (SuperEstado == QLatin1String("CLOSED")) {
        if (Estado == QLatin1String("ACCEPTED"))
            return QStringLiteral("Aceptado");
        if (Estado == QLatin1String("REJECTED") || Estado == QLatin1String("DECLINED"))
            return QStringLiteral("Rechazado");
        return QStringLiteral("Otros");
    }
    return QStringLiteral("Otro");
}

QList<TDocumentoBandejaZoveNet> TBandejaEntradaZoveNet::Listar(const QString& TipoDocumento,
                                                               const TParesEstadoZoveNet& Pares,
                                                               const QDate& Desde, const QDate& Hasta)
{
    const QString formato = TIntercambioOdette::GetFormatoDocumentoZoveNet(TipoDocumento);
    const QString tipo = TIntercambioOdette::GetTipoDocumentoZoveNet(TipoDocumento);
    const QDateTime inicio(Desde, QTime(0, 0));
    QList<TDocumentoBandejaZoveNet> documentos;
    for (const auto& [super, estado] : Pares) {
        // Empty lines are skipped, so an empty answer adds no documents and the loop goes on with
        // the next pair.
        const QStringList lineas = m_intercambio.GetListaDocumentosZoveNet(formato, tipo, super, estado)
                                       .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Each list is walked from its last line to its first, so within a pair the documents come
        // out in the reverse of the platform's order; the pairs themselves keep the order given.
        for (qsizetype i = lineas.size() - 1; i >= 0; --i) {
            // The fields are read by position with value(), which gives an empty text when one is
            // missing: a short or malformed line ends up with an invalid date and is dropped below
            // instead of failing.
            const QStringList f = lineas[i].split(QLatin1Char('|'));
            TDocumentoBandejaZoveNet d;
            d.Fecha = QDateTime::fromString(f.value(5), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            // The start is compared as a moment and the end as a day, so the whole last day
            // counts: with Hasta 31/01/2024 a document of 31/01/2024 23:59:59 is kept.
            if (!d.Fecha.isValid() || d.Fecha < inicio || d.Fecha.date() > Hasta)
                continue;
            d.Id = f.value(0).toInt();
            d.Tipo = TIntercambioOdette::GetTipoDocumentoTelvan(f.value(1));
            d.SuperEstado = f.value(2);
            d.Estado = f.value(3);
            d.Formato = FormatoVisibleZoveNet(f.value(4));
            d.CIF = f.value(7);
            documentos.append(d);
        }
    }
    // Done once after all the pairs, so that the accounts are looked up for the whole list
    // together and not per document.
    BuscarRemitentes(documentos);
    return documentos;
}

void TBandejaEntradaZoveNet::BuscarRemitentes(QList<TDocumentoBandejaZoveNet>& Documentos)
{
    // Each tax id is asked for once, in both forms: ten documents from "ESB12345678" add just that
    // text and "B12345678". Empty texts are left out, so a document without a tax id cannot match
    // an account that has none.
    QSet<QString> vistos;
    QStringList claves;
    for (const auto& d : Documentos)
        for (const QString& k : {d.CIF, SinPrefijo(d.CIF)})
            if (!k.isEmpty() && !vistos.contains(k)) {
                vistos.insert(k);
                claves << k;
            }
    if (claves.isEmpty())
        return;
    TSqlConnection& c = m_odette.Conexion();
    const QHash<QString, TCuenta> clientes = CuentasPorCIF(c, QStringLiteral("CLIENTE"), claves);
    const QHash<QString, TCuenta> proveedores = CuentasPorCIF(c, QStringLiteral("PROVEEDR"), claves);
    for (auto& d : Documentos) {
        const QString sin = SinPrefijo(d.CIF);
        // The order decides the winner: both forms of the tax id are tried among the customers
        // before the suppliers are looked at. A customer found only without the prefix thus wins
        // over a supplier with the full text. A document with no match keeps code 0 and an empty
        // name.
        for (const auto* tabla : {&clientes, &proveedores}) {
            auto i = tabla->constFind(d.CIF);
            if (i == tabla->constEnd() && !sin.isEmpty())
                i = tabla->constFind(sin);
            if (i != tabla->constEnd()) {
                d.CodigoCuentaERP = i->Codigo;
                d.Nombre = i->Nombre;
                break;
            }
        }
    }
}

QString TBandejaEntradaZoveNet::NombreArchivo(const QString& TipoDocumento, int Id, const QString& CIF)
{
    // Type "Pedido", id 57 and tax id "ES B-12" give "Pedido_57_ESB-12". The id keeps apart the
    // names of documents from the same sender.
    return TipoDocumento + QLatin1Char('_') + QString::number(Id) + QLatin1Char('_') +
           Seguro(CIF, QStringLiteral("-"));
}

QString TBandejaEntradaZoveNet::Extension(const QString& TipoDocumento, const QString& Formato)
{
    if (TipoDocumento == QLatin1String("EDI"))
        return QStringLiteral(".EDI");
    if (TipoDocumento == QLatin1String("Q43"))
        return QLatin1Char('.') + Seguro(Formato, QStringLiteral("-_"));
    return QStringLiteral(".xml");
}

QString TBandejaEntradaZoveNet::CarpetaDocumentos() const
{
    return CarpetaEDI(m_odette.Parametro(QStringLiteral("CarpetaDocumentosZOVENET")));
}

QString TBandejaEntradaZoveNet::CarpetaMensajesEDI() const
{
    return CarpetaEDI(m_odette.Parametro(QStringLiteral("UbicacionDELINS")));
}

bool TBandejaEntradaZoveNet::Descargar(const TDocumentoBandejaZoveNet& Documento, const QString& TipoDocumento,
                                       const QString& Carpeta, const QString& Extension, bool SoloDescargado,
                                       QString& Ruta)
{
    const QString global = EstadoGlobalZoveNet(Documento.SuperEstado, Documento.Estado);
    // The path is set before any refusal, so the caller has it even when the result is false;
    // UnirExtractos relies on this to read a copy already in the folder.
    Ruta = Carpeta + QLatin1Char('/') + NombreArchivo(TipoDocumento, Documento.Id, Documento.CIF) + Extension;
    if (Documento.SuperEstado == QLatin1String("CLOSED")) {
        MensajeInformacion(QStringLiteral("El documento indicado ya ha sido cerrado y no se puede repetir la descarga"));
        return false;
    }
    // The two modes differ for an open document in some other state ("Otro"): with SoloDescargado
    // it is downloaded without a question, otherwise the user is asked first.
    const bool repetir = SoloDescargado ? global == QLatin1String("Descargado") : global != QLatin1String("Nuevo");
    if (repetir &&
        !Confirmado(QStringLiteral("El documento indicado ya ha sido descargado. ¿Desea volver a repetir la descarga?")))
        return false;
    return Traer(Documento, TipoDocumento, Carpeta, Extension, Ruta);
}

bool TBandejaEntradaZoveNet::Traer(const TDocumentoBandejaZoveNet& Documento, const QString& TipoDocumento,
                                   const QString& Carpeta, const QString& Extension, QString& Ruta)
{
    Ruta = Carpeta + QLatin1Char('/') + NombreArchivo(TipoDocumento, Documento.Id, Documento.CIF) + Extension;
    if (Carpeta.isEmpty()) {
        MensajeAviso(kFaltaCarpeta);
        return false;
    }
    // The list holds the visible name "ZNE", which the platform does not use, so it is turned back
    // into the platform's own format name here; it undoes FormatoVisibleZoveNet.
    const QString r = m_intercambio.DescargarDocumentoZoveNet(Documento.Id, Documento.Formato == QLatin1String("ZNE")
                                                                                  ? kFormatoPropio
                                                                                  : Documento.Formato,
                                                              Ruta);
    // The call reports failure in its text: an answer starting with "Error:" is a failure, and any
    // other is taken as a download.
    if (r.startsWith(QLatin1String("Error:"))) {
        MensajeAviso(QStringLiteral("Se ha producido un error descargando el documento ") +
                     QString::number(Documento.Id) + QStringLiteral(". ") + r);
        return false;
    }
    return true;
}

bool TBandejaEntradaZoveNet::Notificar(int Id, const QString& Estado)
{
    // Any state other than "ACCEPTED" is asked about as a rejection, yet Estado is sent exactly as
    // given, so callers must pass one of the two words.
    const bool aceptar = Estado == QLatin1String("ACCEPTED");
    if (!Confirmado(aceptar ? QStringLiteral("¿Está seguro de que desea Notificar la ACEPTACION del documento?")
                            : QStringLiteral("¿Está seguro de que desea Notificar el RECHAZO del documento?")))
        return false;
    const QString r = m_intercambio.EnviarReplicaZoveNet(Id, Estado);
    // Here an empty answer means success and any text is the error, unlike the download, which
    // marks its errors with a prefix.
    if (!r.isEmpty()) {
        MensajeAviso(QStringLiteral("No se ha podido notificar el documento ") + QString::number(Id) +
                     QStringLiteral(". ") + r);
        return false;
    }
    return true;
}

QString TBandejaEntradaZoveNet::UnirExtractos(const QList<TDocumentoBandejaZoveNet>& Documentos,
                                              const QString& TipoDocumento,
                                              const std::function<void(const TDocumentoBandejaZoveNet&)>& AlDescargar)
{
    if (Documentos.isEmpty())
        return {};
    const QString carpeta = CarpetaDocumentos();
    if (carpeta.isEmpty()) {
        MensajeAviso(kFaltaCarpeta);
        return {};
    }
    if (Documentos.size() == 1) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar más de un documento!"));
        return {};
    }
    // All the statements are read into memory before a name is asked for, so one that cannot be
    // read ends the union with nothing written.
    QList<QStringList> archivos;
    for (const auto& d : Documentos) {
        if (AlDescargar)
            AlDescargar(d);
        QString ruta;
        // The result is not consulted: when the document is closed or the user declines to repeat,
        // the copy already at ruta is read. If there is no file there, the open below fails and
        // the union stops.
        Descargar(d, TipoDocumento, carpeta, Extension(TipoDocumento, d.Formato), false, ruta);
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) {
            MensajeAviso(QStringLiteral("No se puede leer el archivo ") + ruta + QStringLiteral(": ") +
                         f.errorString());
            return {};
        }
        archivos << LineasNorma43(f.readAll());
    }
    QString nombre;
    MensajePeticion(QStringLiteral("Introduzca el Nombre del Archivo Resultante: "), nombre);
    // Only a plain name of the folder: no other folder, no hidden file.
    nombre = Seguro(QFileInfo(QString(nombre).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName(),
                    QStringLiteral("-_. "))
                 .trimmed();
    // Leading dots go one by one: "..\otra\.enero" is first cut to ".enero" and then becomes
    // "enero", while ".." ends up empty and saves nothing.
    while (nombre.startsWith(QLatin1Char('.')))
        nombre.remove(0, 1);
    if (nombre.isEmpty())
        return {};
    // The extension comes from the last statement's format, so the list is expected to hold
    // statements of one format.
    const QString destino = carpeta + QLatin1Char('/') + nombre +
                          Extension(TipoDocumento, Documentos.last().Formato);
    // QSaveFile writes to a temporary file and replaces the destination only on commit, so a
    // failed or short write leaves an earlier file of that name as it was; a successful one
    // overwrites it without asking.
    QSaveFile s(destino);
    const QByteArray texto = TextoNorma43(UnirExtractosNorma43(archivos));
    if (!s.open(QIODevice::WriteOnly) || s.write(texto) != texto.size() || !s.commit()) {
        MensajeAviso(QStringLiteral("No se puede guardar el archivo ") + destino + QStringLiteral(": ") +
                     s.errorString());
        return {};
    }
    return destino;
}
