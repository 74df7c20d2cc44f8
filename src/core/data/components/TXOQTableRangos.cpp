// Ranges, key search and locate of the keyed table.
#include "core/data/components/RutinasConexion.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"

#include <QDateTime>

QString TextoValorClave(const QVariant& valor)
{
    if (valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QDateTime:
        return FieldText::DateTimeToStr(valor.toDateTime());
    case QMetaType::QDate:
        return FieldText::DateTimeToStr(valor.toDate().startOfDay(), ftDate);
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldText::FloatToStr(valor.toDouble());
    default:
        return valor.toString();
    }
}

namespace
{

bool Igual(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return TextoValorClave(a) == TextoValorClave(b);
}

QStringList Textos(const QVariantList& valores)
{
    QStringList textos;
    for (const QVariant& v : valores)
        textos << TextoValorClave(v);
    return textos;
}

// Raises a flag for the lifetime of the object.
class TBandera
{
public:
    explicit TBandera(bool* bandera)
        : m_bandera(bandera)
    {
        if (m_bandera)
            *m_bandera = true;
    }
    ~TBandera()
    {
        if (m_bandera)
            *m_bandera = false;
    }
    TBandera(const TBandera&) = delete;
    TBandera& operator=(const TBandera&) = delete;

private:
    bool* m_bandera;
};

} // namespace

// ---------------------------------------------------------------- ranges

QString TXOQTable::CondicionLimiteRango(int k, const QVariantList& limites, const QString& lado,
                                        int h) const
{
    const QString op = lado == QLatin1String("Desde") ? QStringLiteral(">") : QStringLiteral("<");
    auto campo = [this](int i) { return NombresCamposIndice.value(i); };
    auto literal = [&](int i) { return Literal(i, TextoValorClave(limites.value(i))); };
    if (h == 0 && !limites.isEmpty() && !limites[0].isNull())
        return "(" + campo(0) + op + "= " + literal(0) + ")";
    if (k == 0)
        return limites.isEmpty() ? QStringLiteral("(1=2)") : QString();
    if (k == 1)
        return limites.value(0).isNull() ? QString()
                                         : "(" + campo(0) + op + literal(0) + ")";
    QString e;
    for (int i = 0; i < k - 1; ++i)
        if (!limites.value(i).isNull())
            e += campo(i) + " = " + literal(i) + " AND ";
    if (limites.value(k - 1).isNull()) {
        if (e.endsWith(" AND "))
            e.chop(5);
    } else {
        e += campo(k - 1) + op + (k == h + 1 ? "= " : "") + literal(k - 1);
    }
    const QString r = CondicionLimiteRango(k - 1, limites, lado, h);
    if (!e.isEmpty() && !r.isEmpty())
        return "((" + e + ") OR " + r + ")";
    if (!r.isEmpty())
        return r;
    return e.isEmpty() ? QString() : "(" + e + ")";
}

void TXOQTable::SetRange(const QVariantList& desde, const QVariantList& hasta)
{
    TBandera aplicando(MyDataSource ? &MyDataSource->AplicandoSetRange : nullptr);
    if (AplicandoMasterDetail && !fActive && fDatabaseName.isEmpty())
        SetDatabaseName(QString());
    const int n = int(std::max(desde.size(), hasta.size()));
    CargarIndiceSiHaceFalta();
    Range.clear();
    QVariantList inicio(n), fin(n);
    int i = 0;
    for (; i < desde.size() && i < hasta.size() && Igual(desde[i], hasta[i]); ++i)
        if (!desde[i].isNull())
            Range += "(" + NombresCamposIndice.value(i) + " = " + Literal(i, TextoValorClave(desde[i])) +
                     ") AND ";
    const bool todosIguales = i == n;
    for (int j = i; j < n; ++j) {
        inicio[j] = j < desde.size() ? desde[j] : QVariant();
        fin[j] = j < hasta.size() ? hasta[j] : QVariant();
    }
    if (todosIguales) {
        if (Range.endsWith(" AND "))
            Range.chop(5);
    } else {
        const QString inferior = CondicionLimiteRango(n, inicio, QStringLiteral("Desde"), n - 1);
        if (!inferior.isEmpty())
            Range += inferior + " AND ";
        const QString superior = CondicionLimiteRango(n, fin, QStringLiteral("Hasta"), n - 1);
        Range += superior;
        if (superior.isEmpty() && Range.endsWith(" AND "))
            Range.chop(5);
    }
    if (!fActive && !AplicandoMasterDetail)
        return; // stored: applies when the table opens
    if (Range.isEmpty()) {
        CancelRange();
        return;
    }
    const bool rejilla = RejillaVisible() != nullptr;
    if (rejilla)
        m_ds->DisableControls();
    try {
        const QString sql = ConstruirSQLVentana(QStringLiteral("range"));
        CargarBloque(Ejecutar(sql), sql);
        m_ds->First();
    } catch (...) {
        if (rejilla)
            m_ds->EnableControls();
        throw;
    }
    if (rejilla)
        m_ds->EnableControls();
    fBOF = true;
    fEOF = m_ds->IsEmpty();
    fActive = true;
}

void TXOQTable::CancelRange()
{
    Range.clear();
    if (fActive) {
        Close();
        Open();
    }
}

// ---------------------------------------------------------------- key search

QString TXOQTable::CondicionClaveDesde(const QStringList& clave, int k, bool ultimoInclusivo) const
{
    if (k <= 0)
        return QStringLiteral("((1=2))");
    const QString op = ultimoInclusivo ? QStringLiteral(">= ") : QStringLiteral(">");
    if (k == 1)
        return "((" + NombresCamposIndice.value(0) + op + Literal(0, clave.value(0)) + "))";
    QString iguales;
    for (int i = 0; i < k - 1; ++i)
        iguales += NombresCamposIndice.value(i) + " = " + Literal(i, clave.value(i)) + " AND ";
    return "((" + iguales + NombresCamposIndice.value(k - 1) + op + Literal(k - 1, clave.value(k - 1)) +
           ") OR " + CondicionClaveDesde(clave, k - 1, false) + ")";
}

QString TXOQTable::CondicionClaveExacta(const QStringList& clave) const
{
    if (clave.isEmpty())
        return QString();
    QStringList partes;
    for (int i = 0; i < clave.size(); ++i)
        partes << NombresCamposIndice.value(i) + " = " + Literal(i, clave[i]);
    return "WHERE (" + partes.join(" AND ") + ")";
}

// Whether the first row of `filas` has the key (compared as literals, without regard to case).
bool TXOQTable::FilaCoincide(const TSqlResult& filas, const QStringList& clave) const
{
    if (filas.rows.isEmpty())
        return false;
    const int k = int(std::min(clave.size(), NombresCamposIndice.size()));
    for (int i = 0; i < k; ++i) {
        const int c = filas.ColumnIndex(NombresCamposIndice[i]);
        const QString enFila = c < 0 ? QString() : TextoValorClave(filas.rows.first().value(c)).trimmed();
        if (Literal(i, clave[i]).toUpper() != Literal(i, enFila).toUpper())
            return false;
    }
    return true;
}

bool TXOQTable::ClaveEnBloque(const QString& tipo, const QStringList& clave)
{
    const QString anterior = NumRegistrosBloque;
    TSqlResult filas = Ejecutar(ConstruirSQLVentana(tipo));
    NumRegistrosBloque = anterior;
    for (const auto& fila : filas.rows) {
        TSqlResult una;
        una.columns = filas.columns;
        una.rows << fila;
        if (FilaCoincide(una, clave))
            return true;
    }
    return false;
}

bool TXOQTable::FindKey(const QVariantList& valores)
{
    struct TFinSegundoIntento {
        bool& b;
        ~TFinSegundoIntento() { b = false; }
    };
    if (Eliminando || !fActive)
        return false;
    const bool segundo = SegundoIntentoFindKey;
    TFinSegundoIntento fin{SegundoIntentoFindKey};
    const QStringList clave = Textos(valores);
    const int k = int(std::min(clave.size(), NombresCamposIndice.size()));
    if (k > 0 && !m_ds->IsEmpty()) {
        // Text keys compare without regard to case, as the server compares them.
        QVariantList locales;
        for (int i = 0; i < k; ++i)
            locales << valores[i];
        const QVariant buscados = k == 1 ? locales.first() : QVariant(locales);
        if (m_ds->Locate(NombresCamposIndice.mid(0, k).join(';'), buscados, loCaseInsensitive))
            return true;
    }
    if (segundo)
        return false;
    return BuscarEnServidor(clave);
}

bool TXOQTable::BuscarEnServidor(const QStringList& clave)
{
    TXOQRejilla* rejilla = RejillaVisible();
    const bool desactivar = rejilla != nullptr;
    if (desactivar)
        m_ds->DisableControls();
    struct TReactivar {
        TDataSet* ds;
        bool activo;
        ~TReactivar()
        {
            if (activo)
                ds->EnableControls();
        }
    } reactivar{m_ds, desactivar};

    QString sql;
    const QString w = CalculaRangoFiltro();
    if (MyDataSource) {
        sql = ConstruirSQLVentana(QStringLiteral("findkey"), clave);
    } else {
        CargarIndiceSiHaceFalta();
        NumRegistrosBloque = DecidirTamano(QStringLiteral("findkey"), QString());
        // Only the rows of that key, in index order so that a key prefix finds its first row.
        const QString ke = CondicionClaveExacta(clave);
        sql = "SELECT " + ListaCamposSelect() + " FROM " + fTableName + " " + ke +
              (w.isEmpty() ? QString() : (ke.isEmpty() ? " WHERE " : "         AND ") + w) +
              " ORDER BY " + ListaOrdenIndice(QStringLiteral("ASC"));
    }
    TSqlResult filas = Ejecutar(sql);
    if (!FilaCoincide(filas, clave))
        return false;
    CargarBloque(std::move(filas), sql);
    m_ds->First();
    fBOF = SinRegistroAnterior();
    fEOF = SinRegistroSiguiente();
    const int filasVentana = m_ds->RecordCount();
    if (MyDataSource && MyDataSource->MyGrid &&
        filasVentana < NumRegistrosBloqueInicial.toInt() && !fBOF) {
        // A short window near the end: show a full window around the row instead.
        const QStringList actual = ValoresClaveActual();
        if (ClaveEnBloque(QStringLiteral("first"), actual))
            First();
        else if (ClaveEnBloque(QStringLiteral("last"), actual))
            Last();
        SegundoIntentoFindKey = true;
        QVariantList v;
        for (const QString& t : actual)
            v << t;
        return FindKey(v);
    }
    if (!ResultadoCompleto())
        return true;
    First();
    SegundoIntentoFindKey = true;
    QVariantList v;
    for (const QString& t : clave)
        v << t;
    return FindKey(v);
}

void TXOQTable::FindNearest(const QVariantList& valores)
{
    if (Eliminando || !fActive)
        return;
    const QStringList clave = Textos(valores);
    const QString sql = ConstruirSQLVentana(QStringLiteral("findnearest"), clave, QStringLiteral("1"));
    TSqlResult filas = Ejecutar(sql);
    if (filas.rows.isEmpty()) {
        if (Eof())
            First();
        Last();
        return;
    }
    CargarBloque(std::move(filas), sql);
    m_ds->First();
    fBOF = SinRegistroAnterior();
    fEOF = SinRegistroSiguiente();
    if (MyDataSource && MyDataSource->MyGrid) {
        const QStringList actual = ValoresClaveActual();
        if (ClaveEnBloque(QStringLiteral("first"), actual)) {
            if (Bof())
                Next();
            First();
        } else {
            Last();
        }
        QVariantList v;
        for (const QString& t : actual)
            v << t;
        FindKey(v);
    }
}

// ---------------------------------------------------------------- locate

bool TXOQTable::Locate(const QString& campos, const QVariant& valores, TLocateOptions opciones)
{
    if (Eliminando)
        return false;
    const QStringList nombres = campos.split(QLatin1Char(';'));
    const QVariantList lista =
        nombres.size() == 1 ? QVariantList{valores} : valores.toList();
    if (campos.compare(NombresCamposIndice.join(';'), Qt::CaseInsensitive) == 0 &&
        !NombresCamposIndice.isEmpty())
        return FindKey(lista);
    if (!fActive)
        return false;
    if (m_ds->Locate(campos, valores, opciones))
        return true;
    // The server search: every value is a bound parameter; null means IS NULL.
    QStringList condiciones;
    QVariantList parametros;
    for (int i = 0; i < nombres.size(); ++i) {
        QString nombre = nombres[i].trimmed();
        if (nombre.contains(QLatin1Char(' ')))
            nombre = "[" + nombre + "]";
        QVariant valor = lista.value(i);
        if (TField* f = m_ds->FindField(nombres[i].trimmed()); f && !valor.isNull())
            valor = f->Coerce(valor);
        if (valor.isNull()) {
            condiciones << "(" + nombre + " IS NULL)";
        } else if (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()) {
            condiciones << "(" + nombre + " IS NULL OR " + nombre + " = '')";
        } else {
            condiciones << "(" + nombre + " = ?)";
            parametros << valor;
        }
    }
    QString condicion = condiciones.join(" AND ");
    const QString w = CalculaRangoFiltro();
    if (!w.isEmpty())
        condicion += " AND " + w;
    CargarIndiceSiHaceFalta();
    if (NombresCamposIndice.isEmpty())
        return false;
    const QString k = NombresCamposIndice.join(',');
    TSqlResult filas = Ejecutar("SELECT TOP 1 " + k + " FROM " + fTableName + " WHERE " +
                                    condicion + " ORDER BY " + k,
                                parametros);
    if (filas.rows.isEmpty())
        return false;
    QVariantList clave;
    for (const QVariant& v : filas.rows.first())
        clave << TextoValorClave(v);
    return FindKey(clave);
}
