// The VAT and equivalence-surcharge rates of a document line, the sales commission of an agent
// on an article, the commission kind of an article and the warehouse an article leaves from.
#include "stock/EspecificacionesAlmacen.h"
#include "stock/TMDAlmacen.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"

#include <cmath>

using namespace especificaciones;

namespace
{
const QString kNormal = QStringLiteral("Normal");
const QString kNormalRgo = QStringLiteral("Normal+Rgo");
const QString kAlternativo = QStringLiteral("Alternativo");
const QString kAlternativoRgo = QStringLiteral("Alternativo+Rgo");
const QString kIVAIncluido = QStringLiteral("IVA Incluido");

// Tells whether the document's series sets the VAT mode. An empty mode or "S/Cuenta" leaves the
// decision to the customer or supplier, and any other text overrides the partner's own mode.
bool ManadaPorSerie(const QString& ModalidadSerie)
{
    return !ModalidadSerie.isEmpty() && ModalidadSerie != QLatin1String("S/Cuenta");
}

double Porcentaje(bool Recargo, int Tipo, const QString& CodigoArticulo)
{
    return Recargo ? PorcentajeRecargo(Tipo, CodigoArticulo) : PorcentajeIVA(Tipo, CodigoArticulo);
}

// The rate for an effective mode, with the article's normal and alternative types.
double PorModalidad(const QString& Modalidad, bool DeSerie, bool Recargo, int Normal,
                    int Alternativo, const QString& CodigoArticulo)
{
    // "IVA Incluido" works as Normal when the series sets it; the same text on a partner's row
    // matches no case and ends in the 0 below. A mode without "+Rgo" has no surcharge, so a
    // surcharge request gets 0 without looking up a percentage.
    if (Modalidad == kNormal || (DeSerie && Modalidad == kIVAIncluido))
        return Recargo ? 0 : Porcentaje(false, Normal, CodigoArticulo);
    if (Modalidad == kNormalRgo)
        return Porcentaje(Recargo, Normal, CodigoArticulo);
    if (Modalidad == kAlternativo)
        return Recargo ? 0 : Porcentaje(false, Alternativo, CodigoArticulo);
    if (Modalidad == kAlternativoRgo)
        return Porcentaje(Recargo, Alternativo, CodigoArticulo);
    // An empty or unknown mode has neither VAT nor surcharge.
    return 0;
}

// A type that is not a whole number becomes 0. This differs from an article without a row, for
// which TasaDeFilas passes the types 1 and 2.
int TipoDe(const QVariant& Valor)
{
    bool ok = false;
    const int tipo = ValorATexto(Valor).trimmed().toInt(&ok);
    return ok ? tipo : 0;
}

// A sales or purchase line's rate from its partner's row (ModalidadIVA) and its article's row
// (TipoIVA, TipoIVAAlternativo); an article without a row takes the default types 1 and 2.
double TasaDeFilas(const TFila& Socio, const TFila& Articulo, const QString& CodigoArticulo,
                   const QString& ModalidadSerie, bool Recargo)
{
    const bool deSerie = ManadaPorSerie(ModalidadSerie);
    const QString modalidad = deSerie ? ModalidadSerie : Socio.Texto(QStringLiteral("ModalidadIVA"));
    // The missing article is tested before the missing partner, so such a line is rated with types
    // 1 and 2 by whatever mode was found above. With the series mode "Alternativo+Rgo", for
    // instance, both its VAT and its surcharge come from type 2.
    if (!Articulo.Existe)
        return PorModalidad(modalidad, deSerie, Recargo, 1, 2, CodigoArticulo);
    // Without a mode from the series, the partner's row is the one source of it, so a missing
    // partner gives 0. When the series sets the mode, callers may pass an empty partner row, which
    // must not be taken for a missing partner.
    if (!deSerie && !Socio.Existe)
        return 0;
    return PorModalidad(modalidad, deSerie, Recargo, TipoDe(Articulo.Valor(QStringLiteral("TipoIVA"))),
                        TipoDe(Articulo.Valor(QStringLiteral("TipoIVAAlternativo"))), CodigoArticulo);
}

// One line's rate. Socio is CLIENTE or PROVEEDR; purchase lines of operations and work-order
// units, like unknown articles, take the default types 1 and 2.
double Tasa(TSqlConnection& db, const QString& Socio, int Codigo, const QString& CodigoArticulo,
            const QString& ModalidadSerie, bool Recargo)
{
    // The table name picks the query and also decides whether the special purchase codes below are
    // looked for; text other than "PROVEEDR" is treated as a customer.
    const bool compra = Socio == QLatin1String("PROVEEDR");
    // When the series sets the mode, TasaDeFilas does not look at the partner, so the read is
    // spared and an empty row stands in.
    const TFila socio = ManadaPorSerie(ModalidadSerie)
                            ? TFila()
                            : LeerFila(db,
                                       compra ? QStringLiteral("SELECT ModalidadIVA FROM PROVEEDR WHERE Codigo = ?")
                                              : QStringLiteral("SELECT ModalidadIVA FROM CLIENTE WHERE Codigo = ?"),
                                       {Codigo});
    // The test covers purchases alone: on a sales line a code of the same form is still looked up
    // in ARTICULO. An empty row makes TasaDeFilas use the default types.
    const bool enlace = compra && (EsDestinoOF(CodigoArticulo) || EsDestinoUC(CodigoArticulo) ||
                                   EsDestinoUE(CodigoArticulo));
    const TFila articulo =
        enlace ? TFila()
               : LeerFila(db,
                          QStringLiteral("SELECT TipoIVA, TipoIVAAlternativo FROM ARTICULO WHERE Codigo = ?"),
                          {CodigoArticulo});
    return TasaDeFilas(socio, articulo, CodigoArticulo, ModalidadSerie, Recargo);
}

// The rate of the shipping charges, which have no article row. One general parameter serves as
// both the normal and the alternative type, so "Normal+Rgo" and "Alternativo+Rgo" give the same
// result and the mode decides just whether VAT and surcharge apply.
double TasaPortes(TSqlConnection& db, int CodigoCliente, const QString& ModalidadSerie, bool Recargo)
{
    const bool deSerie = ManadaPorSerie(ModalidadSerie);
    const QString modalidad =
        deSerie ? ModalidadSerie
                : ValorATexto(LeerValor(db, QStringLiteral("SELECT ModalidadIVA FROM CLIENTE WHERE Codigo = ?"),
                                        {CodigoCliente}));
    const int tipo = static_cast<int>(ParamGeneralNumero(QStringLiteral("TipoIVAPortesVenta")));
    return PorModalidad(modalidad, deSerie, Recargo, tipo, tipo, QStringLiteral("(portes)"));
}
} // namespace

// When FilasRecordadas finds both rows, the rate is worked out from them without a query;
// otherwise Tasa reads what it needs. The two pointers may be dereferenced only after it answers
// true. Both paths end in TasaDeFilas, so they follow the same rules.
double TMDAlmacen::PorcentajeIVAVenta(int CodigoCliente, const QString& CodigoArticulo,
                                      const QString& ModalidadIVASerie)
{
    const TFila* cliente = nullptr;
    const TFila* articulo = nullptr;
    if (FilasRecordadas(CodigoCliente, CodigoArticulo, cliente, articulo))
        return TasaDeFilas(*cliente, *articulo, CodigoArticulo, ModalidadIVASerie, false);
    return Tasa(Conexion(), QStringLiteral("CLIENTE"), CodigoCliente, CodigoArticulo, ModalidadIVASerie, false);
}

// Follows the same two paths as PorcentajeIVAVenta, but asks for the surcharge; it is 0 unless the
// effective mode ends in "+Rgo".
double TMDAlmacen::PorcentajeRgoVenta(int CodigoCliente, const QString& CodigoArticulo,
                                      const QString& ModalidadIVASerie)
{
    const TFila* cliente = nullptr;
    const TFila* articulo = nullptr;
    if (FilasRecordadas(CodigoCliente, CodigoArticulo, cliente, articulo))
        return TasaDeFilas(*cliente, *articulo, CodigoArticulo, ModalidadIVASerie, true);
    return Tasa(Conexion(), QStringLiteral("CLIENTE"), CodigoCliente, CodigoArticulo, ModalidadIVASerie, true);
}

// Works out VAT and surcharge for many articles at once, keyed by the codes as the caller wrote
// them. Remembered rows are used straight away; the remaining codes are gathered in leer so that
// the customer is read at most once and the articles in blocks.
QHash<QString, TMDAlmacen::TTasasVenta> TMDAlmacen::PorcentajesVenta(int CodigoCliente, const QStringList& Articulos,
                                                                    const QString& ModalidadIVASerie)
{
    QHash<QString, TTasasVenta> tasas;
    QStringList leer;
    for (const QString& a : Articulos) {
        const TFila* cliente = nullptr;
        const TFila* articulo = nullptr;
        if (FilasRecordadas(CodigoCliente, a, cliente, articulo))
            tasas.insert(a, {TasaDeFilas(*cliente, *articulo, a, ModalidadIVASerie, false),
                             TasaDeFilas(*cliente, *articulo, a, ModalidadIVASerie, true)});
        else if (!leer.contains(a))
            leer << a;
    }
    if (leer.isEmpty())
        return tasas;
    // One customer row serves all the codes in leer; it stays empty when the series sets the mode,
    // as in Tasa.
    const TFila socio = ManadaPorSerie(ModalidadIVASerie)
                            ? TFila()
                            : LeerFila(Conexion(), QStringLiteral("SELECT ModalidadIVA FROM CLIENTE WHERE Codigo = ?"),
                                       {CodigoCliente});
    // The codes compare as the database compares them (without case).
    QHash<QString, TFila> articulos;
    // The codes go in blocks, with one marker per code of the block, so the length of the list
    // does not end up in a single IN condition.
    for (const QVariantList& trozo : TrozosLista(leer)) {
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT Codigo, TipoIVA, TipoIVAAlternativo FROM ARTICULO WHERE Codigo IN (%1)")
                .arg(MarcadoresLista(int(trozo.size()))),
            trozo);
        const TPosicionesColumnas posiciones = PosicionesColumnas(r.columns);
        // The key is the code in capitals, and the lookup below must convert in the same way. The
        // column positions are worked out once per block and shared by its rows.
        for (const QVector<QVariant>& f : r.rows)
            articulos.insert(ValorATexto(f[0]).toUpper(), TFila{r.columns, f, true, posiciones});
    }
    // The result keeps the caller's spelling: "ab1" and "AB1" both asked for get two entries from
    // the one row stored under "AB1". A code not found yields an empty row and so the default
    // types 1 and 2.
    for (const QString& a : leer) {
        const TFila articulo = articulos.value(a.toUpper());
        tasas.insert(a, {TasaDeFilas(socio, articulo, a, ModalidadIVASerie, false),
                         TasaDeFilas(socio, articulo, a, ModalidadIVASerie, true)});
    }
    return tasas;
}

// Purchases do not consult the remembered rows: each call goes through Tasa, which reads the
// supplier and the article when it needs them.
double TMDAlmacen::PorcentajeIVACompra(int CodigoProveedor, const QString& CodigoArticulo,
                                       const QString& ModalidadIVASerie)
{
    return Tasa(Conexion(), QStringLiteral("PROVEEDR"), CodigoProveedor, CodigoArticulo, ModalidadIVASerie, false);
}

double TMDAlmacen::PorcentajeRgoCompra(int CodigoProveedor, const QString& CodigoArticulo,
                                       const QString& ModalidadIVASerie)
{
    return Tasa(Conexion(), QStringLiteral("PROVEEDR"), CodigoProveedor, CodigoArticulo, ModalidadIVASerie, true);
}

double TMDAlmacen::PorcentajeIVAPortes(int CodigoCliente, const QString& ModalidadIVASerie)
{
    return TasaPortes(Conexion(), CodigoCliente, ModalidadIVASerie, false);
}

double TMDAlmacen::PorcentajeRgoPortes(int CodigoCliente, const QString& ModalidadIVASerie)
{
    return TasaPortes(Conexion(), CodigoCliente, ModalidadIVASerie, true);
}

// The article's own kind goes first, then the general parameter, and "Porcentaje" when both are
// empty, so the caller gets a usable kind in every case.
QString TMDAlmacen::TipoComisionVenta(const QString& CodigoArticulo)
{
    const TFila* recordado = ArticuloRecordado(CodigoArticulo);
    QString tipo = recordado ? recordado->Texto(QStringLiteral("TipoComision"))
                             : ValorATexto(LeerValor(Conexion(),
                                                     QStringLiteral("SELECT TipoComision FROM ARTICULO WHERE Codigo = ?"),
                                                     {CodigoArticulo}));
    if (tipo.isEmpty())
        tipo = ParamGeneral(QStringLiteral("TipoComision"));
    return tipo.isEmpty() ? QStringLiteral("Porcentaje") : tipo;
}

// The agent's commission for the customer's commission number, unless the customer's
// specification of the article gives one of its own.
double TMDAlmacen::ComisionVenta(int CodigoCliente, int CodigoAgente, const QString& CodigoArticulo,
                                 double Cantidad, const QDateTime& Fecha, std::optional<double> ComisionDelAgente)
{
    // A caller that already knows the agent's commission passes it in and spares the lookup; a 0
    // passed in is a value too and is kept, since the test is on presence.
    const double comision = ComisionDelAgente ? *ComisionDelAgente : ComisionAgente(CodigoCliente, CodigoAgente);
    // The fifth element of the range, index 4, is the commission. A specification of 0, or one
    // that is not a finite number, counts as none: with an agent at 5, a specification of 3 gives
    // 3, and one of 0 gives 5.
    const QVariant rango = MirarEspecificacionRangoCliente(CodigoCliente, CodigoArticulo, Fecha, Cantidad, 1);
    const double especifica = rango.isNull() ? 0 : ANumero(rango.toList().value(4));
    return especifica != 0 && std::isfinite(especifica) ? especifica : comision;
}

// Returns an empty code when warehouses are not controlled. Otherwise the article's own warehouse
// goes before the general one in PARAALMA, which is read just when the article names none.
QString TMDAlmacen::CodigoAlmacenSalida(int CodigoCliente, const QString& CodigoArticulo)
{
    Q_UNUSED(CodigoCliente);
    if (m_parametros.ControlAlmacenes == QLatin1String("NO"))
        return {};
    const QString almacen = ValorATexto(LeerValor(
        Conexion(), QStringLiteral("SELECT CodigoAlmacen FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo}));
    if (!almacen.isEmpty())
        return almacen;
    return ValorATexto(LeerValor(Conexion(),
                                 QStringLiteral("SELECT AlmacenSalida FROM PARAALMA WHERE IdRegistro = 1"), {}));
}
