#pragma once
// The point-of-sale data module over real databases (SQLite and PostgreSQL): the stock module's
// tables with customers and their specifications, the point-of-sale tables of the area's tables
// file, and a TMDPuntoVenta on the company database whose lines are pseudo-terminals.
#include "platform/devices/PseudoTerminal.h"
#include "stock/EspecificacionesFixture.h"

#include "platform/base/MessageSink.h"
#include "pos/TMDPuntoVenta.h"

#include <memory>

// Port 1 of the module is the printer's pseudo-terminal, port 2 the display's, any other none.
inline void LineasPseudoTerminales(TMDPuntoVenta& Modulo, TPseudoTerminal& Impresora, TPseudoTerminal& Display)
{
    for (TSerial* s : {&Modulo.SerialImpresora, &Modulo.SerialDisplay})
        s->DispositivoPuerto = [&Impresora, &Display](int n) {
            return n == 1 ? Impresora.Dispositivo() : n == 2 ? Display.Dispositivo()
                                                             : QStringLiteral("/dev/tarvelo-none");
        };
}

class PuntoVentaTest : public EspecificacionesTest
{
protected:
    void SetUp() override
    {
        EspecificacionesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPUNT", "CAJAARTI", "EFECTIVO", "FPAGO"})
            Tabla(QString::fromLatin1(t));
        Usuarios({TUsuario("ANA")});
        CodigoUsuarioActivo = "ANA";
    }
    void TearDown() override
    {
        tpv.reset();
        CodigoUsuarioActivo.clear();
        EspecificacionesTest::TearDown();
    }
    // The module as the program makes it; port 1 is the printer's pseudo-terminal, port 2 the
    // display's, any other none.
    TMDPuntoVenta& Crear()
    {
        tpv = std::make_unique<TMDPuntoVenta>(sesion->Database);
        tpv->Almacen = almacen.get();
        tpv->ModuloDatosCreate();
        LineasPseudoTerminales(*tpv, impresora, display);
        return *tpv;
    }
    void Parametros(const QString& asignaciones, const QVariantList& valores = {})
    {
        if (!Leer("SELECT IdRegistro FROM PARAPUNT WHERE IdRegistro = 1").isValid())
            Ejecutar("INSERT INTO PARAPUNT (IdRegistro) VALUES (1)");
        Ejecutar("UPDATE PARAPUNT SET " + asignaciones + " WHERE IdRegistro = 1", valores);
    }
    // The company's books and bills: the accounting parameters (collections posted with
    // concept 10, payments with 20, exercises from January) and 2024's opening entry.
    void Contabilidad()
    {
        for (const char* t : {"PARACONT", "CUENTA", "ASIENTO", "APUNTE", "SALDO", "COBRO", "PAGO", "FACTURA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio, NumeroDiarioGeneral, "
                 "CodigoConceptoCobro, CodigoConceptoMetalico, CodigoConceptoPago) VALUES (1, 7, 1, 1, 10, 0, 20)");
        // Entry 1 of an exercise is its opening's.
        Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, NumeroDiario, Tipo) VALUES (2024, 1, 1, 'Apertura')");
    }
    QStringList Mostrados() const
    {
        QStringList textos;
        for (const auto& e : sink.Shown())
            textos << e.text;
        return textos;
    }

    TPseudoTerminal impresora;
    TPseudoTerminal display;
    std::unique_ptr<TMDPuntoVenta> tpv;
};
