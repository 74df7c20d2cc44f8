#pragma once
// The decisions of the small code tables that documents name everywhere: the defaults of a new
// row, their value lists and their own checks. The windows apply them; the series checks that
// read the database take bound values.

#include <QString>
#include <QStringList>
#include <QVariantMap>

class TSqlConnection;

// ---- Currencies (MONEDA) ----
namespace ReglasMoneda
{
QVariantMap ValoresNuevaFila();            // Redondeo "SI"
const QStringList& ListaRedondeo();        // enforced
const QStringList& ListaDecimales();       // offered only
} // namespace ReglasMoneda

// ---- Payment terms (FPAGO) ----
namespace ReglasFormaPago
{
QVariantMap ValoresNuevaFila();
// The value lists of the columns; Forzada: only the listed values are accepted.
struct TListaColumna {
    QString Campo;
    QStringList Valores;
    bool Forzada;
};
const QList<TListaColumna>& Listas();
// How DiasPrimero and DiasCadencia count: calendar days with DiasNaturales "SI", otherwise
// months of 30 days rounded half away from zero (45 days: 2 months).
struct TPlazo {
    int Cantidad;
    bool Meses;
};
TPlazo Plazo(int Dias, const QString& DiasNaturales);
} // namespace ReglasFormaPago

// ---- Series (SERIE) ----
namespace ReglasSerie
{
QVariantMap ValoresNuevaFila();             // ModalidadIVA "Normal"
const QStringList& ListaModalidadesIVA();   // enforced, case counts
const QStringList& ListaNumeroDigitos();    // enforced: "4" to "9"
const QStringList& ListaFunciones();        // offered only
QString MensajeSolapadas(const QString& Lista);
QString MensajeNumeroDigitos();
// Why a series must not be deleted ("" when it may): an invoice numbered in its range, or
// invoices that cannot be read (a check that cannot run does not allow the deletion).
QString MotivoNoEliminar(TSqlConnection& Conexion, qint64 Desde, qint64 Hasta);
} // namespace ReglasSerie

// ---- Groupings (AGRPCION) ----
namespace ReglasAgrupacion
{
QVariantMap ValoresNuevaFila(); // SI, NO, NO, NO, SI
const QStringList& ColumnasSiNo();
} // namespace ReglasAgrupacion

// ---- Commission scales (BCOMIS) ----
namespace ReglasBaremo
{
// A bracket whose bounds are not both 0 needs Desde <= Hasta.
bool TramoValido(double Desde, double Hasta);
QString MensajeTramo();
} // namespace ReglasBaremo

// ---- Containers (ENVASE) ----
namespace ReglasEnvase
{
QVariantMap ValoresNuevaFila(); // ContadorEtiquetas 0
// The text of a label: the code followed by the counter in eight digits (1 when 0 or less).
QString TextoEtiqueta(const QString& Codigo, qint64 Contador);
} // namespace ReglasEnvase
