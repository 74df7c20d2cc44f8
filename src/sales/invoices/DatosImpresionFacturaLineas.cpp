/*
 * Builds the printable rows of one invoice from its delivery-note lines and its works rows, and
 * holds the text and amount helpers for them. LeerLineas first fills c.Lineas, sorted so that the
 * lines of one note stand together; GenerarLineas then turns them into rows of c.Salida, either
 * one per note or one per line with headings, separators and route components between. The context
 * carries everything the steps share: settings, percentage, exchange rate, the rows so far and the
 * next free line number. The generators compare each line with the one before it, so they depend
 * on that sorting.
 */
#include "sales/invoices/DatosImpresionFactura.h"
#include "platform/base/SaltoLinea.h"
#include "sales/invoices/DatosImpresionFacturaInterno.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTypedRows.h"
#include "stock/TMDAlmacen.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace datosfactura;

namespace datosfactura
{
QString FechaCorta(const QVariant& v)
{
    const QDateTime f = FechaHora(v);
    return f.isValid() ? f.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString CantidadTexto(double x)
{
    return QLocale().toString(x, 'g', 15);
}

// All the fields are joined first, blank ones too, and the surplus breaks are taken out
// afterwards. The separator has to be replaced before that clean-up, because a field may itself
// hold separators that turn into empty lines.
QString Membrete(const QVariantMap& f, const QString& SeparadorCRLF)
{
    QString m = Texto(f, "Nombre") + kCRLF + Texto(f, "RazonSocial") + kCRLF + Texto(f, "Direccion") + kCRLF +
                Texto(f, "CodigoPostal") + QLatin1Char(' ') + Texto(f, "Poblacion") + kCRLF + Texto(f, "Provincia") +
                QLatin1Char(' ') + Texto(f, "Pais");
    if (!SeparadorCRLF.isEmpty())
        m.replace(SeparadorCRLF, kCRLF);
    // Empty fields leave no empty line, however many follow each other.
    const QString doble = kCRLF + kCRLF;
    // One replace pass does not look again at what it has written: three breaks in a row become
    // two, and only a second pass makes them one.
    while (m.contains(doble))
        m.replace(doble, kCRLF);
    // After the loop at most one break can stand at the start (empty Nombre), so a single removal
    // is enough.
    if (m.startsWith(kCRLF))
        m.remove(0, kCRLF.size());
    return m;
}

// The list has five elements whatever the identifier holds, so a caller can index 0 to 4 without
// checking its size.
QStringList PartesIdentificadorTicketBAI(const QString& Id)
{
    QStringList partes;
    for (int i = 0; i < 5; ++i)
        partes << ExtraerElemento(i, Id, QStringLiteral("-"));
    return partes;
}

QString TextoSCRAP(const QString& Empresa, double Importe)
{
    // "#,##0.00##": thousands always grouped, two to four decimals.
    QString cifra = QString::number(std::abs(Importe), 'f', 4);
    // Trailing zeros go until two decimals are left: 1234.5 is first "1234.5000", the point is at
    // 4, and cutting stops at size 7 with "1234.50". An amount of 0.1234 keeps its four.
    while (cifra.size() > cifra.indexOf(QLatin1Char('.')) + 3 && cifra.endsWith(QLatin1Char('0')))
        cifra.chop(1);
    const QLocale local;
    QString entera = cifra.section(QLatin1Char('.'), 0, 0);
    // Separators go in from the right so that the positions still to come do not shift: "1234567"
    // gets one at 4 and then at 1. Stopping at i > 0 avoids a separator before the first digit of
    // "123". The sign is added later, so it is never counted as a digit.
    for (int i = entera.size() - 3; i > 0; i -= 3)
        entera.insert(i, local.groupSeparator());
    cifra = (Importe < 0 ? QStringLiteral("-") : QString()) + entera + local.decimalPoint() +
            cifra.section(QLatin1Char('.'), 1);
    return QStringLiteral("Aportación a ") + Empresa + QStringLiteral(" según RD 1055/2022 de: ") + cifra +
           QStringLiteral(" €");
}

double ImporteReglaA(bool EnMonedaOriginal, double Escala, double Cambio, double Importe,
                     const std::function<double(double, double)>& AlCambio)
{
    // In the original currency this product is the result, unrounded, and neither Cambio nor
    // AlCambio is used.
    const double escalado = Importe * Escala;
    return EnMonedaOriginal ? escalado : AlCambio(Cambio, escalado);
}
} // namespace datosfactura

// What a delivery-note line takes from its row, each by its column's name: the values copied to
// a printable line as read, its texts and its numbers.
struct TDatosImpresionFactura::TColumnasNota {
    // ColumnasLineasNota and LineasNota both walk these three tables, so an entry added here is
    // both asked for in the SELECT and stored in its member. These values stay variants, so that a
    // null in the note line is still a null in the printable line. FechaNota has no entry because
    // LeerLineas takes it from the note's own row.
    static constexpr std::pair<const char*, QVariant TLineaNota::*> TalCual[] = {
        {"NumeroAlbaran", &TLineaNota::NumeroAlbaran},       {"Linea", &TLineaNota::Linea},
        {"NumeroRegistro", &TLineaNota::NumeroRegistro},     {"LineaRegistro", &TLineaNota::LineaRegistro},
        {"NumeroMovimiento", &TLineaNota::NumeroMovimiento}, {"NumeroBultos", &TLineaNota::NumeroBultos},
        {"Version", &TLineaNota::Version},                   {"NumeroLote", &TLineaNota::NumeroLote},
        {"DescripcionAmpliada", &TLineaNota::DescripcionAmpliada}};
    static constexpr std::pair<const char*, QString TLineaNota::*> Textos[] = {
        {"CodigoArticulo", &TLineaNota::CodigoArticulo}, {"Descripcion", &TLineaNota::Descripcion}};
    static constexpr std::pair<const char*, double TLineaNota::*> Numeros[] = {
        {"Cantidad", &TLineaNota::Cantidad}, {"Cantidad2", &TLineaNota::Cantidad2}, {"Dto1", &TLineaNota::Dto1},
        {"Dto2", &TLineaNota::Dto2},         {"Dto3", &TLineaNota::Dto3},           {"Precio", &TLineaNota::Precio},
        {"Importe", &TLineaNota::Importe},   {"PorcentajeIVA", &TLineaNota::PorcentajeIVA}};
};

// Columna is the column holding the invoice number. It is put in front of the line's own columns
// so that LineasNota can tell which invoice each row belongs to when several are read together.
QString TDatosImpresionFactura::ColumnasLineasNota(TSqlConnection& Conexion, const QString& Tabla, const QString& Columna)
{
    QStringList nombres{Columna};
    for (const auto& c : TColumnasNota::TalCual)
        nombres << QLatin1String(c.first);
    for (const auto& c : TColumnasNota::Textos)
        nombres << QLatin1String(c.first);
    for (const auto& c : TColumnasNota::Numeros)
        nombres << QLatin1String(c.first);
    return ColumnasLeidas(Conexion, Tabla, nombres);
}

QString TDatosImpresionFactura::ColumnasLeidas(TSqlConnection& Conexion, const QString& Tabla, const QStringList& Nombres)
{
    // The table's columns are read once a run for each table and database.
    const QString clave = (&Conexion == &m_general ? QStringLiteral("G|") : QStringLiteral("E|")) + Tabla.toUpper();
    // The key joins the database and the table in capitals, so "lalbaran" and "LALBARAN" share one
    // entry, while a table of the same name in the general database has its own.
    auto columnas = m_columnasTablas.constFind(clave);
    if (columnas == m_columnasTablas.constEnd())
        columnas = m_columnasTablas.insert(clave, ColumnasDeTabla(Conexion, Tabla));
    // A table whose columns cannot be read, or that has none of them, is read whole.
    return ColumnasDeLectura(*columnas, Nombres);
}

// Replaces Lineas with the rows of the query and returns whether the reading succeeded. When
// Facturas is given, each row appends its invoice number to it, so the two lists run in parallel
// only if Facturas comes in empty. On failure both are left empty.
bool TDatosImpresionFactura::LineasNota(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores,
                                        std::vector<TLineaNota>& Lineas, const QString& Columna, QList<int>* Facturas)
{
    // Each column's place, found once for all the rows; the rows come streamed and only these
    // columns' values are taken from them.
    QList<std::pair<int, QVariant TLineaNota::*>> talCual;
    QList<std::pair<int, QString TLineaNota::*>> textos;
    QList<std::pair<int, double TLineaNota::*>> numeros;
    int factura = -1;
    bool colocadas = false;
    const auto colocar = [&](const TSqlTypedRow& fila) {
        QStringList nombres;
        for (int i = 0; i < fila.ColumnCount(); ++i)
            nombres << fila.Column(i).name;
        // The name is compared with its case. A column that is not found gets no entry in the
        // lists, and its member keeps the default value in every line.
        const auto posicion = [&nombres](const QString& nombre) { return int(nombres.indexOf(nombre)); };
        for (const auto& [nombre, miembro] : TColumnasNota::TalCual)
            if (const int i = posicion(QLatin1String(nombre)); i >= 0)
                talCual.append({i, miembro});
        for (const auto& [nombre, miembro] : TColumnasNota::Textos)
            if (const int i = posicion(QLatin1String(nombre)); i >= 0)
                textos.append({i, miembro});
        for (const auto& [nombre, miembro] : TColumnasNota::Numeros)
            if (const int i = posicion(QLatin1String(nombre)); i >= 0)
                numeros.append({i, miembro});
        factura = Facturas ? posicion(Columna) : -1;
        colocadas = true;
    };
    Lineas.clear();
    const bool ok = ForEachTranslatedRow(Conexion, Sql, Valores, [&](const TSqlTypedRow& fila) {
        // The columns are known only once a row arrives, so their places are worked out on the
        // first one; a result without rows never needs them.
        if (!colocadas)
            colocar(fila);
        TLineaNota& l = Lineas.emplace_back();
        for (const auto& [i, miembro] : talCual)
            l.*miembro = fila.Value(i);
        for (const auto& [i, miembro] : textos)
            l.*miembro = fila.Value(i).toString();
        for (const auto& [i, miembro] : numeros)
            l.*miembro = fila.Value(i).toDouble();
        // A number is added even when the column is missing (0 then), because skipping it would
        // shift the numbers of the following lines.
        if (Facturas)
            *Facturas << (factura >= 0 ? int(fila.Value(factura).toInt()) : 0);
        return true;
    });
    // Rows may already have been taken when the reading fails; they are dropped so that no caller
    // prints half an invoice's lines as if they were all.
    if (!ok) {
        Lineas.clear();
        if (Facturas)
            Facturas->clear();
    }
    return ok;
}

// Fills c.Lineas with the invoice's note lines in print order. Lines already read for the window
// are used if the invoice is in it; otherwise they are queried here, by provisional number in the
// company database for a memo and by invoice number in the lines' connection for the rest.
void TDatosImpresionFactura::LeerLineas(TContexto& c)
{
    c.Lineas.clear();
    std::vector<TLineaNota> leidas;
    const auto ventana = m_lineasVentana.constFind(c.Numero);
    if (ventana != m_lineasVentana.constEnd()) {
        // This is a copy: the loop below moves the lines out, and the window's entry must stay
        // whole.
        leidas = *ventana;
    } else {
        TSqlConnection& conexion = c.Memo ? m_empresa : *c.ConexionLineas;
        const QString columna = c.Memo ? QStringLiteral("NumeroFacturaProvisional") : QStringLiteral("NumeroFactura");
        LineasNota(conexion,
                   QStringLiteral("SELECT ") + ColumnasLineasNota(conexion, c.TablaLineas, columna) +
                       QStringLiteral(" FROM ") + c.TablaLineas + QStringLiteral(" WHERE ") + columna + QStringLiteral(" = ?"),
                   {c.Numero}, leidas);
    }
    for (TLineaNota& l : leidas) {
        const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), l.NumeroAlbaran);
        if (albaran.isEmpty())
            continue; // a line prints with its delivery note only
        // Set before the sort, which compares it when notes are ordered by date.
        l.FechaNota = FechaHora(albaran.value(QStringLiteral("Fecha")));
        c.Lineas.push_back(std::move(l));
    }
    const bool porFecha = c.Ajustes.OrdenarAlbaranesPorFecha;
    // Order is date (only if the setting asks for it), then note, then line. With note 12 dated
    // after note 15, the setting puts 15 first; without it 12 comes first. Notes of the same date
    // fall back to their number, which keeps each note's lines together as the headings and the
    // sums per note require.
    const auto antes = [porFecha](const TLineaNota& a, const TLineaNota& b) {
        if (porFecha && a.FechaNota != b.FechaNota)
            return a.FechaNota < b.FechaNota;
        const int na = a.Albaran(), nb = b.Albaran();
        if (na != nb)
            return na < nb;
        return a.NumeroLinea() < b.NumeroLinea();
    };
    // Lines mostly come in their order: checking it costs a comparison a line, where sorting
    // moves every line (a stable sort leaves lines in order as they are).
    if (!std::is_sorted(c.Lineas.begin(), c.Lineas.end(), antes))
        std::stable_sort(c.Lineas.begin(), c.Lineas.end(), antes);
}

// Grouping by note replaces the whole detail, so the works rows are left out too. In the detailed
// form the works come second because they number on from the c.SiguienteLinea that the note lines
// leave.
void TDatosImpresionFactura::GenerarLineas(TContexto& c)
{
    if (c.Ajustes.AgruparAlbaranEnLinea) {
        GenerarLineasAgrupadasPorAlbaran(c);
        return;
    }
    GenerarLineasAlbaranes(c);
    GenerarLineasObras(c);
}

// Joins the texts named in CfgDescripcionFactura, in its order, each ended by a line break, and
// removes the last break. By default "Tornillo" with extended text "M8" gives two lines. Element
// names other than the two known ones are ignored.
QString TDatosImpresionFactura::ComponerDescripcion(const QString& Descripcion, const QString& Ampliada)
{
    // The parameter holds for the object's life (read once): its elements are split once, not
    // for every line.
    if (!m_descripcionLeida) {
        m_descripcionLeida = true;
        QString cfg = ParametroFacturacion(QStringLiteral("CfgDescripcionFactura"));
        if (cfg.isEmpty())
            cfg = QStringLiteral("Descripcion+DescripcionAmpliada");
        const QStringList elementos = cfg.split(QLatin1Char('+'));
        for (const QString& e : elementos) {
            if (e == QLatin1String("Descripcion"))
                m_elementosDescripcion.push_back(TElementoDescripcion::Descripcion);
            else if (e == QLatin1String("DescripcionAmpliada"))
                m_elementosDescripcion.push_back(TElementoDescripcion::Ampliada);
        }
        // When the setting leaves out the short description, a line without extended text would
        // print blank; this flag makes the short one stand in for it.
        m_descripcionSinBreve = !elementos.contains(QStringLiteral("Descripcion"));
    }
    QString d;
    for (const TElementoDescripcion e : m_elementosDescripcion) {
        if (e == TElementoDescripcion::Descripcion) {
            d += Descripcion + kCRLF;
        } else {
            // An empty extended text still ends its element: the description keeps one line
            // break after it, which prints as the empty line that parts it from the next line.
            d += (Ampliada.isEmpty() && m_descripcionSinBreve ? Descripcion : Ampliada) + kCRLF;
        }
    }
    if (d.endsWith(kCRLF))
        d.chop(kCRLF.size());
    return d;
}

// At 100 percent the scale is exactly 1.0, so the amount is not touched by a division. At 50
// percent an amount of 200 is scaled to 100 before any conversion.
double TDatosImpresionFactura::ImporteLinea(const TContexto& c, double Importe) const
{
    return ImporteReglaA(c.Ajustes.EnMonedaOriginal, c.Cien ? 1.0 : c.Porcentaje / 100.0, c.Cambio, Importe,
                         [this](double cambio, double x) { return AlCambio(cambio, x); });
}

// Sets price, amount and net price. The row's Cantidad must be set before the call, since the net
// price is the amount divided by it: an amount of 90 for 10 units gives 9. With quantity 0 the net
// price stays invalid and is not written.
void TDatosImpresionFactura::PrecioEImporte(const TContexto& c, double Precio, double Importe, TFilaLinea& Fila) const
{
    double precio = Precio;
    // A rate of 0 counts as no rate, so that it does not wipe out the price. Price 10 at rate 1.2
    // and 50 percent becomes 12 and then 6.
    if (!c.Ajustes.EnMonedaOriginal)
        precio *= c.Cambio == 0 ? 1.0 : c.Cambio; // the price is not rounded
    if (!c.Cien)
        precio = precio * c.Porcentaje / 100.0;
    const double importe = ImporteLinea(c, Importe);
    Fila.Fila[lin::Precio] = precio;
    Fila.Fila[lin::Importe] = importe;
    const double cantidad = Fila.Fila[lin::Cantidad].toDouble();
    if (cantidad != 0)
        Fila.Fila[lin::PrecioNeto] = importe / cantidad;
}

// Returns the values of kCamposEspecificacion for a customer and article, from the cache when the
// pair is known. m_almacen must not be null here; the caller checks it first.
QVariantList TDatosImpresionFactura::EspecificacionCliente(int CodigoCliente, const QString& CodigoArticulo)
{
    const QPair<int, QString> clave{CodigoCliente, CodigoArticulo};
    const auto it = m_especificaciones.constFind(clave);
    if (it != m_especificaciones.constEnd())
        return *it;
    // A pair the window's reading did not answer (its article spelt otherwise than its row).
    const QVariantList e =
        m_almacen->MirarEspecificacionCliente(CodigoCliente, CodigoArticulo, kCamposEspecificacion).toList();
    // An empty answer is stored as well, so a pair without a specification is asked for once and
    // not for every line.
    m_especificaciones.insert(clave, e);
    return e;
}

// An article with serial number control gives the bare number; any other gives the lot with its
// quantity and a line break, such as "L1: 5". The break at the end lets FusionarLote append the
// next lot directly.
QString TDatosImpresionFactura::TextoLote(const TLineaNota& l)
{
    const TFila articulo = Fila(QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), l.CodigoArticulo);
    if (EsSI(Texto(articulo, "ControlNumerosSerie")))
        return l.NumeroLote.toString();
    return l.NumeroLote.toString() + QStringLiteral(": ") + CantidadTexto(l.Cantidad) + kCRLF;
}

// Adds a merged line's quantities and amount to the printable line it joins.
void TDatosImpresionFactura::Sumar(const TContexto& c, const TLineaNota& l, TFilaLinea& s) const
{
    auto& f = s.Fila;
    f[lin::Cantidad] = f[lin::Cantidad].toDouble() + l.Cantidad;
    f[lin::Cantidad2] = f[lin::Cantidad2].toDouble() + l.Cantidad2;
    // The amount is scaled and converted before it is added, because the row already holds its own
    // amount in that form; adding it raw would mix currencies.
    f[lin::Importe] = f[lin::Importe].toDouble() + ImporteLinea(c, l.Importe);
}

// Adds the line to the first printed row with the same article code, whatever its note or price.
// False means there is none yet, and the caller then makes a row for it.
bool TDatosImpresionFactura::FusionarEcotasa(TContexto& c, const TLineaNota& l)
{
    for (TFilaLinea& s : c.Salida) {
        if (s.Fila[lin::CodigoArticulo].toString() != l.CodigoArticulo)
            continue;
        Sumar(c, l, s);
        return true;
    }
    return false;
}

// Joins the line to a row with the same key and price, adding up quantities, amount and packages
// and appending its lot. Returns false, changing nothing, when no row fits.
bool TDatosImpresionFactura::FusionarLote(TContexto& c, const TLineaNota& l, const QString& Clave)
{
    const double precio = l.Precio;
    for (TFilaLinea& s : c.Salida) {
        // PrecioOrigen is the price as read, before scaling and conversion, so it is compared like
        // with like; 0.00001 absorbs rounding noise. Headings, separators and components have an
        // empty ClaveLote and never match, since a caller's key always contains its separators.
        if (s.ClaveLote != Clave || precio < s.PrecioOrigen - 0.00001 || precio > s.PrecioOrigen + 0.00001)
            continue;
        Sumar(c, l, s);
        auto& f = s.Fila;
        const QString lote = l.NumeroLote.toString();
        if (!lote.isEmpty()) {
            const TFila articulo = Fila(QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), l.CodigoArticulo);
            const QString anterior = f[lin::NumeroLote].toString();
            // Serial numbers are parted by commas, as in "S1, S2". Lots need no separator because
            // each ends in its own line break, as TextoLote writes it.
            f[lin::NumeroLote] = EsSI(Texto(articulo, "ControlNumerosSerie")) ? anterior + QStringLiteral(", ") + lote
                                                                             : anterior + TextoLote(l);
        }
        f[lin::NumeroBultos] = f[lin::NumeroBultos].toDouble() + l.NumeroBultos.toDouble();
        return true;
    }
    return false;
}

QString TDatosImpresionFactura::ReferenciaPedidoLinea(TContexto& c, const TLineaNota& l)
{
    const TFila pedido = Fila(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), l.NumeroRegistro);
    return ReferenciaPedido(
        c, Texto(Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), l.NumeroAlbaran), "SuPedido"),
        Texto(pedido, "SuPedido"), pedido);
}

// The order's own reference wins over the note's, with the order date added if the setting names
// it and the web number if there is one. Without an order row the note's text comes back alone.
// GenerarLineasAlbaranes compares this text from line to line to notice that the order has
// changed.
QString TDatosImpresionFactura::ReferenciaPedido(const TContexto& c, const QString& SuPedidoAlbaran,
                                                 const QString& SuPedidoPedido, const TFila& pedido) const
{
    QString referencia = SuPedidoAlbaran;
    if (!SuPedidoPedido.isEmpty()) {
        referencia = SuPedidoPedido;
        if (c.Cfg.contains(QLatin1String("FechaPedido")))
            referencia += QStringLiteral(" del: ") + FechaCorta(pedido.value(QStringLiteral("Fecha")));
    }
    if (Entero(pedido, "NumeroRegistroWeb") > 0)
        referencia += QStringLiteral(" Cesta Web ") + Texto(pedido, "NumeroRegistroWeb");
    return referencia;
}

// A row with nothing but its key columns. It uses up a line number, which keeps it in its place
// between the rows around it.
void TDatosImpresionFactura::InsertarLineaSeparadora(TContexto& c, int& Linea)
{
    c.Salida.emplace_back(c.Numero, Linea);
    ++Linea;
}

// Adds the order heading for the line at Indice. Without any reference it returns before adding a
// row, and the line number is not used up.
void TDatosImpresionFactura::InsertarLineaPedido(TContexto& c, int Indice, int& Linea)
{
    const TLineaNota& l = c.Lineas[Indice];
    if (ReferenciaPedidoLinea(c, l).isEmpty())
        return;
    const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), l.NumeroAlbaran);
    const TFila pedido = Fila(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), l.NumeroRegistro);
    QString texto, fragmento;
    // The elements print in the order the setting gives them. fragmento outlives its turn on
    // purpose: the date prints only if SuPedido came earlier and gave a text, so
    // "FechaPedido+SuPedido" shows no date.
    for (const QString& e : c.Cfg.split(QLatin1Char('+'))) {
        if (e == QLatin1String("SuPedido")) {
            if (!Texto(albaran, "SuPedido").isEmpty())
                fragmento = QStringLiteral(" Su Pedido: ") + Texto(albaran, "SuPedido");
            if (!Texto(pedido, "SuPedido").isEmpty())
                fragmento = QStringLiteral(" Su Pedido: ") + Texto(pedido, "SuPedido");
            texto += fragmento;
        } else if (e == QLatin1String("FechaPedido") && !fragmento.isEmpty() && !pedido.isEmpty()) {
            texto += QStringLiteral(" del ") + FechaCorta(pedido.value(QStringLiteral("Fecha")));
        } else if (e == QLatin1String("NumeroRegistroWeb") && Entero(pedido, "NumeroRegistroWeb") > 0) {
            texto += QStringLiteral(" Cesta Web ") + Texto(pedido, "NumeroRegistroWeb");
        }
    }
    // Every fragment begins with a space to part it from the one before, so the first leaves one
    // at the front.
    while (texto.startsWith(QLatin1Char(' ')))
        texto.remove(0, 1);
    c.Salida.emplace_back(c.Numero, Linea).Fila[lin::Descripcion] = Traducir(texto, c.Cliente);
    ++Linea;
}

// Adds the row that stands for a note: with grouping its text and total, otherwise a heading made
// of the elements in the setting. Indice must be the first line of the note, since the total is
// added up from there onwards.
void TDatosImpresionFactura::InsertarLineaAlbaran(TContexto& c, int Indice, int& Linea)
{
    const TLineaNota& l = c.Lineas[Indice];
    const int numero = l.Albaran();
    const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), numero);
    if (albaran.isEmpty())
        return;
    TFilaLinea fila(c.Numero, Linea);
    QString texto;
    if (c.Ajustes.AgruparAlbaranEnLinea) {
        texto = QStringLiteral("Albarán ") + QString::number(numero) + QStringLiteral(" del ") +
                FechaCorta(albaran.value(QStringLiteral("Fecha")));
        double suma = 0;
        // Stops at the first line of another note, which is right only because c.Lineas keeps the
        // lines of a note together.
        for (size_t i = Indice; i < c.Lineas.size() && c.Lineas[i].Albaran() == numero; ++i)
            suma += c.Lineas[i].Importe;
        const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(Entero(albaran, "CodigoMoneda")) : 2;
        // The sum is rounded to the decimals of the note's currency (2 without a data module)
        // before the percentage, and not again after it: 10.01 at 50 percent gives 5.005.
        double importe = Redondear(decimales, suma);
        if (!c.Cien)
            importe = importe * c.Porcentaje / 100.0;
        fila.Fila[lin::Importe] = importe;
    } else {
        for (const QString& e : c.Cfg.split(QLatin1Char('+'))) {
            if (e == QLatin1String("NumeroAlbaran"))
                texto += QStringLiteral("Albarán ") + QString::number(numero);
            else if (e == QLatin1String("FechaAlbaran"))
                texto += QStringLiteral(" del ") + FechaCorta(albaran.value(QStringLiteral("Fecha")));
        }
    }
    while (texto.startsWith(QLatin1Char(' ')))
        texto.remove(0, 1);
    fila.Fila[lin::Descripcion] = Traducir(texto, Entero(albaran, "CodigoCliente"));
    c.Salida.push_back(std::move(fila));
    ++Linea;
}

// Makes one row each time the note number changes: lines of notes 7, 7 and 9 give rows 1 and 2,
// and c.SiguienteLinea is left at 3.
void TDatosImpresionFactura::GenerarLineasAgrupadasPorAlbaran(TContexto& c)
{
    int linea = 1;
    for (int i = 0; i < int(c.Lineas.size()); ++i)
        if (i == 0 || c.Lineas[i].Albaran() != c.Lineas[i - 1].Albaran())
            InsertarLineaAlbaran(c, i, linea);
    c.SiguienteLinea = linea;
}

void TDatosImpresionFactura::GenerarLineasAlbaranes(TContexto& c)
{
    int linea = 1, lineaEco = kPrimeraLineaEcotasa;
    int albaranAnterior = 0;
    // A text no order is expected to have, so that the first line compares as a change of order.
    QString pedidoAnterior = QStringLiteral("PrimerPedido");
    bool primera = true;
    const bool cabeceras = c.Cfg != QLatin1String("NO") && c.Ajustes.TipoDocumento != QLatin1String("Ticket");
    const bool separadores = !c.Cfg.contains(QLatin1String("SinLineaSeparadora"));
    for (int i = 0; i < int(c.Lineas.size()); ++i) {
        const TLineaNota& l = c.Lineas[i];
        const int numeroAlbaran = l.Albaran();
        const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), numeroAlbaran);
        const QString& articulo = l.CodigoArticulo;
        // Merging comes before the headings: a line that joins an earlier row must not open a
        // heading with nothing under it, nor change the note and order remembered for the next
        // line.
        if (c.Ecotasa && l.NumeroLinea() >= kPrimeraLineaEcotasa && FusionarEcotasa(c, l))
            continue;
        // The line's order, looked up once for all the line asks of it.
        const TFila pedido = Fila(QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), l.NumeroRegistro);
        const QString suPedidoAlbaran = Texto(albaran, "SuPedido");
        const QString suPedidoPedido = Texto(pedido, "SuPedido");
        QString claveLote;
        if (c.Ajustes.AgruparArticulosConDistintoLote && !articulo.isEmpty()) {
            const QString r = suPedidoPedido.isEmpty() ? suPedidoAlbaran : suPedidoPedido;
            // The control character parts the pieces so that different values cannot run together
            // into the same key, as "1" + "23" and "12" + "3" would.
            claveLote = QStringList{QString::number(numeroAlbaran), r, articulo, l.Descripcion, l.Version.toString()}
                            .join(QChar(0x1f));
            if (FusionarLote(c, l, claveLote))
                continue;
        }
        const QString referencia = ReferenciaPedido(c, suPedidoAlbaran, suPedidoPedido, pedido);
        if (cabeceras) {
            if (c.Cfg.contains(QLatin1String("Albaran")) && numeroAlbaran != albaranAnterior) {
                // A new note forgets the last order, so its heading is repeated under the note
                // even if the order is the same.
                pedidoAnterior = QStringLiteral("PrimerPedido");
                if (separadores && !primera)
                    InsertarLineaSeparadora(c, linea);
                InsertarLineaAlbaran(c, i, linea);
            }
            if (c.Cfg.contains(QLatin1String("Pedido")) && referencia != pedidoAnterior) {
                // Only a change of order within a note gets a separator here; directly under a new
                // note's heading there is none.
                if (separadores && numeroAlbaran == albaranAnterior)
                    InsertarLineaSeparadora(c, linea);
                InsertarLineaPedido(c, i, linea);
            }
        }
        const bool eco = l.NumeroLinea() >= kPrimeraLineaEcotasa;
        TFilaLinea s(c.Numero, eco ? lineaEco : linea);
        auto& f = s.Fila;
        f[lin::CodigoArticulo] = articulo;
        f[lin::Descripcion] = ComponerDescripcion(l.Descripcion, l.DescripcionAmpliada.toString());
        f[lin::DescripcionAmpliada] = l.DescripcionAmpliada;
        f[lin::DescripcionOriginal] = l.Descripcion.left(40);
        f[lin::Version] = l.Version;
        // When lots are grouped, the first one must already be in TextoLote's form, because
        // FusionarLote appends the following ones to it.
        f[lin::NumeroLote] = c.Ajustes.AgruparArticulosConDistintoLote && !l.NumeroLote.toString().isEmpty()
                                 ? QVariant(TextoLote(l))
                                 : l.NumeroLote;
        const TFila art = articulo.isEmpty() ? TFila() : Fila(QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), articulo);
        QString alternativo;
        if (!art.isEmpty()) {
            if (m_almacen) {
                const QVariantList e = EspecificacionCliente(Entero(albaran, "CodigoCliente"), articulo);
                // The list may be shorter than the four fields or empty; a missing position reads
                // as an empty text. The positions are those of kCamposEspecificacion.
                const auto v = [&e](int i) { return i < e.size() ? e[i].toString() : QString(); };
                f[lin::NumeroPlano] = v(0);
                alternativo = v(1);
                f[lin::CodigoEAN] = v(2);
                f[lin::VersionAlternativa] = v(3);
            }
            if (const QString mercancia = Texto(art, "CodigoMercancia"); !mercancia.isEmpty())
                c.Mercancias << mercancia;
            // The customer's alternative code comes first, then the article's. CodigoAlternativo2
            // goes one step further and falls back to the article code, so it is never empty for a
            // known article.
            if (alternativo.isEmpty())
                alternativo = Texto(art, "CodigoAlternativo");
            f[lin::CodigoAlternativo] = alternativo;
            f[lin::CodigoAlternativo2] = alternativo.isEmpty() ? articulo : alternativo;
        }
        if (f[lin::VersionAlternativa].toString().isEmpty())
            f[lin::VersionAlternativa] = l.Version;
        // The quantity must be in the row before PrecioEImporte, which divides by it.
        f[lin::Cantidad] = l.Cantidad;
        f[lin::Cantidad2] = l.Cantidad2;
        f[lin::Dto1] = l.Dto1;
        f[lin::Dto2] = l.Dto2;
        f[lin::Dto3] = l.Dto3;
        PrecioEImporte(c, l.Precio, l.Importe, s);
        f[lin::NumeroAlbaran] = numeroAlbaran;
        f[lin::LineaAlbaran] = l.Linea;
        f[lin::FechaAlbaran] = l.FechaNota;
        // A line without an article, such as a plain text, carries no order reference. Where the
        // order exists its reference replaces the note's, even if it is empty.
        if (!articulo.isEmpty()) {
            f[lin::SuPedido] = suPedidoAlbaran;
            if (!pedido.isEmpty()) {
                f[lin::SuPedido] = suPedidoPedido;
                f[lin::NumeroRegistroWeb] = pedido.value(QStringLiteral("NumeroRegistroWeb"));
            }
        }
        f[lin::NumeroRegistro] = l.NumeroRegistro;
        f[lin::LineaRegistro] = l.LineaRegistro;
        f[lin::NumeroMovimiento] = l.NumeroMovimiento;
        f[lin::NumeroBultos] = l.NumeroBultos;
        f[lin::CodigoCliente] = c.Cliente;
        // Applied to the price and amount already scaled and converted by PrecioEImporte: at 21
        // percent the factor is 1.21, and a price of 10 becomes 12.10.
        const double iva = 1 + l.PorcentajeIVA / 100.0;
        f[lin::PrecioConIVA] = f[lin::Precio].toDouble() * iva;
        f[lin::ImporteConIVA] = f[lin::Importe].toDouble() * iva;
        s.ClaveLote = claveLote;
        s.PrecioOrigen = l.Precio;
        // The row is moved away here, so s and f must not be used after this point.
        c.Salida.push_back(std::move(s));
        if (eco)
            ++lineaEco;
        else
            ++linea;
        albaranAnterior = numeroAlbaran;
        pedidoAnterior = referencia;
        // Components take ordinary line numbers right after their line, and linea comes back
        // advanced past them.
        if (c.DetallarRuta)
            ComponentesRuta(c, l, linea);
        primera = false;
    }
    c.SiguienteLinea = linea;
}

// Adds a row for each component of the line's article. The source is the work order if the
// extended text names one; otherwise the quotation behind the order line, and failing that the
// article's route.
void TDatosImpresionFactura::ComponentesRuta(TContexto& c, const TLineaNota& l, int& Linea)
{
    const QString ampliada = l.DescripcionAmpliada.toString();
    const QString& articulo = l.CodigoArticulo;
    TSqlResult r;
    if (ampliada.contains(QLatin1String("OT:"))) {
        // The work order written by the production area: "OT:<number>/..." before the first ",".
        const QString orden = ampliada.section(QLatin1Char(','), 0, 0).mid(3).section(QLatin1Char('/'), 0, 0).trimmed();
        bool ok = false;
        const qlonglong numero = orden.toLongLong(&ok);
        if (!ok)
            return;
        r = m_empresa.Execute(QStringLiteral("SELECT CodigoArticulo, Cantidad FROM UDADCOM WHERE NumeroOrden = ?"), {numero});
    } else {
        const TSqlResult oferta = m_empresa.Execute(
            QStringLiteral("SELECT O.NumeroOferta, O.Linea FROM LALBARAN A"
                           " JOIN LPEDIDO P ON A.NumeroRegistro = P.NumeroRegistro AND A.LineaRegistro = P.Linea"
                           " JOIN LOFERTA O ON P.NumeroOferta = O.NumeroOferta AND P.LineaOferta = O.Linea"
                           " WHERE A.NumeroAlbaran = ? AND A.Linea = ?"),
            {l.NumeroAlbaran, l.Linea});
        if (oferta.ok && !oferta.rows.isEmpty()) {
            // The quotation's components are filed under its number and line joined by a slash, as
            // in "120/3". In the query below two null routes are matched explicitly, since in SQL
            // NULL = NULL is not true.
            const QString documento = oferta.rows[0][0].toString() + QLatin1Char('/') + oferta.rows[0][1].toString();
            r = m_empresa.Execute(
                QStringLiteral("SELECT C.CodigoComponente, C.Cantidad FROM RUTAAUX R"
                               " JOIN COMPOAUX C ON R.NumeroDocumento = C.NumeroDocumento AND R.CodigoArticulo = C.CodigoArticulo"
                               " AND (R.CodigoRuta = C.CodigoRuta OR (R.CodigoRuta IS NULL AND C.CodigoRuta IS NULL))"
                               " WHERE R.NumeroDocumento = ? AND R.Version = ?"),
                {documento, l.Version.toString()});
        }
        // Reached when there is no quotation, its query failed or it has no components; the
        // article's own components are then read for the route that belongs to the version.
        if ((!r.ok || r.rows.isEmpty()) && m_almacen) {
            const QString ruta = m_almacen->VersionARuta(articulo, l.Version.toString());
            r = m_empresa.Execute(
                QStringLiteral("SELECT CodigoComponente, Cantidad FROM COMPONEN WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                {articulo, ruta});
        }
    }
    // A failed query adds no rows. The rows carry no price or amount, and those columns stay
    // invalid and unwritten.
    for (int i = 0; r.ok && i < r.rows.size(); ++i) {
        const QString componente = r.rows[i][0].toString();
        TFilaLinea f(c.Numero, Linea);
        f.Fila[lin::NumeroAlbaran] = l.NumeroAlbaran;
        f.Fila[lin::CodigoArticulo] = componente;
        f.Fila[lin::Cantidad] = r.rows[i][1].toDouble();
        const TFila art = Fila(QStringLiteral("ARTICULO"), QStringLiteral("Codigo"), componente);
        if (!art.isEmpty())
            f.Fila[lin::Descripcion] = art.value(QStringLiteral("Descripcion"));
        c.Salida.push_back(std::move(f));
        ++Linea;
    }
}

// Adds one row per works item, without headings or merging. GenerarLineasAlbaranes must have run
// first to leave the starting number, and c.SiguienteLinea is not moved on here.
void TDatosImpresionFactura::GenerarLineasObras(TContexto& c)
{
    // After the delivery-note lines, so that the two kinds never share a key.
    int linea = c.SiguienteLinea;
    for (const TFila& o : c.Obras) {
        TFilaLinea s(c.Numero, linea);
        auto& f = s.Fila;
        f[lin::CodigoObra] = o.value(QStringLiteral("CodigoObra"));
        f[lin::CodigoCapitulo] = o.value(QStringLiteral("CodigoCapitulo"));
        f[lin::CodigoPartida] = o.value(QStringLiteral("CodigoPartida"));
        f[lin::LineaPartida] = o.value(QStringLiteral("LineaPartida"));
        f[lin::DescripcionAmpliada] = o.value(QStringLiteral("DescripcionAmpliada"));
        f[lin::Unidad] = o.value(QStringLiteral("Unidad"));
        f[lin::Descripcion] = ComponerDescripcion(Texto(o, "Descripcion"), Texto(o, "DescripcionAmpliada"));
        f[lin::DescripcionOriginal] = Texto(o, "Descripcion").left(40);
        // As with the note lines, the quantity goes in before PrecioEImporte so that the net price
        // can be worked out.
        f[lin::Cantidad] = Numero(o, "Cantidad");
        f[lin::Dto1] = Numero(o, "Dto1");
        PrecioEImporte(c, Numero(o, "Precio"), Numero(o, "Importe"), s);
        f[lin::CodigoCliente] = c.Cliente;
        c.Salida.push_back(std::move(s));
        ++linea;
    }
}
