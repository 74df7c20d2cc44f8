/*
 * Interprets the document link of an inspection report and derives from it the quantity to
 * propose, the supplier and article, which fields are open, the gamas that may be chosen and the
 * article inspected. Clase sorts the link into one kind and the methods branch on it, so a new
 * kind must be considered in each of them. ValidarCabecera drives the header checks and passes the
 * link to ValidarDocumento; both change the map they receive. The statements written here are all
 * SELECTs, so storing the report is left to the caller.
 */
#include "quality/ReglasInspeccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "production/core/TMDProduccion.h"
#include "quality/ConsultasCalidad.h"

#include <QRegularExpression>

// Reads one code per line. A run of line ends counts as a single separator and blank lines are
// dropped, so "A1", an empty line and " B2 " give A1 and B2. Order and repeats are kept, and
// GamasPermitidas relies on that order when it proposes the first or the last code.
QStringList CodigosMemo(const QString& Memo)
{
    QStringList codigos;
    for (const QString& l : Memo.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!l.trimmed().isEmpty())
            codigos << l.trimmed();
    return codigos;
}

namespace
{

// A bound of a tolerance as a number; false for none.
bool NumeroEspecificacion(QString Texto, double& Valor)
{
    // A decimal comma is accepted: "0,05" reads as 0.05. Grouped thousands are not, since
    // "1.234,5" becomes "1.234.5" and fails.
    Texto = Texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    Valor = Texto.toDouble(&ok);
    return ok;
}

// Describes one kind of unit in a work order: the part of the link that names the unit, the table
// where it is stored and the warning when it is not there.
struct TUnidad {
    TClaseEnlaceInspeccion clase;
    const char* dato;
    const char* tabla;
    const char* aviso;
};
const TUnidad kUnidades[] = {
    {TClaseEnlaceInspeccion::UnidadInterna, "UI", "UDADINT", "¡No existe la UI de la Orden de Trabajo!"},
    {TClaseEnlaceInspeccion::UnidadExterna, "UE", "UDADEXT", "¡No existe la UE de la Orden de Trabajo!"},
    {TClaseEnlaceInspeccion::UnidadComercial, "UC", "UDADCOM", "¡No existe la UC de la Orden de Trabajo!"},
};
// Gives null for a kind without a row in the table. Both callers take that, for a plain work
// order, to mean the order itself and not one of its units.
const TUnidad* Unidad(TClaseEnlaceInspeccion Clase)
{
    for (const TUnidad& u : kUnidades)
        if (u.clase == Clase)
            return &u;
    return nullptr;
}
} // namespace

TReglasInspeccion::TReglasInspeccion(TXOQDatabase* Database, TMDProduccion& Produccion)
    : m_db(Database), m_produccion(Produccion)
{
}

// The first match wins. The slash is tested last because it only separates what none of the known
// links claimed: "125/3" is a receipt line and "125" a whole receipt. Any unknown text therefore
// ends up treated as a receipt and is checked as one.
TClaseEnlaceInspeccion TReglasInspeccion::Clase(const QString& D)
{
    using K = TClaseEnlaceInspeccion;
    if (D.trimmed().isEmpty())
        return K::Ninguno;
    if (EsDestinoOF(D))
        return K::Operacion;
    if (EsDestinoOT(D))
        return K::OrdenTrabajo;
    if (EsDestinoUI(D))
        return K::UnidadInterna;
    if (EsDestinoUE(D))
        return K::UnidadExterna;
    if (EsDestinoUC(D))
        return K::UnidadComercial;
    if (EsDestinoPP(D))
        return K::LineaPedido;
    return D.contains(QLatin1Char('/')) ? K::LineaRecepcion : K::Recepcion;
}

QVariantList TReglasInspeccion::Fila(const QString& Sql, const QVariantList& Valores)
{
    return PrimeraFilaCalidad(m_db->Conexion(), Sql, Valores);
}

bool TReglasInspeccion::Existe(const QString& Sql, const QVariantList& Valores)
{
    return !Fila(Sql, Valores).isEmpty();
}

// Looks the document up, sets in P what the form should open, and collects the quantity in
// propuesta. The branches leave with break, not return, so that the single write at the end
// decides whether the proposal reaches the report; after a warning propuesta is still unset and
// nothing is written.
void TReglasInspeccion::ValidarDocumento(QVariantMap& F, bool AlSalir, QStringList& Avisos, TPresentacion& P)
{
    using K = TClaseEnlaceInspeccion;
    const QString d = F.value(QStringLiteral("NumeroDocumento")).toString();
    const K clase = Clase(d);
    QVariant propuesta; // the good quantity the document proposes on leaving the field
    switch (clase) {
    case K::Ninguno:
        return;
    case K::Operacion: {
        // Set before any lookup, so the panel is shown for this kind of link even when the order
        // does not exist.
        P.PanelOF = true;
        int orden = 0, secuencia = 0;
        const bool numeros = EnteroEnlaceCalidad(DatoDestino(QStringLiteral("OF"), d), orden) &&
                             EnteroEnlaceCalidad(DatoDestino(QStringLiteral("SEC"), d), secuencia);
        // The order is looked up apart from its sequence so that the warning says which of the two
        // is missing. A link with unreadable numbers gets the warning about the order.
        if (!numeros || !Existe(QStringLiteral("SELECT 1 FROM ORDEN WHERE Numero = ?"), {orden})) {
            Avisos << QStringLiteral("¡No existe la Orden de Fabricación!");
            break;
        }
        const QVariantList op = Fila(QStringLiteral("SELECT Cantidad, TipoOperacion FROM OORDEN WHERE NumeroOrden = ? "
                                                    "AND NumeroSecuencia = ?"),
                                     {orden, secuencia});
        if (op.isEmpty()) {
            Avisos << QStringLiteral("¡No existe la Secuencia de la Orden de Fabricación!");
            break;
        }
        // An external operation opens the amount and closes the time; any other type does the
        // reverse.
        const bool externa = op[1].toString().trimmed() == QLatin1String("Externa");
        P.ImporteEditable = externa;
        P.TiempoEditable = !externa;
        if (AlSalir) {
            const double terminada = m_produccion.SituacionOperacionVar(orden, secuencia, QStringLiteral("CantidadTerminada"))
                                         .value(0)
                                         .toDouble();
            // With 50 ordered and 20 finished, 30 is proposed. With 50 or more finished nothing is
            // proposed and the report keeps its quantity, whereas the non-conformity check falls
            // back to the full quantity in that case.
            const double pendiente = op[0].toDouble() - terminada;
            if (pendiente > 0)
                propuesta = pendiente;
        }
        break;
    }
    case K::OrdenTrabajo:
    case K::UnidadInterna:
    case K::UnidadExterna:
    case K::UnidadComercial: {
        P.PanelOF = true;
        int orden = 0;
        // A unit link needs its work order too, so the order is checked first for all four kinds.
        const QVariantList ot = EnteroEnlaceCalidad(DatoDestino(QStringLiteral("OT"), d), orden)
                                    ? Fila(QStringLiteral("SELECT Cantidad FROM ORDENF WHERE NumeroOrden = ?"), {orden})
                                    : QVariantList();
        if (ot.isEmpty()) {
            Avisos << QStringLiteral("¡No existe la Orden de Trabajo!");
            break;
        }
        const TUnidad* u = Unidad(clase);
        // A plain work order proposes its own quantity and leaves the time and amount settings as
        // they came.
        if (!u) {
            propuesta = ot[0];
            break;
        }
        // Internal units open the time; external and commercial ones open the amount.
        P.TiempoEditable = clase == K::UnidadInterna;
        P.ImporteEditable = !P.TiempoEditable;
        // The table name comes from kUnidades, not from the link. The unit is bound as the text
        // found in the link and, unlike the order number, is not read as an integer.
        const QVariantList unidad =
            Fila(QStringLiteral("SELECT Cantidad FROM ") + QString::fromLatin1(u->tabla) +
                     QStringLiteral(" WHERE NumeroOrden = ? AND Unidad = ?"),
                 {orden, DatoDestino(QString::fromLatin1(u->dato), d)});
        if (unidad.isEmpty())
            Avisos << QString::fromUtf8(u->aviso);
        else
            propuesta = unidad[0];
        break;
    }
    case K::LineaPedido: {
        int pedido = 0, linea = 0;
        const QVariantList l =
            EnteroEnlaceCalidad(DatoDestino(QStringLiteral("PP"), d), pedido) &&
                    EnteroEnlaceCalidad(DatoDestino(QStringLiteral("Lin"), d), linea)
                ? Fila(QStringLiteral("SELECT Cantidad FROM LPEDIDOC WHERE NumeroPedido = ? AND Linea = ?"), {pedido, linea})
                : QVariantList();
        if (l.isEmpty())
            Avisos << QStringLiteral("¡No existe la Linea del Pedido de Compras!");
        else
            propuesta = l[0];
        break;
    }
    // This runs before a save as well as on leaving the field, so a supplier or article typed by
    // hand is replaced by the receipt's.
    case K::LineaRecepcion:
    case K::Recepcion: {
        // The receipt names the report's supplier and article; a missing one leaves them empty.
        F.insert(QStringLiteral("CodigoCuenta"), 0);
        F.insert(QStringLiteral("CodigoArticulo"), QString());
        int registro = 0, linea = 0;
        const bool numero = EnteroEnlaceCalidad(DatoDestino(QStringLiteral("Doc"), d), registro);
        QVariantList fila;
        // Only a receipt line can name an article and a quantity. A whole receipt gives the
        // supplier, leaves the article empty and proposes nothing.
        if (clase == K::LineaRecepcion) {
            if (numero && EnteroEnlaceCalidad(DatoDestino(QStringLiteral("Lin"), d), linea))
                fila = Fila(QStringLiteral("SELECT CodigoProveedor, CodigoArticulo, Cantidad FROM LENTRADA "
                                           "WHERE NumeroRegistro = ? AND Linea = ?"),
                            {registro, linea});
            if (!fila.isEmpty()) {
                F.insert(QStringLiteral("CodigoCuenta"), fila[0].toInt());
                F.insert(QStringLiteral("CodigoArticulo"), fila[1].toString());
                propuesta = fila[2];
            }
        } else if (numero) {
            fila = Fila(QStringLiteral("SELECT CodigoProveedor FROM ENTRADA WHERE NumeroRegistro = ?"), {registro});
            if (!fila.isEmpty())
                F.insert(QStringLiteral("CodigoCuenta"), fila[0].toInt());
        }
        // One warning serves an unreadable number, a missing line and a missing receipt, since
        // each of them leaves the row empty.
        if (fila.isEmpty())
            Avisos << QStringLiteral("¡No existe la Linea del Registro de Entrada!");
        break;
    }
    }
    // Both tests are needed: a NULL column can arrive as a valid QVariant that is null, and
    // converting it would overwrite the quantity with 0.
    if (AlSalir && propuesta.isValid() && !propuesta.isNull())
        F.insert(QStringLiteral("Cantidad"), propuesta.toDouble());
}

QStringList TReglasInspeccion::ValidarCabecera(QVariantMap& F, TControlInspeccion Control, bool DemeritoCambiado,
                                               TPresentacion* Presentacion)
{
    using C = TControlInspeccion;
    const bool todos = Control == C::Todos;
    QStringList avisos;
    // Only a document check fills this. With any other control the caller gets it back in its
    // initial state.
    TPresentacion p;
    // A missing date is reported only before a save, not while the user is still moving between
    // fields.
    if (todos && !F.value(QStringLiteral("Fecha")).toDateTime().isValid())
        avisos << QStringLiteral("¡Debe introducir una fecha!");
    if (todos || Control == C::Documento)
        ValidarDocumento(F, Control == C::Documento, avisos, p);
    // An unset or non-numeric operator also converts to 0, so it gets this warning too.
    if ((todos || Control == C::Operario) && F.value(QStringLiteral("CodigoOperario")).toInt() == 0)
        avisos << QStringLiteral("¡ Debe introducir un operario !");
    // The points are copied again only when the code has changed, so a later edit of DEMERITO does
    // not alter the points of a report already stored. An unknown code leaves them as they were,
    // without a warning.
    if ((todos || Control == C::Demerito) && DemeritoCambiado) {
        const QVariantList d = Fila(QStringLiteral("SELECT Puntos FROM DEMERITO WHERE Codigo = ?"),
                                    {F.value(QStringLiteral("CodigoDemerito")).toInt()});
        if (!d.isEmpty())
            F.insert(QStringLiteral("PuntosDemerito"), d[0].toInt());
    }
    if (todos || Control == C::Gama) {
        // Before a save PiezasContables alone decides: if it is blank, NivelModificacion is
        // replaced together with it, so that both come from the same gama. On leaving the field
        // both are replaced whatever they held.
        const QVariantList g =
            Fila(QStringLiteral("SELECT PiezasContables, NivelModificacion FROM GCNTROL WHERE Codigo = ?"),
                 {F.value(QStringLiteral("CodigoGama")).toString()});
        if (g.isEmpty()) {
            avisos << QStringLiteral("¡No existe la Gama de Control!");
        } else if (!todos || F.value(QStringLiteral("PiezasContables")).toString().trimmed().isEmpty()) {
            // Before a save a value the report holds stands.
            F.insert(QStringLiteral("PiezasContables"), g[0].toString());
            F.insert(QStringLiteral("NivelModificacion"), g[1].toString());
        }
    }
    if (Presentacion)
        *Presentacion = p;
    return avisos;
}

QStringList TReglasInspeccion::GamasExistentes(const QStringList& Codigos, bool SoloManuales)
{
    // Without codes the statement would contain "IN ()", which standard SQL does not allow.
    if (Codigos.isEmpty())
        return {};
    QVariantList valores;
    for (const QString& c : Codigos)
        valores << c;
    QString sql = QStringLiteral("SELECT Codigo FROM GCNTROL WHERE Codigo IN (") + MarcadoresLista(Codigos.size()) +
                  QStringLiteral(")");
    // The two modalities are the same ones that GamasPermitidas offers for a plain work order;
    // keep both lists equal.
    if (SoloManuales)
        sql += QStringLiteral(" AND Modalidad IN ('Normal', 'SemiAuto')");
    const TSqlResult r = m_db->Conexion().Execute(sql, valores);
    QStringList existentes;
    for (const QVariantList& f : r.rows)
        existentes << f[0].toString();
    // In the order the document lists them.
    QStringList enOrden;
    // The database may return the rows in any order, so the result is rebuilt from Codigos. With A
    // and B in GCNTROL, the list B, A, B, X gives B, A: the repeat and the unknown code are
    // dropped.
    for (const QString& c : Codigos)
        if (existentes.contains(c) && !enOrden.contains(c))
            enOrden << c;
    return enOrden;
}

// Codigos holds the gamas to choose from and Texto the one proposed. An empty answer comes from no
// document, a whole receipt, or a link whose numbers or row cannot be found.
TReglasInspeccion::TGamas TReglasInspeccion::GamasPermitidas(const QString& d)
{
    using K = TClaseEnlaceInspeccion;
    TGamas g;
    const K clase = Clase(d);
    int numero = 0, linea = 0;
    switch (clase) {
    case K::Ninguno:
    case K::Recepcion:
        return g;
    case K::Operacion:
        // The memo of the operation is read only if both numbers are valid. A missing operation
        // gives an empty memo, hence no codes, and the query in GamasExistentes is skipped.
        if (EnteroEnlaceCalidad(DatoDestino(QStringLiteral("OF"), d), numero) &&
            EnteroEnlaceCalidad(DatoDestino(QStringLiteral("SEC"), d), linea))
            g.Codigos = GamasExistentes(
                CodigosMemo(Fila(QStringLiteral("SELECT CodigoGama FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                                 {numero, linea})
                                .value(0)
                                .toString()),
                true);
        // An operation proposes the last code of its memo, while an order or receipt line below
        // proposes the first.
        if (!g.Codigos.isEmpty())
            g.Texto = g.Codigos.last();
        return g;
    case K::OrdenTrabajo:
    case K::UnidadInterna:
    case K::UnidadExterna:
    case K::UnidadComercial: {
        if (!EnteroEnlaceCalidad(DatoDestino(QStringLiteral("OT"), d), numero) ||
            !Existe(QStringLiteral("SELECT 1 FROM ORDENF WHERE NumeroOrden = ?"), {numero}))
            return g;
        // A unit has its own memo of gamas. They are accepted in any modality, and none is
        // proposed even when there is only one.
        if (const TUnidad* u = Unidad(clase)) {
            const QString gama = Fila(QStringLiteral("SELECT CodigoGama FROM ") + QString::fromLatin1(u->tabla) +
                                          QStringLiteral(" WHERE NumeroOrden = ? AND Unidad = ?"),
                                      {numero, DatoDestino(QString::fromLatin1(u->dato), d)})
                                     .value(0)
                                     .toString();
            g.Codigos = GamasExistentes(CodigosMemo(gama), false);
            return g;
        }
        // A plain work order is not tied to particular gamas here, so all the manual ones are
        // offered; being sorted by code, the one proposed is the highest.
        const TSqlResult r = m_db->Conexion().Execute(
            QStringLiteral("SELECT Codigo FROM GCNTROL WHERE Modalidad IN ('Normal', 'SemiAuto') ORDER BY Codigo"));
        for (const QVariantList& f : r.rows)
            g.Codigos << f[0].toString();
        if (!g.Codigos.isEmpty())
            g.Texto = g.Codigos.last();
        return g;
    }
    case K::LineaPedido:
    case K::LineaRecepcion: {
        const bool pedido = clase == K::LineaPedido;
        QVariantList l;
        // Both kinds of line reach the gama through their article, so a line whose article is not
        // in ARTICULO yields none: the join drops it.
        if (EnteroEnlaceCalidad(DatoDestino(pedido ? QStringLiteral("PP") : QStringLiteral("Doc"), d), numero) &&
            EnteroEnlaceCalidad(DatoDestino(QStringLiteral("Lin"), d), linea))
            l = Fila(pedido ? QStringLiteral("SELECT a.CodigoGama FROM LPEDIDOC l JOIN ARTICULO a ON a.Codigo = "
                                             "l.CodigoArticulo WHERE l.NumeroPedido = ? AND l.Linea = ?")
                            : QStringLiteral("SELECT a.CodigoGama FROM LENTRADA l JOIN ARTICULO a ON a.Codigo = "
                                             "l.CodigoArticulo WHERE l.NumeroRegistro = ? AND l.Linea = ?"),
                     {numero, linea});
        // These codes are taken straight from the memo, without passing through GamasExistentes. A
        // code that GCNTROL lacks is caught later, by the gama check of ValidarCabecera.
        g.Codigos = CodigosMemo(l.value(0).toString());
        if (!g.Codigos.isEmpty())
            g.Texto = g.Codigos.first();
        return g;
    }
    }
    return g;
}

// Importe is written only when the answer is true; for other links, unknown operations and
// operations that are not external the caller's value stays.
bool TReglasInspeccion::ImporteOperacionExterna(const QString& d, double Cantidad, double& Importe)
{
    int orden = 0, secuencia = 0;
    if (Clase(d) != TClaseEnlaceInspeccion::Operacion || !EnteroEnlaceCalidad(DatoDestino(QStringLiteral("OF"), d), orden) ||
        !EnteroEnlaceCalidad(DatoDestino(QStringLiteral("SEC"), d), secuencia))
        return false;
    const QVariantList op = Fila(QStringLiteral("SELECT TipoOperacion, Tarifa FROM OORDEN WHERE NumeroOrden = ? AND "
                                                "NumeroSecuencia = ?"),
                                 {orden, secuencia});
    if (op.isEmpty() || op[0].toString().trimmed() != QLatin1String("Externa"))
        return false;
    // For 12 pieces at a rate of 2.5 the amount is 30.
    Importe = Cantidad * op[1].toDouble();
    return true;
}

bool TReglasInspeccion::LineaGama(const QString& CodigoGama, int LineaGamaControl, QString& Descripcion)
{
    const QVariantList l = Fila(QStringLiteral("SELECT Descripcion FROM LGCNTROL WHERE Codigo = ? AND Linea = ?"),
                                {CodigoGama, LineaGamaControl});
    // Descripcion is left untouched when the line does not exist, so the caller must look at the
    // result before using it.
    if (l.isEmpty())
        return false;
    Descripcion = l[0].toString();
    return true;
}

QVariantMap TReglasInspeccion::DatosLineaGama(const QString& CodigoGama, int LineaGamaControl)
{
    // This order is also the order of the SELECT, and the loop below pairs names and values by
    // position. Adding a column here is enough to have it read and returned under its own name.
    static const QStringList campos{QStringLiteral("Especificacion"), QStringLiteral("NCA"),
                                    QStringLiteral("Frecuencia"),     QStringLiteral("MetodoAnalisis"),
                                    QStringLiteral("Condiciones"),    QStringLiteral("Instrumento"),
                                    QStringLiteral("Modalidad")};
    const QVariantList f = Fila(QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) +
                                    QStringLiteral(" FROM LGCNTROL WHERE Codigo = ? AND Linea = ?"),
                                {CodigoGama, LineaGamaControl});
    QVariantMap datos;
    // Bounded by both sizes, so a missing line gives an empty map and not a map of empty values.
    for (int i = 0; i < f.size() && i < campos.size(); ++i)
        datos.insert(campos[i], f[i]);
    return datos;
}

QString TReglasInspeccion::DescripcionGama(const QString& CodigoGama)
{
    return Fila(QStringLiteral("SELECT Descripcion FROM GCNTROL WHERE Codigo = ?"), {CodigoGama}).value(0).toString();
}

// A missing line gives an empty text, which ValorEnRangoEspecificacion accepts as setting no
// limits.
QString TReglasInspeccion::Especificacion(const QString& CodigoGama, int LineaGamaControl)
{
    return Fila(QStringLiteral("SELECT Especificacion FROM LGCNTROL WHERE Codigo = ? AND Linea = ?"),
                {CodigoGama, LineaGamaControl})
        .value(0)
        .toString();
}

// Both bounds are inclusive and either may be absent. With "9,8...10,2" the value "10,1" passes
// and "10,3" fails; "...10" limits only from above and "5..." only from below. A specification
// without the three dots, or a value that is not a number, cannot be judged and passes.
bool TReglasInspeccion::ValorEnRangoEspecificacion(const QString& Valor, const QString& Especificacion)
{
    const int puntos = Especificacion.indexOf(QStringLiteral("..."));
    double valor = 0;
    if (puntos < 0 || !NumeroEspecificacion(Valor, valor))
        return true;
    double desde = 0, hasta = 0;
    if (NumeroEspecificacion(Especificacion.left(puntos), desde) && valor < desde)
        return false;
    // The 3 skips the dots themselves. An upper bound that is not a number is ignored, just like
    // the lower one.
    if (NumeroEspecificacion(Especificacion.mid(puntos + 3), hasta) && valor > hasta)
        return false;
    return true;
}

QString TReglasInspeccion::ArticuloInspeccionado(const QString& d)
{
    using K = TClaseEnlaceInspeccion;
    // Shared by two cases: the document is an operation, or the receipt line's article is itself a
    // link to one.
    const auto componente = [this](const QString& Enlace) {
        int orden = 0, secuencia = 0;
        if (!EnteroEnlaceCalidad(DatoDestino(QStringLiteral("OF"), Enlace), orden) ||
            !EnteroEnlaceCalidad(DatoDestino(QStringLiteral("SEC"), Enlace), secuencia))
            return QString();
        return Fila(QStringLiteral("SELECT CodigoComponente FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                    {orden, secuencia})
            .value(0)
            .toString();
    };
    const K clase = Clase(d);
    if (clase == K::Ninguno)
        return {};
    if (clase == K::Operacion)
        return componente(d);
    // Any other link is read as a receipt's: its number before "/", its line after (1 without).
    int registro = 0, linea = 1;
    const QString texto = d.mid(d.indexOf(QLatin1Char(':')) + 1);
    if (!EnteroEnlaceCalidad(ExtraerElemento(0, texto, QStringLiteral("/")), registro))
        return {};
    if (texto.contains(QLatin1Char('/')) && !EnteroEnlaceCalidad(ExtraerElemento(1, texto, QStringLiteral("/")), linea))
        return {};
    const QString articulo = Fila(QStringLiteral("SELECT CodigoArticulo FROM LENTRADA WHERE NumeroRegistro = ? AND Linea = ?"),
                                  {registro, linea})
                                 .value(0)
                                 .toString();
    // An article bought for an operation is stored as a link, so it is resolved once more to the
    // component of that operation.
    return EsDestinoOF(articulo) ? componente(articulo) : articulo;
}

bool TReglasInspeccion::TieneNoConformidades(const QString& CodigoArticulo)
{
    // Resolved and unresolved reports count alike, since the situation is not looked at.
    return Existe(QStringLiteral("SELECT 1 FROM NOCONFM WHERE CodigoArticulo = ?"), {CodigoArticulo});
}
