/*
 * Supplies the values a new PARAGENE record starts with and checks a record before it is saved.
 * ValoresPorDefecto is the single source of the starting values: CrearRegistroSiVacio writes them
 * straight into an empty table, while RegistrarRegistroInicialEmpresa hands them over as a map for
 * a new company. Settings with several entries are held as one text with an entry per line, joined
 * by the same helper. The class keeps no state, so its functions do not depend on an order of
 * calls.
 */
#include "core/dialogs/ParametrosGenerales.h"

#include "core/data/module/DatosIniciales.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"

#include <QStringList>

#include <stdexcept>

namespace
{

// Memo columns keep one entry per line, with the platform's line breaks.
QString Lineas(const QStringList& lineas)
{
    // The break goes between entries and not after the last, so an empty list gives an empty text
    // and a single entry has no break.
    return lineas.join(QStringLiteral("\r\n"));
}

QString PerfilesPorDefecto()
{
    return Lineas({"Articulo=Familia", "Cliente=Zona,Sector,Segmento",
                   "Proveedor=Zona,Sector,Segmento", "Cuenta=Zona,Sector,Segmento",
                   "ParteF=ParteFabricacion", "Proceso=Planificacion"});
}

QString PlantillasPorDefecto()
{
    // A line is a key, "=", a numeric format, one space and a list of names separated by commas.
    // The format holds a comma itself, so only the space tells where it ends and the names begin.
    return Lineas(
        {"PlantillaNumerica1=#,###.## Cantidad,Peso,Volumen,Stock,PuntoPedido,LoteMinimo,"
         "LoteOptimo,Masa,Plazo,Tiempo,Horas,Dias,Bultos,Piezas,Disponible",
         "PlantillaNumerica2=#,###.## Precio,Tarifa",
         "PlantillaNumerica3=#,###.## Importe,Seguros,Fletes,Comision,Portes,Riesgo,Base,Valor,"
         "Coste,Costo,Saldo,Beneficio,Presupuesto,Impuesto",
         "PlantillaNumerica4=#,###.## Porcentaje,Dto,Descuento,Rgo,Recargo",
         "PlantillaNumerica5=#,###.## Coeficiente,Factor,Redondeo,Cambio"});
}

QString TextoEMailPorDefecto()
{
    // The empty entries become blank lines between the paragraphs. The names between dollar signs
    // are stored as they stand; nothing is replaced at this point.
    return Lineas({"Adjunto le remitimos Nuestro Documento de $TipoDocumento$ N.$NumeroDocumento$",
                   "", "$FirmaEmpresa$", "", "$InformacionVerificacionFirma$", "",
                   "$PublicidadXOQ$"});
}

// Turns a failed statement into an exception, so callers read the rows or go on to the next
// statement without a check of their own.
TSqlResult Ejecutar(TSqlConnection& conexion, const QString& sql, const QVariantList& valores = {})
{
    TSqlResult r = conexion.Execute(sql, valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r;
}

} // namespace

// The names serve as column names in the INSERT of CrearRegistroSiVacio, so one that the table
// lacks makes the whole insert fail. A pair added here reaches both that insert and the map of a
// new company. Values of columns that CampoFueraDeRango checks have to lie in its ranges, as
// TipoIVAPortesVenta 1 does in 0 to 5, since the insert does not call that check.
TParametrosGenerales::TValores
TParametrosGenerales::ValoresPorDefecto(const QString& plantillaActual)
{
    const QString si = QStringLiteral("SI"), no = QStringLiteral("NO");
    return {
        {"IdRegistro", 1},
        {"CaracterSeparadorASCII", "@"},
        {"PlantillaNumericaStd", plantillaActual},
        {"TipoCombinacionTramas", "Standard"},
        {"SolicitarDialogoImpresora", si},
        {"FmtVisualizacionPrevia", "Normal"},
        {"ControlImpresionGeneral", "Ninguno"},
        {"TipoLetraListados", "Por Defecto"},
        {"FCompresionListados", 1.0},
        {"FCompresionTLetraListados", 1.0},
        {"DtosCascadaVenta", si},
        {"TipoIVAPortesVenta", 1},
        {"NumeroDtosLineaVenta", 1},
        {"IVARgoFinanciacionVenta", no},
        {"IncorporarDAmpliadaVenta", si},
        {"TipoPortesVenta", "Debidos"},
        {"PortesPagadosDesdeVenta", 0.0},
        {"IncluirPortesEnDtosVenta", no},
        {"CantidadUdAltVenta", no},
        {"UdAltVentaEnPedido", no},
        {"DtosCascadaCompra", si},
        {"TipoIVAPortesCompra", 1},
        {"NumeroDtosLineaCompra", 1},
        {"IVARgoFinanciacionCompra", no},
        {"IncorporarDAmpliadaCompra", si},
        {"CantidadUdAltCompra", no},
        {"Idiomas", Lineas({"Castellano", "Frances", "Ingles", "Italiano", "Portugues", "Aleman",
                            "Catalan", "Euskera", "Gallego"})},
        {"IntrastatActivado", no},
        {"PerfilesCategoriasGA", PerfilesPorDefecto()},
        {"PlantillaNumericaExt", PlantillasPorDefecto()},
        {"TextoEMailEnvioDocs", TextoEMailPorDefecto()},
        {"ModoMargenBeneficio", "Simple"},
    };
}

bool TParametrosGenerales::CrearRegistroSiVacio(TSqlConnection& conexion,
                                                const QString& plantillaActual)
{
    const TSqlResult cuenta = Ejecutar(conexion, QStringLiteral("SELECT COUNT(*) FROM PARAGENE"));
    // Any row at all counts, whatever its IdRegistro, so existing settings are not overwritten or
    // doubled.
    if (!cuenta.rows.isEmpty() && cuenta.rows[0].value(0).toInt() > 0)
        return false;
    // The three lists grow in step: the nth column, the nth "?" and the nth value belong together.
    // With just the first two pairs the statement would be INSERT INTO PARAGENE (IdRegistro,
    // CaracterSeparadorASCII) VALUES (?, ?), with 1 and "@" bound to the marks.
    QStringList columnas, marcas;
    QVariantList valores;
    for (const auto& [columna, valor] : ValoresPorDefecto(plantillaActual)) {
        columnas << columna;
        marcas << QStringLiteral("?");
        valores << valor;
    }
    Ejecutar(conexion,
             QStringLiteral("INSERT INTO PARAGENE (%1) VALUES (%2)")
                 .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
             valores);
    return true;
}

void TParametrosGenerales::RegistrarRegistroInicialEmpresa()
{
    // The function passed captures nothing and reads PlantillaNumericaStd when it runs, so the
    // record gets the template in force then and not the one at registration. The map sorts by
    // column name, so the order of ValoresPorDefecto is lost and only the pairs count.
    RegistrarRegistroInicial(QStringLiteral("PARAGENE"), [] {
        QVariantMap valores;
        for (const auto& [columna, valor] : ValoresPorDefecto(TModuloDatos::PlantillaNumericaStd))
            valores.insert(columna, valor);
        return valores;
    });
}

QString TParametrosGenerales::PlantillasNumericasPorDefecto()
{
    return PlantillasPorDefecto();
}

QString TParametrosGenerales::LineasCorreoPorDefecto()
{
    QStringList lineas;
    // Two passes write the same keys, first plain and then with "(Masivo)": "PuertoSSL=" comes
    // first and "PuertoSSL(Masivo)=" later. The client differs, "Por Defecto" in the first pass
    // and "Indy" in the second, and the two confirmation keys are written in the first alone. That
    // makes 10 lines and then 8.
    for (const QString& sufijo : {QString(), QStringLiteral("(Masivo)")}) {
        lineas << QStringLiteral("ClienteSMTP") + sufijo + QLatin1Char('=') +
                      (sufijo.isEmpty() ? QStringLiteral("Por Defecto") : QStringLiteral("Indy"));
        for (const char* clave : {"ServidorSMTP", "CodigoUsuarioSMTP", "ClaveAccesoSMTP", "PuertoSSL",
                                  "CuentaFromSMTP", "CuentaSMTPCopiasDocumentos", "NivelSeguridad"})
            lineas << QString::fromLatin1(clave) + sufijo + QLatin1Char('=');
        if (sufijo.isEmpty())
            lineas << QStringLiteral("SolicitarConfirmacionEntrega=NO")
                   << QStringLiteral("SolicitarConfirmacionLectura=NO");
    }
    return Lineas(lineas);
}

QString TParametrosGenerales::OpcionesCorreo()
{
    // The old SSL levels stay offered: the mail layer itself refuses anything below TLS 1.2.
    const QString niveles = QStringLiteral("Auto,SSLv2.0,SSLv2.3,SSLv3.0,TLSv1.0,TLSv1.1,TLSv1.2,Ninguno");
    const QString clientes = QStringLiteral("Por Defecto,Indy,Outlook");
    // A key must be spelled as in LineasCorreoPorDefecto, suffix included, for its choices to
    // match the setting.
    return Lineas({"ClienteSMTP=" + clientes, "SolicitarConfirmacionEntrega=NO,SI",
                   "SolicitarConfirmacionLectura=NO,SI", "ClienteSMTP(Masivo)=" + clientes,
                   "NivelSeguridad=" + niveles, "NivelSeguridad(Masivo)=" + niveles});
}

QString TParametrosGenerales::LineasAsistentePorDefecto()
{
    return Lineas({"ChatGPTAPIKey=", "LangModel=gpt-6-luna", "MaximoFilasDatosIA=200", "MaximoBytesDatosIA=65536",
                   "SegundosSentenciaIA=30"});
}

QString TParametrosGenerales::AvisoAsistente()
{
    // The two limits named in this text are keys of LineasAsistentePorDefecto; renaming one there
    // means changing the notice as well.
    return QStringLiteral(
        "El asistente de IA envía fuera de la empresa, al servicio de IA: las preguntas que se le hacen; la "
        "descripción de la base de datos (Database.txt, Forgkeys.txt y DBFuncs.txt); lo que adjunta «Preguntar "
        "a la IA» (las filas de una rejilla como hoja de cálculo, un informe como PDF); los resultados de las "
        "sentencias que genera, dentro de los límites MaximoFilasDatosIA y MaximoBytesDatosIA, y los conjuntos "
        "de datos citados como @n; las grabaciones de voz, para su transcripción. Las direcciones se envían "
        "para su geocodificación y las coordenadas al sitio de mapas. Los archivos subidos permanecen en el "
        "servicio hasta que se pulsa «Limpiar Contexto de Conversaciones».");
}

QString TParametrosGenerales::OpcionesAsistente()
{
    return QStringLiteral(
        "LangModel=gpt-5.6-luna,gpt-5.6-terra,gpt-5.6-sol,gpt-6-luna,gpt-6-sol,gpt-6-astra");
}

bool TParametrosGenerales::ResolucionPDFValida(int ppp)
{
    // 0 and 72 pass; 71 and negative numbers do not.
    return ppp == 0 || ppp >= 72;
}

QString TParametrosGenerales::CampoFueraDeRango(const TValores& registro)
{
    struct TRango {
        const char* columna;
        int minimo, maximo;
    };
    static constexpr TRango rangos[] = {{"TipoIVAPortesVenta", 0, 5},
                                        {"TipoIVAPortesCompra", 0, 5},
                                        {"NumeroDtosLineaVenta", 0, 3},
                                        {"NumeroDtosLineaCompra", 0, 3}};
    // The search ends at the first offending column in the order of the record, so a record with
    // two bad values reports the second only once the first is corrected.
    for (const auto& [columna, valor] : registro) {
        // An empty value means the column is not filled in, which is allowed, so it is left out of
        // the checks.
        if (valor.isNull() || valor.toString().isEmpty())
            continue;
        if (columna == QLatin1String("ResolucionImpresosPDF") &&
            !ResolucionPDFValida(valor.toInt()))
            return columna;
        // Both limits are included: NumeroDtosLineaVenta 3 passes, while 4 returns
        // "NumeroDtosLineaVenta". Columns outside the table pass unchecked.
        for (const TRango& r : rangos) {
            if (columna == QLatin1String(r.columna) &&
                (valor.toInt() < r.minimo || valor.toInt() > r.maximo))
                return columna;
        }
    }
    return {};
}
