/*
 * Checks and completes the values of a non-conformity report, held as a map keyed by column name,
 * and writes its resolution to NOCONFM. Validar drives the checks and hands the document link to
 * ValidarDocumento first, because that step may write the account and article that the later
 * checks read from the same map. Resolver writes through Escribir twice, once to close the report
 * and once to enter its follow-up, so the first can stand without the second. Single-row reads go
 * through Fila and Existe.
 */
#include "quality/NoConformidades.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "production/core/TMDProduccion.h"
#include "quality/ConsultasCalidad.h"
#include "stock/TMDAlmacen.h"

#include <QDateTime>

namespace
{
// Written as a default and also compared with the stored Origen: this exact text decides whether
// an account code is looked up in PROVEEDR or in CLIENTE, so changing it changes how stored
// reports are read.
const QString kProveedor = QStringLiteral("Proveedor");

// Ties one analysis group to its control, the report column that holds the group's code, the memo
// column that goes with it, and the warning for a code that GRANALIS lacks.
struct TGrupo {
    TControlNoConformidad control;
    const char* campo;
    const char* texto;
    const char* aviso;
};
// Validar walks this table from top to bottom, so the order of the rows is the order of the
// warnings. The column names are decoded as Latin-1 and the warnings as UTF-8, so accented letters
// belong only in the warnings.
const TGrupo kGrupos[] = {
    {TControlNoConformidad::GrDescripcion, "GrAnalisisDescripcionNC", "DescripcionNC",
     "¡No existe el Grupo de Análisis de la Descripción de NC!"},
    {TControlNoConformidad::GrAccInmediata, "GrAnalisisAccInmediataNC", "AccionInmediataNC",
     "¡No existe el Grupo de Análisis de la Acción Inmediata de NC!"},
    {TControlNoConformidad::GrRepercusion, "GrAnalisisRepercusionNC", "RepercusionNC",
     "¡No existe el Grupo de Análisis de la Repercusion de NC!"},
    {TControlNoConformidad::GrMotivo, "GrAnalisisMotivoNC", "MotivoNC",
     "¡No existe el Grupo de Análisis del Motivo de NC!"},
    {TControlNoConformidad::GrAccCorrectora, "GrAnalisisAccCorrectoraNC", "AccionCorrectoraNC",
     "¡No existe el Grupo de Análisis de la Acción Correctora de NC!"},
};
} // namespace

// Neither the database nor the production module is owned here: both are kept by address and must
// outlive the service.
TServicioNoConformidades::TServicioNoConformidades(TXOQDatabase* Database, TMDProduccion& Produccion)
    : m_db(Database), m_produccion(Produccion)
{
}

// Defined here because the header only forward-declares TMDAlmacen, and the unique_ptr needs the
// complete type to delete it.
TServicioNoConformidades::~TServicioNoConformidades() = default;

QString TServicioNoConformidades::NoEliminable(int NumeroInforme)
{
    return QStringLiteral("No es posible eliminar el Informe de No Conformidad Nº: ") + QString::number(NumeroInforme) +
           QStringLiteral(" por estar resuelto.");
}

QString TServicioNoConformidades::OrigenPorDefecto()
{
    // The edition is recognised by the name of the executable, not by a setting or a stored
    // parameter.
    return EsNombreEjecutable(QStringLiteral("PESKAWIN.EXE")) ? kProveedor : QStringLiteral("Interno");
}

QVariantMap TServicioNoConformidades::ValoresNuevo()
{
    // The destination below depends on this type: "Normal" fails the comparison and gives "No
    // Procede", while "Inutilidad" would give "Sin Determinar". Keeping the type in one variable
    // stops the two values from drifting apart.
    const QString tipo = QStringLiteral("Normal");
    // The date carries no time of day. The listing reads its upper date at midnight, so a report
    // dated later on that last day would fall out of it.
    return {{QStringLiteral("Fecha"), QDateTime(Reloj::Hoy(), QTime(0, 0))},
            {QStringLiteral("Origen"), OrigenPorDefecto()},
            {QStringLiteral("TipoNC"), tipo},
            {QStringLiteral("Situacion"), QStringLiteral("No Resuelto")},
            {QStringLiteral("DestinoPiezas"),
             tipo == QLatin1String("Inutilidad") ? QStringLiteral("Sin Determinar") : QStringLiteral("No Procede")}};
}

// An empty list means that no row was found. Callers that index with [0] test for that first; the
// others use value(0), whose invalid QVariant converts to 0 or to an empty text.
QVariantList TServicioNoConformidades::Fila(const QString& Sql, const QVariantList& Valores)
{
    return PrimeraFilaCalidad(m_db->Conexion(), Sql, Valores);
}

bool TServicioNoConformidades::Existe(const QString& Sql, const QVariantList& Valores)
{
    return !Fila(Sql, Valores).isEmpty();
}

int TServicioNoConformidades::SiguienteNumero()
{
    // MAX over an empty table returns one row holding NULL, which toInt turns into 0, so the first
    // report gets number 1; with 41 as the highest the result is 42. The number is read, not
    // reserved, which is why Resolver asks for it in the same transaction that inserts the row.
    const QVariantList f = Fila(QStringLiteral("SELECT MAX(NumeroInforme) FROM NOCONFM"), {});
    return (f.isEmpty() ? 0 : f[0].toInt()) + 1;
}

bool TServicioNoConformidades::ExisteOperacion(const QString& Enlace, int* Orden, int* Secuencia)
{
    int orden = 0, secuencia = 0;
    // Both parts must read as integers before anything is queried. On a malformed link the
    // caller's Orden and Secuencia are left untouched.
    if (!EnteroEnlaceCalidad(DatoDestino(QStringLiteral("OF"), Enlace), orden) ||
        !EnteroEnlaceCalidad(DatoDestino(QStringLiteral("SEC"), Enlace), secuencia))
        return false;
    // Written before the lookup, so the caller gets the numbers of a well-formed link even when
    // the operation does not exist.
    if (Orden)
        *Orden = orden;
    if (Secuencia)
        *Secuencia = secuencia;
    return Existe(QStringLiteral("SELECT 1 FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                  {orden, secuencia});
}

// Adds at most one warning, from the first kind of link that matches. AlSalir is true when the
// user leaves the field and false before a post: existence is checked in both cases, but the
// quantity and article are filled only on leaving, so a post keeps what was changed by hand
// afterwards.
void TServicioNoConformidades::ValidarDocumento(QVariantMap& F, bool AlSalir, QStringList& Avisos)
{
    const QString documento = F.value(QStringLiteral("NumeroDocumento")).toString();
    if (documento.trimmed().isEmpty())
        return;
    if (EsDestinoOF(documento)) {
        int orden = 0, secuencia = 0;
        // The order number is read on its own, ahead of the full check, so the customer is filled
        // in even when the sequence turns out to be missing. The result is ignored because
        // ExisteOperacion reads the link again and decides on the warning.
        EnteroEnlaceCalidad(DatoDestino(QStringLiteral("OF"), documento), orden);
        if (AlSalir) {
            const QVariantList cliente = Fila(QStringLiteral("SELECT CodigoCliente FROM ORDEN WHERE Numero = ?"), {orden});
            if (!cliente.isEmpty())
                F.insert(QStringLiteral("CodigoCuenta"), cliente[0].toInt());
        }
        if (!ExisteOperacion(documento, &orden, &secuencia)) {
            Avisos << QStringLiteral("¡No existe la Secuencia de la Orden de Fabricación!");
            return;
        }
        if (!AlSalir)
            return;
        // ExisteOperacion has just found this row, yet the fields are taken with value(), so a
        // failed read gives 0 and an empty text instead of an access past the end.
        const QVariantList op = Fila(QStringLiteral("SELECT Cantidad, CodigoComponente FROM OORDEN WHERE NumeroOrden = ? "
                                                    "AND NumeroSecuencia = ?"),
                                     {orden, secuencia});
        double cantidad = op.value(0).toDouble();
        F.insert(QStringLiteral("CodigoArticulo"), op.value(1).toString());
        const QVariantList situacion = m_produccion.SituacionOperacionVar(orden, secuencia, QStringLiteral("CantidadTerminada"));
        // With 100 ordered and 30 finished, 70 is proposed. With 100 or more finished the test
        // below fails and the whole 100 is proposed, so the quantity never becomes zero or
        // negative through the subtraction.
        const double terminada = situacion.value(0).toDouble();
        // What is still to be made of the operation is what the report can concern.
        if (cantidad > terminada)
            cantidad -= terminada;
        F.insert(QStringLiteral("Cantidad"), cantidad);
        return;
    }
    if (EsDestinoII(documento)) {
        int informe = 0;
        // A part that is not a number skips the query and leaves the list empty, so a malformed
        // link and a missing inspection get the same warning. This link fills the quantity alone;
        // account and article stay as they are.
        const QVariantList i =
            EnteroEnlaceCalidad(DatoDestino(QStringLiteral("II"), documento), informe)
                ? Fila(QStringLiteral("SELECT CantidadDefectuosas FROM INSPECC WHERE NumeroInforme = ?"), {informe})
                : QVariantList();
        if (i.isEmpty())
            Avisos << QStringLiteral("¡No existe el Informe de Inspección!");
        else if (AlSalir)
            F.insert(QStringLiteral("Cantidad"), i[0].toDouble());
        return;
    }
    // Receipts and delivery notes follow the same steps over different tables, and each row names
    // the tables and columns for one of them. These names are joined into the SQL text and must
    // stay constants of the code; what the user typed is only ever bound.
    struct TLineaEnlace {
        bool es;
        const char* parte;
        const char* cabecera;
        const char* cuenta;
        const char* lineas;
        const char* clave;
        const char* aviso;
    };
    // Built on each call because its first field is the result of testing this document.
    const TLineaEnlace enlaces[] = {
        {EsDestinoRE(documento), "RE", "ENTRADA", "CodigoProveedor", "LENTRADA", "NumeroRegistro",
         "¡No existe la Linea del Registro de Entrada!"},
        {EsDestinoAL(documento), "AL", "ALBARAN", "CodigoCliente", "LALBARAN", "NumeroAlbaran",
         "¡No existe la Linea de Albarán!"},
    };
    for (const TLineaEnlace& e : enlaces) {
        if (!e.es)
            continue;
        int numero = 0, linea = 0;
        // Number and line are read separately since the header needs only the number. A link with
        // a good number and an unknown line still sets the account and then gets the warning about
        // the line.
        const bool conNumero = EnteroEnlaceCalidad(DatoDestino(QString::fromLatin1(e.parte), documento), numero);
        const bool conLinea = EnteroEnlaceCalidad(DatoDestino(QStringLiteral("Lin"), documento), linea);
        const QString clave = QString::fromLatin1(e.clave);
        // The document's account is the report's, at every post too.
        const QVariantList cabecera =
            conNumero ? Fila(QStringLiteral("SELECT ") + QString::fromLatin1(e.cuenta) + QStringLiteral(" FROM ") +
                                 QString::fromLatin1(e.cabecera) + QStringLiteral(" WHERE ") + clave + QStringLiteral(" = ?"),
                             {numero})
                      : QVariantList();
        // A header whose account is NULL writes 0 here, which Validar takes as no account and does
        // not check.
        if (!cabecera.isEmpty())
            F.insert(QStringLiteral("CodigoCuenta"), cabecera[0].toInt());
        const QVariantList l =
            conNumero && conLinea
                ? Fila(QStringLiteral("SELECT Cantidad, CodigoArticulo FROM ") + QString::fromLatin1(e.lineas) +
                           QStringLiteral(" WHERE ") + clave + QStringLiteral(" = ? AND Linea = ?"),
                       {numero, linea})
                : QVariantList();
        if (l.isEmpty()) {
            Avisos << QString::fromUtf8(e.aviso);
        } else if (AlSalir) {
            F.insert(QStringLiteral("Cantidad"), l[0].toDouble());
            F.insert(QStringLiteral("CodigoArticulo"), l[1].toString());
        }
        return;
    }
    // Any other text is the user's own reference, kept as typed.
}

TMDAlmacen& TServicioNoConformidades::Almacen()
{
    // Production is asked on every call, so its module is preferred as soon as it has one. A later
    // call may therefore return another module, and the reference should not be kept between
    // calls.
    if (TMDAlmacen* almacen = m_produccion.AlmacenActivo())
        return *almacen;
    // Created at the first article check that needs it and then kept for the life of the service.
    if (!m_almacenPropio)
        m_almacenPropio = std::make_unique<TMDAlmacen>(nullptr, m_db);
    return *m_almacenPropio;
}

QString TServicioNoConformidades::CampoGrupo(TControlNoConformidad Control)
{
    for (const TGrupo& g : kGrupos)
        if (g.control == Control)
            return QString::fromLatin1(g.campo);
    return {};
}

QString TServicioNoConformidades::CampoTextoGrupo(TControlNoConformidad Control)
{
    for (const TGrupo& g : kGrupos)
        if (g.control == Control)
            return QString::fromLatin1(g.texto);
    return {};
}

// Checks the row and also changes it: the document may fill values and the article code may be
// replaced. A failed check does not stop the following ones, so a post collects the warnings of
// them all in one pass.
QStringList TServicioNoConformidades::Validar(QVariantMap& F, TControlNoConformidad Control)
{
    using C = TControlNoConformidad;
    const auto toca = [Control](C c) { return Control == C::Todos || Control == c; };
    QStringList avisos;
    if (toca(C::Documento))
        ValidarDocumento(F, Control == C::Documento, avisos);
    // Read after the document check, which may just have written a new account; read earlier, a
    // post would test the old one. An account of 0 means none and is accepted.
    const int cuenta = F.value(QStringLiteral("CodigoCuenta")).toInt();
    if (toca(C::Cuenta) && cuenta != 0) {
        // Every origin other than "Proveedor", "Interno" and "Inspeccion" included, has its
        // account looked up among the customers.
        const bool proveedor = F.value(QStringLiteral("Origen")).toString() == kProveedor;
        if (!Existe(proveedor ? QStringLiteral("SELECT 1 FROM PROVEEDR WHERE Codigo = ?")
                              : QStringLiteral("SELECT 1 FROM CLIENTE WHERE Codigo = ?"),
                    {cuenta}))
            avisos << QStringLiteral("¡No existe la Cuenta!");
    }
    const QString articulo = F.value(QStringLiteral("CodigoArticulo")).toString();
    if (toca(C::Articulo) && !articulo.trimmed().isEmpty()) {
        // The article field may hold a link to an order operation instead of a code. The link is
        // checked for existence and kept as typed, whereas an ordinary code is replaced by the one
        // the stock module returns in codigo.
        if (EsDestinoOF(articulo)) {
            if (!ExisteOperacion(articulo))
                avisos << QStringLiteral("¡No existe la Secuencia de la Orden de Fabricación!");
        } else {
            QString codigo;
            if (Almacen().ExisteCodigoArticulo(articulo, codigo))
                F.insert(QStringLiteral("CodigoArticulo"), codigo);
            else
                avisos << QStringLiteral("¡No existe el Artículo!");
        }
    }
    // An empty group is allowed. The tests are ordered so that the query runs only for a group
    // that is being checked and has a code.
    for (const TGrupo& g : kGrupos) {
        const QString grupo = F.value(QString::fromLatin1(g.campo)).toString();
        if (toca(g.control) && !grupo.trimmed().isEmpty() &&
            !Existe(QStringLiteral("SELECT 1 FROM GRANALIS WHERE Codigo = ?"), {grupo}))
            avisos << QString::fromUtf8(g.aviso);
    }
    return avisos;
}

QString TServicioNoConformidades::DescripcionGrupo(const QString& Codigo)
{
    return Fila(QStringLiteral("SELECT Descripcion FROM GRANALIS WHERE Codigo = ?"), {Codigo}).value(0).toString();
}

TServicioNoConformidades::TNombres TServicioNoConformidades::Nombres(const QVariantMap& F)
{
    const QString documento = F.value(QStringLiteral("NumeroDocumento")).toString();
    const QString articulo = F.value(QStringLiteral("CodigoArticulo")).toString();
    const int cuenta = F.value(QStringLiteral("CodigoCuenta")).toInt();
    const bool proveedor = F.value(QStringLiteral("Origen")).toString() == kProveedor;
    // Parts that are not numbers name nothing: 0 finds no row.
    int informe = 0, orden = 0, secuencia = 0;
    if (EsDestinoII(documento))
        EnteroEnlaceCalidad(DatoDestino(QStringLiteral("II"), documento), informe);
    // Here the article, not the document, is examined: when it is itself a link to an operation,
    // its description comes from OORDEN and not from ARTICULO.
    const bool operacion = EsDestinoOF(articulo) && EnteroEnlaceCalidad(DatoDestino(QStringLiteral("OF"), articulo), orden) &&
                           EnteroEnlaceCalidad(DatoDestino(QStringLiteral("SEC"), articulo), secuencia);
    // A scalar subquery without a match gives NULL, so one missing name does not hide the others.
    // The column positions are fixed: 0 the inspection's document, 1 supplier, 2 customer, 3
    // article, 4 operation. Supplier account 25 binds 25 and 0 and is read from position 1;
    // customer account 25 binds 0 and 25 and is read from position 2.
    const QVariantList f = Fila(
        QStringLiteral("SELECT (SELECT NumeroDocumento FROM INSPECC WHERE NumeroInforme = ?), "
                       "(SELECT Nombre FROM PROVEEDR WHERE Codigo = ?), (SELECT Nombre FROM CLIENTE WHERE Codigo = ?), "
                       "(SELECT Descripcion FROM ARTICULO WHERE Codigo = ?), "
                       "(SELECT Descripcion FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?)"),
        {informe, proveedor ? cuenta : 0, proveedor ? 0 : cuenta, operacion ? QString() : articulo, orden, secuencia});
    TNombres n;
    if (f.size() < 5)
        return n;
    // Each name is given only when its own code is present, whatever the statement returned for a
    // zero or empty one.
    n.DocumentoRelacionado = informe ? f[0].toString() : QString();
    n.NombreCuenta = cuenta ? f[proveedor ? 1 : 2].toString() : QString();
    n.DescripcionArticulo = articulo.isEmpty() ? QString() : f[operacion ? 4 : 3].toString();
    return n;
}

QStringList TServicioNoConformidades::Origenes()
{
    QStringList origenes;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT DISTINCT Origen FROM NOCONFM WHERE Origen IS NOT NULL AND Origen <> '' ORDER BY Origen"));
    for (const QVariantList& f : r.rows)
        origenes << f[0].toString();
    // The comparison is exact and case-sensitive: a stored "CLIENTE" does not stand for "Cliente",
    // and both are offered.
    for (const char* fijo : {"Cliente", "Proveedor", "Interno", "Inspeccion"})
        if (!origenes.contains(QLatin1String(fijo)))
            origenes << QString::fromLatin1(fijo);
    return origenes;
}

bool TServicioNoConformidades::Resuelto(int NumeroInforme)
{
    // A report that does not exist counts as not resolved. The text is trimmed so that padding
    // blanks do not hide the state.
    return Fila(QStringLiteral("SELECT Situacion FROM NOCONFM WHERE NumeroInforme = ?"), {NumeroInforme})
               .value(0)
               .toString()
               .trimmed() == QLatin1String("Resuelto");
}

// Reads the whole row, checks the right to touch it, marks it resolved and inserts a changed copy.
// EnUso covers a missing row, a missing right and a failed update alike; NoRegistrado means the
// report is already resolved but has no follow-up.
TServicioNoConformidades::TResolucion TServicioNoConformidades::Resolver(int NumeroInforme, const QString& TipoNuevo,
                                                                         int& NumeroNuevo)
{
    TSqlConnection& c = m_db->Conexion();
    // Cleared first, so every early return leaves 0 and the caller sees a number only with Hecha.
    NumeroNuevo = 0;
    const QStringList columnas = Columnas();
    // The same list builds the SELECT and the keys of the map below, which is what makes position
    // i of the row belong to columnas[i].
    const TSqlResult actual = c.Execute(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                                            QStringLiteral(" FROM NOCONFM WHERE NumeroInforme = ?"),
                                        {NumeroInforme});
    if (!actual.ok || actual.rows.isEmpty()) {
        MensajeAviso(kEnUso);
        return TResolucion::EnUso;
    }
    QVariantMap fila;
    for (int i = 0; i < columnas.size(); ++i)
        fila.insert(columnas[i], actual.rows[0][i]);
    // A resolved report is changed only by who may revoke it.
    if (fila.value(QStringLiteral("Situacion")).toString().trimmed() == QLatin1String("Resuelto") && !Revoca()) {
        MensajeInformacion(kNoRevocable);
        MensajeAviso(kEnUso);
        return TResolucion::EnUso;
    }
    const auto resolver = [&] {
        return c.Execute(QStringLiteral("UPDATE NOCONFM SET Situacion = 'Resuelto' WHERE NumeroInforme = ?"),
                         {NumeroInforme})
            .ok;
    };
    if (!Escribir(resolver)) {
        MensajeAviso(kEnUso);
        return TResolucion::EnUso;
    }
    // The follow-up carries every value of the resolved report as it is, "|" included.
    int numero = 0;
    // Changes fila itself and is meant to run once: a second run would put the opening sentence in
    // front of MotivoNC again. Number, date, type, situation and reason are the only columns that
    // differ from the resolved report.
    const auto registrar = [&] {
        numero = SiguienteNumero();
        fila.insert(QStringLiteral("NumeroInforme"), numero);
        fila.insert(QStringLiteral("Fecha"), QDateTime(Reloj::Hoy(), QTime(0, 0)));
        fila.insert(QStringLiteral("TipoNC"), TipoNuevo);
        fila.insert(QStringLiteral("Situacion"), QStringLiteral("No Resuelto"));
        // The old reason is read before insert replaces it. For report 12 the new text is the
        // sentence ending in 12, a line break and then the former reason.
        fila.insert(QStringLiteral("MotivoNC"),
                    QStringLiteral("Este Informe ha sido creado al resolver el Informe de No Conformidad: ") +
                        QString::number(NumeroInforme) + QStringLiteral("\r\n") +
                        fila.value(QStringLiteral("MotivoNC")).toString());
        // Taken in the order of columnas, which also names the columns of the INSERT, so each
        // marker receives the value of its own column.
        QVariantList valores;
        for (const QString& k : columnas)
            valores << fila.value(k);
        return c.Execute(QStringLiteral("INSERT INTO NOCONFM (") + columnas.join(QStringLiteral(", ")) +
                             QStringLiteral(") VALUES (") + MarcadoresLista(columnas.size()) + QStringLiteral(")"),
                         valores)
            .ok;
    };
    if (!Escribir(registrar)) {
        MensajeAviso(kNoRegistrado);
        return TResolucion::NoRegistrado;
    }
    // Handed out only now, because numero may already hold a number when the insert fails.
    NumeroNuevo = numero;
    return TResolucion::Hecha;
}

bool TServicioNoConformidades::Escribir(const std::function<bool()>& Pasos)
{
    // Turns a standard exception into the same false as a failed step, so callers have one failure
    // path to handle. Anything not derived from std::exception passes through.
    try {
        return EnTransaccion(m_db, Pasos);
    } catch (const std::exception&) {
        return false;
    }
}

const QStringList& TServicioNoConformidades::Columnas()
{
    // Resolver uses this list for reading, for the keys and for inserting, so a column left out
    // here is not carried to the follow-up. The list is built at the first call and lives until
    // the program ends, which keeps the returned reference valid.
    static const QStringList columnas = {
        "NumeroInforme", "Fecha", "Origen", "NumeroDocumento", "Situacion", "Declarante", "CodigoCuenta",
        "CodigoArticulo", "TipoNC", "Cantidad", "DescripcionNC", "GrAnalisisDescripcionNC", "AccionInmediataNC",
        "GrAnalisisAccInmediataNC", "RepercusionNC", "GrAnalisisRepercusionNC", "MotivoNC", "GrAnalisisMotivoNC",
        "AccionCorrectoraNC", "GrAnalisisAccCorrectoraNC", "OpAccCorrectora", "FechaPrevistaResolucion",
        "FechaResolucion", "Coste", "OpCompAccCorrectora", "FechaComprobacion", "NumeroHDProveedor",
        "NumeroHAccCorrectora", "NumeroHReparacion", "NumeroHPetDerogacion", "DestinoPiezas", "Observaciones"};
    return columnas;
}
