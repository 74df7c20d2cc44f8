/*
 * Keeps work-order templates: a header row in ORDENFP and units in three tables named like the
 * order's own with a final "P". Defaults and checks are borrowed from the order service, with the
 * row adapted before the call and the results sorted after it. Writes run inside EnTransaccion,
 * where a step that fails throws and the exception becomes the Error of the result, so callers get
 * an outcome and not an exception. The statements built here go through Escribir, which first
 * announces the step to PuntoControl.
 */
#include "production/workorders/ServicioPlantillasOT.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "production/workorders/FabricacionComun.h"

#include <QRegularExpression>
#include <stdexcept>

using namespace fabricacion;

namespace
{

const QString kCodigoPlantilla = QStringLiteral("CodigoPlantilla");
// UTF-8 bytes, so the same text serves as a result's Error through fromUtf8 and as the message of
// a thrown runtime_error.
const char* const kNoRegistrados = "¡ Algunos datos no han sido registrados !. Inténtelo de nuevo.";

// Drives both the INSERT and the UPDATE of a header, with values bound in this same order. A
// column listed here but absent from the row is written as an empty value, so a row to save must
// carry all of them.
const QStringList kColumnasPlantilla = {"CodigoPlantilla", "Descripcion",     "CodigoCliente",
                                        "Cantidad",        "PrecioVenta",     "PlazoEntrega",
                                        "DescripcionAmpliada", "CodigoArticulo", "TipoOrden",
                                        "PrecioKilometro", "OperarioDirectorProyecto", "PlantillaPrincipal"};

QString TextoP(const QVariantMap& Fila, const char* Campo)
{
    return TextoValorRecortado(Fila.value(QLatin1String(Campo)));
}
double NumeroP(const QVariantMap& Fila, const char* Campo)
{
    return NumeroValor(Fila.value(QLatin1String(Campo)));
}

// The value of a row's column named in any case (an engine may fold the catalogue's names).
QVariant ValorColumna(const QVariantMap& Fila, const QString& Columna)
{
    for (auto it = Fila.cbegin(); it != Fila.cend(); ++it)
        if (it.key().compare(Columna, Qt::CaseInsensitive) == 0)
            return it.value();
    // An invalid QVariant, which EscribirUnidad binds like any other value.
    return {};
}

} // namespace

TServicioPlantillasOT::TServicioPlantillasOT(TXOQDatabase* Database, TServicioOrdenesTrabajo& Ordenes)
    : m_db(Database), m_ordenes(Ordenes)
{
}

TSqlConnection& TServicioPlantillasOT::Conexion() const
{
    return m_db->Conexion();
}

QString TServicioPlantillasOT::TablaUnidad(TTipoUnidad Tipo)
{
    // The suffix must stay equal to the "P" that Grabar hands to ReescalarUnidades, or the rescale
    // would work on other tables than the ones written here.
    return TServicioOrdenesTrabajo::TablaUnidad(Tipo) + QLatin1Char('P');
}

// ---- Defaults ----

QVariantMap TServicioPlantillasOT::NuevaPlantilla()
{
    const QVariantMap orden = m_ordenes.NuevaCabecera();
    // Of the order's defaults only the price per kilometre is kept; the date, the state and the
    // rest are dropped.
    return {{"Cantidad", 1}, {"PrecioKilometro", orden.value("PrecioKilometro")}, {"OperarioDirectorProyecto", 0}};
}

QString TServicioPlantillasOT::DescripcionNueva(const QString& Codigo)
{
    return QStringLiteral("Plantilla ") + Codigo;
}

QVariantMap TServicioPlantillasOT::NuevaUnidad(TTipoUnidad Tipo, const QVariantMap& Cabecera)
{
    QVariantMap u{{kCodigoPlantilla, Cabecera.value(kCodigoPlantilla)}};
    // Only an internal unit starts with the template's quantity. The unit's own code is left for
    // the user to type.
    if (Tipo == TTipoUnidad::INT)
        u.insert("Cantidad", Cabecera.value("Cantidad"));
    return u;
}

// ---- Checks ----

bool TServicioPlantillasOT::Existe(const QString& Codigo)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT CodigoPlantilla FROM ORDENFP WHERE CodigoPlantilla = ?"), {Codigo.trimmed()});
    // A failed query also answers false, the same as a code that is not there.
    return r.ok && !r.rows.isEmpty();
}

bool TServicioPlantillasOT::ValidarCabecera(QVariantMap& Fila, const QVariantMap& Anterior, const QString& Control)
{
    // The result is gathered and not returned at once, so a wrong main template does not hide the
    // notices of the order checks that follow.
    bool ok = true;
    const QString principal = TextoP(Fila, "PlantillaPrincipal");
    // Checked when leaving its own edit or in the full check (empty Control); an empty main
    // template is valid.
    if (!principal.isEmpty() && (Control.isEmpty() || Control == QLatin1String("EditPlantillaPrincipal")) &&
        !Existe(principal)) {
        MensajeAviso(QStringLiteral("¡No existe la Plantilla!"));
        ok = false;
    }
    // A template checks as an open order with no start date (its customer price at date 0)
    // and no customer-order lines.
    QVariantMap comoOrden = Fila;
    comoOrden.insert("Situacion", QStringLiteral("Abierta"));
    comoOrden.remove("FechaInicio");
    comoOrden.remove("NumeroPedido");
    const bool okOrden = m_ordenes.ValidarCabecera(comoOrden, Anterior, Control);
    // The order check worked on a copy, so its fills must be brought back by hand. Only these two
    // return; the state set above and any other change stay in the copy.
    for (const char* c : {"CodigoArticulo", "PrecioVenta"})
        if (comoOrden.contains(QLatin1String(c)))
            Fila.insert(QLatin1String(c), comoOrden.value(QLatin1String(c)));
    return ok && okOrden;
}

bool TServicioPlantillasOT::ValidarUnidad(TTipoUnidad Tipo, QVariantMap& Fila, const QVariantMap& Anterior,
                                          const QString& Columna)
{
    switch (Tipo) {
    case TTipoUnidad::COM:
        // The supplier's price ranges are read at date 0: a template has no dates; its price is
        // the supplier's as it stands.
        return m_ordenes.ValidarUnidadCOM(Fila, Anterior, Columna, {}, false);
    case TTipoUnidad::EXT: {
        // Remembered before the check, which may replace the supplier with the operation's
        // process.
        const QVariant proveedor = Fila.value("CodigoProveedor");
        const bool ok = m_ordenes.ValidarUnidadEXT(Fila, Columna);
        // The operation's process stands for the supplier only when it is a supplier's number.
        if (Columna == QLatin1String("CodigoOperacion") && !TextoP(Fila, "CodigoOperacion").isEmpty()) {
            static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
            const QString proceso = TextoValorRecortado(Primero(Conexion().Execute(
                QStringLiteral("SELECT CodigoProceso FROM CODIGOOP WHERE Codigo = ?"), {TextoP(Fila, "CodigoOperacion")})));
            // Process "12" leaves the supplier as the check filled it; "PINT", "12A" or no process
            // at all puts back the one the row had before. This happens even when the check fails.
            if (!numero.match(proceso).hasMatch())
                Fila.insert("CodigoProveedor", proveedor);
        }
        return ok;
    }
    case TTipoUnidad::INT:
        return m_ordenes.ValidarUnidadINT(Fila, Columna);
    }
    return false;
}

// ---- Writing ----

void TServicioPlantillasOT::Escribir(const char* Paso, const QString& Sql, const QVariantList& Valores)
{
    // Called before the statement, so an exception thrown from it stops the step with nothing of
    // it written.
    if (PuntoControl)
        PuntoControl(Paso);
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    // Only a failed statement throws. An UPDATE or DELETE that matches no row and reports ok
    // counts as done.
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

// Runs Cuerpo in one transaction and turns its exceptions into a result. A throw leaves the block
// before Confirmar is reached, so Ok stays false and Error holds the message. Only types derived
// from std::exception are caught.
template <class F>
TResultadoOrdenTrabajo TServicioPlantillasOT::EnTransaccion(F&& Cuerpo)
{
    TResultadoOrdenTrabajo res;
    try {
        TTransaccion t(m_db);
        Cuerpo();
        if (!t.Confirmar())
            throw std::runtime_error("No se han podido grabar los datos");
    } catch (const std::exception& e) {
        res.Error = QString::fromStdString(e.what());
        return res;
    }
    res.Ok = true;
    return res;
}

void TServicioPlantillasOT::EscribirUnidad(const TUnidadPlantilla& Unidad)
{
    const QString tabla = TablaUnidad(Unidad.Tipo);
    QStringList columnas;
    QVariantList valores;
    // The columns come from the database catalogue, not from the row: a column the row lacks is
    // bound empty and, in an update, overwrites what was stored. The row must therefore be
    // complete.
    for (const TSqlColumnInfo& c : Conexion().Catalogue().Columns(tabla)) {
        columnas << c.name;
        valores << ValorColumna(Unidad.Fila, c.name);
    }
    if (Unidad.Nueva) {
        Escribir("unidad",
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(tabla, columnas.join(QStringLiteral(", ")),
                          QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                 valores);
        return;
    }
    QStringList sets;
    for (const QString& c : columnas)
        sets << c + QStringLiteral(" = ?");
    // Bound last, to match the two placeholders of the WHERE. They are read from the row being
    // written, so it must carry the code and Unidad under which it is stored.
    valores << ValorColumna(Unidad.Fila, kCodigoPlantilla) << ValorColumna(Unidad.Fila, QStringLiteral("Unidad"));
    Escribir("unidad",
             QStringLiteral("UPDATE %1 SET %2 WHERE CodigoPlantilla = ? AND Unidad = ?")
                 .arg(tabla, sets.join(QStringLiteral(", "))),
             valores);
}

TResultadoOrdenTrabajo TServicioPlantillasOT::Grabar(QVariantMap& Fila, const QVariantMap& Anterior,
                                                     const QList<TUnidadPlantilla>& Unidades)
{
    // An empty Anterior is what marks a new template, and so decides between INSERT and UPDATE.
    const bool nueva = Anterior.isEmpty();
    const QString codigo = TextoP(Fila, "CodigoPlantilla");
    TResultadoOrdenTrabajo res;
    if (codigo.isEmpty()) {
        res.Error = QStringLiteral("¡ Debe introducir el Código de Plantilla !");
        return res;
    }
    if (nueva && Existe(codigo)) {
        res.Error = QStringLiteral("¡ Ya existe el registro !");
        return res;
    }
    // The empty Control asks for every check. Its fills go into Fila even if the save fails later.
    if (!ValidarCabecera(Fila, Anterior, {})) {
        res.Error = QString::fromUtf8(kNoRegistrados);
        return res;
    }
    // The transaction works on a copy, handed back only on success, so a failed write does not
    // leave the caller with a project director that was never stored.
    QVariantMap fila = Fila;
    res = EnTransaccion([&] {
        // The pending units go first so that a rescale takes them as it takes the stored ones.
        for (const TUnidadPlantilla& u : Unidades) {
            try {
                EscribirUnidad(u);
            } catch (const std::exception&) {
                // The engine's message is replaced by the general notice; GrabarUnidad, which has
                // no such catch, reports the engine's own text.
                throw std::runtime_error(kNoRegistrados);
            }
        }
        const QString principal = TextoP(fila, "PlantillaPrincipal");
        // A template with a main template and no project director of its own (0) inherits that
        // one's; a director already chosen is kept.
        if (!principal.isEmpty() && static_cast<int>(NumeroP(fila, "OperarioDirectorProyecto")) == 0)
            fila.insert("OperarioDirectorProyecto",
                        static_cast<int>(NumeroValor(Primero(Conexion().Execute(
                            QStringLiteral("SELECT OperarioDirectorProyecto FROM ORDENFP WHERE CodigoPlantilla = ?"),
                            {principal})))));
        QVariantList valores;
        for (const QString& c : kColumnasPlantilla)
            valores << fila.value(c);
        if (nueva) {
            Escribir("cabecera",
                     QStringLiteral("INSERT INTO ORDENFP (%1) VALUES (%2)")
                         .arg(kColumnasPlantilla.join(QStringLiteral(", ")),
                              QStringList(kColumnasPlantilla.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                     valores);
        } else {
            QStringList sets;
            for (const QString& c : kColumnasPlantilla)
                sets << c + QStringLiteral(" = ?");
            // The WHERE value follows the SET values and comes from Anterior, because
            // CodigoPlantilla is itself among the columns being set.
            valores << TextoP(Anterior, "CodigoPlantilla");
            Escribir("cabecera",
                     QStringLiteral("UPDATE ORDENFP SET %1 WHERE CodigoPlantilla = ?").arg(sets.join(QStringLiteral(", "))),
                     valores);
            // The rescale does not pass through this class's Escribir, so its step is announced
            // here.
            if (PuntoControl)
                PuntoControl("reescala");
            // Must come after the units are written. With the quantity going from 2 to 6, a
            // pending commercial unit typed with 4 is stored as 4 and then becomes 12, like the
            // units already there. A new template skips this and keeps its units as typed.
            m_ordenes.ReescalarUnidades(QStringLiteral("P"), kCodigoPlantilla, codigo, NumeroP(Anterior, "Cantidad"),
                                        NumeroP(fila, "Cantidad"));
        }
    });
    if (res.Ok)
        Fila = fila;
    return res;
}

TResultadoOrdenTrabajo TServicioPlantillasOT::GrabarUnidad(const TUnidadPlantilla& Unidad)
{
    return EnTransaccion([&] { EscribirUnidad(Unidad); });
}

// Opens no transaction of its own: it throws on a failed delete and relies on the caller's
// EnTransaccion to undo the tables already emptied.
void TServicioPlantillasOT::BorrarUnidades(const QString& Codigo)
{
    for (TTipoUnidad t : {TTipoUnidad::COM, TTipoUnidad::EXT, TTipoUnidad::INT})
        Escribir("unidades", QStringLiteral("DELETE FROM %1 WHERE CodigoPlantilla = ?").arg(TablaUnidad(t)),
                 {Codigo.trimmed()});
}

TResultadoOrdenTrabajo TServicioPlantillasOT::Eliminar(const QString& Codigo)
{
    return EnTransaccion([&] {
        // Units and header go in the same transaction, so a failure on the header keeps the units
        // too.
        BorrarUnidades(Codigo);
        Escribir("cabecera", QStringLiteral("DELETE FROM ORDENFP WHERE CodigoPlantilla = ?"), {Codigo.trimmed()});
    });
}

TResultadoOrdenTrabajo TServicioPlantillasOT::EliminarUnidades(const QString& Codigo)
{
    return EnTransaccion([&] { BorrarUnidades(Codigo); });
}

TResultadoOrdenTrabajo TServicioPlantillasOT::EliminarUnidad(TTipoUnidad Tipo, const QString& Codigo,
                                                             const QString& Unidad)
{
    return EnTransaccion([&] {
        // Only the template's code is trimmed; Unidad is compared as given and must come as it is
        // stored.
        Escribir("unidad", QStringLiteral("DELETE FROM %1 WHERE CodigoPlantilla = ? AND Unidad = ?").arg(TablaUnidad(Tipo)),
                 {Codigo.trimmed(), Unidad});
    });
}

TResultadoOrdenTrabajo TServicioPlantillasOT::Duplicar(const QString& Codigo, const QString& Nuevo)
{
    const QString nuevo = Nuevo.trimmed();
    // An empty new code is taken as the user cancelling: no transaction is opened and Ok stays
    // false.
    if (nuevo.isEmpty()) {
        TResultadoOrdenTrabajo res;
        res.Error = QStringLiteral("Cancelada");
        return res;
    }
    return EnTransaccion([&] {
        for (const QString& tabla : {QStringLiteral("ORDENFP"), TablaUnidad(TTipoUnidad::COM),
                                     TablaUnidad(TTipoUnidad::EXT), TablaUnidad(TTipoUnidad::INT)}) {
            // The pointer from qPrintable lives only until this call ends, so PuntoControl must
            // not keep it.
            if (PuntoControl)
                PuntoControl(qPrintable(tabla));
            const TSqlResult r = CopiarFilasClave(Conexion(), tabla, kCodigoPlantilla, Codigo.trimmed(), nuevo);
            if (!r.ok)
                throw std::runtime_error(r.error.toStdString());
            // The header table is first in the list, so a code that does not exist stops here
            // before any unit is copied. Zero rows in a unit table is normal: a template may have
            // no units of that kind.
            if (tabla == QLatin1String("ORDENFP") && r.rowsAffected == 0)
                throw std::runtime_error("No existe el registro a duplicar");
        }
    });
}
