/*
 * Does the database work behind the window's commands: it checks and starts the invoicing of a
 * note, copies a note and adds component lines. Invoicing takes two calls in order, since
 * ComprobarFacturarAhora fills the data that FacturarAhora hands to the engine. The copy reads its
 * source first and then writes header, lines and movements in one transaction, whereas component
 * lines are saved one at a time. Failures come back as text or as a result value, and the window
 * decides what to show.
 */
#include "sales/deliverynotes/TfFACTALBAComandos.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TfFACTFAC3.h"
#include "core/shell/framework/CursorEspera.h"
#include "stock/TMDAlmacen.h"

namespace
{
// Compared as exact text with the VAT mode of both note and series, so it must match the stored
// value letter by letter.
const QString kIVAIncluido = QStringLiteral("IVA Incluido");

// The rows of a statement; Error receives the server's text when it fails.
QList<QVariantMap> LeerFilas(TSqlConnection& c, const QString& Sql, const QVariantList& Valores, QString& Error)
{
    // Error is left untouched on success, so one variable can go through several reads and be
    // tested once after the last.
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        Error = r.error;
    return FilasComoMapas(r);
}
} // namespace

// Keeps the pointer and the references without owning them: the four objects must outlive this
// one. The methods that reach the database need a non-null one.
TComandosAlbaran::TComandosAlbaran(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen,
                                   TServicioAlbaranes& Servicio)
    : m_db(Database), m_facturacion(Facturacion), m_almacen(Almacen), m_servicio(Servicio)
{
}

// The column is read as text, so a null, a blank or a missing note all count as not rectifying.
bool TComandosAlbaran::EsRectificativo(int NumeroAlbaran)
{
    return !LeerPrimerValor(
                m_db->Conexion(),
                QStringLiteral(
                    "SELECT NumeroFacturaRectificada FROM ALBARAN WHERE NumeroAlbaran = ?"),
                {NumeroAlbaran})
                .toString()
                .trimmed()
                .isEmpty();
}

bool TComandosAlbaran::HaySerieRectificativa()
{
    // Tests whether a value came back, not what it is, so a series with code 0 counts too.
    return LeerPrimerValor(m_db->Conexion(),
                   QStringLiteral("SELECT TOP 1 Codigo FROM SERIE WHERE ") + TFuncionSerie(TFuncionSerie::FacturasRectificativas).FiltroSerie(), {})
        .isValid();
}

QString TComandosAlbaran::ComprobarFacturarAhora(int NumeroAlbaran, int CodigoSerie, TFacturarAhora& Datos,
                                                 const QDate& Hoy)
{
    // Datos is filled before the refusals below, so its contents are meant for use only when the
    // answer is empty.
    Datos.CodigoSerie = CodigoSerie;
    Datos.FuncionSerie =
        LeerPrimerValor(m_db->Conexion(),
                        QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = ?"), {CodigoSerie})
            .toString();
    Datos.ModalidadIVA = m_facturacion.CalculaModalidadIVASerie(NumeroAlbaran);
    const QString modalidadSerie =
        LeerPrimerValor(m_db->Conexion(),
                        QStringLiteral("SELECT ModalidadIVA FROM SERIE WHERE Codigo = ?"),
                        {CodigoSerie})
            .toString();
    // Only "IVA Incluido" is told apart; all other modes count as one group and agree with each
    // other. A series without a mode falls in that group, so it takes a note without included VAT
    // and refuses one with it.
    const bool albaranIncluido = Datos.ModalidadIVA == kIVAIncluido;
    if (albaranIncluido && modalidadSerie != kIVAIncluido)
        return QStringLiteral("¡No puede facturar un albarán \"IVA Incluido\" en una serie que no lo es!");
    if (!albaranIncluido && modalidadSerie == kIVAIncluido)
        return QStringLiteral("¡No puede facturar un albarán \"IVA NO Incluido\" en una serie que sí lo es!");
    const QDate fecha =
        LeerPrimerValor(m_db->Conexion(),
                        QStringLiteral("SELECT Fecha FROM ALBARAN WHERE NumeroAlbaran = ?"),
                        {NumeroAlbaran})
            .toDate();
    // The comparison is strict: a note dated today passes, and one dated tomorrow is refused
    // unless the series has this function.
    if (Datos.FuncionSerie != QLatin1String("Facturas Clave R.Especial 15") && fecha > Hoy)
        return QStringLiteral("¡No puede facturar un albarán con fecha posterior a la actual!");
    return {};
}

int TComandosAlbaran::FacturarAhora(int NumeroAlbaran, const TFacturarAhora& Datos)
{
    TCursorEspera espera;
    // The engine lives only for this note, whatever it answers.
    auto motor = std::make_unique<TfFACTFAC3>(nullptr, m_db, &m_facturacion);
    // Called ahead of the three assignments, so that initialising the parameters cannot replace
    // the checked values.
    motor->InicializarParametrosFacturacion();
    motor->CodigoSerieFacturacion = Datos.CodigoSerie;
    motor->FuncionSerieFacturacion = Datos.FuncionSerie;
    motor->ModalidadIVAFacturacion = Datos.ModalidadIVA;
    QString mensaje;
    return motor->FacturacionAutomatica(NumeroAlbaran, mensaje);
}

bool TComandosAlbaran::MarcarEnviadaEMail(int NumeroFactura, QString& Error)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("UPDATE FACTURA SET EnviadaEMail = 'SI' WHERE NumeroFactura = ?"), {NumeroFactura});
    // True means the statement ran; an invoice number that matches no row is not reported as an
    // error.
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// Error must arrive empty, because the reads below are judged by whether it has text.
int TComandosAlbaran::Duplicar(int NumeroAlbaran, const QDateTime& FechaHora, int Numero, int FormaPagoSerie,
                               const QString& ModalidadIVASerie, bool Negativo, QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    const QList<QVariantMap> cabecera =
        LeerFilas(c, QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran}, Error);
    if (cabecera.isEmpty()) {
        // An empty Error here means the read worked and found no note; otherwise the server's own
        // text is kept.
        if (Error.isEmpty())
            Error = QStringLiteral("No existe el albarán ") + QString::number(NumeroAlbaran);
        return 0;
    }
    const QList<QVariantMap> lineas = LeerFilas(
        c, QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroAlbaran = ? ORDER BY Linea"),
        {NumeroAlbaran}, Error);
    // Tells a failed read from a note without lines, which is valid and is copied as a header
    // alone.
    if (!Error.isEmpty())
        return 0;
    int copia = Numero;
    const bool ok = EnTransaccion(m_db, [&] {
        // The next number is taken inside the transaction that inserts it: a highest number of 120
        // gives 121, and an empty table gives 1. The lambda captures copia by reference, so the
        // chosen number reaches the final return.
        if (copia <= 0)
            copia =
                LeerPrimerValor(
                    c, QStringLiteral("SELECT COALESCE(MAX(NumeroAlbaran), 0) + 1 FROM ALBARAN"),
                    {})
                    .toInt();
        // Starts from the complete original row, so a column not replaced below passes to the copy
        // unchanged.
        QVariantMap cab = cabecera.first();
        const int cliente = cab.value("CodigoCliente").toInt();
        cab["NumeroAlbaran"] = copia;
        // Date and time are stored in separate columns: the date at midnight, and the time on 30
        // December 1899, day zero of Delphi-style date values.
        cab["Fecha"] = QDateTime(FechaHora.date(), QTime(0, 0));
        cab["Hora"] = QDateTime(QDate(1899, 12, 30), FechaHora.time());
        if (FormaPagoSerie != 0)
            cab["CodigoFPago"] = FormaPagoSerie;
        // With an empty mode or "S/Cuenta" the copy keeps the original's freight percentages;
        // otherwise they are worked out again for this customer and the series' mode.
        if (!ModalidadIVASerie.isEmpty() && ModalidadIVASerie != QLatin1String("S/Cuenta")) {
            cab["PorcentajeIVAPortes"] = m_almacen.PorcentajeIVAPortes(cliente, ModalidadIVASerie);
            cab["PorcentajeRgoPortes"] = m_almacen.PorcentajeRgoPortes(cliente, ModalidadIVASerie);
        }
        // The sign is turned, not forced to minus: 12.5 becomes -12.5, and copying a negative note
        // this way makes it positive again.
        if (Negativo)
            for (const char* col : {"ImportePortes", "ImporteEmbalaje", "ImporteAnticipo", "Seguros", "Fletes"})
                cab[QString::fromLatin1(col)] = -cab.value(QString::fromLatin1(col)).toDouble();
        if (!InsertarFilaTabla(c, QStringLiteral("ALBARAN"), cab, Error))
            return false;
        // Each line is a copy of the row read, and it keeps its line number under the new note.
        for (QVariantMap l : lineas) {
            l["NumeroAlbaran"] = copia;
            // Cleared before the insert, so the copy never points to the original's movements or
            // invoices, and RepostarLineas starts from lines without any.
            for (const auto& [columna, valor] : ValoresLineaCopiada())
                l[columna] = valor;
            // Quantities and amount change sign together to stay consistent: 3 units for 30 become
            // -3 units for -30. The other columns of the line are left alone.
            if (Negativo)
                for (const char* col : {"Cantidad", "Cantidad2", "Importe"})
                    l[QString::fromLatin1(col)] = -l.value(QString::fromLatin1(col)).toDouble();
            if (!InsertarFilaTabla(c, QStringLiteral("LALBARAN"), l, Error))
                return false;
        }
        // Each copied line writes its own movements (a negative quantity a return).
        return m_servicio.RepostarLineas(copia, QStringLiteral("NO"), Error);
    });
    // The transaction can fail without any step having given a reason, and the caller shows this
    // text to the user.
    if (!ok && Error.isEmpty())
        Error = QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
    return ok ? copia : 0;
}

const QList<QPair<QString, QVariant>>& TComandosAlbaran::ValoresLineaCopiada()
{
    // Shared with the text import, which skips the columns its dataset lacks, while Duplicar sets
    // every one of them in the row. A new link column of the line belongs in this list.
    static const QList<QPair<QString, QVariant>> valores = {
        {QStringLiteral("NumeroMovimiento"), 0},         {QStringLiteral("NumeroMovimientoEntrada"), 0},
        {QStringLiteral("NumeroFactura"), 0},            {QStringLiteral("NumeroFacturaProvisional"), 0},
        {QStringLiteral("NumeroRegistro"), 0},           {QStringLiteral("LineaRegistro"), 0},
        {QStringLiteral("UltimoEnvioAceptado"), QStringLiteral("0")}};
    return valores;
}

QList<int> TComandosAlbaran::AgregarComponentes(int NumeroAlbaran, int Linea, QStringList& Avisos)
{
    QList<int> nuevas;
    const QVariantMap origen = m_servicio.LeerLinea(NumeroAlbaran, Linea);
    if (origen.isEmpty())
        return nuevas;
    const QString articulo = origen.value("CodigoArticulo").toString();
    // Components are stored by article and route, so the line's version has to be turned into its
    // route before they can be read.
    const QString ruta = m_almacen.VersionARuta(articulo, origen.value("Version").toString());
    const TSqlResult comps = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoComponente, Cantidad FROM COMPONEN WHERE CodigoArticulo = ? AND CodigoRuta = ? "
                       "ORDER BY NumeroSecuencia"),
        {articulo, ruta});
    if (!comps.ok) {
        Avisos << QStringLiteral("Imposible grabar el registro. Motivo: ") + comps.error;
        return nuevas;
    }
    const QVariantMap cabecera = m_servicio.LeerCabecera(NumeroAlbaran);
    const double cantidad = origen.value("Cantidad").toDouble();
    for (const auto& comp : comps.rows) {
        // Asked again on each turn, because the line saved in the previous one has used up its
        // number. A negative answer means none is left.
        const int nueva = m_servicio.SiguienteLinea(NumeroAlbaran);
        // The quantity is per unit of the original line: a component with 2 on a line of 5 gives
        // 10, and a negative line gives negative components.
        QVariantMap linea{{"NumeroAlbaran", NumeroAlbaran},
                          {"Linea", nueva},
                          {"CodigoArticulo", comp[0].toString()},
                          {"Cantidad", comp[1].toDouble() * cantidad}};
        // As typed in the article and quantity columns: the checks fill the article's data.
        TComprobacionLinea chequeo = m_servicio.ComprobarLinea(cabecera, linea, {}, QStringLiteral("CodigoArticulo"));
        // Runs only after the article check passed, on the same row with what that check filled
        // in. From here chequeo holds the result of the last check made.
        if (chequeo.Valida())
            chequeo = m_servicio.ComprobarLinea(cabecera, linea, {}, QStringLiteral("Cantidad"));
        TResultadoLinea r;
        // The conditions run from left to right, so nothing is saved without a line number and a
        // valid check. The reason below is chosen in the same order and names the first obstacle.
        if (nueva < 0 || !chequeo.Valida() || !m_servicio.GrabarLinea(NumeroAlbaran, linea, {}, r)) {
            const QString motivo = nueva < 0                ? QStringLiteral("no quedan números de línea")
                                   : !chequeo.Valida() ? chequeo.Errores.join(QStringLiteral(" "))
                                                          : r.Error;
            Avisos << QStringLiteral("Imposible grabar el registro. Motivo: ") + motivo;
            // One refused component does not stop the rest, and those already saved stay in the
            // note.
            continue;
        }
        nuevas << nueva;
    }
    return nuevas;
}
