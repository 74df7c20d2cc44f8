#pragma once
// The buyer's side of a delivery note, on both engines: the receipts' fixture with the seller
// being this same company (its supplier record carries our tax identifier), the seller's
// articles, a purchase order 70 and the customer order 41 it is, and the delivery note 7 of its
// two lines, so that our own writers' files can be read back as receipts.
#include "purchasing/receipts/EntradasFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/messages/TMDOdette.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "support/TempFolder.h"

#include <QDir>

class RecepcionZoveNetTest : public EntradasTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorVentas();
        EntradasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAODET", "DELINS", "LDELINS", "CFGEDI", "DIRCCION", "CLIEARTI",
                              "PEDIDO", "TRANSPRT", "DIRRECEP", "PROVARTI", "PARACONT"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("UPDATE PARAGENE SET CIF = 'B20999888', RazonSocial = 'Talleres'");
        Ejecutar("INSERT INTO PARACONT (IdRegistro, MesInicioEjercicio) VALUES (1, 1)");
        Ejecutar("INSERT INTO PARAODET (CarpetaDocumentosZOVENET) VALUES (?)", {carpeta.Path()});
        // The seller is this same company: its supplier record carries our tax identifier.
        Ejecutar("UPDATE PROVEEDR SET CIF = 'B20999888', CodigoMoneda = 1");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, CIF) VALUES (7, 'Comprador', 'A28000001')");
        // The seller's articles, the first one known by our code in its customer specification.
        Articulo("VA");
        Articulo("VB");
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES "
                 "(7, 'VA', 'A')");
        Ejecutar("INSERT INTO PROVARTI (CodigoProveedor, CodigoArticulo, CodigoAlternativo) VALUES "
                 "(30, 'B', 'VB')");
        PedidoC(70);
        LineaPedidoC(70, 1, "B", 8);
        LineaPedidoC(70, 2, "A", 8);
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, SuPedido, CodigoCliente) VALUES (41, "
                 "'2026-03-01', '70', 7)");
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, CodigoMoneda, Cambio, "
                 "SuPedido) "
                 "VALUES (7, '2026-03-10', 7, 1, 1, '')");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, "
                 "Cantidad, Precio, Importe, "
                 "Dto1, Dto2, Dto3, NumeroRegistro, PorcentajeIVA, PorcentajeRgo) VALUES "
                 "(7, 1, 'VA', 'Uno', 2, 37.5, 62.84, 10, 5, 2, 41, 21, 0), "
                 "(7, 2, 'VB', 'Dos', 10, 5, 50, 0, 0, 0, 41, 21, 0)");
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = compras.get();
        odette = std::make_unique<TMDOdette>(sesion->Database);
        odette->ModuloDatosCreate();
        intercambio = std::make_unique<TIntercambioOdette>(odette.get());
    }
    void TearDown() override
    {
        intercambio.reset();
        odette.reset();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = nullptr;
        InteraccionDatos().BuscarRegistro = nullptr;
        EntradasTest::TearDown();
    }
    QString Archivo()
    {
        const QString ruta = intercambio->GenerarAlbaranZoveNet(7);
        EXPECT_EQ(ruta, QDir(carpeta.Path()).filePath("Alb00000007.xml"));
        return ruta;
    }
    int Importar(const QString& ruta)
    {
        mensajes.clear();
        return intercambio->ImportarAlbaranZoveNet(ruta, 0, mensajes);
    }
    TTempFolder carpeta;
    std::unique_ptr<TMDOdette> odette;
    std::unique_ptr<TIntercambioOdette> intercambio;
    QString mensajes;
};

