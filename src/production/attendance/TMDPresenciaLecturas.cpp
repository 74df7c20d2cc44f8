// The transfer of the terminals' readings into the clocking diary: presence pairs with their
// schedule, work start and end pairs, incidences, and the notes of readings refused; the test
// of a reading's copy.
#include "production/attendance/TMDPresencia.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "production/attendance/TraspasosPresencia.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <exception>

namespace
{

// The same text marks a reading still to be transferred and a new work or incidence row not yet
// passed on to production.
const QString kNO = QStringLiteral("NO");
// These three texts are compared with the stored TipoMarcaje exactly, capitals included. A reading
// of another kind is treated as presence by GrabarMarcajeLectura.
const QString kProduccion = QStringLiteral("Produccion");
const QString kFabricacion = QStringLiteral("Fabricacion");
const QString kIncidencia = QStringLiteral("Incidencia");

// How many numbers a diary row tries while another workstation takes the ones it tried.
constexpr int kIntentosMarcaje = 20;

// The readers take these columns by position: LeerLecturasPendientes uses 0 to 13 and
// TraspasaLecturasOperario 0 and 2 to 4. A new column belongs at the end, or those positions have
// to change with it.
const QString kColumnasLectura =
    QStringLiteral("Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, CodigoIncidencia, "
                   "NumeroOrden, NumeroSecuencia, "
                   "CodigoProceso, UnidadInterna, PiezasBuenas, PiezasDefectuosas, "
                   "PiezasRecuperables, GradoAvance");

} // namespace

// Reads the readings not yet transferred, of all kinds and dates; code 0 means every operator. On
// a failed query Lecturas is left as it came.
bool TMDPresencia::LeerLecturasPendientes(int CodigoOperario, QList<TLectura>& Lecturas)
{
    QString sql = QStringLiteral("SELECT ") + kColumnasLectura +
                  QStringLiteral(" FROM LECTURA WHERE MarcajeTraspasado = ?");
    QVariantList v{kNO};
    if (CodigoOperario != 0) {
        sql += QStringLiteral(" AND CodigoOperario = ?");
        v << CodigoOperario;
    }
    // The order of index Clave3: an operator's readings in time order, for the search of an end.
    sql += QStringLiteral(" ORDER BY CodigoOperario, Fecha, Hora, Numero");
    const TSqlResult r = Conexion().Execute(sql, v);
    if (!r.ok)
        return false;
    Lecturas.reserve(r.rows.size());
    for (const auto& f : r.rows) {
        TLectura l;
        l.Numero = VarianteAEntero(f[0]);
        l.CodigoOperario = VarianteAEntero(f[1]);
        l.Fecha = InicioDia(f[2].toDateTime().date());
        l.Hora = HoraMarcaje(f[3].toDateTime().time());
        l.TipoMarcaje = TextoValorRecortado(f[4]);
        // From here on the values stay as the database gave them, so that an empty column is
        // copied to the diary as empty and not as 0.
        l.CodigoIncidencia = f[5];
        l.NumeroOrden = f[6];
        l.NumeroSecuencia = f[7];
        l.CodigoProceso = f[8];
        l.UnidadInterna = f[9];
        l.PiezasBuenas = f[10];
        l.PiezasDefectuosas = f[11];
        l.PiezasRecuperables = f[12];
        l.GradoAvance = f[13];
        Lecturas << l;
    }
    return true;
}

// Stores one reading as a diary row of the given Tipo. Siguiente carries the number for the next
// row from call to call: at 0 the number is asked for, after a success it is one past the number
// used, and after a failure it is 0 again.
TSqlResult TMDPresencia::GrabarMarcajeLectura(const TLectura& l, const QString& Tipo,
                                              const QVariant& NumeroHorario, qint64& Siguiente)
{
    TSqlConnection& c = Conexion();
    // Whatever is not one of the three named kinds counts as presence: it carries the schedule
    // number and leaves the production mark empty.
    const bool presencia = l.TipoMarcaje != kProduccion && l.TipoMarcaje != kFabricacion &&
                           l.TipoMarcaje != kIncidencia;
    const bool trabajo = l.TipoMarcaje == kProduccion || l.TipoMarcaje == kFabricacion;
    // An invalid variant is bound as an empty column. The list that follows must keep the order of
    // the INSERT below, whose first column, Numero, is put in front at each attempt.
    const QVariant nada;
    // Each kind copies its own columns; the others stay empty.
    const QVariantList columnas{
        l.CodigoOperario,
        l.Fecha,
        l.Hora,
        Tipo,
        l.Numero,
        presencia ? NumeroHorario : nada,
        l.TipoMarcaje == kIncidencia ? l.CodigoIncidencia : nada,
        trabajo ? l.NumeroOrden : nada,
        l.TipoMarcaje == kProduccion ? l.NumeroSecuencia : nada,
        l.TipoMarcaje == kFabricacion ? l.CodigoProceso : nada,
        l.TipoMarcaje == kFabricacion ? l.UnidadInterna : nada,
        trabajo ? l.PiezasBuenas : nada,
        trabajo ? l.PiezasDefectuosas : nada,
        trabajo ? l.PiezasRecuperables : nada,
        trabajo ? l.GradoAvance : nada,
        presencia ? nada : QVariant(kNO),
    };
    TNumeracion numeracion(c);
    const auto r = TNumeracion::InsertarConReintento(
        [&](int intento) {
            // The table is asked only when no number is carried over. With Siguiente at 501, an
            // intento of 2 tries 503, and a success there leaves Siguiente at 504.
            if (Siguiente <= 0)
                Siguiente =
                    numeracion.Siguiente(QStringLiteral("MARCAJE"), QStringLiteral("Numero"));
            return Siguiente <= 0 ? Siguiente : Siguiente + intento;
        },
        [&](qint64 numero) {
            const TSqlResult s = c.Execute(
                QStringLiteral(
                    "INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, "
                    "NumeroLectura, "
                    "NumeroHorario, CodigoIncidencia, NumeroOrden, NumeroSecuencia, CodigoProceso, "
                    "UnidadInterna, PiezasBuenas, PiezasDefectuosas, PiezasRecuperables, "
                    "GradoAvance, "
                    "TraspasadoProduccion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?)"),
                QVariantList{numero} + columnas);
            if (s.ok)
                Siguiente = numero + 1;
            return s;
        },
        kIntentosMarcaje);
    // Callers test ok on this default result, so it has to stand for success.
    if (r.Ok())
        return {};
    TSqlResult fallo = r.Fallo;
    // The attempts can end without a failed statement, for instance when no number was obtained.
    // The result would then look like a success, so it is turned into a failure with the reason as
    // its text.
    if (fallo.ok) {
        fallo.ok = false;
        fallo.error = r.Motivo();
    }
    // The next unit reads the highest number again.
    Siguiente = 0;
    return fallo;
}

// Long lists go in several statements, so a failure can leave the first parts marked. The callers
// here run it inside a transfer unit, which undoes those parts together with the diary rows.
bool TMDPresencia::MarcarLecturas(const QList<int>& Numeros)
{
    for (const QVariantList& trozo : TrozosLista(Numeros)) {
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("UPDATE LECTURA SET MarcajeTraspasado = 'SI' WHERE Numero IN (%1)")
                .arg(MarcadoresLista(int(trozo.size()))),
            trozo);
        if (!r.ok)
            return false;
    }
    return true;
}

// Pairs the operator's undefined readings in time order: the first is an entry, the second its
// exit, and so on. All the pairs form one unit, so a row that fails leaves every one of these
// readings pending.
bool TMDPresencia::TraspasaLecturasOperario(int CodigoOperario, const QDate& DesdeFecha,
                                            const QDate& HastaFecha)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT ") + kColumnasLectura +
            QStringLiteral(
                " FROM LECTURA WHERE CodigoOperario = ? AND MarcajeTraspasado = ? AND TipoMarcaje "
                "= ? "
                "AND Fecha >= ? AND Fecha <= ? ORDER BY CodigoOperario, Fecha, Hora, Numero"),
        {CodigoOperario, kNO, QStringLiteral("Indefinido"), InicioDia(DesdeFecha),
         InicioDia(HastaFecha)});
    if (!r.ok)
        return false;
    // An odd last reading waits for its pair.
    const qsizetype pares = r.rows.size() / 2;
    // Five readings make two pairs, at positions 0 to 3, and the fifth stays pending. With fewer
    // than two there is nothing to do, which counts as success.
    if (pares == 0)
        return true;
    // Only the fields that a presence row uses are filled; GrabarMarcajeLectura leaves the work
    // columns of this kind empty.
    const auto lectura = [&](qsizetype i) {
        const auto& f = r.rows[i];
        TLectura l;
        l.Numero = VarianteAEntero(f[0]);
        l.CodigoOperario = CodigoOperario;
        l.Fecha = InicioDia(f[2].toDateTime().date());
        l.Hora = HoraMarcaje(f[3].toDateTime().time());
        l.TipoMarcaje = TextoValorRecortado(f[4]);
        return l;
    };
    // The schedules and the operator's days of all the pairs, read once (CalculaNumeroHorario of
    // each pair would read them again).
    TContextoPresencia contexto;
    // The context spans from the first entry's date to the last paired exit's. If it cannot be
    // read, the pairs are still stored, with schedule 0.
    const bool conContexto = Contexto(CodigoOperario, false, lectura(0).Fecha.date(),
                                      lectura(2 * pares - 1).Fecha.date(), contexto);
    return EnUnidadTraspaso(m_db, [&] {
        // At 0 the first row asks for a number and the later ones go on from it, which saves a
        // query per row.
        qint64 siguiente = 0;
        QList<int> numeros;
        numeros.reserve(pares * 2);
        for (qsizetype k = 0; k < pares; ++k) {
            const TLectura entrada = lectura(2 * k), salida = lectura(2 * k + 1);
            // The schedule is that of the entry's date, also when the exit falls on the next day.
            const int horario =
                conContexto
                    ? contexto.NumeroHorario(entrada.Fecha.date(), SegundosDia(entrada.Hora.time()),
                                             SegundosDia(salida.Hora.time()))
                    : 0;
            // The diary rows are typed as entry and exit, while the readings themselves keep their
            // undefined kind.
            if (!GrabarMarcajeLectura(entrada, QStringLiteral("Entrada"), horario, siguiente).ok ||
                !GrabarMarcajeLectura(salida, QStringLiteral("Salida"), horario, siguiente).ok)
                return false;
            numeros << entrada.Numero << salida.Numero;
        }
        // Marked in the same unit as the rows: a mark that fails takes the rows back, so a later
        // run does not store the same readings twice.
        return MarcarLecturas(numeros);
    });
}

// An empty text means the reading is accepted. The last check takes any remaining kind as an
// incidence, so the caller must pass only work and incidence readings.
QString TMDPresencia::MotivoLecturaRechazada(const TLectura& l)
{
    const auto existe = [&](const QString& sql, const QVariantList& v) {
        const TSqlResult r = Conexion().Execute(sql, v);
        // A check that cannot be made does not refuse the reading.
        return !r.ok || !r.rows.isEmpty();
    };
    const int orden = VarianteAEntero(l.NumeroOrden);
    if (l.TipoMarcaje == kProduccion) {
        const int secuencia = VarianteAEntero(l.NumeroSecuencia);
        // With sequence 0 the work is booked on the order as a whole, so only the order has to
        // exist; otherwise the operation must exist within it.
        if (secuencia == 0)
            return existe(QStringLiteral("SELECT 1 FROM ORDEN WHERE Numero = ?"), {orden})
                       ? QString()
                       : QStringLiteral("No Existe La Orden");
        return existe(QStringLiteral(
                          "SELECT 1 FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                      {orden, secuencia})
                   ? QString()
                   : QStringLiteral("No Existe la Orden/Secuencia");
    }
    if (l.TipoMarcaje == kFabricacion) {
        const QString unidad = TextoValorRecortado(l.UnidadInterna);
        // Without a unit only the order is checked, and the process code plays no part in the
        // refusal. With one, the unit must belong to that very order.
        if (unidad.isEmpty())
            return existe(QStringLiteral("SELECT 1 FROM ORDENF WHERE NumeroOrden = ?"), {orden})
                       ? QString()
                       : QStringLiteral("No Existe La Orden");
        return existe(QStringLiteral("SELECT 1 FROM UDADINT WHERE NumeroOrden = ? AND Unidad = ?"),
                      {orden, unidad})
                   ? QString()
                   : QStringLiteral("No Existe la Unidad Interna");
    }
    return existe(QStringLiteral("SELECT 1 FROM INCIDENC WHERE Codigo = ?"),
                  {VarianteAEntero(l.CodigoIncidencia)})
               ? QString()
               : QStringLiteral("Incidencia Inexistente");
}

// Walks one operator's stretch, from Desde up to but not including Hasta, in time order.
// Incidences are stored singly and work readings in pairs of start and end. Each unit stands
// alone, so a failed one is left pending and the walk goes on.
void TMDPresencia::TraspasarLecturasTrabajo(const QList<TLectura>& Lecturas, qsizetype Desde,
                                            qsizetype Hasta)
{
    // The list is not read again during the walk, so this set is what keeps an end from being used
    // again as a start. Of three readings on the same work, the first two make a pair, the second
    // is then passed over and the third waits.
    QSet<int> traspasadas;
    // What an order, operation, unit or incidence gave, asked once per run.
    QHash<QString, QString> motivos;
    qint64 siguiente = 0;
    // The reading that ends R: the first later one of its operator on the same work that no
    // pair has taken yet.
    const auto final = [&](qsizetype i) -> qsizetype {
        const TLectura& r = Lecturas[i];
        const int orden = VarianteAEntero(r.NumeroOrden);
        const QString unidad = TextoValorRecortado(r.UnidadInterna);
        // The search stays within the stretch, as another operator's reading must not close this
        // one's work. It gives -1 when no end is found.
        for (qsizetype j = i + 1; j < Hasta; ++j) {
            const TLectura& e = Lecturas[j];
            if (e.TipoMarcaje != r.TipoMarcaje || traspasadas.contains(e.Numero) ||
                VarianteAEntero(e.NumeroOrden) != orden)
                continue;
            // Production is matched by the operation's sequence. Fabrication is matched by the
            // unit when the start names one, and otherwise by the process code, without looking at
            // the unit of the end.
            if (r.TipoMarcaje == kProduccion) {
                if (VarianteAEntero(e.NumeroSecuencia) == VarianteAEntero(r.NumeroSecuencia))
                    return j;
            } else if (!unidad.isEmpty() ? TextoValorRecortado(e.UnidadInterna) == unidad
                                         : TextoValorRecortado(e.CodigoProceso) ==
                                               TextoValorRecortado(r.CodigoProceso)) {
                return j;
            }
        }
        return -1;
    };
    for (qsizetype i = Desde; i < Hasta; ++i) {
        const TLectura& r = Lecturas[i];
        const bool trabajo = r.TipoMarcaje == kProduccion || r.TipoMarcaje == kFabricacion;
        // The pending list holds every kind, so presence readings turn up here too; they belong to
        // TraspasaLecturasOperario and are passed over.
        if (traspasadas.contains(r.Numero) || (!trabajo && r.TipoMarcaje != kIncidencia))
            continue;
        // The bars keep neighbouring values apart: order 1 with sequence 23 and order 12 with
        // sequence 3 would otherwise give the same key. The process code is left out because the
        // refusal does not depend on it.
        const QString clave = r.TipoMarcaje + QLatin1Char('|') + TextoValor(r.NumeroOrden) +
                              QLatin1Char('|') + TextoValor(r.NumeroSecuencia) + QLatin1Char('|') +
                              TextoValor(r.UnidadInterna) + QLatin1Char('|') +
                              TextoValor(r.CodigoIncidencia);
        auto m = motivos.find(clave);
        if (m == motivos.end())
            m = motivos.insert(clave, MotivoLecturaRechazada(r));
        const QString motivo = *m;
        // The reading is not marked as transferred, so a later run checks it again, when the
        // missing order or code may have been added.
        if (!motivo.isEmpty()) {
            // The note is told again at every run that refuses the reading; a note that cannot be
            // written changes nothing else.
            Conexion().Execute(
                QStringLiteral("UPDATE LECTURA SET Observaciones = ? WHERE Numero = ?"),
                {motivo, r.Numero});
            continue;
        }
        if (!trabajo) {
            // An incidence row that cannot be stored leaves its reading for the next run.
            if (EnUnidadTraspaso(m_db, [&] {
                    // The row and the mark stand or fall together, so the reading cannot be left
                    // pending with its row already in the diary.
                    return GrabarMarcajeLectura(r, kIncidencia, {}, siguiente).ok &&
                           MarcarLecturas({r.Numero});
                }))
                traspasadas.insert(r.Numero);
            else
                siguiente = 0;
            continue;
        }
        const qsizetype j = final(i);
        // Work that has started and not ended is no error: the start stays pending, without a
        // message, until its end arrives.
        if (j < 0)
            continue;
        const TLectura& e = Lecturas[j];
        // Stays 0 when both rows were stored and only the marking failed; the message then names
        // the starting reading.
        int fallida = 0;
        const bool hecho = EnUnidadTraspaso(m_db, [&] {
            if (!GrabarMarcajeLectura(r, QStringLiteral("Inicio Trabajo"), {}, siguiente).ok) {
                fallida = r.Numero;
                return false;
            }
            if (!GrabarMarcajeLectura(e, QStringLiteral("Final Trabajo"), {}, siguiente).ok) {
                fallida = e.Numero;
                return false;
            }
            return MarcarLecturas({r.Numero, e.Numero});
        });
        if (hecho) {
            // Both go into the set only after the unit succeeded. After a failure the end remains
            // free for the rest of the walk.
            traspasadas.insert(r.Numero);
            traspasadas.insert(e.Numero);
            continue;
        }
        // The start's row may have moved the number on before the unit was undone, so the next row
        // asks for it afresh.
        siguiente = 0;
        MensajeAviso(QStringLiteral("¡Imposible grabar el marcaje de la lectura número ") +
                     QString::number(fallida ? fallida : r.Numero));
    }
}

// Transfers one operator, or all with code 0. The work readings are read once and cut into
// stretches by operator; then each operator gets the presence pairing, limited to the reading
// window, and the work transfer, which has no date limit.
void TMDPresencia::TraspasarMarcajes(int CodigoOperario)
{
    QString sql = QStringLiteral("SELECT Codigo FROM OPERARIO");
    QVariantList v;
    if (CodigoOperario != 0) {
        sql += QStringLiteral(" WHERE Codigo = ?");
        v << CodigoOperario;
    }
    const TSqlResult operarios = Conexion().Execute(sql + QStringLiteral(" ORDER BY Codigo"), v);
    // The pending readings of every date, read once, and each operator's stretch of them: the
    // end of a start is searched among its operator's own.
    QList<TLectura> lecturas;
    // If this read fails the list stays empty and there are no stretches, so only the presence
    // pairing is done.
    const bool leidas = LeerLecturasPendientes(CodigoOperario, lecturas);
    QMap<int, std::pair<qsizetype, qsizetype>> tramos;
    // Counts on the readings being sorted by operator. For readings of operators 4, 4 and 9 it
    // gives 4 the stretch 0 to 2 and 9 the stretch 2 to 3, with the end not included.
    for (qsizetype desde = 0; desde < lecturas.size();) {
        qsizetype hasta = desde + 1;
        while (hasta < lecturas.size() &&
               lecturas[hasta].CodigoOperario == lecturas[desde].CodigoOperario)
            ++hasta;
        tramos.insert(lecturas[desde].CodigoOperario, {desde, hasta});
        desde = hasta;
    }
    // An operator's presence pairing and work units are savepoints of one transaction: one
    // commit per operator, and a unit that fails is undone alone.
    const auto traspasar = [&](int Codigo, bool Presencia) {
        try {
            TTransaccion t(m_db);
            // The result is not needed: a failed pairing has undone its own unit, and the work
            // readings are transferred all the same.
            if (Presencia)
                TraspasaLecturasOperario(Codigo, FechaInicio, FechaFinal);
            const auto tramo = tramos.constFind(Codigo);
            if (tramo != tramos.cend())
                TraspasarLecturasTrabajo(lecturas, tramo->first, tramo->second);
            t.Confirmar();
        } catch (const std::exception&) {
            // The transaction could not be begun or committed: the readings stay pending.
        }
        // Taken out after a failure as well, so the last loop does not try the operator again in
        // this run. That loop walks the list returned by keys(), which this removal does not
        // alter.
        tramos.remove(Codigo);
    };
    // When the operators cannot be read, the stretches are still transferred by the last loop, but
    // without presence pairing.
    if (operarios.ok) {
        TProgresoDatos progreso(QStringLiteral("Traspasando Operarios "),
                                QStringLiteral("Iniciando..."));
        for (const auto& f : operarios.rows) {
            const int codigo = VarianteAEntero(f[0]);
            const QDate hoy = Reloj::Hoy();
            // traspasar reads the window from these two members, so they are set before it is
            // called. The date is asked for again at each operator, so a run that passes midnight
            // moves its window along.
            FechaInicio = m_parametros.DesdeVentanaLectura(hoy);
            FechaFinal = m_parametros.HastaVentanaLectura(hoy);
            progreso.Texto(QStringLiteral("Traspasando Operario ") + QString::number(codigo) +
                           QStringLiteral(" Desde:") + ValorATexto(InicioDia(FechaInicio)) +
                           QStringLiteral(" Hasta:") + ValorATexto(InicioDia(FechaFinal)));
            traspasar(codigo, true);
        }
    }
    // Work readings of codes that are no operator's are walked as well.
    if (leidas)
        for (const int codigo : tramos.keys())
            traspasar(codigo, false);
}

// Tells whether the same operator already has a reading of the same kind close to this instant.
// With the test switched off, or when the query fails, the answer is that there is no copy.
bool TMDPresencia::HayCopiaMarcaje(int CodigoOperario, const QDate& Fecha, const QTime& Hora,
                                   const QString& TipoMarcaje)
{
    if (!m_parametros.PruebaCopias())
        return false;
    // The window is the instant plus and minus the seconds, so that a copy across midnight
    // (or across several days) counts as well.
    const QDateTime instante(Fecha, QTime(Hora.hour(), Hora.minute(), Hora.second()));
    // With 60 seconds and a reading at 00:00:30 on the 10th, the window runs from 23:59:30 on the
    // 9th to 00:01:30 on the 10th.
    const QDateTime desde = instante.addSecs(-m_parametros.DepurarMarcajes);
    const QDateTime hasta = instante.addSecs(m_parametros.DepurarMarcajes);
    // Date and time are separate columns, so each limit compares the time only on its own date and
    // takes whole days beyond it. In a window from the 9th to the 10th, a reading of the 9th is
    // held to the lower time and one of the 10th to the upper. The limits themselves count as
    // inside.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM LECTURA WHERE CodigoOperario = ? AND TipoMarcaje = ? "
                       "AND ((Fecha = ? AND Hora >= ?) OR Fecha > ?) AND ((Fecha = ? AND Hora <= "
                       "?) OR Fecha < ?)"),
        {CodigoOperario, TipoMarcaje, InicioDia(desde.date()), HoraMarcaje(desde.time()),
         InicioDia(desde.date()), InicioDia(hasta.date()), HoraMarcaje(hasta.time()),
         InicioDia(hasta.date())});
    return r.ok && !r.rows.isEmpty() && VarianteAEntero(r.rows[0][0]) > 0;
}
