// Whole-invoice operations of the sales module: a provisional invoice made final under the
// invoicing lock, and the provisional rectifying invoice built from a final one. Each is one
// transaction: a failure at any step leaves nothing of it, without asking anyone.
#include "platform/base/Reloj.h"
#include "sales/engine/TMDFacturacion.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{
// How many numbers a key collision may skip before the document is given up.
constexpr int kMaxColisiones = 100;

// Raises the one kind of exception used by the steps here. The text travels as UTF-8, and the
// catch blocks read it back with fromUtf8, so accents survive.
[[noreturn]] void Fallo(const QString& Texto) { throw std::runtime_error(Texto.toStdString()); }

// Gives failure texts a common start without doubling it: a text that already begins with "Error"
// is returned unchanged.
QString ConPrefijoError(const QString& Texto)
{
    return Texto.startsWith(QLatin1String("Error")) ? Texto : QStringLiteral("Error: ") + Texto;
}

// Changes the sign of the named fields in the row itself: 120 becomes -120, and an amount that was
// already negative becomes positive. Null stays null and does not turn into 0.
void Negar(QVariantMap& Fila, const QStringList& Columnas)
{
    for (const QString& c : Columnas) {
        const QVariant v = Campo(Fila, c);
        if (!v.isNull())
            PonerCampo(Fila, c, (-TImporte::DeVariant(v)).AVariant());
    }
}

// Inserts the row under the number `Siguiente` gives, taking the next one while the key is
// taken (a bounded number of times). The number written; raises on any other failure.
int InsertarNumerada(TSqlConnection& c, const QString& Tabla, const QString& Clave, QVariantMap Fila,
                     const std::function<int()>& Siguiente, const QString& SinNumero)
{
    // The row is taken by value, so the number tried is written only into this copy; the caller
    // learns the final one from the return value.
    const QStringList columnas = ColumnasDeTabla(c, Tabla);
    // Allows 101 attempts in all, the first one plus kMaxColisiones more. Siguiente is asked again
    // for each attempt, and the row receives the new number before it is inserted.
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [&](int) -> qint64 { return Siguiente(); },
        [&](qint64 numero) {
            PonerCampo(Fila, Clave, int(numero));
            return InsertarFilaResultado(c, Tabla, columnas, Fila);
        },
        kMaxColisiones + 1);
    if (r.Ok())
        return int(r.Numero);
    // Running out of numbers and still colliding on the last attempt are the same thing to the
    // user, so both give the caller's SinNumero text. Any other failure keeps the database's own
    // text.
    if (r.SinNumero || r.Fallo.category == TSqlErrorCategory::DuplicateKey)
        Fallo(SinNumero);
    Fallo(r.Fallo.error.isEmpty() ? QStringLiteral("Error") : r.Fallo.error);
}

// Reads the first row as a map of fields. A failed query raises, while no row gives an empty map,
// which the callers test to tell a missing document from an error.
QVariantMap Fila(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        Fallo(r.error);
    return r.rows.isEmpty() ? QVariantMap() : FilasAMapas(r).first();
}
} // namespace

// ---- Provisional to final ----

int TMDFacturacion::ActualizarFactura(int NumeroFacturaProvisional, QString& Msg)
{
    // Returns the final number, or 0 when nothing was made final. A provisional number of 0, or
    // one that cannot be read, returns 0 with Msg empty; a lock not obtained or a failed step
    // leaves its text in Msg.
    Msg.clear();
    if (NumeroFacturaProvisional == 0)
        return 0;
    const TSqlResult provisional =
        Ejecutar(QStringLiteral("SELECT * FROM FACTURA2 WHERE NumeroFactura = ?"), {NumeroFacturaProvisional});
    if (!provisional.ok || provisional.rows.isEmpty())
        return 0;
    const QVariantMap fila = FilasAMapas(provisional).first();
    // Declared outside the try block, so it outlives the transaction: the lock object is still
    // there when the commit takes place, and through the sending that follows.
    TBloqueoFacturacion bloqueo(TomarBloqueo, LiberarBloqueo);
    // Tomar answers with the reason it could not take the lock; an empty text means that it is
    // held.
    const QString sinBloqueo = bloqueo.Tomar(EsperaBloqueoMs);
    if (!sinBloqueo.isEmpty()) {
        Msg = sinBloqueo;
        return 0;
    }
    // Reports the name of each step to PuntoControl when one is set. It is called before the step,
    // so an exception thrown there stops the work at that point and undoes what came earlier.
    const auto paso = [this](const char* p) {
        if (PuntoControl)
            PuntoControl(p);
    };
    // The series is worked out by the database from the provisional number itself, and it then
    // decides both the final numbering and whether the invoice is chained.
    const int serie = Valor(QStringLiteral("SELECT dbo.fnTelvan_GetSerie(?, 'Facturas')"), {NumeroFacturaProvisional}).toInt();
    const QString funcion = Valor(QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = ?"), {serie}).toString();
    const bool tbai = ParametroGeneralValidacion(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI");
    const bool sdh = ParametroGeneralValidacion(QStringLiteral("TieneSDH")) == QLatin1String("SI");
    const bool encadenada = Tributarios()->EsSerieFacturaEncadenada(funcion);
    int numero = 0;
    try {
        TTransaccion t(m_db);
        paso("numero");
        numero = EscribirFacturaDefinitiva(serie, funcion, fila, Msg);
        // The writer reports failure by its return value, with Msg already filled, so this path
        // gives up the transaction and leaves without overwriting that text.
        if (numero <= 0) {
            t.Fallar();
            return 0;
        }
        paso("lineas");
        // Moves the note lines from the provisional number to the final one in a single statement.
        // This needs the final number, so it follows the insert of the invoice.
        const TSqlResult lineas =
            Ejecutar(QStringLiteral("UPDATE LALBARAN SET NumeroFactura = ?, NumeroFacturaProvisional = 0 "
                                    "WHERE NumeroFacturaProvisional = ?"),
                     {numero, NumeroFacturaProvisional});
        if (!lineas.ok)
            Fallo(lineas.error);
        // An invoice that no line points to is refused, and the row just written goes with the
        // transaction.
        if (lineas.rowsAffected <= 0)
            Fallo(QStringLiteral("Factura sin líneas de albarán asociadas"));
        paso("vencimientos");
        if (!CalcularVencimientosFactura(numero))
            Fallo(QStringLiteral("No se han podido calcular los vencimientos de la factura %1.").arg(numero));
        // Intrastat data is filled in only when the setting is on and the customer origin kept in
        // the invoice is one of these three texts, compared exactly after trimming.
        const QString origen = Campo(fila, QStringLiteral("Origen")).toString().trimmed();
        if (ParametroGeneralValidacion(QStringLiteral("IntrastatActivado")) == QLatin1String("SI") &&
            (origen == QLatin1String("Intracomunitario") || origen == QLatin1String("Inversion SP") ||
             origen == QLatin1String("Intracomunitario SP"))) {
            paso("intrastat");
            const QString error = ActualizaDatosIntrastat(numero);
            if (!error.isEmpty())
                Fallo(error);
        }
        if (tbai && encadenada) {
            paso("firma");
            // Signed before the commit, so an invoice that must be signed is not stored without
            // its signature. FirmarTicketBAI reports failure by a text starting "Error:"; any
            // other text stays in Msg for the caller.
            Msg = Tributarios()->FirmarTicketBAI(numero);
            if (Msg.startsWith(QLatin1String("Error:")))
                Fallo(Msg);
        }
        paso("confirmar");
        if (!t.Confirmar())
            Fallo(QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
    } catch (const std::exception& e) {
        // The transaction was declared inside the try block, so it has already been destroyed,
        // unconfirmed, by the time this runs. numero may hold the number that was tried, which is
        // why 0 is returned instead.
        Msg = ConPrefijoError(QString::fromUtf8(e.what()));
        return 0;
    }
    // Sent once saved: a sending that fails leaves a saved invoice to send again.
    const QString prefijo = QStringLiteral("N.Factura %1 ").arg(numero);
    if (tbai && encadenada &&
        !ParametroGeneralValidacion(QStringLiteral("OrganismoTributario")).contains(QLatin1String("Bizkaia"))) {
        // The asynchronous sending gives no answer here, so Msg keeps the text from the signature
        // with the invoice number before it. The direct sending replaces Msg with the answer of
        // the service.
        if (ModalidadFacturacion().contains(QLatin1String("Async"))) {
            Tributarios()->EnviarTicketBAI_Async(numero, QStringLiteral("Enviar"));
            Msg = prefijo + Msg;
        } else {
            Msg = Tributarios()->EnviarTicketBAI(numero, QStringLiteral("Enviar"));
            if (!Msg.isEmpty())
                Msg = prefijo + Msg;
        }
        // The marker goes in front even when the answer is empty, so after a sending Msg is never
        // empty. It must stay the first thing in the text, before the invoice number.
        Msg = QStringLiteral("$MSGSERVICIO$") + Msg;
    }
    if (sdh && encadenada) {
        // This answer takes the place of whatever Msg held until now.
        Msg = Tributarios()->EnviarSDH(numero, QStringLiteral("Enviar"), {});
        if (!Msg.isEmpty())
            Msg = prefijo + Msg;
        Msg = QStringLiteral("$MSGSERVICIO$") + Msg;
    }
    // The final number is returned whatever the services answered, since the invoice is already
    // stored; only Msg tells how the sending went.
    return numero;
}

// The FACTURA row of a provisional invoice: through the chained writer when the series is
// chained for a service in use, else under the series' next free number.
int TMDFacturacion::EscribirFacturaDefinitiva(int CodigoSerie, const QString& Funcion, const QVariantMap& Provisional,
                                              QString& Msg)
{
    // Called by ActualizarFactura with its transaction open. A number of 0 means failure, and the
    // caller then undoes the transaction.
    const bool tbai = ParametroGeneralValidacion(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI");
    const bool sdh = ParametroGeneralValidacion(QStringLiteral("TieneSDH")) == QLatin1String("SI");
    if ((tbai || sdh) && Tributarios()->EsSerieFacturaEncadenada(Funcion)) {
        // With both services in use the chain written is that of SDH. A result of zero or less is
        // turned into 0, the only failure value the caller needs to know.
        const int n = GenerarFacturaEncadenada(CodigoSerie, Provisional, sdh ? QStringLiteral("SDH") : QStringLiteral("TicketBAI"),
                                               Msg, PuntoControl);
        return n > 0 ? n : 0;
    }
    // InsertarNumerada raises, while this method reports by value, so the exception is turned into
    // Msg and 0 here.
    try {
        return InsertarNumerada(Conexion(), QStringLiteral("FACTURA"), QStringLiteral("NumeroFactura"), Provisional,
                                [&] { return SiguienteFacturaDisponible(CodigoSerie); },
                                QStringLiteral("No se ha podido determinar un número de factura para la serie %1.")
                                    .arg(CodigoSerie));
    } catch (const std::exception& e) {
        Msg = ConPrefijoError(QString::fromUtf8(e.what()));
        return 0;
    }
}

// ---- Rectification ----

QString TMDFacturacion::MotivoNoRectificable(int NumeroFactura) const
{
    // An empty answer means that the invoice can be rectified. A failed query also returns its
    // text, so the caller refuses when the check could not be made. An invoice that does not exist
    // is not reported here; GenerarFacturaProvisionalRectificativa tests that before calling.
    const TSqlResult propia =
        Ejecutar(QStringLiteral("SELECT NumeroFacturaRectificada FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
    if (!propia.ok)
        return propia.error;
    // A filled list of rectified invoices marks this one as a rectifying invoice itself.
    if (!propia.rows.isEmpty() && !propia.rows[0][0].toString().trimmed().isEmpty())
        return QStringLiteral("¡La factura %1 es rectificativa y no se puede rectificar!").arg(NumeroFactura);
    const QString numero = QString::number(NumeroFactura);
    QStringList rectificadoras;
    // Provisional rectifications count as well as final ones, so a second one cannot be started
    // while the first is still waiting to be made final.
    for (const auto& [tabla, marca] : {std::pair{QStringLiteral("FACTURA"), QString()},
                                       std::pair{QStringLiteral("FACTURA2"), QStringLiteral(" (provisional)")}}) {
        // LIKE only narrows the rows; the list itself decides (12 is not in 112).
        const TSqlResult r = Ejecutar(QStringLiteral("SELECT NumeroFactura, NumeroFacturaRectificada FROM ") + tabla +
                                          QStringLiteral(" WHERE NumeroFacturaRectificada LIKE ? ORDER BY NumeroFactura"),
                                      {QLatin1Char('%') + numero + QLatin1Char('%')});
        if (!r.ok)
            return r.error;
        for (const auto& f : r.rows) {
            // An intra-community list carries each invoice's amount after it: "12(50.00)",
            // "12:50" or "12=50".
            for (const QString& elemento : f[1].toString().split(QLatin1Char(','))) {
                // Cuts the entry at the first bracket, colon or equals sign, so "12(50.00)" leaves
                // "12". The comparison is then between whole numbers as text.
                const QString n =
                    elemento.section(QLatin1Char('('), 0, 0).section(QLatin1Char(':'), 0, 0).section(QLatin1Char('='), 0, 0);
                if (n.trimmed() == numero) {
                    rectificadoras << f[0].toString() + marca;
                    // One mention is enough: a rectifying invoice that lists the number twice is
                    // named once.
                    break;
                }
            }
        }
    }
    if (rectificadoras.isEmpty())
        return {};
    return QStringLiteral("La factura actual ya ha sido rectificada en la factura N.") +
           rectificadoras.join(QStringLiteral(", "));
}

QString TMDFacturacion::GenerarFacturaProvisionalRectificativa(int NumeroFactura, const QString& Datos,
                                                               const QString& Opciones)
{
    // Two ways to rectify: by differences, which copies everything with the sign changed and
    // brings the goods back, or by substitution, which keeps the amounts and clears the articles.
    // A mode without "Negativa" means substitution.
    const bool diferencias = ValorClave(QStringLiteral("Modalidad"), Opciones).contains(QLatin1String("Negativa"));
    const QDateTime fecha = TextoAFechaHora(ValorClave(QStringLiteral("Fecha"), Datos));
    const QTime hora = TextoAFechaHora(ValorClave(QStringLiteral("Hora"), Datos)).time();
    // The time is stored on the program's empty date, apart from the invoice date. A time that
    // cannot be read becomes midnight and is not an error, unlike the date and the series.
    const QDateTime horaVacia(EmptyDateTime().date(), hora.isValid() ? hora : QTime(0, 0));
    bool serieOk = false;
    const int serie = ValorClave(QStringLiteral("Serie"), Datos).trimmed().toInt(&serieOk);
    if (!fecha.isValid() || !serieOk)
        return QStringLiteral("Error: Indique la fecha y la serie de la factura rectificativa.");
    // A simplified invoice is rectified by the simplified kind of rectification.
    const QString claveTipo = FuncionSerieDocumento(NumeroFactura) == TFuncionSerie::NombreDe(TFuncionSerie::FacturasSimplificadas)
                                  ? QStringLiteral("R5")
                                  : QStringLiteral("R1");
    try {
        TTransaccion t(m_db);
        // The copy is made from the final invoice in FACTURA, with all its columns; what must
        // differ is overwritten further down.
        const QVariantMap factura = Fila(Conexion(), QStringLiteral("SELECT * FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
        if (factura.isEmpty())
            Fallo(QStringLiteral("La factura %1 no existe.").arg(NumeroFactura));
        // Read inside the transaction that writes the new one: whoever calls, once only.
        const QString motivo = MotivoNoRectificable(NumeroFactura);
        if (!motivo.isEmpty())
            Fallo(motivo);
        // The order matters: the lines of one note have to arrive together, because the loop below
        // copies a note whenever the number changes. Only the lines invoiced here are read, so a
        // note shared with another invoice is copied in part.
        const TSqlResult lineas = Ejecutar(QStringLiteral("SELECT NumeroAlbaran, Linea FROM LALBARAN WHERE NumeroFactura = ? "
                                                          "ORDER BY NumeroAlbaran, Linea"),
                                           {NumeroFactura});
        if (!lineas.ok)
            Fallo(lineas.error);
        QList<std::pair<int, int>> nuevas;
        int anterior = 0, nuevo = 0;
        for (const auto& l : lineas.rows) {
            const int albaran = l[0].toInt();
            // Lines from notes 100, 100 and 101 make two copies: the first line copies note 100,
            // the second reuses that copy, and the third copies note 101.
            if (albaran != anterior) {
                nuevo = CopiarAlbaranRectificativo(albaran, NumeroFactura, diferencias, fecha, horaVacia, claveTipo);
                anterior = albaran;
            }
            CopiarLineaRectificativa(albaran, l[1].toInt(), nuevo, diferencias, fecha, horaVacia);
            // The new lines keep their line numbers. They are remembered because the provisional
            // invoice they belong to has no number yet.
            nuevas << std::pair{nuevo, l[1].toInt()};
        }
        QVariantMap copia = factura;
        // Besides pointing to the rectified invoice, the copy must lose the history of the
        // original: it has not been mailed, posted to the accounts, validated or signed. The
        // period runs from 1 January of the current year to today, by the clock and not by the
        // invoice date given.
        const QMap<QString, QVariant> cambios = {
            {QStringLiteral("NumeroFacturaRectificada"), QString::number(NumeroFactura)},
            {QStringLiteral("ClaveTipoFactura"), claveTipo},
            {QStringLiteral("Fecha"), fecha},
            {QStringLiteral("Hora"), horaVacia},
            {QStringLiteral("EnviadaEMail"), QStringLiteral("NO")},
            {QStringLiteral("Contabilizada"), QStringLiteral("NO")},
            {QStringLiteral("ContabilizadaComisiones"), QStringLiteral("NO")},
            {QStringLiteral("Situacion"), QString()},
            {QStringLiteral("NumeroFacturaAuxiliar"), QString()},
            {QStringLiteral("NumeroFacturaAnterior"), 0},
            {QStringLiteral("SituacionTBAI"), QString()},
            {QStringLiteral("FirmaFactura"), QString()},
            {QStringLiteral("Validada"), QStringLiteral("NO")},
            {QStringLiteral("FechaInicioPeriodo"), QDateTime(QDate(Reloj::Hoy().year(), 1, 1), QTime(0, 0))},
            {QStringLiteral("FechaFinalPeriodo"), QDateTime(Reloj::Hoy(), QTime(0, 0))},
            {QStringLiteral("TipoFacturaRectificativa"),
             diferencias ? QStringLiteral("Diferencias") : QStringLiteral("Sustitucion")}};
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            PonerCampo(copia, it.key(), it.value());
        // Only amounts change sign; the rates stay as they are, so a base of -100 with IVA at 21
        // still agrees with a tax of -21. A substitution keeps the amounts of the original.
        if (diferencias) {
            QStringList importes = {QStringLiteral("ImporteBruto"), QStringLiteral("ImporteDtoPPago"),
                                    QStringLiteral("ImporteRgoFinanciacion"), QStringLiteral("ImporteDtoComercial"),
                                    QStringLiteral("ImporteDtoEspecial"), QStringLiteral("ImporteEmbalaje"),
                                    QStringLiteral("ImportePortes"), QStringLiteral("ImporteAnticipo"),
                                    QStringLiteral("TotalFactura"), QStringLiteral("Seguros"), QStringLiteral("Fletes"),
                                    QStringLiteral("ImporteRetencionIRPF")};
            for (int k = 1; k <= 3; ++k)
                importes << QStringLiteral("BaseImponible%1").arg(k) << QStringLiteral("ImporteIVA%1").arg(k)
                         << QStringLiteral("ImporteRgo%1").arg(k);
            Negar(copia, importes);
        }
        // The number comes from the chosen series, but from its provisional numbering, and the row
        // goes to FACTURA2. ActualizarFactura makes it final later.
        const int provisional =
            InsertarNumerada(Conexion(), QStringLiteral("FACTURA2"), QStringLiteral("NumeroFactura"), copia,
                             [&] { return SiguienteFacturaDisponible(serie, QStringLiteral("Provisional")); },
                             QStringLiteral("No se ha podido determinar un número de factura para la serie %1.").arg(serie));
        for (const auto& [albaran, linea] : nuevas) {
            const TSqlResult r = Ejecutar(QStringLiteral("UPDATE LALBARAN SET NumeroFacturaProvisional = ? "
                                                         "WHERE NumeroAlbaran = ? AND Linea = ?"),
                                          {provisional, albaran, linea});
            // Exactly one row must change. A line that cannot be found here fails the whole
            // operation, so that the invoice does not end up with fewer lines than it was built
            // from.
            if (!r.ok || r.rowsAffected != 1)
                Fallo(r.ok ? QStringLiteral("La línea %1 del albarán %2 no existe.").arg(linea).arg(albaran) : r.error);
        }
        if (!t.Confirmar())
            Fallo(QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
        // Success returns the bare number and failure a text starting with "Error", which is how
        // the caller tells them apart.
        return QString::number(provisional);
    } catch (const std::exception& e) {
        return ConPrefijoError(QString::fromUtf8(e.what()));
    }
}

// A copy of the note under the next number of its series, rectifying the invoice. Raises on
// failure; the new number.
int TMDFacturacion::CopiarAlbaranRectificativo(int NumeroAlbaran, int NumeroFactura, bool Diferencias,
                                               const QDateTime& Fecha, const QDateTime& Hora, const QString& ClaveTipo)
{
    // Copies the header only; the lines follow one by one through CopiarLineaRectificativa, using
    // the number returned here.
    QVariantMap albaran = Fila(Conexion(), QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran});
    if (albaran.isEmpty())
        Fallo(QStringLiteral("El albarán %1 no existe.").arg(NumeroAlbaran));
    PonerCampo(albaran, QStringLiteral("Fecha"), Fecha);
    PonerCampo(albaran, QStringLiteral("Hora"), Hora);
    PonerCampo(albaran, QStringLiteral("NumeroFacturaRectificada"), QString::number(NumeroFactura));
    PonerCampo(albaran, QStringLiteral("ClaveTipoFactura"), ClaveTipo);
    PonerCampo(albaran, QStringLiteral("TipoFacturaRectificativa"),
               Diferencias ? QStringLiteral("Diferencias") : QStringLiteral("Sustitucion"));
    // These are the amounts kept in the note's header. The line amounts are negated with each
    // line, so they do not belong in this list.
    if (Diferencias)
        Negar(albaran, {QStringLiteral("ImporteEmbalaje"), QStringLiteral("ImportePortes"), QStringLiteral("ImporteAnticipo"),
                        QStringLiteral("Seguros"), QStringLiteral("Fletes")});
    // The series is that of the original note, not the one chosen for the rectifying invoice.
    const int serie = SerieAlbaran(NumeroAlbaran);
    return InsertarNumerada(Conexion(), QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), albaran,
                            [&] {
                                // A note outside every series takes the next number of all notes.
                                return serie != 0 ? NuevoNumeroAlbaran(serie)
                                                  : Valor(QStringLiteral("SELECT COALESCE(MAX(NumeroAlbaran), 0) + 1 "
                                                                         "FROM ALBARAN")).toInt();
                            },
                            QStringLiteral("La serie del albarán ha agotado su numeración"));
}

// A copy of one line into the new note: negated with its goods re-entered (differences), or
// without article (substitution). A work order named by the line lists the new line too.
void TMDFacturacion::CopiarLineaRectificativa(int NumeroAlbaran, int Linea, int Nuevo, bool Diferencias,
                                              const QDateTime& Fecha, const QDateTime& Hora)
{
    // Must be called after CopiarAlbaranRectificativo, whose new number it receives. Raises on
    // failure, and the caller's transaction undoes the copies already made.
    QVariantMap linea = Fila(Conexion(), QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea = ?"),
                             {NumeroAlbaran, Linea});
    if (linea.isEmpty())
        Fallo(QStringLiteral("La línea %1 del albarán %2 no existe.").arg(Linea).arg(NumeroAlbaran));
    // Read before the field is cleared below: it is the only link to the stock movement that has
    // to be returned.
    const int original = Campo(linea, QStringLiteral("NumeroMovimiento")).toInt();
    PonerCampo(linea, QStringLiteral("NumeroAlbaran"), Nuevo);
    // The copy must not inherit the invoice or the stock movements of the original line. The
    // provisional number is set at the end by the caller, and a movement number only if goods are
    // returned.
    PonerCampo(linea, QStringLiteral("NumeroFactura"), 0);
    PonerCampo(linea, QStringLiteral("NumeroFacturaProvisional"), 0);
    PonerCampo(linea, QStringLiteral("NumeroMovimiento"), 0);
    PonerCampo(linea, QStringLiteral("NumeroMovimientoEntrada"), 0);
    if (Diferencias) {
        // Quantity and amount change sign together, so the price per unit stays positive: 5 units
        // for 50 become -5 units for -50.
        Negar(linea, {QStringLiteral("Cantidad"), QStringLiteral("Cantidad2"), QStringLiteral("Importe")});
        // A commission kept as an amount has to be negated with the sale. Any other kind is left
        // alone, since a rate applied to a negative amount already gives a negative commission.
        if (Campo(linea, QStringLiteral("TipoComision")).toString().contains(QLatin1String("Importe")))
            Negar(linea, {QStringLiteral("Comision")});
    } else {
        // Without an article the line only carries text and amounts; no stock movement is made for
        // it either.
        PonerCampo(linea, QStringLiteral("CodigoArticulo"), QString());
    }
    const QString error = InsertarFila(Conexion(), QStringLiteral("LALBARAN"), ColumnasDeTabla(Conexion(), QStringLiteral("LALBARAN")),
                                       linea);
    if (!error.isEmpty())
        Fallo(error);
    // Comes after the insert because it writes the new movement number into the row just created.
    // An original of 0 means that the line moved no stock, so there is nothing to bring back.
    if (Diferencias && original != 0)
        ReingresarMovimiento(original, Nuevo, Linea, Fecha, Hora);
    // Applies to both ways of rectifying, since the extended description is copied unchanged in
    // each.
    AnadirLineaOrdenFabricacion(Campo(linea, QStringLiteral("DescripcionAmpliada")).toString(), Nuevo, Linea);
}

// The goods of a cancelled sale come back: a return entry ("EDV") of the sale's movement, noted
// on the new line.
void TMDFacturacion::ReingresarMovimiento(int Movimiento, int Nuevo, int Linea, const QDateTime& Fecha,
                                          const QDateTime& Hora)
{
    // Works from the stored movement and not from the invoice line, so what returns is what the
    // movement recorded. If that movement no longer exists, the new line simply keeps movement
    // number 0.
    const QVariantMap m = Fila(Conexion(), QStringLiteral("SELECT * FROM MOVIMTO WHERE Numero = ?"), {Movimiento});
    if (m.isEmpty())
        return;
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        Fallo(QStringLiteral("El módulo de almacén no está disponible."));
    int numero = 0;
    QString error;
    const auto texto = [&m](const char* n) { return Campo(m, QLatin1String(n)).toString(); };
    // The quantity keeps the sign it has in the original movement; the entry type makes it a
    // return. Warehouse, lot, expiry date, version and location are copied too, so the goods go
    // back to where they came from. It is tied to the new note and line, not to the original ones.
    if (!almacen->InsertarMovimiento(texto("CodigoArticulo"), Fecha, Hora, QStringLiteral("EDV"),
                                     Campo(m, QStringLiteral("CodigoCuenta")).toInt(), texto("CodigoAlmacen"),
                                     Campo(m, QStringLiteral("Cantidad")).toDouble(),
                                     TImporte::DeVariant(Campo(m, QStringLiteral("Precio"))),
                                     TImporte::DeVariant(Campo(m, QStringLiteral("Importe"))), Nuevo, Linea,
                                     texto("NumeroLote"), SqlDateTimeArgument(Campo(m, QStringLiteral("FechaCaducidad"))),
                                     texto("Version"), texto("Observaciones"), texto("Ubicacion"), {}, numero, error))
        Fallo(error);
    // The line was inserted with movement 0, and this ties it to the return entry. Exactly one row
    // must change, otherwise the whole rectification is undone.
    const TSqlResult r = Ejecutar(QStringLiteral("UPDATE LALBARAN SET NumeroMovimiento = ? WHERE NumeroAlbaran = ? AND Linea = ?"),
                                  {numero, Nuevo, Linea});
    if (!r.ok || r.rowsAffected != 1)
        Fallo(r.ok ? QStringLiteral("No se ha podido anotar el movimiento en la línea.") : r.error);
}

// A line whose extended description names a work order ("OT:<number>") is added, once, to the
// order's list of delivery-note lines.
void TMDFacturacion::AnadirLineaOrdenFabricacion(const QString& DescripcionAmpliada, int Albaran, int Linea)
{
    const int inicio = DescripcionAmpliada.indexOf(QLatin1String("OT:"));
    // ORDENF may be absent from the database, in which case the reference in the description is
    // ignored.
    if (inicio < 0 || !Conexion().Catalogue().TableExists(QStringLiteral("ORDENF")))
        return;
    bool ok = false;
    // Takes the rest of the line after the first "OT:", which must be a number and nothing else:
    // "OT: 123" followed by a line break gives 123, while "OT:123 urgente" is not a number and
    // adds nothing.
    const int orden = DescripcionAmpliada.mid(inicio + 3).section(QLatin1Char('\n'), 0, 0).trimmed().toInt(&ok);
    if (!ok)
        return;
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT NumeroAlbaran FROM ORDENF WHERE NumeroOrden = ?"), {orden});
    if (!r.ok)
        Fallo(r.error);
    // The description is free text, so an order that does not exist is passed over without failing
    // the rectification. Failed queries do raise.
    if (r.rows.isEmpty())
        return;
    // Each entry is note and line, such as "205/3".
    const QString nueva = QStringLiteral("%1/%2").arg(Albaran).arg(Linea);
    // The field holds one entry per line. Skipping the empty parts makes an empty field an empty
    // list, so no blank line is written before the first entry.
    QStringList lista = r.rows[0][0].toString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Compares whole entries, so "205/3" is not taken as present because of "205/31".
    if (lista.contains(nueva))
        return;
    lista << nueva;
    const TSqlResult u = Ejecutar(QStringLiteral("UPDATE ORDENF SET NumeroAlbaran = ? WHERE NumeroOrden = ?"),
                                  {lista.join(QStringLiteral("\r\n")), orden});
    // Raises so that the caller's transaction also undoes the copied line, and the order's list
    // and the note lines stay in agreement.
    if (!u.ok)
        Fallo(u.error);
}
