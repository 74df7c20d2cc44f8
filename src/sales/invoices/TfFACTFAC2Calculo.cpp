#include "sales/invoices/TfFACTFAC2Calculo.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlSeriesRange.h"
#include "platform/db/SqlTypedRows.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TablasListado.h"

#include <QStringBuilder>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
const QString kMarca = QStringLiteral("*");
const QString kClasificacion = QStringLiteral("#");
const QString kFacturas = QStringLiteral("*");

// "dd/MM/yyyy". A run writes one for every note and invoice: a year of four digits is written
// digit by digit, not through the locale's date formatter; any other year goes through it.
QString TextoFecha(const QDateTime& Fecha)
{
    const QDate d = Fecha.date();
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    const auto cifra = [](int n) { return QChar(u'0' + n % 10); };
    const int a = d.year();
    const QChar t[10] = {cifra(d.day() / 10), cifra(d.day()),   QChar(u'/'),  cifra(d.month() / 10), cifra(d.month()),
                         QChar(u'/'),         cifra(a / 1000), cifra(a / 100), cifra(a / 10),         cifra(a)};
    return QString(t, 10);
}

// The texts of the work table's rows, one for every line, note and invoice of a run: each made
// in one block of its final size (QStringBuilder), where `+` copied and grew it at every part.
QString TextoLinea(const QString& CodigoArticulo, const QString& Descripcion)
{
    return CodigoArticulo % QLatin1String(" - ") % Descripcion;
}

QString TextoAlbaran(int NumeroAlbaran, const QDateTime& Fecha, const QString& SuPedido)
{
    QString t = QStringLiteral("Albarán Nº ") % QString::number(NumeroAlbaran) % QStringLiteral(" de Fecha ") % TextoFecha(Fecha);
    if (!SuPedido.isEmpty())
        t += QStringLiteral(" (Ped.: ") % SuPedido % QLatin1Char(')');
    return t;
}

// A range of a column; a lower bound of 0 or empty also admits an empty column.
void Rango(QString& Sql, QVariantList& Valores, const QString& Columna, const QVariant& Desde, const QVariant& Hasta,
           bool AdmiteNulo)
{
    Sql += AdmiteNulo ? QStringLiteral(" AND (%1 IS NULL OR (%1 >= ? AND %1 <= ?))").arg(Columna)
                      : QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(Columna);
    Valores << Desde << Hasta;
}

void RangoEntero(QString& Sql, QVariantList& Valores, const QString& Columna, int Desde, int Hasta)
{
    Rango(Sql, Valores, Columna, Desde, Hasta, Desde == 0);
}

void RangoTexto(QString& Sql, QVariantList& Valores, const QString& Columna, const QString& Desde,
                const QString& Hasta)
{
    // An empty text is bound as a text, never as NULL, which would compare with nothing.
    const auto texto = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    Rango(Sql, Valores, Columna, texto(Desde), texto(Hasta), Desde.isEmpty());
}

auto ClaveGrupo(const TCalculoFacturacionLotes::TClasificacion& c)
{
    return std::tie(c.CodigoCliente, c.CodigoDireccionEnvio, c.CodigoAgente, c.CodigoFPago, c.SuPedido, c.CodigoMoneda,
                    c.Cambio, c.DtoComercial, c.DtoEspecial, c.DtoPPago, c.RgoFinanciacion, c.PorcentajeRetencionIRPF,
                    c.NumeroAlbaran, c.Linea);
}

// The rows in stable order, in a list with room for `Capacidad` of them: their addresses are
// sorted and each row moved once, where sorting the rows themselves moved each of them through a
// buffer at every level of the merge (rows of a dozen fields by the ten thousand).
template <typename T, typename Menor> QList<T> EnOrden(QList<T>&& Filas, Menor EsMenor, qsizetype Capacidad)
{
    std::vector<T*> orden;
    orden.reserve(size_t(Filas.size()));
    for (T& f : Filas)
        orden.push_back(&f);
    if (!std::is_sorted(orden.begin(), orden.end(), [&](const T* a, const T* b) { return EsMenor(*a, *b); }))
        std::stable_sort(orden.begin(), orden.end(), [&](const T* a, const T* b) { return EsMenor(*a, *b); });
    QList<T> ordenadas;
    ordenadas.reserve(std::max(Capacidad, Filas.size()));
    for (T* f : orden)
        ordenadas.append(std::move(*f));
    return ordenadas;
}

// The declaration of a work table with the columns and the key that `Tabla` has on `Conexion`.
QString DeclaracionComo(TSqlConnection& Conexion, const QString& Tabla, int Instancia)
{
    QString d = QStringLiteral("Tabla Temporal");
    if (Instancia > 0)
        d += QLatin1Char(' ') + QString::number(Instancia);
    d += QStringLiteral("\r\n");
    for (const QString& linea : GetScriptCfgTablaFromDB(Tabla, Conexion).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QString columna = linea.mid(std::max(0, int(linea.indexOf(QLatin1String("/C/")))));
        if (columna.startsWith(QLatin1String("/C/")) && columna.section(QLatin1Char('/'), 4, 4).startsWith(QLatin1String("ft")))
            d += columna + QStringLiteral("\r\n");
        else if (linea.contains(QLatin1String("/I/")) && linea.contains(QLatin1String("/<Primary>/")))
            d += linea.mid(linea.indexOf(QLatin1String("/I/"))) + QStringLiteral("\r\n");
    }
    return d;
}

// One row of named values into the columns a table has (names matched without regard to case).
bool InsertarComo(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Columnas, const QVariantMap& Fila,
                  QString& Error)
{
    QHash<QString, QVariant> valores;
    for (auto it = Fila.constBegin(); it != Fila.constEnd(); ++it)
        valores.insert(it.key().toLower(), it.value());
    QStringList nombres;
    QVariantList datos;
    for (const QString& c : Columnas) {
        const auto v = valores.constFind(c.toLower());
        if (v == valores.constEnd() || v->isNull())
            continue;
        nombres << c;
        datos << *v;
    }
    const TSqlResult r = Conexion.Execute(QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") +
                                              nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                              QStringList(nombres.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                              QLatin1Char(')'),
                                          datos);
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// The values of a streamed row's columns [Desde, Hasta), as a plain read types them.
QVector<QVariant> Valores(const TSqlTypedRow& Fila, int Desde, int Hasta)
{
    QVector<QVariant> v;
    v.reserve(Hasta - Desde);
    for (int i = Desde; i < Hasta; ++i)
        v << Fila.Value(i);
    return v;
}

QStringList NombresColumnas(TSqlConnection& Conexion, const QString& Tabla)
{
    QStringList nombres;
    for (const TSqlColumnInfo& c : Conexion.Catalogue().Columns(Tabla))
        nombres << c.name;
    return nombres;
}
} // namespace

TCalculoFacturacionLotes::TCalculoFacturacionLotes(const TSeleccionFacturacion& Seleccion, TXOQDatabase* Database,
                                                   TMDFacturacion* Facturacion)
    : m_sel(Seleccion), m_db(Database), m_facturacion(Facturacion)
{
    m_provisional = m_facturacion->ModalidadFacturacion().contains(QLatin1String("Provisional"));
}

TCalculoFacturacionLotes::~TCalculoFacturacionLotes() { BorrarPrevisualizacion(); }

TSqlConnection& TCalculoFacturacionLotes::Conexion() const { return m_db->Conexion(); }

QString TCalculoFacturacionLotes::ParametroGeneral(const QString& Nombre) const
{
    if (ParametroGeneralTexto)
        return ParametroGeneralTexto(Nombre);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Nombre) : QString();
}

QList<TCalculoFacturacionLotes::TFila>& TCalculoFacturacionLotes::Temporal()
{
    static QList<TFila> vacia;
    return m_motor ? m_motor->Temporal : vacia;
}

// ---- Selection condition ----

void TCalculoFacturacionLotes::Condiciones()
{
    QString& a = m_albaranes.Sql;
    QVariantList& v = m_albaranes.Valores;
    a = QStringLiteral(" WHERE A.CodigoAgrupacion = ?");
    v = {m_sel.TipoAgrupacion};
    RangoEntero(a, v, QStringLiteral("A.NumeroAlbaran"), m_sel.DesdeAlbaran, m_sel.HastaAlbaran);
    a += QStringLiteral(" AND A.Fecha >= ? AND A.Fecha <= ?");
    v << m_sel.DesdeFecha << m_sel.HastaFecha;
    RangoEntero(a, v, QStringLiteral("A.CodigoCliente"), m_sel.DesdeCliente, m_sel.HastaCliente);
    RangoEntero(a, v, QStringLiteral("A.CodigoAgente"), m_sel.DesdeAgente, m_sel.HastaAgente);
    RangoEntero(a, v, QStringLiteral("A.CodigoResponsableCuenta"), m_sel.DesdeResponsableCuenta,
                m_sel.HastaResponsableCuenta);
    RangoEntero(a, v, QStringLiteral("A.CodigoFPago"), m_sel.DesdeFPago, m_sel.HastaFPago);
    RangoEntero(a, v, QStringLiteral("A.CodigoMoneda"), m_sel.DesdeMoneda, m_sel.HastaMoneda);
    RangoEntero(a, v, QStringLiteral("A.CodigoTransporte"), m_sel.DesdeTransporte, m_sel.HastaTransporte);
    RangoTexto(a, v, QStringLiteral("A.CodigoDireccionEnvio"), m_sel.DesdeDireccionEnvio, m_sel.HastaDireccionEnvio);
    m_lineasLibres = QStringLiteral(" AND (L.NumeroFactura = 0 OR L.NumeroFactura IS NULL)");
    if (m_provisional)
        m_lineasLibres += QStringLiteral(" AND (L.NumeroFacturaProvisional = 0 OR L.NumeroFacturaProvisional IS NULL)");
    CondicionModalidadIVA(a, v);

    const QString sinRectificar = QStringLiteral(
        " AND (A.NumeroFacturaRectificada = '0' OR A.NumeroFacturaRectificada = '' OR A.NumeroFacturaRectificada IS NULL)");
    const QString noTerceros = QStringLiteral(" AND (A.EsFacturaTerceros <> 'SI' OR A.EsFacturaTerceros IS NULL)");
    if (m_sel.FuncionSerie == TFuncionSerie::NombreDe(TFuncionSerie::FacturasRectificativas))
        m_facturas.Sql = QStringLiteral(" AND (A.NumeroFacturaRectificada <> '0' AND A.NumeroFacturaRectificada <> '' "
                                        "AND A.NumeroFacturaRectificada IS NOT NULL)") +
                         noTerceros;
    else if (m_sel.FuncionSerie == TFuncionSerie::NombreDe(TFuncionSerie::FacturasTerceros))
        m_facturas.Sql = QStringLiteral(" AND (A.EsFacturaTerceros = 'SI')");
    else
        m_facturas.Sql = sinRectificar + noTerceros;

    m_suPedido = {};
    if (!m_sel.SuPedido.isEmpty())
        m_suPedido = {QStringLiteral(" AND L.NumeroRegistro IN (SELECT DISTINCT NumeroRegistro FROM PEDIDO WHERE SuPedido = ?)"),
                      {m_sel.SuPedido}};
}

// The note's own series must include VAT in its prices exactly when the invoice series does.
// The series are read once and the condition bound as the stretches of note numbers whose
// series qualifies, instead of the series function run for every line read.
void TCalculoFacturacionLotes::CondicionModalidadIVA(QString& Sql, QVariantList& Valores)
{
    const bool incluido = m_sel.ModalidadIVASerie == QLatin1String("IVA Incluido");
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT Codigo, NumeroDigitos, Funcion, ModalidadIVA FROM SERIE"));
    if (!r.ok) {
        // The statements then report what is wrong with the series.
        Sql += QStringLiteral(" AND COALESCE((SELECT ModalidadIVA FROM SERIE WHERE Codigo = "
                              "dbo.fnTelvan_GetSerie(A.NumeroAlbaran, '')), '') ") +
               (incluido ? QStringLiteral("=") : QStringLiteral("<>")) + QStringLiteral(" 'IVA Incluido'");
        return;
    }
    QList<TSeriesRow> series;
    QSet<qint64> conIVAIncluido;
    for (const auto& f : r.rows) {
        series << TSeriesRow{f[0].toLongLong(), f[1].toInt(), f[2].toString()};
        if (f[3].toString().compare(QLatin1String("IVA Incluido"), Qt::CaseInsensitive) == 0) // as the text columns compare
            conIVAIncluido.insert(f[0].toLongLong());
    }
    const QList<TSeriesRange> tramos = NumbersOfSeries(series, QString(), [&](qint64 Serie) {
        return conIVAIncluido.contains(Serie) == incluido;
    });
    // The note number is an integer column: the stretches are bound within its range (PostgreSQL
    // takes the parameters for integers and refuses a wider value).
    constexpr qint64 kMenor = std::numeric_limits<qint32>::min(), kMayor = std::numeric_limits<qint32>::max();
    QStringList partes;
    for (const TSeriesRange& t : tramos) {
        if (t.to < kMenor || t.from > kMayor)
            continue;
        partes << QStringLiteral("A.NumeroAlbaran BETWEEN ? AND ?");
        Valores << int(std::max(t.from, kMenor)) << int(std::min(t.to, kMayor));
    }
    Sql += partes.isEmpty() ? QStringLiteral(" AND 1 = 0")
                            : QStringLiteral(" AND (") + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

TCalculoFacturacionLotes::TCondicion TCalculoFacturacionLotes::Tres() const
{
    return {m_albaranes.Sql + m_lineasLibres + m_facturas.Sql + m_suPedido.Sql, m_albaranes.Valores + m_suPedido.Valores};
}

bool TCalculoFacturacionLotes::Abrir()
{
    // With a tax authority the invoice date is final: notes dated after it are left out.
    if ((ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI") ||
         ParametroGeneral(QStringLiteral("TieneSDH")) == QLatin1String("SI")) &&
        !TSeleccionFacturacion::EsFechaElegida(m_sel.FechaFacturacion)) {
        const QDateTime fecha = TextoAFechaHora(m_sel.FechaFacturacion + QLatin1Char(' ') + m_sel.HoraFacturacion);
        if (fecha < m_sel.HastaFecha)
            m_sel.HastaFecha = fecha;
    }
    Condiciones();
    const TCondicion tres = Tres();
    const TSqlResult sonda = Conexion().Execute(
        QStringLiteral("SELECT TOP 1 A.NumeroAlbaran FROM ALBARAN A INNER JOIN LALBARAN L ON L.NumeroAlbaran = A.NumeroAlbaran") +
            tres.Sql,
        tres.Valores);
    if (!sonda.ok) {
        MensajeAviso(QStringLiteral("¡No es posible ejecutar la sentencia SQL. Motivo: ") + sonda.error);
        return false;
    }
    if (sonda.rows.isEmpty()) {
        MensajeInformacion(QStringLiteral("No existen datos para procesar"));
        return false;
    }
    m_motor = std::make_unique<TfFACTFAC3>(nullptr, m_db, m_facturacion);
    m_motor->InicializarParametrosFacturacion();
    m_motor->CodigoSerieFacturacion = m_sel.Serie;
    m_motor->FuncionSerieFacturacion = m_sel.FuncionSerie;
    m_motor->ModalidadIVAFacturacion = m_sel.ModalidadIVASerie;
    m_motor->FacturaAnticipo = m_sel.Anticipo ? 1 : 0;
    if (ParametroGeneralTexto)
        m_motor->ParametroGeneralTexto = ParametroGeneralTexto;
    if (AlCrearMotor)
        AlCrearMotor(*m_motor);
    ClasificarAlbaranes();
    return true;
}

// ---- Classification ----

std::optional<QVariantMap> TCalculoFacturacionLotes::Agrupacion() const
{
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT * FROM AGRPCION WHERE Codigo = ?"), {m_sel.TipoAgrupacion});
    if (!r.ok || r.rows.isEmpty())
        return std::nullopt;
    QVariantMap m;
    for (int i = 0; i < r.columns.size(); ++i)
        m.insert(r.columns[i].name.toUpper(), r.rows[0][i]);
    return m;
}

bool TCalculoFacturacionLotes::Flag(const QString& Nombre, const QString& Valor) const
{
    return m_agrupacion && m_agrupacion->value(Nombre.toUpper()).toString() == Valor;
}

TImporte TCalculoFacturacionLotes::Convertido(const TImporte& Importe, double Cambio) const
{
    return Cambio == 0 ? Importe : TMDFacturacion::AlCambio(Importe, Cambio);
}

double TCalculoFacturacionLotes::PrecioConvertido(double Precio, double Cambio) const
{
    if (Cambio == 0 || !ModuloDatos)
        return Precio;
    return ModuloDatos->ValorAlCambio(Precio, Cambio, QStringLiteral("SinRedondeo"));
}

// The candidates' invoiced notes, read once for the whole list.
void TCalculoFacturacionLotes::LeerFacturados(const QList<QVector<QVariant>>& Candidatos)
{
    QList<int> notas;
    for (const auto& c : Candidatos)
        notas << c[0].toInt();
    std::sort(notas.begin(), notas.end());
    notas.erase(std::unique(notas.begin(), notas.end()), notas.end());
    m_facturados = m_facturacion->AlbaranesFacturados(notas);
    m_miembrosCentral.clear();
}

bool TCalculoFacturacionLotes::AlbaranFacturable(int NumeroAlbaran, int CodigoCliente)
{
    if (m_facturados.contains(NumeroAlbaran))
        return false;
    if (m_sel.CentralCompra == 0)
        return true;
    // Membership is a customer's: asked once per customer of the run.
    const auto it = m_miembrosCentral.constFind(CodigoCliente);
    if (it != m_miembrosCentral.constEnd())
        return *it;
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM LCENTRAL WHERE Codigo = ? AND CodigoCliente = ?"),
                                            {m_sel.CentralCompra, CodigoCliente});
    const bool miembro = r.ok && !r.rows.isEmpty() && r.rows[0][0].toInt() > 0;
    m_miembrosCentral.insert(CodigoCliente, miembro);
    return miembro;
}

// The note's lines that the selection takes, with the customer the invoice goes to; of one
// customer order (by its record, 0 for lines without order) when given. From the run's read
// of its notes; a note outside it is read alone.
QList<TCalculoFacturacionLotes::TLineaNota> TCalculoFacturacionLotes::LineasNota(int NumeroAlbaran,
                                                                                std::optional<int> NumeroRegistro)
{
    if (!m_lineasNota.contains(NumeroAlbaran))
        LeerLineasNotas({NumeroAlbaran});
    const QList<TLineaNota> todas = m_lineasNota.value(NumeroAlbaran);
    if (!NumeroRegistro)
        return todas;
    QList<TLineaNota> lineas;
    for (const TLineaNota& l : todas)
        if (l.NumeroRegistro == *NumeroRegistro)
            lineas << l;
    return lineas;
}

// The lines the selection takes of many notes, a bound list of notes per statement: what one
// note costs does not grow with the run.
void TCalculoFacturacionLotes::LeerLineasNotas(QList<int> Notas, bool Completas)
{
    std::sort(Notas.begin(), Notas.end());
    Notas.erase(std::unique(Notas.begin(), Notas.end()), Notas.end());
    const bool central = m_sel.CentralCompra != 0;
    QString sql = QStringLiteral("SELECT L.Linea, A.Fecha, A.CodigoCliente, A.Cambio, ");
    sql += central ? QStringLiteral("CASE WHEN CN.Codigo IS NULL THEN A.CodigoCliente ELSE CN.CodigoClientePrincipal END, "
                                    "CASE WHEN CN.Codigo IS NULL THEN C.Nombre "
                                    "ELSE (SELECT Nombre FROM CLIENTE WHERE Codigo = CN.CodigoClientePrincipal) END, ")
                   : QStringLiteral("A.CodigoCliente, C.Nombre, ");
    sql += QStringLiteral("L.CodigoArticulo, L.Descripcion, L.Cantidad, L.Dto1, L.Dto2, L.Dto3, L.Precio, L.Importe, ");
    sql += Flag(QStringLiteral("AgruparSuPedido"), QStringLiteral("NO"))
               ? QStringLiteral("(SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = L.NumeroRegistro)")
               : QStringLiteral("''");
    sql += QStringLiteral(", A.NumeroAlbaran, COALESCE(L.NumeroRegistro, 0), ");
    sql += central ? QStringLiteral("C.Nombre") : QStringLiteral("''");
    // The note's grouping columns from 18 on, then the line's columns the engine prepares an
    // invoice with: not its whole row, whose sixty-odd values would cost most of the read and
    // only a preview copies (which reads them when it is asked for).
    constexpr int kCabecera = 18, kFila = 29;
    if (Completas)
        sql += QStringLiteral(", A.CodigoCliente, A.CodigoDireccionEnvio, A.CodigoAgente, A.CodigoFPago, A.CodigoMoneda, "
                              "A.Cambio, A.DtoComercial, A.DtoEspecial, A.DtoPPago, A.RgoFinanciacion, "
                              "A.PorcentajeRetencionIRPF, L.NumeroAlbaran, L.Linea, L.Importe, L.PorcentajeIVA, "
                              "L.PorcentajeRgo");
    // The notes are the first table, found by the slice's keys: TablaPorClaves goes here.
    const QString seleccion = sql;
    sql.clear();
    QVariantList inicio;
    if (central) {
        sql += QStringLiteral(" LEFT OUTER JOIN LCENTRAL LCN ON LCN.Codigo = ? AND LCN.CodigoCliente = A.CodigoCliente"
                              " LEFT OUTER JOIN CENTRAL CN ON CN.Codigo = LCN.Codigo");
        inicio << m_sel.CentralCompra;
    }
    // The note's customer joined once per note rather than looked up for each line. The lines
    // are joined to their notes as a CROSS JOIN, which SQLite takes as the order to join in (on
    // the other engines it is the inner join it spells): the notes of the list are found by
    // their key in order, the note's conditions checked once per note, and each note's lines
    // read by its key in line order, so the answer needs no sorting. Left to choose, SQLite
    // finds the lines first by the invoice-number index, for each line checks its note's
    // conditions, and sorts the whole answer.
    const TCondicion tres = Tres();
    sql += QStringLiteral(" LEFT OUTER JOIN CLIENTE C ON C.Codigo = A.CodigoCliente CROSS JOIN LALBARAN L") + tres.Sql +
           QStringLiteral(" AND L.NumeroAlbaran = A.NumeroAlbaran");
    inicio << tres.Valores;
    for (int n : Notas)
        m_lineasNota.insert(n, {});
    // Streamed from the engine on SQLite, each value taken as a plain read types it: only the
    // values used are converted, not every column of every line through Qt's driver. A list's
    // lines are kept only when its whole read went through.
    QStringList columnasLinea; // the line's columns handed to the engine, from kFila on
    QList<QVector<QVariant>> lineasMotor;
    // The invoice's customer name is the note's: converted once for its lines.
    int notaNombre = 0;
    QString nombreNota;
    // The answer comes in note order: the note's list is looked up when the note changes, not
    // at every line.
    QList<TLineaNota>* lineasNota = nullptr;
    int notaLineas = 0;
    for (const QVariantList& trozo : TrozosLista(Notas)) {
        QHash<int, QList<TLineaNota>> leidas;
        lineasNota = nullptr;
        std::map<int, QVector<QVariant>> cabeceras;
        QList<QVector<QVariant>> paraMotor;
        QString error;
        // The notes found by their key, each slice alike however many the run has.
        const TTablaPorClaves notas = TablaPorClaves(Conexion(), QStringLiteral("ALBARAN"), QStringLiteral("A"),
                                                     QStringLiteral("NumeroAlbaran"), trozo, QStringLiteral("integer"));
        const bool ok = ForEachTranslatedRow(
            Conexion(), seleccion + QStringLiteral(" FROM ") + notas.Desde + sql + notas.Condicion +
                            QStringLiteral(" ORDER BY A.NumeroAlbaran, L.Linea"),
            notas.ValoresDesde + inicio + notas.ValoresCondicion,
            [&](const TSqlTypedRow& f) {
                const int nota = int(f.Int(15));
                if (Completas) {
                    if (columnasLinea.isEmpty())
                        for (int i = kFila; i < f.ColumnCount(); ++i)
                            columnasLinea << f.Column(i).name;
                    paraMotor << Valores(f, kFila, f.ColumnCount());
                    if (!cabeceras.count(nota) && !m_cabeceras.count(nota))
                        cabeceras.emplace(nota, Valores(f, kCabecera, kFila));
                }
                TLineaNota l;
                l.Linea = int(f.Int(0));
                l.Fecha = f.Value(1).toDateTime(); // a date repeated on a note's lines is converted once
                l.CodigoCliente = int(f.Int(2));
                l.Cambio = f.Double(3);
                l.CodigoClienteFactura = int(f.Int(4));
                if (nota != notaNombre || notaNombre == 0) {
                    notaNombre = nota;
                    nombreNota = f.Text(5);
                }
                l.NombreClienteFactura = nombreNota;
                l.CodigoArticulo = f.Text(6);
                l.Descripcion = f.Text(7);
                l.Cantidad = f.Double(8);
                l.Dto1 = f.Double(9);
                l.Dto2 = f.Double(10);
                l.Dto3 = f.Double(11);
                l.Precio = f.Double(12);
                l.Importe = TImporte::DeVariant(f.Value(13));
                l.SuPedido = f.Text(14);
                l.NumeroRegistro = int(f.Int(16));
                l.NombreCliente = central ? f.Text(17) : l.NombreClienteFactura;
                if (!lineasNota || nota != notaLineas) {
                    // A note's list is made with room for as many lines as the note before it
                    // had (a run's notes mostly have alike counts), not grown line by line.
                    const qsizetype antes = lineasNota ? lineasNota->size() : 0;
                    lineasNota = &leidas[nota];
                    lineasNota->reserve(antes);
                    notaLineas = nota;
                }
                *lineasNota << std::move(l);
                return true;
            },
            &error);
        if (!ok) {
            MensajeAviso(QStringLiteral("¡No es posible ejecutar la sentencia SQL. Motivo: ") + error);
            continue;
        }
        for (auto it = leidas.begin(); it != leidas.end(); ++it)
            m_lineasNota[it.key()] = std::move(it.value());
        m_cabeceras.merge(cabeceras);
        lineasMotor += std::move(paraMotor);
    }
    if (Completas)
        m_motor->TomarLineasLeidas(columnasLinea, lineasMotor);
}

int TCalculoFacturacionLotes::Buscar(const TFila& Clave) const
{
    const QList<TFila>& t = m_motor->Temporal;
    const auto it = std::lower_bound(t.begin(), t.end(), Clave, TFila::MenorClave);
    if (it == t.end() || TFila::MenorClave(Clave, *it))
        return -1;
    return int(it - t.begin());
}

// Rows as Insertar would leave them one by one, sorted once: inserted one by one into the
// middle of a large table, each would move the rows after it. The table is in key order
// already, and the new rows mostly are: only what is out of order is sorted, and the two
// merged (an equal key keeps the table's row first, as a stable sort of both would).
void TCalculoFacturacionLotes::InsertarTodas(QList<TFila> Filas)
{
    QList<TFila> todas = std::move(m_motor->Temporal);
    const auto ordenar = [](QList<TFila>::iterator Desde, QList<TFila>::iterator Hasta) {
        if (!std::is_sorted(Desde, Hasta, TFila::MenorClave))
            std::stable_sort(Desde, Hasta, TFila::MenorClave);
    };
    ordenar(todas.begin(), todas.end());
    const qsizetype antes = todas.size();
    if (antes == 0) {
        // Nothing to merge with: the new rows, put in order, become the table, in a block with
        // room for the invoice layer that joins the classification (its invoice rows and as many
        // note and line rows as there are), which then grows the table without copying it.
        qsizetype lineas = 0, notas = 0;
        for (const TFila& f : std::as_const(Filas)) {
            lineas += f.Linea != 0;
            notas += f.Linea == 0 && f.NumeroAlbaran != 0;
        }
        const qsizetype capacidad = Filas.size() + lineas + 2 * notas;
        todas = EnOrden(std::move(Filas), TFila::MenorClave, capacidad);
    } else {
        // Moved onto the table's end, which grows where it is (its rows are moved as bytes): a
        // reserve would copy every row of the table into a fresh block first.
        todas += std::move(Filas);
        ordenar(todas.begin() + antes, todas.end());
    }
    // A layer of its own follows the table whole (the invoice layer's mark sorts after the
    // classification's): then there is nothing to merge, and a merge would move every row
    // through a buffer of half the table.
    if (antes > 0 && antes < todas.size() && TFila::MenorClave(todas[antes], todas[antes - 1]))
        std::inplace_merge(todas.begin(), todas.begin() + antes, todas.end(), TFila::MenorClave);
    todas.erase(std::unique(todas.begin(), todas.end(),
                            [](const TFila& a, const TFila& b) { return !TFila::MenorClave(a, b); }),
                todas.end());
    m_motor->Temporal = std::move(todas);
}

// Keeps the work table in key order; a row whose key is there already leaves the first one.
void TCalculoFacturacionLotes::Insertar(const TFila& Fila)
{
    QList<TFila>& t = m_motor->Temporal;
    const auto it = std::lower_bound(t.begin(), t.end(), Fila, TFila::MenorClave);
    if (it != t.end() && !TFila::MenorClave(Fila, *it))
        return;
    t.insert(it, Fila);
}

// The target of a partial run: the percentage of what the accepted candidates add up to, each
// note counted once and converted as its lines are listed.
void TCalculoFacturacionLotes::CalcularTotalAFacturar(const QList<QVector<QVariant>>& Candidatos)
{
    TImporte suma;
    QList<int> contadas;
    for (const auto& c : Candidatos) {
        const int nota = c[0].toInt();
        if (contadas.contains(nota) || !AlbaranFacturable(nota, c[1].toInt()))
            continue;
        contadas << nota;
        for (const TLineaNota& l : LineasNota(nota, std::nullopt))
            suma += Convertido(l.Importe, l.Cambio);
    }
    m_totalAFacturar = TImporte::DeDouble(m_sel.PorcentajeAFacturar / 100.0 * suma.ADouble());
}

void TCalculoFacturacionLotes::ClasificarAlbaranes()
{
    if (!m_motor)
        return;
    m_lineasNota.clear();
    m_agrupacion = Agrupacion();
    const bool porPedido = Flag(QStringLiteral("AgruparSuPedido"), QStringLiteral("NO"));
    QString sql;
    if (porPedido) {
        // A candidate per note and order: its lines grouped by their order record. Notes first,
        // as the lines' read joins them (see LeerLineasNotas).
        sql = QStringLiteral("SELECT A.NumeroAlbaran, A.CodigoCliente, COALESCE(L.NumeroRegistro, 0), "
                             "(SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = L.NumeroRegistro) "
                             "FROM ALBARAN A CROSS JOIN LALBARAN L") +
              m_albaranes.Sql + m_lineasLibres + m_suPedido.Sql +
              QStringLiteral(" AND A.NumeroAlbaran = L.NumeroAlbaran GROUP BY A.NumeroAlbaran, A.CodigoCliente, "
                             "L.NumeroRegistro ORDER BY A.NumeroAlbaran, COALESCE(L.NumeroRegistro, 0)");
    } else {
        // A candidate per note: whether one of its lines qualifies is asked by the note's key and
        // answered at the first such line, not every line joined and grouped back into notes.
        sql = QStringLiteral("SELECT A.NumeroAlbaran, A.CodigoCliente, 0, '' FROM ALBARAN A") + m_albaranes.Sql +
              QStringLiteral(" AND EXISTS (SELECT 1 FROM LALBARAN L WHERE L.NumeroAlbaran = A.NumeroAlbaran") +
              m_lineasLibres + m_suPedido.Sql + QStringLiteral(") ORDER BY A.NumeroAlbaran");
    }
    const TSqlResult candidatos = ExecuteRead(Conexion(), sql, m_albaranes.Valores + m_suPedido.Valores);
    if (!candidatos.ok) {
        MensajeAviso(QStringLiteral("¡No es posible ejecutar la sentencia SQL. Motivo: ") + candidatos.error);
        return;
    }
    // The candidates' state and lines, a list of notes per statement.
    LeerFacturados(candidatos.rows);
    QList<int> notas;
    for (const auto& c : candidatos.rows)
        notas << c[0].toInt();
    LeerLineasNotas(notas);
    const bool parcial = m_sel.PorcentajeAFacturar != 100;
    m_totalAFacturar = TImporte();
    if (parcial)
        CalcularTotalAFacturar(candidatos.rows);
    m_motor->Temporal.clear();
    m_totalFacturable = TImporte();
    // The rows in the order they are made (the first of a key wins), put in key order at the end.
    QList<TFila> filas;
    std::set<std::pair<int, QString>> clientes;
    for (const auto& c : candidatos.rows) {
        const int nota = c[0].toInt();
        const int cliente = c[1].toInt();
        if (!AlbaranFacturable(nota, cliente))
            continue;
        const QList<TLineaNota> lineas = LineasNota(nota, porPedido ? std::optional<int>(c[2].toInt()) : std::nullopt);
        if (lineas.isEmpty())
            continue;
        const QString suPedido = porPedido ? c[3].toString() : QString();
        TFila base;
        base.ControlDeshacer = kClasificacion;
        base.CodigoCliente = cliente;
        base.SuPedido = suPedido;
        base.Seleccionado = kMarca;
        base.CodigoClienteFactura = lineas.first().CodigoClienteFactura;
        if (clientes.insert({cliente, suPedido}).second) {
            TFila fila = base;
            fila.Descripcion = QStringLiteral("Cliente: %1 - %2").arg(cliente).arg(lineas.first().NombreCliente);
            filas << std::move(fila);
        }
        TImporte importe;
        for (const TLineaNota& l : lineas)
            importe += Convertido(l.Importe, l.Cambio);
        if (parcial && m_totalAFacturar < m_totalFacturable + importe)
            break;
        TFila filaNota = base;
        filaNota.NumeroAlbaran = nota;
        for (const TLineaNota& l : lineas) {
            TFila f = filaNota;
            f.Linea = l.Linea;
            f.Descripcion = TextoLinea(l.CodigoArticulo, l.Descripcion);
            f.Cantidad = l.Cantidad;
            f.Dto1 = l.Dto1;
            f.Dto2 = l.Dto2;
            f.Dto3 = l.Dto3;
            f.Precio = PrecioConvertido(l.Precio, l.Cambio);
            f.Importe = Convertido(l.Importe, l.Cambio);
            filas << std::move(f);
        }
        filaNota.Descripcion = TextoAlbaran(nota, lineas.first().Fecha, suPedido);
        filaNota.Importe = importe;
        filas << std::move(filaNota);
        m_totalFacturable += importe;
    }
    InsertarTodas(std::move(filas));
}

// ---- Marks ----

void TCalculoFacturacionLotes::Marcar(int Indice)
{
    QList<TFila>& t = Temporal();
    if (Indice < 0 || Indice >= t.size())
        return;
    const TFila fila = t[Indice];
    const QString nuevo = fila.Seleccionado == kMarca ? QString() : kMarca;
    for (TFila& f : t) {
        if (f.ControlDeshacer != fila.ControlDeshacer)
            continue;
        const bool afecta = fila.Linea != 0           ? &f == &t[Indice]
                            : fila.NumeroAlbaran != 0 ? f.NumeroAlbaran == fila.NumeroAlbaran
                                                      : f.CodigoCliente == fila.CodigoCliente;
        if (afecta)
            f.Seleccionado = nuevo;
    }
}

void TCalculoFacturacionLotes::MarcarTodo()
{
    for (TFila& f : Temporal())
        f.Seleccionado = kMarca;
}

void TCalculoFacturacionLotes::DesmarcarTodo()
{
    for (TFila& f : Temporal())
        f.Seleccionado.clear();
    m_totalFacturable = TImporte();
}

TImporte TCalculoFacturacionLotes::CalcularImporteFacturable(bool LineasVisibles)
{
    TImporte suma;
    for (const TFila& f : Temporal())
        if (f.Seleccionado == kMarca && (LineasVisibles ? f.Linea > 0 : f.NumeroAlbaran > 0 && f.Linea == 0))
            suma += f.Importe;
    m_totalFacturable = suma;
    return suma;
}

TImporte TCalculoFacturacionLotes::CalcularImporteFacturado(bool LineasVisibles) const
{
    TImporte suma;
    if (!m_motor)
        return suma;
    for (const TFila& f : m_motor->Temporal)
        if (f.NumeroFactura > 0 && (LineasVisibles ? f.Linea > 0 : f.NumeroAlbaran > 0 && f.Linea == 0))
            suma += f.Importe;
    return suma;
}

// ---- Invoices ----

// The numbers used from Desde on, a window at a time: numbering a run reads its range once
// instead of asking about each number.
bool TCalculoFacturacionLotes::ExisteFactura(int Numero, TNumerosUsados& Usados) const
{
    if (Numero >= Usados.Hasta) {
        const int desde = std::max(Numero, Usados.Hasta);
        const int hasta = desde + std::max(1000, int(m_clasificacion.size()) + 1);
        const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT NumeroFactura FROM ") +
                                                    (m_provisional ? QStringLiteral("FACTURA2") : QStringLiteral("FACTURA")) +
                                                    QStringLiteral(" WHERE NumeroFactura >= ? AND NumeroFactura < ?"),
                                                {desde, hasta});
        // A number that cannot be checked is not given.
        if (!r.ok)
            return true;
        for (const auto& f : r.rows)
            Usados.Numeros.insert(f[0].toInt());
        Usados.Hasta = hasta;
    }
    return Usados.Numeros.contains(Numero);
}

bool TCalculoFacturacionLotes::MismaFactura(const TClasificacion& a, const TClasificacion& b) const
{
    return (a.CodigoCliente == b.CodigoCliente || m_sel.CentralCompra != 0) &&
           a.CodigoDireccionEnvio == b.CodigoDireccionEnvio && a.CodigoAgente == b.CodigoAgente &&
           a.CodigoFPago == b.CodigoFPago && a.SuPedido == b.SuPedido && a.DtoComercial == b.DtoComercial &&
           a.DtoEspecial == b.DtoEspecial && a.DtoPPago == b.DtoPPago && a.RgoFinanciacion == b.RgoFinanciacion &&
           a.PorcentajeRetencionIRPF == b.PorcentajeRetencionIRPF && a.CodigoMoneda == b.CodigoMoneda &&
           a.Cambio == b.Cambio;
}

// Numbers the grouping in key order: a number already used is skipped; a row that does not
// share the previous row's key starts the next invoice.
void TCalculoFacturacionLotes::Numerar()
{
    int n = m_sel.PrimeraFactura;
    TNumerosUsados usados;
    usados.Hasta = n;
    for (int i = 0; i < m_clasificacion.size(); ++i) {
        if (i > 0 && !MismaFactura(m_clasificacion[i - 1], m_clasificacion[i]))
            ++n;
        while (ExisteFactura(n, usados))
            ++n;
        m_clasificacion[i].NumeroFactura = n;
    }
}

void TCalculoFacturacionLotes::CalcularFacturas(const TImporte& ImporteMinimo)
{
    if (!m_motor)
        return;
    m_clasificacion.clear();
    m_lineasNota.clear();
    m_cabeceras.clear();
    m_motor->OlvidarLineasLeidas();
    m_agrupacion = Agrupacion();
    // Read in place, not held as a copy: a copy alive when the invoice layer is merged into the
    // table would make that merge duplicate every classification row.
    const QList<TFila>& filas = std::as_const(Temporal());
    QList<int> notas;
    for (const TFila& f : filas)
        if (f.ControlDeshacer == kClasificacion && f.Linea > 0 && f.Seleccionado == kMarca && m_agrupacion)
            notas << f.NumeroAlbaran;
    // The notes the selection still takes, with their grouping columns and lines, in one read.
    LeerLineasNotas(notas, true);
    const std::map<int, QVector<QVariant>>& cabeceras = m_cabeceras;
    m_clasificacion.reserve(notas.size());
    // The grouping's flags, read once for the run rather than at each line.
    const bool porAlbaran = Flag(QStringLiteral("AgruparAlbaranes"), QStringLiteral("NO"));
    const bool sinDireccion = Flag(QStringLiteral("AgruparDirecciones"), QStringLiteral("SI"));
    const bool sinAgente = Flag(QStringLiteral("AgruparAgentes"), QStringLiteral("SI"));
    const bool sinFPago = Flag(QStringLiteral("AgruparFormasPago"), QStringLiteral("SI"));
    const bool porPedido = Flag(QStringLiteral("AgruparSuPedido"), QStringLiteral("NO"));
    for (const TFila& f : filas) {
        if (f.ControlDeshacer != kClasificacion || f.Linea <= 0 || f.Seleccionado != kMarca || !m_agrupacion)
            continue;
        const auto it = cabeceras.find(f.NumeroAlbaran);
        if (it == cabeceras.end())
            continue;
        const QVector<QVariant>& a = it->second;
        TClasificacion c;
        c.CodigoCliente = porAlbaran ? f.NumeroAlbaran : a[0].toInt();
        c.CodigoDireccionEnvio = sinDireccion ? QString() : a[1].toString();
        c.CodigoAgente = sinAgente ? 0 : a[2].toInt();
        c.CodigoFPago = sinFPago ? 0 : a[3].toInt();
        c.SuPedido = porPedido ? f.SuPedido : QString();
        c.CodigoMoneda = a[4].toInt();
        c.Cambio = a[5].toDouble();
        c.DtoComercial = a[6].toDouble();
        c.DtoEspecial = a[7].toDouble();
        c.DtoPPago = a[8].toDouble();
        c.RgoFinanciacion = a[9].toDouble();
        c.PorcentajeRetencionIRPF = a[10].toDouble();
        c.NumeroAlbaran = f.NumeroAlbaran;
        c.Linea = f.Linea;
        c.Importe = f.Importe;
        m_clasificacion << c;
    }
    m_clasificacion = EnOrden(
        std::move(m_clasificacion), [](const TClasificacion& x, const TClasificacion& y) { return ClaveGrupo(x) < ClaveGrupo(y); },
        0);
    Numerar();
    if (ImporteMinimo != TImporte()) {
        std::map<int, TImporte> sumas;
        for (const TClasificacion& c : m_clasificacion)
            sumas[c.NumeroFactura] += c.Importe;
        m_clasificacion.erase(std::remove_if(m_clasificacion.begin(), m_clasificacion.end(),
                                             [&](const TClasificacion& c) { return sumas[c.NumeroFactura] < ImporteMinimo; }),
                              m_clasificacion.end());
        Numerar();
    }
    CapaFacturas();
}

// The invoice layer: per invoice an invoice row, its notes (a note once per order reference)
// and their lines, in invoice, note and line order.
void TCalculoFacturacionLotes::CapaFacturas()
{
    // The grouping stays in numbering order (Clasificacion): the layer walks it in invoice order
    // through a sorted list of its rows' addresses rather than a sorted copy of every row.
    std::vector<const TClasificacion*> orden;
    orden.reserve(size_t(m_clasificacion.size()));
    for (const TClasificacion& c : std::as_const(m_clasificacion))
        orden.push_back(&c);
    std::stable_sort(orden.begin(), orden.end(), [](const TClasificacion* x, const TClasificacion* y) {
        return std::tie(x->NumeroFactura, x->NumeroAlbaran, x->Linea) < std::tie(y->NumeroFactura, y->NumeroAlbaran, y->Linea);
    });
    const bool forzar = m_facturacion->ParametroTexto(QStringLiteral("ForzarNFacturaANAlbaran")) == QLatin1String("SI");
    const bool explicita = !TSeleccionFacturacion::EsFechaElegida(m_sel.FechaFacturacion);
    // The rows are put in key order once at the end, unless an invoice row must be found while
    // the layer is built (its date follows its last note).
    const bool ultimoAlbaran = m_sel.FechaFacturacion == QLatin1String("Fecha Ultimo Albaran");
    QList<TFila> nuevas;
    const auto poner = [&](TFila&& f) {
        if (ultimoAlbaran)
            Insertar(f);
        else
            nuevas << std::move(f);
    };
    int facturaAnterior = -1, albaranAnterior = -1;
    QString pedidoAnterior;
    for (const TClasificacion* fila : orden) {
        const TClasificacion& c = *fila;
        const QList<TLineaNota> lineas = LineasNota(c.NumeroAlbaran, std::nullopt);
        if (lineas.isEmpty())
            continue;
        const int numero = forzar ? c.NumeroAlbaran : c.NumeroFactura;
        const auto linea = std::find_if(lineas.begin(), lineas.end(), [&](const TLineaNota& l) { return l.Linea == c.Linea; });
        const TLineaNota& datos = linea != lineas.end() ? *linea : lineas.first();
        TFila base;
        base.ControlDeshacer = kFacturas;
        base.NumeroFactura = numero;
        base.CodigoClienteFactura = datos.CodigoClienteFactura;
        if (numero != facturaAnterior) {
            // The invoice row leads its invoice whatever customers its notes belong to.
            TFila factura = base;
            const QDateTime fecha = explicita ? TextoAFechaHora(m_sel.FechaFacturacion) : datos.Fecha;
            // The name goes in last, as it went by `arg`: nothing in it is taken for a mark.
            factura.Descripcion = QStringLiteral("Factura: ") % QString::number(numero) % QStringLiteral(" de Fecha: ") %
                                  TextoFecha(fecha) % QStringLiteral(" Cliente: ") %
                                  QString::number(datos.CodigoClienteFactura) % QLatin1String(" - ") %
                                  datos.NombreClienteFactura;
            poner(std::move(factura));
            albaranAnterior = -1;
        }
        base.CodigoCliente = datos.CodigoCliente;
        base.NumeroAlbaran = c.NumeroAlbaran;
        if (linea != lineas.end()) {
            if (c.NumeroAlbaran != albaranAnterior || c.SuPedido != pedidoAnterior) {
                TFila nota = base;
                for (const TLineaNota& l : lineas)
                    if (l.SuPedido == c.SuPedido)
                        nota.Importe += Convertido(l.Importe, l.Cambio);
                nota.Descripcion = TextoAlbaran(c.NumeroAlbaran, datos.Fecha, c.SuPedido);
                poner(std::move(nota));
            }
            TFila f = base;
            f.Linea = c.Linea;
            f.Descripcion = TextoLinea(datos.CodigoArticulo, datos.Descripcion);
            f.Cantidad = datos.Cantidad;
            f.Dto1 = datos.Dto1;
            f.Dto2 = datos.Dto2;
            f.Dto3 = datos.Dto3;
            f.Precio = PrecioConvertido(datos.Precio, datos.Cambio);
            f.Importe = Convertido(datos.Importe, datos.Cambio);
            poner(std::move(f));
        }
        if (ultimoAlbaran) {
            TFila clave;
            clave.ControlDeshacer = kFacturas;
            clave.NumeroFactura = numero;
            const int i = Buscar(clave);
            if (i >= 0) {
                TFila& factura = Temporal()[i];
                const QString fechaTexto = factura.Descripcion.section(QStringLiteral("de Fecha: "), 1).section(QLatin1Char(' '), 0, 0);
                const QDate actual = QDate::fromString(fechaTexto, QStringLiteral("dd/MM/yyyy"));
                if (datos.Fecha.date() > actual)
                    factura.Descripcion.replace(QStringLiteral("de Fecha: ") + fechaTexto,
                                                QStringLiteral("de Fecha: ") + TextoFecha(datos.Fecha));
            }
        }
        facturaAnterior = numero;
        albaranAnterior = c.NumeroAlbaran;
        pedidoAnterior = c.SuPedido;
    }
    if (!nuevas.isEmpty())
        InsertarTodas(std::move(nuevas));
}

void TCalculoFacturacionLotes::PrepararFacturas()
{
    if (!m_motor)
        return;
    m_motor->EmpresaContable = m_sel.EmpresaContable;
    m_motor->FechaFacturacion = m_sel.FechaFacturacion;
    m_motor->HoraFacturacion = m_sel.HoraFacturacion;
    m_motor->FechaInicioPeriodo = m_sel.FechaInicioPeriodo;
    m_motor->FechaFinalPeriodo = m_sel.FechaFinalPeriodo;
    m_motor->PrepararFacturas();
}

void TCalculoFacturacionLotes::Deshacer()
{
    BorrarPrevisualizacion();
    if (m_motor)
        m_motor->OlvidarLineasLeidas();
    QList<TFila>& t = Temporal();
    t.erase(std::remove_if(t.begin(), t.end(), [](const TFila& f) { return f.NumeroFactura > 0; }), t.end());
    m_clasificacion.clear();
}

QList<int> TCalculoFacturacionLotes::NumerosFactura() const
{
    QList<int> numeros;
    if (!m_motor)
        return numeros;
    for (const TFila& f : m_motor->Temporal)
        if (f.ControlDeshacer == kFacturas && f.NumeroAlbaran == 0 && f.NumeroFactura > 0)
            numeros << f.NumeroFactura;
    return numeros;
}

bool TCalculoFacturacionLotes::EscribirPrevisualizacion(TOpcionesListadoFacturas& Opciones, QString& Error)
{
    BorrarPrevisualizacion();
    Error.clear();
    TXOQDatabase* base = SesionDatos() ? SesionDatos()->DatabaseGeneral : nullptr;
    if (!m_motor || !base) {
        Error = QStringLiteral("¡No hay facturas preparadas que previsualizar!");
        return false;
    }
    TSqlConnection& general = base->Conexion();
    auto tablas = std::make_unique<TTablasListado>();
    const QString propietario = QStringLiteral("fFACTFAC2");
    const QString facturas = tablas->Crear(general, propietario, QStringLiteral("TMPFactura"),
                                           DeclaracionComo(Conexion(), QStringLiteral("FACTURA"), 0));
    const QString lineas = tablas->Crear(general, propietario, QStringLiteral("TMPLAlbaran"),
                                         DeclaracionComo(Conexion(), QStringLiteral("LALBARAN"), 1));
    if (facturas.isEmpty() || lineas.isEmpty()) {
        Error = QStringLiteral("¡No se han podido crear las tablas de la previsualización!");
        return false;
    }
    const QStringList columnasFactura = NombresColumnas(general, facturas);
    const QStringList columnasLinea = NombresColumnas(general, lineas);
    // The preparation holds only the line columns it totals with: the copies shown take the
    // rest from the lines' rows, read a list of notes at a time.
    std::map<std::pair<int, int>, QVariantMap> filas = FilasLineasPreparadas(Error);
    bool ok = Error.isEmpty() && general.BeginTransaction();
    for (auto it = m_motor->TMPFactura.cbegin(); ok && it != m_motor->TMPFactura.cend(); ++it) {
        // An invoice refused at preparation will not be written: it is not shown either.
        if (!it->second.Error.isEmpty())
            continue;
        QVariantMap cabecera = it->second.Campos.Mapa();
        cabecera.insert(QStringLiteral("NumeroFactura"), it->first);
        ok = InsertarComo(general, facturas, columnasFactura, cabecera, Error);
        for (const TfFACTFAC3::TLineaPreparada& l : it->second.Lineas) {
            if (!ok)
                break;
            // The line as it is now, with what the preparation gave its copy.
            QVariantMap linea = filas[{l.NumeroAlbaran, l.Linea}];
            linea.insert(l.Fila());
            linea.insert(QStringLiteral("NumeroFactura"), it->first);
            ok = InsertarComo(general, lineas, columnasLinea, linea, Error);
        }
    }
    if (!ok || !general.Commit()) {
        if (general.InTransaction())
            general.Rollback();
        Error = QStringLiteral("¡No se han podido escribir las facturas de la previsualización! Motivo: ") + Error;
        return false; // the tables go with `tablas`
    }
    m_previsualizacion = std::move(tablas);
    m_tablasPrevisualizacion = {base->DatabaseName() + QLatin1Char('.') + facturas,
                                base->DatabaseName() + QLatin1Char('.') + lineas};
    for (const QString& t : m_tablasPrevisualizacion)
        AutorizarTablaListadoFacturas(t);
    Opciones = {};
    Opciones.Previsualizar = true;
    Opciones.TablaFactura = m_tablasPrevisualizacion[0];
    Opciones.TablaLAlbaran = m_tablasPrevisualizacion[1];
    return true;
}

std::map<std::pair<int, int>, QVariantMap> TCalculoFacturacionLotes::FilasLineasPreparadas(QString& Error) const
{
    std::map<std::pair<int, int>, QVariantMap> filas;
    QList<int> notas;
    for (const auto& [numero, factura] : m_motor->TMPFactura)
        for (const TfFACTFAC3::TLineaPreparada& l : factura.Lineas)
            notas << l.NumeroAlbaran;
    std::sort(notas.begin(), notas.end());
    notas.erase(std::unique(notas.begin(), notas.end()), notas.end());
    for (const QVariantList& trozo : TrozosLista(notas)) {
        const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroAlbaran IN (") +
                                                    MarcadoresLista(int(trozo.size())) + QLatin1Char(')'),
                                                trozo);
        if (!r.ok) {
            Error = r.error;
            return {};
        }
        for (QVariantMap& f : FilasAMapas(r)) {
            const std::pair<int, int> clave{Campo(f, QStringLiteral("NumeroAlbaran")).toInt(), Campo(f, QStringLiteral("Linea")).toInt()};
            filas[clave] = std::move(f);
        }
    }
    return filas;
}

void TCalculoFacturacionLotes::BorrarPrevisualizacion()
{
    for (const QString& t : m_tablasPrevisualizacion)
        RetirarTablaListadoFacturas(t);
    m_tablasPrevisualizacion.clear();
    m_previsualizacion.reset();
}
