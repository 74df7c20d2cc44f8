/*
 * Makes work orders by asking through messages, copying rows and handing headers and units to the
 * service to be saved. For a template, NuevaDesdePlantilla asks the questions,
 * GenerarOrdenesDesdePlantilla lists the nodes to make, and CrearNodo saves one header, its
 * document rows and, through CopiarUnidades, its units. Inside these steps a failed statement or a
 * refused save becomes an exception, which leaves the transaction's scope before Confirmar. The
 * public copy and template methods catch it and answer with a result or a message.
 */
#include "production/workorders/CreacionOrdenesTrabajo.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "production/workorders/FabricacionComun.h"
#include "production/workorders/ServicioOrdenesTrabajo.h"

#include <stdexcept>

using namespace fabricacion;

namespace
{

const QString kNoGenerada = QStringLiteral("No se ha podido generar la OF");

// Raised to end a walk or a copy that the user stopped: nothing written stands.
struct TParada : std::runtime_error
{
    // A type of its own lets GenerarOrdenesDesdePlantilla tell a stop by the user from an error
    // and end without showing the text "parada".
    TParada() : std::runtime_error("parada") {}
};

QString TextoCampoCreacion(const QVariantMap& Fila, const char* Campo)
{
    return TextoValorRecortado(Fila.value(QLatin1String(Campo)));
}

// Execute reports a failure in its result, so without this check a failed statement would go
// unnoticed and the transaction could still be confirmed.
void ComprobarCreacion(const TSqlResult& r)
{
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

} // namespace

TCreacionOrdenesTrabajo::TCreacionOrdenesTrabajo(TXOQDatabase* Database, TServicioOrdenesTrabajo& Servicio)
    : m_db(Database), m_servicio(Servicio)
{
}

TSqlConnection& TCreacionOrdenesTrabajo::Conexion() const
{
    return m_db->Conexion();
}

void TCreacionOrdenesTrabajo::Paso(const char* Nombre)
{
    // With no function set the step passes silently; an exception thrown by the function travels
    // on like a failed write.
    if (PuntoControl)
        PuntoControl(Nombre);
}

// The first row as column name to value. No row gives an empty map, which the callers read as "not
// found"; a failing statement throws instead, so the two cases cannot be confused.
QVariantMap TCreacionOrdenesTrabajo::Fila(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    ComprobarCreacion(r);
    QVariantMap m;
    if (!r.rows.isEmpty())
        for (int i = 0; i < r.columns.size(); ++i)
            m.insert(r.columns[i].name, r.rows[0][i]);
    return m;
}

// ---- Numbers ----

bool TCreacionOrdenesTrabajo::ConSeries()
{
    TMDFabricacion fabricacion(m_db);
    return TextoValorRecortado(fabricacion.Parametro(QStringLiteral("Series"))) == QLatin1String("SI");
}

qint64 TCreacionOrdenesTrabajo::NumeroNuevaOrden()
{
    TMDFabricacion fabricacion(m_db);
    if (!ConSeries())
        return fabricacion.NuevoNumeroOrden(0);
    // The first series by code: a first row without an order would depend on the engine.
    QString serie = TextoValorRecortado(
        Primero(Conexion().Execute(QStringLiteral("SELECT MIN(Codigo) FROM SERIE"))));
    // The answer replaces the proposal in serie, so from here on it is free text and has to be
    // parsed and looked up.
    MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), serie);
    bool entero = false;
    const qint64 codigo = serie.trimmed().toLongLong(&entero);
    // Text that is not a whole number counts as series 0, the same argument used when there are no
    // series. A positive number alone therefore does not prove that the series exists, which is
    // why SERIE is looked up as well.
    const qint64 numero = fabricacion.NuevoNumeroOrden(entero ? codigo : 0);
    const bool existe =
        !Conexion().Execute(QStringLiteral("SELECT Codigo FROM SERIE WHERE Codigo = ?"), {entero ? codigo : 0}).rows.isEmpty();
    if (!existe || numero <= 0) {
        MensajeAviso(QStringLiteral("¡ No existe la Serie !"));
        return 0;
    }
    return numero;
}

// ---- A pending customer-order line ----

bool TCreacionOrdenesTrabajo::ImportarLineaPedido(int NumeroRegistro, int Linea, QVariantMap& Cabecera)
{
    // The state is part of the condition, so a line that is no longer pending looks the same as
    // one that does not exist, and the header is not touched before this is known.
    const QVariantMap l = Fila(QStringLiteral("SELECT NumeroRegistro, Linea, CodigoArticulo, CodigoCliente, Cantidad, "
                                              "FechaEntrega, Precio, Descripcion, DescripcionAmpliada, NumeroOferta "
                                              "FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ? AND Estado = ?"),
                               {NumeroRegistro, Linea, QStringLiteral("Pendiente")});
    if (l.isEmpty())
        return false;
    Cabecera.insert("NumeroPedido", QStringLiteral("%1/%2,").arg(NumeroRegistro).arg(Linea));
    for (const char* c : {"CodigoArticulo", "CodigoCliente", "Cantidad", "Descripcion", "DescripcionAmpliada"})
        Cabecera.insert(QLatin1String(c), l.value(QLatin1String(c)));
    const QDateTime entrega = FechaHoraDeValor(l.value("FechaEntrega"));
    // An empty delivery date clears the term in the header, whereas a missing price or a zero
    // quote number below leaves the header's own value in place.
    Cabecera.insert("PlazoEntrega", EsFechaVacia(entrega) ? QString() : entrega.date().toString("dd/MM/yyyy"));
    if (!l.value("Precio").isNull())
        Cabecera.insert("PrecioVenta", NumeroValor(l.value("Precio")));
    if (NumeroValor(l.value("NumeroOferta")) != 0)
        Cabecera.insert("NumeroOferta", QString::number(qint64(NumeroValor(l.value("NumeroOferta")))));
    return true;
}

QString TCreacionOrdenesTrabajo::PlantillaAImportar(const QString& CodigoArticulo)
{
    // An empty code is refused before the query, so pressing on without an answer never matches a
    // template.
    const auto existe = [this](const QString& Codigo) {
        return !Codigo.isEmpty() &&
               !Conexion()
                    .Execute(QStringLiteral("SELECT CodigoPlantilla FROM ORDENFP WHERE CodigoPlantilla = ?"), {Codigo})
                    .rows.isEmpty();
    };
    // The article's template is the one whose code equals the article code; when there is none the
    // question opens empty.
    QString plantilla = existe(CodigoArticulo.trimmed()) ? CodigoArticulo.trimmed() : QString();
    MensajePeticion(QStringLiteral("Introduzca la Plantilla a importar:"), plantilla);
    plantilla = plantilla.trimmed();
    // Checked again because the user may have typed over the proposal.
    return existe(plantilla) ? plantilla : QString();
}

// ---- Copy ----

TResultadoCreacion TCreacionOrdenesTrabajo::DuplicarOF(int NumeroOrden, qint64 NuevoNumeroOrden)
{
    TResultadoCreacion res;
    qint64 nuevo = NuevoNumeroOrden;
    // Only a number asked for here goes through the range check; a caller that passes its own must
    // bring one that is valid and free.
    if (nuevo == 0) {
        TMDFabricacion fabricacion(m_db);
        QString respuesta = QString::number(fabricacion.NuevoNumeroOrden(0));
        MensajePeticion(QStringLiteral("Introduzca el nuevo NumeroOrden:"), respuesta);
        bool entero = false;
        nuevo = respuesta.trimmed().toLongLong(&entero);
        if (!entero || nuevo <= 0 || nuevo > 999999999) {
            // An empty answer is a cancellation and gets no warning; text, 0 or 1000000000 gets
            // one. Both end with the same error.
            if (!respuesta.trimmed().isEmpty())
                MensajeAviso(QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !"));
            res.Error = QStringLiteral("Cancelada");
            return res;
        }
    }
    // The cleared header fields go into the copy's own insert, so the copy never stands with
    // the source's links.
    const QVariantMap limpios{{"NumeroAlbaran", QString()}, {"NumeroPedido", QString()},
                              {"NumeroOferta", QString()}, {"FechaFinal", QVariant()},
                              {"Situacion", QStringLiteral("Abierta")}};
    try {
        TTransaccion t(m_db);
        // The header goes first, so a source order that does not exist stops the copy before any
        // unit is touched.
        for (const char* tabla : {"ORDENF", "UDADCOM", "UDADEXT", "UDADINT"}) {
            Paso(tabla);
            // The cleared fields belong to the header, so the unit tables receive no replacements
            // beyond the new number.
            const TSqlResult r = CopiarFilasClave(Conexion(), QLatin1String(tabla), QStringLiteral("NumeroOrden"),
                                                  NumeroOrden, nuevo,
                                                  qstrcmp(tabla, "ORDENF") == 0 ? limpios : QVariantMap());
            ComprobarCreacion(r);
            // No rows copied is an error only for the header: an order may well have no units of
            // some kind.
            if (qstrcmp(tabla, "ORDENF") == 0 && r.rowsAffected == 0)
                throw std::runtime_error("No existe el registro a duplicar");
        }
        if (!t.Confirmar())
            throw std::runtime_error("No se ha podido duplicar la orden");
    } catch (const std::exception& e) {
        // The transaction object has already been destroyed when this handler runs, so the message
        // does not wait for the user with that scope still open.
        res.Error = QStringLiteral("Error: ") + QString::fromStdString(e.what());
        MensajeAviso(res.Error);
        return res;
    }
    res.Ok = true;
    res.Numeros << nuevo;
    return res;
}

// ---- Templates ----

QString TCreacionOrdenesTrabajo::NuevaDesdePlantilla(const QString& CodigoPlantilla, QList<qint64>* Numeros)
{
    const QString codigo = CodigoPlantilla.trimmed();
    const QVariantMap p =
        Fila(QStringLiteral("SELECT PlantillaPrincipal FROM ORDENFP WHERE CodigoPlantilla = ?"), {codigo});
    if (p.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No existe la Plantilla!"));
        return {};
    }
    QString respuesta;
    // The question is put only when the template hangs from another one; any answer but "SI" ends
    // here with nothing written.
    if (!TextoCampoCreacion(p, "PlantillaPrincipal").isEmpty() &&
        MensajeConfirmacion(QStringLiteral("La plantilla seleccionada pertenece a una estructura jerárquica mayor. "
                                           "Si continúa sólo se utilizará la información de la plantilla "
                                           "seleccionada.\r\n¿Desea continuar?"),
                            QStringLiteral("SI"), respuesta) != QLatin1String("SI"))
        return {};
    bool explosionar = false;
    // A template that no other names as its PlantillaPrincipal has no tree to explode, so the
    // question is skipped and a single order is made.
    if (!Conexion()
             .Execute(QStringLiteral("SELECT CodigoPlantilla FROM ORDENFP WHERE PlantillaPrincipal = ?"), {codigo})
             .rows.isEmpty())
        explosionar = MensajeConfirmacion(QStringLiteral("La plantilla seleccionada tiene una estructura en árbol "
                                                         "asociada. Puede generar una única órden o explosioncar "
                                                         "toda su estructura.\r\n¿Desea explosionar toda la "
                                                         "estructura?"),
                                          QStringLiteral("SI"), respuesta) == QLatin1String("SI");
    bool confirmada = false;
    TResultadoCreacion r;
    try {
        // Opened here as well as in the call below, so the last word on the commit, and the
        // message that follows from it, belong to this method.
        TTransaccion t(m_db);
        r = GenerarOrdenesDesdePlantilla(codigo, explosionar, true);
        if (!r.Ok) {
            // The call below returns its failure instead of throwing it, so this outer transaction
            // has to be told that it failed.
            t.Fallar();
            MensajeAviso(kNoGenerada);
            return {};
        }
        confirmada = t.Confirmar();
    } catch (const std::exception&) {
        confirmada = false;
    }
    if (!confirmada) {
        MensajeAviso(QStringLiteral("Ha ocurrido un error al finalizar la transacción y no se ha generado la OF"));
        return {};
    }
    MensajeInformacion(QStringLiteral("Proceso finalizado"));
    // Written only after a confirmed commit, so on any failure the caller's list stays as it was.
    if (Numeros)
        *Numeros = r.Numeros;
    return codigo;
}

TResultadoCreacion TCreacionOrdenesTrabajo::GenerarOrdenesDesdePlantilla(const QString& CodigoPlantilla,
                                                                         bool Explosionar, bool CrearCabecera,
                                                                         int NumeroOrden)
{
    TResultadoCreacion res;
    TArbolOrdenes arbol;
    if (Explosionar) {
        QString lista = CodigoPlantilla;
        TMDFabricacion(m_db).GetTreeViewOT(lista, arbol, QStringLiteral("EsPlantilla"));
    } else {
        arbol.Agregar(-1, CodigoPlantilla);
    }
    try {
        // A stopped walk writes nothing: a part of a tree is neither the template nor its absence.
        TTransaccion t(m_db);
        // Order numbers by tree position. A parent comes before its descendants in depth-first
        // order, so its number is ready when a child needs it: in A(B(C), D) the positions are 0
        // to 3, and D at 3 takes numeros[0] as its parent's number.
        QVector<qint64> numeros(arbol.Cuenta(), 0);
        for (int i = 0; i < arbol.Cuenta(); ++i) {
            const int padre = arbol.Padre(i);
            numeros[i] = CrearNodo(arbol.Texto(i), padre < 0 ? 0 : numeros[padre], Explosionar, CrearCabecera,
                                   NumeroOrden);
            res.Numeros << numeros[i];
        }
        // An empty tree counts as a failure; otherwise the answer would be Ok with no order made.
        if (arbol.Cuenta() == 0 || !t.Confirmar())
            throw std::runtime_error(kNoGenerada.toStdString());
    } catch (const TParada&) {
        // This handler must stand before the one for std::exception, from which TParada derives.
        // The numbers collected so far are dropped in both, since their orders were not kept.
        res.Numeros.clear();
        res.Error = kNoGenerada;
        return res;
    } catch (const std::exception& e) {
        res.Numeros.clear();
        res.Error = QString::fromStdString(e.what());
        MensajeInformacion(res.Error);
        return res;
    }
    res.Ok = true;
    return res;
}

// With CrearCabecera the template becomes a new order under Padre (0 for a top one); without it,
// documents and units are added to the existing order Numero. Any refusal leaves by exception,
// which ends the whole walk and not just this node.
qint64 TCreacionOrdenesTrabajo::CrearNodo(const QString& Plantilla, qint64 Padre, bool Explosionar,
                                          bool CrearCabecera, int Numero)
{
    double q = 0, qp = 1;
    qint64 numero = Numero;
    if (CrearCabecera) {
        const QVariantMap p = Fila(QStringLiteral("SELECT * FROM ORDENFP WHERE CodigoPlantilla = ?"), {Plantilla});
        if (p.isEmpty())
            throw std::runtime_error("¡No existe la Plantilla!");
        QVariantMap cabecera = m_servicio.NuevaCabecera();
        // Starts from the service's defaults and replaces just these fields, so the template's
        // other columns do not reach the order.
        for (const char* c : {"Descripcion", "DescripcionAmpliada", "CodigoCliente", "CodigoArticulo", "Cantidad",
                              "PrecioVenta", "PlazoEntrega", "TipoOrden", "PrecioKilometro",
                              "OperarioDirectorProyecto"})
            if (p.contains(QLatin1String(c)))
                cabecera.insert(QLatin1String(c), p.value(QLatin1String(c)));
        // Asked once per node, so under series an exploded tree puts the series question for each
        // of its orders, and one refusal stops them all.
        numero = NumeroNuevaOrden();
        if (numero <= 0)
            throw TParada();
        qp = NumeroValor(p.value("Cantidad"));
        // The quantity is asked only for a single order; in an exploded tree each order keeps the
        // quantity of its own template.
        if (!Explosionar) {
            QString respuesta = QString::number(qp);
            MensajePeticion(QStringLiteral("Introduzca la Cantidad:"), respuesta);
            bool valido = false;
            const double cantidad = respuesta.trimmed().toDouble(&valido);
            if (!valido || cantidad <= 0) {
                MensajeAviso(QStringLiteral("¡ El valor de Cantidad no es válido !"));
                throw TParada();
            }
            cabecera.insert("Cantidad", cantidad);
        } else {
            cabecera.insert("Cantidad", qp);
        }
        q = NumeroValor(cabecera.value("Cantidad"));
        cabecera.insert("NumeroOrden", numero);
        cabecera.insert("OrdenPrincipal", Padre);
        Paso("cabecera");
        const TResultadoOrdenTrabajo r = m_servicio.GrabarCabecera(cabecera, {}, false);
        if (!r.Ok)
            throw std::runtime_error(r.Error.toStdString());
        // Documents and units hang from the number the service answers, not from the one proposed
        // to it.
        numero = r.Numero;
    } else {
        q = NumeroValor(Primero(
            Conexion().Execute(QStringLiteral("SELECT Cantidad FROM ORDENF WHERE NumeroOrden = ?"), {Numero})));
    }
    Paso("documentos");
    // Copies the document rows from the template's key to the order's, the number being passed as
    // text. Ubicacion is copied as it is, so both rows name the same location.
    ComprobarCreacion(Conexion().Execute(
        QStringLiteral("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion, Descripcion) "
                       "SELECT 'ORDENF', ?, Nombre, Ubicacion, Descripcion FROM DOCUTRON "
                       "WHERE NombreTabla = 'ORDENFP' AND ClaveTabla = ?"),
        {QString::number(numero), Plantilla}));
    // Comes after the header is saved, because the units read it back from ORDENF.
    CopiarUnidades(Plantilla, numero, q, qp);
    return numero;
}

// Copies the three kinds of template units into the order, scaling them by Q / Qp, where Qp is the
// quantity the template's figures refer to and Q the order's.
void TCreacionOrdenesTrabajo::CopiarUnidades(const QString& Plantilla, qint64 Numero, double Q, double Qp)
{
    const QVariantMap cabecera = Fila(QStringLiteral("SELECT * FROM ORDENF WHERE NumeroOrden = ?"), {Numero});
    static const struct
    {
        TTipoUnidad tipo;
        const char* tabla;
        // The fields that grow with the quantity; nullptr fills the unused place and is skipped in
        // the loop.
        const char* escalados[2];
    } kUnidades[] = {{TTipoUnidad::COM, "UDADCOMP", {"Cantidad", "Importe"}},
                     {TTipoUnidad::EXT, "UDADEXTP", {"Cantidad", nullptr}},
                     {TTipoUnidad::INT, "UDADINTP", {"Tiempo", nullptr}}};
    for (const auto& u : kUnidades) {
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT * FROM %1 WHERE CodigoPlantilla = ? ORDER BY Unidad").arg(QLatin1String(u.tabla)),
            {Plantilla});
        ComprobarCreacion(r);
        for (const auto& valores : r.rows) {
            QVariantMap fila;
            for (int i = 0; i < r.columns.size(); ++i)
                fila.insert(r.columns[i].name, valores[i]);
            // The dates come from the defaults for a new unit of this order and replace whatever
            // the template row holds in those fields.
            const QVariantMap defecto = TServicioOrdenesTrabajo::NuevaUnidad(u.tipo, cabecera);
            fila.insert("NumeroOrden", Numero);
            fila.insert("FechaInicio", defecto.value("FechaInicio"));
            fila.insert("FechaFinal", defecto.value("FechaFinal"));
            // A zero Qp leaves the figures as the template has them, avoiding a division by zero.
            // Otherwise a unit with 5 in a template for 10 becomes 5 / 10 * 30 = 15 in an order
            // for 30.
            if (Qp != 0)
                for (const char* c : u.escalados)
                    if (c)
                        fila.insert(QLatin1String(c), NumeroValor(fila.value(QLatin1String(c))) / Qp * Q);
            Paso("unidad");
            const TResultadoOrdenTrabajo g = m_servicio.GrabarUnidad(u.tipo, fila, true);
            if (!g.Ok)
                throw std::runtime_error(g.Error.toStdString());
            // Runs once the unit has been saved, and inside the same transaction scope as the
            // save.
            m_servicio.GenerarInformesUnidad(u.tipo, int(Numero), TextoCampoCreacion(fila, "Unidad"), TextoCampoCreacion(fila, "CodigoGama"));
        }
    }
}

bool TCreacionOrdenesTrabajo::PlantillaDesdeOT(int NumeroOrden, bool EnEdicion)
{
    // The copy is given only the order number, so changes still being typed would not reach it.
    if (EnEdicion) {
        MensajeAviso(QStringLiteral("¡Debe finalizar la edición previamente!"));
        return false;
    }
    if (!Confirmado(QStringLiteral("¿Está seguro de querer crear una plantilla a partir de la Orden de Trabajo actual?")))
        return false;
    // Counted before the copy, because an empty reason alone does not show that a template was
    // written: 12 rows before and 13 after give true, 12 and 12 give false.
    const int antes = Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM ORDENFP")).rows.value(0).value(0).toInt();
    const QString motivo = TMDFabricacion(m_db).CrearPlantillaDesdeOT(NumeroOrden);
    if (!motivo.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No ha sido posible crear la plantilla!. Motivo: ") + motivo);
        return false;
    }
    return Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM ORDENFP")).rows.value(0).value(0).toInt() > antes;
}
