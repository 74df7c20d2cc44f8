/*
 * Keeps the rules of DuZU documents with direct SQL over DUZU (headers), LDECA (lines) and
 * DOCUTRON (attached documentation), and talks to the hub that registers them. The queries share
 * the connection given by Conexion, so helpers called inside an EnTransaccion body take part in
 * that transaction. Failures come back as 0, false or an empty value, with a text in Error where
 * the method has one. The stored Id ties the local and the hub side together: empty means not
 * sent, and it decides how a document is sent or deleted. The PDF is reached through a link kept
 * in DOCUTRON, which must belong to the configured hub before it is fetched.
 */
#include "sales/deliverynotes/TfFACTFDCADocumentos.h"
#include "core/data/module/Numeracion.h"
#include "platform/base/Reloj.h"
#include "platform/base/SaltoLinea.h"

#include "sales/deliverynotes/FilasMapa.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/ComprobacionIdentidad.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/net/HTTPClient.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace
{

// A column that is not in the row gives an empty text, so a misspelt name fails silently.
QString Texto(const QVariantMap& Fila, const QString& Columna)
{
    return Fila.value(Columna).toString();
}

QString Lugar(const QVariantMap& f, const QString& Nombre)
{
    // Gives "Name, Street 1, 28001 - Town (Province)". The separators stay when a part is empty,
    // so the result is never an empty text.
    return Nombre + QStringLiteral(", ") + Texto(f, "Direccion") + QStringLiteral(", ") + Texto(f, "CodigoPostal") +
           QStringLiteral(" - ") + Texto(f, "Poblacion") + QStringLiteral(" (") + Texto(f, "Provincia") +
           QStringLiteral(")");
}
} // namespace

// A null Hub is accepted and filled on first use.
TDocumentosDuZU::TDocumentosDuZU(TXOQDatabase* Database, std::shared_ptr<TServiciosTributariosVentas> Hub)
    : m_db(Database), m_hub(std::move(Hub))
{
}

TSqlConnection& TDocumentosDuZU::Conexion()
{
    // Needs a database: m_db must not be null when a query is run.
    return m_db->Conexion();
}

TServiciosTributariosVentas& TDocumentosDuZU::Hub()
{
    // The program's services are fetched on the first hub operation, so queries and local edits
    // work without them. A hub given to the constructor is kept.
    if (!m_hub)
        m_hub = ServiciosTributariosVentasPrograma();
    return *m_hub;
}

QVariant TDocumentosDuZU::Valor(const QString& Sql, const QVariantList& Valores)
{
    // A failed query and one without rows both give an invalid QVariant, so callers cannot tell
    // them apart. AgregarDocumentoAux relies on isValid to see whether a document exists.
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    return (!r.ok || r.rows.isEmpty()) ? QVariant() : r.rows[0][0];
}

QVariantMap TDocumentosDuZU::Fila(const QString& Sql, const QVariantList& Valores)
{
    return LeerFilaMapa(Conexion(), Sql, Valores);
}

const QStringList& TDocumentosDuZU::TiposDocumentoAux()
{
    // These texts are stored in the lines' TipoDocumentoAux, offered in the grid and looked for in
    // the mode strings. Changing one would leave saved lines with a type that no longer passes the
    // checks.
    static const QStringList tipos{QStringLiteral("Albaran"), QStringLiteral("Consignacion"),
                                   QStringLiteral("Compras")};
    return tipos;
}

bool TDocumentosDuZU::TablaDocumentoAux(const QString& Tipo, QString& Tabla, QString& ColumnaClave)
{
    // Maps a type to its table and key: delivery and consignment notes differ in table but share
    // the key column NumeroAlbaran. The names are fixed literals, which matters because
    // LeerDocumentoAux puts them into the SQL text, where a parameter cannot stand for a table or
    // column.
    if (Tipo == QLatin1String("Albaran") || Tipo == QLatin1String("Consignacion")) {
        Tabla = Tipo == QLatin1String("Albaran") ? QStringLiteral("ALBARAN") : QStringLiteral("ALBACOP");
        ColumnaClave = QStringLiteral("NumeroAlbaran");
        return true;
    }
    if (Tipo == QLatin1String("Compras")) {
        Tabla = QStringLiteral("PEDIDOC");
        ColumnaClave = QStringLiteral("NumeroPedido");
        return true;
    }
    // For an unknown type both output values stay as the caller had them.
    return false;
}

QString TDocumentosDuZU::TipoDeModo(const QString& Modo)
{
    // The mode is searched for a type name, with case respected, so "NuevoDuZU,Compras" gives
    // "Compras". If it held two, the first in the order of TiposDocumentoAux would win.
    for (const QString& t : TiposDocumentoAux())
        if (Modo.contains(t))
            return t;
    return {};
}

int TDocumentosDuZU::SiguienteNumero()
{
    // With 41 as the highest number this gives 42, and with an empty table 1. Nothing is reserved:
    // two workstations can read the same number, which NuevoDocumento settles with its retry.
    // Deleting the highest document makes its number available again.
    return Valor(QStringLiteral("SELECT COALESCE(MAX(NumeroDocumento), 0) + 1 FROM DUZU")).toInt();
}

QVariantMap TDocumentosDuZU::ValoresNuevoDocumento()
{
    // The order by IdRegistro keeps the choice of the company's row stable if the table has
    // several.
    const QVariantMap empresa = Fila(QStringLiteral(
        "SELECT RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia, CIF FROM PARAGENE ORDER BY IdRegistro"));
    // Two lines: the street, then "28001 - Town (Province)". Without a province the brackets are
    // left out.
    QString direccion = Texto(empresa, "Direccion") + kCRLF + Texto(empresa, "CodigoPostal") + QStringLiteral(" - ") +
                        Texto(empresa, "Poblacion");
    if (!Texto(empresa, "Provincia").isEmpty())
        direccion += QStringLiteral(" (") + Texto(empresa, "Provincia") + QStringLiteral(")");
    // The number is provisional, as NuevoDocumento replaces it at the insert. The empty Id marks
    // the document as not sent, and channel "0" is Email in the window's list.
    return {{"NumeroDocumento", SiguienteNumero()},
            {"Id", QString()},
            {"NombreCargador", Texto(empresa, "RazonSocial")},
            {"DireccionCargador", direccion},
            {"CIFCargador", Texto(empresa, "CIF")},
            {"FechaTransporte", QDateTime(Reloj::Hoy(), QTime(0, 0))},
            {"CanalNotificacion", QStringLiteral("0")},
            {"Logo", QStringLiteral("NO")}};
}

QVariantMap TDocumentosDuZU::DatosTransportista(int CodigoTransporte)
{
    const QVariantMap t =
        Fila(QStringLiteral("SELECT Nombre, CIF, MatriculaVehiculo, PermisoCirculacionEspecial, CanalNotificacion, "
                            "DireccionNotificacion, NombreNotificacion FROM TRANSPRT WHERE Codigo = ?"),
             {CodigoTransporte});
    // An unknown code gives an empty map, so the callers that copy it over a document change
    // nothing.
    if (t.isEmpty())
        return {};
    // A carrier without a channel gets "0", the same default as a new document, so that the copy
    // does not blank it.
    const QString canal = Texto(t, "CanalNotificacion");
    // The keys are DUZU column names, although the carrier's table calls some of them otherwise:
    // Nombre becomes NombreTransportista.
    return {{"NombreTransportista", Texto(t, "Nombre")},
            {"CIFTransportista", Texto(t, "CIF")},
            {"MatriculaVehiculo", Texto(t, "MatriculaVehiculo")},
            {"PermisoCirculacionEspecial", Texto(t, "PermisoCirculacionEspecial")},
            {"CanalNotificacion", canal.isEmpty() ? QStringLiteral("0") : canal},
            {"DireccionNotificacion", Texto(t, "DireccionNotificacion")},
            {"NombreNotificacion", Texto(t, "NombreNotificacion")}};
}

TDocumentoAuxDuZU TDocumentosDuZU::LeerDocumentoAux(const QString& Tipo, int Numero)
{
    TDocumentoAuxDuZU d;
    QString tabla, clave;
    // An unknown type or a missing number returns the untouched structure, and callers look at
    // Existe before anything else.
    if (!TablaDocumentoAux(Tipo, tabla, clave))
        return d;
    const bool albaran = tabla == QLatin1String("ALBARAN");
    // For "Compras" this reads from PEDIDOC where NumeroPedido = ?. Only ALBARAN is asked for
    // PesoBruto and NumeroBultos; for the other two the keys are missing from the map, and weight
    // and packages come out as 0.
    const QVariantMap f = Fila(QStringLiteral("SELECT Fecha, CodigoTransporte, Nombre, Direccion, CodigoPostal, "
                                              "Poblacion, Provincia%1 FROM %2 WHERE %3 = ?")
                                   .arg(albaran ? QStringLiteral(", PesoBruto, NumeroBultos") : QString(), tabla, clave),
                               {Numero});
    if (f.isEmpty())
        return d;
    d.Existe = true;
    d.CodigoTransporte = f.value("CodigoTransporte").toInt();
    const QVariantMap empresa = Fila(QStringLiteral(
        "SELECT RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia FROM PARAGENE ORDER BY IdRegistro"));
    // The origin is the company's own address and the destination the name and address on the
    // auxiliary document.
    d.Origen = Lugar(empresa, Texto(empresa, "RazonSocial"));
    d.Destino = Lugar(f, Texto(f, "Nombre"));
    d.Peso = f.value("PesoBruto").toDouble();
    d.Bultos = f.value("NumeroBultos").toInt();
    // The lines' table is named after the header's with an L in front, as LALBARAN for ALBARAN.
    // One line with a description stands for the goods; if none has any, the text is empty and
    // Validar reports it.
    d.Naturaleza = Valor(QStringLiteral("SELECT TOP 1 Descripcion FROM L%1 WHERE %2 = ? AND Descripcion <> ''")
                             .arg(tabla, clave),
                         {Numero})
                       .toString();
    return d;
}

QStringList TDocumentosDuZU::Validar(int NumeroDocumento, const QString& CarpetaDatos)
{
    // An empty list means valid. The checks do not stop at the first failure, so the user gets the
    // whole report at once. A number that does not exist reads as a row of blanks and fails the
    // required fields.
    QStringList r;
    const QVariantMap d = Fila(QStringLiteral("SELECT * FROM DUZU WHERE NumeroDocumento = ?"), {NumeroDocumento});
    auto error = [&r](const QString& t) { r << QStringLiteral("$Error$ - ") + t; };
    // Spaces alone count as empty.
    auto vacio = [&d](const char* c) { return Texto(d, QString::fromLatin1(c)).trimmed().isEmpty(); };
    if (vacio("NombreCargador") || vacio("DireccionCargador") || vacio("CIFCargador"))
        error(QStringLiteral("Los datos del Cargador son obligatorios."));
    if (!EsDocumentoNacionalValido(Texto(d, "CIFCargador")))
        error(QStringLiteral("El CIF del Cargador no es válido."));
    const QString logo = QStringLiteral("LOGO.BMP");
    // The logo file is asked for only when the document prints it. This is the one entry marked as
    // a warning, though callers that want an empty list stop at it too.
    if (Texto(d, "Logo") == QLatin1String("SI") && !QFileInfo::exists(QDir(CarpetaDatos).filePath(logo)))
        r << QStringLiteral("$Warning$ - El Logotipo de la empresa no existe (") + logo + QStringLiteral(").");
    if (vacio("NombreTransportista") || vacio("CIFTransportista"))
        error(QStringLiteral("Los datos del Transportista son obligatorios."));
    if (!EsDocumentoNacionalValido(Texto(d, "CIFTransportista")))
        error(QStringLiteral("El CIF del Transportista no es válido."));
    if (vacio("CanalNotificacion"))
        error(QStringLiteral("El Canal de Notificación es un dato obligatorio."));
    if (vacio("DireccionNotificacion"))
        error(QStringLiteral("La Dirección de Notificación es un dato obligatorio."));
    const QDateTime fecha = d.value("FechaTransporte").toDateTime();
    // Dates up to 1 January 1890 count as not filled in: that day fails and the next one passes.
    if (!fecha.isValid() || fecha.date() <= QDate(1890, 1, 1))
        error(QStringLiteral("La Fecha del Envío es incorrecta."));
    if (vacio("MatriculaVehiculo"))
        error(QStringLiteral("La Matrícula del Vehículo es un dato obligatorio."));
    // The two flags differ only when one plate is given without the other. Both or neither pass.
    if (vacio("MatriculaRemolque") != vacio("MatriculaSemiRemolque"))
        error(QStringLiteral("Las matrículas de Remolque y SemiRemolque deben ser informadas ambas o ninguna."));

    // The columns are read below by position, from l[0] to l[6], so the order of this SELECT must
    // not change on its own. A document without lines adds nothing to the report.
    const TSqlResult lineas = Conexion().Execute(
        QStringLiteral("SELECT NumeroDocumentoAux, LugarOrigenEnvio, LugarDestinoEnvio, NaturalezaMercancia, "
                       "NumeroBultos, Peso, MagnitudAlternativa FROM LDECA WHERE NumeroDocumento = ? "
                       "ORDER BY TipoDocumentoAux, NumeroDocumentoAux"),
        {NumeroDocumento});
    for (const auto& l : lineas.rows) {
        const QString n = QStringLiteral(" (Documento Aux. N.") + l[0].toString() + QStringLiteral(").");
        if (l[1].toString().trimmed().isEmpty())
            error(QStringLiteral("El Origen del Envío es un dato obligatorio") + n);
        if (l[2].toString().trimmed().isEmpty())
            error(QStringLiteral("El Destino del Envío es un dato obligatorio") + n);
        if (l[3].toString().trimmed().isEmpty())
            error(QStringLiteral("La Naturaleza del Envío es un dato obligatorio") + n);
        // Zero packages are accepted, only a negative count is not.
        if (l[4].toInt() < 0)
            error(QStringLiteral("El valor del Número de Bultos no puede ser negativo") + n);
        // A weight of 0 passes if an alternative magnitude is given. A weight of -5 passes this
        // test and is caught by the next one.
        if (l[5].toDouble() == 0 && l[6].toString().trimmed().isEmpty())
            error(QStringLiteral("Debe indicar el Peso o la Magnitud Alternativa") + n);
        if (l[5].toDouble() < 0)
            error(QStringLiteral("El valor del Peso no puede ser negativo") + n);
    }
    return r;
}

int TDocumentosDuZU::NuevoDocumento(const QVariantMap& Valores, QString& Error)
{
    // The number is taken inside the caller's transaction; a collision with another
    // workstation takes the next one.
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [&](int) -> qint64 { return SiguienteNumero(); },
        [&](qint64 numero) {
            // Each attempt works on a fresh copy and sets its own number over any that came in
            // Valores.
            QVariantMap fila = Valores;
            fila["NumeroDocumento"] = int(numero);
            TSqlResult resultado;
            // The category of the failure goes back with the result, so that the retry can tell a
            // number already taken from an error that another number would not cure.
            resultado.ok = InsertarFilaTabla(Conexion(), QStringLiteral("DUZU"), fila, Error, &resultado.category);
            resultado.error = Error;
            return resultado;
        },
        100);
    // 0 means not inserted, since real numbers start at 1. Callers should judge by this value and
    // not by whether Error holds a text.
    return r.Ok() ? int(r.Numero) : 0;
}

int TDocumentosDuZU::AgregarDocumentoAux(int NumeroDocumentoAux, const QString& Modo, int NumeroDuZU, QString& Error)
{
    const QString tipo = TipoDeModo(Modo);
    // An unknown type or a number of 0 or less returns 0 without setting Error.
    if (tipo.isEmpty() || NumeroDocumentoAux <= 0)
        return 0;
    const TDocumentoAuxDuZU doc = LeerDocumentoAux(tipo, NumeroDocumentoAux);
    if (!doc.Existe) {
        Error = QStringLiteral("¡El documento auxiliar N. ") + QString::number(NumeroDocumentoAux) +
                QStringLiteral(" no existe!");
        return 0;
    }
    int numero = NumeroDuZU;
    // The new header and its first line go in together: if the line is refused, returning false
    // also undoes the header, and no empty document is left.
    const bool ok = EnTransaccion(m_db, [&] {
        if (Modo.contains(QLatin1String("NuevoDuZU"))) {
            QVariantMap valores = ValoresNuevoDocumento();
            // The carrier of the auxiliary document goes over the defaults, channel included.
            // Without a known carrier the map is empty and the defaults stay.
            const QVariantMap transportista = DatosTransportista(doc.CodigoTransporte);
            for (auto it = transportista.cbegin(); it != transportista.cend(); ++it)
                valores[it.key()] = it.value();
            numero = NuevoDocumento(valores, Error);
            if (numero == 0)
                return false;
        } else if (!Valor(QStringLiteral("SELECT NumeroDocumento FROM DUZU WHERE NumeroDocumento = ?"), {numero})
                        .isValid()) {
            // Without this test a line could be stored under a number that has no header.
            Error = QStringLiteral("No existe el documento DuZU al que agregar el documento auxiliar.");
            return false;
        }
        // A purchase order or consignment note brings weight 0, so Validar will ask for a weight
        // or an alternative magnitude until the user fills one in.
        return InsertarFilaTabla(Conexion(), QStringLiteral("LDECA"),
                                 {{"NumeroDocumento", numero},
                                  {"TipoDocumentoAux", tipo},
                                  {"NumeroDocumentoAux", NumeroDocumentoAux},
                                  {"LugarOrigenEnvio", doc.Origen},
                                  {"LugarDestinoEnvio", doc.Destino},
                                  {"Peso", doc.Peso},
                                  {"MagnitudAlternativa", QString()},
                                  {"NumeroBultos", doc.Bultos},
                                  {"NaturalezaMercancia", doc.Naturaleza}},
                                 Error);
    });
    // numero may hold the number of a header that was just undone, so it is returned only when the
    // transaction went through.
    return ok ? numero : 0;
}

int TDocumentosDuZU::Duplicar(int NumeroDocumento, QString& Error)
{
    const QVariantMap origen = Fila(QStringLiteral("SELECT * FROM DUZU WHERE NumeroDocumento = ?"), {NumeroDocumento});
    if (origen.isEmpty()) {
        Error = QStringLiteral("No existe el documento DuZU ") + QString::number(NumeroDocumento);
        return 0;
    }
    // Starts from the defaults and copies just the columns named below. The copy therefore has an
    // empty Id, today's date and Logo "NO", and can be sent as a new document. The lines are not
    // copied. A new DUZU column has to be added to the list if copies should carry it.
    QVariantMap valores = ValoresNuevoDocumento();
    for (const char* c : {"NombreCargador", "DireccionCargador", "CIFCargador", "NombreTransportista",
                          "CIFTransportista", "MatriculaVehiculo", "MatriculaRemolque", "MatriculaSemiRemolque",
                          "CambioVehiculo", "PermisoCirculacionEspecial", "Observaciones", "CanalNotificacion",
                          "DireccionNotificacion", "NombreNotificacion"})
        valores[QString::fromLatin1(c)] = origen.value(QString::fromLatin1(c));
    int numero = 0;
    // The assignment inside the lambda serves two ends: the number leaves through numero, and 0
    // makes the transaction fail.
    EnTransaccion(m_db, [&] { return (numero = NuevoDocumento(valores, Error)) != 0; });
    return numero;
}

QString TDocumentosDuZU::Id(int NumeroDocumento)
{
    // Empty both for a document not yet sent and for one that does not exist.
    return Valor(QStringLiteral("SELECT Id FROM DUZU WHERE NumeroDocumento = ?"), {NumeroDocumento})
        .toString()
        .trimmed();
}

QString TDocumentosDuZU::Enviar(int NumeroDocumento)
{
    // The stored Id chooses the operation: a first sending without one, an update with one.
    return Hub().EnviarDuZU(NumeroDocumento,
                            Id(NumeroDocumento).isEmpty() ? QStringLiteral("Enviar") : QStringLiteral("Actualizar"),
                            QString());
}

QString TDocumentosDuZU::Reenviar(int NumeroDocumento)
{
    return Hub().EnviarDuZU(NumeroDocumento, QStringLiteral("Reenviar"), QString());
}

QString TDocumentosDuZU::Retirar(int NumeroDocumento)
{
    return Hub().EnviarDuZU(NumeroDocumento, QStringLiteral("Eliminar"), QString());
}

bool TDocumentosDuZU::RespuestaAceptada(const QString& Respuesta)
{
    // Only the exact text "Error:", anywhere in the reply, means refusal. An empty reply is taken
    // as accepted.
    return !Respuesta.contains(QLatin1String("Error:"));
}

void TDocumentosDuZU::MostrarRespuestaHub(const QString& Respuesta)
{
    Hub().MostrarMsgEnviarDuZU(Respuesta);
}

bool TDocumentosDuZU::EliminarDependientes(int NumeroDocumento, QString& Error)
{
    // The lines are keyed by the number itself, while DOCUTRON keeps its key as text, hence the
    // conversion. The PDF link is one of the DOCUTRON rows and goes with them.
    const QList<QPair<QString, QVariant>> sentencias{
        {QStringLiteral("DELETE FROM LDECA WHERE NumeroDocumento = ?"), NumeroDocumento},
        {QStringLiteral("DELETE FROM DOCUTRON WHERE NombreTabla = 'DUZU' AND ClaveTabla = ?"),
         QString::number(NumeroDocumento)}};
    for (const auto& [sql, clave] : sentencias) {
        // Opens no transaction of its own, and stops at the first failure with the earlier delete
        // already done. The caller has to wrap it, as Eliminar does, for that delete to be undone.
        const TSqlResult r = Conexion().Execute(sql, {clave});
        if (!r.ok) {
            Error = r.error;
            return false;
        }
    }
    return true;
}

bool TDocumentosDuZU::Eliminar(int NumeroDocumento, QString& Respuesta, QString& Error)
{
    // The hub comes first and outside the transaction, because a withdrawal there cannot be rolled
    // back from here.
    if (!Id(NumeroDocumento).isEmpty()) {
        Respuesta = Retirar(NumeroDocumento);
        // A document the hub still holds stays here, so that it can be withdrawn later.
        if (!RespuestaAceptada(Respuesta)) {
            Error = QStringLiteral("No se ha podido eliminar el registro.");
            return false;
        }
    }
    const bool ok = EnTransaccion(m_db, [&] {
        // Lines and documentation go before the header they belong to, and a failure in any step
        // undoes them all.
        if (!EliminarDependientes(NumeroDocumento, Error))
            return false;
        const TSqlResult r =
            Conexion().Execute(QStringLiteral("DELETE FROM DUZU WHERE NumeroDocumento = ?"), {NumeroDocumento});
        if (!r.ok)
            Error = r.error;
        return r.ok;
    });
    if (!ok)
        Error = QStringLiteral("No se ha podido eliminar el registro.");
    return ok;
}

QString TDocumentosDuZU::EnlacePDF(int NumeroDocumento)
{
    // The link is the DOCUTRON row of this document named pdfURL; without one the result is empty.
    return Valor(QStringLiteral("SELECT Ubicacion FROM DOCUTRON WHERE NombreTabla = 'DUZU' AND ClaveTabla = ? "
                                "AND Nombre = 'pdfURL'"),
                 {QString::number(NumeroDocumento)})
        .toString()
        .trimmed();
}

QString TDocumentosDuZU::UrlHub()
{
    // With the descending order, Valor takes the row with the highest IdRegistro. The column holds
    // INI text, from which the URL key of the DuZU section is read.
    const QString cfg =
        Valor(QStringLiteral("SELECT CfgTransporte FROM PARAFACT ORDER BY IdRegistro DESC")).toString();
    return ValorClave(QStringLiteral("URL"), ExtraerSeccionINI(QStringLiteral("DuZU"), cfg)).trimmed();
}

bool TDocumentosDuZU::DescargarPDF(int NumeroDocumento, const QString& Archivo, QString& Error)
{
    const QString enlace = EnlacePDF(NumeroDocumento);
    // Catches a missing link or one that is no web address. A plain http link passes here but is
    // refused below, where https is required.
    if (!enlace.left(4).toLower().startsWith(QLatin1String("http"))) {
        Error = QStringLiteral("No se ha encontrado el enlace al PDF del documento DuZU.");
        return false;
    }
    // Only the hub's own address may be fetched: the link is data that came from outside.
    const QUrl url(enlace);
    const QUrl hub(UrlHub());
    // The hosts must be equal apart from upper and lower case, so a subdomain of the hub does not
    // match. With no hub address configured the QUrl is not valid and the link is refused.
    if (url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty() || !hub.isValid() ||
        url.host().compare(hub.host(), Qt::CaseInsensitive) != 0) {
        Error = QStringLiteral("El enlace al PDF del documento DuZU no pertenece al servicio de SDH configurado (") +
                url.host() + QStringLiteral(").");
        return false;
    }
    THTTPClient cliente;
    // The limits must be set before Get. The whole response is held in memory in r.Content, which
    // is why its size is bounded.
    cliente.CAFile = CAFile;
    cliente.ConnectionTimeout = kTiempoConexionMs;
    cliente.ResponseTimeout = kTiempoRespuestaMs;
    cliente.MaxResponseSize = kTamanoMaximoPDF;
    cliente.Accept = "application/pdf";
    THTTPResponse r;
    try {
        r = cliente.Get(enlace);
    } catch (const ENetHTTPClientException& e) {
        Error = QStringLiteral("No se ha podido descargar el PDF del documento DuZU (") + e.Message() +
                QStringLiteral(").");
        return false;
    }
    if (r.StatusCode != 200) {
        // Redirects are not followed: a 3xx ends here as any other status.
        Error = QStringLiteral("No se ha podido descargar el PDF del documento DuZU (%1 %2).")
                    .arg(r.StatusCode)
                    .arg(r.StatusCode / 100 == 3 ? QStringLiteral("Redirección no admitida") : QString());
        return false;
    }
    // A status of 200 can also carry an HTML page, so the first bytes are checked for the PDF
    // signature before anything is written.
    if (!r.Content.startsWith("%PDF-")) {
        Error = QStringLiteral("La respuesta del servicio de SDH no es un documento PDF.");
        return false;
    }
    QFile f(Archivo);
    // Writing fewer bytes than received counts as a failure, so a truncated file is not reported
    // as downloaded.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(r.Content) != r.Content.size()) {
        // The error text is taken before remove, which can reset it.
        Error = QStringLiteral("No se ha podido guardar el PDF del documento DuZU: ") + f.errorString();
        f.remove();
        return false;
    }
    // The file is closed when f goes out of scope on return, so the caller can open it straight
    // away and has to delete it after use.
    return true;
}
