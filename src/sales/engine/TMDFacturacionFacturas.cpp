// Invoices written for a tax authority (numbered in their series, stamped with the server's
// time and linked to the previous invoice of their chain) and the removal of an invoice.
#include "sales/engine/TMDFacturacion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"

#include <stdexcept>

namespace
{
// Series functions kept out of the company's common chain.
const QStringList kFueraCadenaComun = {QStringLiteral("Facturas de Terceros"), QStringLiteral("Facturas Proforma"),
                                       QStringLiteral("Facturas sin Encadenamiento"),
                                       QStringLiteral("Facturas Autoencadenadas")};

QVariantMap LeerDatos(TSqlConnection& c, const QString& Datos)
{
    // Each value takes its column's type, so that both engines store it as the column says.
    const TSqlResult tipos = c.Execute(QStringLiteral("SELECT * FROM FACTURA WHERE 1 = 0"));
    QVariantMap campos;
    for (const QString& linea : Datos.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual <= 0)
            continue;
        const QString nombre = linea.left(igual).trimmed();
        const QString texto = linea.mid(igual + 1);
        QVariant valor = texto;
        for (const TSqlColumn& col : tipos.columns) {
            if (col.name.compare(nombre, Qt::CaseInsensitive) != 0)
                continue;
            if (col.type == QMetaType::QDateTime || col.type == QMetaType::QDate)
                valor = texto.isEmpty() ? QVariant() : QVariant(TextoAFechaHora(texto));
            else if (col.type == QMetaType::Double || col.type == QMetaType::Int || col.type == QMetaType::LongLong)
                valor = TImporte::DeTexto(texto).AVariant();
        }
        PonerCampo(campos, nombre, valor);
    }
    return campos;
}
} // namespace

QString TMDFacturacion::GenerarFacturaTicketBAI(int CodigoSerie, const QString& Datos)
{
    QString error;
    const int n = GenerarFacturaEncadenada(CodigoSerie, LeerDatos(Conexion(), Datos), QStringLiteral("TicketBAI"), error);
    return n > 0 ? QString::number(n) : error;
}

QString TMDFacturacion::GenerarFacturaSDH(int CodigoSerie, const QString& Datos, const QString& Modalidad)
{
    QString error;
    const int n = GenerarFacturaEncadenada(CodigoSerie, LeerDatos(Conexion(), Datos), QStringLiteral("SDH"), error, {},
                                           Modalidad);
    return n > 0 ? QString::number(n) : error;
}

int TMDFacturacion::GenerarFacturaEncadenada(int CodigoSerie, const QVariantMap& Campos, const QString& Servicio,
                                             QString& Error, const std::function<void(const char*)>& PuntoControl,
                                             const QString& Modalidad)
{
    const auto paso = [&PuntoControl](const char* p) {
        if (PuntoControl)
            PuntoControl(p);
    };
    const bool ticketBAI = Servicio == QLatin1String("TicketBAI");
    const QString funcion = Valor(QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = ?"), {CodigoSerie}).toString();
    const bool encadenada = SerieFacturaEncadenada(funcion);
    const QString sinNumero =
        QStringLiteral("Error: No se ha podido determinar un número de factura para la serie %1.").arg(CodigoSerie);
    QVariantMap fila = Campos;
    const bool terceros = Campo(fila, QStringLiteral("EsFacturaTerceros")).toString() == QLatin1String("SI");
    if (!terceros && encadenada && !(ticketBAI && funcion == QLatin1String("Facturas Art.17 TBAI"))) {
        const QDateTime ahora = Valor(QStringLiteral("SELECT GETDATE()")).toDateTime();
        PonerCampo(fila, QStringLiteral("Fecha"), QDateTime(ahora.date(), QTime(0, 0)));
        PonerCampo(fila, QStringLiteral("Hora"), QDateTime(QDate(1899, 12, 30), QTime(ahora.time().hour(),
                                                                                      ahora.time().minute(),
                                                                                      ahora.time().second())));
    }
    try {
        TTransaccion t(m_db);
        const QStringList columnas = ColumnasDeTabla(Conexion(), QStringLiteral("FACTURA"));
        int numero = 0;
        for (int intento = 0;; ++intento) {
            numero = encadenada ? SiguienteFacturaDisponible(CodigoSerie) : Campo(fila, QStringLiteral("NumeroFactura")).toInt();
            if (numero <= 0) {
                Error = sinNumero;
                return t.Fallar();
            }
            PonerCampo(fila, QStringLiteral("NumeroFactura"), numero);
            paso("cabecera");
            const QString error = InsertarFila(Conexion(), QStringLiteral("FACTURA"), columnas, fila);
            if (error.isEmpty())
                break;
            if (!encadenada || !EsColisionClave(error) || intento >= 100) {
                Error = QStringLiteral("Error: ") + error;
                return t.Fallar();
            }
        }
        if (!ticketBAI) {
            const QString modo = !Modalidad.isEmpty() ? Modalidad
                                 : ModalidadFacturacion().contains(QLatin1String("Provisional"))
                                     ? QStringLiteral("FacturacionProvisional")
                                     : QString();
            const QString respuesta = ServiciosTributariosVentasPrograma()->EnviarSDH(numero, QStringLiteral("Validar"), modo);
            if (respuesta.contains(QLatin1String("Error:"))) {
                Error = respuesta;
                return t.Fallar();
            }
        }
        const QString parametro = ticketBAI ? QStringLiteral("TieneTicketBAI") : QStringLiteral("TieneSDH");
        const QString enUso = ParametroGeneralTexto ? ParametroGeneralTexto(parametro)
                              : ModuloDatos       ? ModuloDatos->ParamGeneralTexto(parametro)
                                                  : QString();
        if (enUso == QLatin1String("SI")) {
            paso("encadenamiento");
            const QString error = Encadenar(numero, ticketBAI);
            if (!error.isEmpty()) {
                Error = QStringLiteral("Error: No se ha podido encadenar la factura %1. Motivo: %2").arg(numero).arg(error);
                return t.Fallar();
            }
        }
        if (!t.Confirmar()) {
            Error = QStringLiteral("Error: ¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
            return 0;
        }
        return numero;
    } catch (const std::exception& e) {
        Error = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        return 0;
    }
}

// Points the invoice to the latest invoice of its chain (by date, time and number) that no
// other invoice points to yet. The error text, empty when linked (or when the series is left
// out of every chain).
QString TMDFacturacion::Encadenar(int NumeroFactura, bool TicketBAI)
{
    const QString funcion =
        Valor(QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = dbo.fnTelvan_GetSerie(?, 'Facturas')"),
              {NumeroFactura})
            .toString();
    const int serie = Valor(QStringLiteral("SELECT dbo.fnTelvan_GetSerie(?, 'Facturas')"), {NumeroFactura}).toInt();
    QString condicion;
    QVariantList valores;
    if (funcion == QLatin1String("Facturas Autoencadenadas")) {
        condicion = QStringLiteral(" AND S.Codigo = ?");
        valores << serie;
    } else if (!kFueraCadenaComun.contains(funcion)) {
        condicion = QStringLiteral(" AND (S.Funcion IS NULL OR S.Funcion NOT IN (?, ?, ?, ?))");
        for (const QString& f : kFueraCadenaComun)
            valores << f;
    } else {
        return {};
    }
    // A TicketBAI chain only links to signed invoices (the demonstration signs nothing real).
    if (TicketBAI && !ConfiguracionInicio().ModoDemo.contains(QLatin1String("TicketBAIDemo")))
        condicion += QStringLiteral(" AND COALESCE(F1.FirmaFactura, '') <> ''");
    const TSqlResult propia =
        Ejecutar(QStringLiteral("SELECT Fecha, Hora FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
    if (!propia.ok || propia.rows.isEmpty())
        return propia.ok ? QStringLiteral("no existe la factura") : propia.error;
    QVariantList p{propia.rows[0][0], propia.rows[0][1]};
    p << valores << NumeroFactura;
    const TSqlResult anterior = Ejecutar(
        QStringLiteral("SELECT TOP 1 F1.NumeroFactura FROM FACTURA F1 "
                       "LEFT OUTER JOIN SERIE S ON S.Codigo = dbo.fnTelvan_GetSerie(F1.NumeroFactura, 'Facturas') "
                       "WHERE dbo.fnTelvan_MergeFechaYHora(F1.Fecha, F1.Hora) <= dbo.fnTelvan_MergeFechaYHora(?, ?)") +
            condicion +
            QStringLiteral(" AND F1.NumeroFactura <> ? "
                           "AND NOT EXISTS (SELECT * FROM FACTURA F2 WHERE F2.NumeroFacturaAnterior = F1.NumeroFactura) "
                           "ORDER BY F1.Fecha DESC, F1.Hora DESC, F1.NumeroFactura DESC"),
        p);
    if (!anterior.ok)
        return anterior.error;
    const QVariant previa = anterior.rows.isEmpty() ? QVariant(QMetaType::fromType<int>()) : anterior.rows[0][0];
    const TSqlResult r = Ejecutar(QStringLiteral("UPDATE FACTURA SET NumeroFacturaAnterior = ? WHERE NumeroFactura = ?"),
                                  {previa, NumeroFactura});
    return r.ok ? QString() : r.error;
}
