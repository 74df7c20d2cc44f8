/*
 * Carries the invoicing engine's tax requests to the TicketBAI and SDH modules. Modulo and
 * ModuloSDH look the running module up for each request, give it the callbacks through which it
 * reads sales, stock and accounting data, and hand it over; the caller then forwards the request
 * and returns its text. When the module is missing, an "Error:" text usually takes the place of
 * the answer. The signing certificate is tested here without either module, and the answers of the
 * query service are turned from XML into plain records.
 */
#include "sales/engine/ServiciosTributariosTicketBAI.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"
#include "tax/services/EnvioTrasFacturar.h"
#include "tax/services/TMDCFactura.h"
#include "tax/services/TMDSDH.h"
#include "tax/services/TMDTicketBAI.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace
{
const char kSinModulo[] = "Error: El módulo de TicketBAI no está disponible.";

// Signs a digest with the key and verifies it with the certificate: the key is usable and
// belongs to the certificate.
bool FirmaDigest(const TCertificado& c)
{
    // sizeof counts the terminating zero too; signing and verifying must both cover that same
    // length or the signature would not match.
    static const unsigned char datos[] = "Tarvelo: prueba de firma";
    const QByteArray firma = c.FirmarSha256(QByteArray(reinterpret_cast<const char*>(datos), sizeof datos));
    if (firma.isEmpty())
        return false;
    // This key is borrowed from the certificate and must not be freed; only the context below is
    // owned here.
    EVP_PKEY* publica = X509_get0_pubkey(c.Certificado());
    EVP_MD_CTX* v = EVP_MD_CTX_new();
    // The tests for null come first, so OpenSSL is never called without a context or a key.
    // Verification succeeds only with 1: a mismatch or an error gives 0 or a negative value.
    const bool ok = v && publica && EVP_DigestVerifyInit(v, nullptr, EVP_sha256(), nullptr, publica) == 1 &&
                    EVP_DigestVerify(v, reinterpret_cast<const unsigned char*>(firma.constData()), size_t(firma.size()),
                                     datos, sizeof datos) == 1;
    EVP_MD_CTX_free(v);
    return ok;
}
} // namespace

// Error is written only when the module is missing. The callbacks are set again at each lookup, so
// a module re-created since the last call is connected before it is used.
TMDTicketBAI* TServiciosTributariosTicketBAI::Modulo(QString& Error) const
{
    auto* m = qobject_cast<TMDTicketBAI*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDTicketBAI")));
    if (!m)
        Error = QString::fromUtf8(kSinModulo);
    else
        ConectarModulo(*m);
    return m;
}

void TServiciosTributariosTicketBAI::ConectarModulo(TMDTicketBAI& Modulo)
{
    ConectarCFactura(Modulo.CFactura());
}

// Serves the TicketBAI and the SDH modules alike, so both declare an invoice from the same data.
// The callbacks capture nothing and look up the sales, stock and data modules when they run, so
// none holds a pointer to a module that has since been replaced.
void TServiciosTributariosTicketBAI::ConectarCFactura(TMDCFactura& CFactura)
{
    CFactura.FechaUltimaOperacion = [](int NumeroFactura) {
        TMDFacturacion* ventas = MDFacturacion();
        return ventas ? ventas->FechaUltimaOperacion(NumeroFactura, {}) : QDateTime();
    };
    // A line of an article sold in its alternative unit (without prices of its own in that
    // unit) is declared in that unit.
    CFactura.CantidadEnUnidadAlternativa = [](const QString& Articulo) {
        // Both conditions must hold: an article with prices of its own in the alternative unit
        // answers false, and so does any article while the stock module is missing.
        TMDAlmacen* almacen = MDAlmacen();
        return almacen && almacen->TieneUnidadAlternativa(Articulo, QStringLiteral("Venta")) &&
               !almacen->TieneTarifasEnUnidadAlternativa(Articulo, QStringLiteral("Venta"));
    };
    CFactura.RegimenIva = [] {
        return ModuloDatos ? ModuloDatos->EjecutarSentenciaSQL(QStringLiteral("SELECT RegimenIVA FROM PARACONT"),
                                                               {}, QStringLiteral("Silenciosa"))
                                 .trimmed()
                           : QString();
    };
}

QString TServiciosTributariosTicketBAI::FirmarTicketBAI(int NumeroFactura)
{
    QString error;
    TMDTicketBAI* m = Modulo(error);
    return m ? m->FirmarTicketBAI(NumeroFactura) : error;
}

QString TServiciosTributariosTicketBAI::EnviarTicketBAI(int NumeroFactura, const QString& Accion)
{
    QString error;
    TMDTicketBAI* m = Modulo(error);
    if (!m)
        return error;
    return m->EnviarTicketBAI(NumeroFactura, Accion);
}

// There is no return value to carry the error, so a missing module is shown to the user as a
// notice.
void TServiciosTributariosTicketBAI::EnviarTicketBAI_Async(int NumeroFactura, const QString& Accion)
{
    QString error;
    TMDTicketBAI* m = Modulo(error);
    if (!m)
        return MensajeAviso(error);
    m->EnviarTicketBAI_Async(NumeroFactura, Accion);
}

// False drops the lookup's error text, because the caller is then expected to send through
// EnviarTicketBAI, which reports it. True does not mean the invoice was queued: the caller must
// also look at Espera, which says why it has to wait.
bool TServiciosTributariosTicketBAI::EnviarTrasFacturar(int NumeroFactura, QString& Espera)
{
    QString error;
    TMDTicketBAI* m = Modulo(error);
    if (!m)
        return false;
    Espera = m->EnvioTrasFacturar().Encolar(NumeroFactura);
    return true;
}

// Mensaje takes the lookup error as well as the module's own answer; when the module is missing,
// FechaExpiracion keeps the value it came with.
bool TServiciosTributariosTicketBAI::EsCertificadoValido(const QString& Huella, QDateTime& FechaExpiracion,
                                                          QString& Mensaje)
{
    TMDTicketBAI* m = Modulo(Mensaje);
    if (!m)
        return false;
    return m->EsCertificadoValido(Huella, FechaExpiracion, Mensaje);
}

// Checks in order that a certificate is configured, found, unexpired and able to sign; the first
// check that fails gives the reason.
QString TServiciosTributariosTicketBAI::ComprobarCertificadoFirma()
{
    const QString huella = ModuloDatos ? ModuloDatos->GetHuellaDigitalCertificadoFirmaElectronica() : QString();
    if (huella.isEmpty())
        return QStringLiteral("Error: No hay certificado de firma electrónica configurado.");
    QString motivo;
    const std::optional<TCertificado> c = TAlmacenCertificados::Buscar(huella, &motivo);
    if (!c)
        return QStringLiteral("Error: No se encuentra el certificado de firma electrónica. ") + motivo;
    // Tested apart from the signature, since a key goes on producing valid signatures after its
    // certificate has expired.
    if (c->ValidoHasta() < QDateTime::currentDateTime())
        return QStringLiteral("Error: El certificado de firma electrónica ha caducado.");
    return FirmaDigest(*c) ? QString() : QStringLiteral("Error: El certificado de firma electrónica no puede firmar.");
}

QString TServiciosTributariosTicketBAI::EsperaEnCadena(int NumeroFactura)
{
    QString error;
    TMDTicketBAI* m = Modulo(error);
    // Without the module the sending itself tells so.
    return m ? m->EsperaEnCadena(NumeroFactura) : QString();
}

QString TServiciosTributariosTicketBAI::ComprobarCertificadoCliente()
{
    QString error;
    TMDTicketBAI* m = Modulo(error);
    return m ? m->ComprobarCertificadoCliente() : error;
}

QString TServiciosTributariosTicketBAI::ComprobarAjustesTicketBAI()
{
    QString error;
    TMDTicketBAI* m = Modulo(error);
    return m ? m->ComprobarAjustesRegistro() : error;
}

bool TServiciosTributariosTicketBAI::EsSerieFacturaEncadenada(const QString& FuncionSerie)
{
    return SerieFacturaEncadenada(FuncionSerie);
}

void TServiciosTributariosTicketBAI::MostrarMsgEnviarTicketBAI(const QString& Texto)
{
    if (!Texto.trimmed().isEmpty())
        MensajeAviso(Texto);
}

// Uses the same missing-service text as TServiciosTributariosAusentes, so the user reads one
// message whether the services or only the hub module are absent.
TMDSDH* TServiciosTributariosTicketBAI::ModuloSDH(QString& Error) const
{
    auto* m = qobject_cast<TMDSDH*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDSDH")));
    if (!m) {
        Error = TServiciosTributariosAusentes::FaltaSDH();
        return nullptr;
    }
    ConectarCFactura(m->CFactura());
    // The provisional validation names the number the invoice will receive.
    m->SiguienteFacturaDisponible = [](int Serie) {
        TMDFacturacion* ventas = MDFacturacion();
        return ventas ? ventas->SiguienteFacturaDisponible(Serie) : 0;
    };
    return m;
}

QString TServiciosTributariosTicketBAI::EnviarSDH(int NumeroFactura, const QString& Accion, const QString& Modalidad)
{
    QString error;
    TMDSDH* m = ModuloSDH(error);
    return m ? m->EnviarSDH(NumeroFactura, Accion, Modalidad) : error;
}

// Falls back to a plain notice, so that the "Error:" text EnviarSDH returns when the module is
// missing can still be shown.
void TServiciosTributariosTicketBAI::MostrarMsgEnviarSDH(const QString& Texto)
{
    QString error;
    if (TMDSDH* m = ModuloSDH(error))
        m->MostrarMsgEnviarSDH(Texto);
    else if (!Texto.trimmed().isEmpty())
        MensajeAviso(Texto);
}

QString TServiciosTributariosTicketBAI::EnviarDuZU(int NumeroDocumento, const QString& Accion, const QString& Modalidad)
{
    QString error;
    TMDSDH* m = ModuloSDH(error);
    return m ? m->EnviarDuZU(NumeroDocumento, Accion, Modalidad) : error;
}

void TServiciosTributariosTicketBAI::MostrarMsgEnviarDuZU(const QString& TextoMsg)
{
    QString error;
    if (TMDSDH* m = ModuloSDH(error))
        m->MostrarMsgEnviarDuZU(TextoMsg);
}

QString TServiciosTributariosTicketBAI::FirmarTicketBAIAnulada(int NumeroFactura)
{
    QString error;
    TMDTicketBAI* m = Modulo(error);
    return m ? m->FirmarTicketBAIAnulada(NumeroFactura) : error;
}

QString TServiciosTributariosTicketBAI::EnviarZUZENDU(int NumeroFactura, const QString& Situacion,
                                                     const QString& SituacionTBAI)
{
    QString error;
    TMDTicketBAI* m = Modulo(error);
    return m ? m->EnviarZUZENDU(NumeroFactura, Situacion, SituacionTBAI) : error;
}

// A branch missing from the answer leaves its fields empty instead of failing, so an item without
// validation results simply has no error codes.
TServiciosTributariosVentas::TRegistroKontsulta
TServiciosTributariosTicketBAI::RegistroKontsulta(const TMDTicketBAI::TItemKontsulta& Item)
{
    // Read without adding: a view's getter creates what it does not find.
    const auto texto = [](const xmlbind::TXMLNode& nodo, const char* tag) {
        const std::optional<xmlbind::TXMLNode> hijo = nodo.Find(tag);
        return hijo ? hijo->Text() : QString();
    };
    TRegistroKontsulta r;
    if (const auto datos = Item.Find("DatosFactura"))
        if (const auto cabecera = datos->Find("CabeceraFactura")) {
            r.SerieFactura = texto(*cabecera, "SerieFactura");
            r.NumFactura = texto(*cabecera, "NumFactura");
        }
    if (const auto situacion = Item.Find("SituacionRegistro")) {
        r.Estado = texto(*situacion, "Estado");
        if (const auto validacion = situacion->Find("ResultadosValidacion"))
            if (const auto codigos = validacion->Find("CodigosErrorTicketBAI")) {
                const kontsultaResponse::TXMLResultadosValidacionTBAIRespuestaType lista(codigos->document(),
                                                                                       codigos->element());
                for (int i = 0; i < lista.Count(); ++i)
                    r.CodigosError << lista.Items(i);
            }
    }
    return r;
}

// MsgError serves both the lookup and the query. Records read before a failed request are still
// converted and returned, so a list with entries does not prove success: the caller must look at
// MsgError.
QList<TServiciosTributariosVentas::TRegistroKontsulta>
TServiciosTributariosTicketBAI::ConsultarTicketBAI(int Ejercicio, int NumeroFactura, const QString& DesdeFecha,
                                                   const QString& HastaFecha, QString& MsgError)
{
    QList<TRegistroKontsulta> registros;
    TMDTicketBAI* m = Modulo(MsgError);
    if (!m)
        return registros;
    for (const TMDTicketBAI::TItemKontsulta& item :
         m->ConsultarTicketBAI(Ejercicio, NumeroFactura, DesdeFecha, HastaFecha, MsgError))
        registros << RegistroKontsulta(item);
    return registros;
}
