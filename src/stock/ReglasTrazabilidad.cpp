/*
 * Builds the short text that tells which document a stock movement came from. OrigenMovimiento
 * reads the movement, and its kind picks OrigenCompra, OrigenVenta or OrigenFabricacion, which
 * look up the linked row through the reader's callbacks and join the parts they find. Rows not
 * found give an empty text, not an error. CuerpoPostgresTrazabilidad holds the same decisions as
 * PL/pgSQL text, so a change to a kind, a label or a separator has to be made in both.
 */
#include "stock/ReglasTrazabilidad.h"

namespace
{
// Numbers and texts of the linked rows; 0 and null count as empty.
QString TextoVacioSiCero(const QVariant& v)
{
    if (v.isNull())
        return {};
    bool numero = false;
    const double d = v.toDouble(&numero);
    if (numero && v.typeId() != QMetaType::QString)
        return d == 0 ? QString() : QString::number(qint64(d));
    const QString t = v.toString().trimmed();
    // Only the single character "0" counts as empty among texts; "00" is kept.
    return t == QLatin1String("0") ? QString() : t;
}

// The separator goes in only when something is already there, so the first part found never starts
// with a comma. An empty part would still bring its separator, so callers test optional parts
// first.
void Anadir(QString& texto, const QString& separador, const QString& parte)
{
    texto += (texto.isEmpty() ? QString() : separador) + parte;
}

QString OrigenCompra(const TLectorTrazabilidad& L, const QVariant& doc, const QVariant& linea)
{
    const auto filas = L.Filas(
        QStringLiteral("SELECT LE.Destino, LE.NumeroPedido, LE.LineaPedido, EN.NumeroAlbaran FROM %1 LE"
                       " JOIN %2 EN ON LE.NumeroRegistro = EN.NumeroRegistro"
                       " WHERE LE.NumeroRegistro = ? AND LE.Linea = ?")
            .arg(L.Tabla(QStringLiteral("LENTRADA")), L.Tabla(QStringLiteral("ENTRADA"))),
        {doc, linea});
    if (filas.isEmpty())
        return {};
    const auto& f = filas[0];
    QString texto;
    if (!TextoVacioSiCero(f[0]).isEmpty())
        texto = QStringLiteral("Destino:") + TextoVacioSiCero(f[0]);
    // The order line is written only along with its order; a null line leaves "N.Ped:120/".
    if (!TextoVacioSiCero(f[1]).isEmpty())
        Anadir(texto, QStringLiteral(", "),
               QStringLiteral("N.Ped:") + TextoVacioSiCero(f[1]) + '/' + TextoVacioSiCero(f[2]));
    // The delivery note is added without a test, so a receipt line that is found gives at least
    // "N.Alb:". Its value is taken as stored, not through TextoVacioSiCero.
    Anadir(texto, QStringLiteral(", "), QStringLiteral("N.Alb:") + (f[3].isNull() ? QString() : f[3].toString()));
    return texto;
}

QString OrigenVenta(const TLectorTrazabilidad& L, const QVariant& doc, const QVariant& linea)
{
    const auto filas = L.Filas(
        QStringLiteral("SELECT NumeroFactura, NumeroRegistro, LineaRegistro FROM %1"
                       " WHERE NumeroAlbaran = ? AND Linea = ?")
            .arg(L.Tabla(QStringLiteral("LALBARAN"))),
        {doc, linea});
    if (filas.isEmpty())
        return {};
    const auto& f = filas[0];
    QString texto;
    if (!TextoVacioSiCero(f[0]).isEmpty())
        texto = QStringLiteral("Fra:") + TextoVacioSiCero(f[0]);
    if (!TextoVacioSiCero(f[1]).isEmpty())
        Anadir(texto, QStringLiteral(", "),
               QStringLiteral("Reg.Ped:") + TextoVacioSiCero(f[1]) + '/' + TextoVacioSiCero(f[2]));
    return texto;
}

// The table name goes through L.Tabla, while the key column is written as given. The label is
// added only to an order that was found, so that the caller can test the result for empty and try
// elsewhere.
QString PedidoDeOrden(const TLectorTrazabilidad& L, const QString& tabla, const QString& clave,
                      const QVariant& doc)
{
    const auto filas = L.Filas(QStringLiteral("SELECT NumeroPedido FROM %1 WHERE %2 = ?")
                                   .arg(L.Tabla(tabla), clave),
                               {doc});
    const QString pedido = filas.isEmpty() ? QString() : TextoVacioSiCero(filas[0][0]);
    return pedido.isEmpty() ? QString() : QStringLiteral("Reg.Ped:") + pedido;
}

QString OrigenFabricacion(const TLectorTrazabilidad& L, const QVariant& doc, const QString& areas)
{
    QString texto;
    // The area words are searched as substrings in any case, so they may come run together or
    // separated.
    if (areas.contains(QLatin1String("Produccion"), Qt::CaseInsensitive))
        texto = PedidoDeOrden(L, QStringLiteral("ORDEN"), QStringLiteral("Numero"), doc);
    // The work order is tried only when the first lookup gave nothing. With both areas on, an
    // order found in ORDEN without a customer order still leads to a search for the same number in
    // ORDENF.
    if (texto.isEmpty() && areas.contains(QLatin1String("Fabricacion"), Qt::CaseInsensitive))
        texto = PedidoDeOrden(L, QStringLiteral("ORDENF"), QStringLiteral("NumeroOrden"), doc);
    return texto;
}
} // namespace

// The words can run together because OrigenFabricacion searches for them inside the text; neither
// of its tests looks for "SAT".
QString AreasTrazabilidadTodas() { return QStringLiteral("ProduccionFabricacionSAT"); }

QString OrigenMovimiento(const TLectorTrazabilidad& Lector, qint64 NumeroMovimiento,
                         const QString& Areas)
{
    const auto filas = Lector.Filas(
        QStringLiteral("SELECT TipoMovimiento, NumeroDocumento, LineaDocumento FROM %1 WHERE Numero = ?")
            .arg(Lector.Tabla(QStringLiteral("MOVIMTO"))),
        {NumeroMovimiento});
    if (filas.isEmpty())
        return {};
    // The kind is trimmed because the comparisons below are exact, and a code stored with trailing
    // blanks would match none of them.
    const QString tipo = filas[0][0].toString().trimmed();
    // A null document or line is searched as 0, as the coalesce in the PL/pgSQL body does.
    const QVariant doc = filas[0][1].isNull() ? QVariant(0) : filas[0][1];
    const QVariant linea = filas[0][2].isNull() ? QVariant(0) : filas[0][2];
    QString texto;
    // A kind outside these three groups, an inventory "I" for instance, leaves the text empty
    // without a further query.
    if (tipo == QLatin1String("EC") || tipo == QLatin1String("SDC"))
        texto = OrigenCompra(Lector, doc, linea);
    else if (tipo == QLatin1String("SV") || tipo == QLatin1String("EDV"))
        texto = OrigenVenta(Lector, doc, linea);
    else if (tipo == QLatin1String("EOF") || tipo == QLatin1String("EDF") ||
             tipo == QLatin1String("SOF") || tipo == QLatin1String("EDE"))
        texto = OrigenFabricacion(Lector, doc, Areas);
    return texto.left(100);
}

// Numbers print without decimals, as the C++ rule writes them; a missing table reads as no row.
QString CuerpoPostgresTrazabilidad()
{
    // This is the body alone, and it relies on parameters named p_numero and p_areas. Each lookup
    // sits in a block of its own, so a missing table or column is caught there: the text becomes
    // empty and the function goes on, and in the manufacturing branch ORDENF can still be tried
    // after ORDEN fails. LIMIT 1 matches the C++ helpers, which use only the first row. The
    // conditions on t before each separator do the work of Anadir.
    return QStringLiteral(R"(
DECLARE
    v_tipo text; v_doc bigint; v_linea bigint; r record; t text := ''; v_ped text;
BEGIN
    SELECT trim(tipomovimiento), coalesce(numerodocumento, 0), coalesce(lineadocumento, 0)
      INTO v_tipo, v_doc, v_linea FROM movimto WHERE numero = p_numero;
    IF NOT FOUND THEN
        RETURN '';
    END IF;
    IF v_tipo IN ('EC', 'SDC') THEN
        BEGIN
            SELECT le.destino AS d, le.numeropedido AS p, le.lineapedido AS l, en.numeroalbaran AS a INTO r
              FROM lentrada le JOIN entrada en ON le.numeroregistro = en.numeroregistro
             WHERE le.numeroregistro = v_doc AND le.linea = v_linea LIMIT 1;
            IF FOUND THEN
                IF coalesce(trim(r.d::text), '') NOT IN ('', '0') THEN
                    t := 'Destino:' || trim(r.d::text);
                END IF;
                IF coalesce(r.p::text, '') NOT IN ('', '0') THEN
                    t := t || CASE WHEN t = '' THEN '' ELSE ', ' END || 'N.Ped:' || r.p::bigint::text
                         || '/' || coalesce(r.l::bigint::text, '');
                END IF;
                t := t || CASE WHEN t = '' THEN '' ELSE ', ' END || 'N.Alb:' || coalesce(r.a::text, '');
            END IF;
        EXCEPTION WHEN undefined_table OR undefined_column THEN
            t := '';
        END;
    ELSIF v_tipo IN ('SV', 'EDV') THEN
        BEGIN
            SELECT numerofactura AS f, numeroregistro AS p, linearegistro AS l INTO r
              FROM lalbaran WHERE numeroalbaran = v_doc AND linea = v_linea LIMIT 1;
            IF FOUND THEN
                IF coalesce(r.f, 0) <> 0 THEN
                    t := 'Fra:' || r.f::bigint::text;
                END IF;
                IF coalesce(r.p, 0) <> 0 THEN
                    t := t || CASE WHEN t = '' THEN '' ELSE ', ' END || 'Reg.Ped:' || r.p::bigint::text
                         || '/' || coalesce(r.l::bigint::text, '');
                END IF;
            END IF;
        EXCEPTION WHEN undefined_table OR undefined_column THEN
            t := '';
        END;
    ELSIF v_tipo IN ('EOF', 'EDF', 'SOF', 'EDE') THEN
        IF position('produccion' IN lower(coalesce(p_areas, ''))) > 0 THEN
            BEGIN
                SELECT numeropedido::text INTO v_ped FROM orden WHERE numero = v_doc LIMIT 1;
                IF coalesce(trim(v_ped), '') NOT IN ('', '0') THEN
                    t := 'Reg.Ped:' || trim(v_ped);
                END IF;
            EXCEPTION WHEN undefined_table OR undefined_column THEN
                t := '';
            END;
        END IF;
        IF t = '' AND position('fabricacion' IN lower(coalesce(p_areas, ''))) > 0 THEN
            BEGIN
                SELECT numeropedido::text INTO v_ped FROM ordenf WHERE numeroorden = v_doc LIMIT 1;
                IF coalesce(trim(v_ped), '') NOT IN ('', '0') THEN
                    t := 'Reg.Ped:' || trim(v_ped);
                END IF;
            EXCEPTION WHEN undefined_table OR undefined_column THEN
                t := '';
            END;
        END IF;
    END IF;
    RETURN left(t, 100);
END
)");
}
