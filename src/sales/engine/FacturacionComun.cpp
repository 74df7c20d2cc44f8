/*
 * Gathers what invoicing shares: field access without regard to case, header values stored by
 * place, result rows turned into maps, column lists and inserts built from them, and the lock for
 * one invoicing workstation at a time. FilasAMapas gives upper-case keys, the form in which Campo,
 * PonerCampo and InsertarFilaResultado look fields up. TBloqueoFacturacion works through a take
 * and a release function, and TomarBloqueoPrograma and LiberarBloqueoPrograma have the shape of
 * such a pair over ModuloDatos.
 */
#include "sales/engine/FacturacionComun.h"

#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTypedRows.h"
#include "tax/services/TMDTicketBAI.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

QVariant Campo(const QVariantMap& Fila, const QString& Nombre)
{
    return Fila.value(Nombre.toUpper());
}

void PonerCampo(QVariantMap& Fila, const QString& Nombre, const QVariant& Valor)
{
    Fila.insert(Nombre.toUpper(), Valor);
}

// The table belongs to the thread, so no locking is needed. The result refers to an entry that a
// later call may convert again or clear, so a caller that keeps the key must copy it.
const QString& ClaveCampo(const char* Nombre)
{
    // The name as it was converted, beside its key: checked byte for byte, which costs a small
    // part of comparing the key without regard to case.
    struct TClave
    {
        QByteArray Nombre;
        QString Clave;
    };
    thread_local std::unordered_map<const char*, TClave> claves;
    // Names live at a few addresses (the code's texts): a caller's passing buffers cannot grow
    // the table without bound.
    if (claves.size() > 4096 && !claves.count(Nombre))
        claves.clear();
    // An address not seen before creates an entry here whose null Clave forces the conversion
    // below.
    TClave& clave = claves[Nombre];
    // A text at an address once used by another name (a buffer) is converted again.
    if (clave.Clave.isNull() || std::strcmp(clave.Nombre.constData(), Nombre) != 0) {
        clave.Nombre = QByteArray(Nombre);
        clave.Clave = QString::fromLatin1(Nombre).toUpper();
    }
    return clave.Clave;
}

// Names are only appended, so a place once given stays valid for every value list that uses it; a
// repeated name returns its first place.
int TCamposFactura::TNombres::Anadir(const QString& Clave)
{
    const auto it = m_lugares.constFind(Clave);
    if (it != m_lugares.constEnd())
        return it.value();
    m_nombres.append(Clave);
    m_lugares.insert(Clave, int(m_nombres.size()) - 1);
    return int(m_nombres.size()) - 1;
}

QVariant TCamposFactura::value(const QString& Clave) const
{
    const QVariant* v = m_nombres ? En(m_nombres->Lugar(Clave)) : nullptr;
    return v ? *v : QVariant();
}

void TCamposFactura::insert(const QString& Clave, const QVariant& Valor)
{
    if (!m_nombres)
        m_nombres = std::make_shared<TNombres>();
    // With five names known and this one at place 2, an empty header grows to five values but only
    // place 2 is flagged and counted. The flag tells a field that was never set from one set to a
    // null value, and setting a field again does not raise the count.
    const int lugar = m_nombres->Anadir(Clave);
    if (lugar >= m_valores.size()) {
        // Room for every name the run has: the next headers' values fall in place.
        m_valores.resize(m_nombres->Cuantos());
        m_puesto.resize(m_nombres->Cuantos());
    }
    m_valores[lugar] = Valor;
    if (!m_puesto[lugar]) {
        m_puesto[lugar] = true;
        ++m_puestos;
    }
}

const QVariant* TCamposFactura::En(int Lugar) const
{
    // A place may belong to a name added after this header last grew, so the size is checked as
    // well as the flag. The pointer leads into the value list and is good only until the next
    // insert.
    return Lugar >= 0 && Lugar < m_puesto.size() && m_puesto[Lugar] ? &m_valores[Lugar] : nullptr;
}

QVariantMap TCamposFactura::Mapa() const
{
    QVariantMap m;
    for (int i = 0; i < m_puesto.size(); ++i)
        if (m_puesto[i])
            m.insert(m_nombres->Nombre(i), m_valores[i]);
    return m;
}

// A local date-time from its fields, the last few made kept: building one looks the time zone
// up (a file check each time), and a run's notes mostly share their dates and times.
QDateTime FechaHoraLocal(const QDate& Fecha, const QTime& Hora)
{
    struct THecha
    {
        bool Hecha = false;
        QDate Fecha;
        QTime Hora;
        QDateTime Valor;
    };
    thread_local std::array<THecha, 4> hechas;
    thread_local size_t siguiente = 0;
    for (const THecha& h : hechas)
        if (h.Hecha && h.Fecha == Fecha && h.Hora == Hora)
            return h.Valor;
    // The four slots are filled in rotation, so a fifth distinct date and time replaces the one
    // made first, even if that one was just used. Hecha keeps an unfilled slot from matching a
    // null date and time.
    THecha& h = hechas[siguiente];
    siguiente = (siguiente + 1) % hechas.size();
    h = {true, Fecha, Hora, QDateTime(Fecha, Hora)};
    return h.Valor;
}

namespace
{
// A row's columns (name, place) in the maps' key order. Stable: of a name given twice the later
// column comes last, and its value stays.
void OrdenarPorNombre(QList<std::pair<QString, int>>& Orden)
{
    std::stable_sort(Orden.begin(), Orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}
} // namespace

TFilasResultado::TFilasResultado(const TSqlResult& Resultado, bool Mayusculas) : m_resultado(Resultado)
{
    for (int i = 0; i < Resultado.columns.size(); ++i)
        m_orden.append({Mayusculas ? Resultado.columns[i].name.toUpper() : Resultado.columns[i].name, i});
    OrdenarPorNombre(m_orden);
}

QVariantMap TFilasResultado::operator()(int Fila) const
{
    QVariantMap m;
    const QVector<QVariant>& valores = m_resultado.rows[Fila];
    // The names come in ascending order, so the end is always the right hint and no search is
    // needed. Columns B, A, B are visited as A, first B, second B, and the second B's value
    // remains. A row shorter than the column list simply lacks the last fields.
    for (const auto& [nombre, i] : m_orden)
        if (i < valores.size())
            m.insert(m.cend(), nombre, valores[i]);
    return m;
}

QVariantMap TFilasTipadas::operator()(const TSqlTypedRow& Fila)
{
    // The order is worked out from the first row and reused, so one object serves the rows of a
    // single statement. Without m_tomadas all columns are taken; with it, only names that match
    // exactly, case included.
    if (!m_colocadas) {
        m_colocadas = true;
        for (int i = 0; i < Fila.ColumnCount(); ++i)
            if (const QString nombre = Fila.Column(i).name; !m_tomadas || m_tomadas->contains(nombre))
                m_orden.append({nombre, i});
        OrdenarPorNombre(m_orden);
    }
    QVariantMap m;
    for (const auto& [nombre, i] : m_orden)
        m.insert(m.cend(), nombre, Fila.Value(i));
    return m;
}

QList<QVariantMap> FilasAMapas(const TSqlResult& Resultado)
{
    const TFilasResultado fila(Resultado, true);
    QList<QVariantMap> filas;
    filas.reserve(Resultado.rows.size());
    for (int i = 0; i < Resultado.rows.size(); ++i)
        filas << fila(i);
    return filas;
}

QStringList ColumnasDeTabla(TSqlConnection& Conexion, const QString& Tabla)
{
    // The table name is one of the program's own, never outside input.
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" WHERE 1 = 0"));
    QStringList columnas;
    if (r.ok)
        for (const TSqlColumn& c : r.columns)
            columnas << c.name;
    return columnas;
}

// Keeps the table's order, not that of Usadas: columns Codigo, Nombre, Notas with Nombre and
// Codigo used give "Codigo, Nombre". If nothing matches, or the key is not among the matches, the
// whole row is read through "*", so the caller does not miss its key. Names are compared with
// case.
QString ColumnasDeLectura(const QStringList& Columnas, const QStringList& Usadas, const QString& Clave)
{
    QStringList lista;
    for (const QString& c : Columnas)
        if (Usadas.contains(c))
            lista << c;
    if (lista.isEmpty() || (!Clave.isEmpty() && !lista.contains(Clave)))
        return QStringLiteral("*");
    return lista.join(QStringLiteral(", "));
}

QList<TColumnaLista> ColumnasListaDeTabla(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Nombres)
{
    QHash<QString, QString> tipos;
    for (const TSqlColumnInfo& c : Conexion.Catalogue().Columns(Tabla))
        tipos.insert(c.name.toUpper(), c.type);
    QList<TColumnaLista> columnas;
    for (const QString& n : Nombres) {
        // The order of the tests counts: "bigint" also contains "int" and must be recognised
        // first, while "smallint" falls to integer. The type texts are compared in lower case. A
        // column the catalogue does not list has an empty type and travels as text.
        const QString tipo = tipos.value(n.toUpper());
        // Integers of any width travel as integers, and a bigint as one; every number with
        // decimals as a double, as a statement of its own binds it.
        const QString elemento = tipo == QLatin1String("bigint")   ? QStringLiteral("bigint")
                                 : tipo.contains(QLatin1String("int")) ? QStringLiteral("integer")
                                 : tipo.contains(QLatin1String("float")) || tipo.contains(QLatin1String("double")) ||
                                         tipo.contains(QLatin1String("real")) || tipo.contains(QLatin1String("decimal")) ||
                                         tipo.contains(QLatin1String("numeric")) || tipo.contains(QLatin1String("money"))
                                     ? QStringLiteral("float8")
                                 : tipo.contains(QLatin1String("date")) || tipo.contains(QLatin1String("time"))
                                     ? QStringLiteral("timestamp")
                                 : tipo == QLatin1String("bit") || tipo.startsWith(QLatin1String("bool"))
                                     ? QStringLiteral("boolean")
                                     : QStringLiteral("text");
        columnas << TColumnaLista{n, elemento};
    }
    return columnas;
}

QString InsertarFila(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Columnas,
                     const QVariantMap& Fila)
{
    const TSqlResult r = InsertarFilaResultado(Conexion, Tabla, Columnas, Fila);
    // An empty string means success, so a failure without a message is given one.
    return r.ok ? QString() : (r.error.isEmpty() ? QStringLiteral("Error") : r.error);
}

TSqlResult InsertarFilaResultado(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Columnas,
                                 const QVariantMap& Fila)
{
    QStringList nombres, marcas;
    QVariantList valores;
    for (const QString& c : Columnas) {
        const auto it = Fila.constFind(c.toUpper());
        // Missing and null fields are left out of the statement, so the table's own defaults apply
        // to them. For columns Codigo and Nombre and a row with CODIGO 7 and a null NOMBRE, only
        // Codigo is named and 7 bound. The three lists grow together, which keeps marks and values
        // paired.
        if (it == Fila.constEnd() || it->isNull())
            continue;
        nombres << c;
        marcas << QStringLiteral("?");
        valores << *it;
    }
    return Conexion.Execute(QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") +
                                nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                            valores);
}

bool SerieFacturaEncadenada(const QString& FuncionSerie)
{
    return TFuncionSerie::DeNombre(FuncionSerie).Encadenada();
}

TBloqueoFacturacion::~TBloqueoFacturacion()
{
    // Releases only what this object took. When the program already held the lock, m_tomado is
    // false and the earlier holder keeps it.
    if (m_tomado && m_liberar)
        m_liberar();
}

// Tries at least once, even with a wait of 0, then about every 50 ms until the time is up. Every
// std::exception counts as a lock not obtained and is retried, and the last one's text goes into
// the message. An empty result means that invoicing may go on, with the lock taken here or already
// held.
QString TBloqueoFacturacion::Tomar(int EsperaMs)
{
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        try {
            m_tomado = m_tomar(QStringLiteral("Facturación"));
            return {};
        } catch (const std::exception& e) {
            if (reloj.elapsed() >= EsperaMs)
                return QStringLiteral("Error: Otro puesto de trabajo está facturando; inténtelo de nuevo más tarde. "
                                      "Motivo: ") +
                       QString::fromUtf8(e.what());
        }
        QThread::msleep(50);
    }
}

bool TomarBloqueoPrograma(const QString& Funcion)
{
    if (!ModuloDatos)
        throw std::runtime_error("No se puede bloquear la facturación sin el módulo de datos.");
    // False is not a failure: the program's lock is already on, and the caller must not release
    // it. Failures arrive as exceptions, which Tomar turns into its retries.
    if (ModuloDatos->LockTableActivo())
        return false;
    ModuloDatos->LockTableON(Funcion);
    return true;
}

void LiberarBloqueoPrograma()
{
    if (ModuloDatos)
        ModuloDatos->LockTableOFF();
}
