/*
 * Keeps the till's settings and drives its devices with them. ModuloDatosCreate reads the PARAPUNT
 * row into m_parametros, and InicializaDatosUsuario then lays the user's configuration over it and
 * leaves the result in the members the device methods read, so it has to run before them. Printer
 * and drawer share SerialImpresora and the display has SerialDisplay; ConfigurarSerial opens
 * either on first use. The look-ups of articles, payment forms and cash amounts query the database
 * directly and do not use those members.
 */
#include "pos/TMDPuntoVenta.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/ErrorTarvelo.h"
#include "platform/base/MessageSink.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

namespace
{

// RefrescarParametros uses this list both for the SELECT and as the keys of m_parametros, matching
// names to results by position. A setting not named here is not loaded.
const char* const kColumnasParametros[] = {
    "SerieHabitual", "TipoAgrupacionTickets", "AgenteHabitual", "CodigoClienteHabitual1", "CodigoClienteHabitual2",
    "CodigoClienteHabitual3", "ListarTicketAutomatico", "ListarCobroAutomatico", "ListarPagoAutomatico", "TieneCajon",
    "PuertoCajon", "SecuenciaActivacionCajon", "TieneImpresora", "PuertoImpresora", "VelocidadImpresora",
    "ParidadImpresora", "BitsStopImpresora", "BitsDatosImpresora", "CabeceraTicket", "PieTicket", "TieneDisplay",
    "PuertoDisplay", "SecuenciaActDisplay", "SecuenciaDesDisplay", "SolicitarAgente", "SolicitarCantidadTicket",
    "CodigoCuentaCaja", "PantallaModoPLU", "ArticulosPLU", "GAnalisisPLU", "MaximoResultadosPLU",
    "MostrarResultadosMaxPLU", "AgruparLineas"};

// A whole number of a text, as the user's configuration keeps numbers; 0 when it is none.
int Entero(const QString& Texto)
{
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A number as its text in the user's configuration: without decimals when it has none.
QString TextoNumero(double Valor)
{
    // 4800 gives "4800" and 2.5 gives "2.500000". The short form matters: Entero and
    // ConfigurarSerial read such texts with toInt, which refuses a decimal point.
    return QString::number(Valor, 'f', Valor == qint64(Valor) ? 0 : 6);
}

// A statement's failure, told as a warning (an error message would end the program).
void AvisarFallo(const TSqlResult& r)
{
    if (!r.ok)
        MensajeAviso(r.error);
}

} // namespace

TMDPuntoVenta::TMDPuntoVenta(TXOQDatabase* Database, QObject* Owner) : QObject(Owner), m_db(Database)
{
    setObjectName(QStringLiteral("MDPuntoVenta"));
    PrepararSerial(SerialImpresora);
    PrepararSerial(SerialDisplay);
}

TMDPuntoVenta::~TMDPuntoVenta()
{
    // The handler is removed before the line is closed, so an error while closing reaches no
    // handler.
    if (SerialImpresora.Active()) {
        SerialImpresora.OnError = nullptr;
        SerialImpresora.SetActive(false);
    }
}

void TMDPuntoVenta::PrepararSerial(TSerial& Serial)
{
    // The till's device errors are never shown: callers judge by whether the line is open.
    Serial.SetCheckParity(false);
    Serial.MessageStartChar = 0;
    Serial.MessageEndChar = 0;
    Serial.NotifyErrors = TSerial::neEvent;
    Serial.OnError = [](TSerial*) {};
    Serial.DispositivoPuerto = [](int Puerto) { return DispositivoPuertoSerie(Puerto); };
}

TSqlConnection& TMDPuntoVenta::Conexion() const
{
    return m_db->Conexion();
}

TMDAlmacen* TMDPuntoVenta::AlmacenEnUso() const
{
    // The module set on this object wins over the global one. The result may be null, which
    // BuscaArticulo checks.
    return Almacen ? Almacen : MDAlmacen();
}

void TMDPuntoVenta::ModuloDatosCreate()
{
    // When the settings cannot be read, the user's members keep the values they had.
    if (RefrescarParametros())
        InicializaDatosUsuario(CodigoUsuarioActivo);
}

bool TMDPuntoVenta::RefrescarParametros()
{
    QStringList columnas;
    for (const char* c : kColumnasParametros)
        columnas << QLatin1String(c);
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT %1 FROM PARAPUNT WHERE IdRegistro = 1").arg(columnas.join(", ")));
    // Emptied before the result is checked, so after a failure no old setting remains.
    m_parametros.clear();
    if (!r.ok)
        return false;
    // A missing row is not a failure: each column is stored as null, the numeric settings then
    // read as 0, and the answer is true.
    for (int i = 0; i < columnas.size(); ++i)
        m_parametros.insert(columnas[i], r.rows.isEmpty() ? QVariant() : r.rows[0][i]);
    return true;
}

QString TMDPuntoVenta::PantallaModoPLU() const
{
    return TextoValorRecortado(Parametro(QStringLiteral("PantallaModoPLU")));
}

// Values for the row RefrescarParametros reads, the one with IdRegistro 1, keyed by column name.
// The sequences are decimal byte codes in the form DecodificarSecuenciaASCII takes: "27,80,00"
// becomes the bytes 27, 80 and 0.
QVariantMap TMDPuntoVenta::ValoresParametrosPorDefecto()
{
    return {{QStringLiteral("IdRegistro"), 1},
            {QStringLiteral("ListarTicketAutomatico"), QStringLiteral("SI")},
            {QStringLiteral("ListarCobroAutomatico"), QStringLiteral("NO")},
            {QStringLiteral("ListarPagoAutomatico"), QStringLiteral("SI")},
            {QStringLiteral("SolicitarAgente"), QStringLiteral("NO")},
            {QStringLiteral("SolicitarCantidadTicket"), QStringLiteral("NO")},
            {QStringLiteral("TieneCajon"), QStringLiteral("NO")},
            {QStringLiteral("SecuenciaActivacionCajon"), QStringLiteral("27,80,00")},
            {QStringLiteral("SecuenciaActDisplay"), QStringLiteral("27,64")},
            {QStringLiteral("SecuenciaDesDisplay"), QStringLiteral("27,35")},
            {QStringLiteral("TieneImpresora"), QStringLiteral("NO")},
            {QStringLiteral("PuertoImpresora"), QStringLiteral("COM2")},
            {QStringLiteral("VelocidadImpresora"), 4800},
            {QStringLiteral("ParidadImpresora"), QStringLiteral("Ninguna")},
            {QStringLiteral("BitsStopImpresora"), 2},
            {QStringLiteral("BitsDatosImpresora"), 8},
            {QStringLiteral("TieneDisplay"), QStringLiteral("NO")}};
}

// Needs RefrescarParametros to have run, since the defaults come from its columns. A key and its
// column may differ in name: SerieTickets falls back on SerieHabitual, so a column value of 3
// travels as the text "3" and comes out as 3. Without ModuloDatos the defaults alone decide.
void TMDPuntoVenta::InicializaDatosUsuario(const QString& CodigoUsuario)
{
    const auto texto = [this](const char* columna) { return TextoValorRecortado(Parametro(QLatin1String(columna))); };
    const auto numero = [this](const char* columna) { return Parametro(QLatin1String(columna)).toDouble(); };
    // The user's value of a key over its default, in the order the settings are listed.
    const auto usuario = [&](const char* clave, const QString& defecto) {
        return ModuloDatos ? ModuloDatos->LeerConfiguracionUsuario(CodigoUsuario, QLatin1String(clave), defecto)
                           : defecto;
    };
    const auto entero = [&](const char* clave, double defecto) { return Entero(usuario(clave, TextoNumero(defecto))); };
    const auto real = [&](const char* clave, double defecto) {
        return TextoANumero(usuario(clave, TextoNumero(defecto)));
    };

    CodigoAgenteTickets = entero("CodigoAgenteTickets", numero("AgenteHabitual"));
    SerieTickets = entero("SerieTickets", numero("SerieHabitual"));
    CodigoClienteTickets = entero("CodigoClienteTickets", numero("CodigoClienteHabitual1"));
    // The warehouse's default is kept in PARAALMA, not among the till's own settings; a failed
    // query leaves it empty.
    const TSqlResult almacen = Conexion().Execute(QStringLiteral("SELECT AlmacenSalida FROM PARAALMA WHERE IdRegistro = 1"));
    AlmacenSalidaTickets = usuario("AlmacenSalidaTickets", almacen.ok && !almacen.rows.isEmpty()
                                                               ? TextoValorRecortado(almacen.rows[0][0])
                                                               : QString());
    CabeceraTicket = usuario("CabeceraTicket", texto("CabeceraTicket"));
    CuentaCajaTicket = usuario("CuentaCajaTicket", texto("CodigoCuentaCaja"));
    TieneCajonTPV = usuario("TieneCajonTPV", texto("TieneCajon"));
    PuertoCajonTPV = usuario("PuertoCajonTPV", texto("PuertoCajon"));
    SecuenciaActivacionCajonTPV = usuario("SecuenciaActivacionCajonTPV", texto("SecuenciaActivacionCajon"));
    TieneImpresoraTPV = usuario("TieneImpresoraTPV", texto("TieneImpresora"));
    PuertoImpresoraTPV = usuario("PuertoImpresoraTPV", texto("PuertoImpresora"));
    VelocidadImpresoraTPV = real("VelocidadImpresoraTPV", numero("VelocidadImpresora"));
    ParidadImpresoraTPV = usuario("ParidadImpresoraTPV", texto("ParidadImpresora"));
    BitsStopImpresoraTPV = entero("BitsStopImpresoraTPV", numero("BitsStopImpresora"));
    BitsDatosImpresoraTPV = entero("BitsDatosImpresoraTPV", numero("BitsDatosImpresora"));
    TieneDisplayTPV = usuario("TieneDisplayTPV", texto("TieneDisplay"));
    PuertoDisplayTPV = usuario("PuertoDisplayTPV", texto("PuertoDisplay"));
    // The display's speed, parity and bits have no column in kColumnasParametros, so they can come
    // only from the user's configuration. With the speed left at 0, EscribirDisplay cannot open
    // the line.
    VelocidadDisplayTPV = real("VelocidadDisplayTPV", 0);
    ParidadDisplayTPV = usuario("ParidadDisplayTPV", QString());
    BitsStopDisplayTPV = entero("BitsStopDisplayTPV", 0);
    BitsDatosDisplayTPV = entero("BitsDatosDisplayTPV", 0);
    SecuenciaActDisplayTPV = usuario("SecuenciaActDisplayTPV", texto("SecuenciaActDisplay"));
    SecuenciaDesDisplayTPV = usuario("SecuenciaDesDisplayTPV", texto("SecuenciaDesDisplay"));
    ChrInicializacionImpresoraTickets = entero("ChrInicializacionImpresoraTickets", 17);
    ChrColorRojoImpresoraTickets = entero("ChrColorRojoImpresoraTickets", 19);
    ChrColorNegroImpresoraTickets = entero("ChrColorNegroImpresoraTickets", 19);
    ChrAnchuraSimpleImpresoraTickets = entero("ChrAnchuraSimpleImpresoraTickets", 15);
    ChrAnchuraDobleImpresoraTickets = entero("ChrAnchuraDobleImpresoraTickets", 14);
    NumeroCaracteresVisor = entero("NumeroCaracteresVisor", 16);
    // The header marks its line breaks with "|": "Uno|Dos" becomes two lines. This works on the
    // member already filled, whether from the user's configuration or the till's.
    CabeceraTicket.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
}

// The number becomes part of the column name, so it is checked first: 2 reads
// CodigoClienteHabitual2, and one outside 1 to 3 raises instead of asking for a column that is not
// loaded. An unset customer gives 0.
int TMDPuntoVenta::CodigoClienteHabitual(int I) const
{
    if (I < 1 || I > 3)
        throw ETarveloError(QStringLiteral("Cliente habitual no válido, número ") + QString::number(I));
    return Parametro(QStringLiteral("CodigoClienteHabitual") + QString::number(I)).toInt();
}

bool TMDPuntoVenta::ConfigurarSerial(TSerial& Serial, const QString& Puerto, const QString& Velocidad,
                                     const QString& Paridad, const QString& BitsStop, const QString& BitsDatos)
{
    // A line already open is used as it is and the arguments are ignored. As printer and drawer
    // share one, whichever opens it first fixes port and settings for both.
    if (Serial.Active())
        return true;
    // Only "COM" and a digit names a serial line: "Impresora Paralelo" once opened the second
    // line and sent the drawer's bytes to whatever was wired there.
    const QString puerto = Puerto.trimmed();
    // The length is tested before the fourth character is read, since indexing past the end is not
    // allowed. "COM2" passes and gives port 2; "COM" and "LPT1" do not.
    if (!puerto.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) || puerto.size() < 4 ||
        puerto[3] < QLatin1Char('1') || puerto[3] > QLatin1Char('9'))
        return false;
    bool entero = false;
    // Text that is no number falls back on 4800; a number the line does not support is refused
    // below instead.
    int velocidad = Velocidad.trimmed().toInt(&entero);
    if (!entero)
        velocidad = 4800;
    // A speed the line refuses (the display's unset 0) is told once, and the line stays closed
    // rather than opening at a speed the device does not speak.
    if (!TSerial::EsBaudrateValido(velocidad)) {
        // The flag belongs to the object and not to the line, so printer and display share a
        // single warning.
        if (!m_velocidadAvisada)
            TMensajeria::Instance().Informar(QStringLiteral("A"), QStringLiteral("Baudrate is not valid"));
        m_velocidadAvisada = true;
        return false;
    }
    Serial.SetPort(puerto[3].digitValue());
    Serial.SetBaudrate(velocidad);
    // Empty or "Ninguna" is no parity, "Par" is even, and other texts are odd.
    Serial.SetParity(Paridad.isEmpty() || Paridad == QLatin1String("Ninguna") ? TSerial::paNone
                     : Paridad == QLatin1String("Par")                        ? TSerial::paEven
                                                                              : TSerial::PaOdd);
    // An empty text counts as 2 stop bits and 8 data bits. The callers pass numbers turned into
    // text, so an unset 0 arrives as "0", which is not empty, and takes one stop bit and seven
    // data bits.
    Serial.SetStopBits(BitsStop.isEmpty() || BitsStop == QLatin1String("2") ? TSerial::st2bit : TSerial::st1bit);
    Serial.SetDataBits(BitsDatos.isEmpty() || BitsDatos == QLatin1String("8") ? TSerial::d8bit : TSerial::d7bit);
    Serial.SetActive(true);
    if (Serial.Active()) {
        // Drops what was waiting in either direction, so the device starts with the bytes of this
        // use.
        Serial.ZapTxQueue();
        Serial.ZapRxQueue();
    }
    return Serial.Active();
}

// "27,64" gives two bytes, 27 and 64. An empty element ends the reading without a warning, so an
// empty sequence gives no bytes and "27,,64" gives just 27; text that is no number from 0 to 255
// warns and ends it too. The bytes read before the stop are returned, so a caller may send part of
// a sequence.
QByteArray TMDPuntoVenta::DecodificarSecuenciaASCII(const QString& Secuencia)
{
    QByteArray bytes;
    for (const QString& elemento : Secuencia.split(QLatin1Char(','))) {
        if (elemento.isEmpty())
            break;
        bool ok = false;
        const int codigo = elemento.trimmed().toInt(&ok);
        if (!ok || codigo < 0 || codigo > 255) {
            MensajeAviso(QStringLiteral("La Secuencia ") + Secuencia +
                         QStringLiteral(" no es una secuencia de códigos ASCII válida."));
            break;
        }
        bytes.append(char(codigo));
    }
    return bytes;
}

// The drawer hangs from the printer's line and takes its settings.
bool TMDPuntoVenta::ConfigurarImpresora(const QString& Puerto)
{
    return ConfigurarSerial(SerialImpresora, Puerto, TextoNumero(VelocidadImpresoraTPV), ParidadImpresoraTPV,
                            QString::number(BitsStopImpresoraTPV), QString::number(BitsDatosImpresoraTPV));
}

bool TMDPuntoVenta::AbrirImpresora()
{
    if (ConfigurarImpresora(PuertoImpresoraTPV))
        return true;
    MensajeInformacion(QStringLiteral("No se ha podido inicializar el puerto de la impresora"));
    return false;
}

void TMDPuntoVenta::AbrirCajon()
{
    // The settings are read again and a failure ends the call without a message; the drawer's port
    // and sequence are those InicializaDatosUsuario last filled in.
    if (!RefrescarParametros() || TieneCajonTPV != QLatin1String("SI"))
        return;
    if (ConfigurarImpresora(PuertoCajonTPV))
        SerialImpresora.WriteString(DecodificarSecuenciaASCII(SecuenciaActivacionCajonTPV));
    else
        MensajeInformacion(QStringLiteral("No se ha podido abrir el puerto de comunicaciones con el cajón"));
}

void TMDPuntoVenta::EscribirDisplay(const QString& Mensaje)
{
    if (TieneDisplayTPV != QLatin1String("SI"))
        return;
    if (!ConfigurarSerial(SerialDisplay, PuertoDisplayTPV, TextoNumero(VelocidadDisplayTPV), ParidadDisplayTPV,
                          QString::number(BitsStopDisplayTPV), QString::number(BitsDatosDisplayTPV))) {
        MensajeInformacion(QStringLiteral("No se ha podido inicializar el puerto del Display"));
        return;
    }
    // The lower bound matters because QString::left gives the whole text for a negative length.
    // Cutting and padding keep each message at the same width: with 16, "Total" goes out with 11
    // spaces behind it.
    const int ancho = std::max(0, NumeroCaracteresVisor);
    const QString texto = Mensaje.left(ancho).leftJustified(ancho, QLatin1Char(' '));
    // The displays were set up for the Windows code page of Spanish installations.
    SerialDisplay.WriteString(DecodificarSecuenciaASCII(SecuenciaActDisplayTPV) + CodificarWindows1252(texto) +
                              DecodificarSecuenciaASCII(SecuenciaDesDisplayTPV));
}

QString TMDPuntoVenta::TextoDisplay(const QString& Texto, const QString& Cantidad)
{
    // Label at the left and amount at the right, 16 characters in all: "Total=" and "12,50" take 6
    // and 5, so 5 spaces go between. This width is fixed; NumeroCaracteresVisor is applied later,
    // in EscribirDisplay.
    const QString etiqueta = Texto + QLatin1Char('=');
    const qsizetype huecos = 16 - etiqueta.size() - Cantidad.size();
    if (huecos >= 0)
        return etiqueta + QString(huecos, QLatin1Char(' ')) + Cantidad;
    // When both do not fit, the label goes and the amount stays, right-aligned. An amount of 16
    // characters or more gives an empty text rather than a cut figure.
    if (16 - Cantidad.size() > 0)
        return QString(16 - Cantidad.size(), QLatin1Char(' ')) + Cantidad;
    return {};
}

void TMDPuntoVenta::MensajeDisplay(const QString& Texto, const QString& Cantidad)
{
    EscribirDisplay(TextoDisplay(Texto, Cantidad));
}

namespace
{
// An article's look-up by any of its codes, taken from the caller when it has read it.
bool EsArticulo(TMDAlmacen& Almacen, const QString& CualquierCodigo, const std::optional<QString>& CodigoPropio,
                QString& CodigoArticulo)
{
    // An absent CodigoPropio means the caller has not looked, so the query is made; a present but
    // empty one means it looked and found no article, which is answered without a query.
    if (!CodigoPropio || CualquierCodigo.isEmpty())
        return Almacen.ExisteCodigoArticulo(CualquierCodigo, CodigoArticulo);
    CodigoArticulo = *CodigoPropio;
    return !CodigoArticulo.isEmpty();
}
} // namespace

// Tries the code as an article and then in CAJAARTI, whose row brings its own article, texts and
// quantity; an article found directly gives quantity 1. ArticuloEncontrado runs on the first way
// alone and before the descriptions are read, so it may have run although the result is false.
bool TMDPuntoVenta::BuscaArticulo(const QString& CualquierCodigo, int CodigoCliente, QString& CodigoArticulo,
                                  QString& Descripcion, QString& DescripcionAmpliada, double& Cantidad,
                                  const std::function<void(const QString&)>& ArticuloEncontrado,
                                  const std::optional<QString>& CodigoPropio)
{
    TMDAlmacen* almacen = AlmacenEnUso();
    if (!almacen)
        return false;
    if (EsArticulo(*almacen, CualquierCodigo, CodigoPropio, CodigoArticulo)) {
        if (ArticuloEncontrado)
            ArticuloEncontrado(CodigoArticulo);
        const QVariantList datos =
            almacen->MirarEspecificacionCliente(CodigoCliente, CodigoArticulo, QStringLiteral("Descripcion;DescripcionAmpliada"))
                .toList();
        // Once the code has proved to be an article, missing descriptions end the search and
        // CAJAARTI is not tried.
        if (datos.size() < 2)
            return false;
        Descripcion = ValorATexto(datos[0]);
        DescripcionAmpliada = ValorATexto(datos[1]);
        Cantidad = 1;
        return true;
    }
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT CodigoArticulo, Descripcion, DescripcionAmpliada, Cantidad FROM CAJAARTI WHERE Codigo = ?"),
        {CualquierCodigo});
    // A failed statement is shown as a warning and then counts as not found.
    AvisarFallo(r);
    if (!r.ok || r.rows.isEmpty())
        return false;
    CodigoArticulo = TextoValorRecortado(r.rows[0][0]);
    Descripcion = ValorATexto(r.rows[0][1]);
    DescripcionAmpliada = ValorATexto(r.rows[0][2]);
    Cantidad = r.rows[0][3].toDouble();
    return true;
}

bool TMDPuntoVenta::EsFormaPagoContado(int CodigoFormaPago)
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT Descripcion FROM FPAGO WHERE Codigo = ?"), {CodigoFormaPago});
    AvisarFallo(r);
    // Judged by the description, whatever the case of its letters: "Contado" and "Pago al contado"
    // both count. Renaming a payment form can therefore change the answer.
    return r.ok && !r.rows.isEmpty() && ValorATexto(r.rows[0][0]).toUpper().contains(QLatin1String("CONTADO"));
}

double TMDPuntoVenta::ImporteEfectivo(int Contador, bool EnMonedaOriginal)
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT Importe, Cambio FROM EFECTIVO WHERE Contador = ?"), {Contador});
    AvisarFallo(r);
    // An unknown Contador gives 0, the same as a movement with no amount.
    if (!r.ok || r.rows.isEmpty())
        return 0;
    return ImporteEfectivoDe(r.rows[0][0].toDouble(), r.rows[0][1].toDouble(), EnMonedaOriginal);
}

double TMDPuntoVenta::ImporteEfectivoDe(double Importe, double Cambio, bool EnMonedaOriginal)
{
    // A rate of 0 or a missing ModuloDatos leaves the amount unconverted.
    // TServicioCobrosTPV::Totales adds up its bills and movements through this too, so a change
    // here moves the pending amounts.
    if (!EnMonedaOriginal && Cambio != 0 && ModuloDatos)
        return ModuloDatos->ValorAlCambio(Importe, Cambio);
    return Importe;
}
