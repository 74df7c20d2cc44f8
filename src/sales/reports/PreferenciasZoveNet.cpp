/*
 * Prepares, reads back and checks the texts of the invoice e-mails, and reads the parameters and
 * customers that go with them. A block number from 0 to 3 selects both the array element in
 * TPreferenciasZNE and the key suffix, 0 being the default block. PreferenciasZNEPorDefecto builds
 * a full set of texts, PreferenciasZNELeidas lays the stored values over it, and
 * ComprobarPreferenciasZNE judges the result. The checks answer with the message to show, or with
 * an empty text when they find no objection.
 */
#include "sales/reports/PreferenciasZoveNet.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"

#include <QFileInfo>

namespace
{
// The order must match the arrays of TPreferenciasZNE; swapping two suffixes would store one
// language's texts under another's keys.
const char* const kSufijos[4] = {"", "@ES", "@EN", "@FR"};

// Bloque indexes kSufijos directly and must be 0 to 3; block 2 of "pdf_mail.from" gives
// "pdf_mail.from@EN".
QString Clave(const char* Base, int Bloque)
{
    return QLatin1String(Base) + QLatin1String(kSufijos[Bloque]);
}

// The br tags make the line breaks of the message, while the CR LF added on joining only separates
// the lines of its source. {NumeroDocumento} stays in the text as written; nothing here replaces
// it.
QStringList CuerpoES()
{
    return {QStringLiteral("Estimado cliente:<br>"),
            QStringLiteral("Le enviamos la Factura N. {NumeroDocumento} a traves de nuestra plataforma de "
                           "facturaci&oacute;n electr&oacute;nica.<br>"),
            QStringLiteral("Puede pinchar en \"Ver datos\" para descargarla.<br>"), QStringLiteral("Atentamente,<br><br>")};
}

QStringList CuerpoEN()
{
    return {QStringLiteral("Dear customer:<br>"),
            QStringLiteral("We send the invoice N. {NumeroDocumento} through our electronic billing platform.<br>"),
            QStringLiteral("You can click on \"View data\" to download.<br>"), QStringLiteral("Sincerely,<br><br>")};
}

QStringList CuerpoFR()
{
    return {QStringLiteral("Cher client:<br>"),
            QStringLiteral("Nous envoyons la facture N. {NumeroDocumento} grâce a notre plateforme de facturation "
                           "électronique.<br>"),
            QStringLiteral("Vous pouvez cliquer sur \"Afficher les données\" à télécharger.<br>"),
            QStringLiteral("Sincèrement,<br><br>")};
}
} // namespace

QString ClaveCorreoZNE(int Bloque) { return Clave("pdf_mail.from", Bloque); }
QString ClaveTituloZNE(int Bloque) { return Clave("pdf_mail.subject", Bloque); }
QString ClaveCuerpoZNE(int Bloque) { return Clave("pdf_mail.body", Bloque); }

TPreferenciasZNE PreferenciasZNEPorDefecto(const QString& Empresa, const QString& Correo)
{
    TPreferenciasZNE p;
    for (QString& c : p.Correo)
        c = Correo;
    p.Titulo[0] = QStringLiteral("Factura electrónica Nº {NumeroDocumento} de ") + Empresa +
                  QStringLiteral(" // Electronic invoice N. {NumeroDocumento} of the company ") + Empresa;
    p.Titulo[1] = QStringLiteral("Factura electrónica Nº {NumeroDocumento} de la empresa ") + Empresa;
    p.Titulo[2] = QStringLiteral("Electronic invoice N. {NumeroDocumento} of the company ") + Empresa;
    p.Titulo[3] = QStringLiteral("Facture electronique N. {NumeroDocumento} de la société ") + Empresa;
    // Both lists are put together before joining, so a CR LF also separates the last Spanish line
    // from the first English one.
    p.Cuerpo[0] = (CuerpoES() + CuerpoEN()).join(kCRLF);
    p.Cuerpo[1] = CuerpoES().join(kCRLF);
    p.Cuerpo[2] = CuerpoEN().join(kCRLF);
    p.Cuerpo[3] = CuerpoFR().join(kCRLF);
    return p;
}

TPreferenciasZNE PreferenciasZNELeidas(const TPreferenciasZNE& PorDefecto,
                                       const std::function<QString(const QString& Clave)>& Valor)
{
    TPreferenciasZNE p = PorDefecto;
    // These two take whatever Valor returns, even an empty text, so a value in PorDefecto does not
    // survive here as the block texts do.
    p.ClavePublica = Valor(QStringLiteral("certificate.public_key"));
    p.InformacionWeb = Valor(QStringLiteral("trafficlight.body"));
    // Each field falls back on its own: a block with a stored subject but no body shows that
    // subject over the default body. A text stored as empty therefore comes back as the default.
    const auto leer = [&Valor](QString& Campo, const QString& Clave) {
        const QString v = Valor(Clave);
        if (!v.isEmpty())
            Campo = v;
    };
    for (int b = 0; b < 4; ++b) {
        leer(p.Correo[b], ClaveCorreoZNE(b));
        leer(p.Titulo[b], ClaveTituloZNE(b));
        leer(p.Cuerpo[b], ClaveCuerpoZNE(b));
    }
    return p;
}

// Gives only the first objection found. Of the four blocks it looks at the default one alone;
// empty texts in the language blocks raise none.
QString ComprobarPreferenciasZNE(const TPreferenciasZNE& p, const QString& HuellaDigital)
{
    // Without a public key the answer is settled here, and the sender, subject and body are not
    // looked at.
    if (p.ClavePublica.isEmpty())
        return HuellaDigital.isEmpty() ? QString()
                                       : QStringLiteral("La Clave Pública del Certificado no puede estar en blanco.");
    if (p.Correo[0].isEmpty())
        return QStringLiteral("El Correo Remitente no puede estar en blanco.");
    if (p.Titulo[0].isEmpty())
        return QStringLiteral("El Título del Mensaje no puede estar en blanco.");
    if (p.Cuerpo[0].isEmpty())
        return QStringLiteral("El Cuerpo del Mensaje no puede estar en blanco.");
    return {};
}

TParametrosZNE LeerParametrosZNE(TSqlConnection& Conexion)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT CarpetaDocumentosZOVENET, HuellaDigitalZOVENET, NumeroBuzonPVA FROM PARAODET"));
    TParametrosZNE p;
    // A failed read and an empty table both leave the three texts empty, with no error reported;
    // ComprobarCarpetaZNE then objects to the empty folder. Only the first row counts.
    if (r.ok && !r.rows.isEmpty()) {
        p.Carpeta = r.rows[0].value(0).toString().trimmed();
        p.HuellaDigital = r.rows[0].value(1).toString().trimmed();
        p.NumeroBuzonPVA = r.rows[0].value(2).toString().trimmed();
    }
    return p;
}

QString ComprobarCarpetaZNE(const QString& Carpeta)
{
    if (Carpeta.isEmpty())
        return QStringLiteral("No se ha definido la carpeta de documentos de Zove Net");
    const QFileInfo i(Carpeta);
    // A relative path is refused even if it exists, and isDir is false for a plain file as well as
    // for a missing path; all three cases share the message.
    if (!i.isAbsolute() || !i.isDir())
        return QStringLiteral("La carpeta de documentos de Zove Net no existe: ") + Carpeta;
    return {};
}

// Both ends of the range are included. A range with no customers, such as one with Desde above
// Hasta, answers true with an empty list.
bool ClientesRelacionZNE(TSqlConnection& Conexion, qint64 Desde, qint64 Hasta, QList<TClienteRelacionZNE>& Clientes,
                         QString& Error)
{
    Clientes.clear();
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT Codigo, Nombre, RazonSocial, Poblacion, CIF, CadenaConexionEDI, Instrucciones FROM CLIENTE "
                       "WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo"),
        {Desde, Hasta});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // The indexes follow the SELECT's column order. RazonSocial, column 2, is not copied to the
    // result and serves only to decide SeEnvia.
    for (const auto& f : r.rows) {
        TClienteRelacionZNE c;
        c.Codigo = f.value(0).toLongLong();
        c.Nombre = ValorATexto(f.value(1));
        c.Poblacion = ValorATexto(f.value(3));
        c.CIF = ValorATexto(f.value(4));
        const QString instrucciones = ValorATexto(f.value(6));
        c.TipoEmisionFactura = ValorClave(QStringLiteral("TipoEmisionFactura"), instrucciones);
        c.EmailEnvioFactura = ValorClave(QStringLiteral("EmailEnvioFactura"), instrucciones);
        // The mailbox is looked up in CadenaConexionEDI, unlike the two values above, which come
        // from Instrucciones.
        c.NumeroBuzonPVA = ValorClave(QStringLiteral("NumeroBuzonPVA"), ValorATexto(f.value(5)));
        // Either name is enough: a customer with an empty Nombre but a RazonSocial still qualifies
        // if the tax id is accepted. Those that do not qualify stay in the list with SeEnvia
        // false.
        c.SeEnvia = TMDFacturacion::EsCIFValido(c.CIF) && !(ValorATexto(f.value(2)).isEmpty() && c.Nombre.isEmpty());
        Clientes << c;
    }
    return true;
}
