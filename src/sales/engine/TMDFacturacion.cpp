/*
 * Numbers delivery notes and invoices, tells the invoiced state and totals of delivery notes, and
 * answers lookups on shipments, advances and currencies. The module's own statements, reads and
 * writes alike, go through Ejecutar, and Consultar and Valor reduce a result to its first value.
 * Settings come from a copy of PARAFACT that stays unchanged until RefrescarParametros runs again.
 * ModuloDatosCreate must follow construction, since it creates the tables and their first rows.
 * During a batch, m_lote remembers the tables already ensured and the currencies' decimals.
 */
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/LecturasLote.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TotalesVenta.h"

namespace
{
bool EsVacio(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }
} // namespace

TMDFacturacion* MDFacturacion()
{
    return qobject_cast<TMDFacturacion*>(
        TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDFacturacion")));
}

// The settings are read already here, when PARAFACT may not exist yet; they then stay empty until
// ModuloDatosCreate has created the table and reads them again.
TMDFacturacion::TMDFacturacion(QObject* Owner, TXOQDatabase* Database)
    : QObject(Owner), m_db(Database ? Database : SesionDatos()->Database)
{
    setObjectName(QStringLiteral("MDFacturacion"));
    TomarBloqueo = TomarBloqueoPrograma;
    LiberarBloqueo = LiberarBloqueoPrograma;
    RefrescarParametros();
}

TMDFacturacion::~TMDFacturacion() = default;

TSqlConnection& TMDFacturacion::Conexion() const { return m_db->Conexion(); }

TSqlResult TMDFacturacion::Ejecutar(const QString& Sql, const QVariantList& Valores) const
{
    // A read straight from the engine on SQLite, typed as Execute types it: a batch's list reads
    // (its customers, the notes' state) bind hundreds of values, each through Qt's driver else.
    return ExecuteRead(Conexion(), Sql, Valores);
}

// The return value tells whether the statement ran, Resultado what it found: no row and a NULL
// both give true with a null Resultado. Valor drops that difference, so its callers read 0 or
// empty text after a failure too.
bool TMDFacturacion::Consultar(const QString& Sql, const QVariantList& Valores, QVariant& Resultado) const
{
    const TSqlResult r = Ejecutar(Sql, Valores);
    Resultado = r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0] : QVariant();
    return r.ok;
}

QVariant TMDFacturacion::Valor(const QString& Sql, const QVariantList& Valores) const
{
    QVariant v;
    Consultar(Sql, Valores, v);
    return v;
}

// Tables are created from the definition file when first needed, as everywhere.
void TMDFacturacion::AsegurarTabla(const QString& Tabla) const
{
    // A batch asks once per table.
    if (m_lote && m_lote->Tablas.contains(Tabla))
        return;
    if (ModuloDatos && !Conexion().Catalogue().TableExists(Tabla))
        ModuloDatos->CreacionTablasSentenciaSQL(QStringLiteral("SELECT * FROM ") + Tabla,
                                                QStringLiteral("Database"));
    if (m_lote)
        m_lote->Tablas.insert(Tabla);
}

// ---- Module frame ----

void TMDFacturacion::ModuloDatosCreate()
{
    // PARAFACT, MONEDA and AGRPCION must exist before the calls after the loop, which read the
    // first and fill the other two when empty.
    for (const char* t : {"PARAFACT", "SERIE", "MONEDA", "AGRPCION", "ALBARAN", "LALBARAN",
                          "FACTURA", "FACTURA2", "ARTICULO"})
        AsegurarTabla(QString::fromLatin1(t));
    RefrescarParametros();
    MonedaAfterOpen();
    AgrpcionAfterOpen();
}

// Clears before reading, so a failed read or an empty table leaves no settings rather than old
// ones. Only the row with the lowest IdRegistro counts.
void TMDFacturacion::RefrescarParametros()
{
    m_parametros.clear();
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT TOP 1 * FROM PARAFACT ORDER BY IdRegistro"));
    if (!r.ok || r.rows.isEmpty())
        return;
    // Names are stored in upper case and Parametro raises its argument likewise, so "Series" and
    // "SERIES" find the same column.
    for (int c = 0; c < r.columns.size(); ++c)
        m_parametros.insert(r.columns[c].name.toUpper(), r.rows[0].value(c));
}

QVariant TMDFacturacion::Parametro(const QString& Campo) const
{
    return m_parametros.value(Campo.toUpper());
}

QString TMDFacturacion::ParametroTexto(const QString& Campo) const
{
    const QVariant v = Parametro(Campo);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Gives an empty MONEDA its first currency. A failed count stops it too, since otherwise a read
// error would pass for an empty table and the row would be inserted again.
void TMDFacturacion::MonedaAfterOpen()
{
    QVariant filas;
    if (!Consultar(QStringLiteral("SELECT COUNT(*) FROM MONEDA"), {}, filas) || filas.toInt() != 0)
        return;
    const TSqlResult r = Ejecutar(
        QStringLiteral("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Redondeo) VALUES (?, ?, ?, ?, ?)"),
        {1, QStringLiteral("Peseta"), QStringLiteral("Pts"), 1.0, QStringLiteral("SI")});
    if (!r.ok)
        MensajeAviso(QStringLiteral("¡No se ha podido grabar la moneda!"));
}

void TMDFacturacion::AgrpcionAfterOpen()
{
    QVariant filas;
    if (!Consultar(QStringLiteral("SELECT COUNT(*) FROM AGRPCION"), {}, filas) || filas.toInt() != 0)
        return;
    // Both rows go in one transaction: with only the first stored, the next count would be 1 and
    // the second would never be added.
    const bool ok = EnTransaccion(m_db, [this] {
        const QString sql = QStringLiteral("INSERT INTO AGRPCION (Codigo, Descripcion, AgruparAlbaranes, "
                                           "AgruparDirecciones) VALUES (?, ?, ?, ?)");
        return Ejecutar(sql, {QStringLiteral("1"), QStringLiteral("Albaran-Factura"), QStringLiteral("NO"),
                              QStringLiteral("NO")}).ok &&
               Ejecutar(sql, {QStringLiteral("2"), QStringLiteral("Mensual"), QStringLiteral("SI"),
                              QStringLiteral("NO")}).ok;
    });
    if (!ok)
        MensajeAviso(QStringLiteral("¡No se ha podido grabar la agrupación!"));
}

// ---- Numbering ----

int TMDFacturacion::NuevoNumeroAlbaran(int CodigoSerie)
{
    RefrescarParametros();
    TNumeracion numeracion(Conexion());
    // Only "SI" numbers by series. With another value, blank included, the number comes from the
    // whole table and CodigoSerie is ignored.
    if (ParametroTexto(QStringLiteral("Series")) != QLatin1String("SI"))
        return int(numeracion.Siguiente(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran")));
    const std::optional<TSerie> serie = numeracion.Serie(CodigoSerie);
    if (!serie || !serie->ConDigitos)
        return -1; // no such series (or it cannot be read)
    // Delivery notes cut a code longer than the digit count (as the series functions do).
    return int(numeracion.Siguiente(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"),
                                    serie->Rango(TSeriesLongCode::Cut)));
}

// A TipoFactura containing "Provisional" is numbered in FACTURA2, others in FACTURA. Here only
// "NO" turns the series off, so with a blank setting invoices are numbered by series while
// delivery notes are not.
int TMDFacturacion::SiguienteFacturaDisponible(int CodigoSerie, const QString& TipoFactura)
{
    const QString tabla = TipoFactura.contains(QLatin1String("Provisional")) ? QStringLiteral("FACTURA2")
                                                                            : QStringLiteral("FACTURA");
    AsegurarTabla(tabla);
    AsegurarTabla(QStringLiteral("SERIE"));
    TNumeracion numeracion(Conexion());
    bool fallo = false;
    // The flag separates a failed read, which answers -1, from a series that does not exist, which
    // is numbered over the whole table.
    const std::optional<TSerie> serie = numeracion.Serie(CodigoSerie, &fallo);
    if (fallo)
        return -1;
    if (ParametroTexto(QStringLiteral("Series")) == QLatin1String("NO") || !serie)
        return int(numeracion.Siguiente(tabla, QStringLiteral("NumeroFactura")));
    // Invoices keep a code longer than the digit count whole: it is then the range's only number.
    return int(numeracion.Siguiente(tabla, QStringLiteral("NumeroFactura"), serie->Rango(TSeriesLongCode::Keep)));
}

// ---- Delivery-note state and totals ----

bool TMDFacturacion::EsAlbaranFacturado(int NumeroAlbaran, int Linea)
{
    if (Linea != 0) {
        const TSqlResult r = Ejecutar(QStringLiteral("SELECT NumeroFactura, NumeroFacturaProvisional FROM LALBARAN "
                                                     "WHERE NumeroAlbaran = ? AND Linea = ?"),
                                      {NumeroAlbaran, Linea});
        return r.ok && !r.rows.isEmpty() && (r.rows[0][0].toLongLong() > 0 || r.rows[0][1].toLongLong() > 0);
    }
    return AlbaranesFacturados({NumeroAlbaran}).contains(NumeroAlbaran);
}

// Returns those of the given notes that are fully invoiced. Lines whose final and provisional
// numbers are (120, 0) and (0, 7) put their note in the set; a further line with (0, NULL) would
// keep it out, and a note without lines is never in it.
QSet<int> TMDFacturacion::AlbaranesFacturados(const QList<int>& NumerosAlbaran)
{
    QSet<int> facturados;
    for (const QVariantList& valores : TrozosLista(NumerosAlbaran)) {
        // A note counts when it has lines and none is left without an invoice number of either kind.
        // Its lines are found by the key's index alone, and a free line is looked for only until
        // the first (a note still to invoice, what a run's candidates are, reads one line's row
        // instead of every line's): asked per note as a subquery of one row, which PostgreSQL also
        // answers by the key (as NOT EXISTS it hashed every free line of the table).
        const TSqlResult r = Ejecutar(
            QStringLiteral("SELECT N.NumeroAlbaran FROM (SELECT DISTINCT NumeroAlbaran FROM LALBARAN WHERE NumeroAlbaran IN (") +
                MarcadoresLista(int(valores.size())) +
                QStringLiteral(")) N WHERE (SELECT TOP 1 L.Linea FROM LALBARAN L WHERE L.NumeroAlbaran = N.NumeroAlbaran "
                               "AND (L.NumeroFactura = 0 OR L.NumeroFactura IS NULL) AND "
                               "(L.NumeroFacturaProvisional = 0 OR L.NumeroFacturaProvisional IS NULL)) IS NULL"),
            valores);
        for (const auto& f : r.rows)
            facturados.insert(f[0].toInt());
    }
    return facturados;
}

// Counts final invoice numbers only, unlike EsAlbaranFacturado: a note with just provisional
// numbers is "Pendiente" here. Lines numbered 120, 0 and NULL give the sums 1 and 2, hence
// "ParcialmenteFacturado".
QString TMDFacturacion::SituacionAlbaran(int NumeroAlbaran)
{
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT SUM(CASE WHEN NumeroFactura <> 0 THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN NumeroFactura = 0 OR NumeroFactura IS NULL THEN 1 ELSE 0 END) "
                       "FROM LALBARAN WHERE NumeroAlbaran = ?"),
        {NumeroAlbaran});
    if (!r.ok || r.rows.isEmpty())
        return {};
    // A note without lines still yields one row, with both sums NULL; they read as 0 and the
    // answer is "Pendiente".
    const int facturadas = r.rows[0][0].toInt(), pendientes = r.rows[0][1].toInt();
    if (facturadas > 0 && pendientes > 0)
        return QStringLiteral("ParcialmenteFacturado");
    return facturadas > 0 ? QStringLiteral("Facturado") : QStringLiteral("Pendiente");
}

// Note 0 answers true and leaves Totales as the caller passed it. Otherwise the database function
// calculates and its text is read into the array; a NULL answer gives 24 zeros and still true,
// because false means only that the statement failed.
bool TMDFacturacion::CalculaTotalesAlbaran(int NumeroAlbaran, const QString& Tipo,
                                           std::array<double, 24>& Totales, bool EnMonedaBase)
{
    if (NumeroAlbaran == 0)
        return true;
    QString opciones = Tipo;
    opciones.remove(QLatin1Char(' '));
    if (EnMonedaBase)
        opciones += QStringLiteral(",EnMonedaBase");
    QVariant texto;
    const bool ok =
        Consultar(QStringLiteral("SELECT dbo.fnTelvan_CalculaTotalesAlbaran(?, ?)"), {NumeroAlbaran, opciones}, texto);
    LeerTotalesAlbaran(texto.toString(), Totales);
    return ok;
}

void TMDFacturacion::LeerTotalesAlbaran(const QString& Texto, std::array<double, 24>& Totales)
{
    // No text (no totals were asked for) has no figure: all of them 0, as each empty value reads.
    if (Texto.isEmpty()) {
        Totales.fill(0);
        return;
    }
    // The text read once for its 24 names.
    const QHash<QString, QString> valores = ValoresClave(Texto);
    // The position of a name in kNombresTotalesAlbaran is the index of its figure in Totales, so
    // reordering the names would change what each index means to callers.
    for (int i = 0; i < 24; ++i)
        Totales[i] = TextoANumero(valores.value(QString::fromLatin1(kNombresTotalesAlbaran[i]).toCaseFolded()),
                                  QStringLiteral("PuntoDecimal"));
}

int TMDFacturacion::SerieAlbaran(int NumeroAlbaran)
{
    return Valor(QStringLiteral("SELECT dbo.fnTelvan_GetSerie(?, '')"), {NumeroAlbaran}).toInt();
}

QString TMDFacturacion::CalculaModalidadIVASerie(int NumeroDocumento)
{
    return Valor(QStringLiteral("SELECT ModalidadIVA FROM SERIE WHERE Codigo = dbo.fnTelvan_GetSerie(?, '')"),
                 {NumeroDocumento})
        .toString()
        .trimmed();
}

// ---- Last accepted shipment, advances, purchasing central ----

bool TMDFacturacion::MarcarUltimoAlbaranEnvioAceptado(const QString& CodigoArticulo, int CodigoCliente,
                                                      int NumeroAlbaran)
{
    // The article's old marks on the customer's notes are cleared before the new one is set, so
    // that marks do not pile up. One transaction holds both updates, so a failure of the second
    // does not lose the old mark.
    const bool ok = EnTransaccion(m_db, [&] {
        const TSqlResult borrado = Ejecutar(
            QStringLiteral("UPDATE LALBARAN SET UltimoEnvioAceptado = '' WHERE UltimoEnvioAceptado = 'SI' AND "
                           "CodigoArticulo = ? AND NumeroAlbaran IN (SELECT NumeroAlbaran FROM ALBARAN WHERE "
                           "CodigoCliente = ?)"),
            {CodigoArticulo, CodigoCliente});
        if (!borrado.ok)
            return false;
        QVariant linea;
        // When the note has the article on several lines, say 3 and 7, the lowest takes the mark.
        if (!Consultar(QStringLiteral("SELECT TOP 1 Linea FROM LALBARAN WHERE NumeroAlbaran = ? AND "
                                      "CodigoArticulo = ? ORDER BY Linea"),
                       {NumeroAlbaran, CodigoArticulo}, linea))
            return false;
        // Consultar has answered true, so a null here means that there is no such line, not a
        // failed read. The method still succeeds, with the earlier marks cleared.
        if (EsVacio(linea))
            return true; // no line of the article: nothing is marked
        return Ejecutar(QStringLiteral("UPDATE LALBARAN SET UltimoEnvioAceptado = 'SI' WHERE NumeroAlbaran = ? "
                                       "AND Linea = ?"),
                        {NumeroAlbaran, linea})
            .ok;
    });
    if (!ok)
        MensajeAviso(QStringLiteral("¡Imposible asignar como Ultimo Envío Aceptado el albarán número: ") +
                     QString::number(NumeroAlbaran) + QLatin1Char('!'));
    return ok;
}

// Takes the highest marked note number, which need not be the latest by date; 0 when none is
// marked, since MAX over no rows is NULL.
int TMDFacturacion::UltimoAlbaranEnvioAceptado(const QString& CodigoArticulo, int CodigoCliente)
{
    return Valor(QStringLiteral("SELECT MAX(LALBARAN.NumeroAlbaran) FROM LALBARAN JOIN ALBARAN ON "
                                "LALBARAN.NumeroAlbaran = ALBARAN.NumeroAlbaran WHERE ALBARAN.CodigoCliente = ? "
                                "AND LALBARAN.CodigoArticulo = ? AND LALBARAN.UltimoEnvioAceptado = 'SI'"),
                 {CodigoCliente, CodigoArticulo})
        .toInt();
}

TImporte TMDFacturacion::ImporteMovimientosAnticipoTPV(int NumeroAlbaran)
{
    const auto importes = ImportesMovimientosAnticipoTPV({NumeroAlbaran});
    const auto it = importes.find(NumeroAlbaran);
    return it == importes.end() ? TImporte() : it->second;
}

std::map<int, TImporte> TMDFacturacion::ImportesMovimientosAnticipoTPV(const QList<int>& NumerosAlbaran)
{
    std::map<int, TImporte> importes;
    // A database without the cash table has no advances: asked once, not by a statement that
    // fails for each list of notes.
    if (!Conexion().Catalogue().TableExists(QStringLiteral("EFECTIVO")))
        return importes;
    for (const QVariantList& valores : TrozosLista(NumerosAlbaran)) {
        // The join leaves out advances whose NumeroEfecto is not a delivery note. A note without
        // advances is missing from the map, which the single-note method above turns into a
        // default TImporte.
        const TSqlResult r = Ejecutar(
            QStringLiteral("SELECT e.NumeroEfecto, SUM(e.Importe) FROM EFECTIVO e JOIN ALBARAN a ON a.NumeroAlbaran = "
                           "e.NumeroEfecto WHERE e.Tipo = 'Anticipo' AND e.NumeroEfecto IN (") +
                MarcadoresLista(int(valores.size())) + QStringLiteral(") GROUP BY e.NumeroEfecto"),
            valores);
        for (const auto& f : r.rows)
            importes[f[0].toInt()] = TImporte::DeVariant(f[1]);
    }
    return importes;
}

// A customer with several rows gets the lowest Codigo; 0 means there is none.
int TMDFacturacion::CentralCompra(int CodigoCliente)
{
    return Valor(QStringLiteral("SELECT TOP 1 Codigo FROM LCENTRAL WHERE CodigoCliente = ? ORDER BY Codigo"),
                 {CodigoCliente})
        .toInt();
}

// ---- Companion module ----

bool TMDFacturacion::MetodoExtImplementado(const QString& Metodo) const
{
    static const QString kRedirigidos; // this system hands no operation to the companion
    // The colons on both sides make only a whole name match: "Alta" would not be found in
    // ":AltaCliente:".
    return kRedirigidos.contains(QLatin1Char(':') + Metodo + QLatin1Char(':'));
}

// Within a batch the first answer for a currency is kept and reused; outside one the data module
// is asked each time. Without a data module, the base currency's decimals stand in for every code.
int TMDFacturacion::DecimalesMoneda(int CodigoMoneda) const
{
    if (m_lote && m_lote->Decimales.contains(CodigoMoneda))
        return m_lote->Decimales.value(CodigoMoneda);
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(CodigoMoneda) : TModuloDatos::DecimalesMonedaBase;
    if (m_lote)
        m_lote->Decimales.insert(CodigoMoneda, decimales);
    return decimales;
}
