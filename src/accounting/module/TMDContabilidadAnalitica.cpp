// Analytic postings: a journal line distributed over analytic accounts as a separate analytic
// entry with mirror lines, or split by cost centres within its own entry; the deletion of the
// analytic entry a line links to.
#include "accounting/module/TMDContabilidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <QRegularExpression>

// Turns a stored journal line into analytic detail: the line is read back into this struct
// together with its account's distribution type, a proposal of rows is built from it, and the rows
// are written in one transaction. With the setting SI they become a separate entry; with CC they
// replace the line inside its own entry. Questions to the user come before the posting's
// transaction: SolicitarRepartoAnalitica queues the answers in m_repartosSolicitados, and the
// posting later takes them back by a key of account, document and amounts. The link text left in
// the source line's Destino is what the deletion follows to the separate entry.
struct TMDContabilidad::TLineaAnalitica
{
    int Ejercicio = 0, NumeroAsiento = 0, NumeroApunte = 0;
    TApunte Apunte;
    QString Destino, Destino2, TipoCuenta;
};

namespace
{
const QString kManual = QStringLiteral("Manual");
const QString kDocumento = QStringLiteral("Documento");
const QString kAuto = QStringLiteral("Auto");

// The key that pairs an answer asked before the posting with the line the posting writes.
QString ClaveReparto(const QString& Cuenta, const QString& Documento, const TImporte& Debe, const TImporte& Haber)
{
    // Amounts are rounded to the base currency's decimals, so the amount asked about and the one
    // read back from the table give the same text: with 2 decimals, 100 and 100.004 both match.
    // Year and entry number are not part of the key, so lines equal in these four values share one
    // queue of answers.
    const int d = TModuloDatos::DecimalesMonedaBase;
    return Cuenta.trimmed() + QLatin1Char('|') + Documento.trimmed() + QLatin1Char('|') + Debe.Redondeado(d).Texto(d) +
           QLatin1Char('|') + Haber.Redondeado(d).Texto(d);
}
} // namespace

// Reads the entry number out of a link text, or gives 0 when there is no link. "Asiento: 57" gives
// 57, while "Asiento:57,X" gives 0 because the pattern must cover the whole text. A number too
// large for int also gives 0, since toInt fails.
int TMDContabilidad::AsientoEnlazado(const QString& Destino)
{
    static const QRegularExpression enlace(QStringLiteral("^Asiento:\\s*(\\d+)$"));
    const QRegularExpressionMatch m = enlace.match(Destino.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The returned reference is the slot itself: the caller assigns its handler through it, and every
// module instance shares it. It is empty until then, so it has to be tested before it is called.
std::function<void(TRepartoAnalitica&)>& TMDContabilidad::PeticionRepartoAnalitica()
{
    static std::function<void(TRepartoAnalitica&)> peticion;
    return peticion;
}

int TMDContabilidad::AgregarApunteYAnalitica(const TApunte& Apunte, const QString& TipoRepartoAnalitica)
{
    // The line must be stored first, because the distribution finds it by the number returned
    // here. A result of 0 or less leaves nothing to distribute.
    const int numero = AgregarApunte(Apunte);
    if (numero > 0 && !CuentaSinReparto(Apunte.CodigoCuenta))
        ActualizarContabilidadAnalitica(Apunte.Ejercicio, Apunte.NumeroAsiento, numero, TipoRepartoAnalitica);
    return numero;
}

// Within a posting run the balance update has already read the chart with the accounts'
// analytic types; an account without one (or missing from the chart) is not distributed, so the
// line need not be read back. Outside a run, or before the chart is read, the line's own read
// decides.
bool TMDContabilidad::CuentaSinReparto(const QString& CodigoCuenta) const
{
    // The code is trimmed, cut to 10 characters and case-folded to match the keys of m_planLote.
    const QString codigo = CodigoCuenta.trimmed().left(10);
    // False here means "not known", not "distributed": the caller then goes on to read the line
    // and its account.
    if (!m_lote || !m_planLeido || codigo.isEmpty())
        return false;
    const auto cuenta = m_planLote.constFind(codigo.toCaseFolded());
    return cuenta == m_planLote.constEnd() || cuenta->second.isEmpty() || cuenta->second == QLatin1String("Ninguno");
}

// Two different outcomes return true: a line with data, and an emptied Linea when the line does
// not exist or its account takes no distribution. Callers tell them apart by an empty
// CodigoCuenta. Only a failed query returns false.
bool TMDContabilidad::LeerLineaAnalitica(int Ejercicio, int NumeroAsiento, int NumeroApunte, TLineaAnalitica& Linea)
{
    // The join drops accounts typed Ninguno or empty, and also those with a NULL type, because a
    // comparison with NULL is not true in SQL. The column order is tied to the f[0] to f[13]
    // indexes below, so both must change together.
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT a.Fecha, a.NumeroDiario, a.Tipo, a.CodigoCuenta, a.CodigoConcepto, a.Descripcion, "
                       "a.NumeroDocumento, a.CodigoContrapartida, a.ImporteDebe, a.ImporteHaber, a.Destino, a.Destino2, "
                       "a.Observaciones, c.TipoRepartoAnalitica FROM ") +
            Tabla(QStringLiteral("APUNTE")) + QStringLiteral(" a JOIN ") + Tabla(QStringLiteral("CUENTA")) +
            QStringLiteral(" c ON c.Codigo = a.CodigoCuenta WHERE a.Ejercicio = ? AND a.NumeroAsiento = ? AND "
                           "a.NumeroApunte = ? AND c.TipoRepartoAnalitica <> 'Ninguno' AND c.TipoRepartoAnalitica <> ''"),
        {Ejercicio, NumeroAsiento, NumeroApunte});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡No se ha podido leer el apunte ") + QString::number(Ejercicio) + QLatin1Char('/') +
                     QString::number(NumeroAsiento) + QLatin1Char('/') + QString::number(NumeroApunte) +
                     QStringLiteral("!: ") + r.error);
        return false;
    }
    // Clears whatever the caller's struct held before, so that "nothing found" cannot be mistaken
    // for an earlier line.
    Linea = {};
    if (r.rows.isEmpty())
        return true;
    const auto& f = r.rows[0];
    Linea.Ejercicio = Ejercicio;
    Linea.NumeroAsiento = NumeroAsiento;
    Linea.NumeroApunte = NumeroApunte;
    // Year, entry and line number go to Linea and not to this TApunte; code that copies the
    // TApunte to write new lines has to set them itself.
    TApunte& a = Linea.Apunte;
    a.Fecha = SqlDateTimeArgument(f[0]);
    a.NumeroDiario = f[1].toInt();
    a.Tipo = TextoValorRecortado(f[2]);
    a.CodigoCuenta = TextoValorRecortado(f[3]);
    a.CodigoConcepto = f[4].toInt();
    a.Descripcion = TextoValorRecortado(f[5]);
    a.NumeroDocumento = TextoValorRecortado(f[6]);
    a.CodigoContrapartida = TextoValorRecortado(f[7]);
    a.ImporteDebe = TImporte::DeVariant(f[8]);
    a.ImporteHaber = TImporte::DeVariant(f[9]);
    Linea.Destino = TextoValorRecortado(f[10]);
    Linea.Destino2 = TextoValorRecortado(f[11]);
    a.Observaciones = TextoValorRecortado(f[12]);
    Linea.TipoCuenta = TextoValorRecortado(f[13]);
    return true;
}

// Decides whether the line is distributed at all and fills the proposal. False means no
// distribution; Preguntar is only set when the result is true, so callers start it at false.
bool TMDContabilidad::PrepararReparto(const TLineaAnalitica& Linea, const QString& TipoRepartoAnalitica,
                                      TRepartoAnalitica& Reparto, bool& Preguntar)
{
    const TApunte& a = Linea.Apunte;
    bool ok = false;
    // True when the account has at least one row in ANALITIC. A null scalar means no rule, and ok
    // separates that from a failed query.
    const bool reglas = !Escalar(QStringLiteral("SELECT CodigoCuenta FROM ") + Tabla(QStringLiteral("ANALITIC")) +
                                     QStringLiteral(" WHERE CodigoCuenta = ?"),
                                 {a.CodigoCuenta}, &ok)
                             .isNull();
    // Without rules only an account typed Manual goes on, and only when the caller did not ask for
    // Auto. A Documento account without rules, for example, is left undistributed in either case.
    if (!ok || (TipoRepartoAnalitica == kAuto && !reglas) || (Linea.TipoCuenta != kManual && !reglas))
        return false;
    const int decimales = TModuloDatos::DecimalesMonedaBase;
    Reparto.EtiquetaReparto = QStringLiteral("Reparto procedente del Ejercicio ") + QString::number(Linea.Ejercicio) +
                              QStringLiteral(" asiento ") + QString::number(Linea.NumeroAsiento) +
                              QStringLiteral(" apunte ") + QString::number(Linea.NumeroApunte) +
                              QStringLiteral(" realizado a la cuenta contable ") + a.CodigoCuenta +
                              QStringLiteral(" por un importe de ") + (a.ImporteDebe + a.ImporteHaber).Texto(decimales, true) +
                              QLatin1Char(' ') + TModuloDatos::AbreviaturaMonedaBase;
    // A debit other than zero decides the side; otherwise the credit is taken. A line of debit 0
    // and credit 250 gives EsDelDebe false and ImporteOrigen 250.
    Reparto.EsDelDebe = !a.ImporteDebe.EsCero();
    Reparto.ImporteOrigen = Reparto.EsDelDebe ? a.ImporteDebe : a.ImporteHaber;
    Reparto.CodigoCuenta = a.CodigoCuenta;
    Reparto.NumeroDocumento = a.NumeroDocumento;
    Reparto.TipoRepartoAnalitica = Linea.TipoCuenta;
    // Runs after the fields above are set, since what it leaves is the proposal that stands when
    // nobody is asked.
    Reparto.Inicializar();
    // Auto suppresses the question even for Manual and Documento accounts; accounts of other types
    // keep the proposal without asking.
    Preguntar = TipoRepartoAnalitica != kAuto && (Linea.TipoCuenta == kManual || Linea.TipoCuenta == kDocumento);
    return true;
}

// The user's answer: the one asked before the posting for this line, or, outside any
// transaction, asked now. Inside a transaction without an earlier answer the proposal stands:
// no window waits on the user while the posting holds its locks.
void TMDContabilidad::ResponderReparto(const TLineaAnalitica& Linea, TRepartoAnalitica& Reparto)
{
    const TApunte& a = Linea.Apunte;
    const QString clave = ClaveReparto(a.CodigoCuenta, a.NumeroDocumento, a.ImporteDebe, a.ImporteHaber);
    auto it = m_repartosSolicitados.find(clave);
    if (it != m_repartosSolicitados.end()) {
        // Lines alike take their answers in the order they were asked.
        Reparto.Filas = it->takeFirst();
        Reparto.Seleccion.clear();
        // An emptied queue has to be removed: the key would still be found for the next equal
        // line, and takeFirst needs a list with something in it.
        if (it->isEmpty())
            m_repartosSolicitados.erase(it);
        return;
    }
    if (!m_db->InTransaction())
        PreguntarReparto(Reparto);
}

// A silent run asks nobody: the proposal stands.
void TMDContabilidad::PreguntarReparto(TRepartoAnalitica& Reparto)
{
    // The handler changes Reparto in place, so the caller reads the answer from the same object.
    if (PeticionRepartoAnalitica() && !TMensajeria::Instance().EsSilencioso())
        PeticionRepartoAnalitica()(Reparto);
}

// Asks for the distribution of a line not yet posted and queues the answer for ResponderReparto.
// It must run before the transaction is opened, and refuses otherwise. True also covers the cases
// with nothing to ask: analytics switched off, an account without distribution, or one that needs
// no answer.
bool TMDContabilidad::SolicitarRepartoAnalitica(const TApunte& Apunte)
{
    if (m_db->InTransaction())
        return false;
    const QString modo = ParametroTexto(QStringLiteral("ContabilidadAnalitica"));
    if (modo != QLatin1String("SI") && modo != QLatin1String("CC"))
        return true;
    TLineaAnalitica linea;
    linea.Ejercicio = Apunte.Ejercicio;
    linea.NumeroAsiento = Apunte.NumeroAsiento;
    linea.Apunte = Apunte;
    // The line is not stored yet, so LeerLineaAnalitica cannot be used; the account's type is read
    // on its own and the rest comes from the caller's TApunte.
    const TSqlResult tipo = Ejecutar(QStringLiteral("SELECT TipoRepartoAnalitica FROM ") + Tabla(QStringLiteral("CUENTA")) +
                                         QStringLiteral(" WHERE Codigo = ?"),
                                     {Apunte.CodigoCuenta});
    if (!tipo.ok)
        return false;
    linea.TipoCuenta = tipo.rows.isEmpty() ? QString() : TextoValorRecortado(tipo.rows[0][0]);
    if (linea.TipoCuenta.isEmpty() || linea.TipoCuenta == QLatin1String("Ninguno"))
        return true;
    TRepartoAnalitica reparto(*this, modo == QLatin1String("CC"));
    bool preguntar = false;
    // The empty type is not Auto, so Manual and Documento accounts do reach the question.
    if (!PrepararReparto(linea, {}, reparto, preguntar) || !preguntar)
        return true;
    PreguntarReparto(reparto);
    // The answer is appended, not stored over an earlier one: two equal lines asked in turn leave
    // two entries under one key. The proposal is queued as well when the run is silent or no
    // handler is set.
    m_repartosSolicitados[ClaveReparto(Apunte.CodigoCuenta, Apunte.NumeroDocumento, Apunte.ImporteDebe,
                                       Apunte.ImporteHaber)]
        << reparto.FilasUsadas();
    return true;
}

void TMDContabilidad::OlvidarRepartosSolicitados()
{
    // Drops answers no line has claimed, which would otherwise be taken by a later line with the
    // same account, document and amounts.
    m_repartosSolicitados.clear();
}

// Joins the steps common to both modes: read, propose, answer. A false result has two meanings
// that Ok separates: Ok true is a line with nothing to distribute, Ok false is a line that could
// not be read. Both callers therefore return Ok when this returns false.
bool TMDContabilidad::RepartoDeLinea(int Ejercicio, int NumeroAsiento, int NumeroApunte,
                                     const QString& TipoRepartoAnalitica, TLineaAnalitica& Linea,
                                     TRepartoAnalitica& Reparto, bool& Ok)
{
    Ok = LeerLineaAnalitica(Ejercicio, NumeroAsiento, NumeroApunte, Linea);
    if (!Ok || Linea.Apunte.CodigoCuenta.isEmpty())
        return false;
    bool preguntar = false;
    if (!PrepararReparto(Linea, TipoRepartoAnalitica, Reparto, preguntar))
        return false;
    // With Auto, preguntar stays false, so a queued answer is neither used nor consumed.
    if (preguntar)
        ResponderReparto(Linea, Reparto);
    return !Reparto.FilasUsadas().isEmpty();
}

// Writes the separate analytic entry of one line, or hands over to the cost-centre split when the
// setting is CC. Any other setting than SI does nothing and counts as success.
bool TMDContabilidad::ActualizarContabilidadAnalitica(int Ejercicio, int NumeroAsientoOrigen, int NumeroApunteOrigen,
                                                      const QString& TipoRepartoAnalitica)
{
    const QString modo = ParametroTexto(QStringLiteral("ContabilidadAnalitica"));
    if (modo == QLatin1String("CC"))
        return ActualizarContabilidadAnaliticaCC(Ejercicio, NumeroAsientoOrigen, NumeroApunteOrigen, TipoRepartoAnalitica);
    if (modo != QLatin1String("SI") || (Ejercicio == 0 && NumeroAsientoOrigen == 0))
        return true;
    TLineaAnalitica linea;
    TRepartoAnalitica reparto(*this, false);
    bool ok = true;
    // Resolved before the transaction below is opened, so that outside a posting the user can
    // still be asked; ResponderReparto does not ask once a transaction is running.
    if (!RepartoDeLinea(Ejercicio, NumeroAsientoOrigen, NumeroApunteOrigen, TipoRepartoAnalitica, linea, reparto, ok))
        return ok;
    const QList<TFilaReparto> filas = reparto.FilasUsadas();

    const TApunte& origen = linea.Apunte;
    TTransaccion t(m_db);
    const int diario = ParametroEntero(QStringLiteral("NumeroDiarioAnalitica"));
    const int numero = AgregarAsiento(Ejercicio, SiguienteAsientoDisponibleAnalitica(Ejercicio), origen.Fecha, diario,
                                      QStringLiteral("Normal"));
    if (numero == 0)
        return t.Fallar();
    const QString reflejaDefecto = ParametroTexto(QStringLiteral("CodigoCuentaRefleja"));
    const QString tipoDestino = ParametroTexto(QStringLiteral("TipoDestinoAnalitica"));
    // Builds the origin text for the analytic lines. With Procedencia it is the source line's own
    // Destino, otherwise its account; a second destination follows after a comma, so account
    // 6290001 with Destino2 X gives "6290001,X".
    QString destino = tipoDestino == QLatin1String("Procedencia") ? linea.Destino : origen.CodigoCuenta;
    if (!linea.Destino2.isEmpty())
        destino += QLatin1Char(',') + linea.Destino2;
    // Date, concept, description, document and remarks pass from the source line to each analytic
    // line; what identifies the line or its entry is replaced here.
    TApunte base = origen;
    base.Ejercicio = Ejercicio;
    base.NumeroAsiento = numero;
    // The copy must not carry a line number of its own; AgregarApunte returns the number of each
    // line it adds.
    base.NumeroApunte = 0;
    base.NumeroDiario = diario;
    base.Tipo = QStringLiteral("Normal");
    base.Destino = destino;
    base.ImporteOrigen = TImporte();
    TImporte totalDebe, totalHaber;
    auto agregar = [&](const QString& cuenta, const QString& contrapartida, const TImporte& debe, const TImporte& haber) {
        TApunte l = base;
        l.CodigoCuenta = cuenta;
        l.CodigoContrapartida = contrapartida;
        l.ImporteDebe = debe;
        l.ImporteHaber = haber;
        totalDebe += debe;
        totalHaber += haber;
        return AgregarApunte(l) >= 0;
    };
    for (const TFilaReparto& f : filas) {
        // A Directo row goes on the source line's side, other rows on the opposite one. For a
        // debit line of 100, a Directo row of 60 is debited to its analytic account and a row of
        // another type is credited.
        const bool alDebe = (f.Tipo == QLatin1String("Directo")) == reparto.EsDelDebe;
        const TImporte debe = alDebe ? f.Importe : TImporte(), haber = alDebe ? TImporte() : f.Importe;
        const QString refleja = f.CuentaRefleja.isEmpty() ? reflejaDefecto : f.CuentaRefleja;
        if (!agregar(f.CuentaAnalitica, refleja, debe, haber))
            return t.Fallar();
        // The mirror line swaps debit and credit and each account names the other as counterpart,
        // so the pair adds nothing to the entry's balance. Without a mirror account in the row or
        // in the settings, the analytic line stands alone.
        if (!refleja.isEmpty() && !agregar(refleja, f.CuentaAnalitica, haber, debe))
            return t.Fallar();
    }
    if (!reflejaDefecto.isEmpty() && totalDebe != totalHaber) {
        const TImporte diferencia = totalDebe - totalHaber;
        const bool alDebe = diferencia < TImporte();
        if (!agregar(reflejaDefecto, {}, alDebe ? -diferencia : TImporte(), alDebe ? TImporte() : diferencia))
            return t.Fallar();
    }
    // Leaves the text that AsientoEnlazado recognises, for instance "Asiento:57", in the source
    // line. It is part of the same transaction, so the link and the entry it names are confirmed
    // together.
    if (tipoDestino == QLatin1String("Por Defecto")) {
        const TSqlResult r = Ejecutar(QStringLiteral("UPDATE ") + Tabla(QStringLiteral("APUNTE")) +
                                          QStringLiteral(" SET Destino = ? WHERE Ejercicio = ? AND NumeroAsiento = ? AND "
                                                         "NumeroApunte = ?"),
                                      {QStringLiteral("Asiento:") + QString::number(numero), Ejercicio, NumeroAsientoOrigen,
                                       NumeroApunteOrigen});
        if (!r.ok) {
            MensajeAviso(QStringLiteral("¡No se ha podido enlazar el apunte con su asiento de analítica!: ") + r.error);
            return t.Fallar();
        }
    }
    return t.Confirmar();
}

// Splits a line inside its own entry: the first row takes over the stored line and the others are
// added after it. A debit of 100 split 60 and 40 leaves the original line at 60 and adds a line of
// 40.
bool TMDContabilidad::ActualizarContabilidadAnaliticaCC(int Ejercicio, int NumeroAsientoOrigen, int NumeroApunteOrigen,
                                                        const QString& TipoRepartoAnalitica)
{
    if (Ejercicio == 0 && NumeroAsientoOrigen == 0)
        return true;
    TLineaAnalitica linea;
    TRepartoAnalitica reparto(*this, true);
    bool ok = true;
    if (!RepartoDeLinea(Ejercicio, NumeroAsientoOrigen, NumeroApunteOrigen, TipoRepartoAnalitica, linea, reparto, ok))
        return ok;
    QList<TFilaReparto> filas = reparto.FilasUsadas();
    // The rows must carry the whole line: a part left out would leave the account's balance
    // different from its lines.
    const int decimales = TModuloDatos::DecimalesMonedaBase;
    TImporte suma;
    for (TFilaReparto& f : filas) {
        // Rounding comes before the sum, so the check sees the amounts that will be written. Three
        // rows of 33.33 against 100 add up to 99.99 and are refused; 33.34, 33.33 and 33.33 pass.
        f.Importe = f.Importe.Redondeado(decimales);
        suma += f.Importe;
    }
    if (suma != reparto.ImporteOrigen.Redondeado(decimales)) {
        MensajeAviso(QStringLiteral("¡La suma de importes no coincide con el importe a repartir!"));
        return false;
    }

    const TApunte& origen = linea.Apunte;
    const bool debe = reparto.EsDelDebe;
    // Puts an amount on the source line's side and zero on the other; unlike the separate entry, a
    // split has no opposite side.
    auto lado = [debe](const TImporte& importe, TImporte& d, TImporte& h) {
        d = debe ? importe : TImporte();
        h = debe ? TImporte() : importe;
    };
    TTransaccion t(m_db);
    const QString apunte = Tabla(QStringLiteral("APUNTE"));
    const QVariantList clave{Ejercicio, NumeroAsientoOrigen, NumeroApunteOrigen};
    // filas cannot be empty here, because RepartoDeLinea returns true only with rows in use.
    const TFilaReparto& primera = filas[0];
    TImporte nuevoDebe, nuevoHaber;
    lado(primera.Importe, nuevoDebe, nuevoHaber);
    TSqlResult r;
    // A first row of zero removes the stored line instead of leaving one without amount; the other
    // rows then carry the whole sum.
    if (primera.Importe.EsCero()) {
        r = Ejecutar(QStringLiteral("DELETE FROM ") + apunte +
                         QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ? AND NumeroApunte = ?"),
                     clave);
    } else {
        // The bound values follow the order of the question marks: the three new values first,
        // then the three parts of the key.
        r = Ejecutar(QStringLiteral("UPDATE ") + apunte +
                         QStringLiteral(" SET Destino = ?, ImporteDebe = ?, ImporteHaber = ? WHERE Ejercicio = ? AND "
                                        "NumeroAsiento = ? AND NumeroApunte = ?"),
                     QVariantList{primera.CuentaAnalitica, nuevoDebe.AVariant(), nuevoHaber.AVariant()} + clave);
    }
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡No se ha podido repartir el apunte por centros de coste!: ") + r.error);
        return t.Fallar();
    }
    // The line's own change goes to the balances by its difference.
    if (!ActualizaSaldoCuenta(origen.CodigoCuenta, origen.Fecha, nuevoDebe - origen.ImporteDebe,
                              nuevoHaber - origen.ImporteHaber))
        return t.Fallar();
    for (int i = 1; i < filas.size(); ++i) {
        if (filas[i].Importe.EsCero())
            continue;
        TApunte l = origen;
        l.Ejercicio = Ejercicio;
        l.NumeroAsiento = NumeroAsientoOrigen;
        // The copy starts without a line number, as the first row already holds the original one.
        l.NumeroApunte = 0;
        l.Destino = filas[i].CuentaAnalitica + QLatin1Char(',') + linea.Destino2;
        lado(filas[i].Importe, l.ImporteDebe, l.ImporteHaber);
        if (AgregarApunte(l) < 0)
            return t.Fallar();
    }
    return t.Confirmar();
}

// Only the SI setting has a separate entry to delete; under CC the split lines belong to the
// source entry itself.
bool TMDContabilidad::EliminarAsientoAnaliticaAsociado(int Ejercicio, int NumeroAsiento, int NumeroApunte)
{
    if (ParametroTexto(QStringLiteral("ContabilidadAnalitica")) != QLatin1String("SI"))
        return true;
    bool ok = false;
    const QVariant destino = Escalar(QStringLiteral("SELECT Destino FROM ") + Tabla(QStringLiteral("APUNTE")) +
                                         QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ? AND NumeroApunte = ?"),
                                     {Ejercicio, NumeroAsiento, NumeroApunte}, &ok);
    // A Destino holding anything but a plain link gives 0, so a line without an analytic entry
    // passes as done.
    const int analitico = ok ? AsientoEnlazado(TextoValorRecortado(destino)) : 0;
    if (analitico == 0)
        return true;
    const QVariant existe = Escalar(QStringLiteral("SELECT Numero FROM ") + Tabla(QStringLiteral("ASIENTO")) +
                                        QStringLiteral(" WHERE Ejercicio = ? AND Numero = ?"),
                                    {Ejercicio, analitico}, &ok);
    if (!ok)
        return false;
    // A link to an entry that has already gone is not an error; there is nothing left to delete.
    if (existe.isNull())
        return true;
    if (EliminarAsiento(Ejercicio, analitico))
        return true;
    MensajeAviso(QStringLiteral("¡No se ha podido eliminar el Asiento de Analítica: ") + QString::number(Ejercicio) +
                 QLatin1Char('/') + QString::number(analitico) + QStringLiteral("!"));
    return false;
}
