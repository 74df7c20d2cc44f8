// The stock movements of delivery-note lines. A line and its movements are one unit: every
// write is checked, and the first failure fails the open transaction so that neither a
// movement nor a movement number on the line is left behind.
#include "sales/engine/TMDFacturacion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

#include <cmath>

namespace
{
// One delivery-note line as the movements need it, read once from its Name=Value text.
struct TLineaMovimiento
{
    QString articulo, almacenSalida, almacenEntrada, lote, version, ubicacion;
    double cantidad = 0;  // in the article's measure unit: its sign chooses sale or return
    double movida = 0;    // the quantity the ledger moves (the alternative unit when the article has one)
    TImporte precio, importe;
    QDateTime fecha, hora;
    int cuenta = 0, albaran = 0, linea = 0;
};

int Entero(const QString& Texto, bool* Ok = nullptr)
{
    return Texto.trimmed().toInt(Ok);
}

QString ErrorMovimiento(const QString& Motivo)
{
    return QStringLiteral("Error: Movimiento no registrado. Motivo: ") + Motivo;
}

// Rolls back the work (or fails the caller's transaction) and answers the error text.
QString Fallido(TTransaccion& t, const QString& Error)
{
    t.Fallar();
    return Error;
}

// The fields of a line's movement text, in its order, and whether each comes from the note's
// header or from the line.
struct TCampoMovimiento
{
    const char* Nombre;
    bool DeCabecera;
};
constexpr TCampoMovimiento kCamposMovimiento[] = {
    {"CodigoAlmacenEntrada", true}, {"CodigoArticulo", false}, {"Fecha", true},      {"Hora", true},
    {"CodigoCliente", true},        {"CodigoAlmacenSalida", false}, {"Cantidad", false}, {"Cantidad2", false},
    {"Importe", false},             {"NumeroAlbaran", true},    {"Linea", false},     {"NumeroLote", false},
    {"Version", false},             {"Ubicacion", false}};

// A line's fields read back from its Name=Value text.
class TCamposTexto
{
public:
    explicit TCamposTexto(const QString& Datos)
        : m_valores(ValoresClave(Datos))
    {
    }
    QString Texto(const char* Nombre) const { return m_valores.value(QString::fromLatin1(Nombre).toCaseFolded()); }
    int Entero(const char* Nombre, bool* Ok = nullptr) const { return ::Entero(Texto(Nombre), Ok); }
    double Numero(const char* Nombre) const { return TextoANumero(Texto(Nombre)); }
    QDateTime Dia(const char* Nombre) const { return TextoAFechaHora(Texto(Nombre).section(QLatin1Char(' '), 0, 0)); }
    QDateTime FechaHora(const char* Nombre) const { return TextoAFechaHora(Texto(Nombre)); }

private:
    QHash<QString, QString> m_valores;
};

// The time a date's text carries: to the second.
QTime HoraAlSegundo(const QTime& Hora)
{
    return QTime(Hora.hour(), Hora.minute(), Hora.second());
}

// A date the text writes as day, month and four-digit year and its time to the second (the
// empty date with a time as the time alone), so it reads back from those parts; any other
// value goes through its text.
bool FechaSinTexto(const QVariant& Valor, QDateTime& Fecha)
{
    if (Valor.typeId() == QMetaType::QDateTime)
        Fecha = Valor.toDateTime();
    else if (Valor.typeId() == QMetaType::QDate)
        Fecha = QDateTime(Valor.toDate(), QTime(0, 0));
    else
        return false;
    const QDate dia = Fecha.date();
    return dia.isValid() && dia.year() >= 1000 && dia.year() <= 9999;
}

// The same fields taken from the header and the line themselves, each read as its text would
// read back: the text form is built only where a value's own reading could differ from it.
class TCamposFila
{
public:
    TCamposFila(const QVariantMap& Cabecera, const QVariantMap& Linea)
        : m_cabecera(Cabecera), m_linea(Linea)
    {
    }
    // Whether every field reads back as itself: a line break inside a value would cut the
    // text's line and lose the rest of it.
    bool SinSaltosDeLinea() const
    {
        for (const TCampoMovimiento& c : kCamposMovimiento) {
            const QVariant v = Valor(c.Nombre);
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double:
            case QMetaType::QDate:
            case QMetaType::QDateTime:
                continue;  // written as figures and marks only
            default:
                break;
            }
            const QString texto = ValorATexto(v);
            if (texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n')))
                return false;
        }
        return true;
    }
    // Empty, never null: every name is in the text, so its value reads back as an empty text
    // (a null text would be written as NULL).
    QString Texto(const char* Nombre) const
    {
        const QString texto = ValorATexto(Valor(Nombre));
        return texto.isNull() ? QString::fromLatin1("") : texto;
    }
    int Entero(const char* Nombre, bool* Ok = nullptr) const
    {
        const QVariant v = Valor(Nombre);
        if (v.typeId() != QMetaType::Int)
            return ::Entero(ValorATexto(v), Ok);
        if (Ok)
            *Ok = true;
        return v.toInt();
    }
    double Numero(const char* Nombre) const
    {
        const QVariant v = Valor(Nombre);
        return v.typeId() == QMetaType::Int ? v.toInt() : TextoANumero(ValorATexto(v));
    }
    QDateTime Dia(const char* Nombre) const
    {
        const QVariant v = Valor(Nombre);
        QDateTime f;
        if (!FechaSinTexto(v, f))
            return TextoAFechaHora(ValorATexto(v).section(QLatin1Char(' '), 0, 0));
        // The empty date with a time is written as the time alone, which is all its day reads.
        if (f.date() == FechaVacia().date() && f.time() != QTime(0, 0))
            return QDateTime(f.date(), HoraAlSegundo(f.time()));
        return InicioDia(f.date());
    }
    QDateTime FechaHora(const char* Nombre) const
    {
        const QVariant v = Valor(Nombre);
        QDateTime f;
        return FechaSinTexto(v, f) ? QDateTime(f.date(), HoraAlSegundo(f.time())) : TextoAFechaHora(ValorATexto(v));
    }

private:
    QVariant Valor(const char* Nombre) const
    {
        for (const TCampoMovimiento& c : kCamposMovimiento)
            if (qstrcmp(c.Nombre, Nombre) == 0)
                return (c.DeCabecera ? m_cabecera : m_linea).value(QString::fromLatin1(Nombre));
        return {};
    }
    const QVariantMap& m_cabecera;
    const QVariantMap& m_linea;
};

template <typename Campos>
bool LeerLinea(const Campos& Datos, TMDAlmacen& Almacen, TLineaMovimiento& l, QString& Error)
{
    bool albaranOk = false, lineaOk = false;
    l.albaran = Datos.Entero("NumeroAlbaran", &albaranOk);
    l.linea = Datos.Entero("Linea", &lineaOk);
    if (!albaranOk || !lineaOk) {
        Error = ErrorMovimiento(QStringLiteral("la línea no indica su albarán y su número"));
        return false;
    }
    l.articulo = Datos.Texto("CodigoArticulo");
    l.almacenSalida = Datos.Texto("CodigoAlmacenSalida");
    l.almacenEntrada = Datos.Texto("CodigoAlmacenEntrada");
    l.lote = Datos.Texto("NumeroLote");
    l.version = Datos.Texto("Version");
    l.ubicacion = Datos.Texto("Ubicacion");
    l.cuenta = Datos.Entero("CodigoCliente");
    l.cantidad = Datos.Numero("Cantidad");
    l.movida = Almacen.TieneUnidadAlternativa(l.articulo, QStringLiteral("Venta")) ? Datos.Numero("Cantidad2")
                                                                                   : l.cantidad;
    const double importe = Datos.Numero("Importe");
    l.importe = TImporte::DeDouble(std::fabs(importe));
    // The unit price of the measure-unit quantity, even when the ledger moves the alternative one.
    const TImporte cantidad = TImporte::DeDouble(l.cantidad);
    l.precio = cantidad.EsCero() ? TImporte() : TImporte::DeDouble(importe) / cantidad;
    l.fecha = Datos.Dia("Fecha");
    l.hora = Datos.FechaHora("Hora");
    return true;
}
} // namespace

QString TMDFacturacion::TextoMovimientoLinea(const QVariantMap& Cabecera, const QVariantMap& Linea)
{
    QStringList l;
    for (const TCampoMovimiento& c : kCamposMovimiento)
        l << QString::fromLatin1(c.Nombre) + QLatin1Char('=') +
                 ValorATexto((c.DeCabecera ? Cabecera : Linea).value(QString::fromLatin1(c.Nombre)));
    return l.join(QStringLiteral("\r\n"));
}

QString TMDFacturacion::InsertarMovimientoAlbaran(const QString& Datos, const QString& Opciones)
{
    return InsertarMovimientoLeido(TCamposTexto(Datos), Opciones, nullptr);
}

QString TMDFacturacion::InsertarMovimientoLineaAlbaran(const QVariantMap& Cabecera, const QVariantMap& Linea,
                                                       const QString& Opciones, QVariantMap* Numeros)
{
    const TCamposFila campos(Cabecera, Linea);
    if (!campos.SinSaltosDeLinea())
        return InsertarMovimientoLeido(TCamposTexto(TextoMovimientoLinea(Cabecera, Linea)), Opciones, Numeros);
    return InsertarMovimientoLeido(campos, Opciones, Numeros);
}

template <typename Campos>
QString TMDFacturacion::InsertarMovimientoLeido(const Campos& Datos, const QString& Opciones, QVariantMap* Numeros)
{
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return ErrorMovimiento(QStringLiteral("el módulo de almacén no está disponible"));
    TLineaMovimiento l;
    QString resultado;
    if (!LeerLinea(Datos, *almacen, l, resultado))
        return resultado;
    const QString opcionesStock =
        Opciones.contains(QLatin1String("SinRegeneracion")) ? QStringLiteral("SinRegeneracion") : QString();

    TTransaccion t(m_db);
    // One movement of the line; its number goes into the line's first column, 0 into the others.
    const auto mover = [&](const QString& Tipo, const QString& CodigoAlmacen, const QString& Ubicacion,
                           const QStringList& Columnas, int& Numero) {
        QString error;
        if (!almacen->InsertarMovimiento(l.articulo, l.fecha, l.hora, Tipo, l.cuenta, CodigoAlmacen,
                                         std::fabs(l.movida), l.precio, l.importe, l.albaran, l.linea, l.lote, {},
                                         l.version, {}, Ubicacion, opcionesStock, Numero, error)) {
            resultado = ErrorMovimiento(error);
            return false;
        }
        resultado = QString::number(Numero);
        if (Numeros) {
            for (int i = 0; i < Columnas.size(); ++i)
                Numeros->insert(Columnas[i], i == 0 ? Numero : 0);
            return true;
        }
        QStringList asignaciones;
        for (int i = 0; i < Columnas.size(); ++i)
            asignaciones << Columnas[i] + (i == 0 ? QStringLiteral(" = ?") : QStringLiteral(" = 0"));
        const TSqlResult r = Ejecutar(QStringLiteral("UPDATE LALBARAN SET ") + asignaciones.join(QStringLiteral(", ")) +
                                          QStringLiteral(" WHERE NumeroAlbaran = ? AND Linea = ?"),
                                      {Numero, l.albaran, l.linea});
        if (!r.ok || r.rowsAffected != 1) {
            resultado = QStringLiteral("Error: No se ha podido anotar el movimiento en la línea %1 del albarán %2. "
                                       "Motivo: %3")
                            .arg(l.linea)
                            .arg(l.albaran)
                            .arg(r.ok ? QStringLiteral("la línea no existe") : r.error);
            return false;
        }
        return true;
    };

    int numero = 0;
    if (!l.almacenEntrada.isEmpty()) {
        int entrada = 0;
        if (!mover(QStringLiteral("ST"), l.almacenSalida, almacen->UbicacionSalidaAlmacen(l.almacenSalida),
                   {QStringLiteral("NumeroMovimiento")}, numero) ||
            !mover(QStringLiteral("ET"), l.almacenEntrada, almacen->UbicacionEntradaAlmacen(l.almacenEntrada),
                   {QStringLiteral("NumeroMovimientoEntrada")}, entrada))
            return Fallido(t, resultado);
    } else {
        const QString tipo = l.cantidad < 0 ? QStringLiteral("EDV") : QStringLiteral("SV");
        if (!mover(tipo, l.almacenSalida, l.ubicacion,
                   {QStringLiteral("NumeroMovimiento"), QStringLiteral("NumeroMovimientoEntrada")}, numero))
            return Fallido(t, resultado);
        if (!Opciones.contains(QLatin1String("ExcluirMovimientosMontaje")) &&
            !almacen->InsertarMovimientosMontaje(numero))
            return Fallido(t, QStringLiteral("Error: No se han podido registrar los movimientos de montaje del "
                                             "movimiento %1")
                                  .arg(numero));
    }
    if (!t.Confirmar())
        return QStringLiteral("Error: No se han podido grabar los movimientos de la línea %1 del albarán %2")
            .arg(l.linea)
            .arg(l.albaran);
    return resultado;
}

QString TMDFacturacion::RegenerarMovimientosMontaje(int NumeroAlbaran)
{
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return QStringLiteral("Error: el módulo de almacén no está disponible");
    TTransaccion t(m_db);
    // Only the assembly entries written for this note's own lines: a manufacturing order with
    // the same number also enters "EOF" movements, and those keep their own price.
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT M.Numero, M.CodigoArticulo, M.Cantidad, M.CodigoAlmacen, M.NumeroLote, M.Version, "
                       "M.Ubicacion, M.Fecha, M.Hora FROM MOVIMTO M WHERE M.NumeroDocumento = ? AND "
                       "M.TipoMovimiento = 'EOF' AND EXISTS (SELECT 1 FROM LALBARAN L WHERE L.NumeroAlbaran = "
                       "M.NumeroDocumento AND L.Linea = M.LineaDocumento AND L.CodigoArticulo = M.CodigoArticulo) "
                       "ORDER BY M.Numero"),
        {NumeroAlbaran});
    if (!r.ok)
        return Fallido(t, QStringLiteral("Error: ") + r.error);
    for (const QVector<QVariant>& m : r.rows) {
        const QString articulo = m[1].toString();
        // The same cost the assembly movements were written with.
        const TImporte precio = almacen->Unidades.PrecioCosteMontaje
                                    ? almacen->Unidades.PrecioCosteMontaje(articulo, QString())
                                    : almacen->PrecioCosteMontaje(articulo, QString());
        const TImporte importe = precio * TImporte::DeVariant(m[2]);
        const TSqlResult u = Ejecutar(QStringLiteral("UPDATE MOVIMTO SET Precio = ?, Importe = ? WHERE Numero = ?"),
                                      {precio.AVariant(), importe.AVariant(), m[0]});
        if (!u.ok || u.rowsAffected != 1)
            return Fallido(t, QStringLiteral("Error: No se ha podido valorar el movimiento de montaje %1. %2")
                                  .arg(m[0].toInt())
                                  .arg(u.error));
        if (!almacen->RegeneraMovimientos(articulo, m[3].toString(), m[4].toString(), m[5].toString(),
                                          m[6].toString(), m[7].toDateTime(), m[8].toDateTime(), m[0].toInt()))
            return Fallido(t, QStringLiteral("Error: No se han podido regenerar los movimientos del artículo ") +
                                  articulo);
    }
    return t.Confirmar() ? QString() : QStringLiteral("Error: No se ha podido valorar el montaje del albarán %1")
                                           .arg(NumeroAlbaran);
}
