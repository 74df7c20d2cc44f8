/*
 * Sets up a document exchange over the EDI module's test databases, with one company and a
 * temporary folder for its documents. SetUp lets the base prepare the module, adds tables and
 * company data, and creates the exchange last; the helpers then read the files and messages a test
 * produced.
 */
#pragma once
// The exchange over real databases (SQLite and PostgreSQL): the EDI module's fixture with the
// sales and order tables the documents read, the sales functions, the documents' folder, and
// the company's own data.
#include "edi/messages/OdetteFixture.h"

#include "edi/exchange/TIntercambioOdette.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "support/TempFolder.h"

#include <QFile>

class IntercambioTest : public OdetteTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorVentas();
        OdetteTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAGENE", "PARACONT", "FPAGO", "MONEDA", "ALBARAN", "LALBARAN", "FACTURA", "PEDIDO",
                              "COBRO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAGENE (IdRegistro, CIF, RazonSocial, Direccion, CodigoPostal, Provincia, Poblacion, "
                 "DatosRegistroMercantil) VALUES (1, 'B20999888', 'Talleres & Hijos <S.L.>', 'C/ Mayor 1', "
                 "'20001', 'Gipuzkoa', 'Donostia', 'RM Gipuzkoa T 1')");
        Ejecutar("INSERT INTO PARACONT (IdRegistro, MesInicioEjercicio) VALUES (1, 1)");
        Ejecutar("INSERT INTO PARAODET (CarpetaDocumentosZOVENET) VALUES (?)", {carpeta.Path() + "\\"});
        // The module already exists when PARAODET is filled, so it must read its parameters again
        // to learn the folder.
        odette->RefrescarParametros();
        intercambio = std::make_unique<TIntercambioOdette>(odette.get());
    }
    void TearDown() override
    {
        // The exchange was given a plain pointer to the module, so it goes first.
        intercambio.reset();
        OdetteTest::TearDown();
    }
    QByteArray Bytes(const QString& ruta)
    {
        QFile f(ruta);
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool Avisado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    TTempFolder carpeta;
    std::unique_ptr<TIntercambioOdette> intercambio;
};
