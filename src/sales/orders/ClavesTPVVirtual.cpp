/*
 * Supplies the keys, default addresses and suggested values for a settings memo of "Key=value"
 * entries, and passes that memo to the shared secret routines to protect, reveal or read it.
 * ClavesSecretas() is the single list behind masking, protecting and revealing, so a new secret
 * key has to be added there as well as to Plantilla().
 */
#include "sales/orders/ClavesTPVVirtual.h"

#include "core/data/module/SecretosMemo.h"
#include "platform/db/SqlConnection.h"

namespace ClavesTPVVirtual
{
// The gateway's services: payment-link requests and payment-state queries.
QString DireccionEntradaPorDefecto()
{
    return QStringLiteral("https://sis.redsys.es/sis/services/SerClsWSEntrada");
}

QString DireccionConsultasPorDefecto()
{
    return QStringLiteral("https://sis.redsys.es/apl02/services/SerClsWSConsulta");
}

const QStringList& ClavesSecretas()
{
    // The list is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    static const QStringList claves = {QStringLiteral("ClaveSecreta"),
                                       QStringLiteral("ClaveSHA256")};
    return claves;
}

QStringList Plantilla()
{
    QStringList plantilla;
    for (const char* clave :
         {"URLServicioWeb", "URLServicioWebConsultas", "ClaveSecreta", "ClaveSHA256",
          "CodigoComercio", "Moneda", "Terminal", "TipoTransaccion", "CaducidadEnlace",
          "CodigoFPago", kEspacioEntrada, kEspacioConsultas})
        plantilla << QString::fromLatin1(clave) + QLatin1Char('=');
    return plantilla;
}

QStringList Opciones()
{
    QStringList opciones = {QStringLiteral("URLServicioWeb=") + DireccionEntradaPorDefecto(),
                            QStringLiteral("URLServicioWebConsultas=") +
                                DireccionConsultasPorDefecto(),
                            QStringLiteral("Moneda=978"), QStringLiteral("Terminal=1"),
                            QStringLiteral("TipoTransaccion=F")};
    // Taking the names from ClavesSecretas() keeps the masked keys the same as the encrypted ones.
    for (const QString& clave : ClavesSecretas())
        opciones << clave + QStringLiteral("=SECRETO");
    return opciones;
}

bool MemoProtegido(const QString& Memo, QString& Protegido)
{
    return ProtegerSecretosMemo(Memo, ClavesSecretas(), Protegido);
}

QString MemoEnClaro(const QString& Memo)
{
    return RevelarSecretosMemo(Memo, ClavesSecretas());
}

QString Valor(const QString& Memo, const QString& Clave)
{
    return LeerSecretoMemo(Memo, QString(), Clave);
}

QString LeerValor(TSqlConnection& Conexion, const QString& Clave)
{
    // The order makes the choice repeatable: with several rows, the one with the lowest IdRegistro
    // is read.
    const TSqlResult r =
        Conexion.Execute(QStringLiteral("SELECT CfgTPVVirtual FROM PARAPEDI ORDER BY IdRegistro"));
    // A failed query and an empty table both give an empty text, so the caller cannot tell them
    // from a missing key.
    if (!r.ok || r.rows.isEmpty())
        return {};
    return Valor(r.rows[0].value(0).toString(), Clave);
}
} // namespace ClavesTPVVirtual
