// The bills module: parameters, amounts, holders, states and grouping bills.
#include "accounting/module/TMDEfectos.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "platform/db/dataset/ADOQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "core/data/components/SesionDatos.h"
#include "sales/engine/TMDFacturacion.h"

// Reads and changes the bills kept in COBRO and PAGO, each addressed by exercise, number and
// order. A type text is first turned into one of those two table names, and an unknown type ends
// the operation. A group is an ordinary row whose number lies in a range set in PARAEFEC, and its
// members carry its key as text in Referencia. Grouping, ungrouping and the change of state by key
// all depend on that range and that text, and each runs its updates in one transaction. The rest
// looks up holders, currencies, due dates and amounts without writing.
TMDEfectos* MDEfectos()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDEfectos>(QStringLiteral("TMDEfectos"));
}

// The active company is passed on as 0, so naming it by its code or by 0 gives the same prefix.
// The database pointer is kept and used by later queries, so the database has to outlive this
// object.
TMDEfectos::TMDEfectos(TXOQDatabase* Database, int EmpresaContable, QObject* Owner)
    : QObject(Owner)
    , m_db(Database)
    , m_prefijo(TMDFacturacion::PrefijoEmpresaContable(EmpresaContable == CodigoEmpresaActiva ? 0 : EmpresaContable))
{
    setObjectName(QStringLiteral("MDEfectos"));
}

TSqlConnection& TMDEfectos::Conexion() const
{
    return m_db->Conexion();
}

TSqlResult TMDEfectos::Ejecutar(const QString& Sql, const QVariantList& Valores) const
{
    return Conexion().Execute(Sql, Valores);
}

// ---- Keys ----

QString TMDEfectos::TClaveEfecto::Referencia() const
{
    // Gives a text such as 2024/90005/1, without padding. Grouped bills store exactly this text in
    // Referencia and are found again by comparing it, so a change of format would cut existing
    // groups off from their members.
    return QString::number(Ejercicio) + QLatin1Char('/') + QString::number(NumeroEfecto) + QLatin1Char('/') +
           QString::number(NumeroOrden);
}

// Accepts keys written with semicolons and drops one closing separator: "2024;15;1;" becomes
// "2024/15/1". Without the chop, the split in LeerReferencia would find four parts and refuse the
// key.
QString TMDEfectos::ClaveConSeparador(const QString& Clave)
{
    QString texto = Clave;
    texto.replace(QLatin1Char(';'), QLatin1Char('/'));
    if (texto.endsWith(QLatin1Char('/')))
        texto.chop(1);
    return texto;
}

// Needs exactly three whole numbers. With another count of parts Clave is left as it was; with a
// part that is no number, Clave is already overwritten and that field holds 0, so its content
// counts only when the result is true.
bool TMDEfectos::LeerReferencia(const QString& Referencia, TClaveEfecto& Clave)
{
    const QStringList partes = ClaveConSeparador(Referencia.trimmed()).split(QLatin1Char('/'));
    if (partes.size() != 3)
        return false;
    bool ok[3] = {false, false, false};
    Clave.Ejercicio = partes[0].trimmed().toInt(&ok[0]);
    Clave.NumeroEfecto = partes[1].trimmed().toInt(&ok[1]);
    Clave.NumeroOrden = partes[2].trimmed().toInt(&ok[2]);
    return ok[0] && ok[1] && ok[2];
}

// A table name cannot be an SQL parameter and is joined into the statement, so this is the gate
// for the type texts callers pass: " cobro " gives COBRO, and anything but the two names gives an
// empty text, on which callers stop.
QString TMDEfectos::TablaTipo(const QString& Tipo)
{
    const QString t = Tipo.trimmed().toUpper();
    return t == QLatin1String("COBRO") || t == QLatin1String("PAGO") ? t : QString();
}

// ---- Parameters ----

QString TMDEfectos::Parametro(const QString& Campo) const
{
    // Nothing else writes the bills parameters: a database without them reads as empty values.
    if (m_prefijo.isEmpty() && !Conexion().Catalogue().TableExists(QStringLiteral("PARAEFEC")))
        return {};
    // Campo becomes part of the statement, so it has to be a column name fixed in the code. The
    // row with the lowest IdRegistro counts. A failed read or a missing row gives an empty text,
    // which callers comparing with "SI" take as not set.
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT TOP 1 ") + Campo + QStringLiteral(" FROM ") +
                                  Tabla(QStringLiteral("PARAEFEC")) + QStringLiteral(" ORDER BY IdRegistro"));
    return r.ok && !r.rows.isEmpty() ? TextoValorRecortado(r.rows[0].value(0)) : QString();
}

// ---- Amount, currency and holder ----

double TMDEfectos::ImporteEfectoAlCambio(double Importe, double Cambio)
{
    if (ModuloDatos)
        return ModuloDatos->ValorAlCambio(Importe, Cambio);
    // A rate of 0 counts as 1, so that an amount without a rate is kept: 250 at 0 gives 250, and
    // 250 at 1.2 gives 300.
    return Redondear(TModuloDatos::DecimalesMonedaBase, Importe * (Cambio == 0 ? 1 : Cambio));
}

// Works on the dataset's current row, which must have the fields Importe and Cambio.
double TMDEfectos::ImporteEfectoAlCambio(TDataSet* Tabla) const
{
    return ImporteEfectoAlCambio(Tabla->FieldByName(QStringLiteral("Importe"))->AsFloat(),
                                 Tabla->FieldByName(QStringLiteral("Cambio"))->AsFloat());
}

QString TMDEfectos::AbreviaturaMonedaEfecto(int CodigoMoneda) const
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT Abreviatura FROM MONEDA WHERE Codigo = ?"), {CodigoMoneda});
    return r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0].value(0)) : QString();
}

QString TMDEfectos::AbreviaturaMonedaEfecto(TDataSet* Tabla) const
{
    return AbreviaturaMonedaEfecto(Tabla->FieldByName(QStringLiteral("CodigoMoneda"))->AsInteger());
}

namespace
{
// The six holder texts of the first row of an answer, from its column Desde on.
QStringList SeisTextos(const TSqlResult& r, int Desde = 0)
{
    // The first row is read without a test, so callers check that the answer has rows before they
    // come here.
    QStringList textos;
    for (int i = 0; i < 6; ++i)
        textos << TextoValorRecortado(r.rows[0].value(Desde + i));
    return textos;
}
} // namespace

// Returns name, legal name, address, postal code, town and province, in that order. The search
// goes from the bill to its account and then to closer sources, the invoice and, for a customer,
// the payment address. Each source found replaces all six texts, so data of two sources is not
// mixed; one not found leaves the previous answer standing.
QStringList TMDEfectos::DireccionPagoDocumento(const QString& NumeroDocumento, const QString& Tipo) const
{
    // Six empty texts rather than an empty list, so that callers can read positions 0 to 5 even
    // when the bill or its account is not found.
    const QStringList vacia(6);
    TClaveEfecto clave;
    const QString tabla = TablaTipo(Tipo);
    LeerReferencia(NumeroDocumento, clave);
    if (tabla.isEmpty())
        return vacia;
    const TSqlResult efecto = Ejecutar(QStringLiteral("SELECT CodigoCuenta, Ejercicio, NumeroEfecto FROM ") + Tabla(tabla) +
                                           QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND NumeroOrden = ?"),
                                       {clave.Ejercicio, clave.NumeroEfecto, clave.NumeroOrden});
    if (!efecto.ok || efecto.rows.isEmpty())
        return vacia;
    const TSqlResult cuenta = Ejecutar(QStringLiteral("SELECT Titulo, RazonSocial, Direccion, CodigoPostal, Poblacion, "
                                                      "Provincia, Tipo FROM CUENTA WHERE Codigo = ?"),
                                       {TextoValorRecortado(efecto.rows[0].value(0))});
    if (!cuenta.ok || cuenta.rows.isEmpty())
        return vacia;
    QStringList resultado = SeisTextos(cuenta);
    const QString lado = TextoValorRecortado(cuenta.rows[0].value(6));
    // An account without a type is handled as a customer's. The bill's number serves as the
    // invoice number in the search.
    if (lado.isEmpty() || lado == QLatin1String("Debe")) {
        // A customer: the invoice's address, and the customer's payment address over it.
        const TSqlResult factura = Ejecutar(QStringLiteral("SELECT Nombre, RazonSocial, Direccion, CodigoPostal, "
                                                           "Poblacion, Provincia, CodigoCliente FROM FACTURA "
                                                           "WHERE NumeroFactura = ?"),
                                            {clave.NumeroEfecto});
        if (!factura.ok || factura.rows.isEmpty())
            return resultado;
        resultado = SeisTextos(factura);
        // Only the address of type "Pago" with code "1" replaces the invoice's address.
        const TSqlResult pago = Ejecutar(QStringLiteral("SELECT Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion, "
                                                        "Provincia FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = ? "
                                                        "AND CodigoDireccion = ?"),
                                         {factura.rows[0].value(6), QStringLiteral("Pago"), QStringLiteral("1")});
        if (pago.ok && !pago.rows.isEmpty())
            resultado = SeisTextos(pago);
        return resultado;
    }
    // A supplier: the supplier invoice that carries the bill's exercise and number names the
    // holder; the account may be a generic one.
    if (!Conexion().Catalogue().TableExists(QStringLiteral("FACTURAC")))
        return resultado;
    // Invoices of several suppliers can share exercise and number; the fixed order makes TOP 1
    // choose the same one on each call.
    const TSqlResult factura = Ejecutar(QStringLiteral("SELECT TOP 1 Nombre, RazonSocial, Direccion, CodigoPostal, "
                                                       "Poblacion, Provincia FROM FACTURAC WHERE Ejercicio = ? "
                                                       "AND NumeroDocumento = ? ORDER BY CodigoProveedor, NumeroFactura"),
                                        {clave.Ejercicio, clave.NumeroEfecto});
    if (factura.ok && !factura.rows.isEmpty())
        resultado = SeisTextos(factura);
    return resultado;
}

// ---- Due dates ----

bool TMDEfectos::VencimientosEjercicio(int Ejercicio, QDate& Primero, QDate& Ultimo) const
{
    // Bills whose due date is the empty date are left out, as they would otherwise become the
    // minimum. Only COBRO is read.
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT MIN(FechaVencimiento), MAX(FechaVencimiento) FROM ") +
                                      Tabla(QStringLiteral("COBRO")) +
                                      QStringLiteral(" WHERE Ejercicio = ? AND FechaVencimiento > ?"),
                                  {Ejercicio, EmptyDateTime()});
    if (!r.ok || r.rows.isEmpty())
        return false;
    Primero = SqlDateTimeArgument(r.rows[0].value(0)).date();
    Ultimo = SqlDateTimeArgument(r.rows[0].value(1)).date();
    // MIN and MAX over no bills still give one row, with nulls, so an exercise without due dates
    // is recognised here by the invalid dates and not by the row count above.
    return Primero.isValid() && Ultimo.isValid();
}

// ---- States ----

bool TMDEfectos::EsPagoDeFacturaEmitida(int Ejercicio, int NumeroEfecto, int NumeroOrden) const
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT Importe, NumeroOrden FROM ") + Tabla(QStringLiteral("PAGO")) + QStringLiteral(" WHERE Ejercicio = ? AND "
                                                 "NumeroEfecto = ? AND NumeroOrden = ?"),
                                  {Ejercicio, NumeroEfecto, NumeroOrden});
    if (!r.ok || r.rows.isEmpty())
        return false;
    // An amount of 0 passes and a negative one does not. The parameter is tested last, so its
    // query runs only for a bill that meets the other two conditions.
    return NumeroValor(r.rows[0].value(0)) >= 0 && r.rows[0].value(1).toInt() >= 100 &&
           Parametro(QStringLiteral("GestionEfectosNegativos")) != QLatin1String("SI");
}

// Works by exclusion: the three states listed are the ones not posted, and any other text, even an
// empty one, counts as posted. The comparison is exact, so a new state that is not posted must be
// added here.
bool TMDEfectos::EsEfectoCobroContabilizado(const QString& Situacion)
{
    return Situacion != QLatin1String("Pendiente Aceptar") && Situacion != QLatin1String("Remesable") &&
           Situacion != QLatin1String("No Remesable");
}

// ---- Grouping bills ----

bool TMDEfectos::RangoAgrupacion(const QString& Tabla, int& Desde, int& Hasta) const
{
    const QString rango = Parametro(Tabla == QLatin1String("COBRO") ? QStringLiteral("RangoAgrupacionCobros")
                                                                     : QStringLiteral("RangoAgrupacionPagos"));
    // The range is a text such as "90000-99999", cut at its first hyphen, with spaces around the
    // numbers allowed. An empty parameter has no hyphen and so means that no range is defined.
    // Desde and Hasta can be changed even when the result is false.
    const qsizetype guion = rango.indexOf(QLatin1Char('-'));
    if (guion < 0)
        return false;
    bool okDesde = false, okHasta = false;
    Desde = rango.left(guion).trimmed().toInt(&okDesde);
    Hasta = rango.mid(guion + 1).trimmed().toInt(&okHasta);
    return okDesde && okHasta;
}

// The number alone decides, without looking the bill up: with the range 90000-99999, 2024/90005/1
// is a group and 2024/15/1 is not. Both limits belong to the range. Without a readable range no
// bill counts as a group, and changing the range changes which existing bills do.
bool TMDEfectos::EsEfectoAgrupacion(const QString& Tipo, const QString& Referencia) const
{
    // An exercise of two digits is no reference of a bill.
    if (!Referencia.startsWith(QLatin1String("20")))
        return false;
    TClaveEfecto clave;
    const QString tabla = TablaTipo(Tipo);
    int desde = 0, hasta = 0;
    // The range comes last because it costs a query; an unreadable reference or an unknown type is
    // turned away before it.
    if (!LeerReferencia(Referencia, clave) || tabla.isEmpty() || !RangoAgrupacion(tabla, desde, hasta))
        return false;
    return desde <= clave.NumeroEfecto && clave.NumeroEfecto <= hasta;
}

// Proposes the highest number used in the range plus one, or the lower limit when none is used:
// with 90000-99999, first 90000, and after 90012 comes 90013. Gaps are not filled, but the number
// of a deleted last group comes up again. After 99999 it returns 100000, so the caller must
// compare with the upper limit. 0 means no type or no range. Nothing is reserved, so two users can
// get the same number.
int TMDEfectos::SiguienteEfectoAgrupacion(int ElEjercicio, const QString& Tipo) const
{
    const QString tabla = TablaTipo(Tipo);
    int desde = 0, hasta = 0;
    if (tabla.isEmpty() || !RangoAgrupacion(tabla, desde, hasta))
        return 0;
    QString sql = QStringLiteral("SELECT MAX(NumeroEfecto) FROM ") + Tabla(tabla) +
                  QStringLiteral(" WHERE NumeroEfecto >= ? AND NumeroEfecto <= ?");
    QVariantList valores{desde, hasta};
    // With this parameter the highest number is sought within the exercise, so each exercise
    // begins again at the lower limit. Equal numbers in two exercises remain different bills,
    // since the exercise is part of the key.
    if (Parametro(QStringLiteral("ReinicioContadorEjercicio")) == QLatin1String("SI")) {
        sql += QStringLiteral(" AND Ejercicio = ?");
        valores << ElEjercicio;
    }
    const TSqlResult r = Ejecutar(sql, valores);
    // MAX over no rows answers with one null row, so the null test is what detects an unused
    // range.
    if (!r.ok || r.rows.isEmpty() || r.rows[0].value(0).isNull())
        return desde;
    return r.rows[0].value(0).toInt() + 1;
}

// Passes the state of the dataset's current row on to the members of its group; the row itself is
// not written here. True also covers the cases with nothing to do, a dataset on another table or a
// bill that is no group. False means a missing or closed dataset, or a failed update.
bool TMDEfectos::CambiarSituacionEfectosAgrupados(TDataSet* Tabla)
{
    if (!Tabla || !Tabla->Active())
        return false;
    QString nombre;
    // A table component knows its table's name; for a query it has to be taken from the SQL text.
    if (TXOQTable* t = TablaDeDataSet(Tabla))
        nombre = t->TableName().toUpper();
    else if (auto* q = dynamic_cast<TADOQuery*>(Tabla))
        nombre = TablaSentenciaSQL(q->SQL().Text()).toUpper();
    // The name is searched and not compared whole, because it can carry a company prefix.
    const QString tipo = nombre.contains(QLatin1String("COBRO"))  ? QStringLiteral("COBRO")
                         : nombre.contains(QLatin1String("PAGO")) ? QStringLiteral("PAGO")
                                                                  : QString();
    if (tipo.isEmpty())
        return true;
    const TClaveEfecto clave{Tabla->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
                             Tabla->FieldByName(QStringLiteral("NumeroEfecto"))->AsInteger(),
                             Tabla->FieldByName(QStringLiteral("NumeroOrden"))->AsInteger()};
    if (!EsEfectoAgrupacion(tipo, clave.Referencia()))
        return true;
    // The parameter Tabla hides the method of the same name, hence this->.
    return Ejecutar(QStringLiteral("UPDATE ") + this->Tabla(tipo) + QStringLiteral(" SET Situacion = ? WHERE Referencia = ?"),
                    {Tabla->FieldByName(QStringLiteral("Situacion"))->AsString(), clave.Referencia()})
        .ok;
}

// Changes the bill by its key and, when it is a group, its members too. Both updates share one
// transaction, so that a group and its bills do not end in different states when the second update
// fails.
bool TMDEfectos::CambiarSituacionEfecto(const QString& Tipo, const TClaveEfecto& Efecto, const QString& Situacion,
                                        QString& MsgError)
{
    const QString tabla = TablaTipo(Tipo);
    if (tabla.isEmpty()) {
        MsgError = QStringLiteral("¡Tipo de efecto no válido: ") + Tipo + QStringLiteral("!");
        return false;
    }
    TTransaccion t(m_db);
    const TSqlResult propio = Ejecutar(QStringLiteral("UPDATE ") + Tabla(tabla) +
                                           QStringLiteral(" SET Situacion = ? WHERE Ejercicio = ? AND NumeroEfecto = ? "
                                                          "AND NumeroOrden = ?"),
                                       {Situacion, Efecto.Ejercicio, Efecto.NumeroEfecto, Efecto.NumeroOrden});
    // An update that matches no row is no SQL error, so without the count a wrong key would be
    // reported as a successful change.
    if (!propio.ok || propio.rowsAffected == 0) {
        MsgError = propio.ok ? QStringLiteral("¡No existe el efecto: ") + Efecto.Referencia() + QStringLiteral("!")
                             : QStringLiteral("Error: ") + propio.error;
        return t.Fallar();
    }
    // Members are found by the group's key in their Referencia. Finding none is accepted.
    if (EsEfectoAgrupacion(tabla, Efecto.Referencia())) {
        const TSqlResult agrupados = Ejecutar(QStringLiteral("UPDATE ") + Tabla(tabla) +
                                                  QStringLiteral(" SET Situacion = ? WHERE Referencia = ?"),
                                              {Situacion, Efecto.Referencia()});
        if (!agrupados.ok) {
            MsgError = QStringLiteral("Error: ") + agrupados.error;
            return t.Fallar();
        }
    }
    // Until the commit succeeds the change does not count, so a failed commit is reported like a
    // failed update.
    if (!t.Confirmar()) {
        MsgError = kTransaccionIncompleta;
        return false;
    }
    return true;
}

// Creates one bill that stands for several and writes its key into each of them. Returns the key
// of the new group, or an empty key with the reason in MsgError. The checks, the insert and the
// marking share one transaction, so a failure at any bill gives up the whole grouping.
TMDEfectos::TClaveEfecto TMDEfectos::AgruparEfectos(const QString& Tipo, int Ejercicio,
                                                     const QList<TClaveEfecto>& Efectos, QString& MsgError)
{
    const QString tabla = TablaTipo(Tipo);
    int desde = 0, hasta = 0;
    if (tabla.isEmpty() || !RangoAgrupacion(tabla, desde, hasta)) {
        MsgError = QStringLiteral("¡No está definido el rango de efectos de agrupación!");
        return {};
    }
    if (Efectos.isEmpty()) {
        MsgError = QStringLiteral("¡No hay efectos que agrupar!");
        return {};
    }
    TTransaccion t(m_db);
    // The bills are read inside the transaction: one grouped meanwhile by another user is seen.
    double importe = 0;
    // Stays empty until the first bill is read, which the loop uses as its mark. That bill then
    // supplies the group's account, currency, rate, state and invoice date, so the order of
    // Efectos matters.
    QVariantList primero;
    QVariant vencimiento;
    for (const TClaveEfecto& e : Efectos) {
        const TSqlResult r = Ejecutar(QStringLiteral("SELECT CodigoCuenta, CodigoMoneda, Cambio, Situacion, FechaFactura, "
                                                     "Importe, FechaVencimiento, Referencia FROM ") +
                                          Tabla(tabla) + QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND "
                                                                 "NumeroOrden = ?"),
                                      {e.Ejercicio, e.NumeroEfecto, e.NumeroOrden});
        if (!r.ok || r.rows.isEmpty()) {
            MsgError = r.ok ? QStringLiteral("¡No existe el efecto: ") + e.Referencia() + QStringLiteral("!")
                            : QStringLiteral("Error: ") + r.error;
            t.Fallar();
            return {};
        }
        const QVariantList& fila = r.rows[0];
        // Refuses both members, which have a Referencia, and groups, whose number lies in the
        // range. A bill holds a single reference, so a second grouping would overwrite the first,
        // and groups are not nested.
        if (!TextoValorRecortado(fila[7]).isEmpty() || EsEfectoAgrupacion(tabla, e.Referencia())) {
            MsgError = QStringLiteral("¡El efecto: ") + e.Referencia() + QStringLiteral(" pertenece a una agrupación!");
            t.Fallar();
            return {};
        }
        if (!primero.isEmpty() && TextoValorRecortado(fila[0]) != TextoValorRecortado(primero[0])) {
            MsgError = QStringLiteral("¡Los efectos a agrupar deben ser de la misma cuenta!");
            t.Fallar();
            return {};
        }
        if (primero.isEmpty())
            primero = fila;
        // The sum is rounded once, at the insert, and not bill by bill.
        importe += NumeroValor(fila[5]);
        // The group falls due with its latest bill: 100.10 due on 10 March and 50.25 due on 25
        // March give 150.35 due on 25 March. The first bill sets the date because the variable is
        // still invalid.
        if (!vencimiento.isValid() || SqlDateTimeArgument(fila[6]) > SqlDateTimeArgument(vencimiento))
            vencimiento = fila[6];
    }
    const int decimales = TModuloDatos::DecimalesMonedaBase;
    // The number is worked out in a callback, not beforehand, so that a repeated attempt can look
    // for the highest number again after a clash with another user. Passing tabla as the type
    // works because TablaTipo returns its own results unchanged.
    const TNumeracion::TResultado alta = TNumeracion::InsertarConReintento(
        [&](int) { return qint64(SiguienteEfectoAgrupacion(Ejercicio, tabla)); },
        [&](qint64 Numero) {
            // The group has order 1 and an empty Referencia, since it belongs to no group itself.
            return Ejecutar(QStringLiteral("INSERT INTO ") + Tabla(tabla) +
                                QStringLiteral(" (Ejercicio, NumeroEfecto, NumeroOrden, CodigoCuenta, CodigoMoneda, "
                                               "Cambio, Situacion, FechaFactura, Importe, FechaVencimiento, Referencia) "
                                               "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, '')"),
                            {Ejercicio, Numero, primero[0], primero[1], primero[2], primero[3], primero[4],
                             Redondear(decimales, importe), vencimiento});
        },
        10);
    // The upper limit is tested after the insert, because the proposed number can lie one past it:
    // with 90000-99999 full, row 100000 is inserted and then given up with the transaction. Left
    // in place, it would not be recognised as a group.
    if (!alta.Ok() || alta.Numero > hasta) {
        // Ok at this point can only mean a number above the range, so it shares the message with
        // SinNumero; otherwise the database error is shown.
        MsgError = alta.Ok() || alta.SinNumero ? QStringLiteral("¡No quedan números en el rango de efectos de agrupación!")
                                               : QStringLiteral("Error: ") + alta.Fallo.error;
        t.Fallar();
        return {};
    }
    const TClaveEfecto agrupacion{Ejercicio, int(alta.Numero), 1};
    // The bills are marked only now, because their reference needs the number that the insert
    // settled.
    for (const TClaveEfecto& e : Efectos) {
        const TSqlResult r = Ejecutar(QStringLiteral("UPDATE ") + Tabla(tabla) +
                                          QStringLiteral(" SET Referencia = ? WHERE Ejercicio = ? AND NumeroEfecto = ? "
                                                         "AND NumeroOrden = ?"),
                                      {agrupacion.Referencia(), e.Ejercicio, e.NumeroEfecto, e.NumeroOrden});
        if (!r.ok) {
            MsgError = QStringLiteral("Error: ") + r.error;
            t.Fallar();
            return {};
        }
    }
    // The key is handed out only after the commit, so a caller does not receive one for a group
    // that was not stored.
    if (!t.Confirmar()) {
        MsgError = kTransaccionIncompleta;
        return {};
    }
    return agrupacion;
}

// Undoes AgruparEfectos: the members get an empty Referencia, which lets them be grouped again,
// and the group's row is deleted. The members keep the state they have at that moment, including
// one received through the group.
bool TMDEfectos::DesagruparEfectos(const QString& Tipo, const TClaveEfecto& Agrupacion, QString& MsgError)
{
    const QString tabla = TablaTipo(Tipo);
    // This test protects ordinary bills: without it, the DELETE below would remove whichever bill
    // has the key passed in.
    if (tabla.isEmpty() || !EsEfectoAgrupacion(tabla, Agrupacion.Referencia())) {
        MsgError = QStringLiteral("¡El efecto: ") + Agrupacion.Referencia() + QStringLiteral(" no es de agrupación!");
        return false;
    }
    TTransaccion t(m_db);
    // The members are released before the group's row goes, so that none is left pointing to a
    // deleted group.
    const TSqlResult libres = Ejecutar(QStringLiteral("UPDATE ") + Tabla(tabla) + QStringLiteral(" SET Referencia = '' WHERE Referencia = ?"),
                                       {Agrupacion.Referencia()});
    // If releasing the members fails, the DELETE is not run and baja takes over that failed
    // result, so the single test below covers both statements.
    const TSqlResult baja = libres.ok ? Ejecutar(QStringLiteral("DELETE FROM ") + Tabla(tabla) +
                                                     QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND "
                                                                    "NumeroOrden = ?"),
                                                 {Agrupacion.Ejercicio, Agrupacion.NumeroEfecto, Agrupacion.NumeroOrden})
                                      : libres;
    if (!baja.ok) {
        MsgError = QStringLiteral("Error: ") + baja.error;
        return t.Fallar();
    }
    if (!t.Confirmar()) {
        MsgError = kTransaccionIncompleta;
        return false;
    }
    return true;
}
