/*
 * Connects purchasing to the production module: one class generates a default work part for an
 * operator, the other creates and removes the part tied to a purchase order line. Both look the
 * module up again on every call, and a missing module becomes a failure with a text in Error. The
 * order line class is laid over the links already in place, and PARTELPC holds which part belongs
 * to which line, written on generation and read back on removal.
 */
#include "production/core/EnlacesProduccionCompras.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "production/core/TMDProduccion.h"

namespace
{

const QString kSinProduccion = QStringLiteral("producción no está disponible");
const QString kParteIncorrecto = QStringLiteral("¡Generación incorrecta del parte de trabajo!");

// Always answers false, so "ok || Falla(...)" fills Error only when the left side failed and
// leaves it untouched on success.
bool Falla(QString& Error, const QString& Motivo)
{
    Error = Motivo;
    return false;
}

// A function that is set decides alone, even when it returns null; the global module is asked only
// when none is set.
TMDProduccion* ModuloDe(const std::function<TMDProduccion*()>& Modulo)
{
    return Modulo ? Modulo() : MDProduccion();
}

} // namespace

TProduccionComprasProduccion::TProduccionComprasProduccion(std::function<TMDProduccion*()> Modulo)
    : m_modulo(std::move(Modulo))
{
}

bool TProduccionComprasProduccion::GenerarPartePorDefecto(int CodigoOperario, int NumeroOrden, int NumeroSecuencia,
                                                          const QDateTime& Inicio, const QDateTime& Fin,
                                                          const QString& Modo, QString& Error)
{
    TMDProduccion* m = ModuloDe(m_modulo);
    if (!m)
        return Falla(Error, kSinProduccion);
    // Date and time of day are separate arguments, so each moment is passed twice, once for each.
    return m->GenerarPartePorDefecto(CodigoOperario, NumeroOrden, NumeroSecuencia, Inicio, Inicio, Fin, Fin, Modo) ||
           Falla(Error, kParteIncorrecto);
}

TEnlacesProduccionPedidoC::TEnlacesProduccionPedidoC(std::shared_ptr<TEnlacesPedidoC> Anteriores,
                                                     std::function<TMDProduccion*()> Modulo)
    : TCapaEnlacesPedidoC(std::move(Anteriores)), m_modulo(std::move(Modulo))
{
}

void TEnlacesProduccionPedidoC::Instalar()
{
    // A reference, so the assignment below replaces the shared links themselves; the new layer
    // receives the old pointer first and keeps it alive.
    std::shared_ptr<TEnlacesPedidoC>& enlaces = EnlacesPedidoC();
    // Registering again (a new company) keeps one layer of production's answers.
    if (std::dynamic_pointer_cast<TEnlacesProduccionPedidoC>(enlaces))
        return;
    enlaces = std::make_shared<TEnlacesProduccionPedidoC>(enlaces);
}

TMDProduccion* TEnlacesProduccionPedidoC::Modulo() const
{
    return ModuloDe(m_modulo);
}

bool TEnlacesProduccionPedidoC::GenerarParteLinea(int Orden, int Secuencia, int Pedido, int Linea,
                                                  const QDateTime& Fecha, QString& Error)
{
    TMDProduccion* m = Modulo();
    if (!m)
        return Falla(Error, kSinProduccion);
    // Only the time of day counts here, hence the empty date. Start and end get the same pair, so
    // the part opens with no duration.
    const QDateTime ahora(FechaVacia().date(), QTime::currentTime());
    TClaveParte parte;
    if (!m->GenerarPartePorDefecto(0, Orden, Secuencia, Fecha, ahora, Fecha, ahora, QStringLiteral("Iniciar Operacion"),
                                   &parte))
        return Falla(Error, kParteIncorrecto);
    if (parte.NumeroParte == 0)
        return true; // the operation had started: no part of this line's
    const TSqlResult r = m->Conexion().Execute(
        QStringLiteral("INSERT INTO PARTELPC (NumeroPedido, Linea, CodigoOperario, Fecha, Hora, NumeroParte) VALUES (?, "
                       "?, ?, ?, ?, ?)"),
        QVariantList{Pedido, Linea} + parte.Valores());
    return r.ok || Falla(Error, r.error);
}

bool TEnlacesProduccionPedidoC::EliminarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, QString& Error)
{
    TMDProduccion* m = Modulo();
    if (!m)
        return Falla(Error, kSinProduccion);
    TSqlConnection& c = m->Conexion();
    // The join passes over links whose part is gone or belongs to another operation. With no rows
    // the loop is skipped and only the links are deleted.
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT P.CodigoOperario, P.Fecha, P.Hora, P.NumeroParte FROM PARTELPC L JOIN PARTE P ON "
                       "P.CodigoOperario = L.CodigoOperario AND P.Fecha = L.Fecha AND P.Hora = L.Hora AND P.NumeroParte "
                       "= L.NumeroParte WHERE L.NumeroPedido = ? AND L.Linea = ? AND P.NumeroOrden = ? AND "
                       "P.NumeroSecuencia = ?"),
        {Pedido, Linea, Orden, Secuencia});
    if (!r.ok)
        return Falla(Error, r.error);
    for (const auto& f : r.rows) {
        const TClaveParte k{int(NumeroValor(f[0])), SqlDateTimeArgument(f[1]), SqlDateTimeArgument(f[2]),
                            int(NumeroValor(f[3]))};
        // Runs while the PARTE row still exists; a refusal stops before that row is deleted.
        if (!m->DesactualizarParte(k.CodigoOperario, k.Fecha, k.Hora, k.NumeroParte))
            return Falla(Error, QStringLiteral("¡No ha sido posible desactualizar el parte!"));
        const TSqlResult d = c.Execute(QStringLiteral("DELETE FROM PARTE WHERE CodigoOperario = ? AND Fecha = ? AND Hora "
                                                      "= ? AND NumeroParte = ?"),
                                       k.Valores());
        if (!d.ok)
            return Falla(Error, d.error);
    }
    // Last, because the query above finds the parts through these rows. It clears every link of
    // the line, whatever its operation.
    const TSqlResult e =
        c.Execute(QStringLiteral("DELETE FROM PARTELPC WHERE NumeroPedido = ? AND Linea = ?"), {Pedido, Linea});
    return e.ok || Falla(Error, e.error);
}
