#pragma once
// The batch sending of signed invoices to the tax authority: which action each invoice's
// states ask for, the selection of the listed invoices (kept by invoice and both states, so an
// invoice whose state changed comes back unselected), the working-day deadline, the list's
// statement and the sending of the selection.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class TMDTicketBAI;
class TSqlConnection;

namespace enviolotetbai
{

// "Enviar", "Modificar/Alta" (a refused registration sent again: for Araba and Gipuzkoa as a
// Zuzendu remedy), "Modificar", "Anular", "Verificar" (a duplicate the authority is asked
// about, never posted again), or "" (a cancellation already answered: nothing to send).
QString AccionPorSituacion(const QString& Situacion, const QString& SituacionTBAI);

// The selection key of a listed invoice.
QString Clave(int NumeroFactura, const QString& Situacion, const QString& SituacionTBAI);

// Marks by key: "SI" selected, "NO" unselected (never marked: absent).
class TSeleccion
{
public:
    bool Seleccionada(const QString& clave) const { return Valor(clave) == QLatin1String("SI"); }
    QString Valor(const QString& clave) const;
    void Marcar(const QString& clave, bool si);
    void Alternar(const QString& clave) { Marcar(clave, !Seleccionada(clave)); }
    void Vaciar() { m_claves.clear(), m_valores.clear(); }
    // Every listed row selected unless it was, keys not listed dropped. `AlPasar` is told
    // each listed key as it is walked (the window shows its progress).
    void Invertir(const QStringList& listadas, const std::function<void(const QString&)>& AlPasar = {});
    // The selected keys, in the order they were first marked.
    QStringList Seleccionadas() const;
    // After a send and a reload: keys still selected stay so, every other listed row "NO",
    // keys no longer listed are dropped. `AlPasar` as for Invertir.
    void ActualizarTrasEnvio(const QStringList& listadas, const std::function<void(const QString&)>& AlPasar = {});

private:
    QStringList m_claves;
    QStringList m_valores;
};

// The sending deadline: the earliest of the last `Plazo` working days before `Hoy`, by the
// company's working calendar (vwTelvan_CalendarioLaboral); the empty date 30/12/1899 when the
// calendar has none.
QDate FechaLimiteEnvio(TSqlConnection& Conexion, const QDate& Hoy, int Plazo);

// The list's columns, in order: each one a field the list may be ordered by.
const QStringList& CamposLista();

// The list's statement: signed invoices (not self-billed) in the states of `Filtro`
// (comma-separated; "Anulada-Pendiente" stands for a cancelled invoice still registered;
// empty: every state), ordered by `Ordenacion` ("Field ASC|DESC" terms; fields outside
// CamposLista are ignored). `Restriccion`: the field restriction ("WHERE ..." over FACTURA
// as D, "?" for its bounds) built from the user's ranges, empty for none; `Parametros` holds
// its values on entry and the statement's on return.
QString SentenciaLista(const QString& Filtro, const QString& Ordenacion,
                       const QString& Restriccion, QVariantList& Parametros);

// Sends the selected invoices one after another with the action their current states ask for;
// the report lines "number|result". Within a chain the registrations go in chain order
// whatever the order of the marks, and the chain stops at the first record the authority did
// not register: the later ones are reported as waiting for it, by its number, and left as they
// were. One line per invoice, whatever its result holds. `AlEnviar` is told each number first;
// once `Cancelado` answers true no further invoice is sent (each one left is reported so), and
// a query or a pause between repetitions in course ends (it is asked from the request's
// thread too).
QString EnviarSeleccion(TMDTicketBAI& MD, const QStringList& Claves,
                        const std::function<void(int)>& AlEnviar = {},
                        const std::function<bool()>& Cancelado = {});

} // namespace enviolotetbai
