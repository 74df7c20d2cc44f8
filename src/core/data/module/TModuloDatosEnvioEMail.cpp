// Sending a document by e-mail: the recipient's address, contact and language from the
// customer, supplier or employee, the template of EMAILFMT, the attachment renamed after the
// template, and the prepared message handed to the e-mail sender. Codes and template keys
// travel as bound values.
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/components/SesionDatos.h"
#include "platform/db/SqlConnection.h"
#include "platform/net/EnvioEMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

struct TDestino {
    QString Tabla;      // CLIENTE, PROVEEDR or PERSONAL
    QString CampoClave; // Codigo or CodigoOperario
    QString CampoNombre; // the name put in "$PersonaContacto$"
};

TDestino DestinoDe(const QString& Destinatario)
{
    if (Destinatario == QLatin1String("Proveedor"))
        return {QStringLiteral("PROVEEDR"), QStringLiteral("Codigo"),
                QStringLiteral("PersonaContacto")};
    if (Destinatario == QLatin1String("Personal"))
        return {QStringLiteral("PERSONAL"), QStringLiteral("CodigoOperario"),
                QStringLiteral("Nombre")};
    return {QStringLiteral("CLIENTE"), QStringLiteral("Codigo"), QStringLiteral("PersonaContacto")};
}

QString Celda(const TSqlResult& r, int columna = 0)
{
    return r.ok && !r.rows.isEmpty() && r.rows[0].size() > columna
               ? r.rows[0][columna].toString()
               : QString();
}

// A file name built from the template's prefix and the document number never leaves the
// attachment's folder.
QString NombreSeguro(QString Nombre)
{
    for (QChar c : {QChar(u'/'), QChar(u'\\'), QChar(0)})
        Nombre.replace(c, QLatin1Char('_'));
    return Nombre == QLatin1String("..") || Nombre == QLatin1String(".") ? QStringLiteral("_")
                                                                         : Nombre;
}

// The first attachment moved to its folder under Nombre (with its own extension). The list
// with the renamed file, and in Renombrado the new path (empty when it could not be moved: the
// file then goes under its own name).
QString RenombrarPrimerAdjunto(const QString& Lista, const QString& Nombre, QString& Renombrado)
{
    QStringList archivos = Lista.split(QLatin1Char('|'));
    Renombrado.clear();
    if (archivos.isEmpty() || archivos.first().isEmpty())
        return Lista;
    const QFileInfo origen(archivos.first());
    QString destino = origen.dir().filePath(NombreSeguro(Nombre));
    if (!origen.suffix().isEmpty())
        destino += QLatin1Char('.') + origen.suffix();
    if (destino == origen.filePath() || !QFile::rename(origen.filePath(), destino))
        return Lista;
    Renombrado = destino;
    archivos[0] = destino;
    return archivos.join(QLatin1Char('|'));
}

} // namespace

bool TModuloDatos::EnviarEMailDocumento(const QString& Datos, QString& ErrorEnvio,
                                        const QString& OtrosDatos, const QString& Opciones)
{
    const QString modo = ValorClave(QStringLiteral("Modo"), Datos);
    const QString destinatario = ValorClave(QStringLiteral("Destinatario"), Datos);
    const QString codigo = ValorClave(QStringLiteral("CodigoDestinatario"), Datos);
    const QString documento = ValorClave(QStringLiteral("Documento"), Datos);
    const QString tipoDocumento = ValorClave(QStringLiteral("TipoDocumento"), Datos);
    const QString numero = ValorClave(QStringLiteral("NumeroDocumento"), Datos);
    const QString archivos = ValorClave(QStringLiteral("ArchivoTemporal"), Datos);
    const QString fecha = ValorClave(QStringLiteral("FechaDocumento"), Datos);
    const bool masivo = modo == QLatin1String("Masivo");
    const QString etiqueta = documento == QLatin1String("Oferta") ||
                                     documento == QLatin1String("Pedido")
                                 ? documento + QLatin1Char(' ') + destinatario
                                 : documento;
    const QString palabra = QString(documento).remove(QLatin1Char(' '));

    const QString cfg = GetCfgCorreoElectronico(CodigoUsuarioActivo,
                                                masivo ? QStringLiteral("Masivo") : QString());
    const QString sufijo = masivo ? QStringLiteral("(Masivo)") : QString();
    const bool esSMTP = cfg.contains(QStringLiteral("ClienteSMTP") + sufijo + QStringLiteral("=Indy"));

    // Recipient: address, template code and the name for "$PersonaContacto$".
    const TDestino d = DestinoDe(destinatario);
    auto leer = [&](const QString& campo) {
        return Celda(EjecutarConValores(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") +
                                            d.Tabla + QStringLiteral("   WHERE ") + d.CampoClave +
                                            QStringLiteral(" = ?"),
                                        {codigo}));
    };
    QString direccion;
    if (d.Tabla != QLatin1String("PERSONAL"))
        direccion = GetValorInstruccionTabla(d.Tabla, codigo, QStringLiteral("EMailEnvio") + palabra);
    if (direccion.isEmpty())
        direccion = leer(QStringLiteral("DirecCorreoElectronico"));
    const QString codigoPlantilla =
        GetValorInstruccionTabla(d.Tabla, codigo, QStringLiteral("FormatoEMail") + palabra);
    const QString contacto = leer(d.CampoNombre);

    if (direccion.trimmed().isEmpty() && esSMTP) {
        MensajePeticion(QStringLiteral("Introduzca la dirección de Correo Electrónico:"),
                        direccion);
        if (direccion.trimmed().isEmpty())
            return false;
    }
    const QString idioma = codigoPlantilla.isEmpty() ? leer(QStringLiteral("Idioma")) : QString();
    // Every client of the program writes plain-text bodies (the desktop mail program receives
    // text, SMTP sends text/plain), so the text templates are the ones that apply.
    const QString formato = QStringLiteral("Texto");

    TSqlResult plantilla;
    if (!codigoPlantilla.isEmpty())
        plantilla = EjecutarConValores(QStringLiteral("SELECT PrefijoDocumento, Asunto, Cuerpo  "
                                                      "FROM EMAILFMT   WHERE Codigo=?"),
                                       {codigoPlantilla});
    else if (!idioma.isEmpty())
        plantilla = EjecutarConValores(
            QStringLiteral("SELECT TOP 1 PrefijoDocumento, Asunto, Cuerpo  FROM EMAILFMT   "
                           "WHERE Idioma=?  AND TipoDocumento= ?  AND Modo= ?  AND Formato= ? "
                           "ORDER BY Codigo"),
            {idioma, etiqueta, modo, formato});
    const QString prefijo = Celda(plantilla, 0);
    QString asunto = Celda(plantilla, 1);
    QString cuerpo = Celda(plantilla, 2);

    const QString nombreAdjunto =
        (prefijo.isEmpty() ? QString(documento).replace(QLatin1Char(' '), QLatin1Char('_'))
                           : prefijo) +
        QLatin1Char('_') + numero;
    QString renombrado;
    const QString adjuntos = RenombrarPrimerAdjunto(archivos, nombreAdjunto, renombrado);
    struct TBorrarAlSalir {
        QString ruta;
        ~TBorrarAlSalir()
        {
            if (!ruta.isEmpty())
                QFile::remove(ruta);
        }
    } borrar{renombrado};

    for (const auto& [marca, valor] :
         {std::pair{QStringLiteral("$NumeroDocumento$"), numero},
          std::pair{QStringLiteral("$FechaDocumento$"), fecha},
          std::pair{QStringLiteral("$TipoDocumento$"), tipoDocumento}}) {
        asunto.replace(marca, valor);
        cuerpo.replace(marca, valor);
    }
    cuerpo.replace(QStringLiteral("$PersonaContacto$"), contacto);
    const QString variables = QStringLiteral("TipoDocumento=") + tipoDocumento +
                              QStringLiteral("\r\nNumeroDocumento=") + numero +
                              QStringLiteral("\r\nFechaDocumento=") + fecha;
    if (asunto.isEmpty())
        asunto = GetAsuntoEMailEnvioDocs(variables);
    if (cuerpo.isEmpty())
        cuerpo = GetTextoEMailEnvioDocs(variables);

    if (EnviarEMailPreparado)
        return EnviarEMailPreparado(cfg, direccion, asunto, cuerpo, adjuntos, ErrorEnvio,
                                    OtrosDatos, Opciones);
    TEnvioEMail envio;
    envio.NombreRemitente = [this] { return ParamGeneralTexto(QStringLiteral("RazonSocial")); };
    return envio.EnviarEMail(cfg, direccion, asunto, cuerpo, adjuntos, ErrorEnvio, OtrosDatos,
                             Opciones);
}
