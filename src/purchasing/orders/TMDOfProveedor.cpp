/*
 * Derives the states of requests for quotation and supplier quotes from their lines, answers
 * pending and taken quantities, and reads a quote's totals and mails it. The state methods hand
 * fixed table and column names to two private writers, and the quantity methods share two SELECT
 * texts through Pendiente and Tomada. Line states have to be written before header states, because
 * the header is computed from the stored lines. Totals come back as Name=Value text from a server
 * function that the constructor registers.
 */
#include "purchasing/orders/TMDOfProveedor.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "purchasing/orders/NumeracionCompras.h"
#include "purchasing/orders/TotalesPedidoC.h"

#include <QHash>

#include <algorithm>

namespace
{
// NuevoNumeroOferta passes this description to the shared numbering code, so quote numbers follow
// the same routine as the other purchase documents described this way.
constexpr TDocumentoNumeradoCompras kOfertaNumerada{"PARAOPRO", "OFERTAP", "NumeroOferta", "Series"};

// A line's quantity less what the lines made from it took, never negative; 0 for a missing line
// or one whose state leaves nothing pending. Sql answers the line's state, its quantity and the
// taken sum.
double Pendiente(TSqlConnection& c, const QString& Sql, int Numero, int Linea,
                 const std::function<bool(const QString& Estado)>& SinPendiente)
{
    const TSqlResult r = c.Execute(Sql, {Numero, Linea});
    // The failure and empty tests must come before rows[0] is touched. A failed read also answers
    // 0, so callers cannot tell it from a line with nothing pending.
    if (Numero == 0 || !r.ok || r.rows.isEmpty() || SinPendiente(r.rows[0].value(0).toString().trimmed()))
        return 0;
    // With quantity 10 and 4 taken the answer is 6; with 12 taken the difference is -2 and the
    // answer is 0.
    return std::max(0.0, r.rows[0].value(1).toDouble() - r.rows[0].value(2).toDouble());
}

// The sum a line's derived lines take (Sql answers it for an existing line); 0 otherwise.
double Tomada(TSqlConnection& c, const QString& Sql, int Numero, int Linea)
{
    if (Numero == 0)
        return 0;
    // Runs the same statement as Pendiente but reads just its third column. The line's state is
    // ignored, so a closed line still reports what was taken from it.
    const TSqlResult r = c.Execute(Sql, {Numero, Linea});
    return r.ok && !r.rows.isEmpty() ? r.rows[0].value(2).toDouble() : 0;
}

// State, quantity and what the lines made from it took, of a request line and of a quote line.
const char* const kSqlLineaSolicitud =
    "SELECT L.Estado, L.Cantidad, COALESCE((SELECT SUM(O.Cantidad) FROM LOFERTAP O WHERE O.NumeroSolicitud = "
    "L.NumeroSolicitud AND O.LineaSolicitud = L.Linea), 0) FROM LSOLICTD L WHERE L.NumeroSolicitud = ? AND L.Linea = ?";
// Pendiente and Tomada read the columns by position, so state, quantity and taken sum must stay in
// this order. SUM over no rows is NULL, and COALESCE turns it into 0 for a line nothing was made
// from.
const char* const kSqlLineaOferta =
    "SELECT L.Estado, L.Cantidad, COALESCE((SELECT SUM(P.Cantidad) FROM LPEDIDOC P WHERE P.NumeroOferta = "
    "L.NumeroOferta AND P.LineaOferta = L.Linea), 0) FROM LOFERTAP L WHERE L.NumeroOferta = ? AND L.Linea = ?";
} // namespace

// The instance is looked up by its registered name on each call and not cached here, so a pointer
// from an earlier company is not handed out again.
TMDOfProveedor* MDOfProveedor()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDOfProveedor>(QStringLiteral("TMDOfProveedor"));
}

// Database is kept as a plain pointer and not owned: it must not be null and must outlive this
// object. Owner is the usual Qt parent.
TMDOfProveedor::TMDOfProveedor(TXOQDatabase* Database, QObject* Owner) : QObject(Owner), m_db(Database)
{
    setObjectName(QStringLiteral("MDOfProveedor"));
    // CalculaTotalesOferta calls a server function by name, so it has to be registered first.
    // Repeated construction does no harm because the registration runs once per process.
    RegistrarObjetosServidorCompras();
}

TSqlConnection& TMDOfProveedor::Conexion() const
{
    return m_db->Conexion();
}

QVariant TMDOfProveedor::Parametro(const QString& Campo, bool* Ok)
{
    return ParametroCompras(Conexion(), "PARAOPRO", Campo, Ok);
}

// The table and column names are pasted into the SQL text, so they must be constants of this
// class; the number and the states are bound. A quote with lines "Ofertada" and "Aceptada" gets
// the open state, and once no line is "Ofertada" it gets the closed one.
bool TMDOfProveedor::AsignaEstadoGlobal(const char* Cabecera, const char* Lineas, const char* Numero, int Valor,
                                        const char* EstadoAbierto, const char* EstadoCerrado)
{
    if (Valor == 0)
        return true;
    // The lines are read by the same statement that writes the state: lines that cannot be read
    // write nothing.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("UPDATE %1 SET EstadoGlobal = CASE WHEN EXISTS (SELECT 1 FROM %2 L WHERE L.%3 = ? AND "
                       "L.Estado = ?) THEN ? ELSE ? END WHERE %3 = ?")
            .arg(QLatin1String(Cabecera), QLatin1String(Lineas), QLatin1String(Numero)),
        {Valor, QLatin1String(EstadoAbierto), QLatin1String(EstadoAbierto), QLatin1String(EstadoCerrado), Valor});
    // An UPDATE that matches no header succeeds with zero rows, so the row count is what reveals a
    // missing document.
    return r.ok && r.rowsAffected > 0;
}

// Unlike the header writer, this one does not look at the row count: a line that does not exist
// counts as success.
bool TMDOfProveedor::AsignaEstadoLinea(const char* Tabla, const char* Numero, int Valor, int Linea, const char* Estado)
{
    if (Valor == 0)
        return true;
    return Conexion()
        .Execute(QStringLiteral("UPDATE %1 SET Estado = ? WHERE %2 = ? AND Linea = ?")
                     .arg(QLatin1String(Tabla), QLatin1String(Numero)),
                 {QLatin1String(Estado), Valor, Linea})
        .ok;
}

bool TMDOfProveedor::AsignaEstadoSolicitud(int NumeroSolicitud)
{
    return AsignaEstadoGlobal("SOLICTD", "LSOLICTD", "NumeroSolicitud", NumeroSolicitud, "Pendiente", "Terminada");
}

bool TMDOfProveedor::AsignaEstadoPendienteLSolicitud(int NumeroSolicitud, int Linea)
{
    return AsignaEstadoLinea("LSOLICTD", "NumeroSolicitud", NumeroSolicitud, Linea, "Pendiente");
}

// EnviarOfertaPorEMail compares the stored state with "Resuelta" to choose the print format, so
// the two texts must change together.
bool TMDOfProveedor::AsignaEstadoOferta(int NumeroOferta)
{
    return AsignaEstadoGlobal("OFERTAP", "LOFERTAP", "NumeroOferta", NumeroOferta, "Ofertada", "Resuelta");
}

bool TMDOfProveedor::AsignaEstadoOfertadaLOferta(int NumeroOferta, int Linea)
{
    return AsignaEstadoLinea("LOFERTAP", "NumeroOferta", NumeroOferta, Linea, "Ofertada");
}

// Just "Terminada" closes a request line; a line in another state, even an empty one, still counts
// as pending.
double TMDOfProveedor::CantidadPendienteLSolicitud(int NumeroSolicitud, int Linea)
{
    return Pendiente(Conexion(), QLatin1String(kSqlLineaSolicitud), NumeroSolicitud, Linea,
                     [](const QString& Estado) { return Estado == QLatin1String("Terminada"); });
}

double TMDOfProveedor::CantidadOfertadaLSolicitud(int NumeroSolicitud, int Linea)
{
    return Tomada(Conexion(), QLatin1String(kSqlLineaSolicitud), NumeroSolicitud, Linea);
}

double TMDOfProveedor::CantidadPendienteLOferta(int NumeroOferta, int Linea)
{
    // Accepted and denied lines have nothing left to order.
    return Pendiente(Conexion(), QLatin1String(kSqlLineaOferta), NumeroOferta, Linea,
                     [](const QString& Estado) { return Estado != QLatin1String("Ofertada"); });
}

double TMDOfProveedor::CantidadPedidaLOferta(int NumeroOferta, int Linea)
{
    return Tomada(Conexion(), QLatin1String(kSqlLineaOferta), NumeroOferta, Linea);
}

qint64 TMDOfProveedor::NuevoNumeroOferta(qint64 CodigoSerie, bool* Error)
{
    return SiguienteNumeroCompras(Conexion(), kOfertaNumerada, CodigoSerie, Error);
}

// Asks the server function for the totals as text, collects the lines by name and then fills the
// fields by name, so the order of the lines in the text does not matter.
bool TMDOfProveedor::CalculaTotalesOferta(int NumeroOferta, TTotalesOfertaP& Totales)
{
    Totales = {};
    if (NumeroOferta == 0)
        return true;
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT dbo.fnTelvan_CalculaTotalesOfertaProveedor(?, '')"),
                                            {QString::number(NumeroOferta)});
    if (!r.ok || r.rows.isEmpty() || r.rows[0].value(0).isNull())
        return false;
    QHash<QString, QString> valores;
    // The lines are joined with CR LF but split at LF; trimmed() removes the CR left behind, so
    // "Subtotal=100\r" gives "Subtotal" and "100".
    for (const QString& linea : r.rows[0].value(0).toString().split(QLatin1Char('\n'))) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual > 0)
            valores.insert(linea.left(igual).trimmed(), linea.mid(igual + 1).trimmed());
    }
    // Position i here must be the field named by entry i of NombresTotalesOfertaP, and the array
    // needs kCamposTotalesOfertaP entries; a change in one list has to be made in the other.
    TImporte* campos[] = {&Totales.ImporteDtoComercial, &Totales.ImporteDtoEspecial, &Totales.ImporteDtoPPago,
                          &Totales.ImporteRgoFinanciacion, &Totales.Subtotal, &Totales.BaseImponible,
                          &Totales.Impuestos, &Totales.TotalOferta};
    const QStringList nombres = NombresTotalesOfertaP();
    // A name that is absent or a value that cannot be read leaves that field at zero, and the
    // method still answers true.
    for (int i = 0; i < kCamposTotalesOfertaP; ++i)
        if (!TImporte::LeerTextoSQL(valores.value(nombres[i]), *campos[i]))
            *campos[i] = TImporte();
    return true;
}

// One listing for the whole process, empty until someone assigns to the returned reference.
TMDFacturacion::TListadoPDF& TMDOfProveedor::ListadoOfertaPPDF()
{
    static TMDFacturacion::TListadoPDF listado;
    return listado;
}

TMDFacturacion::TResultadoEMail TMDOfProveedor::EnviarOfertaPorEMail(int NumeroOferta, const QString& Opciones)
{
    TMDFacturacion* facturacion = Facturacion ? Facturacion : MDFacturacion();
    if (!facturacion)
        return {false, QStringLiteral("El servicio de correo electrónico no está disponible")};
    const TSqlResult o = Conexion().Execute(
        QStringLiteral("SELECT O.CodigoProveedor, O.Fecha, O.EstadoGlobal, (SELECT COUNT(*) FROM LOFERTAP L WHERE "
                       "L.NumeroOferta = O.NumeroOferta AND L.Estado = 'Denegada') FROM OFERTAP O WHERE "
                       "O.NumeroOferta = ?"),
        {NumeroOferta});
    // A failed query and an unknown quote give the same message.
    if (!o.ok || o.rows.isEmpty())
        return {false, QStringLiteral("No existe la Oferta N.") + QString::number(NumeroOferta)};
    // One denied line is enough for the "Denegada" format: a resolved quote with three lines, one
    // of them denied, gets that suffix, and with none denied it gets "Aceptada". A quote still
    // open gets no suffix.
    const QVector<QVariant>& f = o.rows[0];
    // A resolved quote prints in the format of its outcome, for this run only: the suffix travels
    // with this print request and nowhere else.
    const QString sufijo = f.value(2).toString().trimmed() != QLatin1String("Resuelta") ? QString()
                           : f.value(3).toInt() > 0                                     ? QStringLiteral("Denegada")
                                                                                         : QStringLiteral("Aceptada");
    const TMDFacturacion::TListadoPDF& listado = ListadoOfertaPPDF();
    // Stays empty when no listing is installed, so the service receives the absence instead of a
    // wrapper around an empty function.
    TMDFacturacion::TListadoPDF conSufijo;
    // The wrapper captures local variables by reference, so it can be called only while this
    // method is running.
    if (listado)
        conSufijo = [&](qint32 Documento, qint32 Proveedor, const QString& Impreso, const QString& Tipo,
                        const QString& OpcionesListado, const QString& Ruta, QString& Error) {
            // The suffix is appended to a copy with a comma if options exist: "A" becomes
            // "A,SufijoImpresoOferta=Denegada", and empty options become the suffix option alone.
            QString opciones = OpcionesListado;
            if (!sufijo.isEmpty())
                opciones += (opciones.isEmpty() ? QString() : QStringLiteral(",")) +
                            QStringLiteral("SufijoImpresoOferta=") + sufijo;
            return listado(Documento, Proveedor, Impreso, Tipo, opciones, Ruta, Error);
        };
    const QVariant fecha = f.value(1);
    const TMDFacturacion::TDocumentoEMail documento{QStringLiteral("Oferta"),
                                                    QStringLiteral("Oferta"),
                                                    NumeroOferta,
                                                    f.value(0).toInt(),
                                                    fecha.isNull() ? QDateTime() : SqlDateTimeArgument(fecha),
                                                    QStringLiteral("Listado de Oferta"),
                                                    QStringLiteral("Proveedor")};
    return facturacion->EnviarDocumentoPorEMail(conSufijo, QStringLiteral("Listado de Documento de Oferta a Proveedor"),
                                                documento, Opciones);
}
