/*
 * Sets up the grid master for ENTIDAD and widens its duplicate check from one key column to two.
 * The base class is given CodigoEntidad as the key, ExisteClave adds the branch from the current
 * row, and ComprobarColumna runs that check when the branch of a new row is checked.
 */
#include "accounting/windows/TfEFECENTI.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

TfEFECENTI::TfEFECENTI(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfEFECENTI"), QStringLiteral("ENTIDAD"), QStringLiteral("CodigoEntidad"),
                       TTipoClave::Texto,
                       {{QStringLiteral("CodigoEntidad"), QStringLiteral("C.Entidad")},
                        {QStringLiteral("CodigoSucursal"), QStringLiteral("C.Sucursal")},
                        {QStringLiteral("NombreEntidad"), QStringLiteral("Nombre Entidad")},
                        {QStringLiteral("NombreSucursal"), QStringLiteral("Nombre Sucursal")},
                        {QStringLiteral("Poblacion"), QStringLiteral("Población")}},
                       parent)
{
    Textos = {QStringLiteral("Maestro de Entidades Bancarias y Sucursales"),
              QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o porque el "
                             "dato introducido no es válido !"),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    Iniciar();
}

// Table1 must stand on the row being typed, since the branch is read from it. With no connection
// or a failed query the answer is false, the same as for a pair that does not exist.
bool TfEFECENTI::ExisteClave(const QVariant& Valor)
{
    TSqlConnection* conexion = Table1->Conexion();
    if (!conexion)
        return false;
    const TSqlResult r = conexion->Execute(QStringLiteral("SELECT COUNT(*) FROM ") + Table1->TableName() +
                                               QStringLiteral(" WHERE CodigoEntidad = ? AND CodigoSucursal = ?"),
                                           {Valor, Table1->FieldByName(QStringLiteral("CodigoSucursal"))->AsString()});
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0;
}

bool TfEFECENTI::ComprobarColumna(const QString& Campo)
{
    // The pair is complete only once the branch is given, so other columns pass. With 1234/0001
    // saved, a new 1234/0001 is refused while 1234/0002 is accepted.
    if (Campo != QLatin1String("CodigoSucursal") || Estado() != TEstadoMaestro::Insercion)
        return true;
    if (!ExisteClave(Table1->FieldByName(QStringLiteral("CodigoEntidad"))->Value()))
        return true;
    MensajeAviso(TextosComunes::YaExisteRegistro);
    return false;
}
