// The import dispatch of the EDI module: the standard of a received file, the customer's EDI
// configuration for each kind of message, the customer of a message and the reader that reads
// or previews a file.
#include "edi/messages/TMDOdette.h"

#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/SegmentosEDI.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/SqlConnection.h"

#include <QFile>
#include <QFileInfo>

namespace
{
// Enough of a file to hold its first line, header and first message header.
constexpr qint64 kBytesCabeceraEDI = 64 * 1024;

// Reads just the start of the file, which is enough to recognise its standard. A file that cannot
// be opened gives an empty text, and the caller then reports DESCONOCIDO.
QString InicioArchivoEDI(const QString& Fichero)
{
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return DecodificarTextoArchivo(f.read(kBytesCabeceraEDI));
}

} // namespace

// The table of installed readers, keyed by the standard's name as LectorDeConfiguracion returns
// it. Being a static inside the function, it is built at the first call, so code that runs during
// program start can already register a reader in it.
QHash<QString, TLectorMensajesEDI>& LectoresMensajesEDI()
{
    static QHash<QString, TLectorMensajesEDI> lectores;
    return lectores;
}

// Gives the first column of the first row. A failed query and a query without rows both give an
// empty string, so callers cannot tell the two apart.
QString TMDOdette::ValorSql(const QString& Sql, const QVariantList& Valores) const
{
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? TextoValorRecortado(r.rows[0][0]) : QString();
}

// Recognises the standard by the first three characters that follow any leading signs. The
// comparison respects case, and an empty or unreadable file ends as DESCONOCIDO.
QString TMDOdette::GetNormaEDIConfigClientePedidos(const QString& NombreFicheroMensaje) const
{
    const QString texto = InicioArchivoEDI(NombreFicheroMensaje);
    // An EDIFACT file may be one long line, so the text is also cut at the first apostrophe, which
    // ends a segment there, and then at 100 characters.
    const QString linea = DividirLineas(texto).value(0).section(QLatin1Char('\''), 0, 0).left(100);
    int i = 0;
    // Skips whatever is not a digit or an unaccented letter, such as a byte order mark. For "<?xml
    // version" it passes two characters, and the signature becomes "xml".
    while (i < linea.size() && !(linea[i].isDigit() || (linea[i].toLatin1() >= 'A' && linea[i].toLatin1() <= 'Z') ||
                                 (linea[i].toLatin1() >= 'a' && linea[i].toLatin1() <= 'z')))
        ++i;
    // When nothing but signs was found, mid starts at the end of the line and gives an empty
    // signature, which matches no standard.
    const QString firma = linea.mid(i, 3);
    if (firma == QLatin1String("UNB") || firma == QLatin1String("UNA") || firma == QLatin1String("UNH"))
        return QStringLiteral("EDIFACT");
    if (firma == QLatin1String("511"))
        return QStringLiteral("VDA");
    if (firma == QLatin1String("xml"))
        return QStringLiteral("XML");
    if (firma == QLatin1String("HDR"))
        return QStringLiteral("NexMart");
    if (firma == QLatin1String("ISA"))
        return QStringLiteral("X12");
    return QStringLiteral("DESCONOCIDO");
}

// Takes the message type from the first UNH segment: "UNH+1+ORDERS:D:96A:UN" gives "ORDERS". A
// file without UNH, or one that cannot be read, gives an empty string.
QString TMDOdette::GetFormatoMensajePedidosEDIFACT(const QString& FullPathFicheroMensaje) const
{
    QString texto, error;
    if (!LeerArchivoEDI(FullPathFicheroMensaje, texto, error))
        return {};
    for (const TSegmentoEDI& s : SegmentosEDIFACT(texto))
        if (s.Etiqueta == QLatin1String("UNH"))
            return s.Valor(2, 0);
    return {};
}

// The X12 counterpart reads the first ST segment: "ST*850*0001" gives "850".
QString TMDOdette::GetFormatoMensajePedidosX12(const QString& FullPathFicheroMensaje) const
{
    QString texto, error;
    if (!LeerArchivoEDI(FullPathFicheroMensaje, texto, error))
        return {};
    for (const TSegmentoEDI& s : SegmentosX12(texto))
        if (s.Etiqueta == QLatin1String("ST"))
            return s.Valor(1);
    return {};
}

// Works in two steps: it finds the settings text that applies, then picks the key in it that fits
// the kind of message. An empty result means that no configuration was found.
QString TMDOdette::GetCodigoConfiguracionEDI(const QString& FullPathFicheroMensaje, const QString& TipoMensaje,
                                             const QString& NormaMensaje, const QString& CodigoCliente,
                                             const QString& CIFCliente) const
{
    // NexMart settings come from a section of the module's own CfgEDI parameter; for the other
    // standards they belong to the customer, found by code or else by tax number.
    const bool nexMart = NormaMensaje == QLatin1String("NexMart");
    QString ajustes;
    if (nexMart) {
        ajustes = ExtraerSeccionINI(QStringLiteral("NEXMART"), Parametro(QStringLiteral("CfgEDI")));
    } else if (!CodigoCliente.trimmed().isEmpty()) {
        ajustes = ValorSql(QStringLiteral("SELECT CadenaConexionEDI FROM CLIENTE WHERE Codigo = ?"),
                           {CodigoCliente.trimmed().toInt()});
    } else {
        // The tax number a file's name carries: ORDERS_0001_B12345678.EDI, the folders apart.
        const QString cif = !CIFCliente.isEmpty() ? CIFCliente
                                                  : QFileInfo(FullPathFicheroMensaje)
                                                        .fileName()
                                                        .section(QLatin1Char('_'), 2, 2)
                                                        .section(QLatin1Char('.'), 0, 0);
        // Without this test an empty tax number would be looked up as such and could match a
        // customer whose CIF is blank. A file name with fewer than two underscores gives an empty
        // one.
        if (!cif.isEmpty())
            ajustes = ValorSql(QStringLiteral("SELECT CadenaConexionEDI FROM CLIENTE WHERE CIF = ?"), {cif});
    }
    if (ajustes.trimmed().isEmpty())
        return {};
    QString clave;
    if (TipoMensaje == QLatin1String("Pedidos")) {
        if (nexMart) {
            clave = QStringLiteral("CodigoConfigNexMartPedidos");
        } else {
            // Stays false for standards other than EDIFACT and X12, and for a file whose type
            // cannot be read, so these orders use the open-order configuration.
            bool cerrado = false;
            if (NormaMensaje == QLatin1String("EDIFACT")) {
                // The whole file is read again here to learn its type, which is why it happens
                // just for EDIFACT orders.
                const QString tipo = GetFormatoMensajePedidosEDIFACT(FullPathFicheroMensaje);
                cerrado = tipo == QLatin1String("ORDERS") || tipo == QLatin1String("DELJIT");
            } else if (NormaMensaje == QLatin1String("X12")) {
                cerrado = GetFormatoMensajePedidosX12(FullPathFicheroMensaje) == QLatin1String("850");
            }
            clave = cerrado ? QStringLiteral("CodigoConfigEDIPedidosCerrados")
                            : QStringLiteral("CodigoConfigEDIPedidosAbiertos");
        }
    } else if (TipoMensaje == QLatin1String("RespuestaPedidos")) {
        clave = QStringLiteral("CodigoConfigEDIRespuestaPedidos");
    } else if (TipoMensaje == QLatin1String("Expediciones")) {
        clave = QStringLiteral("CodigoConfigEDIExpediciones");
    } else if (TipoMensaje == QLatin1String("Facturas")) {
        clave = nexMart ? QStringLiteral("CodigoConfigNexMartFacturas") : QStringLiteral("CodigoConfigEDIFacturas");
    } else {
        // An unknown kind of message has no key, so it ends like a customer without configuration.
        return {};
    }
    return ValorClave(clave, ajustes).trimmed();
}

// Follows the customer to its settings, the settings to a configuration code and the code to one
// column of CFGEDI. The column goes into the statement as text because SQL parameters can stand
// for values but not for column names.
QString TMDOdette::NormaEDIConfigCliente(int CodigoCliente, const QString& Clave, const QString& Columna) const
{
    const QString ajustes =
        ValorSql(QStringLiteral("SELECT CadenaConexionEDI FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    const QString codigo = ValorClave(Clave, ajustes).trimmed();
    // Without a code there is nothing to look up, and the caller receives an empty standard.
    if (codigo.isEmpty())
        return {};
    // Columna is one of the two fixed column names below, never outside input.
    return ValorSql(QStringLiteral("SELECT %1 FROM CFGEDI WHERE Codigo = ?").arg(Columna), {codigo});
}

// Despatch advices are told apart by TipoMensaje, whereas the two methods that follow read
// FormatoMensaje; the results are therefore not the same kind of value.
QString TMDOdette::GetNormaEDIConfigClienteExpediciones(int CodigoCliente) const
{
    return NormaEDIConfigCliente(CodigoCliente, QStringLiteral("CodigoConfigEDIExpediciones"),
                                 QStringLiteral("TipoMensaje"));
}

QString TMDOdette::GetNormaEDIConfigClienteFacturas(int CodigoCliente) const
{
    return NormaEDIConfigCliente(CodigoCliente, QStringLiteral("CodigoConfigEDIFacturas"),
                                 QStringLiteral("FormatoMensaje"));
}

QString TMDOdette::GetNormaEDIConfigClienteRespuestaPedidos(int CodigoCliente) const
{
    return NormaEDIConfigCliente(CodigoCliente, QStringLiteral("CodigoConfigEDIRespuestaPedidos"),
                                 QStringLiteral("FormatoMensaje"));
}

// Tries from the strictest match to the loosest: supplier code with delivery address, address
// alone, supplier code alone and finally the mailbox in the customer's settings. Each attempt runs
// only if those before it found nothing.
QString TMDOdette::GetCodigoClienteEDI(const QString& SuProveedor, const QString& PuntoDescarga) const
{
    if (SuProveedor.isEmpty() && PuntoDescarga.isEmpty())
        return {};
    // The marker takes either an extra condition or nothing, and the bound values must follow
    // suit: three with the supplier code, two without. TOP 1 with the ordering makes the lowest
    // customer code win when several match.
    static const QString kPorDireccion = QStringLiteral(
        "SELECT TOP 1 Codigo FROM CLIENTE C JOIN DIRCCION D ON C.Codigo = D.CodigoCliente WHERE %1(D.Tipo = 'Envio') "
        "AND ((D.CodigoDireccion = ?) OR (D.PuntoOperacional = ?)) ORDER BY Codigo");
    QString codigo;
    if (!SuProveedor.isEmpty())
        codigo = ValorSql(kPorDireccion.arg(QStringLiteral("(C.CodigoProveedor = ?) AND ")),
                          {SuProveedor, PuntoDescarga, PuntoDescarga});
    if (codigo.isEmpty())
        codigo = ValorSql(kPorDireccion.arg(QString()), {PuntoDescarga, PuntoDescarga});
    if (codigo.isEmpty() && !SuProveedor.isEmpty())
        codigo = ValorSql(QStringLiteral("SELECT TOP 1 Codigo FROM CLIENTE C WHERE (C.CodigoProveedor = ?) ORDER BY "
                                         "Codigo"),
                          {SuProveedor});
    // The mailbox search needs an unloading point, because that is the value compared with each
    // mailbox.
    if (!codigo.isEmpty() || PuntoDescarga.isEmpty())
        return codigo;
    // The settings are searched for the mailbox as a text, then each candidate's settings are
    // read: mailbox "12" must not find the customer of mailbox "123".
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT Codigo, CadenaConexionEDI FROM CLIENTE WHERE CadenaConexionEDI LIKE ? ORDER BY Codigo"),
        {QStringLiteral("%NumeroBuzonPVA=%")});
    // A failed search is reported as no customer found.
    if (!r.ok)
        return {};
    // Rows come in order of Codigo, so the lowest code wins if two customers share a mailbox. The
    // comparison is for equality after trimming the stored value.
    for (const QVector<QVariant>& fila : r.rows)
        if (ValorClave(QStringLiteral("NumeroBuzonPVA"), TextoValor(fila[1])).trimmed() == PuntoDescarga)
            return TextoValorRecortado(fila[0]);
    return {};
}

// Returns the format of a configuration if its pair of type and format is supported. That format
// is also the key under which a reader is looked up.
QString TMDOdette::LectorDeConfiguracion(const QString& CodigoConfiguracionEDI) const
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT TipoMensaje, FormatoMensaje FROM CFGEDI WHERE Codigo = ?"), {CodigoConfiguracionEDI});
    if (!r.ok || r.rows.isEmpty())
        return {};
    const QString tipo = TextoValorRecortado(r.rows[0][0]), formato = TextoValorRecortado(r.rows[0][1]);
    static const QStringList kTiposEDIFACT{QStringLiteral("DELINS"), QStringLiteral("DELFOR"),
                                           QStringLiteral("ORDERS"), QStringLiteral("DELJIT")};
    if (formato == QLatin1String("EDIFACT") && kTiposEDIFACT.contains(tipo))
        return formato;
    // These formats accept a single type each: DELFOR with XML passes, while ORDERS with XML falls
    // through to the empty result and the caller's warning.
    if ((tipo == QLatin1String("DELFOR") && formato == QLatin1String("XML")) ||
        (tipo == QLatin1String("VDA 4905") && formato == QLatin1String("VDA")) ||
        (tipo == QLatin1String("ORDERS") && formato == QLatin1String("NexMart")) ||
        (tipo == QLatin1String("X12 850 PEDIDOS") && formato == QLatin1String("X12")))
        return formato;
    return {};
}

// The readers of this module; a reader installed for a standard (LectoresMensajesEDI) comes
// first.
TLectorMensajesEDI TMDOdette::LectorPropio(const QString& Norma)
{
    using namespace std::placeholders;
    // Starts without functions and stays so for a standard with no branch here. NexMart is such a
    // case: its configuration is accepted, but it needs an installed reader. The bound functions
    // hold this object's address, so a reader must not outlive it.
    TLectorMensajesEDI lector;
    if (Norma == QLatin1String("EDIFACT")) {
        lector.Importar = std::bind(&TMDOdette::ImportarMensajeEDIFACT, this, _1, _2, _3);
        lector.Mostrar = std::bind(&TMDOdette::MostrarMensajeEDIFACT, this, _1, _2, _3);
    } else if (Norma == QLatin1String("XML")) {
        lector.Importar = std::bind(&TMDOdette::ImportarMensajeXML, this, _1, _2, _3);
        lector.Mostrar = std::bind(&TMDOdette::MostrarMensajeXML, this, _1, _2, _3);
    } else if (Norma == QLatin1String("VDA")) {
        lector.Importar = std::bind(&TMDOdette::ImportarMensajeVDA, this, _1, _2, _3);
        lector.Mostrar = std::bind(&TMDOdette::MostrarMensajeVDA, this, _1, _2, _3);
    } else if (Norma == QLatin1String("X12")) {
        lector.Importar = std::bind(&TMDOdette::ImportarMensajeX12, this, _1, _2, _3);
        lector.Mostrar = std::bind(&TMDOdette::MostrarMensajeX12, this, _1, _2, _3);
    }
    return lector;
}

// Resolves configuration, standard and reader in that order, then hands over the file. An empty
// string is returned after each of the two warnings.
QString TMDOdette::ImportarMensaje(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                   const QString& CodigoCliente)
{
    const QString norma = LectorDeConfiguracion(CodigoConfiguracionEDI);
    if (norma.isEmpty()) {
        MensajeAviso(QStringLiteral("Configuración de mensaje con formato desconocido"));
        return {};
    }
    // value() gives an empty reader for an absent key without adding an entry to the shared table,
    // as the index operator would.
    TLectorMensajesEDI lector = LectoresMensajesEDI().value(norma);
    // The test concerns the import function alone, so an installed reader that can only preview
    // gives way to the module's own here.
    if (!lector.Importar)
        lector = LectorPropio(norma);
    if (!lector.Importar) {
        MensajeAviso(QStringLiteral("El lector de mensajes ") + norma + QStringLiteral(" no está disponible."));
        return {};
    }
    return lector.Importar(CodigoConfiguracionEDI, NombreFicheroMensaje, CodigoCliente);
}

// Follows the same path as ImportarMensaje but calls the preview function. The header is reset
// before anything can fail, so no data of an earlier file remains in it.
void TMDOdette::MostrarMensaje(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                               TCabeceraMensajeEDI& Cabecera)
{
    Cabecera = TCabeceraMensajeEDI();
    const QString norma = LectorDeConfiguracion(CodigoConfiguracionEDI);
    if (norma.isEmpty()) {
        MensajeAviso(QStringLiteral("Configuración de mensaje con formato desconocido"));
        return;
    }
    TLectorMensajesEDI lector = LectoresMensajesEDI().value(norma);
    // Tested separately from the import, so a reader installed without a preview still falls back
    // to the module's own.
    if (!lector.Mostrar)
        lector = LectorPropio(norma);
    if (!lector.Mostrar) {
        MensajeAviso(QStringLiteral("El lector de mensajes ") + norma + QStringLiteral(" no está disponible."));
        return;
    }
    lector.Mostrar(CodigoConfiguracionEDI, NombreFicheroMensaje, Cabecera);
}

// Needs SuProveedorMensaje to be filled beforehand, as it is part of the search.
void TMDOdette::LocalizarClienteMensaje(const QString& PuntoDescarga, TCabeceraMensajeEDI& Cabecera) const
{
    Cabecera.CodigoCliente = GetCodigoClienteEDI(Cabecera.SuProveedorMensaje, PuntoDescarga);
    if (!Cabecera.CodigoCliente.isEmpty()) {
        // The name is read with the code just found. When no customer is found, the code is left
        // empty, the name stays as it was and the user is warned.
        Cabecera.NombreCliente =
            ValorSql(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {Cabecera.CodigoCliente.toInt()});
        return;
    }
    MensajeAviso(QStringLiteral("Imposible localizar el cliente con el codigo de proveedor ") +
                 Cabecera.SuProveedorMensaje + QStringLiteral(" y con el punto de descarga ") + PuntoDescarga);
}
