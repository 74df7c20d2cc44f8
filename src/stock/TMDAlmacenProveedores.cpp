// What a supplier charges for an article, a subcontracted operation or a work-order unit, and
// how the purchase line describes it; and the display colour of an operation's progress grade.
#include "stock/EspecificacionesAlmacen.h"
#include "platform/base/SaltoLinea.h"
#include "stock/TMDAlmacen.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"

using namespace especificaciones;

namespace
{
// These names serve both as the names a caller asks for and as column names read from the rows, so
// each must keep the exact spelling of the database column.
const QString kPrecioCompra = QStringLiteral("PrecioCompra");
const QString kDescripcion = QStringLiteral("Descripcion");
const QString kDescripcionAmpliada = QStringLiteral("DescripcionAmpliada");
const QString kDescuento = QStringLiteral("Descuento");


// The size test comes first, so e[8] is always in range when it is read. The digit is limited to
// 1, 2 or 3 because the caller turns it into an index of a three-element array: DtoLinea2 passes
// and becomes index 1, while DtoLinea4 and DtoLinea12 are refused.
bool EsDescuento(const QString& e)
{
    return e.size() == 9 && e.startsWith(kDtoLinea) && e[8] >= QLatin1Char('1') && e[8] <= QLatin1Char('3');
}

// The line discounts before the supplier-article specification.
void DescuentosBase(const TFila& Articulo, const TFila& Proveedor, bool Libre, double D[3])
{
    auto de = [](const TFila& f, double d[3]) {
        for (int i = 0; i < 3; ++i)
            d[i] = f.Numero(QStringLiteral("DtoLinea%1").arg(i + 1));
    };
    // The three discounts are judged as one set: only when all of them are zero does the set count
    // as absent.
    auto ceros = [](const double d[3]) { return d[0] == 0 && d[1] == 0 && d[2] == 0; };
    D[0] = D[1] = D[2] = 0;
    // The general parameter decides who is asked first, and the other side only fills in for a set
    // that is all zero. The two sets are never mixed: with the supplier first, 5, 0, 0 on the
    // supplier and 0, 3, 0 on the article gives 5, 0, 0.
    if (ParamGeneral(QStringLiteral("PrioridadDtosLineaCompra")) == QLatin1String("Proveedor")) {
        if (Proveedor.Existe)
            de(Proveedor, D);
        if ((!Proveedor.Existe || ceros(D)) && Libre)
            de(Articulo, D);
    } else {
        // Any other value of the parameter puts the article first. A code that is not Libre has no
        // article row to ask, so it takes the supplier's discounts, or zeros when the supplier
        // does not exist.
        if (Libre)
            de(Articulo, D);
        if ((ceros(D) || !Libre) && Proveedor.Existe)
            de(Proveedor, D);
    }
}

// The answer of one of the four names a destination link or a plain code answers itself.
struct TLineaProveedor
{
    QString Codigo;
    // True when the code names an article and not a destination link. It selects the source of the
    // answers: Articulo and Idioma when true, Enlace when false.
    bool Libre = false;
    // The rows stay empty when they are not read or not found, so Existe must be checked before
    // one is preferred over another. Idioma holds the article's texts in the supplier's language;
    // Enlace holds the order operation or the work-order unit that the code points to.
    TFila Articulo, Proveedor, Idioma, Enlace;
    // Filled only for an order operation that was found; its extended description is headed with
    // it.
    QString DescripcionComponente;
};

// Answers from the linked row alone; the article and supplier rows play no part here. A link whose
// row was not found yields a null text for each of the names.
QString EspecialEnlace(const TLineaProveedor& l, const QString& e, double Cambio)
{
    if (!l.Enlace.Existe)
        return {};
    // Only an operation of type Externa has something to charge, so an operation of another type
    // answers nothing, descriptions included.
    if (EsDestinoOF(l.Codigo)) {
        if (l.Enlace.Texto(QStringLiteral("TipoOperacion")) != QLatin1String("Externa"))
            return {};
        // The operation's rate is divided by the exchange rate, so 120 at a rate of 1.2 is
        // answered as 100. The caller has already replaced a zero rate by 1.
        if (e == kPrecioCompra)
            return ValorATexto(NumeroValidoODefecto(l.Enlace.Numero(QStringLiteral("Tarifa")) / Cambio, 0));
        // The operation's own text goes below a heading line that identifies the component, since
        // the purchase line carries the link as its code and not the component's.
        if (e == kDescripcionAmpliada)
            return QStringLiteral("Artículo: ") + l.Enlace.Texto(QStringLiteral("CodigoComponente")) +
                   QStringLiteral(" - ") + l.DescripcionComponente + kCRLF + l.Enlace.Texto(kDescripcionAmpliada);
        return l.Enlace.Texto(e);
    }
    // The two kinds of unit keep their price in different columns: Precio for a UC destination,
    // PrecioTrabajos for the other. The value is passed on as stored.
    if (e == kPrecioCompra)
        return l.Enlace.Texto(EsDestinoUC(l.Codigo) ? QStringLiteral("Precio") : QStringLiteral("PrecioTrabajos"));
    return l.Enlace.Texto(e);
}

// Gives the base answer for the price, the discount text and the two descriptions.
// SuperponerProveedor runs afterwards and may replace or extend what is returned here, so these
// are starting values and not the final ones.
QVariant Especial(TMDAlmacen& Almacen, const TLineaProveedor& l, int CodigoProveedor, const QString& e,
                  const TFila& Especifica, double Cambio)
{
    if (!l.Libre)
        return EspecialEnlace(l, e, Cambio);
    if (e == kDescuento)
        return QString();
    // The choice is made by row and not by field: once a row exists for the supplier's language,
    // its text is the answer, even when that text is empty.
    if (e == kDescripcion || e == kDescripcionAmpliada)
        return l.Idioma.Existe ? l.Idioma.Texto(e) : l.Articulo.Texto(e);
    // Zero means that no price was agreed, the same as having no specification row. An agreed
    // price is returned as stored, whereas the last purchase price further down is divided by the
    // exchange rate.
    const double pactado = Especifica.Existe ? Especifica.Numero(kPrecioCompra) : 0;
    if (pactado != 0)
        return pactado;
    // No agreed price: the supplier's last gross price, per purchase unit when the article is
    // bought in another unit.
    const double ultimo = NumeroValidoODefecto(
        Almacen.UltimoPrecioCompra(l.Codigo, QDate(), CodigoProveedor, QStringLiteral("PrecioBruto")).ADouble() /
            Cambio,
        0);
    // Both conditions are needed: a factor alone does not convert unless the article also has an
    // alternative unit for purchases. With a last price of 1.25 and a factor of 12 the answer is
    // 15 per purchase unit.
    const double factor = l.Articulo.Numero(QStringLiteral("FactorConversionCompra"));
    if (factor != 0 && Almacen.TieneUnidadAlternativa(l.Codigo, QStringLiteral("Compra")))
        return Redondear(2, ultimo * factor);
    return ultimo;
}

// The supplier-article specification over the answers so far; a column it lacks ends the pass.
void SuperponerProveedor(const TFila& Fila, const QStringList& Peticion, QVariantList& r)
{
    // Tells a specification that was filled in from one that holds no price and no discounts. In
    // the first case its zero discounts are meant and must override the base ones: with an agreed
    // price and discounts 0, 3, 0, a base of 5, 0, 0 becomes 0, 3, 0. In the second the base
    // discounts stay.
    const bool conDatos = !(Fila.Numero(QStringLiteral("DtoLinea1")) == 0 && Fila.Numero(QStringLiteral("DtoLinea2")) == 0 &&
                            Fila.Numero(QStringLiteral("DtoLinea3")) == 0 && Fila.Numero(kPrecioCompra) == 0);
    for (int i = 0; i < Peticion.size(); ++i) {
        const QString& e = Peticion[i];
        // The purchase unit keeps the answer already given from the article's row, whatever the
        // specification holds.
        if (e == QLatin1String("UnidadAlternativaCompra"))
            continue;
        // The order of the requested names therefore matters: those after a missing column keep
        // their base answers, while those before it have already been overlaid.
        const int c = Fila.Indice(e);
        if (c < 0)
            return;
        const QVariant v = Fila.Valores[c];
        if (Fila.EsTexto(c)) {
            // A blank text in the specification does not erase the answer below it.
            const QString texto = ValorATexto(v);
            if (texto.isEmpty())
                continue;
            // A leading plus sign means "add to the text already there". With the base answer
            // "Tubo" and "+cromado" in the specification, the result is "Tubo", a line break and
            // "cromado". This works only because the base answers are in place before the overlay.
            // Without the sign the text replaces the base one.
            if (e == kDescripcionAmpliada && texto.startsWith(QLatin1Char('+')))
                PonerEnPosicion(r, i, ValorATexto(r.value(i)) + kCRLF + texto.mid(1));
            else
                PonerEnPosicion(r, i, texto);
        } else if (e.contains(kDtoLinea) && conDatos) {
            // Zeros are written here too, unlike in the next branch, and a null discount is
            // written as 0.
            PonerEnPosicion(r, i, v.toDouble());
        } else if (!v.isNull() && !EsCero(v.toDouble())) {
            // For the other columns null and zero both mean "not specified", so the earlier answer
            // is kept.
            PonerEnPosicion(r, i, v);
        }
    }
}

// ---- Operations ----

struct TOperacion
{
    TFila Orden;     // the manufacturing order (empty for a routing)
    TFila Operacion; // the order's or the routing's operation
    // For an order the component is the one named by its operation; for a routing it is the
    // article itself. Both descriptions come from that component's article row and stay empty when
    // the operation was not found.
    QString Componente, DescripcionComponente, AmpliadaComponente;

    // Builds the tail of the heading line: version B and lot 77 give ", Ver: B, Lote: 77". A lot
    // still marked "Auto" has no number to show and is left out. For a routing, Orden is empty and
    // so is the result.
    QString SufijoOrden() const
    {
        QString s;
        const QString version = Orden.Texto(QStringLiteral("Version"));
        const QString lote = Orden.Texto(QStringLiteral("NumeroLote"));
        if (!version.isEmpty())
            s += QStringLiteral(", Ver: ") + version;
        if (!lote.isEmpty() && lote != QLatin1String("Auto"))
            s += QStringLiteral(", Lote: ") + lote;
        return s;
    }
};

// Both operation look-ups go through here, so they choose the same row for the same arguments. A
// non-zero order number selects the order's tables and ignores the routing keys; a non-zero Linea
// selects the table of alternative operations instead of the main one.
TOperacion LeerOperacion(TSqlConnection& db, const QString& CodigoArticulo, const QString& CodigoRuta,
                         int NumeroOperacion, int NumeroOrden, int NumeroSecuencia, int Linea)
{
    TOperacion o;
    if (NumeroOrden != 0) {
        o.Orden = LeerFila(db, QStringLiteral("SELECT * FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
        o.Operacion = Linea != 0 ? LeerFila(db,
                                            QStringLiteral("SELECT * FROM OORDALT WHERE NumeroOrden = ?"
                                                           " AND NumeroSecuencia = ? AND Linea = ?"),
                                            {NumeroOrden, NumeroSecuencia, Linea})
                                 : LeerFila(db,
                                            QStringLiteral("SELECT * FROM OORDEN WHERE NumeroOrden = ?"
                                                           " AND NumeroSecuencia = ?"),
                                            {NumeroOrden, NumeroSecuencia});
        o.Componente = o.Operacion.Texto(QStringLiteral("CodigoComponente"));
    } else {
        o.Operacion = Linea != 0 ? LeerFila(db,
                                            QStringLiteral("SELECT * FROM OPERALT WHERE CodigoArticulo = ?"
                                                           " AND CodigoRuta = ? AND NumeroOperacion = ? AND Linea = ?"),
                                            {CodigoArticulo, CodigoRuta, NumeroOperacion, Linea})
                                 : LeerFila(db,
                                            QStringLiteral("SELECT * FROM OPERCION WHERE CodigoArticulo = ?"
                                                           " AND CodigoRuta = ? AND NumeroOperacion = ?"),
                                            {CodigoArticulo, CodigoRuta, NumeroOperacion});
        o.Componente = CodigoArticulo;
    }
    // Without an operation the component's texts are not used, so the query for them is spared.
    if (o.Operacion.Existe) {
        const TFila componente = LeerFila(
            db, QStringLiteral("SELECT Descripcion, DescripcionAmpliada FROM ARTICULO WHERE Codigo = ?"), {o.Componente});
        o.DescripcionComponente = componente.Texto(kDescripcion);
        o.AmpliadaComponente = componente.Texto(kDescripcionAmpliada);
    }
    return o;
}

// The key is the article, route and operation even when the operation itself was read from an
// order: a supplier's conditions are held per routing and not per order.
TFila LeerEspecificacionOperacion(TSqlConnection& db, int CodigoProveedor, const QString& CodigoArticulo,
                                  const QString& CodigoRuta, int NumeroOperacion)
{
    return LeerFila(db,
                    QStringLiteral("SELECT * FROM PROVOPE WHERE CodigoProveedor = ? AND CodigoArticulo = ?"
                                   " AND CodigoRuta = ? AND NumeroOperacion = ?"),
                    {CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion});
}

// The subcontractor's extended description: its own text, or with "+" an addition to the
// operation's that is not repeated when the operation already carries it.
QString AmpliadaOperacion(const TOperacion& o, bool DeOrden, const QString& TextoEspecifico)
{
    const QString cabecera = QStringLiteral("Artículo: ") + o.Componente + QStringLiteral(" - ") + o.DescripcionComponente;
    const QString propia = o.Operacion.Texto(kDescripcionAmpliada);
    if (!DeOrden)
        return cabecera + kCRLF + propia;
    QString texto = TextoEspecifico;
    if (TextoEspecifico.startsWith(QLatin1Char('+'))) {
        const QString adicion = TextoEspecifico.mid(1);
        // Line breaks are put around both texts so that only whole lines match. "Pintar" is found
        // when it is a line by itself, but not inside "Pintar negro", where it would still be
        // added. The breaks at the ends let the first and last lines match as well.
        texto = (kCRLF + propia + kCRLF).contains(kCRLF + adicion + kCRLF) ? propia : propia + kCRLF + adicion;
    }
    return cabecera + o.SufijoOrden() + kCRLF + texto;
}
} // namespace

// Answers the requested names as a list in the order of Campos. The rows are read first, then each
// name gets a base answer, and last the supplier-article specification is laid over them. A null
// value instead of a list means that the code was empty or that no such article exists; an unknown
// supplier does not stop the look-up.
QVariant TMDAlmacen::MirarEspecificacionProveedor(int CodigoProveedor, const QString& CodigoArticulo,
                                                  const QString& Campos, double Cambio)
{
    if (CodigoArticulo.isEmpty())
        return {};
    TSqlConnection& db = Conexion();
    TLineaProveedor l;
    l.Codigo = CodigoArticulo;
    l.Libre = EsDestinoLibre(CodigoArticulo);
    if (l.Libre) {
        l.Articulo = LeerFila(db, QStringLiteral("SELECT * FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
        if (!l.Articulo.Existe)
            return {};
    }
    l.Proveedor = LeerFila(db, QStringLiteral("SELECT * FROM PROVEEDR WHERE Codigo = ?"), {CodigoProveedor});
    // The language is taken from the supplier's row, so this query has to follow the reading of
    // the supplier.
    if (l.Proveedor.Existe && l.Libre)
        l.Idioma = LeerFila(db, QStringLiteral("SELECT * FROM DESARTIC WHERE CodigoArticulo = ? AND Idioma = ?"),
                            {CodigoArticulo, l.Proveedor.Texto(QStringLiteral("Idioma"))});
    // For a link this row stays empty, which also keeps the overlay at the end from running.
    const TFila especifica =
        l.Libre ? LeerFila(db, QStringLiteral("SELECT * FROM PROVARTI WHERE CodigoProveedor = ? AND CodigoArticulo = ?"),
                           {CodigoProveedor, CodigoArticulo})
                : TFila();
    if (EsDestinoOF(CodigoArticulo)) {
        // The keys of the linked row are carried inside the code itself and taken out by name: the
        // order and the sequence here, the order and the unit in the branch below.
        l.Enlace = LeerFila(db, QStringLiteral("SELECT * FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                            {DatoDestino(QStringLiteral("OF"), CodigoArticulo).toInt(),
                             DatoDestino(QStringLiteral("SEC"), CodigoArticulo).toInt()});
        if (l.Enlace.Existe)
            l.DescripcionComponente = ValorATexto(
                LeerValor(db, QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"),
                          {l.Enlace.Texto(QStringLiteral("CodigoComponente"))}));
    } else if (EsDestinoUC(CodigoArticulo) || EsDestinoUE(CodigoArticulo)) {
        const bool uc = EsDestinoUC(CodigoArticulo);
        l.Enlace = LeerFila(db,
                            uc ? QStringLiteral("SELECT * FROM UDADCOM WHERE NumeroOrden = ? AND Unidad = ?")
                               : QStringLiteral("SELECT * FROM UDADEXT WHERE NumeroOrden = ? AND Unidad = ?"),
                            {DatoDestino(QStringLiteral("OT"), CodigoArticulo).toInt(),
                             DatoDestino(uc ? QStringLiteral("UC") : QStringLiteral("UE"), CodigoArticulo)});
    }
    // A zero rate counts as no conversion. It has to be replaced before the price is answered,
    // because the prices are divided by it.
    if (Cambio == 0)
        Cambio = 1;
    double d[3];
    DescuentosBase(l.Articulo, l.Proveedor, l.Libre, d);

    const QStringList peticion = Peticion(Campos);
    QVariantList r{QVariant()};
    for (int i = 0; i < peticion.size(); ++i) {
        const QString& e = peticion[i];
        // The last character of the name picks the discount, counted from zero: DtoLinea3 reads
        // d[2].
        if (EsDescuento(e))
            PonerEnPosicion(r, i, d[e[8].digitValue() - 1]);
        else if (e == kPrecioCompra || e == kDescuento || e == kDescripcion || e == kDescripcionAmpliada)
            PonerEnPosicion(r, i, Especial(*this, l, CodigoProveedor, e, especifica, Cambio));
        else if (l.Libre && l.Articulo.TieneColumna(e))
            PonerEnPosicion(r, i, ValorElemento(l.Articulo, e));
        else
            PonerEnPosicion(r, i, QVariant());
    }
    // This comes after the loop because an empty specification field leaves the base answer
    // standing and a text with a plus sign is appended to it.
    if (especifica.Existe)
        SuperponerProveedor(especifica, peticion, r);
    return r;
}

// The order of the four names requested here fixes the layout of the result: the price at 0 and
// the line discounts at 1 to 3. The code below and the callers address them by position.
QVariant TMDAlmacen::MirarEspecificacionRangoProveedor(int CodigoProveedor, const QString& CodigoArticulo,
                                                       const QDateTime& Fecha, double Cantidad, double Cambio)
{
    const QVariant especificacion = MirarEspecificacionProveedor(
        CodigoProveedor, CodigoArticulo, QStringLiteral("PrecioCompra;DtoLinea1;DtoLinea2;DtoLinea3"), Cambio);
    if (especificacion.isNull())
        return {};
    QVariantList r = especificacion.toList();
    // The positions are written directly further down, so all four must exist even if fewer
    // answers came back.
    while (r.size() < 4)
        r << QVariant();
    // Overlapping ranges: the highest line wins, whatever order the rows were stored in.
    const QDateTime dia(Fecha.date(), QTime(0, 0));
    // The time of day is dropped, so both ends of the date range are compared at midnight and
    // belong to the range. The quantity limits are inclusive as well.
    const TFila rango = LeerFila(Conexion(),
                                 QStringLiteral("SELECT TOP 1 * FROM PROVARTR WHERE CodigoProveedor = ?"
                                                " AND CodigoArticulo = ? AND DesdeFecha <= ? AND HastaFecha >= ?"
                                                " AND DesdeCantidad <= ? AND HastaCantidad >= ? ORDER BY Linea DESC"),
                                 {CodigoProveedor, CodigoArticulo, dia, dia, Cantidad, Cantidad});
    if (rango.Existe) {
        const char* columnas[] = {"PrecioCompra", "DtoLinea1", "DtoLinea2", "DtoLinea3"};
        for (int i = 0; i < 4; ++i) {
            // Each column is overlaid by itself and zero means "not set": a range with price 0 and
            // a first discount of 5 changes that discount and keeps the general price.
            const double v = rango.Numero(QLatin1String(columnas[i]));
            if (v != 0)
                r[i] = v;
        }
    }
    // The limit is applied last so that it also cuts discounts brought in by the range. With 1 the
    // second and third become zero, with 2 only the third, and another number leaves them as they
    // are.
    const int descuentos = static_cast<int>(ParamGeneralNumero(QStringLiteral("NumeroDtosLineaCompra")));
    if (descuentos == 1)
        r[2] = r[3] = 0;
    else if (descuentos == 2)
        r[3] = 0;
    return r;
}

// Works in two passes over the same positions: the operation's own values first, then the
// supplier's specification where it has text. A name that neither answers stays null. The list has
// one entry more than was asked for, the flag TieneEspecificacion at its end.
QVariant TMDAlmacen::MirarEspecificacionOperacion(int CodigoProveedor, const QString& CodigoArticulo,
                                                  const QString& CodigoRuta, int NumeroOperacion,
                                                  int NumeroOrden, int NumeroSecuencia,
                                                  const QString& Campos, int LineaOperacionAlt)
{
    TSqlConnection& db = Conexion();
    // The flag is added behind the caller's names so that their positions do not shift. Collapsing
    // the double separator lets Campos end in a semicolon: "Precio;" becomes
    // "Precio;TieneEspecificacion" with no empty name between them.
    const QStringList peticion =
        QString(Campos + QStringLiteral(";TieneEspecificacion")).replace(QStringLiteral(";;"), QStringLiteral(";")).split(QLatin1Char(';'));
    QVariantList r;
    for (int i = 0; i < peticion.size(); ++i)
        r << QVariant();
    const bool deOrden = NumeroOrden != 0;
    const TOperacion o = LeerOperacion(db, CodigoArticulo, CodigoRuta, NumeroOperacion, NumeroOrden,
                                       NumeroSecuencia, LineaOperacionAlt);
    if (o.Operacion.Existe) {
        for (int i = 0; i < peticion.size(); ++i) {
            const QString& e = peticion[i];
            // An order's operation keeps its price in Tarifa and a routing's operation in Precio,
            // while the caller asks for Precio in both cases.
            if (e == QLatin1String("Precio"))
                r[i] = o.Operacion.Numero(deOrden ? QStringLiteral("Tarifa") : QStringLiteral("Precio"));
            else if (e == QLatin1String("TieneEspecificacion"))
                r[i] = QStringLiteral("NO");
            else if (deOrden && e == kDescripcionAmpliada)
                r[i] = QStringLiteral("Artículo: ") + o.Componente + QStringLiteral(" - ") + o.DescripcionComponente +
                       o.SufijoOrden() + kCRLF + o.AmpliadaComponente + kCRLF + o.Operacion.Texto(e);
            else if (!o.Operacion.Texto(e).isEmpty())
                r[i] = o.Operacion.Texto(e);
        }
    }
    const TFila especifica = LeerEspecificacionOperacion(db, CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion);
    if (!especifica.Existe)
        return r;
    for (int i = 0; i < peticion.size(); ++i) {
        const QString& e = peticion[i];
        const QString valor = especifica.Texto(e);
        // The answer is SI only when the caller asked for the price and the specification has one
        // that is not null. A specification with just texts leaves it at NO.
        if (e == QLatin1String("TieneEspecificacion"))
            r[i] = Campos.contains(QLatin1String("Precio")) && !especifica.Valor(QStringLiteral("Precio")).isNull()
                       ? QStringLiteral("SI")
                       : QStringLiteral("NO");
        else if (e == kDescripcionAmpliada && !valor.isEmpty())
            r[i] = AmpliadaOperacion(o, deOrden, valor);
        else if (!valor.isEmpty())
            r[i] = valor;
    }
    return r;
}

QVariant TMDAlmacen::MirarEspecificacionRangoOperacion(int CodigoProveedor, const QString& CodigoArticulo,
                                                       const QString& CodigoRuta, int NumeroOperacion,
                                                       int NumeroOrden, int NumeroSecuencia,
                                                       const QDateTime& Fecha, double Cantidad,
                                                       double Cambio, int LineaOpAlternativa)
{
    TSqlConnection& db = Conexion();
    // Fixed layout: the price, whether that price comes from a range, the preparation time and the
    // execution time. MirarEspecificacionOperacion returns its values in another order, hence the
    // different indexes when they are copied across.
    QVariantList r{QVariant(), QStringLiteral("NO"), QVariant(), QVariant()};
    const TOperacion o = LeerOperacion(db, CodigoArticulo, CodigoRuta, NumeroOperacion, NumeroOrden,
                                       NumeroSecuencia, LineaOpAlternativa);
    if (o.Operacion.Existe) {
        r[0] = o.Operacion.Numero(NumeroOrden != 0 ? QStringLiteral("Tarifa") : QStringLiteral("Precio"));
        r[2] = o.Operacion.Numero(QStringLiteral("TiempoPreparacionPrev"));
        r[3] = o.Operacion.Numero(QStringLiteral("TiempoEjecucionPrev"));
    }
    const QVariant especificacion =
        MirarEspecificacionOperacion(CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, NumeroOrden,
                                     NumeroSecuencia, QStringLiteral("Precio;TiempoPreparacionPrev;TiempoEjecucionPrev"),
                                     LineaOpAlternativa);
    if (especificacion.isNull())
        return {};
    const QVariantList e = especificacion.toList();
    r[0] = e.value(0);
    // The two times are taken as a pair as soon as one of them is not zero: 0 and 5 replace 2 and
    // 3 completely and do not give 2 and 5.
    if (ANumero(e.value(1)) != 0 || ANumero(e.value(2)) != 0) {
        r[2] = e.value(1);
        r[3] = e.value(2);
    }
    // A rate of zero asks for the one of the supplier's currency, in contrast to
    // MirarEspecificacionProveedor, where zero stands for 1.
    const double cambio = Cambio != 0 ? Cambio : CambioMonedaDe(db, QStringLiteral("PROVEEDR"), CodigoProveedor);
    // The operation's own price is in the company's currency; a supplier's price is already in
    // the supplier's.
    if (!LeerEspecificacionOperacion(db, CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion).Existe)
        r[0] = NumeroValidoODefecto(ANumero(r[0]) / cambio, 0);
    const QDateTime dia(Fecha.date(), QTime(0, 0));
    const TFila rango = LeerFila(db,
                                 QStringLiteral("SELECT TOP 1 * FROM PROVOPER WHERE CodigoProveedor = ?"
                                                " AND CodigoArticulo = ? AND CodigoRuta = ? AND NumeroOperacion = ?"
                                                " AND DesdeFecha <= ? AND HastaFecha >= ?"
                                                " AND DesdeCantidad <= ? AND HastaCantidad >= ? ORDER BY Linea DESC"),
                                 {CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, dia, dia, Cantidad, Cantidad});
    // A range without a price is passed over entirely, its times included. The price of a range
    // replaces the converted one and is not divided by the rate.
    if (rango.Existe && rango.Numero(QStringLiteral("Precio")) != 0) {
        r[0] = rango.Numero(QStringLiteral("Precio"));
        r[1] = QStringLiteral("SI");
        const double preparacion = rango.Numero(QStringLiteral("TiempoPreparacionPrev"));
        const double ejecucion = rango.Numero(QStringLiteral("TiempoEjecucionPrev"));
        // The same rule for the pair as above: when both times are zero the earlier ones stay,
        // otherwise both are replaced.
        if (preparacion != 0 || ejecucion != 0) {
            r[2] = preparacion;
            r[3] = ejecucion;
        }
    }
    return r;
}

int TMDAlmacen::ColorGradoAvance(const QString& GradoAvance)
{
    // This colour remains for a grade other than 1, 2 or 3, including an empty one. Whichever is
    // chosen passes through MejorarColorDatos before it is returned.
    int color = 0x008000;
    if (GradoAvance == QLatin1String("1"))
        color = 0xFF0000;
    else if (GradoAvance == QLatin1String("2"))
        color = 0xFF00FF;
    else if (GradoAvance == QLatin1String("3"))
        color = 0x0000FF;
    return MejorarColorDatos(color);
}
