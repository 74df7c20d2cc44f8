// The invoice window's "Factura-e": the e-invoice of the invoice shown, for a public-sector
// customer with the administrative centres chosen in TfFACTFACE, otherwise in the version the
// user answers; written where the user chooses, its signed copy used when the signer made one.
#include "sales/invoices/TfFACTHFAC.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/helperlib/TbcFacturaE.h"
#include "sales/invoices/TfFACTFACE.h"
#include "sales/invoices/TfFACTLFACServicios.h"

#include <QFileInfo>

namespace
{
// The progress window while the e-invoice is made, closed on every way out.
struct TProgresoFacturae {
    explicit TProgresoFacturae(int Numero)
    {
        if (ModuloDatos)
            ModuloDatos->MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Generando Factura-e"),
                                         QStringLiteral("Generando Factura-e...") + QString::number(Numero));
    }
    ~TProgresoFacturae()
    {
        if (ModuloDatos)
            ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), {}, {});
    }
};
} // namespace

// Runs as a chain in which each step can end the job: the VAT regime, the customer's centres or
// the schema version, the file name, the generation, and then the offers to open and to e-mail the
// result.
void TfFACTHFAC::pbFacturaEClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty() || m_provisional || !m_facturacion)
        return;
    TSqlConnection& db = m_facturacion->Conexion();
    const TSqlResult regimen = db.Execute(QStringLiteral("SELECT RegimenIVA FROM PARACONT"));
    // A failed query, a missing PARACONT row and a blank value are treated alike, because the
    // e-invoice is not started without the VAT regime.
    if (!regimen.ok || regimen.rows.isEmpty() || regimen.rows[0][0].toString().trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("¡Debes rellenar el Parámetro de Contabilidad: Régimen IVA.!. "));
        return;
    }
    const int numero = Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsInteger();
    const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    // Created after the VAT check and alive until the method returns, so a refusal in the centre
    // choice or an early return further down still takes the progress message away.
    TProgresoFacturae progreso(numero);
    const TSqlResult centros = db.Execute(QStringLiteral("SELECT COUNT(*) FROM CENTRO WHERE CodigoCliente = ?"), {cliente});
    if (!centros.ok) {
        MensajeAviso(centros.error);
        return;
    }
    TMDFacturacion::TDatosFacturae datos;
    if (!centros.rows.isEmpty() && centros.rows[0][0].toInt() > 0) {
        // The hook, when set, replaces the TfFACTFACE window; the decltype gives both arms of the
        // conditional the same type. Either one fills datos, and false abandons the job without a
        // message.
        const auto elegir = ElegirCentrosFacturae ? ElegirCentrosFacturae
                                                   : decltype(ElegirCentrosFacturae)(&TfFACTFACE::ElegirCentros);
        if (!elegir(cliente, numero, datos))
            return;
    } else {
        // Exactly one schema flag ends up set: yes selects Esquemav322 and no selects Esquemav321.
        datos.Esquemav322 = Confirmado(QStringLiteral("¿Quieres generar una Factura-e en versión 3.2.2?"));
        datos.Esquemav321 = !datos.Esquemav322;
    }
    const QString propuesto = TMDFacturacion::ArchivoPropuestoFacturae(numero);
    datos.Archivo = ElegirArchivoFacturae ? ElegirArchivoFacturae(propuesto)
                    : ModuloDatos
                        ? ModuloDatos->ElegirArchivo(QStringLiteral("Guardar Factura-e"),
                                                     QStringLiteral("*.XML|Todos los Archivos (*.*)|*.*"), propuesto, true)
                        : QString();
    QString archivo;
    // With no file chosen nothing is generated and archivo stays empty, so the version notice is
    // followed by the message that no XML was made. The same second message appears when no
    // generator is installed or when it returns an empty path.
    if (datos.Archivo.isEmpty())
        MensajeAviso(datos.AvisoVersion());
    else if (TMDFacturacion::ZoveNet().GenerarFacturae)
        archivo = TMDFacturacion::ZoveNet().GenerarFacturae(numero, datos);
    if (archivo.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No se ha generado el archivo XML de la factura!"));
        return;
    }
    // From here on archivo means the signed copy if there is one, so opening and e-mailing both
    // use the same file.
    if (QFileInfo::exists(TbcFacturaE::RutaFirmado(archivo)))
        archivo = TbcFacturaE::RutaFirmado(archivo);
    if (Confirmado(QStringLiteral("¿Desea abrir el archivo XML y visualizar su contenido?")) && AbrirConAplicacion)
        AbrirConAplicacion(archivo);
    if (!Confirmado(QStringLiteral("¿Desea enviar la Factura-e por correo electrónico?")))
        return;
    QString error;
    // The lambda is called on the spot, and only when no hook is set; it can use m_facturacion
    // because the first guard has already ruled out null.
    const bool enviado = EnviarFacturaeEMail ? EnviarFacturaeEMail(numero, archivo, error) : [&] {
        TEnvioFacturae envio;
        envio.NumeroFactura = numero;
        envio.ArchivoFacturae = archivo;
        return EnviarFacturaeConPDF(m_facturacion->Database(), envio, error);
    }();
    // A send that fails without an error text ends quietly.
    if (!enviado && !error.isEmpty())
        MensajeAviso(error);
}
