/*
 * Cuts the overlapping work parts of a date and centre range into consecutive slices and replaces
 * them in the database with one part per slice, order operation and operator. TResolutor does the
 * arithmetic in memory: it builds the slices centre by centre, then runs passes that each read
 * what the previous one stored in the slice entries. TResolucionSolapamientos surrounds it with
 * database work: CargarPartes reads the parts and repairs their ends, Eliminar unposts and deletes
 * them, and Crear inserts and posts the results. Resolver runs these steps in that order inside
 * one transaction. Instants are whole seconds in UTC throughout, and times turn into hours when
 * results are written.
 */
#include "production/masters/ResolucionSolapamientos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "production/masters/PartesTrabajo.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace
{

// The program's text order: the bytes of the case-folded text.
QByteArray ClaveTexto(const QString& Texto)
{
    return Texto.toCaseFolded().toUtf8();
}

QString InstanteTexto(qint64 Segundos)
{
    return QDateTime::fromSecsSinceEpoch(Segundos, QTimeZone::utc()).toString(QStringLiteral("yyyyMMddhhmmss"));
}

// Joins the four key columns of a part, which the UPDATE and DELETE statements also use, so two
// different rows of PARTE never share an identifier.
QString Identificador(const TClaveParte& c)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(c.CodigoOperario)
        .arg(c.Fecha.date().toString(QStringLiteral("yyyyMMdd")), c.Hora.time().toString(QStringLiteral("hhmmss")))
        .arg(c.NumeroParte);
}

// Finished, recoverable and defective pieces, in that fixed order. CantidadesParte fills them and
// Resultado reads them back by index, so both must change together.
struct TCantidades3
{
    double v[3] = {0, 0, 0};
    double Suma() const { return v[0] + v[1] + v[2]; }
};

TCantidades3 CantidadesParte(const TParteSolapada& p)
{
    return {{p.CantidadTerminada, p.CantidadRecuperable, p.CantidadDefectuosas}};
}

struct TOperarioCorte;

// Another entry of the same operator overlapping a slice.
struct TOtraOF
{
    // Not owned. It stays valid because the entries sit behind unique_ptr and no slice is added or
    // removed once the cutting is done.
    TOperarioCorte* Entrada = nullptr;
    double DuracionCorte = 0; // of the other entry's slice
    // Seconds that both slices have in common; greater than zero for any stored record.
    double Solapado = 0;
    TCantidades3 Cantidades;
    double TiempoCentro = 0, Dedicacion = 0;
};

struct TOperarioCorte
{
    // Index into m_partes and m_ids, replaced by a real one as soon as the entry is created.
    int Parte = -1;
    TCantidades3 Cantidades;
    std::vector<TOtraOF> Otras;
    // Seconds, except Dedicacion, which is a fraction of the operator's load. Resultado converts
    // the times to hours.
    double TiempoCentro = 0, Dedicacion = 0, TiempoOperario = 0;
};

struct TOFCorte
{
    int NumeroOrden = 0, NumeroSecuencia = 0;
    std::map<QByteArray, std::unique_ptr<TOperarioCorte>> Operarios;
};

struct TCorte
{
    qint64 Inicio = 0, Fin = 0;
    // Fin, and so Duracion, means nothing until this is set.
    bool Cerrado = false;
    std::map<QByteArray, TOFCorte> OFs;
    double Duracion() const { return double(Fin - Inicio); }
};

// The parts starting or ending at one instant, by identifier.
struct TEntradaIF
{
    qint64 Momento = 0;
    bool Fin = false;
    std::map<QByteArray, int> Partes;
};

struct TCentro
{
    // Ordered by instant text and then by kind, which is the order Cortar walks through. At one
    // instant the ends come first, and Cerrar depends on that to hand out remainders.
    std::map<QByteArray, TEntradaIF> InicioFin;
    std::vector<std::unique_ptr<TCorte>> Cortes;
};

struct TTotales
{
    // Repartido is what the slices closed so far have taken from Total; the difference goes to the
    // slice in which the part ends.
    TCantidades3 Total, Repartido;
};

// Holds the state of a single resolution. The passes append to the same containers, so an object
// serves for one call of Ejecutar.
class TResolutor
{
public:
    TResolutor(const QList<TParteSolapada>& Partes, const TLectorTiempoTeorico& Lector)
        : m_partes(Partes), m_lector(Lector)
    {
    }

    TResolucion Ejecutar()
    {
        // The order is fixed. Overlaps need the closed slices and their quantities, centre times
        // need the overlap lists, dedications need the scaled quantities, and operator times need
        // both centre times and dedications.
        Cargar();
        for (auto& [clave, centro] : m_centros)
            Cortar(centro);
        OtrasOFs();
        TiemposCentro();
        Dedicaciones();
        TiemposOperario();
        return Resultado();
    }

private:
    // Puts each part under its centre as two events, a start and an end. Parts of one centre that
    // share instant and kind fall into one event, so the slices are cut once per distinct instant.
    void Cargar()
    {
        for (int i = 0; i < m_partes.size(); ++i) {
            const TParteSolapada& p = m_partes[i];
            TCentro& centro = m_centros[ClaveTexto(p.CodigoProceso)];
            const QByteArray id = ClaveTexto(Identificador(p.Clave));
            for (bool fin : {false, true}) {
                const qint64 t = fin ? p.Fin : p.Inicio;
                TEntradaIF& e = centro.InicioFin[ClaveTexto(InstanteTexto(t) + (fin ? "|Fin" : "|Inicio"))];
                e.Momento = t;
                e.Fin = fin;
                e.Partes.emplace(id, i);
            }
            // An identifier met again keeps the totals of its first part.
            if (!m_totales.count(id))
                m_totales[id].Total = CantidadesParte(p);
            m_ids.push_back(id);
        }
    }

    static QByteArray ClaveOF(const TParteSolapada& p)
    {
        return ClaveTexto(QStringLiteral("%1|%2").arg(p.NumeroOrden).arg(p.NumeroSecuencia));
    }
    static QByteArray ClaveOperario(const TParteSolapada& p) { return ClaveTexto(QString::number(p.Clave.CodigoOperario)); }

    // Adds the starting parts to the slice, grouped by order operation and then operator, creating
    // the groups on demand.
    void Incorporar(TCorte& corte, const TEntradaIF& e)
    {
        for (const auto& [id, i] : e.Partes) {
            const TParteSolapada& p = m_partes[i];
            TOFCorte& of = corte.OFs[ClaveOF(p)];
            of.NumeroOrden = p.NumeroOrden;
            of.NumeroSecuencia = p.NumeroSecuencia;
            auto& op = of.Operarios[ClaveOperario(p)];
            if (!op)
                op = std::make_unique<TOperarioCorte>();
            // A second part of the operator on the operation in the slice takes its place.
            op->Parte = i;
        }
    }

    // Takes the ending parts out of the slice. An operation left without operators is erased too,
    // so that an empty OFs map tells Cerrar nobody was working.
    void Retirar(TCorte& corte, const TEntradaIF& e)
    {
        for (const auto& [id, i] : e.Partes) {
            const TParteSolapada& p = m_partes[i];
            auto of = corte.OFs.find(ClaveOF(p));
            if (of == corte.OFs.end())
                continue;
            of->second.Operarios.erase(ClaveOperario(p));
            if (of->second.Operarios.empty())
                corte.OFs.erase(of);
        }
    }

    void Aplicar(TCorte& corte, const TEntradaIF& e)
    {
        if (e.Fin)
            Retirar(corte, e);
        else
            Incorporar(corte, e);
    }

    // Starts a slice at the event's instant. If the last closed slice ends right there, its
    // entries are still running and are carried over; after a gap the slice starts empty. Then the
    // event itself adds or removes parts.
    void Abrir(TCentro& centro, const TEntradaIF& e)
    {
        auto corte = std::make_unique<TCorte>();
        corte->Inicio = e.Momento;
        if (!centro.Cortes.empty() && centro.Cortes.back()->Cerrado && centro.Cortes.back()->Fin == e.Momento) {
            for (const auto& [clave, of] : centro.Cortes.back()->OFs) {
                TOFCorte& copia = corte->OFs[clave];
                copia.NumeroOrden = of.NumeroOrden;
                copia.NumeroSecuencia = of.NumeroSecuencia;
                for (const auto& [co, op] : of.Operarios) {
                    // Just the part index is carried over. Quantities, times and overlaps belong
                    // to one slice and are worked out afresh for the new one.
                    auto nuevo = std::make_unique<TOperarioCorte>();
                    nuevo->Parte = op->Parte;
                    copia.Operarios[co] = std::move(nuevo);
                }
            }
        }
        Aplicar(*corte, e);
        centro.Cortes.push_back(std::move(corte));
    }

    // Ends the open slice at the event's instant and gives each entry its pieces. The caller makes
    // sure there is an open slice.
    void Cerrar(TCentro& centro, const TEntradaIF& e)
    {
        TCorte& corte = *centro.Cortes.back();
        // Nobody worked between the two events, so the stretch is dropped. The next Abrir then
        // finds an earlier end and carries nothing over.
        if (corte.OFs.empty()) {
            centro.Cortes.pop_back();
            return;
        }
        corte.Fin = e.Momento;
        corte.Cerrado = true;
        const double d = corte.Duracion();
        for (auto& [co, of] : corte.OFs)
            for (auto& [cp, op] : of.Operarios) {
                const TParteSolapada& p = m_partes[op->Parte];
                const QByteArray id = m_ids[op->Parte];
                TTotales& t = m_totales[id];
                // A part that ends here takes all that is left, so truncation loses no pieces. A
                // part of 7 pieces over two equal slices gets trunc(3.5) = 3 in the first and 7 -
                // 3 = 4 in the second. This works because the end event is the one that closes the
                // slice, even when another part starts at the same instant.
                if (e.Fin && e.Partes.count(id)) {
                    for (int k = 0; k < 3; ++k)
                        op->Cantidades.v[k] = t.Total.v[k] - t.Repartido.v[k];
                    continue;
                }
                const double duracion = double(p.Fin - p.Inicio);
                for (int k = 0; k < 3; ++k) {
                    // Whole pieces in proportion to the slice's share of the part's duration; a
                    // part without duration gets none here instead of dividing by zero.
                    op->Cantidades.v[k] = duracion > 0 ? std::trunc(t.Total.v[k] * d / duracion) : 0;
                    t.Repartido.v[k] += op->Cantidades.v[k];
                }
            }
    }

    // Walks the events in time order, closing the open slice and opening the next at each new
    // instant. With part A from 08:00 to 10:00 and part B from 09:00 to 11:00, the slices are
    // 08:00-09:00 with A, 09:00-10:00 with A and B, and 10:00-11:00 with B.
    void Cortar(TCentro& centro)
    {
        int i = 0;
        const int ultimo = int(centro.InicioFin.size()) - 1;
        for (const auto& [clave, e] : centro.InicioFin) {
            const int indice = i++;
            // Another event at the instant the slice was opened changes its contents instead of
            // cutting it, which would leave a slice of no length. When one part ends at 10:00 and
            // another starts then, the end opens the new slice and the start joins it.
            if (indice > 0 && !centro.Cortes.empty() && e.Momento == centro.Cortes.back()->Inicio) {
                Aplicar(*centro.Cortes.back(), e);
                continue;
            }
            if (indice > 0 && !centro.Cortes.empty() && !centro.Cortes.back()->Cerrado)
                Cerrar(centro, e);
            // Nothing can follow the last event, so it closes a slice without opening another.
            if (indice != ultimo)
                Abrir(centro, e);
        }
        // A slice still open at the end has no end: it gives nothing.
        if (!centro.Cortes.empty() && !centro.Cortes.back()->Cerrado)
            centro.Cortes.pop_back();
    }

    // Every operator entry, in list order, with its slice.
    template <typename F> void CadaEntrada(F f)
    {
        for (auto& [cc, centro] : m_centros)
            for (auto& corte : centro.Cortes)
                for (auto& [co, of] : corte->OFs)
                    for (auto& [cp, op] : of.Operarios)
                        f(*corte, cp, *op);
    }

    // Links each entry with the same operator's other entries that share time with it, at this
    // centre or another. Two operations of the operator in one slice are linked in both directions
    // with the full duration.
    void OtrasOFs()
    {
        // The entries of each operator, so that an entry meets only its operator's others.
        QHash<QByteArray, std::vector<std::pair<TCorte*, TOperarioCorte*>>> porOperario;
        CadaEntrada([&](TCorte& s, const QByteArray& cp, TOperarioCorte& op) { porOperario[cp].push_back({&s, &op}); });
        CadaEntrada([&](TCorte& s, const QByteArray& cp, TOperarioCorte& e) {
            for (const auto& [s2, e2] : porOperario[cp]) {
                if (e2 == &e)
                    continue;
                // Length of the intersection; zero or negative means the slices merely touch or
                // lie apart. Slices 08:00-09:00 and 08:30-10:30 give 1800 seconds. A positive
                // value also proves that the other slice has a duration, which makes the division
                // below possible.
                const qint64 l = std::min(s.Fin, s2->Fin) - std::max(s.Inicio, s2->Inicio);
                if (l <= 0)
                    continue;
                TOtraOF o;
                o.Entrada = e2;
                o.DuracionCorte = s2->Duracion();
                o.Solapado = double(l);
                // The other entry's pieces scaled to the shared time, fractions kept. With 1800
                // shared seconds out of 7200, 8 pieces count as 2.
                for (int k = 0; k < 3; ++k)
                    o.Cantidades.v[k] = e2->Cantidades.v[k] * o.Solapado / o.DuracionCorte;
                e.Otras.push_back(o);
            }
        });
    }

    // Weight of a quantity of work: unit time multiplied by the total of the three kinds of
    // pieces. The unit time is read once per operation and kind of time and then kept in
    // m_unitarios, since the passes ask for it many times.
    double Carga(int Parte, const TCantidades3& c)
    {
        const TParteSolapada& p = m_partes[Parte];
        const bool ejecucion = p.TiempoEjecucion != 0;
        const QString clave = QStringLiteral("%1|%2|%3").arg(p.NumeroOrden).arg(p.NumeroSecuencia).arg(ejecucion);
        auto it = m_unitarios.find(clave);
        if (it == m_unitarios.end()) {
            // Without a reader the default record applies, which TiempoUnitarioCarga turns into 1.
            const TTiempoTeoricoOperacion t =
                m_lector ? m_lector(p.NumeroOrden, p.NumeroSecuencia, ejecucion) : TTiempoTeoricoOperacion{};
            it = m_unitarios.insert(clave, TiempoUnitarioCarga(t));
        }
        const double q = c.Suma();
        // An entry without pieces weighs as one piece, so it still gets a share of the time. With
        // a unit time of 0.5, 10 pieces weigh 5 and none weigh 0.5.
        return *it * (q == 0 ? 1 : q);
    }

    // Shares each slice's duration among its entries by load, so that the centre times add up to
    // the slice. In a slice of 3600 seconds, loads of 3 and 1 give 2700 and 900.
    void TiemposCentro()
    {
        for (auto& [cc, centro] : m_centros)
            for (auto& corte : centro.Cortes) {
                double w = 0;
                for (auto& [co, of] : corte->OFs)
                    for (auto& [cp, op] : of.Operarios)
                        w += Carga(op->Parte, op->Cantidades);
                for (auto& [co, of] : corte->OFs)
                    for (auto& [cp, op] : of.Operarios)
                        op->TiempoCentro = corte->Duracion() * Carga(op->Parte, op->Cantidades) / w;
            }
        // A separate pass, because an overlap can point to an entry at a centre that the loop
        // above reaches later. The other entry's centre time is scaled to the shared seconds.
        CadaEntrada([&](TCorte&, const QByteArray&, TOperarioCorte& e) {
            for (TOtraOF& o : e.Otras)
                o.TiempoCentro = o.Solapado * o.Entrada->TiempoCentro / o.DuracionCorte;
        });
    }

    // Fraction of the operator's load that goes to this entry while its slice lasts, against
    // everything that overlaps it. The entry's fraction and those of its overlaps add up to 1:
    // loads of 3 and 1 give 0.75 and 0.25, and an entry without overlaps gets 1.
    void Dedicaciones()
    {
        CadaEntrada([&](TCorte&, const QByteArray&, TOperarioCorte& e) {
            const double carga = Carga(e.Parte, e.Cantidades);
            double n = carga;
            for (const TOtraOF& o : e.Otras)
                n += Carga(o.Entrada->Parte, o.Cantidades);
            e.Dedicacion = carga / n;
            for (TOtraOF& o : e.Otras)
                o.Dedicacion = Carga(o.Entrada->Parte, o.Cantidades) / n;
        });
    }

    // Operator time is the dedicated centre time plus a share of what the slice has left over, or
    // minus a share of the excess. Two equal operations of one operator in a 3600-second slice
    // have 1800 seconds of centre time and 0.5 of dedication each. Dedicated time is 900 + 900,
    // the rest is 1800, and each takes half of it: 900 + 900 = 1800, together the whole slice.
    void TiemposOperario()
    {
        CadaEntrada([&](TCorte& s, const QByteArray&, TOperarioCorte& e) {
            double dedicado = e.TiempoCentro * e.Dedicacion;
            QList<double> otras;
            for (const TOtraOF& o : e.Otras) {
                dedicado += o.TiempoCentro * o.Dedicacion;
                otras << o.Dedicacion;
            }
            const double resto = s.Duracion() - dedicado;
            bool division = false;
            const double a = ParticipacionResto(resto, e.Dedicacion, otras, &division);
            // The calculation goes on with a share of 1; the warning names the operation affected
            // and reaches the user through Resolver.
            if (division) {
                const TParteSolapada& p = m_partes[e.Parte];
                m_avisos << AvisoPenalizacion(p.NumeroOrden, p.NumeroSecuencia);
            }
            e.TiempoOperario = e.TiempoCentro * e.Dedicacion + resto * a;
        });
    }

    // Flattens the slices into the list to write, in map order: centre, slice, operation,
    // operator. The whole original part travels along in Datos, because Crear copies the unchanged
    // columns from it.
    TResolucion Resultado()
    {
        TResolucion r;
        r.Avisos = m_avisos;
        for (auto& [cc, centro] : m_centros)
            for (auto& corte : centro.Cortes)
                for (auto& [co, of] : corte->OFs)
                    for (auto& [cp, op] : of.Operarios) {
                        TParteResuelta n;
                        n.Inicio = corte->Inicio;
                        n.Fin = corte->Fin;
                        n.NumeroOrden = of.NumeroOrden;
                        n.NumeroSecuencia = of.NumeroSecuencia;
                        n.Datos = m_partes[op->Parte];
                        n.CantidadTerminada = op->Cantidades.v[0];
                        n.CantidadRecuperable = op->Cantidades.v[1];
                        n.CantidadDefectuosas = op->Cantidades.v[2];
                        const double centroHoras = op->TiempoCentro / 3600.0;
                        (n.Datos.TiempoPreparacion != 0 ? n.TiempoPreparacion : n.TiempoEjecucion) = centroHoras;
                        n.TiempoOperario = op->TiempoOperario / 3600.0;
                        r.Partes << n;
                    }
        return r;
    }

    // A reference, so the caller's list must outlive the object. The entries refer to it by index.
    const QList<TParteSolapada>& m_partes;
    TLectorTiempoTeorico m_lector;
    std::map<QByteArray, TCentro> m_centros;
    std::map<QByteArray, TTotales> m_totales;
    // Identifiers in the same positions as m_partes, so Cerrar does not have to build them again.
    std::vector<QByteArray> m_ids;
    QHash<QString, double> m_unitarios;
    QStringList m_avisos;
};

// Drops milliseconds and counts in UTC, where no clock change makes a day longer or shorter.
// FechaSegundos and HoraSegundos convert back in the same zone and must stay paired with it.
qint64 Segundos(const QDate& Fecha, const QTime& Hora)
{
    return QDateTime(Fecha, QTime(Hora.hour(), Hora.minute(), Hora.second()), QTimeZone::utc()).toSecsSinceEpoch();
}

QDateTime FechaSegundos(qint64 s)
{
    return TPartesTrabajo::FechaParte(QDateTime::fromSecsSinceEpoch(s, QTimeZone::utc()).date());
}

QDateTime HoraSegundos(qint64 s)
{
    return TPartesTrabajo::HoraParte(QDateTime::fromSecsSinceEpoch(s, QTimeZone::utc()).time());
}

// A blank text is not an open end here; CargarPartes tests for it separately.
bool SoloZetas(const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c != QLatin1Char('z') && c != QLatin1Char('Z'))
            return false;
    return true;
}

// CargarPartes reads these columns by position, f[0] to f[25], so a column inserted in the middle
// shifts every index after it.
const QString kColumnasSolapadas = QStringLiteral(
    "CodigoOperario, Fecha, Hora, NumeroParte, FechaFinal, HoraFinal, NumeroOrden, NumeroSecuencia, CodigoProceso, "
    "GradoAvance, TiempoPreparacion, TiempoEjecucion, CantidadTerminada, CantidadRecuperable, CantidadDefectuosas, "
    "Observaciones, Tarifa, TarifaOperario, NumeroMovimientoEntrada, NumeroMovimientoSalida, NumeroMovimientoDefect, "
    "CodigoComponente, NumeroOperacion, PiezasContables, NumeroInformeInspeccion, CodigoTipoDefectuosas");

} // namespace

// Turns a speed into a time so that loads are comparable: 4 pieces per hour become 0.25. Any other
// unit passes its value through. A missing or non-finite time weighs 1, which avoids dividing by
// zero here and in the shares.
double TiempoUnitarioCarga(const TTiempoTeoricoOperacion& t)
{
    if (t.Tiempo == 0 || !std::isfinite(t.Tiempo))
        return 1;
    return t.UnidadTiempo.trimmed() == QLatin1String("P/Hora") ? 1.0 / t.Tiempo : t.Tiempo;
}

// A surplus is shared in inverse proportion to dedication and a deficit in direct proportion. For
// dedications of 0.75 and 0.25, the first entry's share of a surplus is 1.333 / (1.333 + 4) =
// 0.25, and its share of a deficit is 0.75.
double ParticipacionResto(double Resto, double Dedicacion, const QList<double>& Otras, bool* Division)
{
    double a = 0;
    bool division = false;
    if (Resto >= 0) {
        double suma = 0;
        division = Dedicacion == 0;
        if (!division)
            suma = 1.0 / Dedicacion;
        for (double o : Otras) {
            // One zero dedication among the others is enough to give up on the inverse shares, as
            // its reciprocal does not exist.
            division = division || o == 0;
            if (o != 0)
                suma += 1.0 / o;
        }
        division = division || suma == 0;
        if (!division)
            a = (1.0 / Dedicacion) / suma;
    } else {
        double suma = Dedicacion;
        for (double o : Otras)
            suma += o;
        division = suma == 0;
        if (!division)
            a = Dedicacion / suma;
    }
    if (Division)
        *Division = division;
    if (division)
        return 1;
    if (!std::isfinite(a))
        a = 0;
    // A share of exactly 0 also comes back as 1, but without setting Division, so no warning
    // follows.
    return a == 0 ? 1 : a;
}

QString AvisoPenalizacion(int NumeroOrden, int NumeroSecuencia)
{
    return QStringLiteral("Error al calcular la penalización de tiempo sobrante. Compruebe que no falten tiempos "
                          "teóricos por informar en la OF %1/%2")
        .arg(NumeroOrden)
        .arg(NumeroSecuencia);
}

TResolucion ResolverSolapamientos(const QList<TParteSolapada>& Partes, const TLectorTiempoTeorico& TiempoTeorico)
{
    return TResolutor(Partes, TiempoTeorico).Ejecutar();
}

// ---- The adapter ----

TResolucionSolapamientos::TResolucionSolapamientos(TXOQDatabase* Database, TMDProduccion& Produccion,
                                                   IPosteoPartes* Posteo)
    : m_db(Database), m_produccion(Produccion)
{
    // The default posting belongs to this object through m_propio. One passed in stays the
    // caller's and must outlive it.
    if (!Posteo) {
        m_propio = std::make_unique<TPosteoPartesProduccion>(Produccion);
        Posteo = m_propio.get();
    }
    m_posteo = Posteo;
}

// Defined here because deleting through the unique_ptr needs the full type of IPosteoPartes, which
// the header merely declares.
TResolucionSolapamientos::~TResolucionSolapamientos() = default;

namespace
{

// A part's key as the progress window shows it: operator, date, time and part number.
QString ClaveProgreso(const TClaveParte& Clave, const QString& Separador)
{
    return QStringList{QString::number(Clave.CodigoOperario), Clave.Fecha.toString(QStringLiteral("dd/MM/yyyy")),
                       Clave.Hora.toString(QStringLiteral("HH:mm:ss")), QString::number(Clave.NumeroParte)}
        .join(Separador);
}

} // namespace

// Reads the parts in the range, rewrites stored ends that disagree with the times, and moves
// starts back over shifted chains. An empty list can mean no parts or a failure, and Ok tells
// which.
QList<TParteSolapada> TResolucionSolapamientos::CargarPartes(const TRangoSolapamientos& Rango, bool* Ok)
{
    TProgresoDatos progreso(QStringLiteral("Calculando intervalos de tiempo estables..."), QStringLiteral("Conectando..."));
    TSqlConnection& c = m_db->Conexion();
    QString sql = "SELECT " + kColumnasSolapadas +
                  " FROM PARTE WHERE COALESCE(CodigoIncidencia, 0) = 0 AND COALESCE(GradoAvance, '') <> '1' AND "
                  "CodigoOperario <> 0 AND (TiempoPreparacion > 0 OR TiempoEjecucion > 0)";
    // Values are appended in the same order as their placeholders, so each added condition must
    // come with its values at the same point.
    QVariantList valores;
    if (!Rango.DesdeProceso.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND CodigoProceso >= ?");
        valores << Rango.DesdeProceso.trimmed();
    }
    // A "Hasta" of letters z only is the open end of the range.
    if (!Rango.HastaProceso.trimmed().isEmpty() && !SoloZetas(Rango.HastaProceso)) {
        sql += QStringLiteral(" AND CodigoProceso <= ?");
        valores << Rango.HastaProceso.trimmed();
    }
    QStringList excluidos;
    for (const QString& e : Rango.Excluidos.split(QLatin1Char(',')))
        if (!e.trimmed().isEmpty())
            excluidos << e.trimmed();
    if (!excluidos.isEmpty()) {
        sql += " AND CodigoProceso NOT IN (" + QStringList(excluidos.size(), QStringLiteral("?")).join(',') + ")";
        for (const QString& e : excluidos)
            valores << e;
    }
    // A part qualifies when its start day or its stored end day lies in the range. The order of
    // rows also sets the order in which Eliminar works.
    sql += QStringLiteral(" AND ((Fecha >= ? AND Fecha <= ?) OR (FechaFinal >= ? AND FechaFinal <= ?)) "
                          "ORDER BY Fecha, Hora, CodigoOperario, NumeroParte");
    const QDateTime desde = InicioDia(Rango.DesdeFecha), hasta = InicioDia(Rango.HastaFecha);
    valores << desde << hasta << desde << hasta;
    const TSqlResult r = c.Execute(sql, valores);
    if (Ok)
        *Ok = r.ok;
    QList<TParteSolapada> partes;
    if (!r.ok)
        return partes;
    QDate primera, ultima;
    for (const auto& f : r.rows) {
        TParteSolapada p;
        p.Clave = {VarianteAEntero(f[0]), TPartesTrabajo::FechaParte(f[1]), TPartesTrabajo::HoraParte(f[2]),
                   VarianteAEntero(f[3])};
        p.Inicio = Segundos(p.Clave.Fecha.date(), p.Clave.Hora.time());
        progreso.Texto(QStringLiteral("Operario-Fecha-Hora: ") + ClaveProgreso(p.Clave, QStringLiteral(" - ")));
        p.NumeroOrden = VarianteAEntero(f[6]);
        p.NumeroSecuencia = VarianteAEntero(f[7]);
        p.CodigoProceso = TextoValor(f[8]);
        p.GradoAvance = TextoValor(f[9]);
        p.TiempoPreparacion = NumeroValor(f[10]);
        p.TiempoEjecucion = NumeroValor(f[11]);
        p.CantidadTerminada = NumeroValor(f[12]);
        p.CantidadRecuperable = NumeroValor(f[13]);
        p.CantidadDefectuosas = NumeroValor(f[14]);
        p.Observaciones = TextoValor(f[15]);
        p.Tarifa = NumeroValor(f[16]);
        p.TarifaOperario = NumeroValor(f[17]);
        p.NumeroMovimientoEntrada = VarianteAEntero(f[18]);
        p.NumeroMovimientoSalida = TextoValor(f[19]);
        p.NumeroMovimientoDefect = VarianteAEntero(f[20]);
        p.CodigoComponente = TextoValor(f[21]);
        p.NumeroOperacion = VarianteAEntero(f[22]);
        p.PiezasContables = TextoValor(f[23]);
        p.NumeroInformeInspeccion = VarianteAEntero(f[24]);
        p.CodigoTipoDefectuosas = VarianteAEntero(f[25]);
        // The end is the start and the two times; a stored end that differs is written again.
        p.Fin = p.Inicio + std::llround((p.TiempoPreparacion + p.TiempoEjecucion) * 3600.0);
        const QDateTime ff = f[4].toDateTime(), hf = f[5].toDateTime();
        // A missing stored end counts as different and is written too. The comparison is in whole
        // seconds.
        const bool igual = ff.isValid() && hf.isValid() && Segundos(ff.date(), hf.time()) == p.Fin;
        if (!igual) {
            const TSqlResult u = c.Execute(QStringLiteral("UPDATE PARTE SET FechaFinal = ?, HoraFinal = ? WHERE "
                                                          "CodigoOperario = ? AND Fecha = ? AND Hora = ? AND "
                                                          "NumeroParte = ?"),
                                           QVariantList{FechaSegundos(p.Fin), HoraSegundos(p.Fin)} + p.Clave.Valores());
            if (!u.ok) {
                if (Ok)
                    *Ok = false;
                return {};
            }
        }
        // First and last start days of the parts found, which limit the second query.
        const QDate d = p.Clave.Fecha.date();
        primera = primera.isValid() ? std::min(primera, d) : d;
        ultima = ultima.isValid() ? std::max(ultima, d) : d;
        partes << p;
    }
    if (partes.isEmpty())
        return partes;
    // Parts the creation shifted by whole seconds to find a free key count from the first of
    // them: every part of the days concerned is read once, not one query a second.
    const TSqlResult inst = c.Execute(
        QStringLiteral("SELECT CodigoOperario, Fecha, Hora FROM PARTE WHERE Fecha >= ? AND Fecha <= ?"),
        {InicioDia(primera.addDays(-1)), InicioDia(ultima)});
    if (!inst.ok) {
        if (Ok)
            *Ok = false;
        return {};
    }
    QSet<QPair<int, qint64>> ocupados;
    for (const auto& f : inst.rows)
        ocupados.insert({VarianteAEntero(f[0]), Segundos(f[1].toDateTime().date(), f[2].toDateTime().time())});
    // Parts of one operator at 10:00:00, 10:00:01 and 10:00:02 all get 10:00:00 as their start, so
    // they are not cut into one-second slices. Clave keeps the stored time, which the deletion
    // needs to find the row, and Fin is left as it was.
    for (TParteSolapada& p : partes)
        while (ocupados.contains({p.Clave.CodigoOperario, p.Inicio - 1}))
            --p.Inicio;
    return partes;
}

// Unposts each part while its row still exists and then deletes it. The first failure stops the
// loop, leaving the parts before it already deleted, so it must run within a transaction the
// caller can undo.
bool TResolucionSolapamientos::Eliminar(const QList<TParteSolapada>& Partes)
{
    TProgresoDatos progreso(QStringLiteral("Eliminando Partes"), QStringLiteral("Procesando..."));
    for (const TParteSolapada& p : Partes) {
        progreso.Texto(ClaveProgreso(p.Clave, QStringLiteral("-")));
        // A part the posting keeps stops the run: its slices beside it would count it twice.
        if (!m_posteo->Desactualizar(p.Clave))
            return false;
        const TSqlResult d = m_db->Conexion().Execute(
            QStringLiteral("DELETE FROM PARTE WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? AND NumeroParte = ?"),
            p.Clave.Valores());
        if (!d.ok)
            return false;
    }
    return true;
}

// Inserts the new parts and posts each one. All are written with part number 0, so an operator
// with two operations in one slice produces the same key twice, and the second moves on by a
// second.
bool TResolucionSolapamientos::Crear(const QList<TParteResuelta>& Partes)
{
    TSqlConnection& c = m_db->Conexion();
    const QString sql = QStringLiteral(
        "INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, FechaFinal, HoraFinal, NumeroOrden, "
        "NumeroSecuencia, CodigoProceso, CantidadTerminada, TiempoPreparacion, TiempoEjecucion, TiempoOperario, "
        "GradoAvance, Observaciones, CantidadDefectuosas, Tarifa, TarifaOperario, CodigoIncidencia, "
        "NumeroMovimientoEntrada, NumeroMovimientoSalida, NumeroMovimientoDefect, CodigoComponente, NumeroOperacion, "
        "CantidadRecuperable, PiezasContables, NumeroInformeInspeccion, CodigoTipoDefectuosas) VALUES (?, ?, ?, 0, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const double segundo = 1.0 / 3600.0;
    TProgresoDatos progreso(QStringLiteral("Creando Partes"), QStringLiteral("Procesando..."));
    // A copy, since a taken key changes the start and the times of the part before it is written
    // and posted.
    for (TParteResuelta n : Partes) {
        const TParteSolapada& d = n.Datos;
        progreso.Texto(QString::number(d.Clave.CodigoOperario) + QLatin1Char(',') +
                       FechaSegundos(n.Inicio).toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(',') +
                       HoraSegundos(n.Inicio).toString(QStringLiteral("HH:mm:ss")));
        for (int intento = 0;; ++intento) {
            TSqlResult r;
            {
                // The guard covers just this insert and is gone before the posting below. A
                // duplicate key is an expected result here, after which the loop tries again in
                // the same transaction.
                TStatementsFailAlone sola;
                r = c.Execute(sql, {d.Clave.CodigoOperario, FechaSegundos(n.Inicio), HoraSegundos(n.Inicio), FechaSegundos(n.Fin), HoraSegundos(n.Fin),
                                    n.NumeroOrden, n.NumeroSecuencia, d.CodigoProceso, n.CantidadTerminada,
                                    n.TiempoPreparacion, n.TiempoEjecucion, n.TiempoOperario, d.GradoAvance,
                                    d.Observaciones, n.CantidadDefectuosas, d.Tarifa, d.TarifaOperario,
                                    d.NumeroMovimientoEntrada, d.NumeroMovimientoSalida, d.NumeroMovimientoDefect,
                                    d.CodigoComponente, d.NumeroOperacion, n.CantidadRecuperable, d.PiezasContables,
                                    d.NumeroInformeInspeccion, d.CodigoTipoDefectuosas});
            }
            if (r.ok)
                break;
            // Only a taken key moves the start, and only so far.
            if (r.category != TSqlErrorCategory::DuplicateKey || intento + 1 >= kMaximoDesplazamientos)
                return false;
            // The end stays put, so a start moved by one second makes the part one second shorter.
            // Centre and operator time each lose 1/3600 of an hour to match, without going below
            // zero.
            ++n.Inicio;
            double& centro = n.TiempoEjecucion != 0 ? n.TiempoEjecucion : n.TiempoPreparacion;
            centro = std::max(0.0, centro - segundo);
            n.TiempoOperario = std::max(0.0, n.TiempoOperario - segundo);
        }
        // Posted under the key that was finally inserted, with the moved start.
        if (!m_posteo->Actualizar({d.Clave.CodigoOperario, FechaSegundos(n.Inicio), HoraSegundos(n.Inicio), 0}))
            return false;
    }
    return true;
}

// Returns true when every step succeeded. With no parts in the range, the loops have nothing to do
// and the run still counts as done.
bool TResolucionSolapamientos::Resolver(const TRangoSolapamientos& Rango)
{
    QStringList avisos;
    bool hecho = false;
    try {
        hecho = EnTransaccion(m_db, [&] {
            bool ok = false;
            const QList<TParteSolapada> partes = CargarPartes(Rango, &ok);
            if (!ok) {
                MensajeAviso(QStringLiteral("Error en el cálculo de cortes."));
                return false;
            }
            // Reads the planned time on the same connection, within the transaction. The column
            // name comes from two fixed literals, as a placeholder cannot stand for a column. An
            // operation that cannot be read yields an empty record and so weighs 1 per piece.
            const TLectorTiempoTeorico lector = [this](int Orden, int Secuencia, bool Ejecucion) {
                const TSqlResult r = m_db->Conexion().Execute(
                    QStringLiteral("SELECT %1, UnidadTiempo FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?")
                        .arg(Ejecucion ? QStringLiteral("TiempoEjecucionPrev") : QStringLiteral("TiempoPreparacionPrev")),
                    {Orden, Secuencia});
                if (!r.ok || r.rows.isEmpty())
                    return TTiempoTeoricoOperacion{};
                return TTiempoTeoricoOperacion{NumeroValor(r.rows[0][0]), TextoValorRecortado(r.rows[0][1])};
            };
            // Called on the spot so that the progress object is destroyed before Eliminar creates
            // its own.
            const TResolucion res = [&] {
                TProgresoDatos progreso(QStringLiteral("Calculando Cortes..."), QStringLiteral("Procesando..."));
                return ResolverSolapamientos(partes, lector);
            }();
            avisos = res.Avisos;
            // Deletion has to come first: a new part can start at the same second as an old one
            // with number 0 and would find its key taken.
            return Eliminar(partes) && Crear(res.Partes);
        });
    } catch (const std::exception&) {
        // An exception counts as a failed run and does not reach the caller.
        hecho = false;
    }
    // Shown after the transaction is over, also when it failed at a step after the calculation.
    for (const QString& a : avisos)
        MensajeAviso(a);
    return hecho;
}
