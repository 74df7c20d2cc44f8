/*
 * Holds the decisions about customers and prospects as functions that work only on their arguments
 * and on constant tables. Two tables of keys feed the default lines and the value lists of the
 * settings memos, and two tables of CRM pages feed both the item lists and the addresses.
 * ValidarDatosCliente runs its checks in a fixed order and gathers their messages in one result
 * through Fallo, while plain warnings go straight to Avisos. The functions for the EDI memo share
 * the key name kClaveAccesoFTP, so that protecting, revealing, reading and listing all treat the
 * same line.
 */
#include "sales/masters/ReglasCliente.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/ComprobacionIdentidad.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/ComprobacionNIF.h"

#include <QRegularExpression>
#include <QUrl>

namespace
{
// A protected value begins with it; an old plain value never does.

struct TClaveMemo {
    // One key of a settings memo. The key is read as Latin-1 and the other two texts as UTF-8, so
    // accents belong only in the default and the values.
    const char* clave;
    const char* defecto;
    const char* valores; // "," list offered, nullptr for free text
};

// The order of the rows is the order of the lines in the memo. An empty default still produces its
// "Key=" line, and a default need not be among the offered values: FormatoZNEPedido starts empty
// although its list is UBL,XMLTLR.
const TClaveMemo kInstrucciones[] = {
    {"AlbaranesValorados", "SI", "SI,NO"},
    {"OfertasValoradas", "SI", "SI,NO"},
    {"DetallarRutaEnOferta", "NO", "SI,NO"},
    {"DetallarRutaEnAlbaran", "NO", "SI,NO"},
    {"DetallarRutaEnFactura", "NO", "SI,NO"},
    {"ImpresoOfertaCliente", "Por Defecto", "Por Defecto"},
    {"ImpresoOfertaClienteEMail", "Por Defecto", "Por Defecto"},
    {"ImpresoPedidoCliente", "Por Defecto", "Por Defecto"},
    {"ImpresoPedidoClienteEMail", "Por Defecto", "Por Defecto"},
    {"ImpresoAlbaran", "Por Defecto", "Por Defecto"},
    {"ImpresoAlbaranEMail", "Por Defecto", "Por Defecto"},
    {"ImpresoFactura", "Por Defecto", "Por Defecto"},
    {"ImpresoFacturaEMail", "Por Defecto", "Por Defecto"},
    {"ImpresoListaEmpaque", "Por Defecto", "Por Defecto"},
    {"ImpresoEtiquetaODETTE", "Por Defecto", "Por Defecto"},
    {"ImpresoEtiquetaPicking", "Por Defecto", "Por Defecto"},
    {"ImpresoEtiquetaExpedicion", "Por Defecto", "Por Defecto"},
    {"LineasAlternativas", "Por Defecto", "Por Defecto"},
    {"LineasAlternativasFactura", "Por Defecto", "Por Defecto"},
    {"EMailEnvioOferta", "", nullptr},
    {"EMailEnvioPedido", "", nullptr},
    {"EMailEnvioAlbaran", "", nullptr},
    {"EMailEnvioFactura", "", nullptr},
    {"FormatoEMailOferta", "", nullptr},
    {"FormatoEMailPedido", "", nullptr},
    {"FormatoEMailAlbaran", "", nullptr},
    {"FormatoEMailFactura", "", nullptr},
    {"TipoEmisionOferta", "Papel", "Papel,E-Mail,Papel+E-Mail"},
    {"TipoEmisionPedido", "Papel", "Papel,E-Mail,Papel+E-Mail"},
    {"TipoEmisionAlbaran", "Papel", "Papel,E-Mail,Papel+E-Mail"},
    {"TipoEmisionFactura", "Papel",
     "Papel,E-Mail,E-Mail ZNE,XML ZNE,E-Mail Factura-e,NexMart,Papel+E-Mail,Papel+E-Mail ZNE,"
     "Papel+XML ZNE,Papel+E-Mail Factura-e,Papel+NexMart"},
    {"CestaWebAgenteCopiaACliente", "NO", "SI,NO"},
    {"CestaWebClienteCopiaAAgente", "NO", "SI,NO"},
    {"FormatoZNEOferta", "", "UBL"},
    {"FormatoZNEPedido", "", "UBL,XMLTLR"},
    {"FormatoZNEAlbaran", "", "UBL,XMLTLR"},
    {"FormatoZNEFactura", "", "UBL,XMLTLR"},
    {"TipoServicioTransporte", "", nullptr},
    {"ServicioEspecialTransporte", "", nullptr},
    {"FormatoImpresoAduana", "", nullptr},
    {"CodigoAduana", "", nullptr},
    {"FacturaEIssuerContractReference", "", "S/Pedido,N/Pedido"},
    {"FacturaEIssuerTransactionReference", "", "S/Pedido,N/Pedido"},
    {"FacturaEReceiverContractReference", "", "S/Pedido,N/Pedido"},
    {"FacturaEReceiverTransactionReference", "", "S/Pedido,N/Pedido"},
    {"FacturaEFileReference", "", "S/Pedido,N/Pedido"},
    {"TipoFuncionContable", "", "Arrendamiento"},
    {"SituacionInmueble", "", "1,2,3,4"},
    {"ReferenciaCatastral", "", nullptr},
};

// The row ClaveAccesoFTP must keep the same spelling as kClaveAccesoFTP. If only one of them
// changed, the default memo would hold the password under a key that the protection does not look
// for.
const TClaveMemo kConexionEDI[] = {
    {"DireccionFTP", "", nullptr},
    {"CodigoUsuarioFTP", "", nullptr},
    {"ClaveAccesoFTP", "", nullptr},
    {"CarpetaSubidaFTP", "", nullptr},
    {"CarpetaSubidaFTPRespuestaPedidos", "", nullptr},
    {"CarpetaSubidaFTPAlbaranes", "", nullptr},
    {"CarpetaSubidaFTPFacturas", "", nullptr},
    {"CarpetaBajadaFTP", "", nullptr},
    {"NumeroBuzonPVA", "", nullptr},
    {"BuzonZNE", "", nullptr},
    {"BuzonEDICOM", "", nullptr},
    {"PlataformaEDI", "", "EDICOM,EDIVERSA,NEXMART"},
    {"ReferenciaAlbaranEDI", "", nullptr},
    {"NombreArchivoAlbaranEDI", "", nullptr},
    {"ReferenciaFacturaEDI", "", nullptr},
    {"NombreArchivoFacturaEDI", "", nullptr},
    {"CodigoConfigEDIPedidosAbiertos", "", nullptr},
    {"CodigoConfigEDIPedidosCerrados", "", nullptr},
    {"CodigoConfigEDIRespuestaPedidos", "", nullptr},
    {"CodigoConfigEDIExpediciones", "", nullptr},
    {"CodigoConfigEDIFacturas", "", nullptr},
};

// Joins "key=default" for each row of the table, whose length the compiler deduces. The first row
// of kInstrucciones gives "AlbaranesValorados=SI". The separator goes between lines only, so the
// text does not end in a line break.
template <size_t N> QString Lineas(const TClaveMemo (&claves)[N])
{
    QStringList lineas;
    for (const TClaveMemo& c : claves)
        lineas << QString::fromLatin1(c.clave) + QLatin1Char('=') + QString::fromUtf8(c.defecto);
    return lineas.join(kCRLF);
}

// Works like Lineas but writes the offered values and skips the rows with nullptr.
// AlbaranesValorados gives "AlbaranesValorados=SI,NO", while EMailEnvioOferta gives no line at all
// and so stays free text.
template <size_t N> QString Opciones(const TClaveMemo (&claves)[N])
{
    QStringList lineas;
    for (const TClaveMemo& c : claves)
        if (c.valores)
            lineas << QString::fromLatin1(c.clave) + QLatin1Char('=') +
                          QString::fromUtf8(c.valores);
    return lineas.join(kCRLF);
}

// One CRM page: the text shown in the list, and the code and page name that go into the address.
// The shown text is also the search key in Direccion, so it must be unique within its table.
struct TPaginaCRM {
    const char* elemento;
    const char* codigo;
    const char* pagina;
};

// Changing a text here changes the list and the lookup together, because both read this table.
const TPaginaCRM kPaginasCliente[] = {
    {"Análisis del Cliente (CRM)", "CM_Cliente", "SeguimientoClienteCRM"},
    {"Consulta de Asuntos (CRM)", "ConsultaAsuntosEntidadCRM", "ConsultaAsuntosEntidadCRM"},
    {"Consulta de Visitas (CRM)", "ConsultaVisitasEntidadVinculadasCRM",
     "ConsultaVisitasEntidadVinculadasCRM"},
    {"Consulta de Interacciones (CRM)", "ConsultaInteraccionesEntidadCRM",
     "ConsultaInteraccionesEntidadCRM"},
    {"Consulta de Proyectos (CRM)", "ConsultaProyectosCRM", "ConsultaProyectosCRM"},
    {"Consulta de Contratos SLA (CRM)", "ConsultaContratosSLAClienteCRM",
     "ConsultaContratosSLAClienteCRM"},
    {"Consulta de Peticiones de Servicio (CRM)", "ConsultaSolicitudesSoporteEntidadCRM",
     "ConsultaSolicitudesSoporteEntidadCRM"},
};

// Several texts are the same as in the customer table, but the path differs, so the item text
// alone does not tell which kind of address is wanted.
const TPaginaCRM kPaginasClientePotencial[] = {
    {"Consulta de Ofertas (CRM)", "Consultas_ClientesPotenciales", "ConsultaOfertasClienteCRM"},
    {"Consulta de Asuntos (CRM)", "ConsultaAsuntosEntidadCRM", "ConsultaAsuntosEntidadCRM"},
    {"Consulta de Visitas (CRM)", "ConsultaVisitasEntidadVinculadasCRM",
     "ConsultaVisitasEntidadVinculadasCRM"},
    {"Consulta de Interacciones (CRM)", "ConsultaInteraccionesEntidadCRM",
     "ConsultaInteraccionesEntidadCRM"},
};

// Keeps the order of the table. The texts are decoded as UTF-8, as Direccion does when it
// compares, so an accented item such as "Análisis del Cliente (CRM)" is found again.
template <size_t N> QStringList Elementos(const TPaginaCRM (&paginas)[N])
{
    QStringList r;
    for (const TPaginaCRM& p : paginas)
        r << QString::fromUtf8(p.elemento);
    return r;
}

// The application's address, the path, and the page in the fragment built by QUrl so that no
// stored text can change the address's structure.
template <size_t N>
QString Direccion(const QString& Base, const QString& Ruta, const QString& Elemento,
                  const TPaginaCRM (&paginas)[N])
{
    // The comparison is exact, including case and accents. An item that is not in the table runs
    // through the loop and gets the empty address at the end.
    for (const TPaginaCRM& p : paginas) {
        if (Elemento != QString::fromUtf8(p.elemento))
            continue;
        QUrl url(Base.trimmed());
        // A blank base is tested apart from isValid, so that an application address that has not
        // been set gives no address instead of a bare path.
        if (!url.isValid() || Base.trimmed().isEmpty())
            return {};
        QString camino = url.path();
        // Ruta begins with a slash, so those at the end of the base path are removed first. A base
        // path of "/crm//" becomes "/crm" and then "/crm/es-ES/...", without a double slash.
        while (camino.endsWith(QLatin1Char('/')))
            camino.chop(1);
        url.setPath(camino + Ruta);
        url.setFragment(QStringLiteral("Dashboard?codigo=") + QString::fromLatin1(p.codigo) +
                        QStringLiteral("&pagina=") + QString::fromLatin1(p.pagina));
        return url.toString();
    }
    return {};
}
} // namespace

// The header declares it extern, which gives this constant external linkage; a const at namespace
// level would otherwise be private to this file.
const QString kClaveAccesoFTP = QStringLiteral("ClaveAccesoFTP");

QString PreguntaEliminarConLineas()
{
    return QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?");
}

// A range whose start is greater than its end contains nothing. With both limits at 0, only code 0
// counts as reserved.
bool EnRangoReservado(qint64 Codigo, qint64 Desde, qint64 Hasta)
{
    return Desde <= Codigo && Codigo <= Hasta;
}

// With the range 5000..5999, a next code of 5000 or 5999 becomes 6000, while 4999 and 6000 stay as
// they are. Whether the resulting code is already in use is not looked at here.
qint64 CodigoFueraDeRango(qint64 Siguiente, qint64 Desde, qint64 Hasta)
{
    return EnRangoReservado(Siguiente, Desde, Hasta) ? Hasta + 1 : Siguiente;
}

// The commas around the code make it match a whole entry: "E" is not found although "DE" is. Codes
// that contain a comma are refused first, because "DE,AT" would otherwise match as a piece of the
// list. The match is case-sensitive, and Greece is listed as "EL", not "GR".
bool EsPaisIntracomunitario(const QString& CodigoISO)
{
    static const QString lista =
        QStringLiteral(",DE,AT,BE,CY,CZ,HR,DK,SK,SI,EE,FI,FR,EL,NL,HU,IT,IE,LV,LT,LU,MT,PL,PT,"
                       "SE,BG,RO,XI,");
    return !CodigoISO.isEmpty() && !CodigoISO.contains(QLatin1Char(',')) &&
           lista.contains(QLatin1Char(',') + CodigoISO + QLatin1Char(','));
}

namespace
{
// Records a failure. The focus is decided while Correcto is still true, so only the first failure
// can set it and the flag must be cleared last. If the first failure carries no focus, Foco stays
// empty even when later ones name a control.
void Fallo(TResultadoValidacion& r, const QString& Aviso, const QString& Foco)
{
    r.Avisos << Aviso;
    if (r.Correcto && !Foco.isEmpty())
        r.Foco = Foco;
    r.Correcto = false;
}

// Ninguno makes every check apply, which is the full check; otherwise a check runs only when its
// own control is being left.
bool Aplica(TControlCliente Control, TControlCliente Propio)
{
    return Control == TControlCliente::Ninguno || Control == Propio;
}

// Checks the range and then the order against the previous day. A day of 0 passes both tests,
// since it means there is nothing to order. With Anterior 20, a Dia of 10 fails and a Dia of 20
// passes. An empty Orden turns the order test off, and a day such as 35 after 40 gives both
// messages.
void ComprobarDiaPago(TResultadoValidacion& r, int Dia, int Anterior, const QString& Orden,
                      const QString& Foco)
{
    if (Dia < 0 || Dia > 31)
        Fallo(r, QStringLiteral("¡ El dia de pago debe estar entre 0 y 31 !"), Foco);
    if (!Orden.isEmpty() && Dia > 0 && Anterior > Dia)
        Fallo(r, Orden, Foco);
}

// The four tests are independent, so one tax id can collect several messages. For ISO "FR", an id
// starting with "DE" fails the prefix test although both countries are on the list. None of them
// names a control, so these failures do not move the focus.
void ComprobarIntracomunitario(TResultadoValidacion& r, const QString& ISO, const QString& CIF)
{
    if (!EsPaisIntracomunitario(ISO))
        Fallo(r, QStringLiteral("El Código de País ISO no está dentro de la lista oficial de "
                                "países NIF-IVA"),
              {});
    if (CIF.left(2) != ISO)
        Fallo(r, QStringLiteral("El NIF no se corresponde con el Código de País ISO"), {});
    if (CIF.contains(QLatin1Char('-')) || CIF.contains(QLatin1Char('.')))
        Fallo(r, QStringLiteral("El NIF no puede tener guiones o puntos"), {});
    if (!ValidaNIFComunitarioPorLongitud(CIF))
        Fallo(r, QStringLiteral("La longitud del NIF es incorrecta"), {});
}
} // namespace

TResultadoValidacion ValidarDatosCliente(const TDatosValidacionCliente& d, TControlCliente Control)
{
    TResultadoValidacion r;
    // Runs whichever control is being left, but only for new rows: an existing customer whose code
    // lies in the web range can still be edited.
    if (d.Nuevo && EnRangoReservado(d.Codigo, d.RangoWebDesde, d.RangoWebHasta))
        Fallo(r, QStringLiteral("No puede utilizar el número de cliente actual porque está "
                                "reservado para Clientes Web. Cambie el dato por favor."),
              QStringLiteral("EditCodigo"));
    const QString pais = d.CodigoPais.trimmed();
    if (Aplica(Control, TControlCliente::CodigoPais) && !pais.isEmpty()) {
        if (!d.PaisExiste)
            Fallo(r, QStringLiteral("¡ No existe el Código de País !"),
                  QStringLiteral("EditCodigoPais"));
        // This adds a warning without calling Fallo, so Correcto is unchanged and the row can
        // still be accepted.
        if (pais == QLatin1String("GB") && d.Origen != QLatin1String("Extracomunitario") &&
            d.Origen != QLatin1String("Extracomunitario SP"))
            r.Avisos << QStringLiteral("¡Si el Código País es GB (Gran Bretaña) el Origen debe ser "
                                       "Extracomunitario o Extracomunitario SP !");
    }
    // The ISO code counts only when the row has a country. Greece's "GR" is turned into "EL", the
    // prefix of its VAT numbers, which is what the list and the prefix test of
    // ComprobarIntracomunitario expect.
    QString iso = pais.isEmpty() ? QString() : d.CodigoPaisISO.trimmed();
    if (iso == QLatin1String("GR"))
        iso = QStringLiteral("EL");
    // A customer without a country is treated as Spanish, so the stricter rules for identification
    // key and tax id apply to it as well.
    const bool espana = pais.isEmpty() || pais == QLatin1String("ES") ||
                        iso.toUpper() == QLatin1String("ES");
    const QString clave = d.ClaveIdPaisResidencia.trimmed();
    if (Aplica(Control, TControlCliente::ClaveIdPaisResidencia)) {
        // Key "6" is admitted in Spain only when the origin starts with "Extra", as
        // "Extracomunitario" does. For customers of other countries the key is not restricted
        // here.
        const bool admitida = clave.isEmpty() || clave == QLatin1String("1") ||
                              clave == QLatin1String("3") ||
                              (clave == QLatin1String("6") &&
                               d.Origen.startsWith(QLatin1String("Extra"), Qt::CaseSensitive));
        if (espana && !admitida)
            Fallo(r, QStringLiteral("¡En España, el Id en el País de Residencia solo puede ser 1 "
                                    "ó 3!"),
                  QStringLiteral("EditClaveIdPaisResidencia"));
    }
    // The same identity checks as the invoices' validation, so that a mistyped tax id is
    // caught when it is entered and not when the first invoice is issued.
    const QString cif = d.CIF.trimmed();
    // Runs only in the full check. Keys other than empty or "1" skip it, and so do intra-community
    // origins, which have their own check at the end. The id is tested in upper case, so a
    // lower-case letter does not fail it, while the message shows it as typed.
    if (Control == TControlCliente::Ninguno && espana && !cif.isEmpty() &&
        (clave.isEmpty() || clave == QLatin1String("1")) &&
        !d.Origen.startsWith(QLatin1String("Intracomunitario"), Qt::CaseSensitive) &&
        !EsIdentificadorFiscalEspanolValido(cif.toUpper()))
        Fallo(r,
              QStringLiteral("¡ El C.I.F. ") + cif +
                  QStringLiteral(" no es válido: no es un NIF, NIE o CIF español con su letra o "
                                 "dígito de control correcto !"),
              QStringLiteral("EditCIF"));
    if (Aplica(Control, TControlCliente::CodigoFPago) && d.CodigoFPago != 0 && !d.FPagoExiste)
        Fallo(r,
              QStringLiteral("¡ No existe la Forma de Pago ") + QString::number(d.CodigoFPago) +
                  QStringLiteral(" !"),
              QStringLiteral("EditCodigoFPago"));
    // Day 1 has no previous day, so it gets only the range test. Its order against day 2 is tested
    // when DiaPago2 is left or in the full check.
    if (Aplica(Control, TControlCliente::DiaPago))
        ComprobarDiaPago(r, d.DiaPago1, 0, {}, QStringLiteral("EditDiaPago"));
    if (Aplica(Control, TControlCliente::DiaPago2))
        ComprobarDiaPago(r, d.DiaPago2, d.DiaPago1,
                         QStringLiteral("¡ El dia de pago 1 no puede ser mayor que el 2 !"),
                         QStringLiteral("EditDiaPago2"));
    if (Aplica(Control, TControlCliente::DiaPago3))
        ComprobarDiaPago(r, d.DiaPago3, d.DiaPago2,
                         QStringLiteral("¡ El dia de pago 2 no puede ser mayor que el 3 !"),
                         QStringLiteral("EditDiaPago3"));
    // A wrong bank account only warns: the row is still stored.
    if (Aplica(Control, TControlCliente::NumeroCuenta) && !CCCValido(d.CCC))
        r.Avisos << QStringLiteral("¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!");
    // The origin decides here, not the country. A row without a country arrives with an empty ISO
    // code and so fails the country test.
    if (Control == TControlCliente::Ninguno &&
        d.Origen.startsWith(QLatin1String("Intracomunitario"), Qt::CaseSensitive))
        ComprobarIntracomunitario(r, iso, d.CIF);
    return r;
}

// Returns either an account or a reason, so a caller can tell the cases apart by which text is
// empty. Lengths are counted in characters after trimming, and the characters are not checked to
// be digits.
TCuentaAutomatica CuentaContableAutomatica(const QString& CodigoCliente, int Digitos)
{
    const QString codigo = CodigoCliente.trimmed();
    const int largo = int(codigo.size());
    if (largo == Digitos)
        return {codigo, {}};
    // With 9 digits, code "125" is padded to the 7 places after the prefix, "0000125", and gives
    // "430000125". An empty code also fits and gives "430000000". A code of 8 characters is
    // neither 9 long nor within 7, so it falls through to the message. The test Digitos > 2
    // ensures that at least one place is left after "43".
    if (Digitos > 2 && largo <= Digitos - 2)
        return {QStringLiteral("43") + codigo.rightJustified(Digitos - 2, QLatin1Char('0')), {}};
    return {{},
            QStringLiteral("¡El código de cliente ") + codigo +
                QStringLiteral(" no cabe en una cuenta contable de ") + QString::number(Digitos) +
                QStringLiteral(" dígitos! Introduzca la cuenta contable.")};
}

QString LineasInstruccionesPorDefecto()
{
    return Lineas(kInstrucciones);
}

QString OpcionesInstrucciones()
{
    return Opciones(kInstrucciones);
}

QString LineasConexionEDIPorDefecto()
{
    return Lineas(kConexionEDI);
}

QString OpcionesConexionEDI()
{
    return Opciones(kConexionEDI);
}

// The FTP password goes through the program's one treatment of secrets in settings memos.
bool ProtegerConexionEDI(const QString& Memo, QString& Resultado)
{
    // The key goes in a list, so another secret of this memo would be added here, and also in
    // ConexionEDIEnClaro so that the editor can show it.
    return ProtegerSecretosMemo(Memo, {kClaveAccesoFTP}, Resultado);
}

QString ConexionEDIEnClaro(const QString& Memo)
{
    return RevelarSecretosMemo(Memo, {kClaveAccesoFTP});
}

QString ClaveAccesoFTPCliente(const QString& CadenaConexionEDI)
{
    return LeerSecretoMemo(CadenaConexionEDI, QString(), kClaveAccesoFTP);
}

QString ConexionEDIParaListado(const QString& Memo)
{
    // The first group holds the start of the line up to the equals sign, with its spaces, and is
    // put back by the replacement. The value runs up to the line break without taking it, so
    // "ClaveAccesoFTP=abc" becomes "ClaveAccesoFTP=" and the next lines stay apart. The multiline
    // option lets the key be found on any line, not just the first.
    static const QRegularExpression clave(
        QStringLiteral("^([ \\t]*") + QRegularExpression::escape(kClaveAccesoFTP) +
            QStringLiteral("[ \\t]*=)[^\\r\\n]*"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    // QString::replace changes the string it is called on, hence the copy.
    QString texto = Memo;
    return texto.replace(clave, QStringLiteral("\\1"));
}

QString InsertarEncabezadoAviso(const QString& Memo, const QString& Encabezado)
{
    QStringList lineas;
    // The empty string added after the memo becomes an empty line once joined: memo "A" and
    // heading "H" give "A", a blank line, "H" and a closing line break. With an empty memo the
    // text starts directly with the heading.
    if (!Memo.isEmpty())
        lineas << Memo << QString();
    lineas << Encabezado << QString();
    QString texto = lineas.join(kCRLF);
    const QString tres = kCRLF + kCRLF + kCRLF;
    // One pass is not enough for long runs: four breaks become three, and only the next pass makes
    // them two. Each pass shortens the text, so the loop ends. It covers the whole memo, so wider
    // gaps between older lines shrink too.
    while (texto.contains(tres))
        texto.replace(tres, kCRLF + kCRLF);
    return texto;
}

QStringList ElementosCRMCliente()
{
    return Elementos(kPaginasCliente);
}

QString DireccionCRMCliente(const QString& Base, const QString& Elemento)
{
    // The item must come from ElementosCRMCliente, since only the customer table is searched.
    return Direccion(Base, QStringLiteral("/es-ES/Users/Clientes/Index"), Elemento,
                     kPaginasCliente);
}

QStringList ElementosCRMClientePotencial()
{
    return Elementos(kPaginasClientePotencial);
}

QString DireccionCRMClientePotencial(const QString& Base, const QString& Elemento)
{
    // The path and the table belong together: this one searches the prospects' pages under the
    // prospects' path.
    return Direccion(Base, QStringLiteral("/es-ES/Users/ClientesPotenciales/Index"), Elemento,
                     kPaginasClientePotencial);
}

// Builds two lines without a final line break. Code 125 with account "430000125" gives
// "Var?CodigoCliente=125" and "Var?CodigoCuenta=430000125"; the account is inserted as received,
// even when empty.
QString ConfiguracionDashboardCliente(qint64 Codigo, const QString& CuentaContable)
{
    return QStringLiteral("Var?CodigoCliente=") + QString::number(Codigo) + kCRLF +
           QStringLiteral("Var?CodigoCuenta=") + CuentaContable;
}

const QStringList& ColumnasConversionClientePotencial()
{
    // The list is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    static const QStringList columnas = {
        QStringLiteral("Nombre"),          QStringLiteral("Direccion"),
        QStringLiteral("CodigoPostal"),    QStringLiteral("Poblacion"),
        QStringLiteral("Provincia"),       QStringLiteral("Pais"),
        QStringLiteral("CIF"),             QStringLiteral("PersonaContacto"),
        QStringLiteral("Telefono"),        QStringLiteral("FAX"),
        QStringLiteral("DirecCorreoElectronico"), QStringLiteral("DirecPaginaWeb"),
        QStringLiteral("OtrosDatos")};
    return columnas;
}
