#pragma once
// The sales module with the stock module beside it: the stock tables, the stock functions, a
// TMDAlmacen registered as the program's, and faults that the database raises on a chosen
// write (FacturacionTest::Averia), so that a test can see what a failure in the middle leaves
// behind.
#include "FacturacionFixture.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/RegistroModulos.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

// Named apart from the delivery-note area's fixture: a test program that links both (the
// invoices area's) would otherwise take one class's inline members for the other's.
class AlbaranesMotorTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"MOVIMTO", "ALMACEN", "NALMACEN", "PARAALMA", "INVENT", "LINVENT", "TARIFA",
                              "COMPONEN"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                 "ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
    }

    void TearDown() override
    {
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        almacen.reset();
        FacturacionTest::TearDown();
    }

    void ParametroAlmacen(const QString& columna, const QVariant& valor)
    {
        Ejecutar("UPDATE PARAALMA SET " + columna + " = ? WHERE IdRegistro = 1", {valor});
        almacen->RefrescarParametros();
    }

    void Articulo(const QString& codigo, const QString& comportamiento = {})
    {
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, Comportamiento) VALUES (?, ?, ?)",
                 {codigo, codigo, comportamiento});
    }

    // A kit assembled when sold, of 3 screws, priced by the stock module's assembly cost.
    void Kit(double coste)
    {
        Articulo("KIT");
        Articulo("TORN");
        Ejecutar("UPDATE ARTICULO SET MontajeAutomatico = 'SI' WHERE Codigo = 'KIT'");
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, CodigoComponente, CodigoRutaComponente, "
                 "NumeroSecuencia, Cantidad, Tipo, NumeroOperacion) VALUES ('KIT', '', 'TORN', '', 10, 3, 'Pieza', 10)");
        ParametroAlmacen("MontajeAutomatico", "AUTO");
        almacen->Unidades.PrecioCosteMontaje = [coste](const QString&, const QString&) {
            return TImporte::DeDouble(coste);
        };
    }


    // Runs `trabajo` as a caller does: in its transaction, rolled back when the answer is an
    // error text.
    QString EnTransaccionDelLlamador(const std::function<QString()>& trabajo)
    {
        TTransaccion t(sesion->Database);
        const QString respuesta = trabajo();
        if (respuesta.startsWith("Error"))
            t.Fallar();
        else
            t.Confirmar();
        return respuesta;
    }

    int Contar(const QString& sql, const QVariantList& p = {}) { return Leer(sql, p).toInt(); }

    std::unique_ptr<TMDAlmacen> almacen;
};
