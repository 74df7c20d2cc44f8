// The export runs of outgoing EDI messages: the documents a selection holds, the file each one
// is written to, and the writer's answer for each.
#include "edi/messages/TMDOdette.h"

#include "core/data/routines/MascarasFormato.h"
#include "edi/messages/ReglasEDI.h"
#include "platform/db/SqlConnection.h"

#include <QFileInfo>

QString TMDOdette::NombreFicheroEDIPropuesto(const QString& Carpeta, const QString& Norma, const QString& Numero,
                                             const QString& CIF, const QDateTime& Ahora)
{
    const QString carpeta = CarpetaEDI(Carpeta);
    QString nombre = Norma + QLatin1Char('_') + Numero + QLatin1Char('_');
    if (!CIF.trimmed().isEmpty())
        nombre += CIF.trimmed() + QLatin1Char('_');
    nombre += FormatearMascaraFechaHora(QStringLiteral("yyyymmddhhnn"), Ahora) + QStringLiteral(".EDI");
    return carpeta.isEmpty() ? nombre : carpeta + QLatin1Char('/') + nombre;
}

QString TMDOdette::FicheroDeDocumentoEDI(const QString& Nombre, int Numero, bool Varios)
{
    if (!Varios)
        return Nombre;
    const QFileInfo f(Nombre);
    const QString sufijo = f.suffix().isEmpty() ? QString() : QLatin1Char('.') + f.suffix();
    return Nombre.left(Nombre.size() - sufijo.size()) + QLatin1Char('_') + QString::number(Numero) + sufijo;
}

QList<TDocumentoExportadoEDI> TMDOdette::ExportarRespuestasPedidoEDI(const TSeleccionRespuestasEDI& Seleccion)
{
    QList<TDocumentoExportadoEDI> hechos;
    const TSqlResult pedidos = Conexion().Execute(
        QStringLiteral("SELECT NumeroRegistro FROM PEDIDO WHERE CodigoCliente = ? AND NumeroRegistro >= ? AND "
                       "NumeroRegistro <= ? AND Fecha >= ? AND Fecha < ? ORDER BY Fecha, NumeroRegistro"),
        {Seleccion.CodigoCliente, Seleccion.DesdeRegistro, Seleccion.HastaRegistro, Seleccion.DesdeFecha.startOfDay(),
         Seleccion.HastaFecha.addDays(1).startOfDay()});
    if (!pedidos.ok) {
        hechos.append({0, {}, QStringLiteral("Error: ") + pedidos.error, false});
        return hechos;
    }
    const QString cif = ValorSql(QStringLiteral("SELECT CIF FROM CLIENTE WHERE Codigo = ?"), {Seleccion.CodigoCliente});
    const QDateTime ahora = RelojEDI();
    OlvidarFicherosGenerados();
    for (const auto& fila : pedidos.rows) {
        TDocumentoExportadoEDI d;
        d.Numero = fila[0].toInt();
        d.Fichero = Seleccion.NombreFichero.isEmpty()
                        ? NombreFicheroEDIPropuesto(Parametro(QStringLiteral("UbicacionORDRSP")), QStringLiteral("ORDRSP"),
                                                    QString::number(d.Numero), cif, ahora)
                        : FicheroDeDocumentoEDI(Seleccion.NombreFichero, d.Numero, pedidos.rows.size() > 1);
        d.YaGenerado = FicheroEDIPreviamenteGenerado(QStringLiteral("ORDRSP"), d.Numero);
        if (!d.YaGenerado)
            d.Resultado = GenerarRespuestaPedidoEDI(d.Numero, d.Fichero, Seleccion.CodigoCfgEDI, QStringLiteral("ORDRSP"),
                                                    true);
        hechos.append(d);
    }
    OlvidarFicherosGenerados();
    return hechos;
}
