#include "stock/ConsultaExistencias.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTextFolding.h"
#include "stock/TMDAlmacen.h"

#include <algorithm>

namespace
{
// The columns of an article the enquiry reads before its figures, and the further one given.
QString LecturaArticulos(const QString& Columna = {})
{
    return QStringLiteral("SELECT A.Codigo, A.Descripcion, A.UnidadMedida, A.UnidadAlternativaCompra,"
                          " A.UnidadAlternativaVenta") +
           (Columna.isEmpty() ? QString() : QStringLiteral(", ") + Columna) + QStringLiteral(" FROM ARTICULO A");
}
} // namespace

TConsultaExistencias::TConsultaExistencias(TMDAlmacen& Almacen) : m_almacen(Almacen) {}

bool TConsultaExistencias::Aplicar(const QString& Desde, const QString& Hasta, const QString& SentenciaJOIN,
                                   const QString& SentenciaWHERE)
{
    m_almacen.OlvidarTablasFabricacion();
    m_almacen.PrepararIndicesConsulta();
    m_filas.clear();
    m_visibles.clear();
    m_indices.clear();
    m_calculadas = 0;
    m_finTramo = -1;
    m_ultimo.clear();
    m_fabricacionConFilas = -1;
    m_bloque = m_pantalla;
    // Without other conditions a window's articles are all the articles between its first and
    // last code.
    m_seguidos = SentenciaJOIN.isEmpty() && SentenciaWHERE.isEmpty();
    if (m_seguidos) {
        m_desde = Desde;
        m_hasta = Hasta;
        m_completa = false;
        if (LeerBloque(m_bloque) < 0) {
            m_completa = true;
            return false;
        }
        Filtrar();
        return true;
    }
    m_completa = true;
    // Every code lies after the empty one: an empty start adds the articles without code. The
    // conditions of the analysis groups are written in the original server's dialect.
    QString sql = LecturaArticulos() + QLatin1Char(' ') + SentenciaJOIN +
                  (Desde.isEmpty() ? QStringLiteral(" WHERE (A.Codigo IS NULL OR A.Codigo <= ?)")
                                   : QStringLiteral(" WHERE A.Codigo >= ? AND A.Codigo <= ?"));
    if (!SentenciaWHERE.isEmpty())
        sql += QStringLiteral(" AND ") + SentenciaWHERE;
    sql += QStringLiteral(" ORDER BY A.Codigo");
    const TSqlResult r = m_almacen.Conexion().Execute(sql, Desde.isEmpty() ? QVariantList{Hasta}
                                                                           : QVariantList{Desde, Hasta});
    if (!r.ok) {
        MensajeAviso(r.error);
        return false;
    }
    m_filas.reserve(r.rows.size());
    for (const QVector<QVariant>& f : r.rows)
        Agregar(TextoValor(f[0]), TextoValor(f[1]), TextoValor(f[2]), TextoValor(f[3]), TextoValor(f[4]));
    Filtrar();
    return true;
}

void TConsultaExistencias::Agregar(const QString& Codigo, const QString& Descripcion, const QString& Medida,
                                   const QString& Compra, const QString& Venta)
{
    TExistenciasArticulo& a = m_filas.emplace_back();
    a.Codigo = Codigo.trimmed();
    a.Descripcion = Descripcion.trimmed();
    a.UnidadMedida = Medida.trimmed();
    a.UnidadAlternativaCompra = Compra.trimmed();
    a.UnidadAlternativaVenta = Venta.trimmed();
    m_indices.insert(a.Codigo, int(m_filas.size()) - 1);
}

// A block goes on from the last code read as the engine keeps it (not trimmed), compared and
// ordered by the code column's own collation, without regard to case: each article once, in
// the order of a whole read. The range alone is the same text in every engine's own dialect:
// its rows are read as the engine hands them over, no value of them held as a variant. The
// code is the table's key, never null: only the first block needs the empty start's test.
int TConsultaExistencias::LeerBloque(int Filas)
{
    if (m_completa)
        return 0;
    const bool primero = m_filas.isEmpty() && m_ultimo.isNull();
    // Where the articles have the index of their lower-cased code (PostgreSQL), the codes are
    // compared and ordered as those texts: the same articles in the same order as the citext
    // code gives them (it compares the lower-cased texts, and no two codes lower-case alike),
    // without lower-casing every code the search passes.
    const bool minusculas = m_almacen.IndiceArticulosMinusculas();
    const QString codigo = minusculas ? LowerCaseText(QStringLiteral("A.Codigo")) : QStringLiteral("A.Codigo");
    const QString valor = minusculas ? LowerCaseText(QStringLiteral("?")) : QStringLiteral("?");
    // The first block also tells which manufacturing reads may find rows, for the enquiry's
    // windows (one statement as before; an enquiry applied anew asks again).
    const QString conFilas = primero ? m_almacen.SqlLecturasFabricacionConFilas() : QString();
    QString sql = LecturaArticulos(conFilas) + QStringLiteral(" WHERE ");
    QVariantList valores;
    if (!primero) {
        sql += QStringLiteral("%1 > %2 AND %1 <= %2").arg(codigo, valor);
        valores = {m_ultimo, m_hasta};
    } else if (m_desde.isEmpty()) {
        sql += QStringLiteral("(A.Codigo IS NULL OR %1 <= %2)").arg(codigo, valor);
        valores = {m_hasta};
    } else {
        sql += QStringLiteral("%1 >= %2 AND %1 <= %2").arg(codigo, valor);
        valores = {m_desde, m_hasta};
    }
    sql += QStringLiteral(" ORDER BY ") + codigo;
    if (Filas >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        valores << Filas;
    }
    TSqlConnection& conexion = m_almacen.Conexion();
    int leidas = 0;
    QString ultimo;
    if (!conexion.ForEachRow(sql, valores, [&](const TSqlRow& f) {
            ultimo = f.Text(0);
            Agregar(ultimo, f.Text(1), f.Text(2), f.Text(3), f.Text(4));
            if (!conFilas.isEmpty())
                m_fabricacionConFilas = int(f.Int(5));
            ++leidas;
            return true;
        })) {
        m_filas.resize(m_filas.size() - leidas);
        for (auto it = m_indices.begin(); it != m_indices.end();)
            it = it.value() >= m_filas.size() ? m_indices.erase(it) : std::next(it);
        MensajeAviso(conexion.LastError());
        return -1;
    }
    if (leidas > 0)
        m_ultimo = ultimo;
    m_completa = Filas < 0 || leidas < Filas;
    return leidas;
}

void TConsultaExistencias::SetFilasPantalla(int Filas)
{
    m_pantalla = std::clamp(Filas, int(kFilasPantallaMinima), int(kFilasTramoMaximo));
}

// Whole screens: the blocks end where the windows of a scroll going on end.
int TConsultaExistencias::LeerMas()
{
    m_bloque = std::min(2 * m_bloque, kFilasBloqueMaximo / m_pantalla * m_pantalla);
    return Leer(m_bloque);
}

int TConsultaExistencias::LeerTodas() { return Leer(-1); }

int TConsultaExistencias::Leer(int Filas)
{
    const int antes = int(m_filas.size());
    if (LeerBloque(Filas) <= 0)
        return 0;
    for (int i = antes; i < m_filas.size(); ++i)
        if (Acepta(i))
            m_visibles.append(i);
    return int(m_filas.size()) - antes;
}

void TConsultaExistencias::SetUnidad(TUnidadConsulta Unidad)
{
    if (Unidad == m_unidad)
        return;
    m_unidad = Unidad;
    for (TExistenciasArticulo& f : m_filas)
        f.Calculada = false;
    Filtrar();
}

void TConsultaExistencias::SetFiltros(const QStringList& Filtros)
{
    if (!Filtros.isEmpty())
        LeerBloque(-1);
    m_filtros = Filtros;
    Filtrar();
}

const TExistenciasArticulo& TConsultaExistencias::Fila(int Indice)
{
    if (!m_filas[Indice].Calculada)
        CalcularVentana(Indice);
    return m_filas[Indice];
}

void TConsultaExistencias::CalcularVentana(int Indice)
{
    // Whole screens: a window of the most rows still ends where the next one starts.
    const int desde = Indice / m_pantalla * m_pantalla;
    m_tramo = desde == m_finTramo ? std::min(2 * m_tramo, kFilasTramoMaximo / m_pantalla * m_pantalla) : m_pantalla;
    const int hasta = std::min(int(m_filas.size()), desde + m_tramo);
    m_finTramo = hasta;
    QStringList codigos;
    for (int i = desde; i < hasta; ++i)
        if (!m_filas[i].Calculada)
            codigos << m_filas[i].Codigo;
    const QHash<QString, TCifrasArticulo> cifras =
        m_seguidos ? m_almacen.CifrasArticulosSeguidos(codigos, m_fabricacionConFilas) : m_almacen.CifrasArticulos(codigos);
    for (int i = desde; i < hasta; ++i)
        if (!m_filas[i].Calculada)
            Calcular(m_filas[i], cifras.value(m_filas[i].Codigo));
}

// Pending quantities come in the document units: to the unit of measure first, then every
// figure to the unit asked when the article has it.
void TConsultaExistencias::Calcular(TExistenciasArticulo& f, const TCifrasArticulo& c)
{
    const auto convertir = [&](double q, const QString& modo) {
        return TMDAlmacen::ConvertirCantidadArticulo(q, c.FactorCompra, c.FactorVenta, modo);
    };
    f.Existencia = c.Stock;
    f.Reservado = c.Reservado;
    f.Disponible = c.Disponible;
    f.PendienteEnviar = c.PteEnviar;
    if (!f.UnidadAlternativaVenta.isEmpty())
        f.PendienteEnviar = convertir(f.PendienteEnviar, QStringLiteral("VentaAMedida"));
    f.PendienteRecibir = c.PteRecibir;
    if (!f.UnidadAlternativaCompra.isEmpty())
        f.PendienteRecibir = convertir(f.PendienteRecibir, QStringLiteral("CompraAMedida"));
    f.PendienteFabricar = c.PteFabricar;
    f.Unidad = f.UnidadMedida;
    QString modo;
    if (m_unidad == TUnidadConsulta::Compra && !f.UnidadAlternativaCompra.isEmpty()) {
        modo = QStringLiteral("MedidaACompra");
        f.Unidad = f.UnidadAlternativaCompra;
    } else if (m_unidad == TUnidadConsulta::Venta && !f.UnidadAlternativaVenta.isEmpty()) {
        modo = QStringLiteral("MedidaAVenta");
        f.Unidad = f.UnidadAlternativaVenta;
    }
    if (!modo.isEmpty())
        for (double* q : {&f.Existencia, &f.Reservado, &f.Disponible, &f.PendienteEnviar, &f.PendienteRecibir,
                          &f.PendienteFabricar})
            *q = convertir(*q, modo);
    f.Calculada = true;
    ++m_calculadas;
}

bool TConsultaExistencias::ValorColumna(const TExistenciasArticulo& f, const QString& Campo, double& Valor)
{
    const struct
    {
        const char* nombre;
        double valor;
    } columnas[] = {{"Existencia", f.Existencia},           {"Reservado", f.Reservado},
                    {"Disponible", f.Disponible},           {"PendienteEnviar", f.PendienteEnviar},
                    {"PendienteRecibir", f.PendienteRecibir}, {"PendienteFabricar", f.PendienteFabricar}};
    for (const auto& c : columnas)
        if (Campo.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) == 0) {
            Valor = c.valor;
            return true;
        }
    return false;
}

bool TConsultaExistencias::Acepta(int Indice)
{
    if (m_filtros.isEmpty())
        return true;
    if (Indice < 0 || Indice >= m_filas.size())
        return false;
    const TExistenciasArticulo& f = Fila(Indice);
    for (const QString& linea : m_filtros) {
        const QStringList p = linea.split(QLatin1Char(';'));
        double v = 0;
        if (p.size() < 3 || !ValorColumna(f, p[0], v))
            continue;
        const double limite = TextoANumero(p[2]);
        if ((p[1] == QLatin1String("=") && v != limite) || (p[1] == QLatin1String(">=") && v < limite) ||
            (p[1] == QLatin1String("<=") && v > limite))
            return false;
    }
    return true;
}

// Without filters every row is shown and none is computed here; with filters each row is
// computed once and the same figures are shown afterwards.
void TConsultaExistencias::Filtrar()
{
    m_visibles.clear();
    for (int i = 0; i < m_filas.size(); ++i)
        if (Acepta(i))
            m_visibles.append(i);
}
