/*
 * Builds the selections that open the invoice listing on one invoice, and mails a Factura-e
 * together with that invoice's PDF. For a print, the selection is stored in the shared record that
 * TfFACTLFAC copies on creation, so it must be there before the window is built. For an e-mail, it
 * goes to a PDF generator; the PDF is then signed if required, attached and sent, and the invoice
 * is marked last. CentrosFacturae stands apart and reads just the CENTRO table.
 */
#include "sales/invoices/TfFACTLFACServicios.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/net/EnvioEMail.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/TfFACTLFAC.h"

#include <QFile>
#include <QPointer>
#include <QInputDialog>
#include <QTemporaryDir>

TSeleccionListadoFacturas SeleccionImpresionFactura(int NumeroFactura, int CodigoCliente, const QDate& Fecha,
                                                    bool Provisional, bool TieneTicketBAI)
{
    // Runs before the copy is taken, so that the bounds set below are laid over freshly
    // initialised filters and not over those of an earlier listing.
    InicializarFiltrosListadoFacturas();
    TSeleccionListadoFacturas s = SeleccionListadoFacturas();
    // Provisional is tested first and replaces Opciones as a whole, so a provisional invoice gets
    // no DUPLICADO mark even when TieneTicketBAI is true.
    if (Provisional)
        s.Opciones = TOpcionesListadoFacturas::Leer(QStringLiteral("Provisional,TablaFactura=FACTURA2,TablaLAlbaran=Memo"));
    else if (TieneTicketBAI)
        s.Opciones.MarcaAgua = QStringLiteral("DUPLICADO");
    s.DesdeFactura = s.HastaFactura = NumeroFactura;
    s.DesdeCliente = s.HastaCliente = CodigoCliente;
    s.DesdeFecha = s.HastaFecha = Fecha;
    return s;
}

TSeleccionListadoFacturas SeleccionPDFFactura(int NumeroFactura, int CodigoCliente)
{
    InicializarFiltrosListadoFacturas();
    TSeleccionListadoFacturas s = SeleccionListadoFacturas();
    s.DesdeFactura = s.HastaFactura = NumeroFactura;
    s.DesdeCliente = s.HastaCliente = CodigoCliente;
    // The caller gives no date here, so the range is simply made wide; the invoice number and the
    // customer do the narrowing.
    s.DesdeFecha = QDate(1980, 1, 1);
    s.HastaFecha = QDate(3000, 1, 1);
    s.TipoDocumento = QStringLiteral("Factura E-Mail");
    return s;
}

bool ImprimirFacturaDesdeListado(int NumeroFactura, int CodigoCliente, const QDate& Fecha, bool Provisional,
                                 bool TieneTicketBAI)
{
    const TSeleccionListadoFacturas s =
        SeleccionImpresionFactura(NumeroFactura, CodigoCliente, Fecha, Provisional, TieneTicketBAI);
    // Checked before the shared record is overwritten, so a refused user leaves no selection
    // behind for the next window to pick up.
    if (!ModuloDatos || !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TfFACTLFAC::Titulo()))
        return false;
    SeleccionListadoFacturas() = s;
    // As "Create" opens it: a new window reads the selection, then an open one is closed.
    QPointer<QObject>& instancia = TRegistroClases::Instance().Instancia(QStringLiteral("TfFACTLFAC"));
    // Copied because instancia is a reference to the registry's own entry, which is overwritten
    // below; the copy still reaches the earlier window, and reads null if that window has been
    // destroyed.
    QPointer<QObject> anterior = instancia;
    auto* listado = new TfFACTLFAC;
    if (auto* abierta = qobject_cast<TfFACTLFAC*>(anterior.data()))
        abierta->Close();
    instancia = listado;
    listado->show();
    // True means that the window is open; whether the user goes on to print is not known here.
    return true;
}

// Goes through the customer's centres once per role, matching TipoRol against the full text in
// kRoles. Example: one centre for role 01 and two for role 02 fill index 0 and leave 1, 2 and 3
// empty. A failed query gives the same empty result as a customer without centres.
TCentrosFacturae CentrosFacturae(TSqlConnection& Empresa, int CodigoCliente)
{
    static const char* const kRoles[] = {"01-Oficina Contable", "02-Organo Gestor", "03-Unidad Tramitadora",
                                         "04-Organo Proponente"};
    TCentrosFacturae c;
    const TSqlResult todos =
        Empresa.Execute(QStringLiteral("SELECT CodigoCentro, Nombre, TipoRol FROM CENTRO WHERE CodigoCliente = ?"),
                        {CodigoCliente});
    if (!todos.ok)
        return c;
    for (int i = 0; i < 4; ++i) {
        int encontrados = 0;
        for (const auto& f : todos.rows) {
            // With a single row the role is not compared at all, which is how that centre ends up
            // in the four positions.
            if (todos.rows.size() != 1 && f[2].toString() != QLatin1String(kRoles[i]))
                continue;
            ++encontrados;
            c.Codigo[i] = f[0].toString();
            c.Nombre[i] = f[1].toString();
        }
        // With several matches the loop has left the last one in place, so it is wiped here: an
        // ambiguous role must not pass as an answer.
        if (encontrados != 1)
            c.Codigo[i].clear(), c.Nombre[i].clear();
    }
    return c;
}

namespace
{
// Decides whether invoices get signed: a certificate fingerprint must be configured, and
// ModoAplicHuellaDigital must either be blank or list "Factura". The comparison is exact after
// trimming, so "Albaran, Factura" signs and "Facturas" does not.
bool FirmaParaFacturas()
{
    if (!ModuloDatos || ModuloDatos->GetHuellaDigitalCertificadoFirmaElectronica().isEmpty())
        return false;
    const QString modo = ModuloDatos->ParamGeneralTexto(QStringLiteral("ModoAplicHuellaDigital"));
    if (modo.trimmed().isEmpty())
        return true;
    for (const QString& m : modo.split(QLatin1Char(',')))
        if (m.trimmed() == QLatin1String("Factura"))
            return true;
    return false;
}
} // namespace

// Takes the request by value, so the default steps filled in below stay in this copy and the
// caller's record is left as it was. Steps run in a fixed order, and a failure up to the sending
// returns before the invoice is touched in the database.
bool EnviarFacturaeConPDF(TXOQDatabase* Empresa, TEnvioFacturae e, QString& Error)
{
    Error.clear();
    if (!Empresa || !ModuloDatos) {
        Error = QStringLiteral("¡No hay conexión con la base de datos!");
        return false;
    }
    TSqlConnection& db = Empresa->Conexion();
    const TSqlResult factura = db.Execute(
        QStringLiteral("SELECT CodigoCliente, Fecha FROM FACTURA WHERE NumeroFactura = ?"), {e.NumeroFactura});
    if (!factura.ok || factura.rows.isEmpty()) {
        Error = factura.ok ? QStringLiteral("¡No existe la factura!") : factura.error;
        return false;
    }
    const int cliente = factura.rows[0][0].toInt();
    // The PDFs live in a folder of this user only and go with it.
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) {
        Error = carpeta.errorString();
        return false;
    }
    const QString numero = QString::number(e.NumeroFactura);
    const QString pdf = carpeta.filePath(QStringLiteral("Factura_") + numero + QStringLiteral(".pdf"));
    // Each replaceable step gets its default just before it is used, so a caller can set one and
    // leave the rest empty.
    if (!e.GenerarPDF)
        e.GenerarPDF = GenerarPDFFacturas;
    if (!e.GenerarPDF(SeleccionPDFFactura(e.NumeroFactura, cliente), pdf, Error))
        return false;
    QString adjunto = pdf;
    if (FirmaParaFacturas()) {
        const QString firmado = carpeta.filePath(QStringLiteral("Factura_") + numero + QStringLiteral("_Firmada.pdf"));
        // Without the fGENEINIC window the default yields false, which stops the sending: an
        // invoice that must be signed does not go out unsigned.
        if (!e.FirmarPDF)
            e.FirmarPDF = [](const QString& o, const QString& d) { return fGENEINIC && fGENEINIC->FirmarPDF(o, d); };
        if (!e.FirmarPDF(pdf, firmado)) {
            Error = QStringLiteral("¡No se ha podido firmar el PDF de la factura!");
            return false;
        }
        adjunto = firmado;
    }
    // The customer's own instruction for invoice mail comes first, and the general address in
    // CLIENTE is used when it is empty.
    TMDFacturacion* facturacion = MDFacturacion();
    QString direccion = facturacion ? facturacion->GetValorInstruccionCliente(cliente, QStringLiteral("EMailEnvioFactura")) : QString();
    if (direccion.isEmpty()) {
        const TSqlResult r = db.Execute(QStringLiteral("SELECT DirecCorreoElectronico FROM CLIENTE WHERE Codigo = ?"), {cliente});
        if (r.ok && !r.rows.isEmpty())
            direccion = r.rows[0][0].toString().trimmed();
    }
    const QString cfg = ModuloDatos->GetCfgCorreoElectronico(CodigoUsuarioActivo);
    // The prompt appears only with this mail client setting; with another one an empty address is
    // handed on to Enviar as it is.
    if (direccion.isEmpty() && cfg.contains(QLatin1String("ClienteSMTP=Indy"))) {
        if (!e.PedirDireccion)
            e.PedirDireccion = [] {
                return QInputDialog::getText(nullptr, QString(), QStringLiteral("Introduzca la dirección de Correo Electrónico:"));
            };
        direccion = e.PedirDireccion().trimmed();
        if (direccion.isEmpty()) {
            Error = QStringLiteral("¡No se ha indicado la dirección de correo electrónico!");
            return false;
        }
    }
    const QString fecha = factura.rows[0][1].toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString asunto = QStringLiteral("Nuestra Factura N.") + numero + QLatin1Char(' ') +
                           ModuloDatos->GetFirmaAsuntoEMailPorDefecto();
    const QString cuerpo = ModuloDatos->GetTextoEMailEnvioDocs(QStringLiteral("TipoDocumento=Factura\r\nNumeroDocumento=") +
                                                               numero + QStringLiteral("\r\nFechaDocumento=") + fecha);
    const QString adjuntos = adjunto + QLatin1Char('|') + e.ArchivoFacturae;
    // The default captures cfg by reference, which holds because it is called within this
    // function. A sender installed in ModuloDatos takes precedence over a direct TEnvioEMail.
    if (!e.Enviar)
        e.Enviar = [&cfg](const QString& d, const QString& a, const QString& c, const QString& adj, QString& err) {
            if (ModuloDatos->EnviarEMailPreparado)
                return ModuloDatos->EnviarEMailPreparado(cfg, d, a, c, adj, err, {}, {});
            TEnvioEMail envio;
            envio.NombreRemitente = [] { return ModuloDatos->ParamGeneralTexto(QStringLiteral("RazonSocial")); };
            return envio.EnviarEMail(cfg, d, a, c, adj, err);
        };
    // An exception from the sender becomes an ordinary error, so the invoice stays unmarked as
    // with any other failed sending.
    try {
        if (!e.Enviar(direccion, asunto, cuerpo, adjuntos, Error)) {
            if (Error.isEmpty())
                Error = QStringLiteral("¡No se ha podido enviar el correo electrónico!");
            return false;
        }
    } catch (const std::exception& ex) {
        Error = QString::fromUtf8(ex.what());
        return false;
    }
    // A failed read, a missing row or any value other than "SI" means that no copy is stored.
    const TSqlResult guardar = db.Execute(QStringLiteral("SELECT GuardarFraPDFEmailBD FROM PARAFACT"));
    const bool enBD = guardar.ok && !guardar.rows.isEmpty() && guardar.rows[0][0].toString() == QLatin1String("SI");
    // The message has left: the mark and the stored copy are written together.
    const bool ok = EnTransaccion(Empresa, [&] {
        // The copy goes first, and if it fails the invoice is not marked. It reads adjunto, the
        // signed file where there is one, which still exists because carpeta lives until the
        // function returns.
        if (enBD && !ModuloDatos->SetArchivoEnBLOBTAB(QStringLiteral("FACTURA"), numero, QStringLiteral("PDFEMail"),
                                                      QStringLiteral("PDF"), adjunto))
            return false;
        const TSqlResult r = db.Execute(QStringLiteral("UPDATE FACTURA SET EnviadaEMail = ? WHERE NumeroFactura = ?"),
                                        {QStringLiteral("SI"), e.NumeroFactura});
        if (!r.ok)
            Error = r.error;
        return r.ok;
    });
    // From here on false no longer means that nothing was sent: a caller that simply retries would
    // mail the customer twice.
    if (!ok) {
        if (Error.isEmpty())
            Error = QStringLiteral("¡La factura se ha enviado, pero no se ha podido marcar como enviada!");
        return false;
    }
    MensajeAviso(QStringLiteral("¡La factura se ha enviado correctamente por correo electrónico!"));
    return true;
}
