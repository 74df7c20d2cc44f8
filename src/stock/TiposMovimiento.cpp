/*
 * Holds the fixed table of movement kinds and answers questions about a kind by looking it up.
 * BuscarTipoMovimiento tries the trimmed text as a code and then searches it for a description; a
 * text that matches neither makes the checks return false. The pointers handed out lead into the
 * static table, so callers must not delete them.
 */
#include "stock/TiposMovimiento.h"

namespace
{
using E = TEfectoStock;
using P = TEfectoPrecioMedio;

// Fields go by position. EC reads: an entry, on a supplier account, adding to the stock, keeping
// its own price, entering the weighted average, and needing regeneration when its price changes.
const QList<TTipoMovimiento> kTipos = {
    {"EC", "Entrada por Compra a Proveedor", true, 'P', E::Suma, false, P::MediaPonderada, false},
    {"EDE", "Entrada por Desperdicio", true, 0, E::Suma, true, P::SinCambio, true},
    {"EDF", "Entrada por Defectuosas", true, 'C', E::Ninguno, false, P::SinCambio, true},
    {"EDV", "Entrada por Devolución de Venta", true, 'C', E::Suma, true, P::SinCambio, true},
    {"EEX", "Entrada por Operaciones en el Exterior", true, 'P', E::Ninguno, true, P::SinCambio, false},
    {"EI", "Entrada Interna", true, 0, E::Suma, false, P::MediaPonderada, false},
    {"EOF", "Entrada por Orden de Fabricación", true, 'C', E::Suma, false, P::MediaPonderada, false},
    {"ET", "Entrada por Traspaso desde Almacén", true, 0, E::Suma, true, P::SinCambio, true},
    {"I", "Inventario", true, 0, E::Inventario, false, P::PrecioDelRecuento, false},
    {"R", "Regularización", true, 0, E::Suma, false, P::MediaPonderada, false},
    {"SDC", "Salida por Devolución de Compra", false, 'P', E::Resta, false, P::MediaDelResto, false},
    {"SDF", "Salida por Defectuosas", false, 0, E::Resta, true, P::SinCambio, false},
    {"SEX", "Salida por Operaciones en el Exterior", false, 'P', E::Ninguno, true, P::SinCambio, true},
    {"SI", "Salida Interna", false, 0, E::Resta, true, P::SinCambio, true},
    {"SOF", "Salida por Orden de Fabricación", false, 'C', E::Resta, true, P::SinCambio, true},
    {"ST", "Salida por Traspaso a Almacén", false, 0, E::Resta, true, P::SinCambio, true},
    {"SV", "Salida por Venta a Cliente", false, 'C', E::Resta, true, P::SinCambio, true},
};

const TTipoMovimiento* PorCodigo(const QString& codigo)
{
    for (const TTipoMovimiento& t : kTipos)
        if (codigo == QLatin1String(t.codigo))
            return &t;
    return nullptr;
}
} // namespace

const QList<TTipoMovimiento>& TiposMovimiento() { return kTipos; }

QString CodigoTipoMovimiento(const QString& Texto)
{
    QString codigo;
    // The loop does not stop at a match, so the later kind in the table wins, wherever the texts
    // stand: "Inventario" together with "Salida Interna" gives SI.
    for (const TTipoMovimiento& t : kTipos)
        if (Texto.contains(QString::fromUtf8(t.descripcion)))
            codigo = QLatin1String(t.codigo);
    return codigo;
}

const TTipoMovimiento* BuscarTipoMovimiento(const QString& CodigoODescripcion)
{
    const TTipoMovimiento* t = PorCodigo(CodigoODescripcion.trimmed());
    return t ? t : PorCodigo(CodigoTipoMovimiento(CodigoODescripcion));
}

bool EsTipoEntrada(const QString& Tipo)
{
    const TTipoMovimiento* t = BuscarTipoMovimiento(Tipo);
    return t && t->entrada;
}

bool EsTipoSalida(const QString& Tipo)
{
    const TTipoMovimiento* t = BuscarTipoMovimiento(Tipo);
    // An unknown kind is neither entry nor exit, so this is not the plain opposite of
    // EsTipoEntrada.
    return t && !t->entrada;
}

bool EsTipoCuentaProveedor(const QString& Tipo)
{
    const TTipoMovimiento* t = BuscarTipoMovimiento(Tipo);
    return t && t->cuenta == 'P';
}

bool EsTipoCuentaCliente(const QString& Tipo)
{
    const TTipoMovimiento* t = BuscarTipoMovimiento(Tipo);
    return t && t->cuenta == 'C';
}

bool EsTipoPrecioSinRegeneracion(const QString& Tipo)
{
    const TTipoMovimiento* t = BuscarTipoMovimiento(Tipo);
    return t && t->precioSinRegeneracion;
}

bool EsTipoEntradaDefectuosas(const QString& Tipo)
{
    // Comparing addresses works because both lookups point into kTipos.
    return BuscarTipoMovimiento(Tipo) == PorCodigo(QStringLiteral("EDF"));
}

bool EsTipoConMontaje(const QString& Tipo)
{
    // No lookup here: a description or a code with spaces around it gives false.
    return Tipo == QLatin1String("SV") || Tipo == QLatin1String("EOF");
}
