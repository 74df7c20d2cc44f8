#include "sales/masters/EspecificacionesGrupos.h"

#include "platform/db/SqlConnection.h"

#include <cmath>

namespace
{
const QStringList kEditables =
    kCamposNumericosEspecificacion + QStringList{QStringLiteral("CuentaVentas"), QStringLiteral("RangosPorLoteOptimo")};

const QList<QPair<QString, QString>>& Columnas()
{
    static const QList<QPair<QString, QString>> c{
        {QStringLiteral("Codigo"), QStringLiteral("varchar(20)")},
        {QStringLiteral("Descripcion"), QStringLiteral("varchar(100)")},
        {QStringLiteral("CuentaVentas"), QStringLiteral("varchar(10)")},
        {QStringLiteral("PrecioVenta"), QStringLiteral("float")},
        {QStringLiteral("DtoLinea1"), QStringLiteral("float")},
        {QStringLiteral("DtoLinea2"), QStringLiteral("float")},
        {QStringLiteral("DtoLinea3"), QStringLiteral("float")},
        {QStringLiteral("HayEspecificacion"), QStringLiteral("varchar(2)")},
        {QStringLiteral("HayEspecificacionRango"), QStringLiteral("varchar(2)")},
        {QStringLiteral("Comision"), QStringLiteral("float")},
        {QStringLiteral("RangosPorLoteOptimo"), QStringLiteral("varchar(2)")}};
    return c;
}

// "the pair's GACLIART row holds something" over alias E.
QString Condicion()
{
    QStringList c{QStringLiteral("COALESCE(E.CuentaVentas, '') <> ''"),
                  QStringLiteral("COALESCE(E.RangosPorLoteOptimo, '') <> ''")};
    for (const QString& n : kCamposNumericosEspecificacion)
        c << QStringLiteral("COALESCE(E.%1, 0) <> 0").arg(n);
    return c.join(QStringLiteral(" OR "));
}

const QString kPar = QStringLiteral(" WHERE GrupoAnalisisCliente = ? AND GrupoAnalisisArticulo = ?");
} // namespace

TEspecificacionesGrupos::TEspecificacionesGrupos(TSqlConnection& Empresa, TSqlConnection& General,
                                                 const QString& Tabla, const QString& CategoriaCliente,
                                                 const QString& CategoriaArticulo)
    : TRejillaEspecificaciones(Empresa, General, Tabla, Columnas())
    , m_categoriaCliente(CategoriaCliente)
    , m_categoriaArticulo(CategoriaArticulo)
{
}

const QStringList& TEspecificacionesGrupos::CamposEditables() const
{
    return kEditables;
}

bool TEspecificacionesGrupos::EsGrupo(const QString& Grupo, const QString& Categoria) const
{
    const TSqlResult r = m_empresa.Execute(
        QStringLiteral("SELECT Codigo FROM GRANALIS WHERE Codigo = ? AND CategoriaGrupo = ?"), {Grupo, Categoria});
    return r.ok && !r.rows.isEmpty();
}

QPair<QString, QString> TEspecificacionesGrupos::Par(const QString& CodigoFila) const
{
    return ModoArticulo ? qMakePair(CodigoFila, Maestro) : qMakePair(Maestro, CodigoFila);
}

// One row per group of the row side with the pair's specification and the count of its range
// lines joined in.
int TEspecificacionesGrupos::Cargar(bool Modo, const QString& Codigo)
{
    ModoArticulo = Modo;
    Maestro = Codigo;
    if (!Vaciar())
        return -1;
    if (Codigo.isEmpty() || !EsGrupo(Codigo, Modo ? m_categoriaArticulo : m_categoriaCliente))
        return 0;
    const QString filaE = Modo ? QStringLiteral("GrupoAnalisisCliente") : QStringLiteral("GrupoAnalisisArticulo");
    const QString maestroE = Modo ? QStringLiteral("GrupoAnalisisArticulo") : QStringLiteral("GrupoAnalisisCliente");
    QStringList destino, origen;
    for (const auto& [nombre, tipo] : Columnas())
        destino << nombre;
    origen << QStringLiteral("G.Codigo") << QStringLiteral("G.Descripcion")
           << QStringLiteral("COALESCE(E.CuentaVentas, '')");
    for (const QString& n : kCamposNumericosEspecificacion.mid(0, 4))
        origen << QStringLiteral("COALESCE(E.%1, 0)").arg(n);
    origen << QStringLiteral("CASE WHEN %1 THEN 'SI' ELSE 'NO' END").arg(Condicion())
           << QStringLiteral("CASE WHEN COALESCE(R.N, 0) > 0 THEN 'SI' ELSE 'NO' END")
           << QStringLiteral("COALESCE(E.Comision, 0)")
           << QStringLiteral("CASE WHEN COALESCE(E.RangosPorLoteOptimo, '') <> '' THEN E.RangosPorLoteOptimo "
                             "ELSE 'NO' END");
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %6 G "
                       "LEFT OUTER JOIN %7 E ON E.%4 = G.Codigo AND E.%5 = ? "
                       "LEFT OUTER JOIN (SELECT %4 AS Clave, COUNT(*) AS N FROM %8 WHERE %5 = ? "
                       "GROUP BY %4) R ON R.Clave = G.Codigo "
                       "WHERE G.CategoriaGrupo = ? ORDER BY G.Codigo")
            .arg(m_tabla, destino.join(QStringLiteral(", ")), origen.join(QStringLiteral(", ")),
                 filaE, maestroE, TablaEmpresa(QStringLiteral("GRANALIS")),
                 TablaEmpresa(QStringLiteral("GACLIART")), TablaEmpresa(QStringLiteral("GACLIARR")));
    const TSqlResult r =
        m_general.Execute(sql, {Codigo, Codigo, Modo ? m_categoriaCliente : m_categoriaArticulo});
    if (!r.ok) {
        Error = r.error;
        return -1;
    }
    return Filas();
}

bool TEspecificacionesGrupos::GrabarFila(const QString& CodigoFila, QVariantMap v)
{
    const auto [cliente, articulo] = Par(CodigoFila);
    if (!EsGrupo(cliente, m_categoriaCliente) || !EsGrupo(articulo, m_categoriaArticulo))
        return ActualizarFila(CodigoFila, v);
    const bool propia = !m_empresa.InTransaction() && m_empresa.BeginTransaction();
    bool ok = [&] {
        const TSqlResult existe = m_empresa.Execute(QStringLiteral("SELECT COUNT(*) FROM GACLIART") + kPar,
                                                    {cliente, articulo});
        if (!existe.ok)
            return false;
        if (existe.rows[0][0].toInt() == 0 &&
            !m_empresa.Execute(QStringLiteral("INSERT INTO GACLIART (GrupoAnalisisCliente, GrupoAnalisisArticulo) "
                                              "VALUES (?, ?)"),
                               {cliente, articulo}).ok)
            return false;
        QStringList sets;
        QVariantList p;
        bool vacia = true;
        for (const QString& c : kEditables) {
            sets << c + QStringLiteral(" = ?");
            QVariant valor = v.value(c);
            if (kCamposNumericosEspecificacion.contains(c))
                valor = std::fabs(valor.toDouble()) <= 0.00001 ? QVariant() : QVariant(valor.toDouble());
            else
                valor = valor.toString();
            vacia = vacia && (valor.isNull() || valor.toString().isEmpty());
            p << valor;
        }
        p << cliente << articulo;
        if (!m_empresa.Execute(QStringLiteral("UPDATE GACLIART SET ") + sets.join(QStringLiteral(", ")) + kPar, p).ok)
            return false;
        // A pair left with nothing and no ranges keeps no specification.
        if (vacia && v.value(QStringLiteral("HayEspecificacionRango")).toString() != QLatin1String("SI") &&
            !m_empresa.Execute(QStringLiteral("DELETE FROM GACLIART") + kPar, {cliente, articulo}).ok) {
            Error = QStringLiteral("¡Imposible eliminar la especificación actual!");
            return false;
        }
        const TSqlResult hay = m_empresa.Execute(
            QStringLiteral("SELECT CASE WHEN ") + Condicion() +
                QStringLiteral(" THEN 'SI' ELSE 'NO' END FROM GACLIART E") + kPar,
            {cliente, articulo});
        if (!hay.ok)
            return false;
        v.insert(QStringLiteral("HayEspecificacion"), hay.rows.isEmpty() ? QString() : hay.rows[0][0].toString());
        return ActualizarFila(CodigoFila, v);
    }();
    if (propia)
        ok = ok ? m_empresa.Commit() : (m_empresa.Rollback(), false);
    if (!ok && Error.isEmpty())
        Error = QStringLiteral("¡No ha sido posible grabar los datos de la especificación!");
    return ok;
}

int TEspecificacionesGrupos::NuevaLineaRango(const QString& CodigoFila)
{
    const auto [cliente, articulo] = Par(CodigoFila);
    const TSqlResult existe =
        m_empresa.Execute(QStringLiteral("SELECT COUNT(*) FROM GACLIART") + kPar, {cliente, articulo});
    if (!existe.ok ||
        (existe.rows[0][0].toInt() == 0 &&
         !m_empresa.Execute(QStringLiteral("INSERT INTO GACLIART (GrupoAnalisisCliente, GrupoAnalisisArticulo) "
                                           "VALUES (?, ?)"),
                            {cliente, articulo}).ok))
        return 0;
    const TSqlResult max =
        m_empresa.Execute(QStringLiteral("SELECT MAX(Linea) FROM GACLIARR") + kPar, {cliente, articulo});
    const int linea = (max.ok && !max.rows.isEmpty() ? max.rows[0][0].toInt() : 0) + 1;
    return m_empresa.Execute(QStringLiteral("INSERT INTO GACLIARR (GrupoAnalisisCliente, GrupoAnalisisArticulo, "
                                            "Linea) VALUES (?, ?, ?)"),
                             {cliente, articulo, linea}).ok
               ? linea
               : 0;
}
