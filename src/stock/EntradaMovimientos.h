#pragma once
// The rules of hand-made stock movements, apart from their window: the defaults of a new
// movement, the price proposal, the checks of the typed values, and the save and deletion.
// Nothing here writes MOVIMTO itself: every save and deletion goes through the stock module,
// inside one transaction with everything it brings along (the components of a kit, the entry
// of a transfer, the mark of a hand-made movement).

#include "platform/base/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

class TMDAlmacen;

// One movement as the user types it.
struct TMovimientoManual
{
    int Numero = 0; // 0: a new movement
    QString TipoMovimiento;
    QDate Fecha;
    QTime Hora;
    QString CodigoArticulo;
    int CodigoCuenta = 0;
    QString CodigoAlmacen;
    double Cantidad = 0;
    TImporte Precio;
    TImporte Importe;
    int NumeroDocumento = 0;
    int LineaDocumento = 0;
    QString Observaciones;
    QString NumeroLote;
    QDate FechaCaducidad;
    QString Version;
    QString Ubicacion;
    QString Auto;
};

// The typed fields, in the order they are checked; Tipo, Fecha, Hora and Cancelar as the
// focus mean that no check runs.
enum class TCampoMovimiento { Todos, Articulo, Fecha, Hora, Cuenta, Almacen, Ubicacion, Tipo, Cancelar, Otro };

class TEntradaMovimientos
{
public:
    explicit TEntradaMovimientos(TMDAlmacen& Almacen);

    // Read-only access to the program: no movement may be inserted, changed or deleted.
    bool SoloLectura = false;
    static QString AvisoSoloLectura();

    // The kind, date and time a new movement repeats: the last movement's kind ("EC" on an
    // empty ledger), today and now.
    QString DupTipoMovimiento;
    QDate DupFecha;
    QTime DupHora;
    void IniciarDuplicados();
    // Duplicado: the movement an add with duplication copies (nullptr: a plain add).
    TMovimientoManual NuevoMovimiento(const QString& AlmacenActual, const TMovimientoManual* Duplicado = nullptr) const;

    // The price of a new movement: the last purchase price for "EC", the assembly cost for an
    // "EOF" of a kit, the average price at the movement's date otherwise.
    TImporte PrecioPropuesto(const TMovimientoManual& m);

    // Checks one field (or all): each failure warns; false names the first failing field.
    // With the focus on the kind, date, time or the cancel button nothing is checked.
    bool Comprobar(TMovimientoManual& m, TCampoMovimiento Campo, TCampoMovimiento Foco,
                   TCampoMovimiento* Fallido = nullptr);

    // Whether the user may change the movement (a generated one only after a question).
    bool PuedeModificar(const TMovimientoManual& m);
    // Saves a new movement or a change; a new "ST" asks for the entry of the transfer first.
    // On failure nothing is written and the movement keeps its typed values.
    bool Grabar(TMovimientoManual& m, int& NumeroGrabado);
    // Deletes a movement after the questions, with the components of a kit first.
    bool Eliminar(int Numero);
    // Multiple deletion: every movement through the module, each whole or not at all; the
    // number of movements deleted.
    int EliminarVarios(const QList<int>& Numeros);

private:
    bool LeerMovimiento(int Numero, TMovimientoManual& m);
    bool EliminarUno(int Numero, const QString& Tipo);
    bool Existe(const QString& Sql, const QVariant& Clave);

    TMDAlmacen& m_almacen;
};

// The colour a kind is drawn in (the theme's best match): green for defective entries, blue for
// the other entries, red for exits.
int ColorTipoMovimiento(const QString& Tipo);
