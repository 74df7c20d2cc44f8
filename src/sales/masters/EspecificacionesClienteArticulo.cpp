#include "sales/masters/EspecificacionesClienteArticulo.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"

#include <QRegularExpression>
#include <cmath>

namespace
{
const QStringList kTextos{QStringLiteral("Descripcion"),       QStringLiteral("CodigoAlternativo"),
                          QStringLiteral("DescripcionAmpliada"), QStringLiteral("CuentaVentas"),
                          QStringLiteral("NumeroPlano"),       QStringLiteral("Version"),
                          QStringLiteral("EmitirCertificadoCalidad")};
const QStringList kSINO{QStringLiteral("RangosPorLoteOptimo"), QStringLiteral("EsPrecioNeto")};

bool EsNumero(const QString& c) { return kCamposNumericosEspecificacion.contains(c); }

// "the pair's CLIEARTI row deviates" over alias E, leaving out the column Excepto.
QString CondicionEspecificacion(const QString& Excepto = {})
{
    QStringList c;
    for (const QString& t : kTextos + kSINO)
        if (t != QLatin1String("EmitirCertificadoCalidad") && t != Excepto)
            c << QStringLiteral("COALESCE(E.%1, '') <> ''").arg(t);
    for (const QString& n : kCamposNumericosEspecificacion)
        if (n != Excepto)
            c << QStringLiteral("COALESCE(E.%1, 0) <> 0").arg(n);
    return c.join(QStringLiteral(" OR "));
}
} // namespace

QString AbreviarNombreCampo(const QString& Campo)
{
    static const QRegularExpression palabra(QStringLiteral("[A-Z][^A-Z0-9]*|[0-9]+|[^A-Z0-9]+"));
    QStringList palabras;
    for (auto it = palabra.globalMatch(Campo); it.hasNext();)
        palabras << it.next().captured(0);
    if (palabras.size() <= 1 || Campo.front().isDigit())
        return Campo;
    QString r;
    for (int i = 0; i + 1 < palabras.size(); ++i)
        if (palabras[i].front().isUpper())
            r += palabras[i].front() + QStringLiteral(".");
    return r + palabras.last();
}

const QList<QPair<QString, QString>>& ColumnasTrabajoClienteArticulo()
{
    static const QList<QPair<QString, QString>> columnas = [] {
        QList<QPair<QString, QString>> c{{QStringLiteral("Codigo"), QStringLiteral("varchar(30)")}};
        const auto tipo = [](const QString& n) {
            if (EsNumero(n))
                return QStringLiteral("float");
            if (n == QLatin1String("DescripcionAmpliada"))
                return QStringLiteral("text");
            return QStringLiteral("varchar(40)");
        };
        for (const QString& n : kTextos + kCamposNumericosEspecificacion + kSINO)
            c.append({n, tipo(n)});
        c.append({QStringLiteral("HayEspecificacion"), QStringLiteral("varchar(2)")});
        c.append({QStringLiteral("HayEspecificacionRango"), QStringLiteral("varchar(2)")});
        c.append({QStringLiteral("NombreCliente"), QStringLiteral("varchar(100)")});
        for (const QString& n : kTextos + kCamposNumericosEspecificacion + kSINO)
            c.append({QStringLiteral("ART") + n, tipo(n)});
        return c;
    }();
    return columnas;
}

const QStringList& CamposEditablesClienteArticulo()
{
    static const QStringList campos = kTextos + kCamposNumericosEspecificacion + kSINO;
    return campos;
}

TRejillaEspecificaciones::TRejillaEspecificaciones(TSqlConnection& Empresa, TSqlConnection& General,
                                                   const QString& Tabla,
                                                   const QList<QPair<QString, QString>>& Columnas)
    : m_empresa(Empresa), m_general(General), m_tabla(Tabla), m_columnas(Columnas)
{
}

QString TRejillaEspecificaciones::TablaEmpresa(const QString& Tabla) const
{
    return m_empresa.DatabaseName() + QStringLiteral(".dbo.") + Tabla;
}

bool TRejillaEspecificaciones::CrearTabla()
{
    EliminarTabla();
    TSqlTableDefinition def;
    def.name = m_tabla;
    for (const auto& [nombre, tipo] : m_columnas)
        def.columns.append(TSqlColumnInfo::FromText(nombre, tipo));
    def.primaryKey = {QStringLiteral("Codigo")};
    std::unique_ptr<TSqlCatalogue> catalogo = TSqlCatalogue::Create(m_general);
    return catalogo->CreateTable(def, &Error);
}

void TRejillaEspecificaciones::EliminarTabla()
{
    std::unique_ptr<TSqlCatalogue> catalogo = TSqlCatalogue::Create(m_general);
    if (catalogo->TableExists(m_tabla))
        m_general.Execute(QStringLiteral("DROP TABLE ") + m_tabla);
}

bool TRejillaEspecificaciones::Vaciar()
{
    const TSqlResult r = m_general.Execute(QStringLiteral("DELETE FROM ") + m_tabla);
    Error = r.error;
    return r.ok;
}

int TRejillaEspecificaciones::Filas() const
{
    const TSqlResult n = m_general.Execute(QStringLiteral("SELECT COUNT(*) FROM ") + m_tabla);
    return n.ok && !n.rows.isEmpty() ? n.rows[0][0].toInt() : -1;
}

QVariantMap TRejillaEspecificaciones::Fila(const QString& Codigo) const
{
    QVariantMap fila;
    const TSqlResult r =
        m_general.Execute(QStringLiteral("SELECT * FROM ") + m_tabla + QStringLiteral(" WHERE Codigo = ?"), {Codigo});
    if (!r.ok || r.rows.isEmpty())
        return fila;
    for (int i = 0; i < r.columns.size(); ++i)
        for (const auto& [nombre, tipo] : m_columnas)
            if (nombre.compare(r.columns[i].name, Qt::CaseInsensitive) == 0)
                fila.insert(nombre, r.rows[0][i]);
    return fila;
}

QStringList TRejillaEspecificaciones::Codigos() const
{
    QStringList codigos;
    const TSqlResult r = m_general.Execute(QStringLiteral("SELECT Codigo FROM ") + m_tabla +
                                           QStringLiteral(" ORDER BY Codigo"));
    for (const QVariantList& f : r.rows)
        codigos << f[0].toString();
    return codigos;
}

bool TRejillaEspecificaciones::ActualizarFila(const QString& CodigoFila, const QVariantMap& v)
{
    UltimaFila = v;
    if (!EscribirFilaTrabajo)
        return true;
    QStringList sets;
    QVariantList valores;
    for (auto it = v.constBegin(); it != v.constEnd(); ++it)
        for (const auto& [nombre, tipo] : m_columnas)
            if (nombre == it.key() && nombre != QLatin1String("Codigo")) {
                sets << it.key() + QStringLiteral(" = ?");
                valores << it.value();
            }
    valores << CodigoFila;
    return sets.isEmpty() ||
           m_general.Execute(QStringLiteral("UPDATE ") + m_tabla + QStringLiteral(" SET ") +
                                 sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Codigo = ?"),
                             valores).ok;
}

QVector<TRejillaEspecificaciones::TFilaTrabajo> TRejillaEspecificaciones::FilasTrabajo(const QStringList& Columnas) const
{
    QVector<TFilaTrabajo> filas;
    QStringList leidas{QStringLiteral("Codigo")};
    for (const auto& [nombre, tipo] : m_columnas)
        if (Columnas.contains(nombre))
            leidas << nombre;
    const TSqlResult r = m_general.Execute(QStringLiteral("SELECT ") +
                                           (Columnas.isEmpty() ? QStringLiteral("*") : leidas.join(QStringLiteral(", "))) +
                                           QStringLiteral(" FROM ") + m_tabla + QStringLiteral(" ORDER BY Codigo"));
    if (!r.ok)
        return filas;
    // Each result column by its defined name.
    QVector<QPair<int, QString>> columnas;
    for (int i = 0; i < r.columns.size(); ++i)
        for (const auto& [nombre, tipo] : m_columnas)
            if (nombre.compare(r.columns[i].name, Qt::CaseInsensitive) == 0)
                columnas.append({i, nombre});
    filas.reserve(r.rows.size());
    for (const QVector<QVariant>& f : r.rows) {
        TFilaTrabajo fila;
        for (const auto& [i, nombre] : columnas)
            fila.Valores.insert(nombre, f[i]);
        fila.Codigo = fila.Valores.value(QStringLiteral("Codigo")).toString();
        filas.append(fila);
    }
    return filas;
}

bool TRejillaEspecificaciones::GrabarFila(const QString& CodigoFila, const QVariantMap& Valores)
{
    return GrabarFilas({TFilaTrabajo{CodigoFila, Valores}});
}

QVector<QStringList> TRejillaEspecificaciones::Tramos(const QVector<TFilaTrabajo>& Filas)
{
    QVector<QStringList> tramos;
    for (int i = 0; i < Filas.size(); ++i) {
        if (i % kValoresPorLista == 0)
            tramos.append(QStringList());
        tramos.last() << Filas[i].Codigo;
    }
    return tramos;
}

bool TRejillaEspecificaciones::ActualizarFilas(const QVector<TFilaTrabajo>& Filas)
{
    if (Filas.isEmpty())
        return true;
    UltimaFila = Filas.last().Valores;
    if (!EscribirFilaTrabajo)
        return true;
    // The rows that set the same columns go together in one bound list.
    QMap<QStringList, TFilasLista> grupos;
    for (const TFilaTrabajo& f : Filas) {
        QStringList columnas;
        QVariantList valores{f.Codigo};
        for (const auto& [nombre, tipo] : m_columnas)
            if (nombre != QLatin1String("Codigo") && f.Valores.contains(nombre)) {
                columnas << nombre;
                valores << f.Valores.value(nombre);
            }
        if (!columnas.isEmpty())
            grupos[columnas].append(valores);
    }
    for (auto g = grupos.constBegin(); g != grupos.constEnd(); ++g) {
        QList<TColumnaLista> columnas;
        for (const QString& nombre : g.key())
            columnas.append({nombre, TipoLista(nombre)});
        if (!ActualizarDesdeLista(m_general, m_tabla, {{QStringLiteral("Codigo"), QStringLiteral("text")}}, columnas,
                                  g.value(), &Error))
            return false;
    }
    return true;
}

QStringList TRejillaEspecificaciones::AsignarValorColumna(const QString& Campo, const QVariant& Valor)
{
    if (!CamposEditables().contains(Campo))
        return Codigos();
    // A caller's transaction cannot be undone in part, so it gets the row-by-row writing.
    if (m_empresa.InTransaction() || m_general.InTransaction())
        return AsignarFilaAFila(Campo, Valor);
    switch (GrabarColumna(Campo, Valor)) {
    case TColumna::Grabada:
        return {};
    case TColumna::NoConfirmada:
        return Codigos();
    case TColumna::Rechazada:
        break;
    }
    // Some row cannot take the value: nothing was kept, and the rows go again one by one so
    // that only those are left out.
    return AsignarFilaAFila(Campo, Valor);
}

TRejillaEspecificaciones::TColumna TRejillaEspecificaciones::GrabarColumna(const QString& Campo, const QVariant& Valor)
{
    // What writing a row reads of it: the columns the user edits and whether it has ranges.
    QVector<TFilaTrabajo> filas = FilasTrabajo(CamposEditables() + QStringList{QStringLiteral("HayEspecificacionRango")});
    for (TFilaTrabajo& f : filas)
        f.Valores.insert(Campo, Valor);
    return EnTransaccionColumna([&] { return GrabarFilas(filas); });
}

TRejillaEspecificaciones::TColumna TRejillaEspecificaciones::EnTransaccionColumna(const std::function<bool()>& Grabar)
{
    if (!m_empresa.BeginTransaction())
        return TColumna::Rechazada;
    if (!m_general.BeginTransaction()) {
        m_empresa.Rollback();
        return TColumna::Rechazada;
    }
    bool grabadas = false;
    {
        TStatementFailureScope empresa(m_empresa, TStatementFailure::WholeTransaction);
        TStatementFailureScope general(m_general, TStatementFailure::WholeTransaction);
        grabadas = Grabar();
    }
    if (!grabadas) {
        m_empresa.Rollback();
        m_general.Rollback();
        return TColumna::Rechazada;
    }
    // The specifications first: a working table left behind is only a stale view of them.
    if (!m_empresa.Commit()) {
        m_empresa.Rollback();
        m_general.Rollback();
        return TColumna::NoConfirmada;
    }
    if (!m_general.Commit())
        m_general.Rollback();
    return TColumna::Grabada;
}

QString TRejillaEspecificaciones::TipoLista(const QString& Columna) const
{
    for (const auto& [nombre, tipo] : m_columnas)
        if (nombre == Columna)
            return tipo == QLatin1String("float") ? QStringLiteral("float8") : QStringLiteral("text");
    return QStringLiteral("text");
}

QStringList TRejillaEspecificaciones::AsignarFilaAFila(const QString& Campo, const QVariant& Valor)
{
    QStringList fallidas;
    // One transaction per database for the whole column (a commit per row costs a disk sync
    // each); every row under its own savepoint, so that a row that fails is undone alone and
    // the command goes on.
    const bool propiaEmpresa = !m_empresa.InTransaction() && m_empresa.BeginTransaction();
    const bool propiaGeneral = !m_general.InTransaction() && m_general.BeginTransaction();
    for (const QString& codigo : Codigos()) {
        QVariantMap fila = Fila(codigo);
        fila.insert(Campo, Valor);
        if (!EnPuntoGuardado(m_empresa, QStringLiteral("tv_fila_columna"), [&] { return GrabarFila(codigo, fila); }))
            fallidas << codigo;
    }
    if (propiaGeneral && !m_general.Commit())
        m_general.Rollback();
    if (propiaEmpresa && !m_empresa.Commit()) {
        m_empresa.Rollback();
        return Codigos();
    }
    return fallidas;
}

TEspecificacionesClienteArticulo::TEspecificacionesClienteArticulo(TSqlConnection& Empresa,
                                                                   TSqlConnection& General,
                                                                   const QString& Tabla)
    : TRejillaEspecificaciones(Empresa, General, Tabla, ColumnasTrabajoClienteArticulo())
{
}

const QStringList& TEspecificacionesClienteArticulo::CamposEditables() const
{
    return CamposEditablesClienteArticulo();
}

// One row per article (or customer) with the pair's CLIEARTI row, its price-list row and the
// count of its range lines joined in, instead of one sub-select per column and row.
QString TEspecificacionesClienteArticulo::SentenciaCarga() const
{
    QStringList destino, origen;
    for (const auto& [nombre, tipo] : ColumnasTrabajoClienteArticulo())
        destino << nombre;
    origen << (ModoArticulo ? QStringLiteral("CAST(C.Codigo AS VARCHAR(30))") : QStringLiteral("A.Codigo"));
    for (const QString& t : kTextos)
        origen << QStringLiteral("CASE WHEN COALESCE(E.%1, '') <> '' THEN E.%1 ELSE A.%1 END").arg(t);
    for (const QString& n : kCamposNumericosEspecificacion) {
        const QString articulo = n == QLatin1String("PrecioVenta") ? QStringLiteral("COALESCE(T.Precio, 0)")
                                                                   : QStringLiteral("COALESCE(A.%1, 0)").arg(n);
        origen << QStringLiteral("CASE WHEN COALESCE(E.%1, 0) <> 0 THEN E.%1 ELSE %2 END").arg(n, articulo);
    }
    for (const QString& s : kSINO)
        origen << QStringLiteral("CASE WHEN COALESCE(E.%1, '') <> '' THEN E.%1 ELSE 'NO' END").arg(s);
    origen << QStringLiteral("CASE WHEN %1 THEN 'SI' ELSE 'NO' END").arg(CondicionEspecificacion());
    origen << QStringLiteral("CASE WHEN COALESCE(R.N, 0) > 0 THEN 'SI' ELSE 'NO' END");
    // The customer shown by name and code, as the article-mode grid lists them.
    origen << (ModoArticulo ? QStringLiteral("COALESCE(C.Nombre, '') || ' (' || CAST(C.Codigo AS VARCHAR(30)) || ')'")
                            : QStringLiteral("''"));
    for (const QString& t : kTextos)
        origen << QStringLiteral("A.") + t;
    for (const QString& n : kCamposNumericosEspecificacion)
        origen << (n == QLatin1String("PrecioVenta") ? QStringLiteral("COALESCE(T.Precio, 0)")
                                                    : QStringLiteral("COALESCE(A.%1, 0)").arg(n));
    origen << QStringLiteral("'NO'") << QStringLiteral("'NO'");
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 ")
                      .arg(m_tabla, destino.join(QStringLiteral(", ")),
                           origen.join(QStringLiteral(", ")));
    if (!ModoArticulo)
        sql += QStringLiteral(
            "FROM %1 A "
            "LEFT OUTER JOIN %2 T ON T.CodigoArticulo = A.Codigo AND "
            "T.NumeroTarifa = (SELECT Tarifa FROM %3 WHERE Codigo = ?) "
            "LEFT OUTER JOIN %4 E ON E.CodigoArticulo = A.Codigo AND E.CodigoCliente = ? "
            "LEFT OUTER JOIN (SELECT CodigoArticulo AS Clave, COUNT(*) AS N FROM %5 "
            "WHERE CodigoCliente = ? GROUP BY CodigoArticulo) R ON R.Clave = A.Codigo "
            "ORDER BY A.Codigo");
    else
        sql += QStringLiteral(
            "FROM %3 C "
            "INNER JOIN %1 A ON A.Codigo = ? "
            "LEFT OUTER JOIN %2 T ON T.CodigoArticulo = A.Codigo AND T.NumeroTarifa = C.Tarifa "
            "LEFT OUTER JOIN %4 E ON E.CodigoCliente = C.Codigo AND E.CodigoArticulo = A.Codigo "
            "LEFT OUTER JOIN (SELECT CodigoCliente AS Clave, COUNT(*) AS N FROM %5 "
            "WHERE CodigoArticulo = ? GROUP BY CodigoCliente) R ON R.Clave = C.Codigo "
            "ORDER BY C.Codigo");
    return sql.arg(TablaEmpresa(QStringLiteral("ARTICULO")), TablaEmpresa(QStringLiteral("TARIFA")),
                   TablaEmpresa(QStringLiteral("CLIENTE")), TablaEmpresa(QStringLiteral("CLIEARTI")),
                   TablaEmpresa(QStringLiteral("CLIEARTR")));
}

int TEspecificacionesClienteArticulo::Cargar(bool Modo, const QString& Codigo)
{
    ModoArticulo = Modo;
    Maestro = Codigo;
    if (!Vaciar())
        return -1;
    if (Codigo.isEmpty())
        return 0;
    const QVariantList p = ModoArticulo ? QVariantList{Codigo, Codigo}
                                        : QVariantList{Codigo.toInt(), Codigo.toInt(), Codigo.toInt()};
    const TSqlResult r = m_general.Execute(SentenciaCarga(), p);
    if (!r.ok) {
        Error = r.error;
        return -1;
    }
    return Filas();
}

TEspecificacionesClienteArticulo::TPar TEspecificacionesClienteArticulo::Par(const QString& Fila) const
{
    return ModoArticulo ? TPar{Fila.toInt(), Maestro} : TPar{Maestro.toInt(), Fila};
}

namespace
{
// The article's own values a pair starts from (its price is read from the price list).
QStringList CamposDelArticulo()
{
    QStringList c = kTextos + kCamposNumericosEspecificacion;
    c.removeAll(QStringLiteral("PrecioVenta"));
    return c;
}

// What each editable column holds, by its place among them.
enum class TClase { Texto, Numero, Precio, SINO };

const QVector<TClase>& Clases()
{
    static const QVector<TClase> clases = [] {
        QVector<TClase> c;
        for (const QString& n : CamposEditablesClienteArticulo())
            c << (n == QLatin1String("PrecioVenta") ? TClase::Precio
                  : EsNumero(n)                      ? TClase::Numero
                  : kSINO.contains(n)                ? TClase::SINO
                                                     : TClase::Texto);
        return c;
    }();
    return clases;
}

bool EsNumeroEn(int Columna)
{
    return Clases()[Columna] == TClase::Numero || Clases()[Columna] == TClase::Precio;
}

// The article's value a pair's column (by its place) is measured against: for the price the
// customer's price-list price (0 without a price-list row), for a SI/NO column "NO", else the
// article's own value Propio.
QVariant ValorArticulo(int Columna, const QVariant& Propio, bool HayTarifa, const QVariant& Precio)
{
    switch (Clases()[Columna]) {
    case TClase::Precio:
        return HayTarifa ? Precio.toDouble() : 0.0;
    case TClase::SINO:
        return QStringLiteral("NO");
    default:
        return Propio;
    }
}

// The reference of a pair from a row read: the article's own values from Desde on (in the
// order of CamposDelArticulo), the price list's article code at Tarifa and its price after it.
TEspecificacionesClienteArticulo::TReferenciaPar Referencia(const QVector<QVariant>& f, int Desde, int Tarifa)
{
    static const QVector<int> posiciones = [] {
        QVector<int> p;
        const QStringList delArticulo = CamposDelArticulo();
        for (const QString& n : CamposEditablesClienteArticulo())
            p << int(delArticulo.indexOf(n));
        return p;
    }();
    TEspecificacionesClienteArticulo::TReferenciaPar ref;
    ref.HayTarifa = !f[Tarifa].isNull();
    ref.Articulo.reserve(posiciones.size());
    for (int i = 0; i < posiciones.size(); ++i)
        ref.Articulo << ValorArticulo(i, posiciones[i] < 0 ? QVariant() : f[Desde + posiciones[i]], ref.HayTarifa,
                                      f[Tarifa + 1]);
    return ref;
}

// Fills the empty cell of a row's column (by its place among the editable columns) with the
// article's value and answers what CLIEARTI keeps of it: only a deviation.
QVariant Desviacion(int Columna, QVariant& Valor, const QVariant& Articulo, bool HayTarifa)
{
    const TClase clase = Clases()[Columna];
    const bool numero = EsNumeroEn(Columna);
    // An empty cell takes the article's value; a number given as 0 stays.
    if (numero ? Valor.isNull() : Valor.toString().isEmpty())
        Valor = Articulo;
    QVariant guardar = numero ? QVariant() : QVariant(QString());
    switch (clase) {
    case TClase::Precio:
        if (!HayTarifa || std::fabs(Valor.toDouble() - Articulo.toDouble()) > 0.00001)
            guardar = Valor.toDouble();
        break;
    case TClase::Numero:
        if (std::fabs(Valor.toDouble() - Articulo.toDouble()) > 0.00001)
            guardar = Valor.toDouble();
        break;
    default:
        if (!(Valor.toString().isEmpty() || Valor.toString() == Articulo.toString()))
            guardar = Valor.toString();
    }
    if (numero && !guardar.isNull() && std::fabs(guardar.toDouble()) <= 0.00001)
        guardar = QVariant();
    if (clase == TClase::SINO && Valor.toString() == QLatin1String("NO"))
        guardar = QString();
    return guardar;
}

// The same over a whole row (its values in the order of the editable columns): what CLIEARTI
// keeps of it, in the same order.
QVariantList Desviaciones(QVariantList& v, const TEspecificacionesClienteArticulo::TReferenciaPar& Ref)
{
    QVariantList guardados;
    guardados.reserve(v.size());
    for (int i = 0; i < v.size(); ++i)
        guardados << Desviacion(i, v[i], Ref.Articulo[i], Ref.HayTarifa);
    return guardados;
}

// Whether what CLIEARTI keeps of one column (by its place) counts as a deviation: what
// CondicionEspecificacion asks of it.
bool EsDesviacion(int Columna, const QVariant& Guardado)
{
    static const qsizetype certificado =
        CamposEditablesClienteArticulo().indexOf(QStringLiteral("EmitirCertificadoCalidad"));
    if (Columna == certificado)
        return false;
    return EsNumeroEn(Columna) ? !Guardado.isNull() && Guardado.toDouble() != 0 : !Guardado.toString().isEmpty();
}

// A row's values in the order of the editable columns (a missing one null).
QVariantList PorColumna(const QVariantMap& v)
{
    QVariantList l;
    for (const QString& c : CamposEditablesClienteArticulo())
        l << v.value(c);
    return l;
}

// Whether a value written would leave what was read: both null (a null text too) or both the
// same value of the same type.
bool NuloLeido(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull());
}

bool ValorSinCambio(const QVariant& Nuevo, const QVariant& Leido)
{
    if (NuloLeido(Nuevo) || NuloLeido(Leido))
        return NuloLeido(Nuevo) && NuloLeido(Leido);
    return Nuevo.typeId() == Leido.typeId() && Nuevo == Leido;
}

// The working columns a written row updates: the editable ones and HayEspecificacion.
QVariantMap ColumnasEscritas(const QVariantMap& v)
{
    QVariantMap fila;
    for (const QString& c : CamposEditablesClienteArticulo() + QStringList{QStringLiteral("HayEspecificacion")})
        if (v.contains(c))
            fila.insert(c, v.value(c));
    return fila;
}

const QList<TColumnaLista> kClavesClieArti{{QStringLiteral("CodigoCliente"), QStringLiteral("integer")},
                                           {QStringLiteral("CodigoArticulo"), QStringLiteral("text")}};

// The working rows a whole column leaves: each row's code, what changes of it (bit 0 the cell,
// bit 1 HayEspecificacion), its cell and its HayEspecificacion. The rows that end with the
// value given and the same HayEspecificacion, "SI" or "NO", make a group: when at least half of
// the larger group's rows change and the rest of the table is one bound list at most, the group
// is written by one UPDATE of the whole table leaving that list out (rewriting its unchanged
// rows with the values they hold), since an UPDATE run once per row cost SQLite several times a
// row of one statement over all of them (its cursors, and the buffers of every text column of
// the rewritten row, taken and freed again for each). The rest of the rows, or all of them when
// no group pays, are written each with its changed values.
class TFilasColumna
{
public:
    TFilasColumna(const QVariant& Valor) : m_valor(Valor) {}

    void Anotar(const QString& Codigo, quint32 Cambiadas, const QVariant& Celda, const QVariant& Hay)
    {
        const QString hay = NuloLeido(Hay) ? QString() : Hay.toString();
        const int grupo = !ValorSinCambio(Celda, m_valor)    ? -1
                          : hay == QLatin1String("SI")       ? 1
                          : hay == QLatin1String("NO")       ? 0
                                                             : -1;
        if (grupo >= 0) {
            ++m_filas[grupo];
            m_cambian[grupo] += Cambiadas != 0;
        }
        m_todas.append({Codigo, Cambiadas, Celda, Hay, grupo});
    }

    // The group written whole (-1 none): the larger one, if it pays.
    int Grupo() const
    {
        const int g = m_filas[1] >= m_filas[0] ? 1 : 0;
        const bool paga = m_filas[g] > 0 && 2 * m_cambian[g] >= m_filas[g] &&
                          m_todas.size() - m_filas[g] <= kValoresPorLista;
        return paga ? g : -1;
    }

    // The codes of the rows outside group G.
    QVariantList FueraDe(int G) const
    {
        QVariantList codigos;
        for (const TFila& f : m_todas)
            if (f.Grupo != G)
                codigos << f.Codigo;
        return codigos;
    }

    // The rows outside group G (all of them when G is -1) that change, by what changes of
    // them: the code, then the cell and HayEspecificacion where they change.
    QMap<quint32, TFilasLista> PorFilas(int G) const
    {
        QMap<quint32, TFilasLista> filas;
        for (const TFila& f : m_todas) {
            if ((G >= 0 && f.Grupo == G) || f.Cambiadas == 0)
                continue;
            QVariantList fila{f.Codigo};
            if (f.Cambiadas & 1u)
                fila << f.Celda;
            if (f.Cambiadas & 2u)
                fila << f.Hay;
            filas[f.Cambiadas].append(fila);
        }
        return filas;
    }

private:
    struct TFila {
        QString Codigo;
        quint32 Cambiadas;
        QVariant Celda, Hay;
        int Grupo;
    };
    QVariant m_valor;
    QVector<TFila> m_todas;
    int m_filas[2] = {0, 0};
    int m_cambian[2] = {0, 0};
};

QList<TColumnaLista> ColumnasClieArti()
{
    QList<TColumnaLista> c;
    for (const QString& n : CamposEditablesClienteArticulo())
        c.append({n, EsNumero(n) ? QStringLiteral("float8") : QStringLiteral("text")});
    return c;
}
} // namespace

// The customer's price list and the articles (customer mode), or the article and the customers'
// price lists (article mode), one statement per window of rows.
bool TEspecificacionesClienteArticulo::LeerReferencias(const QVector<TFilaTrabajo>& Filas,
                                                       QHash<QString, TReferenciaPar>& Referencias)
{
    const QStringList delArticulo = CamposDelArticulo();
    const auto fallo = [&](const TSqlResult& r) {
        Error = r.error;
        return false;
    };
    if (!ModoArticulo) {
        const TSqlResult cli =
            m_empresa.Execute(QStringLiteral("SELECT Tarifa FROM CLIENTE WHERE Codigo = ?"), {Maestro.toInt()});
        if (!cli.ok)
            return fallo(cli);
        if (cli.rows.isEmpty())
            return true;
        const QString sql = QStringLiteral("SELECT A.Codigo, A.") + delArticulo.join(QStringLiteral(", A.")) +
                            QStringLiteral(", T.CodigoArticulo, T.Precio FROM ARTICULO A LEFT OUTER JOIN TARIFA T "
                                           "ON T.CodigoArticulo = A.Codigo AND T.NumeroTarifa = ? WHERE A.Codigo IN (");
        for (const QStringList& tramo : Tramos(Filas)) {
            QVariantList p{cli.rows[0][0].toInt()};
            for (const QString& c : tramo)
                p << c;
            const TSqlResult r = m_empresa.Execute(sql + MarcadoresLista(int(tramo.size())) + QLatin1Char(')'), p);
            if (!r.ok)
                return fallo(r);
            for (const QVector<QVariant>& f : r.rows)
                Referencias.insert(f[0].toString(), Referencia(f, 1, int(delArticulo.size()) + 1));
        }
        return true;
    }
    const TSqlResult art = m_empresa.Execute(QStringLiteral("SELECT ") + delArticulo.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" FROM ARTICULO WHERE Codigo = ?"),
                                             {Maestro});
    if (!art.ok)
        return fallo(art);
    if (art.rows.isEmpty())
        return true;
    for (const QStringList& tramo : Tramos(Filas)) {
        QVariantList p{Maestro};
        for (const QString& c : tramo)
            p << c.toInt();
        const TSqlResult r = m_empresa.Execute(
            QStringLiteral("SELECT C.Codigo, T.CodigoArticulo, T.Precio FROM CLIENTE C LEFT OUTER JOIN TARIFA T "
                           "ON T.CodigoArticulo = ? AND T.NumeroTarifa = COALESCE(C.Tarifa, 0) WHERE C.Codigo IN (") +
                MarcadoresLista(int(tramo.size())) + QLatin1Char(')'),
            p);
        if (!r.ok)
            return fallo(r);
        for (const QVector<QVariant>& f : r.rows)
            Referencias.insert(QString::number(f[0].toInt()), Referencia(art.rows[0] + f, 0,
                                                                         int(delArticulo.size()) + 1));
    }
    return true;
}

bool TEspecificacionesClienteArticulo::LeerHayEspecificacion(QVector<TFilaTrabajo>& Filas)
{
    const QString fila = ModoArticulo ? QStringLiteral("CodigoCliente") : QStringLiteral("CodigoArticulo");
    const QString maestro = ModoArticulo ? QStringLiteral("CodigoArticulo") : QStringLiteral("CodigoCliente");
    QHash<QString, QVariant> hay;
    for (const QStringList& tramo : Tramos(Filas)) {
        QVariantList p{ModoArticulo ? QVariant(Maestro) : QVariant(Maestro.toInt())};
        for (const QString& c : tramo)
            p << (ModoArticulo ? QVariant(c.toInt()) : QVariant(c));
        const TSqlResult r = m_empresa.Execute(
            QStringLiteral("SELECT E.%1, CASE WHEN %2 THEN 'SI' ELSE 'NO' END FROM CLIEARTI E "
                           "WHERE E.%3 = ? AND E.%1 IN (%4)")
                .arg(fila, CondicionEspecificacion(), maestro, MarcadoresLista(int(tramo.size()))),
            p);
        if (!r.ok)
            return false;
        for (const QVector<QVariant>& f : r.rows)
            hay.insert(ModoArticulo ? QString::number(f[0].toInt()) : f[0].toString(), f[1]);
    }
    for (TFilaTrabajo& f : Filas) {
        const auto it = hay.constFind(ModoArticulo ? QString::number(f.Codigo.toInt()) : f.Codigo);
        if (it == hay.constEnd())
            return false;
        f.Valores.insert(QStringLiteral("HayEspecificacion"), it.value());
    }
    return true;
}

bool TEspecificacionesClienteArticulo::GrabarFilas(const QVector<TFilaTrabajo>& Filas)
{
    QHash<QString, TReferenciaPar> referencias;
    bool ok = LeerReferencias(Filas, referencias);
    // Pairs with a reference are written to CLIEARTI; the rest update their working row only.
    QVector<TFilaTrabajo> escritas, soloTrabajo;
    TFilasLista pares, valores;
    for (const TFilaTrabajo& f : Filas) {
        const auto ref = referencias.constFind(ModoArticulo ? QString::number(f.Codigo.toInt()) : f.Codigo);
        if (ref == referencias.constEnd()) {
            soloTrabajo.append({f.Codigo, ColumnasEscritas(f.Valores)});
            continue;
        }
        TFilaTrabajo escrita = f;
        QVariantList filaPorColumna = PorColumna(escrita.Valores);
        const QVariantList guardados = Desviaciones(filaPorColumna, *ref);
        for (int i = 0; i < filaPorColumna.size(); ++i)
            escrita.Valores.insert(CamposEditablesClienteArticulo()[i], filaPorColumna[i]);
        const TPar par = Par(f.Codigo);
        pares.append({par.Cliente, par.Articulo});
        valores.append(QVariantList{par.Cliente, par.Articulo} + guardados);
        escritas.append(escrita);
    }
    // The CLIEARTI rows and the working rows change together or not at all.
    const bool propia = ok && !m_empresa.InTransaction() && m_empresa.BeginTransaction();
    ok = ok && InsertarClavesQueFaltan(m_empresa, QStringLiteral("CLIEARTI"), kClavesClieArti, pares, &Error) &&
         ActualizarDesdeLista(m_empresa, QStringLiteral("CLIEARTI"), kClavesClieArti, ColumnasClieArti(), valores,
                              &Error) &&
         LeerHayEspecificacion(escritas);
    if (ok) {
        for (TFilaTrabajo& f : escritas)
            f.Valores = ColumnasEscritas(f.Valores);
        ok = ActualizarFilas(soloTrabajo + escritas);
    }
    if (propia)
        ok = ok ? m_empresa.Commit() : (m_empresa.Rollback(), false);
    if (!ok)
        Error = QStringLiteral("¡No ha sido posible grabar los datos de la especificación!");
    return ok;
}

QString TEspecificacionesClienteArticulo::SentenciaColumna(const QString& Campo) const
{
    // The article's own value of the column (none for the price, read from the price list, and
    // for a SI/NO column, whose reference is "NO").
    const QString articulo = CamposDelArticulo().contains(Campo) ? QStringLiteral("A.") + Campo
                                                                 : QStringLiteral("NULL");
    QString sql = QStringLiteral("SELECT W.Codigo, W.%1, W.HayEspecificacion, C.Codigo, A.Codigo, %2, "
                                 "T.CodigoArticulo, T.Precio, E.CodigoArticulo, "
                                 "CASE WHEN %3 THEN 1 ELSE 0 END FROM %4 W ")
                      .arg(Campo, articulo, CondicionEspecificacion(Campo), m_tabla);
    sql += ModoArticulo ? QStringLiteral("LEFT OUTER JOIN %1 C ON C.Codigo = CAST(W.Codigo AS INTEGER) "
                                         "LEFT OUTER JOIN %2 A ON A.Codigo = ? ")
                        : QStringLiteral("LEFT OUTER JOIN %1 C ON C.Codigo = ? "
                                         "LEFT OUTER JOIN %2 A ON A.Codigo = W.Codigo ");
    sql += QStringLiteral("LEFT OUTER JOIN %3 T ON T.CodigoArticulo = A.Codigo AND "
                          "T.NumeroTarifa = COALESCE(C.Tarifa, 0) "
                          "LEFT OUTER JOIN %4 E ON E.CodigoCliente = C.Codigo AND E.CodigoArticulo = A.Codigo");
    return sql.arg(TablaEmpresa(QStringLiteral("CLIENTE")), TablaEmpresa(QStringLiteral("ARTICULO")),
                   TablaEmpresa(QStringLiteral("TARIFA")), TablaEmpresa(QStringLiteral("CLIEARTI")));
}

TRejillaEspecificaciones::TColumna TEspecificacionesClienteArticulo::GrabarColumna(const QString& Campo,
                                                                                   const QVariant& Valor)
{
    // Each working row's cell and HayEspecificacion with its pair's customer, article, the
    // article's value of the column, price-list price, whether CLIEARTI has the pair and
    // whether its other columns deviate: one statement of the general database over the
    // company's tables, its rows handed over as read (only the cell and the article's value
    // made variants). The rest of the row stays as it is, here and in CLIEARTI.
    enum { kCodigo, kCelda, kHay, kCliente, kArticulo, kDelArticulo, kTarifa, kPrecio, kExiste, kOtras };
    const int columna = int(CamposEditablesClienteArticulo().indexOf(Campo));
    const QString si = QStringLiteral("SI"), no = QStringLiteral("NO");
    // The pairs CLIEARTI lacks and those it has; the working rows as they end.
    TFilasLista nuevas, existentes;
    TFilasColumna trabajo(Valor);
    const bool leidas = ForEachTranslatedRow(
        m_general, SentenciaColumna(Campo), {ModoArticulo ? QVariant(Maestro) : QVariant(Maestro.toInt())},
        [&](const TSqlTypedRow& f) {
            const QString codigo = f.Text(kCodigo);
            const QVariant leida = f.Value(kCelda);
            const QVariant hayLeido = f.Value(kHay);
            QVariant celda = Valor;
            QVariant hay = hayLeido;
            if (!f.IsNull(kCliente) && !f.IsNull(kArticulo)) {
                const bool hayTarifa = !f.IsNull(kTarifa);
                const QVariant guardado = Desviacion(
                    columna, celda,
                    ValorArticulo(columna, f.Value(kDelArticulo), hayTarifa, f.Double(kPrecio)), hayTarifa);
                hay = f.Int(kOtras) != 0 || EsDesviacion(columna, guardado) ? si : no;
                const TPar par = Par(codigo);
                (f.IsNull(kExiste) ? nuevas : existentes).append(QVariantList{par.Cliente, par.Articulo, guardado});
            }
            trabajo.Anotar(codigo, (ValorSinCambio(celda, leida) ? 0u : 1u) | (ValorSinCambio(hay, hayLeido) ? 0u : 2u),
                           celda, hay);
            return true;
        },
        &Error);
    if (!leidas)
        return TColumna::Rechazada;
    const TColumnaLista columnaClieArti{Campo, EsNumero(Campo) ? QStringLiteral("float8") : QStringLiteral("text")};
    const QList<TColumnaLista> columnasTrabajo{{Campo, TipoLista(Campo)},
                                               {QStringLiteral("HayEspecificacion"), QStringLiteral("text")}};
    return EnTransaccionColumna([&] {
        bool ok = InsertarLista(m_empresa, QStringLiteral("CLIEARTI"), kClavesClieArti + QList{columnaClieArti}, nuevas,
                                &Error) &&
                  ActualizarDesdeLista(m_empresa, QStringLiteral("CLIEARTI"), kClavesClieArti, {columnaClieArti},
                                       existentes, &Error);
        const int grupo = trabajo.Grupo();
        if (ok && EscribirFilaTrabajo && grupo >= 0) {
            QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, HayEspecificacion = ?").arg(m_tabla, Campo);
            QVariantList valores{Valor, grupo == 1 ? si : no};
            if (const QVariantList fuera = trabajo.FueraDe(grupo); !fuera.isEmpty()) {
                const TListaLigada lista = ListaLigada(m_general, fuera, QStringLiteral("text"));
                sql += QStringLiteral(" WHERE NOT (Codigo") + lista.Condicion + QLatin1Char(')');
                valores += lista.Valores;
            }
            const TSqlResult r = m_general.Execute(sql, valores);
            ok = r.ok;
        }
        const QMap<quint32, TFilasLista> porFilas = trabajo.PorFilas(grupo);
        for (auto g = porFilas.constBegin(); ok && EscribirFilaTrabajo && g != porFilas.constEnd(); ++g) {
            QList<TColumnaLista> columnas;
            for (int i = 0; i < columnasTrabajo.size(); ++i)
                if (g.key() & (1u << i))
                    columnas.append(columnasTrabajo[i]);
            ok = ActualizarDesdeLista(m_general, m_tabla, {{QStringLiteral("Codigo"), QStringLiteral("text")}},
                                      columnas, g.value(), &Error);
        }
        if (!ok)
            Error = QStringLiteral("¡No ha sido posible grabar los datos de la especificación!");
        return ok;
    });
}

int TEspecificacionesClienteArticulo::NuevaLineaRango(const QString& CodigoFila)
{
    const TPar par = Par(CodigoFila);
    const TSqlResult existe = m_empresa.Execute(
        QStringLiteral("SELECT COUNT(*) FROM CLIEARTI WHERE CodigoCliente = ? AND CodigoArticulo = ?"),
        {par.Cliente, par.Articulo});
    if (!existe.ok)
        return 0;
    if (existe.rows[0][0].toInt() == 0 &&
        !m_empresa.Execute(QStringLiteral("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo) VALUES (?, ?)"),
                           {par.Cliente, par.Articulo}).ok)
        return 0;
    const TSqlResult max = m_empresa.Execute(
        QStringLiteral("SELECT MAX(Linea) FROM CLIEARTR WHERE CodigoCliente = ? AND CodigoArticulo = ?"),
        {par.Cliente, par.Articulo});
    const int linea = (max.ok && !max.rows.isEmpty() ? max.rows[0][0].toInt() : 0) + 1;
    if (!m_empresa.Execute(QStringLiteral("INSERT INTO CLIEARTR (CodigoCliente, CodigoArticulo, Linea) "
                                          "VALUES (?, ?, ?)"),
                           {par.Cliente, par.Articulo, linea}).ok)
        return 0;
    RefrescarRango(CodigoFila);
    return linea;
}

bool TEspecificacionesClienteArticulo::RefrescarRango(const QString& CodigoFila)
{
    const TPar par = Par(CodigoFila);
    const TSqlResult r = m_empresa.Execute(
        QStringLiteral("SELECT COUNT(*) FROM CLIEARTR WHERE CodigoCliente = ? AND CodigoArticulo = ?"),
        {par.Cliente, par.Articulo});
    if (!r.ok || r.rows.isEmpty())
        return false;
    return m_general.Execute(QStringLiteral("UPDATE ") + m_tabla +
                                 QStringLiteral(" SET HayEspecificacionRango = ? WHERE Codigo = ?"),
                             {r.rows[0][0].toInt() > 0 ? QStringLiteral("SI") : QStringLiteral("NO"),
                              CodigoFila}).ok;
}
