/*
 * Checks, prices and stores the lines of a customer quote and keeps the quote header in step with
 * them. A field edit goes through ComprobarLinea, which completes the line and, when nothing is
 * wrong, hands it to CalculoLineaOferta for cost, price and amount; TEstadoLineaOferta carries the
 * field being left and the fields changed so far from one step to the next. Saving runs the same
 * check again inside a transaction, then CambiosRuta for an edited line, the write of the row and
 * FigurasCabecera for state, ecotax, carriage and weight. The order lines a save collects are what
 * PropagarPrecio expects afterwards. Insertion and deletion treat the auxiliary tables together
 * with the line, since these are tied to it by a text key such as "1250/3".
 */
#include "sales/quotes/LineasOferta.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/EcotasasPedido.h"
#include "sales/orders/EspecificacionLinea.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{

// The columns of a quote line this service writes.
const QStringList kColumnasLineaOferta = {
    "NumeroOferta", "Linea",      "FechaSolicitud",      "FechaOferta", "CodigoCliente", "CodigoArticulo",
    "Descripcion",  "DescripcionAmpliada", "Cantidad",   "TipoPrecio",  "PrecioCosto",   "CodigoProveedor",
    "PorcentajeBeneficio", "Precio", "Dto1",             "Dto2",        "Dto3",          "Importe",
    "PorcentajeIVA", "PorcentajeRgo", "FechaEntrega",    "Estado",      "Version",       "CodigoMargen",
    "CodigoMotivoDenegacion", "FKeyClaveRegistro", "FKeyNombreTabla"};

// The tables that hold a line's auxiliary data under its document key. The routing's four
// carry its article; the margin lines do not.
const char* const kTablasRuta[] = {"RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX"};
// A table that gains rows under a line's document key has to be listed here as well, or inserting
// a line would leave its rows under the old number and deleting one would leave them behind.
const char* const kTablasDocumento[] = {"RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX", "MARGNAUX"};

// Entered lines move through this offset while they make room for an insertion: a line number
// plus one would collide with the next line's key on the way.
constexpr int kDesplazamientoTemporal = 10000;

// A description that starts with this marks a reference line: its text is never replaced by the
// article's or the customer's, and denying it sets its figures to zero.
const QString kPrefijoReferencia = QStringLiteral("[Ref:");

// Lets callers read a specification by position whether it came as a list or as a single value; a
// single value becomes a list of one, with the later positions missing.
QVariantList ListaValores(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList{v};
}

// The test is on the start of the text, so the same mark further along in the description does not
// count.
bool EsReferencia(const QVariantMap& Linea)
{
    return TextoDocumentoVenta(Linea, "Descripcion").startsWith(kPrefijoReferencia);
}

// Each name goes in once, whatever the number of calls. Noting a field here is what makes the
// later steps of CalculoLineaOferta see it as changed, even when the program and not the user
// changed it.
void Anotar(TEstadoLineaOferta& Estado, const QStringList& Campos)
{
    for (const QString& c : Campos)
        if (!Estado.CamposModificados.contains(c))
            Estado.CamposModificados << c;
}

// Without the global data module, two decimals are used, so the calculations also run where no
// module has been created.
int DecimalesMoneda(int CodigoMoneda)
{
    return ModuloDatos ? ModuloDatos->DecimalesMoneda(CodigoMoneda) : 2;
}

int DecimalesPrecio()
{
    return ModuloDatos ? ModuloDatos->DecimalesPrecio() : 2;
}

// The line part of a document key of the quote ("1250/3" → 3); -1 for any other key.
int LineaDeClave(const QString& Clave, int NumeroOferta, QChar Separador = QLatin1Char('/'))
{
    // The separator must be found past the first character. For a plain "1250" indexOf gives -1,
    // and left and mid then both return the whole text, so both numbers would read as 1250; the
    // test barra > 0 is what turns that key into -1. "1251/3" asked for quote 1250 also gives -1,
    // as the quote numbers differ.
    const QString texto = Clave.trimmed();
    const int barra = texto.indexOf(Separador);
    bool okOferta = false, okLinea = false;
    const int oferta = texto.left(barra).toInt(&okOferta);
    const int linea = texto.mid(barra + 1).toInt(&okLinea);
    return barra > 0 && okOferta && okLinea && oferta == NumeroOferta ? linea : -1;
}

} // namespace

// The constructor fills this by position, so the order of the first four members has to match its
// initialiser. The database, invoicing and quotes objects are held by pointer or reference and
// must outlive the service; the stock module belongs to it.
struct TLineasOferta::TDatos
{
    TXOQDatabase* db;
    TMDFacturacion& facturacion;
    TMDOfertas& ofertas;
    TMDAlmacen almacen;
    TSqlConnection& Conexion() { return db->Conexion(); }
    TSqlResult Ejecutar(const QString& Sql, const QVariantList& Valores)
    {
        // A failed statement becomes an exception with the database's text, so the steps inside a
        // transaction body stop at once and need no test of their own. Code that wants to answer
        // with its own message calls Conexion().Execute instead and looks at ok.
        const TSqlResult r = Conexion().Execute(Sql, Valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        return r;
    }
};

// Confirmar starts as the normal question to the user and can be replaced by the owner; the
// methods below call it without testing it, so it must never be left empty.
TLineasOferta::TLineasOferta(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDOfertas& Ofertas)
    : Confirmar([](const QString& Pregunta) { return Confirmado(Pregunta); })
    , d(new TDatos{Database, Facturacion, Ofertas, TMDAlmacen(nullptr, Database)})
{
}

TLineasOferta::~TLineasOferta() = default;

QString TLineasOferta::ClaveDocumento(int NumeroOferta, int Linea)
{
    return QString::number(NumeroOferta) + QLatin1Char('/') + QString::number(Linea);
}

QString TLineasOferta::CondicionDocumentosOferta(const QString& Columna)
{
    // The column name goes into the text, the two limits stay as parameters. They must be bound
    // with ValoresDocumentosOferta, at the place in the value list where this condition stands in
    // the statement.
    return Columna + QStringLiteral(" >= ? AND ") + Columna + QStringLiteral(" < ?");
}

QVariantList TLineasOferta::ValoresDocumentosOferta(int NumeroOferta)
{
    // The character after "/" is "0", so the half-open range from "1250/" to "12500" holds the
    // keys that begin with "1250/". "1250/3" is inside, while "12500/1" sorts after the upper
    // limit and stays out. For quote 125 the limits are "125/" and "1250", which leaves the keys
    // of quote 1250 out too.
    const QString numero = QString::number(NumeroOferta);
    return {numero + QLatin1Char('/'), numero + QLatin1Char('0')};
}

void TLineasOferta::Paso(const char* Nombre)
{
    // An exception thrown by the hook leaves through the step that called it, so a step can be
    // made to fail exactly where its name is announced.
    if (PuntoControl)
        PuntoControl(Nombre);
}

QString TLineasOferta::ParametroOfertas(const QString& Campo)
{
    // Campo is a column name and is put into the statement itself, since a name cannot be bound as
    // a parameter; the callers here pass fixed names.
    return TextoValor(ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT %1 FROM PARAOCLI").arg(Campo)));
}

QString TLineasOferta::ModalidadIVASerie(int NumeroOferta)
{
    // An empty result means that the quotes do not work with series; it is passed on as it is to
    // the tax percentage lookups.
    return ParametroOfertas(QStringLiteral("Series")) == QLatin1String("SI")
               ? d->facturacion.CalculaModalidadIVASerie(NumeroOferta)
               : QString();
}

QVariantMap TLineasOferta::LeerCabecera(int NumeroOferta)
{
    // The saving code takes an empty map as a quote that does not exist.
    return FilaDocumentoVenta(d->Conexion(), QStringLiteral("SELECT * FROM OFERTA WHERE NumeroOferta = ?"), {NumeroOferta});
}

QVariantMap TLineasOferta::LeerLinea(int NumeroOferta, int Linea)
{
    return FilaDocumentoVenta(d->Conexion(), QStringLiteral("SELECT * FROM LOFERTA WHERE NumeroOferta = ? AND Linea = ?"),
                              {NumeroOferta, Linea});
}

// ---------------------------------------------------------------------------------------------
// Line rules

int TLineasOferta::SiguienteLinea(int NumeroOferta)
{
    const int ultima = ValorDocumentoVenta(d->Conexion(),
                                           QStringLiteral("SELECT MAX(Linea) FROM LOFERTA WHERE NumeroOferta = ? "
                                                          "AND Linea BETWEEN 1 AND ?"),
                                           {NumeroOferta, kUltimaLineaEntrada})
                           .toInt();
    return ultima >= kUltimaLineaEntrada ? -1 : ultima + 1;
}

QVariantMap TLineasOferta::LineaNueva(int NumeroOferta)
{
    // Nothing is stored here: the number is a proposal and is not reserved. Two callers asking
    // before either saves get the same one.
    const int linea = SiguienteLinea(NumeroOferta);
    // An empty map tells the caller that no number is left for another line.
    if (linea < 0)
        return {};
    const QVariantMap cabecera = LeerCabecera(NumeroOferta);
    const QString tipo = ParametroOfertas(QStringLiteral("TipoPrecio"));
    return {{"NumeroOferta", NumeroOferta},
            {"Linea", linea},
            {"TipoPrecio", tipo.isEmpty() ? kPrecioTarifa : tipo},
            {"Estado", kOfertaOfertada},
            {"CodigoCliente", CampoDocumentoVenta(cabecera, "CodigoCliente")},
            {"FechaOferta", CampoDocumentoVenta(cabecera, "FechaOferta")},
            {"FechaSolicitud", CampoDocumentoVenta(cabecera, "FechaSolicitud")}};
}

TComprobacionLineaOferta TLineasOferta::ComprobarLinea(const QVariantMap& Cabecera, QVariantMap& Linea,
                                                       TEstadoLineaOferta& Estado)
{
    // An empty CampoSeleccionado asks for the checks guarded by comprueba all at once, as on
    // saving; otherwise only those of the field being left run. Linea is changed along the way,
    // also when errors come out, so a caller that needs the old values must keep its own copy, as
    // GrabarLinea does.
    TComprobacionLineaOferta r;
    const QString& campo = Estado.CampoSeleccionado;
    const auto comprueba = [&](const char* c) { return campo.isEmpty() || campo == QLatin1String(c); };
    Linea.insert("FKeyNombreTabla", CampoDocumentoVenta(Cabecera, "FKeyNombreTabla"));
    Linea.insert("FKeyClaveRegistro", CampoDocumentoVenta(Cabecera, "FKeyClaveRegistro"));
    if (comprueba("CodigoArticulo"))
        ComprobarArticulo(Cabecera, Linea, Estado, r);
    const QString articulo = TextoDocumentoVenta(Linea, "CodigoArticulo");
    const double cantidad = NumeroDocumentoVenta(Linea, "Cantidad");
    // A quantity under the article's minimum gives a notice and not an error, so the line can
    // still be saved. A zero quantity and an article without a minimum are passed over.
    if (comprueba("Cantidad") && cantidad != 0) {
        const double minima = NumeroValor(ValorDocumentoVenta(
            d->Conexion(), QStringLiteral("SELECT CantidadMinimaEnvio FROM ARTICULO WHERE Codigo = ?"), {articulo}));
        if (minima != 0 && cantidad < minima)
            r.Avisos << QStringLiteral("La Cantidad introducida es inferior a la Cantidad Mínima de Envio del Artículo ") +
                            articulo;
    }
    // A margin code goes only with the price type kPrecioCosto. With another type it is emptied
    // before the existence check, which therefore does not complain about a code that no longer
    // applies.
    if (TextoDocumentoVenta(Linea, "TipoPrecio") != kPrecioCosto)
        Linea.insert("CodigoMargen", QString());
    const QString margen = TextoDocumentoVenta(Linea, "CodigoMargen");
    if (comprueba("CodigoMargen") && !margen.isEmpty() && margen != QLatin1String("0") &&
        ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT CodigoMargen FROM MARGEN WHERE CodigoMargen = ?"), {margen})
            .isNull())
        r.Errores << QStringLiteral("No existe el Margen");
    // A denied reference line is left without figures. Noting quantity and price makes the
    // calculation below redo the amount from the zeros; PrecioCosto is not noted, as that field is
    // set directly and needs no further step.
    if (comprueba("Estado") && EsReferencia(Linea) && TextoDocumentoVenta(Linea, "Estado") == kOfertaDenegada) {
        for (const char* c : {"PrecioCosto", "Precio", "Cantidad"})
            Linea.insert(QLatin1String(c), 0.0);
        Anotar(Estado, {"Cantidad", "Precio"});
    }
    const QList<QPair<QString, QStringList>> listas = {
        {"TipoPrecio", {kPrecioTarifa, kPrecioProveedor, kPrecioUltimaCompra, kPrecioMedio, kPrecioCosto, kPrecioStandard}},
        {"Estado", {kOfertaSolicitada, kOfertaOfertada, kOfertaAceptada, kOfertaDenegada, kOfertaSustituida}}};
    for (const auto& [columna, valores] : listas) {
        const QString valor = TextoDocumentoVenta(Linea, columna);
        if (campo == columna && !valores.contains(valor))
            r.Errores << QStringLiteral("¡ El valor \"%1\" de la columna \"%2\" no es correcto !").arg(valor, columna);
    }
    // With an error found, price and amount stay as they were, so they are not worked out from an
    // article or margin that does not exist.
    if (r.Valida())
        CalculoLineaOferta(Cabecera, Linea, Estado);
    return r;
}

void TLineasOferta::ComprobarArticulo(const QVariantMap& Cabecera, QVariantMap& Linea, const TEstadoLineaOferta& Estado,
                                      TComprobacionLineaOferta& R)
{
    // An empty article is accepted and skips the lookups, which leaves room for lines of text
    // alone.
    const QString tecleado = TextoDocumentoVenta(Linea, "CodigoArticulo");
    if (tecleado.isEmpty())
        return;
    const int cliente = static_cast<int>(NumeroDocumentoVenta(Cabecera, "CodigoCliente"));
    QString codigo;
    // The typed text is looked up together with the customer, and codigo receives the code to
    // keep. From here on the line must carry codigo and not what was typed.
    if (!d->almacen.ExisteCodigoClienteArticulo(cliente, tecleado, codigo)) {
        // An unknown code may still be created as an article at this point; only when that does
        // not happen is it an error. After a creation the description is read back from ARTICULO,
        // unless the line is a reference with its own text.
        if (!d->almacen.AltaArticulo(tecleado)) {
            R.Errores << QStringLiteral("¡ No existe el artículo ") + tecleado + QStringLiteral(" !");
            return;
        }
        if (!EsReferencia(Linea))
            Linea.insert("Descripcion", ValorDocumentoVenta(d->Conexion(),
                                                            "SELECT Descripcion FROM ARTICULO WHERE Codigo = ?", {tecleado}));
        Linea.insert("PorcentajeIVA", d->almacen.PorcentajeIVAVenta(cliente, tecleado, {}));
        return;
    }
    Linea.insert("CodigoArticulo", codigo);
    const QVariantMap articulo = FilaDocumentoVenta(
        d->Conexion(), QStringLiteral("SELECT Version, TextoAviso FROM ARTICULO WHERE Codigo = ?"), {codigo});
    // The version is taken from the article only while the article field is being left after a
    // change and version control is on. The full check on saving has no selected field, so it
    // keeps the version already on the line.
    if (!Estado.CampoSeleccionado.isEmpty() && Estado.CamposModificados.contains("CodigoArticulo") &&
        d->almacen.Parametros().ControlVersion == QLatin1String("SI"))
        Linea.insert("Version", CampoDocumentoVenta(articulo, "Version"));
    R.TextoAviso = TextoDocumentoVenta(articulo, "TextoAviso");
}

void TLineasOferta::CalculoLineaOferta(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaOferta& Estado)
{
    // Imported lines keep the figures they bring; nothing below may touch them.
    if (Estado.EsImportacion)
        return;
    const QString& f = Estado.CampoSeleccionado;
    // "cambio" asks whether a field changed at some moment of this edit, "dejando" whether it
    // changed and is also the one being left now. On saving no field is selected, so every
    // "dejando" is false: cost and price stay as the user left them and only the amount can be
    // worked out again.
    const auto cambio = [&](const char* c) { return Estado.CamposModificados.contains(QLatin1String(c)); };
    const auto dejando = [&](const char* c) { return f == QLatin1String(c) && cambio(c); };
    // The lines store their own copy of these header values, so they are renewed at every
    // calculation. ActualizarLineasCabecera does the same for stored lines when the header
    // changes.
    for (const char* c : {"CodigoCliente", "FechaOferta", "FechaSolicitud"})
        Linea.insert(QLatin1String(c), CampoDocumentoVenta(Cabecera, QLatin1String(c)));
    const int cliente = static_cast<int>(NumeroDocumentoVenta(Cabecera, "CodigoCliente"));
    const QString articulo = TextoDocumentoVenta(Linea, "CodigoArticulo");
    // The blocks from here to the amount depend on their order: each one writes or notes fields
    // that the later ones read. A new article leads to tax, cost, price and amount in a single
    // pass.
    if (dejando("CodigoArticulo")) {
        Linea.insert("PorcentajeIVA", d->almacen.PorcentajeIVAVenta(cliente, articulo, {}));
        Linea.insert("PorcentajeRgo", d->almacen.PorcentajeRgoVenta(cliente, articulo, {}));
        const QVariant espec =
            d->almacen.MirarEspecificacionCliente(cliente, articulo, QStringLiteral("Descripcion;DescripcionAmpliada"));
        // The customer's own description replaces the article's, but not the text of a reference
        // line. The extended one follows only when the general parameter asks for it.
        if (!espec.isNull() && !EsReferencia(Linea)) {
            const QVariantList l = ListaValores(espec);
            Linea.insert("Descripcion", l.value(0));
            if (ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("IncorporarDAmpliadaVenta")) == QLatin1String("SI"))
                Linea.insert("DescripcionAmpliada", l.value(1));
        }
        Anotar(Estado, {"Precio"});
    }
    // A changed quantity puts the price type back to the one set for quotes, or to the tariff when
    // none is set, because the price may depend on the quantity. The new type must be in the line
    // before PrecioCosto reads it below.
    if (dejando("Cantidad")) {
        const QString modalidad = ModalidadIVASerie(static_cast<int>(NumeroDocumentoVenta(Cabecera, "NumeroOferta")));
        Linea.insert("PorcentajeIVA", d->almacen.PorcentajeIVAVenta(cliente, articulo, modalidad));
        Linea.insert("PorcentajeRgo", d->almacen.PorcentajeRgoVenta(cliente, articulo, modalidad));
        const QString tipo = ParametroOfertas(QStringLiteral("TipoPrecio"));
        Linea.insert("TipoPrecio", tipo.isEmpty() ? kPrecioTarifa : tipo);
        Anotar(Estado, {"TipoPrecio"});
    }
    const bool fuente = dejando("TipoPrecio") || dejando("Cantidad") || dejando("CodigoArticulo");
    if (fuente) {
        // The general profit goes in before the cost is looked up, since PrecioCosto sets it to 0
        // for a tariff price. In the other order the tariff would be raised by the profit
        // percentage.
        Linea.insert("PorcentajeBeneficio", NumeroValor(ParametroOfertas(QStringLiteral("Beneficio"))));
        PrecioCosto(Cabecera, Linea);
        // Noted even when the source had no cost to give, so the price and the amount are still
        // redone from the values now in the line.
        Anotar(Estado, {"PrecioCosto", "Dto1", "Dto2", "Dto3"});
    }
    // A new cost from its source also gives the sale price, so that price and amount never stay
    // those of the previous source.
    if ((cambio("PrecioCosto") || cambio("PorcentajeBeneficio")) &&
        (fuente || f == QLatin1String("PrecioCosto") || f == QLatin1String("PorcentajeBeneficio"))) {
        // Cost 80 with a profit of 25 gives 80 + 80 * 25 / 100 = 100, rounded to the decimals for
        // prices. If the result is not a finite number, the price falls back to the cost. A price
        // typed by hand survives this step, because leaving the Precio field does not meet its
        // condition.
        const double costo = NumeroDocumentoVenta(Linea, "PrecioCosto");
        const double precio = costo + costo * NumeroDocumentoVenta(Linea, "PorcentajeBeneficio") / 100;
        Linea.insert("Precio", std::isfinite(precio) ? Redondear(DecimalesPrecio(), precio) : costo);
        Anotar(Estado, {"Precio"});
    }
    // Comes last because it needs the final price and discounts. The currency is the header's,
    // while quantity, price and discounts are the line's.
    if (cambio("Cantidad") || cambio("Precio") || cambio("Dto1") || cambio("Dto2") || cambio("Dto3"))
        Linea.insert("Importe", d->almacen
                                    .CalculaImporteLinea(NumeroDocumentoVenta(Linea, "Cantidad"),
                                                         NumeroDocumentoVenta(Linea, "Precio"),
                                                         NumeroDocumentoVenta(Linea, "Dto1"),
                                                         NumeroDocumentoVenta(Linea, "Dto2"),
                                                         NumeroDocumentoVenta(Linea, "Dto3"),
                                                         static_cast<int>(NumeroDocumentoVenta(Cabecera, "CodigoMoneda")))
                                    .ADouble());
}

// The cost of one unit from the line's price source.
void TLineasOferta::PrecioCosto(const QVariantMap& Cabecera, QVariantMap& Linea)
{
    // A source that finds nothing may leave the line's earlier cost in place: this happens with a
    // NULL standard price, a tariff without a range and a supplier without a row for the article.
    // The caller goes on to the price in any case.
    const QString tipo = TextoDocumentoVenta(Linea, "TipoPrecio");
    const QString articulo = TextoDocumentoVenta(Linea, "CodigoArticulo");
    const double cantidad = NumeroDocumentoVenta(Linea, "Cantidad");
    if (tipo == kPrecioUltimaCompra) {
        Linea.insert("PrecioCosto", d->almacen.UltimoPrecioCompra(articulo, QStringLiteral("PrecioBruto")).ADouble());
    } else if (tipo == kPrecioMedio) {
        Linea.insert("PrecioCosto", d->almacen.PrecioMedio(articulo).ADouble());
    } else if (tipo == kPrecioStandard) {
        const QVariant v = ValorDocumentoVenta(d->Conexion(),
                                               QStringLiteral("SELECT PrecioStandard FROM ARTICULO WHERE Codigo = ?"), {articulo});
        if (!v.isNull())
            Linea.insert("PrecioCosto", NumeroValor(v));
    } else if (tipo == kPrecioCosto) {
        // The cost is asked for under the line's document key, so Linea needs its final number
        // before this runs.
        const int oferta = static_cast<int>(NumeroDocumentoVenta(Cabecera, "NumeroOferta"));
        // The call requires somewhere to put the three parts of the cost; only the unit total it
        // returns is used.
        double materiales = 0, internas = 0, externas = 0;
        Linea.insert("PrecioCosto", d->almacen
                                        .PrecioCostoUnitario(ClaveDocumento(oferta, static_cast<int>(
                                                                                        NumeroDocumentoVenta(Linea, "Linea"))),
                                                             cantidad, materiales, internas, externas)
                                        .ADouble());
    } else if (tipo == kPrecioTarifa) {
        // The tariff depends on customer, article, quote date, quantity and exchange rate. Its
        // list is read by position as price and three discounts.
        const QVariant rango = d->almacen.MirarEspecificacionRangoCliente(
            static_cast<int>(NumeroDocumentoVenta(Cabecera, "CodigoCliente")), articulo,
            CampoDocumentoVenta(Cabecera, "FechaOferta").toDateTime(), cantidad, NumeroDocumentoVenta(Cabecera, "Cambio"));
        if (rango.isNull())
            return;
        const QVariantList l = ListaValores(rango);
        Linea.insert("PrecioCosto", NumeroValor(l.value(0)));
        Linea.insert("Dto1", NumeroValor(l.value(1)));
        Linea.insert("Dto2", NumeroValor(l.value(2)));
        Linea.insert("Dto3", NumeroValor(l.value(3)));
        // A tariff is already a sale price; with the profit at 0 the caller's formula makes the
        // price equal to this cost.
        Linea.insert("PorcentajeBeneficio", 0.0);
    } else if (tipo == kPrecioProveedor) {
        // The owner of the service supplies the choice of supplier. Without that hook the search
        // is for supplier 0, and if it finds no row the line stays as it was.
        const int proveedor = ElegirProveedor ? ElegirProveedor(articulo) : 0;
        const QVariantMap e = FilaDocumentoVenta(
            d->Conexion(),
            QStringLiteral("SELECT PrecioCompra, DtoLinea1, DtoLinea2, DtoLinea3, CodigoProveedor FROM PROVARTI "
                           "WHERE CodigoProveedor = ? AND CodigoArticulo = ?"),
            {proveedor, articulo});
        if (e.isEmpty())
            return;
        // The supplier's discounts are subtracted from one another, not compounded.
        const double factor = 1 - NumeroDocumentoVenta(e, "DtoLinea1") / 100 - NumeroDocumentoVenta(e, "DtoLinea2") / 100 -
                              NumeroDocumentoVenta(e, "DtoLinea3") / 100;
        // With a purchase price of 200 and discounts of 10, 5 and 0 the factor is 1 - 0.10 - 0.05
        // = 0.85 and the cost 170; compounded discounts would give 171. It is rounded to the
        // decimals of the quote's currency and not to those for prices.
        Linea.insert("PrecioCosto",
                     Redondear(DecimalesMoneda(static_cast<int>(NumeroDocumentoVenta(Cabecera, "CodigoMoneda"))),
                               NumeroDocumentoVenta(e, "PrecioCompra") * factor));
        // Keeps the supplier whose price was used, as found in the row.
        Linea.insert("CodigoProveedor", CampoDocumentoVenta(e, "CodigoProveedor"));
    }
}

// ---------------------------------------------------------------------------------------------
// Header figures

bool TLineasOferta::GenerarLineasImpuestoEcologicoOferta(int NumeroOferta, QString& Error)
{
    // With the tax switched off there is nothing to do, and that counts as success so that
    // FigurasCabecera goes on.
    if (d->facturacion.ParametroTexto(QStringLiteral("TieneImpuestoEcologico")) != QLatin1String("SI"))
        return true;
    const QVariantMap cabecera = LeerCabecera(NumeroOferta);
    // The generator works on whatever document it is told about, so the quote names its table, its
    // number and date columns and its figures here.
    TDocumentoEcotasa documento;
    documento.TablaLineas = QStringLiteral("LOFERTA");
    documento.ColumnaNumero = QStringLiteral("NumeroOferta");
    documento.Numero = NumeroOferta;
    documento.CodigoCliente = static_cast<int>(NumeroDocumentoVenta(cabecera, "CodigoCliente"));
    documento.Fecha = CampoDocumentoVenta(cabecera, "FechaOferta").toDateTime();
    documento.ColumnaFecha = QStringLiteral("FechaOferta");
    documento.CodigoMoneda = static_cast<int>(NumeroDocumentoVenta(cabecera, "CodigoMoneda"));
    documento.ModalidadIVASerie = d->facturacion.CalculaModalidadIVASerie(NumeroOferta);
    return GenerarLineasImpuestoEcologico(d->db, d->almacen, documento, Error);
}

bool TLineasOferta::CalculoPortes(int NumeroOferta, QString& Error)
{
    // The customer's carriage terms come first. When the customer has none, both the type and the
    // threshold are taken from the general parameters, never one from each side.
    const QVariantMap cabecera = LeerCabecera(NumeroOferta);
    const QVariantMap cliente =
        FilaDocumentoVenta(d->Conexion(), QStringLiteral("SELECT TipoPortes, PortesPagadosDesde FROM CLIENTE WHERE Codigo = ?"),
                           {CampoDocumentoVenta(cabecera, "CodigoCliente")});
    QString base = TextoDocumentoVenta(cliente, "TipoPortes");
    double desde = NumeroDocumentoVenta(cliente, "PortesPagadosDesde");
    if (base.isEmpty()) {
        const QVariantMap general = FilaDocumentoVenta(
            d->Conexion(), QStringLiteral("SELECT TipoPortesVenta, PortesPagadosDesdeVenta FROM PARAGENE"), {});
        base = TextoDocumentoVenta(general, "TipoPortesVenta");
        desde = NumeroDocumentoVenta(general, "PortesPagadosDesdeVenta");
    }
    // Starts from prepaid carriage with no amount, which stands when the terms say so themselves
    // or when the quote reaches the threshold.
    QString tipo = QStringLiteral("Pagados");
    double importe = 0;
    if (base != tipo) {
        TTotalesOferta totales;
        if (!d->ofertas.CalculaTotalesOferta(NumeroOferta, false, totales)) {
            Error = QStringLiteral("¡El tipo de portes no ha sido reasignado!");
            return false;
        }
        // With a threshold of 300, a tax base of 350 makes the carriage prepaid with amount 0; a
        // base of 250 keeps the type of the terms and the amount already on the header. A
        // threshold of 0 means there is none, so the quote never becomes prepaid by its size.
        if (!(desde > 0 && totales[kBaseImponibleOferta] >= desde)) {
            tipo = base;
            importe = NumeroDocumentoVenta(cabecera, "ImportePortes");
        }
    }
    // With the type unchanged nothing is written, so the amount on the header stays as it is.
    if (tipo == TextoDocumentoVenta(cabecera, "TipoPortes"))
        return true;
    const TSqlResult r = d->Conexion().Execute(
        QStringLiteral("UPDATE OFERTA SET TipoPortes = ?, ImportePortes = ? WHERE NumeroOferta = ?"), {tipo, importe, NumeroOferta});
    if (!r.ok)
        Error = QStringLiteral("¡El tipo de portes no ha sido reasignado!");
    return r.ok;
}

bool TLineasOferta::CalculoPesoNeto(int NumeroOferta, QString& Error)
{
    TTotalesOferta totales;
    // The update runs only when the totals could be worked out, as && stops at the first failure;
    // both failures give the same message.
    const bool ok = d->ofertas.CalculaTotalesOferta(NumeroOferta, false, totales) &&
                    d->Conexion()
                        .Execute(QStringLiteral("UPDATE OFERTA SET PesoNeto = ? WHERE NumeroOferta = ?"),
                                 {totales[kPesoNetoOferta], NumeroOferta})
                        .ok;
    if (!ok)
        Error = QStringLiteral("¡El peso neto no ha sido calculado!");
    return ok;
}

// What every change of the lines causes on the header, in this order.
bool TLineasOferta::FigurasCabecera(int NumeroOferta, bool Ecotasa, QString& Error)
{
    // Runs inside the caller's transaction and opens none itself; a false result makes the
    // caller's whole change fail.
    Paso("estado");
    if (!d->ofertas.AsignaEstadoOferta(NumeroOferta)) {
        Error = QStringLiteral("¡ El estado de la oferta no ha sido asignado !");
        return false;
    }
    Paso("ecotasa");
    // Comes before carriage and weight, since both of those work from the quote's totals. The
    // caller passes Ecotasa as false after deleting an ecotax line, so that the generator does not
    // run straight over that deletion.
    if (Ecotasa && !GenerarLineasImpuestoEcologicoOferta(NumeroOferta, Error))
        return false;
    Paso("portes");
    if (!CalculoPortes(NumeroOferta, Error))
        return false;
    Paso("peso");
    return CalculoPesoNeto(NumeroOferta, Error);
}

// ---------------------------------------------------------------------------------------------
// Writes

bool TLineasOferta::GrabarLinea(int NumeroOferta, QVariantMap& Linea, const QVariantMap& Anterior,
                                TEstadoLineaOferta& Estado, TResultadoLineaOferta& Resultado)
{
    // The body changes the line while it checks and prices it, so a copy is kept to give the
    // caller back the line as entered if the save fails. The state is worked on as a copy for the
    // same reason and handed over only after success.
    const QVariantMap copia = Linea;
    TEstadoLineaOferta estado = Estado;
    bool cancelada = false;
    const bool ok = EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] {
        const bool grabada = GrabarLineaEnTransaccion(NumeroOferta, Linea, Anterior, estado, Resultado);
        // A false result without an error text is read as the user's "no" to a question.
        // Resultado.Error therefore has to be empty when the save starts, or an old text would
        // make that answer look like a failure.
        cancelada = !grabada && Resultado.Error.isEmpty();
        return grabada;
    });
    if (!ok) {
        // A cancelled save ends without any message, so whatever text the unfinished transaction
        // left is removed.
        if (cancelada)
            Resultado.Error.clear();
        // Order lines collected before the failure must not reach PropagarPrecio with a price that
        // was never stored.
        Resultado.LineasPedido.clear();
        Linea = copia;
        return false;
    }
    Estado = estado;
    // The stored line is the new starting point; fields still noted as changed would make the next
    // edit recalculate for no reason.
    Estado.CamposModificados.clear();
    return true;
}

bool TLineasOferta::GrabarLineaEnTransaccion(int NumeroOferta, QVariantMap& Linea, const QVariantMap& Anterior,
                                             TEstadoLineaOferta& Estado, TResultadoLineaOferta& Resultado)
{
    const QVariantMap cabecera = LeerCabecera(NumeroOferta);
    if (cabecera.isEmpty()) {
        Resultado.Error = QStringLiteral("¡ No existe la oferta %1 !").arg(NumeroOferta);
        return false;
    }
    // An empty Anterior is what tells an insertion from an edit; it decides both the limits on the
    // number and the kind of write.
    const bool nueva = Anterior.isEmpty();
    int linea = static_cast<int>(NumeroDocumentoVenta(Linea, "Linea"));
    // When no number is left, SiguienteLinea gives -1 and the range check that follows turns it
    // into an error. A number already set is respected, which allows a line to be saved into the
    // place opened by InsertarLineaAntes.
    if (nueva && linea == 0) {
        linea = SiguienteLinea(NumeroOferta);
        Linea.insert("Linea", linea);
    }
    // The upper limit holds for new lines only; an existing ecotax line has a higher number and
    // may still be edited.
    if (linea < 1 || (nueva && linea > kUltimaLineaEntrada)) {
        Resultado.Error = QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada);
        return false;
    }
    Linea.insert("NumeroOferta", NumeroOferta);
    Resultado.Linea = linea;
    // Ecotax lines are written as they come: no article check, no price calculation and no new
    // header figures.
    if (linea >= kPrimeraLineaEcotasa)
        return EscribirFilaDocumentoVenta(d->Conexion(), QStringLiteral("LOFERTA"), kColumnasLineaOferta,
                                          {QStringLiteral("NumeroOferta"), QStringLiteral("Linea")}, Linea, nueva,
                                          Resultado.Error);
    // No selected field means that the full check runs, whatever field the user was in when
    // saving.
    Estado.CampoSeleccionado.clear();
    Paso("comprobacion");
    const TComprobacionLineaOferta comprobacion = ComprobarLinea(cabecera, Linea, Estado);
    Resultado.Avisos << comprobacion.Avisos;
    if (!comprobacion.Valida()) {
        Resultado.Error = comprobacion.Errores.join(QStringLiteral("\r\n"));
        return false;
    }
    // Must come before the write, because the user can still refuse here and the save then ends
    // with the stored line untouched.
    if (!nueva && !CambiosRuta(NumeroOferta, Linea, Anterior, Resultado))
        return false;
    Paso("linea");
    if (!EscribirFilaDocumentoVenta(d->Conexion(), QStringLiteral("LOFERTA"), kColumnasLineaOferta,
                                    {QStringLiteral("NumeroOferta"), QStringLiteral("Linea")}, Linea, nueva, Resultado.Error))
        return false;
    return FigurasCabecera(NumeroOferta, true, Resultado.Error);
}

// What an edited line's new margin, article and price mean for its auxiliary data and orders.
bool TLineasOferta::CambiosRuta(int NumeroOferta, const QVariantMap& Linea, const QVariantMap& Anterior,
                                TResultadoLineaOferta& Resultado)
{
    const int linea = static_cast<int>(NumeroDocumentoVenta(Linea, "Linea"));
    const QString clave = ClaveDocumento(NumeroOferta, linea);
    // The question is asked only if the line really has margin rows: MAX over no rows gives NULL,
    // and the change of margin then needs no confirmation.
    if (TextoDocumentoVenta(Linea, "CodigoMargen") != TextoDocumentoVenta(Anterior, "CodigoMargen") &&
        !ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT MAX(NumeroDocumento) FROM MARGNAUX WHERE NumeroDocumento = ?"),
                             {clave})
             .isNull()) {
        if (!Confirmar(QStringLiteral("Al modificar el margen se eliminarán las líneas de márgenes de la ruta auxiliar. "
                                      "¿Desea continuar?")))
            return false;
        d->Ejecutar(QStringLiteral("DELETE FROM MARGNAUX WHERE NumeroDocumento = ?"), {clave});
    }
    const QString articulo = TextoDocumentoVenta(Linea, "CodigoArticulo");
    // The routing rows repeat the line's article, so they have to follow it when it changes.
    if (articulo != TextoDocumentoVenta(Anterior, "CodigoArticulo"))
        for (const char* tabla : kTablasRuta)
            d->Ejecutar(QStringLiteral("UPDATE %1 SET CodigoArticulo = ? WHERE NumeroDocumento = ?").arg(QLatin1String(tabla)),
                        {articulo, clave});
    // The order lines made from this quote line are only collected here. Their prices do not
    // change until the user agrees in PropagarPrecio, which needs the quantities, discounts and
    // currency read now.
    if (NumeroDocumentoVenta(Linea, "Precio") != NumeroDocumentoVenta(Anterior, "Precio")) {
        const TSqlResult r = d->Ejecutar(
            QStringLiteral("SELECT lp.NumeroRegistro, lp.Linea, lp.Cantidad, lp.Dto1, lp.Dto2, lp.Dto3, p.CodigoMoneda "
                           "FROM LPEDIDO lp JOIN PEDIDO p ON lp.NumeroRegistro = p.NumeroRegistro "
                           "WHERE lp.NumeroOferta = ? AND lp.LineaOferta = ? ORDER BY lp.NumeroRegistro, lp.Linea"),
            {NumeroOferta, linea});
        // The fields are taken by position, so the SELECT and TLineaPedidoOferta must keep the
        // same order.
        for (const auto& f : r.rows)
            Resultado.LineasPedido << TLineaPedidoOferta{f[0].toInt(),      f[1].toInt(),      NumeroValor(f[2]),
                                                         NumeroValor(f[3]), NumeroValor(f[4]), NumeroValor(f[5]),
                                                         f[6].toInt()};
    }
    return true;
}

bool TLineasOferta::InsertarLineaAntes(int NumeroOferta, int Linea, TResultadoLineaOferta& Resultado)
{
    // Order lines point to their quote line by number. Moving a line that has one would leave the
    // order pointing to a different line, so the insertion is refused if such a line lies at or
    // after the position; earlier ones do not matter.
    if (!ValorDocumentoVenta(d->Conexion(),
                             QStringLiteral("SELECT NumeroRegistro FROM LPEDIDO WHERE NumeroOferta = ? AND LineaOferta >= ?"),
                             {NumeroOferta, Linea})
             .isNull()) {
        Resultado.Error = QStringLiteral("¡No es posible la inserción en la posición actual porque hay líneas de oferta "
                                         "asignadas a pedidos!");
        return false;
    }
    // Every later line goes up by one, so the last entry number has to be free beforehand.
    if (SiguienteLinea(NumeroOferta) < 0) {
        Resultado.Error = QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada);
        return false;
    }
    return EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] {
        d->Ejecutar(QStringLiteral("UPDATE LOFERTA SET Linea = Linea + ? WHERE NumeroOferta = ? AND Linea >= ? AND Linea < ?"),
                    {kDesplazamientoTemporal, NumeroOferta, Linea, kPrimeraLineaEcotasa});
        Paso("lineas");
        // Recognises the lines in transit by their number alone, so no line of a quote may
        // normally have a number of 10000 or more.
        d->Ejecutar(QStringLiteral("UPDATE LOFERTA SET Linea = Linea - ? WHERE NumeroOferta = ? AND Linea >= ?"),
                    {kDesplazamientoTemporal - 1, NumeroOferta, kDesplazamientoTemporal});
        for (const char* tabla : kTablasDocumento) {
            Paso(tabla);
            const QString t = QLatin1String(tabla);
            const TSqlResult claves = d->Ejecutar(
                QStringLiteral("SELECT DISTINCT NumeroDocumento FROM %1 WHERE ").arg(t) +
                    CondicionDocumentosOferta(QStringLiteral("NumeroDocumento")),
                ValoresDocumentosOferta(NumeroOferta));
            // Every key moves through a key of its line past the temporary offset, as the lines
            // do: a key moved straight onto the next line's would collide with it on the way. The
            // keys to move are chosen here (a key of the quote that names no line stays); each
            // move is one statement that works the new key out of the old, so the rows are
            // written once a move on both engines, as a set.
            QVariantList mover, temporales;
            for (const auto& f : claves.rows) {
                const int l = LineaDeClave(f[0].toString(), NumeroOferta);
                if (l < Linea || l >= kPrimeraLineaEcotasa)
                    continue;
                // The list of temporary keys is built alongside, so the second move touches
                // exactly the keys of the first.
                mover << f[0];
                temporales << ClaveDocumento(NumeroOferta, l + 1 + kDesplazamientoTemporal);
            }
            // "1250/3" goes to "1250/10004" with this call and to "1250/4" with the next. The
            // extra 1 is added on the way out, so the way back is the plain offset.
            MoverClaves(t, NumeroOferta, mover, kDesplazamientoTemporal + 1);
            MoverClaves(t, NumeroOferta, temporales, -kDesplazamientoTemporal);
        }
        // The number asked for is now free, and no row is written for it here; the new line comes
        // with a later save.
        return true;
    });
}

// Adds Diferencia to the line of each of the quote's document keys of the list, in one statement:
// the new key is the quote's prefix and the line's number, as ClaveDocumento writes it.
void TLineasOferta::MoverClaves(const QString& Tabla, int NumeroOferta, const QVariantList& Claves, int Diferencia)
{
    // With no keys there is nothing to move, and no condition is built from an empty list.
    if (Claves.isEmpty())
        return;
    // SUBSTR counts from 1, so the number starts one place after the prefix: "1250/" has 5
    // characters and the 3 of "1250/3" is at position 6. The values must follow the order of the
    // marks: prefix, position, difference and then the list.
    const QString prefijo = QString::number(NumeroOferta) + QLatin1Char('/');
    const TListaLigada lista = ListaLigadaPorClave(d->Conexion(), Claves, QStringLiteral("citext"));
    d->Ejecutar(QStringLiteral("UPDATE %1 SET NumeroDocumento = ? || CAST(CAST(SUBSTR(NumeroDocumento, ?) AS INTEGER) "
                               "+ ? AS TEXT) WHERE NumeroDocumento")
                        .arg(Tabla) +
                    lista.Condicion,
                QVariantList{prefijo, prefijo.size() + 1, Diferencia} + lista.Valores);
}

bool TLineasOferta::EliminarLinea(int NumeroOferta, int Linea, TResultadoLineaOferta& Resultado)
{
    const QString clave = ClaveDocumento(NumeroOferta, Linea);
    const QString error = QStringLiteral("¡Se ha producido un error eliminando la oferta Nº: ") + clave +
                          QStringLiteral("! Motivo: ");
    // The deletion needs a transaction of its own, so that it can be undone without dragging along
    // another one's work.
    if (d->db->InTransaction()) {
        Resultado.Error = error + QStringLiteral("hay otra transacción en curso.");
        return false;
    }
    // Kept apart from Resultado.Error so that the reason can be put after the text that names the
    // line.
    QString motivo;
    const bool ok = EnTransaccionDocumentoVenta(d->db, motivo, [&] {
        // The auxiliary rows go first and the line last, in one transaction, so a failure cannot
        // leave a line without its routing. The numbers of the remaining lines do not change.
        for (const char* tabla : kTablasDocumento) {
            Paso(tabla);
            d->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE NumeroDocumento = ?").arg(QLatin1String(tabla)), {clave});
        }
        Paso("linea");
        d->Ejecutar(QStringLiteral("DELETE FROM LOFERTA WHERE NumeroOferta = ? AND Linea = ?"), {NumeroOferta, Linea});
        // The header figures are worked out after the row is gone, so that they no longer count
        // it.
        return FigurasCabecera(NumeroOferta, Linea < kPrimeraLineaEcotasa, motivo);
    });
    if (!ok)
        Resultado.Error = error + motivo;
    return ok;
}

bool TLineasOferta::ActualizarLineasCabecera(int NumeroOferta, QString& Error)
{
    const QVariantMap cabecera = LeerCabecera(NumeroOferta);
    // A single statement reaches all the quote's lines, ecotax ones included. No transaction is
    // opened here; a caller that saves the header and wants both or neither must provide it.
    const TSqlResult r = d->Conexion().Execute(
        QStringLiteral("UPDATE LOFERTA SET CodigoCliente = ?, FechaSolicitud = ?, FechaOferta = ?, FKeyNombreTabla = ?, "
                       "FKeyClaveRegistro = ? WHERE NumeroOferta = ?"),
        {CampoDocumentoVenta(cabecera, "CodigoCliente"), CampoDocumentoVenta(cabecera, "FechaSolicitud"),
         CampoDocumentoVenta(cabecera, "FechaOferta"), CampoDocumentoVenta(cabecera, "FKeyNombreTabla"),
         CampoDocumentoVenta(cabecera, "FKeyClaveRegistro"), NumeroOferta});
    if (!r.ok)
        Error = QStringLiteral("¡Los datos de cabecera no han sido reasignados!");
    return r.ok;
}

bool TLineasOferta::PropagarPrecio(QList<TLineaPedidoOferta>& Lineas, double Precio, TResultadoLineaOferta& Resultado)
{
    // The list is taken over and emptied at once, so the same lines are not offered again, whether
    // the answer is "no", the update fails or it succeeds.
    const QList<TLineaPedidoOferta> lineas = Lineas;
    Lineas.clear();
    // Nothing to propagate and an answer of "no" both return true: neither is a failure, and no
    // price has been touched.
    if (lineas.isEmpty() ||
        !Confirmar(QStringLiteral("¿Desea propagar el precio de la Línea de Oferta a las Líneas de Pedido y Líneas de "
                                  "Albarán (sin facturar) asociadas?")))
        return true;
    QStringList facturados;
    const bool ok = EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] {
        for (const TLineaPedidoOferta& l : lineas) {
            Paso("pedido");
            // The amount is worked out again for each order line with its own quantity, discounts
            // and currency; only the price is shared.
            d->Ejecutar(QStringLiteral("UPDATE LPEDIDO SET Precio = ?, Importe = ? WHERE NumeroRegistro = ? AND Linea = ?"),
                        {Precio, d->almacen.CalculaImporteLinea(l.Cantidad, Precio, l.Dto1, l.Dto2, l.Dto3, l.CodigoMoneda).ADouble(),
                         l.NumeroRegistro, l.Linea});
            // Delivery notes are found through the order line they serve, since they hold no
            // reference to the quote here.
            const TSqlResult notas = d->Ejecutar(
                QStringLiteral("SELECT la.NumeroAlbaran, la.Linea, la.Cantidad, la.Dto1, la.Dto2, la.Dto3, a.CodigoMoneda, "
                               "la.NumeroFactura FROM LALBARAN la JOIN ALBARAN a ON la.NumeroAlbaran = a.NumeroAlbaran "
                               "WHERE la.NumeroRegistro = ? AND la.LineaRegistro = ? ORDER BY la.NumeroAlbaran, la.Linea"),
                {l.NumeroRegistro, l.Linea});
            for (const auto& n : notas.rows) {
                // An invoiced delivery note keeps its price and is reported instead; the others of
                // the same order line are still updated.
                if (NumeroValor(n[7]) >= 1) {
                    facturados << QStringLiteral("El Albarán ") + TextoValor(n[0]) +
                                      QStringLiteral(" está facturado. Su precio no será modificado.");
                    continue;
                }
                Paso("albaran");
                const double importe = d->almacen
                                           .CalculaImporteLinea(NumeroValor(n[2]), Precio, NumeroValor(n[3]), NumeroValor(n[4]),
                                                                NumeroValor(n[5]), n[6].toInt())
                                           .ADouble();
                d->Ejecutar(QStringLiteral("UPDATE LALBARAN SET Precio = ?, Importe = ? WHERE NumeroAlbaran = ? AND Linea = ?"),
                            {Precio, importe, n[0], n[1]});
            }
        }
        return true;
    });
    // The notices are passed on only after success. After a failure no price was changed, and a
    // text about some notes being left out would mislead.
    if (ok)
        Resultado.Avisos << facturados;
    return ok;
}

bool TLineasOferta::OfrecerEspecificacion(int NumeroOferta, int Linea, TResultadoLineaOferta& Resultado)
{
    // False comes back when the parameter is off, when the user says no and when the writing
    // fails; Resultado.Error is what tells a failure apart.
    if (ParametroOfertas(QStringLiteral("AgregarPrecioAEspec")) != QLatin1String("SI") ||
        !Confirmar(QStringLiteral("¿Desea generar una especificación para esta línea?")))
        return false;
    bool grabada = false;
    return EnTransaccionDocumentoVenta(d->db, Resultado.Error, [&] {
        // The specification is made from the stored row, so the line must have been saved before
        // this is called.
        const QVariantMap linea = LeerLinea(NumeroOferta, Linea);
        return GrabarEspecificacionLinea(d->Conexion(), static_cast<int>(NumeroDocumentoVenta(linea, "CodigoCliente")), linea,
                                         Confirmar, grabada, Resultado.Error);
    });
}

bool TLineasOferta::DenegarLineas(int NumeroOferta, QString& Error)
{
    if (!Confirmar(QStringLiteral("¿Está seguro de querer denegar las líneas solicitadas y ofertadas?")))
        return false;
    return EnTransaccionDocumentoVenta(d->db, Error, [&] {
        // Only requested and offered lines are denied; accepted and replaced ones keep their
        // state.
        d->Ejecutar(QStringLiteral("UPDATE LOFERTA SET Estado = ? WHERE NumeroOferta = ? AND Estado IN (?, ?)"),
                    {kOfertaDenegada, NumeroOferta, kOfertaSolicitada, kOfertaOfertada});
        Paso("estado");
        // The quote's state is set after its lines have changed and within the same transaction,
        // so a failure here also takes back the denial.
        return d->ofertas.AsignaEstadoOferta(NumeroOferta);
    });
}

// ---------------------------------------------------------------------------------------------
// What the window shows

QHash<int, TCamposLineaOferta> TLineasOferta::CamposCalculados(int NumeroOferta, int DesdeLinea, int HastaLinea)
{
    QHash<int, TCamposLineaOferta> campos;
    // With the auxiliary routings switched off, the routing part of the query is closed by its "?
    // = 1" condition and no line is marked as having one.
    const bool rutas = ParametroOfertas(QStringLiteral("RutasAuxiliaresActivadas")) == QLatin1String("SI");
    // The lines with their margin and denial texts, then the routing keys of the quote, then
    // the keys of the lines' attached documents ("quote|line"). The routing keys come one per
    // row, matched as plain text: on PostgreSQL's case-folding texts DISTINCT and LIKE fold
    // every row, which cost more than the lines' whole read (a line met twice is marked once).
    // The documents' keys are the range from "quote|" up to the next character after "|",
    // which the attachments' key index reads; a line with several documents comes once each.
    const TSqlResult r = d->Conexion().Execute(
        QStringLiteral("SELECT 'L', L.Linea, M.Descripcion, D.Descripcion FROM LOFERTA L "
                       "LEFT JOIN MARGEN M ON M.CodigoMargen = L.CodigoMargen "
                       "LEFT JOIN MOTDENOF D ON D.Codigo = L.CodigoMotivoDenegacion "
                       "WHERE L.NumeroOferta = ? AND L.Linea BETWEEN ? AND ? "
                       "UNION ALL SELECT 'R', 0, R.NumeroDocumento, NULL FROM RUTAAUX R "
                       "WHERE ? = 1 AND ") + CondicionDocumentosOferta(QStringLiteral("R.NumeroDocumento")) +
            QStringLiteral(" UNION ALL SELECT 'D', 0, B.ClaveTabla, NULL FROM BLOBTAB B "
                           "WHERE B.NombreTabla = 'LOFERTA' AND B.ClaveTabla >= ? AND B.ClaveTabla < ?"),
        QVariantList{NumeroOferta, DesdeLinea, HastaLinea, rutas ? 1 : 0} + ValoresDocumentosOferta(NumeroOferta) +
            QVariantList{QString::number(NumeroOferta) + QStringLiteral("|"),
                         QString::number(NumeroOferta) + QStringLiteral("}")});
    // A failed read gives an empty result without a message, so the lines are shown without these
    // extra fields.
    if (!r.ok)
        return campos;
    // UNION ALL promises no order between its parts, so the keys are set aside until all the lines
    // have been read.
    QList<int> conRuta, conDocumentos;
    for (const auto& f : r.rows) {
        if (f[0].toString() == QLatin1String("R")) {
            // A key that does not name a line of the quote becomes -1, which matches no line in
            // the result and drops out below.
            conRuta << LineaDeClave(f[2].toString(), NumeroOferta);
            continue;
        }
        if (f[0].toString() == QLatin1String("D")) {
            conDocumentos << LineaDeClave(f[2].toString(), NumeroOferta, QLatin1Char('|'));
            continue;
        }
        TCamposLineaOferta& c = campos[f[1].toInt()];
        c.DescripcionMargen = TextoValor(f[2]);
        c.DescripcionMotivoDenegacion = TextoValor(f[3]);
    }
    // The quote's keys are read for all its lines, not just the range asked for. The contains test
    // is needed because operator[] would otherwise add an empty entry for each line outside the
    // range.
    for (int l : conRuta)
        if (campos.contains(l))
            campos[l].TieneRutaAuxiliar = QStringLiteral("SI");
    for (int l : conDocumentos)
        if (campos.contains(l))
            campos[l].DocumentacionElectronica = true;
    return campos;
}

QHash<QString, TCifrasArticulo> TLineasOferta::CifrasStock(int NumeroOferta, int DesdeLinea, int HastaLinea)
{
    // Each article is asked for once however many lines carry it, and lines without an article are
    // left out.
    const TSqlResult r = d->Conexion().Execute(
        QStringLiteral("SELECT DISTINCT CodigoArticulo FROM LOFERTA WHERE NumeroOferta = ? AND Linea BETWEEN ? AND ? "
                       "AND CodigoArticulo <> ''"),
        {NumeroOferta, DesdeLinea, HastaLinea});
    QStringList articulos;
    for (const auto& f : r.rows)
        articulos << TextoValor(f[0]);
    // With no articles in the range the stock module is not asked at all.
    return articulos.isEmpty() ? QHash<QString, TCifrasArticulo>() : d->almacen.CifrasArticulos(articulos);
}
