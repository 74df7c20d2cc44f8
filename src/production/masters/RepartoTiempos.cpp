/*
 * Turns typed lists of operators and operations into a grid of times, and a filled grid into
 * stored and posted work parts. The header methods look each list element up in the database, and
 * Rejilla lays the headers out. Grabar later reads the codes back from those same header texts, so
 * their "code-Name" and "order/sequence-Description" shapes link the two halves. Inside the
 * transaction Escribir goes operation by operation and, within each, operator by operator, with
 * one start instant shared by the whole run. A failure in there travels as an exception up to
 * Grabar, which turns it into the single final warning.
 */
#include "production/masters/RepartoTiempos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"
#include "production/masters/PartesTrabajo.h"

#include <exception>

namespace
{

// A reason that ends the save, with its text for the final warning.
struct EReparto
{
    // Not derived from std::exception, so it needs its own handler in Grabar.
    QString Motivo;
};

// The first blank element ends the list, and it is also what stops the loop: "4, 7,,9" gives "4"
// and "7".
QStringList ElementosLista(const QString& Lista)
{
    QStringList r;
    for (int i = 0;; ++i) {
        const QString e = ExtraerElemento(i, Lista, QStringLiteral(",")).trimmed();
        if (e.isEmpty())
            return r;
        r << e;
    }
}

// Without the separator the whole text comes back, trimmed: "12-Ana" and "12" both give "12" for
// '-'.
QString TextoAntes(const QString& Texto, QChar Separador)
{
    const int i = Texto.indexOf(Separador);
    return (i < 0 ? Texto : Texto.left(i)).trimmed();
}

// An empty or unreadable cell counts as 0 and does not stop the save.
double NumeroCelda(const QString& Texto)
{
    double v = 0;
    return rutinas::LeerNumero(Texto.trimmed(), v) ? v : 0.0;
}

} // namespace

TRepartoTiempos::TRepartoTiempos(TXOQDatabase* Database, TMDProduccion& Produccion, IPosteoPartes* Posteo)
    : m_db(Database)
{
    // Only a posting created here is owned through m_propio; one passed in stays the caller's and
    // must outlive this object.
    if (!Posteo) {
        m_propio = std::make_unique<TPosteoPartesProduccion>(Produccion);
        Posteo = m_propio.get();
    }
    m_posteo = Posteo;
}

// Defined here because the header only forward-declares IPosteoPartes, and destroying the
// unique_ptr needs the complete type.
TRepartoTiempos::~TRepartoTiempos() = default;

QStringList TRepartoTiempos::CabecerasOperarios(const QString& Operarios)
{
    QStringList r;
    for (const QString& codigo : ElementosLista(Operarios)) {
        int n = 0;
        // A code that is not a number skips the query and ends in the same warning as an unknown
        // operator.
        const TSqlResult f = rutinas::LeerEntero(codigo, n)
                                 ? m_db->Conexion().Execute(QStringLiteral("SELECT Nombre FROM OPERARIO WHERE Codigo = ?"), {n})
                                 : TSqlResult{};
        if (f.ok && !f.rows.isEmpty()) {
            r << codigo + "-" + TextoValorRecortado(f.rows[0][0]);
        } else {
            MensajeAviso(QStringLiteral("¡No existe el operario ") + codigo + QStringLiteral("!"));
            // An unknown operator still gets a header, so the result keeps one entry per list
            // element, in the typed order.
            r << codigo + QStringLiteral("-Indefinido");
        }
    }
    return r;
}

QStringList TRepartoTiempos::CabecerasOperaciones(const QString& Operaciones)
{
    QStringList r;
    for (const QString& item : ElementosLista(Operaciones)) {
        const QString orden = TextoAntes(item, QLatin1Char('/'));
        const QString secuencia = item.indexOf('/') < 0 ? QString() : item.mid(item.indexOf('/') + 1).trimmed();
        int o = 0, s = 0;
        TSqlResult f;
        if (rutinas::LeerEntero(orden, o) && rutinas::LeerEntero(secuencia, s))
            f = m_db->Conexion().Execute(
                QStringLiteral("SELECT Descripcion FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"), {o, s});
        if (f.ok && !f.rows.isEmpty()) {
            r << item + "-" + TextoValorRecortado(f.rows[0][0]);
        } else {
            MensajeAviso(QStringLiteral("¡No existe la operación ") + item + QStringLiteral("!"));
            r << item + QStringLiteral("-Indefinida");
        }
    }
    return r;
}

// Two operators and three operations give 4 rows of 4 cells: one header row more than the
// operations, and two columns (operation and "TM") more than the operators.
QVector<QStringList> TRepartoTiempos::Rejilla(const QStringList& Operarios, const QStringList& Operaciones)
{
    const int columnas = Operarios.size() + 2;
    QVector<QStringList> celdas(Operaciones.size() + 1, QStringList(columnas, QString()));
    celdas[0][1] = QStringLiteral("TM");
    for (int j = 0; j < Operarios.size(); ++j)
        celdas[0][j + 2] = Operarios[j];
    for (int i = 0; i < Operaciones.size(); ++i)
        celdas[i + 1][0] = Operaciones[i];
    return celdas;
}

bool TRepartoTiempos::ValidacionDatosOK(const TDatosReparto& d)
{
    // The && stops at the first wrong field, so the later ones are not checked until that one is
    // right.
    return EsFechaValida(d.Fecha, QStringLiteral("Fecha")) && EsHoraValida(d.Hora, QStringLiteral("Hora")) &&
           EsEnteroValido(d.Cantidad, QStringLiteral("Cantidad"));
}

// Failure leaves as a throw, not through the returned text, which is empty. Must run inside a
// transaction, since earlier parts are already inserted when a later one fails.
QString TRepartoTiempos::Escribir(TDatosReparto& d)
{
    TSqlConnection& c = m_db->Conexion();
    QDate fecha;
    QTime hora;
    int cantidad = 0;
    // The results of these reads are not looked at: Grabar has already validated the same texts.
    rutinas::LeerFecha(d.Fecha, fecha);
    rutinas::LeerHora(d.Hora, hora);
    rutinas::LeerEntero(d.Cantidad, cantidad);
    QDateTime inicio(fecha, QTime(hora.hour(), hora.minute(), hora.second()));
    const int filas = d.Celdas.size();
    // At least 1 whenever the loop below runs, so the divisions by it cannot be by zero.
    const int operaciones = filas - 1;
    for (int i = 1; i < filas; ++i) {
        const QStringList& fila = d.Celdas[i];
        const QString cabecera = fila.value(0);
        const QString orden = TextoAntes(cabecera, QLatin1Char('/'));
        const int barra = cabecera.indexOf(QLatin1Char('/'));
        // "120/3-Corte" gives order "120" and sequence "3".
        const QString secuencia = barra < 0 ? QString() : TextoAntes(cabecera.mid(barra + 1), QLatin1Char('-'));
        if (orden.isEmpty() && secuencia.isEmpty())
            continue;
        int o = 0, s = 0;
        const bool numeros = rutinas::LeerEntero(orden, o) && rutinas::LeerEntero(secuencia, s);
        const TSqlResult op =
            numeros ? c.Execute(QStringLiteral("SELECT CodigoProceso, CodigoComponente, NumeroOperacion, Tarifa FROM "
                                               "OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                                {o, s})
                    : TSqlResult{};
        // A header marked "-Indefinida" still carries its typed key, so it fails here and ends the
        // whole save.
        if (!numeros || !op.ok || op.rows.isEmpty())
            throw EReparto{QStringLiteral("No existe la OF/Secuencia ") + orden + "/" + secuencia};
        for (int j = 2; j < d.Celdas[0].size(); ++j) {
            const QString codigo = TextoAntes(d.Celdas[0][j], QLatin1Char('-'));
            if (codigo.isEmpty())
                continue;
            int operario = 0;
            const TSqlResult t =
                rutinas::LeerEntero(codigo, operario)
                    ? c.Execute(QStringLiteral("SELECT TarifaHoraria FROM OPERARIO WHERE Codigo = ?"), {operario})
                    : TSqlResult{};
            if (!t.ok || t.rows.isEmpty())
                throw EReparto{QStringLiteral("No existe la Operario ") + codigo};
            double piezas = 0, maquina = 0;
            // Pieces and machine time go to the first operator's column only, otherwise they would
            // count once per operator. The last operation takes the remainder: 10 pieces over 3
            // operations are 3, 3 and 4.
            if (j == 2) {
                piezas = cantidad / operaciones + (i == filas - 1 ? cantidad % operaciones : 0);
                maquina = NumeroCelda(fila.value(1));
            }
            // Bound by position: the order must match the INSERT's columns from NumeroSecuencia
            // on. These values stay fixed while the retries below change only the start.
            const QVariantList resto = {s,
                                        op.rows[0][0],
                                        op.rows[0][1],
                                        op.rows[0][2],
                                        op.rows[0][3],
                                        piezas,
                                        maquina,
                                        NumeroCelda(fila.value(j)),
                                        NumeroValor(t.rows[0][0]),
                                        QStringLiteral("SI"),
                                        d.OperacionesTerminadas ? QStringLiteral("3") : QStringLiteral("2")};
            // A taken start moves one second later (the operator's parts of several
            // operations), and the next parts start from there.
            for (int intento = 0;; ++intento) {
                TSqlResult r;
                {
                    // The guard covers just the INSERT, where a duplicate key is an expected
                    // answer: the loop then tries again within the same transaction.
                    TStatementsFailAlone sola;
                    r = c.Execute(QStringLiteral("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, "
                                                 "NumeroOrden, NumeroSecuencia, CodigoProceso, CodigoComponente, "
                                                 "NumeroOperacion, Tarifa, CantidadTerminada, TiempoEjecucion, "
                                                 "TiempoOperario, TarifaOperario, PiezasContables, GradoAvance) "
                                                 "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  QVariantList{operario, TPartesTrabajo::FechaParte(inicio.date()),
                                               TPartesTrabajo::HoraParte(inicio.time()), o} +
                                      resto);
                }
                if (r.ok)
                    break;
                // Any error but a duplicate key ends the save at once. Each part gets 60 attempts,
                // so it moves 59 seconds at most.
                if (r.category != TSqlErrorCategory::DuplicateKey || intento + 1 >= kMaximoDesplazamientos)
                    throw EReparto{r.error};
                // The move is kept for everyone after: with two operators from 08:00:00, the first
                // operation takes 08:00:00 for both, and the second finds it taken and uses
                // 08:00:01 for both.
                inicio = inicio.addSecs(1);
            }
            d.Fecha = inicio.date().toString(QStringLiteral("dd/MM/yyyy"));
            d.Hora = inicio.time().toString(QStringLiteral("hh:mm:ss"));
            bool posteado = false;
            try {
                // The key must be the one just inserted, moved start included. A refusal by
                // exception and one by false end in the same reason.
                posteado = m_posteo->Actualizar({operario, TPartesTrabajo::FechaParte(inicio.date()),
                                                 TPartesTrabajo::HoraParte(inicio.time()), 0});
            } catch (const std::exception&) {
                posteado = false;
            }
            if (!posteado)
                throw EReparto{QStringLiteral("No ha sido posible actualizar el parte de trabajo")};
        }
    }
    return {};
}

bool TRepartoTiempos::Grabar(TDatosReparto& Datos)
{
    if (!ValidacionDatosOK(Datos))
        return false;
    // Escribir overwrites Fecha and Hora as it goes, so the typed values are kept to put back if
    // the save fails.
    const TDatosReparto antes = Datos;
    QString motivo;
    bool hecho = false;
    try {
        hecho = EnTransaccion(m_db, [&] {
            Escribir(Datos);
            return true;
        });
        if (!hecho)
            motivo = kTransaccionIncompleta;
    } catch (const EReparto& e) {
        motivo = e.Motivo;
    } catch (const std::exception& e) {
        motivo = QString::fromUtf8(e.what());
    }
    if (!hecho) {
        Datos.Fecha = antes.Fecha;
        Datos.Hora = antes.Hora;
        MensajeAviso(QStringLiteral("¡Imposible generar los partes de trabajo!. Motivo: ") + motivo);
    }
    return hecho;
}
