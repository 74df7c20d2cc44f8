/*
 * Looks up process centres and stock locations and judges whether a centre's generic code is
 * acceptable, without writing anything. Each look-up reads one value and treats a null as absent;
 * ComprobarGenerico relies on ExisteCentro for that answer.
 */
#include "production/masters/CentrosProceso.h"

#include "core/data/components/TXOQDatabase.h"
#include "sales/orders/FilasDocumentoVenta.h"

TCentrosProceso::TCentrosProceso(TXOQDatabase* Database) : m_db(Database) {}

QVariantMap TCentrosProceso::ValoresNuevoCentro()
{
    return {{QStringLiteral("ModalidadPlanificacion"), QStringLiteral("C.Finita")},
            {QStringLiteral("ModoTrabajo"), QStringLiteral("Normal")},
            {QStringLiteral("VerEnCaptura"), QStringLiteral("SI")},
            {QStringLiteral("Activo"), QStringLiteral("SI")}};
}

bool TCentrosProceso::ExisteCentro(const QString& Codigo)
{
    return !Codigo.isEmpty() &&
           !ValorDocumentoVenta(m_db->Conexion(), QStringLiteral("SELECT Codigo FROM PROCESO WHERE Codigo = ?"), {Codigo})
                .isNull();
}

QString TCentrosProceso::ComprobarGenerico(const QVariantMap& Fila)
{
    const QString generico = TextoDocumentoVenta(Fila, QStringLiteral("CodigoProcesoGenerico")).trimmed();
    if (generico.isEmpty())
        return {};
    // Tested before the look-up, since a stored centre would otherwise be found and accepted as
    // its own generic. Trimming both sides makes " A1 " equal to "A1".
    if (generico == TextoDocumentoVenta(Fila, QStringLiteral("Codigo")).trimmed())
        return QStringLiteral("¡El Codigo de Proceso y el Codigo de Proceso Genérico no pueden ser iguales!");
    if (!ExisteCentro(generico))
        return QStringLiteral("¡No existe el Codigo de Proceso Genérico!");
    return {};
}

QString TCentrosProceso::DescripcionUbicacion(const QString& Ubicacion)
{
    if (Ubicacion.trimmed().isEmpty())
        return {};
    // A location that is not stored gives a null value, which toString turns into empty text.
    return ValorDocumentoVenta(m_db->Conexion(), QStringLiteral("SELECT Descripcion FROM UBICCION WHERE Ubicacion = ?"),
                               {Ubicacion})
        .toString();
}
